// What the controller changes in a user base written by an older version
// while it reads it: old password policies raised to the conforming level
// (shared by the products), administration groups kept at the full ceiling,
// and one right withdrawn from modification groups of bases before 10.0.0.1.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "userbase/NotifieursBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplInterventionsBaseUtilisateursProduits, RS_PolitiqueMiseAJourEtatDeLArt,
             u"La politique de sécurité des comptes a été mise à jour pour se conformer à l'état de l'art en matière "
             u"de protection des données.")
QL_RESSOURCE(ImplInterventionsBaseUtilisateursProduits, RS_PolitiqueMiseAJourCNIL,
             u"La politique de sécurité des comptes a été mise à jour pour se conformer aux exigences de la CNIL en "
             u"matière de protection des données.")

// The administrators' messages of the application state go under this source.
inline constexpr const char16_t* SourceMessagesApplicatif = u"APPLICATIF";
// Bases written before it may hold policies below the conforming level.
inline const TypeVersion VersionPolitiquesConformes{12, 0, 0, 1};
// Bases written before it give bit 193 to their modification groups.
inline const TypeVersion VersionRetraitDroit193{10, 0, 0, 1};
inline constexpr int DroitRetireGroupesModification = 193;

class TInterventionsBaseUtilisateursProduits : public TInterventionsBaseUtilisateurs {
  QL_CLASSE(TInterventionsBaseUtilisateursProduits, TInterventionsBaseUtilisateurs)
public:
  // AInformationApplication chooses the text of the administrators' message
  // (the text for France when nil).
  TInterventionsBaseUtilisateursProduits(TBaseXiUTI* ABaseXiUTI, IInformationApplication* AInformationApplication);

  void InterventionApresChargement(const TypeVersion& AVersionFichier) override;
  // Every policy below the conforming level is raised to it; the
  // administrators are told once when any was.
  void RenforcerPolitiquesSecurite();

protected:
  TRef<IInformationApplication> FInformationApplication;
};

class TInterventionsBaseUtilisateursVN : public TInterventionsBaseUtilisateursProduits {
  QL_CLASSE(TInterventionsBaseUtilisateursVN, TInterventionsBaseUtilisateursProduits)
public:
  using TInterventionsBaseUtilisateursProduits::TInterventionsBaseUtilisateursProduits;

  void InterventionGroupeAdministration(TNetBase* AFichierBase, TypeGroupeUtilisateurs& AGroupe,
                                        const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) override;
  void InterventionGroupeVersion(TNetBase* AFichierBase, TypeGroupeUtilisateurs& AGroupe) override;
};

} // namespace Quorlin
