// The administration console.  Its command line chooses the application it
// runs: the console itself unless a first word or the switch maj asks for
// another mode.
#include "application/FermetureApplicationsSoeurs.h"
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/ApplicationAdminServeurPourMaJ.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/ModesConsole.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/mail/ControleParametresMail.h"
#include "console/mail/FicheParametresInternet.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/settings/AfficheurMessagesEvenementsReseau.h"
#include "console/support/FicheAProposDe.h"
#include "console/support/FrameConfigMajAS.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/RefJsonObject.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/ihm/Actions.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "application/OptionsWrapper.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Version.h"
#include "platform/rtl/Exception.h"
#include "programs/console/AssemblageConsole.h"
#include "programs/console/PiloteConsole.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <memory>
#include <optional>

using namespace Quorlin;

namespace {

constexpr const char* NomProgramme = "AdminRoduruzivaVN";

// What -h and --help print: the words and switches a person types (the
// host configuration's word is the console's own, given to pkexec).
constexpr const char* TexteAide =
    "Utilisation : %1$s                     la console d'administration des contrôleurs de cette machine\n"
    "                                                    (sur un poste où aucun contrôleur n'a jamais tourné : ceux d'autres postes)\n"
    "              %1$s -AdminDistance -AdresseServeur <hôte> -PortServeur <port>\n"
    "                                                    la console du contrôleur d'une autre machine\n"
    "              %1$s --version           sa version\n"
    "              %1$s -h                  cette aide (aussi --help)\n"
    "              %1$s MOT [...]           une courte exécution :\n"
    "\n"
    "  IMPORT_CERTIFICAT            importe un certificat dans le magasin personnel de la machine\n"
    "  INSTALLATION_ADMINADISTANCE  la prochaine console administre les contrôleurs d'autres postes\n"
    "                               (-Desactiver : ceux de ce poste ; au premier lancement, sans\n"
    "                               contrôleur sur ce poste, la console administre déjà à distance)\n"
    "  FERMETUREAPPSOEURS           ferme les autres copies de la console de ce compte\n"
    "  -maj                         le lanceur de mise à jour\n"
    "\n"
    "Options :\n"
    "  --                           rien n'est lu au-delà\n"
    "\n"
    "La console s'affiche sur l'écran graphique de la session (DISPLAY ou WAYLAND_DISPLAY).\n";

// The controllers' banner; the configuration menu's "About" sector gains
// "Mise à jour ..." while the console has its own update client (a remote
// console), once per menu.
class TInstanciateurBandeauConsole : public TInstanciateurFrameBandeauRoduruzivaVN {
public:
  TControl* CreerFrameBandeau(TComponent* AOwner, TMenuItem* AMenu, TEntiteAdministrable* AEntite,
                              TQLSkinData* ASkinData, TColor ACouleur, const String& ATitre,
                              TGestionMenuConfigurationAdminServeur* AMenuConfiguration,
                              std::vector<TypeInfosMenus>& AMenus, TRef<IInterface>& AFournisseurAssistance) override {
    TControl* bandeau = TInstanciateurFrameBandeauRoduruzivaVN::CreerFrameBandeau(
        AOwner, AMenu, AEntite, ASkinData, ACouleur, ATitre, AMenuConfiguration, AMenus, AFournisseurAssistance);
    if (AMenuConfiguration && TSingletonDictionnaireExtensions::Connait(IClientSvcMaj::IID)) {
      TActionList* actions = AMenuConfiguration->ActionsMenuConfiguration();
      bool present = false;
      for (int32_t i = 0; i < actions->ActionCount(); ++i) present = present || dynamic_cast<TAction_MiseAJour*>(actions->Actions(i));
      if (!present)
        AMenuConfiguration->AjouterAction(SecteurAPropos, Nouveau<TAction_MiseAJour>(AMenuConfiguration),
                                          TypePositionDansSecteur::aLaSuite);
    }
    return bandeau;
  }
};

// The controller's console with the controller's entities and their pages.
class TApplicationConsoleRoduruzivaVN : public TApplicationAdminRoduruzivaVN {
public:
  using TApplicationAdminRoduruzivaVN::TApplicationAdminRoduruzivaVN;

protected:
  TRef<IInstanciateurGestionServeurAdministre> CreerInstanciateurControleur(
      IAttente* AAttente, IRefJsonObject* AInfoProtection, IGestionTraitementDiffere* ATraitements) override {
    TypeServicesConsoleRoduruzivaVN services;
    services.Attente = TRef<IAttente>(AAttente);
    services.IdentiteClient = TRef<IRefJsonObject>(AInfoProtection);
    services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(ATraitements);
    services.InformationApplication = InformationApplication();
    // Those the console registered; a missing one leaves its pages without it.
    GetExtension(services.SessionsClientsHttp, true);
    GetExtension(services.MonsieurFiche, true);
    GetExtension(services.CacheImages, true);
    GetExtension(services.GestionGlobaleEvenements, true);
    GetExtension(services.ClientSvcMaj, true);
    return TRef<IInstanciateurGestionServeurAdministre>(
        Nouveau<TInstanciateurGestionServeurAdministreRoduruzivaVN>(services));
  }
  TRef<IInstanciateurFrameAdminServeur> CreerInstanciateurBandeau() override {
    auto* instanciateur = Nouveau<TInstanciateurBandeauConsole>();
    // The console's About box, whichever controller's banner asks.
    instanciateur->OnAPropos = [information = InformationApplication()](TGestionServeurAdministreRoduruzivaVN* AEntite) {
      TFicheAProposDeVN::Afficher(AEntite ? AEntite->Attente() : nullptr, information.Get());
    };
    return TRef<IInstanciateurFrameAdminServeur>(instanciateur);
  }
  // The network event messages, shown by the console's display.
  TRef<IGestionMessagesEvenementsReseau> CreerGestionMessagesEvenementsReseau(
      IAttente* AAttente, IGestionTraitementDiffere* ATraitements, ISessionsClientsHttp* ASessions) override {
    return TRef<IGestionMessagesEvenementsReseau>(
        Nouveau<TAfficheurMessagesEvenementsReseau>(false, nullptr, ATraitements, ASessions, AAttente, nullptr));
  }
  // The console's own mail settings are edited in the mail settings window.
  TRef<IInterface> CreerEditeurParametresEMails(ISessionsClientsHttp* ASessions, IAttente* AAttente) override {
    return TRef<IInterface>(static_cast<IEditeurParametresEMails*>(Nouveau<TAncienEditeurParametresEmails>(
        ASessions, InformationApplication().Get(), nullptr, AAttente, true)));
  }
  // Each mail to addresses outside the maker's domains is confirmed.
  TRef<IInstanciateurProtectionEnvoi> CreerInstanciateurProtectionEnvoi() override {
    return TRef<IInstanciateurProtectionEnvoi>(Nouveau<TInstanciateurProtectionEnvoiCasParCas>());
  }
};

// The modes of this program; those not built yet give no application.
class TFabriqueModesAdminRoduruzivaVN : public TFabriqueModesConsole {
public:
  TApplicationQuorlin* CreerConfigAdminWindows(IInformationApplication* AInformation,
                                               const String& AParametres) override {
    return Nouveau<TApplicationConfigAdminWindows>(AInformation, AParametres);
  }
  TApplicationQuorlin* CreerMiseAJour(IInformationApplication* AInformation,
                                      TypeGenreApplicationQuorlin ACompatible) override {
    return Nouveau<TApplicationAdminServeurPourMaJ>(AInformation, ACompatible);
  }
  TApplicationQuorlin* CreerImportCertificat(IInformationApplication* AInformation) override {
    return Nouveau<TApplicationImportCertificat>(AInformation);
  }
  TApplicationQuorlin* CreerInstallationAdminADistance(IInformationApplication* AInformation) override {
    return Nouveau<TApplicationInstallationAdminADistance>(AInformation);
  }
  TApplicationQuorlin* CreerFermetureApplicationsSoeurs() override {
    return Nouveau<TApplicationFermetureApplicationSoeurs>();
  }
  TApplicationQuorlin* CreerConsole(IInformationApplication* AInformation,
                                    const std::vector<uint16_t>& APortsInterdits) override {
    return Nouveau<TApplicationConsoleRoduruzivaVN>(AInformation, nullptr, APortsInterdits);
  }
};

} // namespace

