#include "programs/console/AssemblageConsole.h"

#include "application/FermetureApplicationsSoeurs.h"
#include "application/MessageSimple.h"
#include "application/OptionsWrapper.h"
#include "common/foundation/Registre.h"
#include "common/foundation/RucheParametres.h"
#include "console/core/AffichageConfigClientsHttp.h"
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/ApplicationAdminServeurPourMaJ.h"
#include "console/core/AssistanceEcransPrincipaux.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/FicheRechercheServeurParUDP.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/ImplMonsieurFiche.h"
#include "console/core/ModesConsole.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/core/PlacementFenetre.h"
#include "console/core/QLControleCollectionAffichage.h"
#include "console/delegation/FrameASDelegationAuthentification.h"
#include "console/hostconfig/DialoguesCertificats.h"
#include "console/hostconfig/EditeurSddl.h"
#include "console/mail/ActionsConfigurationMail.h"
#include "console/mail/ControleParametresMail.h"
#include "console/mail/FicheConfigOAuthSmtp.h"
#include "console/mail/FicheParametresInternet.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/settings/AfficheurMessagesEvenementsReseau.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "console/settings/DialoguesServeurAdministreRoduruzivaVN.h"
#include "console/settings/FicheConfigClientsHttp.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/FrameConfigAdminWindows.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/settings/JournalDesEvenements.h"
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
#include "console/support/JournalSecuriteControleur.h"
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
#include "foundation/InitialisationProcessus.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/RefJsonObject.h"
#include "foundation/Version.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "platform/impression/Imprimante.h"
#include "platform/rtl/Exception.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/I_SpellRichEditDialog.h"
#include "ui/base/I_Toast.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/list/I_FicheCPColonne.h"
#include "ui/list/I_GenerationStatistiquesListe.h"
#include "ui/list/I_ImpressionListe.h"
#include "ui/list/I_VisualisateurTableAffXi.h"
#include "ui/listframework/FicheCP_SkinListeStats.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/FicheCPChoixColonne.h"
#include "ui/printing/FicheImpressionListe.h"
#include "ui/printing/QLSkinImprimanteListeDesign.h"

#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

namespace {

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
        // The forum's sign-in carries the customer number: the one the
        // support mail remembers (the link to a controller carries none).
        serveur.NumeroClient = [AEntite] { return NumeroClientAssistance(AEntite->InformationApplication()); };
        return TRef<IInterface>(static_cast<IFournisseurActionsAssistance*>(
            Nouveau<TFournisseurActionsAssistanceAdminServeurVN>(donnees, serveur, AImage)));
      },
      [](IInterface* AFournisseur) {
        if (TRef<IFournisseurActionsAssistance> f = Supports<IFournisseurActionsAssistance>(AFournisseur))
          TFicheAssistance::Afficher(f.Get());
      });
}

// F1 has no help of its own on any screen: it says so rather than doing
// nothing (the help buttons show their screen's sheet).  Only the release
// that follows a press counts: a key a child leaves to its parent reaches
// the hook twice.
void InstallerToucheAide() {
  static bool enfoncee = false;
  TApplication::AjouterProcedureInitialisation([] {
    SetWindowsHookMessages([](const TMessageSaisie& AMessage) {
      if (AMessage.Touche != VK_F1) return;
      if (AMessage.Message == WM_KEYDOWN) {
        enfoncee = true;
        return;
      }
      if (AMessage.Message != WM_KEYUP || !enfoncee) return;
      enfoncee = false;
      TBoucle::DuThread().Poster([] { AfficherMessageInformation(Res(RS_AucuneAideInstallee)); });
    });
  });
}

} // namespace

