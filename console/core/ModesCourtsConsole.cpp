#include "console/core/ModesCourtsConsole.h"

#include "application/MessageSimple.h"
#include "application/ParamInstallationHebergee.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/UtilitairesSysteme.h"
#include "security/SessionsClientsHttp.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/controls/GestionSkin.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_GestionSkin.h"

#include <cstdio>
#include <filesystem>

namespace Quorlin {

namespace {

TypeFenetreConfigAdminWindows& FenetreConfigAdminWindows() {
  static TypeFenetreConfigAdminWindows fenetre;
  return fenetre;
}

TypeAssistantImportCertificat& AssistantImportCertificat() {
  static TypeAssistantImportCertificat assistant;
  return assistant;
}

// The file name of this program.
String NomExecutable() {
  std::error_code erreur;
  const std::filesystem::path chemin = std::filesystem::read_symlink("/proc/self/exe", erreur);
  return erreur ? String() : U(chemin.filename().string());
}

} // namespace

void DefinirFenetreConfigAdminWindows(TypeFenetreConfigAdminWindows AFenetre) {
  FenetreConfigAdminWindows() = std::move(AFenetre);
}

void DefinirAssistantImportCertificat(TypeAssistantImportCertificat AAssistant) {
  AssistantImportCertificat() = std::move(AAssistant);
}

// --- TApplicationModeCourtConsole ----------------------------------------------------------------

void TApplicationModeCourtConsole::Echouer(const String& AMessage) {
  FCodeSortie = 1;
  if (!AMessage.empty()) std::fprintf(stderr, "%s\n", U8(AMessage).c_str());
}

void TApplicationModeCourtConsole::SignalerEchecInitialisation(StringView AClasse, const String& AMessage) {
  Echouer(AMessage);
  TApplicationQuorlinVcl::SignalerEchecInitialisation(AClasse, AMessage);
}

void TApplicationModeCourtConsole::SignalerEchecExecution(StringView AClasse, const String& AMessage) {
  Echouer(AMessage);
  TApplicationQuorlinVcl::SignalerEchecExecution(AClasse, AMessage);
}

void TApplicationModeCourtConsole::EnregistrerBoites() {
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  if (!Application) Nouveau<TApplication>(nullptr);
  if (!Application->Initialisee()) Application->Initialize();
  TRef<IGestionSkin> skin(Nouveau<TGestionSkin>(nullptr));
  AjouterExtension(IGestionSkin::IID, skin.Get());
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)));
  AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
  TRef<IGestionCacheImages> cache(Nouveau<TGestionCacheImages>(0, false));
  AjouterExtension(IGestionCacheImages::IID, cache.Get());
  FBoitesEnregistrees = true;
}

void TApplicationModeCourtConsole::Finaliser() {
  if (FBoitesEnregistrees) {
    SupprimerExtension(IGestionCacheImages::IID);
    SupprimerExtension(IPileGestionMessageSimple::IID);
    SupprimerExtension(IGestionSkin::IID);
    FBoitesEnregistrees = false;
  }
  TApplicationQuorlinVcl::Finaliser();
}

// --- TApplicationImportCertificat ----------------------------------------------------------------

TApplicationImportCertificat::TApplicationImportCertificat(IInformationApplication* AInformation)
    : TApplicationModeCourtConsole(AInformation, nullptr, false) {}

void TApplicationImportCertificat::Initialiser() {
  TApplicationModeCourtConsole::Initialiser();
  EnregistrerBoites();
}

void TApplicationImportCertificat::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  if (EstMembreAdministrateurs()) {
    const TypeAssistantImportCertificat& assistant = AssistantImportCertificat();
    if (!assistant) {
      Echouer(Res(RS_AssistantImportCertificatAbsent));
    } else {
      // A store that does not open or a file that does not import: told,
      // and the run failed.
      try {
        assistant(Res(RS_TitreImportCertificats), u"MY", true);
      } catch (const Exception& e) {
        Echouer(e.Message());
        AfficherMessageErreur(e.Message());
      }
    }
  }
  Boucle().Quitter();
}

// --- TApplicationInstallationAdminADistance ------------------------------------------------------

TApplicationInstallationAdminADistance::TApplicationInstallationAdminADistance(IInformationApplication* AInformation)
    : TApplicationModeCourtConsole(AInformation, nullptr, false) {}

void TApplicationInstallationAdminADistance::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  TRef<IPersistanceParametresApplicatif> parametres(TPersistanceParametresApplicatif::CreatePourApplication(
      InformationApplication().Get(), DossierSpecial().Get(), nullptr));
  // No entry changes here: no deferred work, no port to refuse.
  TRef<TListeServeursAdministresADistance> liste(
      Nouveau<TListeServeursAdministresADistance>(parametres.Get(), nullptr, std::vector<uint16_t>{}));
  liste->SetActif(true);
  Boucle().Quitter();
}

// --- TApplicationConfigAdminWindows --------------------------------------------------------------

TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(IInformationApplication* AInformation,
                                                               const String& AParam)
    : TApplicationModeCourtConsole(AInformation, nullptr, false), FParamStr(AParam) {}

void TApplicationConfigAdminWindows::LireParametres() {
  if (!FParamStr.empty()) {
    // Whatever part of the text fails to read, the caller is told the same.
    try {
      FParam = TexteVersParamConfigAdminWindows(FParamStr);
      // This mode is what pkexec runs: nothing outside the product's own.
      VerifierParamConfigAdminWindowsEleve(FParam);
    } catch (const Exception&) {
      throw Exception(Res(RS_ParametreIncorrect));
    }
    return;
  }
  FParam = TypeParamConfigAdminWindows();
  FParam.Affichages = {TypeAffichageConfigAdminWindows::cawServeurHttp, TypeAffichageConfigAdminWindows::cawServices};
  FParam.Titre = NomExecutable();
}

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationModeCourtConsole::Initialiser();
  EnregistrerBoites();
  // The window's pages reach the update service over HTTP.
  TRef<ISessionsClientsHttp> sessions =
      CreerSessionsClientsHttpConsole(InformationApplication().Get(), DossierSpecial().Get());
  AjouterExtension(ISessionsClientsHttp::IID, sessions.Get());
  FSessionsEnregistrees = true;
  // A text that does not read ends the mode, its message in the box.
  LireParametres();
}

void TApplicationConfigAdminWindows::Finaliser() {
  if (FSessionsEnregistrees) SupprimerExtension(ISessionsClientsHttp::IID);
  FSessionsEnregistrees = false;
  TApplicationModeCourtConsole::Finaliser();
}

void TApplicationConfigAdminWindows::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  const TypeFenetreConfigAdminWindows& fenetre = FenetreConfigAdminWindows();
  if (!fenetre) {
    Echouer(Res(RS_FenetreConfigAdminWindowsAbsente));
    Boucle().Quitter();
    return;
  }
  // The window that stays ends the mode when it closes.
  if (!fenetre(FParam)) Boucle().Quitter();
}

} // namespace Quorlin
