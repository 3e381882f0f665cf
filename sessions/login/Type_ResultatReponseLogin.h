// The one-byte result of every identification and login answer, and whether
// a reconnection token is asked for.  The ordinals cross processes.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>

namespace Quorlin {

enum class TypeResultatReponseLogin : uint8_t {
  RRL_LoginOk = 0,
  RRL_LoginInconnu = 1,
  RRL_MotDePasseIncorrect = 2,
  RRL_DroitsInsuffisants = 3,
  RRL_GroupeInconnu = 4,
  RRL_DemandeIncompatibleAvecGroupe = 5,
  RRL_LimiteAtteinte = 6,
  // 7, 8, 9 and 12 are reserved.
  RRL_ConnexionRefusee = 10,
  RRL_GenreClientNonAutorise = 11,
  RRL_ErreurCas = 13,
  RRL_UtilisateurNonRapproche = 14,
  RRL_TokenAuthExpire = 15,
  RRL_ClientEnAvance = 16,
  RRL_AnnulationUtilisateur = 17,
  RRL_UtilisateurDesactive = 18,
};

enum class TypeDemandeJeton : uint8_t { DJ_Oui = 0, DJ_Non = 1, DJ_Forcee = 2 };

// Both travel in remote calls by their ordinals; the reserved ordinals have
// names of their own so that every ordinal up to the last one has one.
inline constexpr const char* QlNomsEnumeration(TypeResultatReponseLogin) {
  return "RRL_LoginOk, RRL_LoginInconnu, RRL_MotDePasseIncorrect, RRL_DroitsInsuffisants, RRL_GroupeInconnu, "
         "RRL_DemandeIncompatibleAvecGroupe, RRL_LimiteAtteinte, RRL_Reserve7, RRL_Reserve8, RRL_Reserve9, "
         "RRL_ConnexionRefusee, RRL_GenreClientNonAutorise, RRL_Reserve12, RRL_ErreurCas, "
         "RRL_UtilisateurNonRapproche, RRL_TokenAuthExpire, RRL_ClientEnAvance, RRL_AnnulationUtilisateur, "
         "RRL_UtilisateurDesactive";
}
inline constexpr const char* QlNomEnumeration(TypeResultatReponseLogin) { return "TypeResultatReponseLogin"; }
inline constexpr size_t QlNombreValeurs(TypeResultatReponseLogin) { return 19; }
inline constexpr const char* QlNomsEnumeration(TypeDemandeJeton) { return "DJ_Oui, DJ_Non, DJ_Forcee"; }
inline constexpr const char* QlNomEnumeration(TypeDemandeJeton) { return "TypeDemandeJeton"; }
inline constexpr size_t QlNombreValeurs(TypeDemandeJeton) { return 3; }

QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LoginOk, u"Ok")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LoginInconnu, u"Login inconnu")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_MotDePasseIncorrect, u"Mot de passe incorrect")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_DroitsInsuffisants, u"Droits insuffisants")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_GroupeInconnu, u"Groupe inconnu")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_DemandeIncompatibleAvecGroupe,
             u"Demande incompatible avec le groupe de l'utilisateur")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_LimiteAtteinte, u"Limite maximum de connexion atteinte")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_ConnexionRefusee, u"Connexion refusée")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_GenreClientNonAutorise, u"Genre Client non autorisé")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_ErreurCas, u"Erreur Cas")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_UtilisateurNonRapproche, u"Utilisateur inconnu d'une année antérieure")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_TokenAuthExpire, u"Le token authentification est expiré")
QL_RESSOURCE(Type_ResultatReponseLogin, RS_RRL_UtilisateurDesactive, u"Utilisateur désactivé")

// "???" for an ordinal without a text (reserved, unknown, or one of the two
// results that have none).
String LibelleResultatReponseLogin(TypeResultatReponseLogin AResultat);
String LibelleDemandeJeton(TypeDemandeJeton ADemande);

} // namespace Quorlin