void AssemblerConsole(TApplicationQuorlin* AApplication) {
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
  // A controller's security page shows the day's security journal of the
  // controller, read on its machine (above the settings' library).
  TFicheParametreSecuriteClientServeur::LireJournalSecuriteControleur = [](TEntiteAdministrable* E) {
    return LireJournalSecuriteDuJour(dynamic_cast<TGestionServeurAdministre*>(E));
  };
  // A controller's pages recover a previous release's users through its
  // treatment (above the settings' library).
  DefinirFabriqueTraitementImportProfils([](TGestionServeurAdministreSignale* E) {
    return std::unique_ptr<TTraitementImportProfilsGUI>(Nouveau<TTraitementImportProfilsAS>(E));
  });
  // Every list of the console may open its statistics window: the window's
  // factory, the engine and its chart views, for the program's life.
  InstallerStatistiquesListe();
  InstanciateurStatistiquesListe = TRef<IInstanciateurStatistiquesListe>(Nouveau<TInstanciateurStatistiquesListe>());
  // Every list's customisation command opens the column chooser.
  InstanciateurFicheChoixColonne =
      TRef<IInstanciateurFicheChoixColonne>(Nouveau<TInstanciateurFicheCPColonne>());
  // Every list prints from its menu and by Ctrl+P.
  InstanciateurImpressionListe = TRef<IInstanciateurImpressionListe>(Nouveau<TInstanciateurImpressionListe>());
  // The print preview comes back where it was, per orientation.
  TFicheApercuImp::RestaurerPlacement = [](TCustomForm* AFiche, const String& ASuffixe) {
    RestaurerPlacementFenetre(AFiche, {u"Print"}, ASuffixe, 0);
  };
  TFicheApercuImp::SauverPlacement = [](TCustomForm* AFiche, const String& ASuffixe) {
    SauverPlacementFenetre(AFiche, {u"Print"}, ASuffixe);
  };
  // An output by e-mail first makes sure the user's mail settings can send.
  TFicheApercuImp::VerifierParametresMail = &TUtilitaireMailSMTP::VerificationParamSMTP;
  // The list print dialog offers the fonts a job can carry.
  TQLSkinImprimanteListeDesign::PolicesImprimante = &TImprimante::Polices;
  // The developer tools: F11's structure spy (its choices last as long as
  // the program), the HTML viewers' layout debugger and the lists' record
  // viewer.
  TypeParametresF11 parametresEspion;
  parametresEspion.Reset();
  InstallerEspionStructure(parametresEspion);
  InstallerToucheAide();
  InstanciateurTVDebugger = TRef<IInstanciateurTVDebugger>(Nouveau<TInstanciateurTVDebugger>());
  InstanciateurVisuTableAff = TRef<IInstanciateurVisuTableAff>(Nouveau<TInstanciateurVisualisateurTableAffXi>());
  // The mail windows' hidden choices: Shift and Ctrl held with the click.
  const auto majEtCtrl = [] {
    const TShiftState e = EtatModificateursClavier();
    return e.Contient(ssShift) && e.Contient(ssCtrl);
  };
  const auto majEtCtrlSeules = [majEtCtrl] { return majEtCtrl() && !EtatModificateursClavier().Contient(ssAlt); };
  TAction_ConfigurationBEE::MajEtCtrlEnfoncees = majEtCtrl;
  // An administration action on a locked controller asks for the login first.
  TAction_ConfigurationBEE::AssurerAccesAdministration = [](TGestionServeurAdministre* S) {
    return S->EstAccessible() && (!S->Verrouille() || S->Authentifier());
  };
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
  InstallerAssistance(AApplication);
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
                                                IInformationApplication* AInformation, const String& APourQui,
                                                String& AMotDePasse) {
    auto* fiche = Nouveau<TFicheSaisirMotDePasse>(nullptr);
    TFinDePortee liberer([fiche] { fiche->Free(); });
    fiche->Initialiser(AOptions, ATailleMin, ALongueurMax, AInterdites, AInformation, APourQui);
    if (fiche->ShowModal() != mrOk) return false;
    AMotDePasse = fiche->GetMotDePasse();
    return true;
  };
}

void DesassemblerConsole() {
  TFrameJournalDesEvenements::EnvoyerJournalAssistance = nullptr;
  TContenuAffUtilisateur::ReinitialiserCodePIN = nullptr;
  TAction_ConfigurationBEE::AssurerAccesAdministration = nullptr;
  TContenuAffUtilisateur::RemettreMotsDePasse = nullptr;
  TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin = nullptr;
  TContenuAffUtilisateur::VerifierMotDePasse = nullptr;
  TContenuAffUtilisateur::SaisirMotDePasse = nullptr;
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour = nullptr;
  TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs = nullptr;
  DefinirFabriqueTraitementImportProfils(nullptr);
  TFicheParametreSecuriteClientServeur::LireJournalSecuriteControleur = nullptr;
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
  TFicheApercuImp::VerifierParametresMail = nullptr;
  TQLSkinImprimanteListeDesign::PolicesImprimante = nullptr;
  InstanciateurFicheChoixColonne = nullptr;
  InstanciateurImpressionListe = nullptr;
  InstanciateurStatistiquesListe = nullptr;
  MoteurStatistiquesListe = nullptr;
}