int main() {
  // Asked for its help or its version, the program answers and opens nothing.
  if (const std::optional<int> statut =
          TLigneDeCommande::RepondreQuestion(TexteAide, NomProgramme, U8(VersionExecutable().EnChaine(u".", 0))))
    return *statut;
  // SIGTERM ends the session through the main window, which reads it on
  // the loop: blocked here, before any thread starts, so that no thread
  // takes it with its default action.
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signaux, nullptr);
  try {
    InstallerRuchesFichiers();
    InscrireOptionsDemarrage(false);
    ExecuterInitialisationProcessus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Échec à l'initialisation - [%s]\n", U8(MessageException(e)).c_str());
    return 1;
  }
  InstallerPiloteConsole();
  TFabriqueModesAdminRoduruzivaVN fabrique;
  std::unique_ptr<TApplicationQuorlin> application(CreerApplication(fabrique));
  if (!application) {
    std::fprintf(stderr, "Ce mode n'est pas disponible dans cette version de la console.\n");
    return 1;
  }
  // Every page and window gets what it needs there, for the program's life.
  AssemblerConsole(application.get());
  application->Execute();
  DesassemblerConsole();
  int code = 0;
  if (auto* fermeture = dynamic_cast<TApplicationFermetureApplicationSoeurs*>(application.get()))
    code = fermeture->CodeSortie();
  else if (auto* court = dynamic_cast<TApplicationModeCourtConsole*>(application.get()))
    code = court->CodeSortie();
  return code;
}
