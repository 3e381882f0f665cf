// The two small choices of the user screens: the kind a profile is turned
// into ("Transformer en ...") and a user's status, each in the standard
// selection dialog.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLSelecStd.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_TitreTransformerEn, u"Transformer en...")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_GenreAdministration, u"Administration")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_GenreModification, u"Modification")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_GenreConsultation, u"Consultation")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_TitreStatutUtilisateur, u"Statut de l'utilisateur")
// The statuses' names are the user base's (TableUTI_Utilisateur.h).
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_ConseilSuperAdministrateur,
             u"Utilisateur qui a des droits sur le contrôleur notamment celui d'administrer les utilisateurs et "
             u"toutes les bases de données dont il est administrateur.")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_ConseilAdministrateurBase,
             u"Utilisateur qui a des droits d'administration sur les bases de données pour lesquelles il appartient "
             u"au groupe «\u00A0Administration\u00A0»")
QL_RESSOURCE(EcrChoixStatutUtilisateur, RS_ConseilUtilisateur,
             u"Utilisateur qui a des droits en consultation et/ou en modification en fonction des droits de son "
             u"groupe")

// The three statuses, with their hints and glyphs.
class TContenuSelecEnumStatutUtilisateur : public TContenuSelecEnum {
  QL_CLASSE(TContenuSelecEnumStatutUtilisateur, TContenuSelecEnum)
public:
  TContenuSelecEnumStatutUtilisateur();
  // The row of a status: anything but the two administrators is row 2.
  static int32_t RangDeStatut(TypeFonctionUtilisateur AStatut);
  static TypeFonctionUtilisateur StatutDeRang(int32_t ARang);
};

// AGenre becomes GA_Modif, then the choice; False when cancelled (AGenre
// then GA_Modif).  Otherwise GA_Admin, GA_Modif or GA_Consult.
bool ChoisirGenreAutorisation(TypeGenreAutorisation& AGenre);
// The dialog opens on the current status's row; False when cancelled
// (AStatut unchanged).
bool ChoisirStatutUtilisateur(TypeFonctionUtilisateur& AStatut);
// The status a user's functions give: super-administrator, base
// administrator or user.
TypeFonctionUtilisateur StatutDe(const TypeFonctionsUtilisateur& AFonctions);

} // namespace Quorlin
