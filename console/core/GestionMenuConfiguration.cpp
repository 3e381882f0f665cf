#include "console/core/GestionMenuConfiguration.h"

#include "console/core/AffichageConfigClientsHttp.h"

#include "application/LancerProcessusExterne.h"
#include "console/core/FicheChoixLangue.h"
#include "console/core/ModesCourtsConsole.h"
#include "application/MessageSimple.h"
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/ChangementDeLangue.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Menus.h"
#include "security/SessionsClientsHttp.h"
#include "platform/sync/Attente.h"
#include "ui/base/IconeBouclier.h"

namespace Quorlin {

namespace {

// A program whose language settings cannot be read has nothing to choose.
size_t NombreLanguesInstallees() {
  try {
    return DefinitionsLanguesCourantes().size();
  } catch (const Exception&) {
    return 0;
  }
}

} // namespace

namespace {

TypeAffichageConfigClientsHttp& AffichageConfigClientsHttp() {
  static TypeAffichageConfigClientsHttp affichage;
  return affichage;
}

} // namespace

void DefinirAffichageConfigClientsHttp(TypeAffichageConfigClientsHttp AAffichage) {
  AffichageConfigClientsHttp() = std::move(AAffichage);
}

bool EstDefiniAffichageConfigClientsHttp() { return bool(AffichageConfigClientsHttp()); }

TGestionMenuConfiguration::TGestionMenuConfiguration(TComponent* AOwner, IDossierSpecial* ADossierSpecial,
                                                     IInformationApplication* AInformationApplication,
                                                     ISessionsClientsHttp* ASessionsClientsHttp, IAttente* AAttente,
                                                     bool AAvecAProposDeLaBase)
    : TComponent(AOwner), FAvecAProposDeLaBase(AAvecAProposDeLaBase), FDossierSpecial(ADossierSpecial),
      FInformationApplication(AInformationApplication), FSessionsClientsHttp(ASessionsClientsHttp),
      FAttente(AAttente) {
  FActions = Nouveau<TActionList>(this);
  Action_GestionProfilMessagerie = CreerAction(Res(RS_CmdGestionProfilMessagerie));
  Action_ConfigClientsHttp = CreerAction(Res(RS_MenuConfigClientsHttp));
  Action_TesterPerformancesConnexion = CreerAction(Res(RS_CmdTesterPerformancesConnexion));
  Action_MettreAJourFichierVacances = CreerAction(Res(RS_CmdMettreAJourFichierVacances));
  Action_AdministrerParametresWindows = CreerAction(Res(RS_CmdAdministrerParametresWindows));
  Action_AccederFichiersConfiguration = CreerAction(Res(RS_CmdAccederFichiersConfiguration));
  Action_APropos = CreerAction(Res(RS_CmdAPropos));
  Action_AProposDeLaBase = CreerAction(Res(RS_CmdAProposDeLaBase));
  Action_ChoixLangues = CreerAction(Res(RS_ChoixLangues));

  // No provider of mail profiles, network diagnosis or holidays file: those
  // actions never show.
  Action_GestionProfilMessagerie->OnUpdate = [this](TObjet*) { Action_GestionProfilMessagerie->SetVisible(false); };
  Action_TesterPerformancesConnexion->OnUpdate = [this](TObjet*) {
    Action_TesterPerformancesConnexion->SetVisible(false);
    Action_TesterPerformancesConnexion->SetEnabled(false);
  };
  Action_MettreAJourFichierVacances->OnUpdate = [this](TObjet*) { Action_MettreAJourFichierVacances->SetVisible(false); };
  Action_AdministrerParametresWindows->OnUpdate = [this](TObjet*) {
    Action_AdministrerParametresWindows->SetVisible(!FAffichagesConfigAdminWindows.EstVide() &&
                                                    AdministrationWindowsPermise());
  };
  Action_AccederFichiersConfiguration->OnUpdate = [this](TObjet*) {
    Action_AccederFichiersConfiguration->SetVisible(FichiersConfigurationPermis());
  };
  Action_ConfigClientsHttp->OnExecute = [this](TObjet*) {
    if (const TypeAffichageConfigClientsHttp& afficher = AffichageConfigClientsHttp(); afficher && FSessionsClientsHttp)
      afficher(nullptr, FSessionsClientsHttp.Get(), FAttente.Get());
  };
  Action_AdministrerParametresWindows->OnExecute = [this](TObjet*) {
    TypeParamConfigAdminWindows parametres;
    parametres.Affichages = FAffichagesConfigAdminWindows;
    parametres.Titre = Res(RS_TitreConfigAdminWindows);
    LancerConfigAdminWindowsEleve(parametres, FAttente.Get());
  };
  Action_AccederFichiersConfiguration->OnExecute = [this](TObjet*) {
    if (!FDossierSpecial) {
      AfficherMessageErreur(Res(RS_DossierConfigurationInconnu));
      return;
    }
    // The folder itself, not its parent; a desktop without a file manager is told.
    String dossier = FDossierSpecial->GetDossierTravail();
    if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
    try {
      OuvrirDansExplorateur(dossier);
    } catch (const Exception& E) {
      AfficherMessageErreur(E.Message());
    }
  };
  Action_ChoixLangues->OnUpdate = [this](TObjet*) { Action_ChoixLangues->SetVisible(NombreLanguesInstallees() > 1); };
  Action_ChoixLangues->OnExecute = [this](TObjet*) { TFicheChoixLangue::Executer(FInformationApplication.Get()); };
  Action_AProposDeLaBase->OnUpdate = [this](TObjet*) { Action_AProposDeLaBase->SetVisible(FAvecAProposDeLaBase); };

  FStructureMenu.AjouterSecteurs(SecteurMenuConfiguration,
                                 {SecteurConfigurationQuorlin1, SecteurConfigurationQuorlin2, SecteurConfigurationTuto,
                                  SecteurConfigurationConfig, SecteurConfigurationAdmin, SecteurAPropos});
  for (const char16_t* secteur : {SecteurConfigurationQuorlin1, SecteurConfigurationQuorlin2, SecteurConfigurationTuto,
                                  SecteurConfigurationConfig, SecteurConfigurationAdmin, SecteurAPropos})
    FStructureMenu.SetSeparateur(secteur, true);
  using P = TypePositionDansSecteur;
  FStructureMenu.AjouterActionMenu(SecteurConfigurationConfig, Action_GestionProfilMessagerie, P::auDebut);
  FStructureMenu.AjouterActionMenu(SecteurConfigurationConfig, Action_ConfigClientsHttp, P::aLaFin);
  FStructureMenu.AjouterActionMenu(SecteurConfigurationConfig, Action_TesterPerformancesConnexion, P::aLaFin);
  FStructureMenu.AjouterActionMenu(SecteurConfigurationConfig, Action_MettreAJourFichierVacances, P::aLaFin);
  FStructureMenu.AjouterActionMenu(SecteurConfigurationAdmin, Action_AdministrerParametresWindows, P::aLaSuite);
  FStructureMenu.AjouterActionMenu(SecteurConfigurationAdmin, Action_AccederFichiersConfiguration, P::aLaSuite);
  FStructureMenu.AjouterActionMenu(SecteurAPropos, Action_ChoixLangues, P::aLaFin);
  FStructureMenu.AjouterActionMenu(SecteurAPropos, Action_APropos, P::aLaFin);
  FStructureMenu.AjouterActionMenu(SecteurAPropos, Action_AProposDeLaBase, P::aLaFin);

  FImages = Nouveau<TImageList>(this);
  FActions->SetImages(FImages);
  // The elevation shield when the host's settings need another account.
  if (!EstMembreAdministrateurs()) {
    TBitmap bouclier;
    if (ChargerIconeBouclier(&bouclier)) Action_AdministrerParametresWindows->SetImageIndex(FImages->Add(bouclier));
  }
}

TGestionMenuConfiguration::~TGestionMenuConfiguration() = default;

TAction* TGestionMenuConfiguration::CreerAction(const String& ACaption) {
  TAction* a = Nouveau<TAction>(this);
  a->SetCaption(ACaption);
  a->SetActionList(FActions);
  return a;
}

void TGestionMenuConfiguration::SetMenu(TMenuItem* ATopMenu) {
  FMenu = ATopMenu;
  if (FMenu && !FMenu->SubMenuImages()) FMenu->SetSubMenuImages(FImages);
  MettreAJourMenu();
}

void TGestionMenuConfiguration::MettreAJourMenu() {
  if (FMenu) FStructureMenu.MettreAJourMenu(FMenu, String());
}

void TGestionMenuConfiguration::AjouterAction(const String& AConteneur, TAction* AAction,
                                              TypePositionDansSecteur APosition) {
  AAction->SetActionList(FActions);
  FStructureMenu.AjouterActionMenu(AConteneur, AAction, APosition);
  MettreAJourMenu();
}

void TGestionMenuConfiguration::SetAffichagesConfigAdminWindows(TypeAffichagesConfigAdminWindows A) {
  FAffichagesConfigAdminWindows = A;
}

} // namespace Quorlin