std::vector<std::pair<std::string, bool>> CrochetsConsole() {
#define QL_CROCHET(NOM) {#NOM, bool(NOM)}
  return {
      QL_CROCHET(TFormePrincipaleAdminServeur::OuvrirOptionsDynamiquesConsole),
      QL_CROCHET(TUTabTimer::PositionCurseur),
      QL_CROCHET(TUTabTimer::ApplicationActive),
      QL_CROCHET(TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin),
      QL_CROCHET(TFrameASDelegationAuthentification::ImporterCertificatsEleve),
      QL_CROCHET(TAction_ConfigurationBEE::AssurerAccesAdministration),
      QL_CROCHET(TAction_ConfigurationBEE::CreerChoixRepertoire),
      QL_CROCHET(TAction_ConfigurationBEE::CreerChoixFichier),
      QL_CROCHET(TAction_ConfigurationBEE::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheConfigOAuthSmtp::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheParametresInternet::ActualiserJetonsOAuth),
      QL_CROCHET(TFicheParametresInternet::AfficherJournalEnvoi),
      QL_CROCHET(TFicheParametresInternet::MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(TGestionServeurAdministreRoduruzivaVN::InstanciateurPageMiseAJour),
      QL_CROCHET(TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs),
      QL_CROCHET(TFicheParametreSecuriteClientServeur::LireJournalSecuriteControleur),
      QL_CROCHET(TFrameJournalDesEvenements::EnvoyerJournalAssistance),
      QL_CROCHET(AfficherChoixADistance),
      QL_CROCHET(TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees),
      QL_CROCHET(TFicheEnvoiCourrierAssistance::MontrerChangementAdresse),
      QL_CROCHET(TFrameConfigMaj::MajEtCtrlSeulesEnfoncees),
      QL_CROCHET(TFrameConfigMaj::EtatServiceMaj),
      QL_CROCHET(TFrameConfigMaj::DemarrerServiceMaj),
      QL_CROCHET(TFrameConfigMaj::AfficherJournal),
      QL_CROCHET(TQLFicheParametrageQuorlin::AfficherModal),
      QL_CROCHET(TQLFicheParametrageQuorlin::AfficherNonModal),
      QL_CROCHET(TContenuAffUtilisateur::ReinitialiserCodePIN),
      QL_CROCHET(TContenuAffUtilisateur::RemettreMotsDePasse),
      QL_CROCHET(TContenuAffUtilisateur::VerifierMotDePasse),
      QL_CROCHET(TContenuAffUtilisateur::SaisirMotDePasse),
      QL_CROCHET(TQLSkinImprimanteListeDesign::NomImprimanteCourante),
      QL_CROCHET(TQLSkinImprimanteListeDesign::PolicesImprimante),
      QL_CROCHET(TFicheApercuImp::RestaurerPlacement),
      QL_CROCHET(TFicheApercuImp::SauverPlacement),
      QL_CROCHET(TFicheApercuImp::VerifierParametresMail),
      QL_CROCHET(InstanciateurTVDebugger),
      QL_CROCHET(InstanciateurMemoDebugger),
      QL_CROCHET(InstanciateurVisuTableAff),
      QL_CROCHET(InstanciateurFicheChoixColonne),
      QL_CROCHET(InstanciateurStatistiquesListe),
      QL_CROCHET(MoteurStatistiquesListe),
      QL_CROCHET(InstanciateurImpressionListe),
      QL_CROCHET(InstanciateurDialogueCorrection),
      QL_CROCHET(InstanciateurToast),
      // The setters of the hooks kept out of sight, by what each tells.
      {"DefinirFabriqueTraitementImportProfils", EstDefiniFabriqueTraitementImportProfils()},
      {"DefinirDialoguesConfigHote", EstDefiniDialoguesConfigHote()},
      {"DefinirDialoguesConfigClientsHttp", EstDefiniDialoguesConfigClientsHttp()},
      {"DefinirCalculateurStrategieMethodeEnvoiCA", EstDefiniCalculateurStrategieMethodeEnvoiCA()},
      {"DefinirAffichageConfigClientsHttp", EstDefiniAffichageConfigClientsHttp()},
      {"DefinirFabriqueSessionsClientsHttpConsole", EstDefiniFabriqueSessionsClientsHttpConsole()},
      {"DefinirDialoguesServeurAdministreAutres", EstDefiniDialoguesServeurAdministreAutres()},
      {"DefinirAssistanceEcransPrincipaux", EstDefiniAssistanceEcransPrincipaux()},
      {"DefinirFabriqueClientSvcMajConsole", bool(FabriqueClientSvcMajConsole())},
      {"DefinirAssistantImportCertificat", EstDefiniAssistantImportCertificat()},
      {"DefinirFenetreConfigAdminWindows", EstDefiniFenetreConfigAdminWindows()},
      {"DefinirRechercheServeurUdp", EstDefiniRechercheServeurUdp()},
  };
#undef QL_CROCHET
}

} // namespace Quorlin
