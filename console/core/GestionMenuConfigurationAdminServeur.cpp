/*
 * Fits the configuration menu to the administrable entity on screen. The constructor adds one more
 * sector after the base's and calls Ajuster, which sets action visibilities from the entity and
 * empties that sector. The two permission overrides answer from the same entity, held by plain
 * pointer, and refuse when it is null.
 */
#include "console/core/GestionMenuConfigurationAdminServeur.h"

#include "console/core/EntiteAdministrable.h"
#include "platform/ihm/Actions.h"

namespace Quorlin {

TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(TComponent* AOwner,
                                                                             TEntiteAdministrable* AEntite,
                                                                             ISessionsClientsHttp* ASessionsClientsHttp,
                                                                             IAttente* AAttente)
    : TGestionMenuConfiguration(AOwner, AEntite ? AEntite->DossierSpecial() : nullptr,
                                AEntite ? AEntite->InformationApplication() : nullptr, ASessionsClientsHttp, AAttente,
                                false),
      FEntite(AEntite) {
  FStructureMenu.AjouterSecteurs(SecteurConfigurationQuorlin1, {SecteurConfigurationComplement});
  FStructureMenu.SetSeparateur(SecteurConfigurationComplement, false);
  // Comes last: it empties the sector added just above.
  Ajuster();
}

void TGestionMenuConfigurationAdminServeur::Ajuster() {
  Action_GestionProfilMessagerie->SetVisible(true);
  // A null entity counts as not local, so the action is hidden then.
  Action_ConfigClientsHttp->SetVisible(FEntite && FEntite->EstLocal());
  Action_TesterPerformancesConnexion->SetVisible(false);
  Action_MettreAJourFichierVacances->SetVisible(false);
  Action_AdministrerParametresWindows->SetVisible(true);
  Action_AccederFichiersConfiguration->SetVisible(true);
  Action_APropos->SetVisible(true);
  Action_AProposDeLaBase->SetVisible(FAvecAProposDeLaBase);
  FStructureMenu.ViderContenu(SecteurConfigurationComplement);
}

// Goes by the entity's nature, not by EstLocal: the list of remote servers is allowed as well as
// the local server, and other natures are refused.
bool TGestionMenuConfigurationAdminServeur::AdministrationWindowsPermise() {
  if (!FEntite) return false;
  const uint8_t nature = FEntite->GetNatureEntite();
  return nature == NatureEntiteListeServeursADistance || nature == NatureEntiteServeurLocal;
}

bool TGestionMenuConfigurationAdminServeur::FichiersConfigurationPermis() { return FEntite && FEntite->EstLocal(); }

} // namespace Quorlin
