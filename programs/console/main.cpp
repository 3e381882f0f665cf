// The administration console.  Its command line chooses the application it
// runs: the console itself unless a first word or the switch maj asks for
// another mode.
#include "application/FermetureApplicationsSoeurs.h"
#include "console/core/AffichageConfigClientsHttp.h"
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/ApplicationAdminServeurPourMaJ.h"
#include "console/core/AssistanceEcransPrincipaux.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/FicheRechercheServeurParUDP.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/ModesConsole.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/core/PlacementFenetre.h"
#include "console/delegation/FrameASDelegationAuthentification.h"
#include "console/hostconfig/DialoguesCertificats.h"
#include "console/hostconfig/EditeurSddl.h"
#include "console/mail/ActionsConfigurationMail.h"
#include "console/mail/ControleParametresMail.h"
#include "console/mail/FicheConfigOAuthSmtp.h"
#include "console/mail/FicheParametresInternet.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "console/settings/DialoguesServeurAdministreRoduruzivaVN.h"
#include "console/settings/FicheConfigClientsHttp.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/FrameConfigAdminWindows.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/settings/JournalDesEvenements.h"
#include "console/settings/AfficheurMessagesEvenementsReseau.h"
#include "console/settings/SelecConfigClientsHttp.h"
#include "console/settings/SessionsClientsHttpAppGraphique.h"
#include "console/support/CourrierAssistance.h"
#include "console/support/FicheAProposDe.h"
#include "console/support/FicheAssistance.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/support/FicheCourrierAssistance.h"
#include "console/support/FicheEspionStructureF11.h"
#include "console/support/FrameConfigMaj.h"
#include "console/support/FrameConfigMajAS.h"
#include "console/support/ImplClientSvcMajGraphique.h"
#include "console/support/InfosQuorlin.h"
#include "console/support/PiecesJointesAssistance.h"
#include "console/support/QLFicParametrageQuorlin.h"
#include "console/support/QLHTMLTVDebugger.h"
#include "console/support/QLXiOverview.h"
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/users/import/TraitementImportProfilsAS.h"
#include "console/users/messages/ReinitialisationCodePIN.h"
#include "console/users/messages/RemiseMotsDePasse.h"
#include "console/users/page/Frame_UtilisateursAS.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/RefJsonObject.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/ihm/Actions.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "application/OptionsWrapper.h"
#include "common/foundation/Registre.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Version.h"
#include "platform/rtl/Exception.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "programs/console/PiloteConsole.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/listframework/FicheCP_SkinListeStats.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/FicheCPChoixColonne.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <memory>
#include <optional>

using namespace Quorlin;

namespace {

constexpr const char* NomProgramme = "AdminRoduruzivaVN";

// What -h and --help print: the words and switches the program reads.
constexpr const char* TexteAide =
    "Utilisation : %1$s                     la console d'administration des contrôleurs de cette machine\n"
    "              %1$s -AdminDistance -AdresseServeur <hôte> -PortServeur <port>\n"
    "                                                    la console du contrôleur d'une autre machine\n"
    "              %1$s --version           sa version\n"
    "              %1$s -h                  cette aide (aussi --help)\n"
    "              %1$s MOT [...]           une courte exécution :\n"
    "\n"
    "  IMPORT_CERTIFICAT            importe un certificat dans le magasin personnel de la machine\n"
    "  INSTALLATION_ADMINADISTANCE  active l'administration à distance pour la prochaine console\n"
    "  CONFIG_ADMIN_WINDOWS <texte> la configuration de l'hôte, que la console lance élevée\n"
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

// The support service from the main screens: the remote-server list's page
// offers the knowledge base, a controller's pages the forum and the support
// mail too.  Every support request goes to the support-contact service.
void InstallerAssistance(TApplicationQuorlin* AApplication) {
  DefinirParametresServicesAssistance(LireParametresServicesAssistance());
  // The journal page's assistance button: a support mail, the journal shown
  // attached.
  TFrameJournalDesEvenements::EnvoyerJournalAssistance = [AApplication](ISourceJournalEvenements* ASource) {
    TRef<IAttente> attente;
    TRef<ISessionsClientsHttp> sessions;
    TSingletonDictionnaireExtensions::TryGetExtension(attente);
    TSingletonDictionnaireExtensions::TryGetExtension(sessions);
    TRef<IPieceJointeCourrierAssistance> journal(Nouveau<TPieceJointeJournalEvenement>(ASource));
    TFicheEnvoiCourrierAssistance::Lancer(AApplication->InformationApplication().Get(), sessions.Get(), attente.Get(),
                                          {journal});
  };
  // The maker's own mail domains, ";"-separated, beside the services' settings.
  TRegistre registre;
  const String domaines = registre.LireClef(u"Software\\Quorlin\\ServicesAssistance", u"DomainesMailEditeur");
  std::vector<String> liste;
  for (size_t debut = 0; !registre.fWasError && debut <= domaines.size();) {
    size_t fin = domaines.find(u';', debut);
    if (fin == String::npos) fin = domaines.size();
    if (const String d = Trim(domaines.substr(debut, fin - debut)); !d.empty()) liste.push_back(d);
    debut = fin + 1;
  }
  DefinirDomainesMailEditeur(liste);
  DefinirCalculateurStrategieMethodeEnvoiCA(TRef<ICalculateurStrategieApplicativeMethodeEnvoiCA>(
      Nouveau<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp))
                                                .Get());
  DefinirAssistanceEcransPrincipaux(
      [](TEntiteAdministrable* AEntite, const String& AImage) {
        TypeDonneesActionAssistanceCP donnees;
        TSingletonDictionnaireExtensions::TryGetExtension(donnees.Attente);
        TSingletonDictionnaireExtensions::TryGetExtension(donnees.SessionsHttp);
        donnees.InformationApplication = TRef<IInformationApplication>(AEntite->InformationApplication());
        if (AEntite->GetNatureEntite() == 1)
          return TRef<IInterface>(static_cast<IFournisseurActionsAssistance*>(
              Nouveau<TFournisseurActionsAssistanceListeServeursADistance>(donnees, AImage)));
        TypeDonneesActionAssistanceAdminServeur serveur;
        serveur.EstConnecte = [AEntite] { return AEntite->EstConnecte(); };
        serveur.OuvrirSessionAdministration = [AEntite] {
          return AEntite->EstAccessible() && (!AEntite->Verrouille() || AEntite->Authentifier());
        };
        return TRef<IInterface>(static_cast<IFournisseurActionsAssistance*>(
            Nouveau<TFournisseurActionsAssistanceAdminServeurVN>(donnees, serveur, AImage)));
      },
      [](IInterface* AFournisseur) {
        if (TRef<IFournisseurActionsAssistance> f = Supports<IFournisseurActionsAssistance>(AFournisseur))
          TFicheAssistance::Afficher(f.Get());
      });
}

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
  // The connection dialog's network search opens the search dialog.
  DefinirRechercheServeurUdp(&RechercherServeurParUDP);
  // The certificate import's wizard: a file chosen, its password asked.
  DefinirAssistantImportCertificat([](const String& ATitre, const String& AMagasin, bool AMachine) {
    return ImporterCertificatAvecAssistant(nullptr, ATitre, AMagasin, AMachine);
  });
  // The links' login and first super administrator's creation windows.
  DefinirDialoguesServeurAdministreAutres([] {
    // A controller's options in the options window.
    return TRef<IDialoguesServeurAdministre>(Nouveau<TDialoguesAvecOptionsServeur>(
        TRef<IDialoguesServeurAdministre>(Nouveau<TDialoguesServeurAdministreRoduruzivaVN>())));
  });
  // The internal-usage menu's window over the console's own options,
  // applied as they change.
  TFormePrincipaleAdminServeur::OuvrirOptionsDynamiquesConsole = [] {
    std::vector<std::unique_ptr<TOptionsWrapper>> options;
    options.push_back(std::make_unique<TOptionsWrapperAdminServeur>());
    options.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
    options.push_back(std::make_unique<TOptionsWrapperLibrairies>());
    OuvrirOptionsImmediates(std::move(options), Res(QLFicParametrageQuorlin_RS_OptionsDynamiques), nullptr, true);
  };
  // The host configuration's window, in its own mode (run elevated), with
  // the system's dialogs its tabs open.
  DefinirFenetreConfigAdminWindows(&OuvrirFenetreConfigAdminWindows);
  TypeDialoguesConfigHote dialoguesHote;
  dialoguesHote.Choisir = [](const String& AMagasin) { return ChoisirCertificatDansMagasin(AMagasin, nullptr); };
  dialoguesHote.Afficher = [](ICertificat* ACertificat) { AfficherCertificat(ACertificat, nullptr); };
  dialoguesHote.Importer = [](const String& ATitre, const String& AMagasin) {
    ImporterCertificatAvecAssistant(nullptr, ATitre, AMagasin, true);
  };
  dialoguesHote.EditerDroits = [](const String& APrefixe, String& ASddl) {
    return TEditeurSddl().Editer(nullptr, APrefixe, ASddl, DroitsReservationUrl());
  };
  DefinirDialoguesConfigHote(std::move(dialoguesHote));
  // The delegation page's certificate choice.
  TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin = [](const String& AMagasin) {
    return ChoisirCertificatDansMagasin(AMagasin, nullptr);
  };
  // The console's HTTP sessions ask for a proxy's credentials in a window.
  DefinirFabriqueSessionsClientsHttpConsole([](IInformationApplication* AInformation, IDossierSpecial* ADossier) {
    return TRef<ISessionsClientsHttp>(TSessionsClientsHttpAppGraphique::Creer(AInformation, ADossier, false).Get());
  });
  // The configuration menu's "Configuration HTTP" window, through the
  // console's sessions (their idle check while it is open), with its
  // pickers, test results and proposals.
  DefinirAffichageConfigClientsHttp([](TControl* AProprietaire, ISessionsClientsHttp* ASessions, IAttente* AAttente) {
    if (TRef<ISessionsClientsHttpAppGraphique> graphique = Supports<ISessionsClientsHttpAppGraphique>(ASessions))
      graphique->AfficherConfigClientsHttp(AProprietaire, AAttente, false);
    else
      AfficherFicheConfigClientsHttp(AProprietaire, ASessions, AAttente, false);
  });
  DefinirDialoguesConfigClientsHttp(DialoguesSelecConfigClientsHttp());
  // The console's update client asks the user in windows; a controller's
  // update page is the same settings over the controller's service.
  DefinirFabriqueClientSvcMajConsole(&CreerClientSvcMajConsoleGraphique);
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour = [](TGestionServeurAdministreRoduruzivaVN* E) {
    return TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurConfigMajAS>(E));
  };
  // A controller's users page: its list, profiles and assignments.
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs = [](TGestionServeurAdministreRoduruzivaVN* E) {
    return CreerInstanciateurPageUtilisateurs(E);
  };
  // A controller's pages recover a previous release's users through its
  // treatment (above the settings' library).
  DefinirFabriqueTraitementImportProfils([](TGestionServeurAdministreSignale* E) {
    return std::unique_ptr<TTraitementImportProfilsGUI>(Nouveau<TTraitementImportProfilsAS>(E));
  });
  TFabriqueModesAdminRoduruzivaVN fabrique;
  std::unique_ptr<TApplicationQuorlin> application(CreerApplication(fabrique));
  if (!application) {
    std::fprintf(stderr, "Ce mode n'est pas disponible dans cette version de la console.\n");
    return 1;
  }
  // Every list of the console may open its statistics window: the window's
  // factory, the engine and its chart views, for the program's life.
  InstallerStatistiquesListe();
  InstanciateurStatistiquesListe = TRef<IInstanciateurStatistiquesListe>(Nouveau<TInstanciateurStatistiquesListe>());
  // Every list's customisation command opens the column chooser.
  InstanciateurFicheChoixColonne =
      TRef<IInstanciateurFicheChoixColonne>(Nouveau<TInstanciateurFicheCPColonne>());
  // The print preview comes back where it was, per orientation.
  TFicheApercuImp::RestaurerPlacement = [](TCustomForm* AFiche, const String& ASuffixe) {
    RestaurerPlacementFenetre(AFiche, {u"Print"}, ASuffixe, 0);
  };
  TFicheApercuImp::SauverPlacement = [](TCustomForm* AFiche, const String& ASuffixe) {
    SauverPlacementFenetre(AFiche, {u"Print"}, ASuffixe);
  };
  // The developer tools: F11's structure spy (its choices last as long as
  // the program), the HTML viewers' layout debugger and the lists' record
  // viewer.
  TypeParametresF11 parametresEspion;
  parametresEspion.Reset();
  InstallerEspionStructure(parametresEspion);
  InstanciateurTVDebugger = TRef<IInstanciateurTVDebugger>(Nouveau<TInstanciateurTVDebugger>());
  InstanciateurVisuTableAff = TRef<IInstanciateurVisuTableAff>(Nouveau<TInstanciateurVisualisateurTableAffXi>());
  // The mail windows' hidden choices: Shift and Ctrl held with the click.
  const auto majEtCtrl = [] {
    const TShiftState e = EtatModificateursClavier();
    return e.Contient(ssShift) && e.Contient(ssCtrl);
  };
  const auto majEtCtrlSeules = [majEtCtrl] { return majEtCtrl() && !EtatModificateursClavier().Contient(ssAlt); };
  TAction_ConfigurationBEE::MajEtCtrlEnfoncees = majEtCtrl;
  // The mail bases' folder and file are the controller's: picked on its
  // machine when it runs on another one.
  TAction_ConfigurationBEE::CreerChoixRepertoire = [](TGestionServeurAdministre* S) {
    return GetGUIChoixRepertoire(S, false);
  };
  TAction_ConfigurationBEE::CreerChoixFichier = [](TGestionServeurAdministre* S) { return GetGUIChoixFichier(S, false); };
  TFicheConfigOAuthSmtp::MajEtCtrlEnfoncees = majEtCtrl;
  TFicheParametresInternet::MajEtCtrlSeulesEnfoncees = majEtCtrlSeules;
  MajEtCtrlSeulesEnfoncees = majEtCtrlSeules;
  TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = majEtCtrlSeules;
  TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees = majEtCtrl;
  InstallerAssistance(application.get());
  // The user list's new PIN goes through the PIN message's window.
  TContenuAffUtilisateur::ReinitialiserCodePIN = &ReInitialiserCodePINUtilisateur;
  // Its reset passwords, shown and handed over by the same window.
  TContenuAffUtilisateur::RemettreMotsDePasse = &RemettreMotsDePasseUtilisateurs;
  // Its passwords are checked and typed in the password windows.
  TContenuAffUtilisateur::VerifierMotDePasse = [](int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions,
                                                  const String& AMotDePasse, std::span<const String> AInterdites) {
    return TUtilitaireMotDePasseFrame::VerifContraintesMessageQL(ATailleMin, AOptions, AMotDePasse, AInterdites, false,
                                                                 false);
  };
  TContenuAffUtilisateur::SaisirMotDePasse = [](TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                                int32_t ALongueurMax, const std::vector<String>& AInterdites,
                                                IInformationApplication* AInformation, String& AMotDePasse) {
    auto* fiche = Nouveau<TFicheSaisirMotDePasse>(nullptr);
    TFinDePortee liberer([fiche] { fiche->Free(); });
    fiche->Initialiser(AOptions, ATailleMin, ALongueurMax, AInterdites, AInformation);
    if (fiche->ShowModal() != mrOk) return false;
    AMotDePasse = fiche->GetMotDePasse();
    return true;
  };
  application->Execute();
  TFrameJournalDesEvenements::EnvoyerJournalAssistance = nullptr;
  TContenuAffUtilisateur::ReinitialiserCodePIN = nullptr;
  TContenuAffUtilisateur::RemettreMotsDePasse = nullptr;
  TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin = nullptr;
  TContenuAffUtilisateur::VerifierMotDePasse = nullptr;
  TContenuAffUtilisateur::SaisirMotDePasse = nullptr;
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour = nullptr;
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs = nullptr;
  DefinirFabriqueTraitementImportProfils(nullptr);
  DefinirFabriqueClientSvcMajConsole(nullptr);
  DefinirDialoguesServeurAdministreAutres(nullptr);
  TFormePrincipaleAdminServeur::OuvrirOptionsDynamiquesConsole = nullptr;
  DefinirDialoguesConfigClientsHttp({});
  DefinirAssistanceEcransPrincipaux(nullptr, nullptr);
  DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  InstanciateurVisuTableAff = nullptr;
  InstanciateurTVDebugger = nullptr;
  DesinstallerEspionStructure();
  TFicheApercuImp::RestaurerPlacement = nullptr;
  TFicheApercuImp::SauverPlacement = nullptr;
  InstanciateurFicheChoixColonne = nullptr;
  InstanciateurStatistiquesListe = nullptr;
  MoteurStatistiquesListe = nullptr;
  int code = 0;
  if (auto* fermeture = dynamic_cast<TApplicationFermetureApplicationSoeurs*>(application.get()))
    code = fermeture->CodeSortie();
  else if (auto* court = dynamic_cast<TApplicationModeCourtConsole*>(application.get()))
    code = court->CodeSortie();
  return code;
}
