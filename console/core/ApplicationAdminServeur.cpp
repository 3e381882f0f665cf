#include "console/core/ApplicationAdminServeur.h"

#include "application/ArretApplication.h"
#include "application/GestionInstancesApplication.h"
#include "application/GestionTraitementDiffere.h"
#include "application/MessageSimple.h"
#include "common/foundation/I_GestionMessagesEvenementsReseau.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/ServiceQuorlin.h"
#include "communication/UtilitaireInfoProtection.h"
#include "console/core/ApplicationAdminServeurPourMaJ.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/core/GestionRapportErreurAppGraphique.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "application/OptionsWrapper.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/ImplMonsieurFiche.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "console/core/ListeServeursADistanceAS.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/PlacementFenetre.h"
#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/UtilitairesAffichageAdminServeur.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "database/persistence/SerialisateursArticle.h"
#include "foundation/I_JournalEvenements.h"
#include "foundation/LanguesInterface.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "foundation/Traduction.h"
#include "login/administration/DelegationsAS.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Graphiques.h"
#include "platform/ihm/Langue.h"
#include "platform/ihm/Screen.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "security/ChiffreurAESSerialisable.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/ExceptionSerialisable.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "sessions/delegation/DelegationAuthentificationAS.h"
#include "sessions/session/NotificationsSessions.h"
#include "ui/base/AttenteIhm.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/QLCurseurs.h"
#include "ui/base/I_SpellRichEditDialog.h"
#include "ui/base/I_Toast.h"
#include "ui/base/QLMSQuorlinSpellChecker.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/ServicesInactiviteIhm.h"
#include "ui/controls/GestionSkin.h"
#include "ui/controls/InstanciateurSpellRichEditDialog.h"
#include "ui/controls/InstanciateurToast.h"
#include "ui/controls/QLHTMLMemoDebug.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/html/QLHint.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/epoll.h>

namespace Quorlin {

void InscrireRessourcesCore();

namespace {

TypeFabriqueSessionsClientsHttpConsole& FabriqueSessionsClientsHttpConsole() {
  static TypeFabriqueSessionsClientsHttpConsole fabrique;
  return fabrique;
}

} // namespace

void DefinirFabriqueSessionsClientsHttpConsole(TypeFabriqueSessionsClientsHttpConsole AFabrique) {
  FabriqueSessionsClientsHttpConsole() = std::move(AFabrique);
}

bool EstDefiniFabriqueSessionsClientsHttpConsole() { return bool(FabriqueSessionsClientsHttpConsole()); }

TRef<ISessionsClientsHttp> CreerSessionsClientsHttpConsole(IInformationApplication* AInformation,
                                                          IDossierSpecial* ADossier) {
  if (const TypeFabriqueSessionsClientsHttpConsole& f = FabriqueSessionsClientsHttpConsole()) return f(AInformation, ADossier);
  return TRef<ISessionsClientsHttp>(TSessionsClientsHttp::Creer(AInformation, ADossier, false).Get());
}


namespace {

// The controller's session while its pages are not given: its link, its
// login and its state, no page of its own.
class TGestionServeurAdministreSansPages : public TGestionServeurAdministreSignale {
  QL_CLASSE(TGestionServeurAdministreSansPages, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  ~TGestionServeurAdministreSansPages() override { LibererCollectionAffichage(); }
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override {
    return std::make_unique<TGestionOptionsDynamiques>(this, std::vector<std::unique_ptr<TOptionsWrapper>>{});
  }
  void ApresConstruction() override {}
  String GetLibelleActionServiceWindows(uint8_t) override { return {}; }
  TypeParamGestionServiceWindows CreerParametresServiceWindows() override { return {}; }
};

class TInstanciateurGestionServeurAdministreSansPages
    : public TImplemente<TObjetInterfacable, IInstanciateurGestionServeurAdministre> {
  QL_CLASSE(TInstanciateurGestionServeurAdministreSansPages, TObjetInterfacable)
public:
  TInstanciateurGestionServeurAdministreSansPages(IAttente* AAttente, IRefJsonObject* AInfoProtection,
                                                     IGestionTraitementDiffere* ATraitements,
                                                     IInformationApplication* AInformation,
                                                     IVerrouillageAdministrationAuthentification* AVerrou)
      : FAttente(AAttente), FInfoProtection(AInfoProtection), FTraitements(ATraitements), FInformation(AInformation),
        FVerrou(AVerrou) {}
  TGestionServeurAdministreSignale* CreerGestionServeurAdministre(IFabriqueConnecteursServicesCommunication* AFabrique,
                                                                  const String& AGUIDDeclaration) override {
    // The lock is made after the manager: looked up when the first session is.
    if (!FVerrou) FVerrou = TSingletonDictionnaireExtensions::GetExtension<IVerrouillageAdministrationAuthentification>(true);
    return Nouveau<TGestionServeurAdministreSansPages>(
        AFabrique, 1, AGUIDDeclaration, FVerrou.Get(), FTraitements.Get(), FInformation.Get(), true,
        u"IconeRoduruziva", u"IconeRoduruziva64", TypeGenreApplicationQuorlin::GAQ_Roduruziva, FAttente.Get(),
        nullptr, FInfoProtection.Get());
  }

private:
  TRef<IAttente> FAttente;
  TRef<IRefJsonObject> FInfoProtection;
  TRef<IGestionTraitementDiffere> FTraitements;
  TRef<IInformationApplication> FInformation;
  TRef<IVerrouillageAdministrationAuthentification> FVerrou;
};

// The classes the controllers' answers carry, re-created here by their
// names: declared at start, and so linked into the console.
void DeclarerClassesEchangeesAvecControleurs() {
  DeclarerClassesDonneesAnnexesControleur();
  DeclarerParametresDelegationWsFed();
  DeclarerParametresDelegationSaml();
  DeclarerParametresDelegationCas();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDeconnexionClient>();
  TDelegationCASAS::MetaInfoClasse();
  TParametresASDelegationCAS::MetaInfoClasse();
  TDelegationEduConnectAS::MetaInfoClasse();
  TParametresASDelegationEduConnect::MetaInfoClasse();
  TDelegationWsFedAS::MetaInfoClasse();
  TParametresASDelegationWsFed::MetaInfoClasse();
  TDelegationSamlAS::MetaInfoClasse();
  TParametresASDelegationSaml::MetaInfoClasse();
  TChiffreurAESSerialisable::MetaInfoClasse();
}

// The update service's stop request (it is about to install): the console
// ends in order on the main loop, whatever thread asks.
class TArretConsolePourMaj : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TArretConsolePourMaj, TObjetInterfacable)
public:
  TArretConsolePourMaj(TBoucle& ABoucle, std::function<void()> AFin) : FBoucle(ABoucle), FFin(std::move(AFin)) {}
  void DemanderArret(uint32_t) override { FBoucle.Poster(FFin); }

private:
  TBoucle& FBoucle;
  std::function<void()> FFin;
};

// The console's main window: the stop request and the end of the session
// end the application as its closing does, in order while the loop runs.
// It keeps its base's class name: it is that window.
class TFormePrincipaleConsole : public TFormePrincipaleAdminServeur {
public:
  using TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur;
  std::function<void()> SurFin;

protected:
  void TerminerApplication() override {
    if (SurFin) SurFin();
    else TFormePrincipaleAdminServeur::TerminerApplication();
  }
};

// The console speaks the language of its texts: the first its dictionary
// gives for the user, else French, the texts' own.  Not the machine's
// locale, which may be C or one not installed.
String LocaleConsole() {
  uint16_t langue = 0x040C;
  if (TRef<IDictionnaireTraductions> dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire()) {
    const TypeIdsLangues evaluees = dictionnaire->GetLanguesEvaluees();
    if (!evaluees.empty()) langue = evaluees.front();
  }
  const String nom = NomLocaleLangue(langue);
  return nom.empty() ? String(u"fr_FR") : nom;
}

void DefinirLangueConsole() {
  String manquant;
  if (DefinirLangueInterface(LocaleConsole(), &manquant)) return;
  const String message = u"Traductions de Qt introuvables (" + manquant +
                         u") : les fenêtres de choix de fichier resteront en anglais.";
  TRef<IJournalEvenements> journal;
  if (TSingletonDictionnaireExtensions::TryGetExtension(journal) && journal)
    journal->Ecrire(u"Application", Res(RS_PrioriteWarning), message, String());
  std::fprintf(stderr, "%s\n", U8(message).c_str());
}

} // namespace

// --- TApplicationCommuneGraphique ---

TApplicationCommuneGraphique::~TApplicationCommuneGraphique() {
  delete FHintMgr;
  if (FServicesBranches && Application) DebrancherServicesApplication(Application);
}

void TApplicationCommuneGraphique::Initialiser() {
  // The interface's application before anything shows a box.
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  if (!Application) Nouveau<TApplication>(nullptr);
  // The cursors with the application.
  InscrireChargementCurseursQL();
  if (!Application->Initialisee()) Application->Initialize();
  else ChargerCurseursQL();
  // Every pictogram is a character of this font: registered before any
  // window or box draws one.
  FQuorFontHandle = ChargerPoliceQuorFont();
  // A picture the program does not hold draws nothing; a developer reads
  // its name on the console's error output.
  if (TRef<IInformationApplication> information = InformationApplication();
      information && information->GetEnvironnement() == 2)
    DefinirSignalementImageAbsente([](const String& ANom) {
      std::fprintf(stderr, "%s\n", U8(Format(Res(RS_ImageAbsenteDesRessources_S), {ANom})).c_str());
    });
  // Failures of the steps below already show in the console's own boxes.
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)));
  AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
  TApplicationCommuneQuorlin::Initialiser();
  DefinirLangueConsole();
  // The waits of the console run the interface's loop, not the bare one.
  SupprimerExtension(IAttente::IID);
  TRef<IAttente> attente(Nouveau<TAttenteIhm>());
  AjouterExtension(IAttente::IID, attente.Get());
  BrancherServicesApplication(Application);
  FServicesBranches = true;

  FGestionSkin = TRef<IGestionSkin>(Nouveau<TGestionSkin>(GestionGlobaleEvenements()->GetGestionnaire()));
  AjouterExtension(IGestionSkin::IID, FGestionSkin.Get());
  // The pictures the console names, before the cache serves them.
  InscrireRessourcesCore();
  TRef<IGestionCacheImages> cache(Nouveau<TGestionCacheImages>(0, false));
  AjouterExtension(IGestionCacheImages::IID, cache.Get());
  FHintMgr = Nouveau<THintManager>();
  // Every hint in our window, HTML ones laid out.
  TGestionBulles::OnShowHint = [hints = FHintMgr](String& S, bool& C, THintInfo& I) { hints->OnShowHint(S, C, I); };
  // The windows the lower layers open through their slots.
  InstanciateurMemoDebugger = TRef<IInstanciateurMemoDebugger>(Nouveau<TInstanciateurQLHTMLMemoDebug>());
  InstanciateurDialogueCorrection = TRef<IInstanciateurSpellRichEditDialog>(Nouveau<TInstanciateurRichEditDialog>());
  InstanciateurToast = TRef<IInstanciateurToast>(Nouveau<TInstanciateurToast>());
  TSpellQuorlin::Init(TRef<IQuorlinSpellChecker>(Nouveau<TMSQuorlinSpellChecker>()).Get());
  // Hints stay until the pointer leaves.
  TGestionBulles::SetHintHidePause(2147483647);
  VerifierDossierDonnees();
}

void TApplicationCommuneGraphique::VerifierDossierDonnees() {
  const String dossier =
      DossierSpecial()->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe, ocdCreer, String());
  if (!TFile::DroitReelDEcrireDansRepertoire(dossier)) throw Exception(Res(RS_DroitsInsuffisantsDossierDonnees));
}

void TApplicationCommuneGraphique::Lancer() {
  bool demarre = false;
  try {
    Demarrer();
    demarre = !Application->Terminated();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    if (!e.Message().empty()) AfficherMessageErreur(e.Message());
  }
  std::exception_ptr echec;
  if (demarre) {
    try {
      Application->Run();
    } catch (...) {
      echec = std::current_exception();
    }
  }
  TerminerLancement(echec);
}

void TApplicationCommuneGraphique::Finaliser() {
  DefinirSignalementImageAbsente(nullptr);
  FGestionSkin = nullptr;
  SupprimerExtension(IGestionCacheImages::IID);
  SupprimerExtension(IGestionSkin::IID);
  TGestionBulles::CancelHint();
  TGestionBulles::OnShowHint = nullptr;
  delete FHintMgr;
  FHintMgr = nullptr;
  TSpellQuorlin::SetNil();
  InstanciateurToast = nullptr;
  InstanciateurDialogueCorrection = nullptr;
  InstanciateurMemoDebugger = nullptr;
  if (FServicesBranches) DebrancherServicesApplication(Application);
  FServicesBranches = false;
  TApplicationCommuneQuorlin::Finaliser();
  SupprimerExtension(IPileGestionMessageSimple::IID);
}

// --- TApplicationAdminServeur ---

TApplicationAdminServeur::TApplicationAdminServeur(IInformationApplication* AInformationApplication,
                                                   IContexteExecution* AContexteExecution,
                                                   std::vector<uint16_t> APortInterdits)
    : TApplicationCommuneGraphique(AInformationApplication, AContexteExecution, false),
      FPortInterdits(std::move(APortInterdits)) {}

TApplicationAdminServeur::~TApplicationAdminServeur() { delete FFormePrincipale; }

void TApplicationAdminServeur::LireAdministrationADistance() {
  FInfosADistance = TypeInfosAdministrationADistance();
  String adresse, port;
  if (!TLigneDeCommande::ParametrePresent(u"AdminDistance") || !TLigneDeCommande::ValeurParam(u"AdresseServeur", adresse) ||
      !TLigneDeCommande::ValeurParam(u"PortServeur", port))
    return;
  // A number in 1..65535, digits only: anything else names no port.
  bool valide = !port.empty() && port.size() <= 5;
  int32_t numero = 0;
  for (char16_t c : port) {
    if (c < u'0' || c > u'9') valide = false;
    else numero = numero * 10 + (c - u'0');
  }
  if (!valide || numero < 1 || numero > 65535)
    throw Exception(Format(Res(RS_PortInvalide_S), {port}));
  FInfosADistance.AdresseServeur = adresse;
  FInfosADistance.PortServeur = static_cast<uint16_t>(numero);
  FInfosADistance.Active_MonoServeur = true;
}

bool ControleurSurCePoste(IInformationApplication* AInformation, IDossierSpecial* ADossier) {
  if (!AInformation || !ADossier) return false;
  // Every controller that ever started here recorded itself in that list.
  TPersistanceInfosServeursAdministres persistance(
      AInformation, TPersistanceInfosServeursAdministres::NomFichier(ADossier, AInformation->GetCodeGenre()));
  const TypeInfosServeurs infos = persistance.GetInfosServeursAdministres();
  return !infos.InfosServeursSignales.empty() || !infos.InfosExecutables.empty();
}

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  TRef<IAttente> attente;
  GetExtension(attente, false);
  TRef<IDossierSpecial> dossier = DossierSpecial();
  TRef<IInformationApplication> information = InformationApplication();
  TRef<IListePersistanceParametresApplicatif> persistances;
  GetExtension(persistances, false);

  FParametresApplication = TRef<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::CreatePourApplication(information.Get(), dossier.Get(), nullptr));
  FParametresDossier = TRef<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateDansDossier(
      information.Get(), dossier.Get(), TypeNiveauDossierSpecial::NDS_AppliVersionnee, String(), nullptr));
  persistances->Ajouter(FParametresApplication.Get());
  persistances->Ajouter(FParametresDossier.Get());

  TRef<TGestionTraitementDiffere> traitements(Nouveau<TGestionTraitementDiffere>());
  AjouterExtension(IGestionTraitementDiffere::IID, static_cast<IGestionTraitementDiffere*>(traitements.Get()));

  TRef<ISessionsClientsHttp> sessions = CreerSessionsClientsHttpConsole(information.Get(), dossier.Get());
  AjouterExtension(ISessionsClientsHttp::IID, sessions.Get());
  // The console's mail settings stay on this machine: never sent through a
  // controller.
  TRef<IStockageParametresInternet> stockage(Nouveau<TStockageParametresInternet>(
      gspFichierParametres, ospJamaisEnvoiSurServeur, information.Get(), dossier.Get(), sessions.Get(), attente.Get(),
      persistances.Get(), nullptr));
  if (TRef<IInterface> editeur = CreerEditeurParametresEMails(sessions.Get(), attente.Get()))
    stockage->SetEditeurParametresEMails(editeur.Get());
  AjouterExtension(IStockageParametresInternet::IID, stockage.Get());

  auto* listeStockee =
      Nouveau<TListeServeursAdministresADistance>(FParametresApplication.Get(), traitements.Get(), FPortInterdits);
  TRef<IListeServeursAdministresADistance> liste(listeStockee);
  AjouterExtension(IListeServeursAdministresADistance::IID, liste.Get());

  LireAdministrationADistance();
  // The first start on a desktop where no controller ever ran: the
  // controllers of other machines are the ones to administer (the choice
  // saved, INSTALLATION_ADMINADISTANCE -Desactiver undoes it).
  if (!FInfosADistance.Active_MonoServeur && !listeStockee->ActifEnregistre() &&
      !ControleurSurCePoste(information.Get(), dossier.Get()))
    liste->SetActif(true);
  const bool actif = liste->GetActif();
  FADistance = FInfosADistance.Active_MonoServeur || actif;

  TRef<IMonsieurFiche> fiches(Nouveau<TMonsieurFiche>());
  AjouterExtension(IMonsieurFiche::IID, fiches.Get());

  // A remote console follows the version of the controllers it administers;
  // a local one is updated with them.
  if (FADistance) {
    TRef<IGestionArretApp> arret(
        Nouveau<TArretConsolePourMaj>(TBoucle::DuThread(), [this] { FermerAvantFinBoucle(); }));
    TRef<IClientSvcMajSecondaire> client;
    if (const TypeFabriqueClientSvcMajConsole& fabrique = FabriqueClientSvcMajConsole())
      client = fabrique(information.Get(), attente.Get(), FParametresDossier.Get(), sessions.Get(), arret.Get());
    else
      client = TRef<IClientSvcMajSecondaire>(CreerClientSvcMajConsole(information.Get(), attente.Get(),
                                                                      FParametresDossier.Get(), sessions.Get(),
                                                                      arret.Get())
                                                 .Get());
    AjouterExtension(IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(client.Get()));
    AjouterExtension(IClientSvcMajSecondaire::IID, client.Get());
  }

  FPersonnalisationAffichage.Init();
  FPersonnalisationInstanciationServeursAdministres = TypePersonnalisationInstanciationServeursAdministres();
  FInfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(information.Get());
  PersonnaliserAffichage(attente.Get(), actif, FInfoProtection.Get(), FPersonnalisationAffichage,
                         FPersonnalisationInstanciationServeursAdministres);
  TRef<IGestionSkin> skin;
  GetExtension(skin, false);
  skin->SetJeuCouleursAffecte(0, FPersonnalisationAffichage.JeuxCouleursAffichage);

  // The declaration sockets the controllers of this version write to.
  const String prefixe = TGestionAdministrationADistance::NomDossierDeclarationConsoles(
      information.Get(), u"ADMINRODURUZIVA", information->GetVersion());
  const TypePersonnalisationAffichage& p = FPersonnalisationAffichage;
  // The dialogs the links open, before the manager that makes the links.
  TRef<IDialoguesServeurAdministre> dialogues(Nouveau<TDialoguesServeurAdministreConsole>());
  AjouterExtension(IDialoguesServeurAdministre::IID, dialogues.Get());
  TRef<IGestionServeursAdministres> serveurs(Nouveau<TGestionServeursAdministres>(
      FPersonnalisationInstanciationServeursAdministres.Instanciateur.Get(), prefixe,
      FPersonnalisationInstanciationServeursAdministres.NombreMaximumServeurs, p.TitreMenuAjoutServeur,
      p.MessageConfirmationAjoutServeur, p.MessageConfirmationSuppressionServeurSansSWin,
      p.MessageConfirmationSuppressionServeurAvecSWin, FInfosADistance, liste.Get(), traitements.Get(),
      information.Get(), attente.Get(), dossier.Get(), FInfoProtection.Get()));
  AjouterExtension(IGestionServeursAdministres::IID, serveurs.Get());

  TRef<IGestionInstancesApplication> instances(
      Nouveau<TGestionInstancesApplication>(information.Get(), false, 4, actif ? u"DISTANT" : u"LOCAL"));
  AjouterExtension(IGestionInstancesApplication::IID, instances.Get());

  TRef<TVerrouillageAdminAS> verrou(Nouveau<TVerrouillageAdminAS>(serveurs.Get(), FParametresApplication.Get(), nullptr));
  AjouterExtension(IVerrouillageAdministrationAuthentification::IID,
                   static_cast<IVerrouillageAdministrationAuthentification*>(verrou.Get()));

  TRef<IGestionRapportErreur> rapport(
      Nouveau<TGestionRapportErreurAppGraphique>(information.Get(), TypeConfigurationRapportErreur(),
                                                 std::vector<const TClasse*>{}, std::vector<const TClasse*>{}));
  AjouterExtension(IGestionRapportErreur::IID, rapport.Get());

  DeclarerClassesEchangeesAvecControleurs();
}

TypePersonnalisationInstanciateurServeurs TApplicationAdminServeur::PersonnaliserInstanciateurServeurs(IAttente*, bool,
                                                                                                       IRefJsonObject*) {
  return {};
}

void TApplicationAdminServeur::FermerAvantFinBoucle() {
  if (!FFormePrincipale) return;
  // Posted actions run in nested waits too: while one runs (a call to a
  // controller, a dialog), what it serves is freed only once it has
  // returned to the loop's top.
  if (Application && Application->ProfondeurAttente() > 0) {
    // A dialog open then (the login, a message) waits for nobody any more:
    // cancelled, as its user would, so that the waits can return.
    for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
      TCustomForm* fiche = Screen->CustomForms(i);
      if (fiche->FormState().Contient(fsModal) && fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
    }
    if (!FMinuterieFermeture)
      FMinuterieFermeture = TBoucle::DuThread().AjouterMinuterie(20, [this] { FermerAvantFinBoucle(); });
    return;
  }
  if (FMinuterieFermeture) TBoucle::DuThread().SupprimerMinuterie(FMinuterieFermeture);
  FMinuterieFermeture = 0;
  delete FFormePrincipale;
  FFormePrincipale = nullptr;
  TRef<IGestionServeursAdministres> serveurs;
  if (GetExtension(serveurs, true)) serveurs->Terminer();
  Application->Terminate();
}

void DecalerSurLaConsoleVoisine(TCustomForm* AForme, const TRect& AZone) {
  const int32_t decalage = ValeurAuDPI(KDecalageConsoleVoisine);
  const int32_t gauche = std::clamp(AForme->Left() + decalage, AZone.Left,
                                    std::max(AZone.Left, AZone.Right - AForme->Width()));
  const int32_t haut = std::clamp(AForme->Top() + decalage, AZone.Top,
                                  std::max(AZone.Top, AZone.Bottom - AForme->Height()));
  AForme->SetBounds(gauche, haut, AForme->Width(), AForme->Height());
}

void TApplicationAdminServeur::Demarrer() {
  TApplicationCommuneGraphique::Demarrer();
  TRef<IAttente> attente;
  GetExtension(attente, false);
  TRef<IGestionInstancesApplication> instances;
  GetExtension(instances, false);
  TRef<IGestionServeursAdministres> serveurs;
  GetExtension(serveurs, false);
  TRef<IListeServeursAdministresADistance> liste;
  GetExtension(liste, false);
  // A second console of the same mode wakes the first and ends, before it
  // opens any link of its own.
  String message;
  if (!instances->VerifierLancement(1, message, true)) {
    // Said where it was started: the running one answers on its screen.  A
    // folder of the slots that is not safe is no other console: it is named,
    // with why, as the controller names it.
    const auto* gestion = dynamic_cast<TGestionInstancesApplication*>(instances.Get());
    const int32_t pid = gestion ? int32_t(gestion->PidDetenteur(1)) : 0;
    const String dit = gestion && !gestion->CauseRefus().empty()
                           ? gestion->CauseRefus()
                           : Format(Res(liste->GetActif() ? RS_ConsoleDejaOuverteADistance_D
                                                          : RS_ConsoleDejaOuverteLocale_D),
                                    {pid});
    std::fprintf(stderr, "%s\n", U8(dit).c_str());
    Application->Terminate();
    return;
  }
  TRef<IClientSvcMaj> clientMaj;
  if (FADistance && GetExtension(clientMaj, true)) clientMaj->Demarrer();
  Application->SetTitle(InformationApplication()->GetTitreApplication());
  TRef<IGestionSkin> skin;
  GetExtension(skin, false);
  TRef<IGestionTraitementDiffere> traitements;
  GetExtension(traitements, false);
  TRef<IMonsieurFiche> fiches;
  GetExtension(fiches, false);
  TRef<IVerrouillageAdministrationAuthentification> verrou;
  GetExtension(verrou, false);
  auto* forme = Nouveau<TFormePrincipaleConsole>(Application);
  Application->SetMainForm(forme);
  FFormePrincipale = forme;
  TRef<ISessionsClientsHttp> sessionsHttp;
  GetExtension(sessionsHttp, true);
  FFormePrincipale->InitialiserServices(sessionsHttp.Get(), attente.Get(), traitements.Get(), liste.Get(), verrou.Get(),
                                        serveurs.Get(), skin.Get(), InformationApplication().Get(), fiches.Get());
  if (TRef<IGestionMessagesEvenementsReseau> messages =
          CreerGestionMessagesEvenementsReseau(attente.Get(), traitements.Get(), sessionsHttp.Get()))
    AjouterExtension(IGestionMessagesEvenementsReseau::IID, messages.Get());
  // Closed by its user, stopped by a sibling program or by the end of the
  // session: everything ends in order while the loop still runs (the
  // links' goodbyes need it), then the loop ends.
  auto fin = [this] { TBoucle::DuThread().Poster([this] { FermerAvantFinBoucle(); }); };
  forme->SurFin = fin;
  FFormePrincipale->OnClose = [fin, precedent = FFormePrincipale->OnClose](TObjet* ASender, TCloseAction& AAction) {
    if (precedent) precedent(ASender, AAction);
    if (AAction == caNone) return;
    AAction = caNone;
    fin();
  };
  if (auto* gestion = dynamic_cast<TGestionInstancesApplication*>(instances.Get()); gestion && gestion->DescripteurSignal() >= 0) {
    // The running console comes to the front when a second one starts.
    FSurveillanceInstance = TBoucle::DuThread().Surveiller(gestion->DescripteurSignal(), EPOLLIN, [this, gestion](uint32_t) {
      uint32_t session = 0;
      while (gestion->LireSignal(session))
        if (FFormePrincipale) FFormePrincipale->AmenerAuPremierPlan();
    });
  }
  const TypePersonnalisationInstanciateurServeurs premier =
      PersonnaliserInstanciateurServeurs(attente.Get(), liste->GetActif(), FInfoProtection.Get());
  serveurs->DefinirEntiteInstanciateurServeurs(premier.EntiteInstanciateurServeurs);
  FFormePrincipale->ConfigurerAffichage(FPersonnalisationAffichage, FADistance,
                                        FPersonnalisationInstanciationServeursAdministres.InstanciateurFrameBandeau.Get(),
                                        premier.InstanciateurFrameBandeau.Get());
  // Both modes open centred: beside a console of the other mode already
  // open on this desktop, this one moves lower right of it once shown (at
  // its size then), so that neither stands exactly over the other and hides
  // the boxes it shows.
  if (TRef<TGestionInstancesApplication> autre(Nouveau<TGestionInstancesApplication>(
          InformationApplication().Get(), false, 4, liste->GetActif() ? u"LOCAL" : u"DISTANT"));
      autre->InstanceDejaLancee(1))
    TBoucle::DuThread().Poster([vivante = TPointeurFaible<TCustomForm>(forme)] {
      if (vivante && vivante->Visible() && Screen) DecalerSurLaConsoleVoisine(vivante.Get(), Screen->WorkAreaRect());
    });

  // The console's own mails (its support requests) are made in the
  // standard form; how they leave is added by the form that sends them.
  TRef<IStockageParametresInternet> stockage;
  if (GetExtension(stockage, true)) {
    TRef<IInstanciateurConvertisseurEMail> convertisseur(Nouveau<TInstanciateurConvertisseurStandard>());
    stockage->SetGestionnaireMethodeEnvoiEMail(
        TRef<IGestionnaireMethodeEnvoiEMail>(
            Nouveau<TGestionnaireMethodeEnvoiEMail>(convertisseur.Get(), CreerInstanciateurProtectionEnvoi().Get()))
            .Get());
  }
}

TRef<IInstanciateurProtectionEnvoi> TApplicationAdminServeur::CreerInstanciateurProtectionEnvoi() { return nullptr; }

TRef<IInterface> TApplicationAdminServeur::CreerEditeurParametresEMails(ISessionsClientsHttp*, IAttente*) {
  return nullptr;
}

TRef<IGestionMessagesEvenementsReseau> TApplicationAdminServeur::CreerGestionMessagesEvenementsReseau(
    IAttente*, IGestionTraitementDiffere*, ISessionsClientsHttp*) {
  return nullptr;
}

void TApplicationAdminServeur::Arreter() {
  if (FSurveillanceInstance) TBoucle::DuThread().CesserSurveillance(FSurveillanceInstance);
  FSurveillanceInstance = 0;
  if (FMinuterieFermeture) TBoucle::DuThread().SupprimerMinuterie(FMinuterieFermeture);
  FMinuterieFermeture = 0;
  TRef<IClientSvcMaj> clientMaj;
  if (FADistance && GetExtension(clientMaj, true)) clientMaj->Arreter();
  clientMaj = nullptr;
  TRef<IStockageParametresInternet> stockage;
  if (GetExtension(stockage, true)) stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
  stockage = nullptr;
  SupprimerExtension(IGestionMessagesEvenementsReseau::IID);
  delete FFormePrincipale;
  FFormePrincipale = nullptr;
  TRef<IGestionServeursAdministres> serveurs;
  if (GetExtension(serveurs, true)) serveurs->Terminer();
  FPersonnalisationAffichage.Init();
  FPersonnalisationInstanciationServeursAdministres = TypePersonnalisationInstanciationServeursAdministres();
  TRef<IGestionTraitementDiffere> traitements;
  if (GetExtension(traitements, true)) traitements->Arreter();
  TApplicationCommuneGraphique::Arreter();
}

void TApplicationAdminServeur::Finaliser() {
  SupprimerExtension(IGestionRapportErreur::IID);
  SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
  SupprimerExtension(IGestionInstancesApplication::IID);
  SupprimerExtension(IGestionServeursAdministres::IID);
  SupprimerExtension(IDialoguesServeurAdministre::IID);
  if (FADistance) {
    SupprimerExtension(IClientSvcMajSecondaire::IID);
    SupprimerExtension(IClientSvcMaj::IID);
  }
  SupprimerExtension(IMonsieurFiche::IID);
  SupprimerExtension(IListeServeursAdministresADistance::IID);
  SupprimerExtension(IStockageParametresInternet::IID);
  SupprimerExtension(ISessionsClientsHttp::IID);
  // Tasks still queued (a console set up and never run keeps them) hold
  // what queued them: they go first, as at the stop.
  TRef<IGestionTraitementDiffere> traitements;
  if (GetExtension(traitements, true)) traitements->Arreter();
  traitements = nullptr;
  SupprimerExtension(IGestionTraitementDiffere::IID);
  FParametresDossier = nullptr;
  FParametresApplication = nullptr;
  LibererRegistre();
  TApplicationCommuneGraphique::Finaliser();
}

// --- TApplicationAdminRoduruzivaVN ---

TJeuxCouleurs JeuCouleursIdentiteVN() {
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = RGB(255, 210, 210);
  jeu.CouleurMoyen = RGB(255, 92, 100);
  jeu.CouleurFoncee = RGB(206, 5, 15);
  jeu.CouleurSombre = RGB(165, 46, 47);
  jeu.Nom = u"Jeu couleur identité VN";
  return jeu;
}

void TApplicationAdminRoduruzivaVN::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  TRef<IGestionSkin> skin;
  GetExtension(skin, false);
  skin->SetJeuCouleursAffecte(0, JeuCouleursIdentiteVN());
  // The controller's records as its answers carry them.
  TSerialisateurArticle::MetaInfoClasse();
  TSerialisateurNumeroArticle::MetaInfoClasse();
  TSerialisateurNumeroEtGenreArticle::MetaInfoClasse();
  TGestionDonneesAnnexesNetBase::MetaInfoClasse();
  // The windows' placements under the console's name and version.
  InitialiserRegistreApplication(InformationApplication().Get());
}

void TApplicationAdminRoduruzivaVN::Demarrer() {
  TApplicationAdminServeur::Demarrer();
  // A controller refuses to stop while clients are connected with this.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectesVNRoduruziva>();
}

void TApplicationAdminRoduruzivaVN::PersonnaliserAffichage(
    IAttente* AAttente, bool, IRefJsonObject* AInfoProtection, TypePersonnalisationAffichage& APersonnalisationAffichage,
    TypePersonnalisationInstanciationServeursAdministres& APersonnalisation) {
  TypePersonnalisationAffichage& p = APersonnalisationAffichage;
  p.NomImageProduit = u"IconeLogoVN";
  p.NomImageVerrouillage = u"AccueilVNRoduruziva";
  p.LogoEnteteFicheAssistance = u"AssistanceLogoVN";
  p.StrechImageVerrouillage = false;
  // The controller's site is served with the host's URL reservations and
  // certificate bindings: their pages beside the services'.
  p.OptionsAdminConfigSuppl = TypeAffichagesConfigAdminWindows{TypeAffichageConfigAdminWindows::cawServeurHttp};
  p.JeuxCouleursAffichage = JeuCouleursIdentiteVN();
  p.CouleurFond = GetCouleurFond();
  p.TitreMenuAjoutServeur = Res(RS_TitreMenuAjoutServeur);
  p.MessageConfirmationAjoutServeur = Res(RS_ConfirmationAjoutServeur);
  p.MinHeight = ValeurAuDPI(750);
  p.MinWidth = ValeurAuDPI(1110);
  TRef<IGestionTraitementDiffere> traitements;
  GetExtension(traitements, false);
  APersonnalisation.Instanciateur = CreerInstanciateurControleur(AAttente, AInfoProtection, traitements.Get());
  APersonnalisation.InstanciateurFrameBandeau = CreerInstanciateurBandeau();
  APersonnalisation.NombreMaximumServeurs = 1;
}

TRef<IInstanciateurGestionServeurAdministre> TApplicationAdminRoduruzivaVN::CreerInstanciateurControleur(
    IAttente* AAttente, IRefJsonObject* AInfoProtection, IGestionTraitementDiffere* ATraitements) {
  return TRef<IInstanciateurGestionServeurAdministre>(Nouveau<TInstanciateurGestionServeurAdministreSansPages>(
      AAttente, AInfoProtection, ATraitements, InformationApplication().Get(), nullptr));
}

TRef<IInstanciateurFrameAdminServeur> TApplicationAdminRoduruzivaVN::CreerInstanciateurBandeau() { return nullptr; }

TypePersonnalisationInstanciateurServeurs TApplicationAdminRoduruzivaVN::PersonnaliserInstanciateurServeurs(
    IAttente*, bool AActif, IRefJsonObject*) {
  if (!AActif) return {};
  TRef<IVerrouillageAdministrationAuthentification> verrou;
  GetExtension(verrou, true);
  TRef<IGestionTraitementDiffere> traitements;
  GetExtension(traitements, false);
  TRef<IListeServeursAdministresADistance> liste;
  GetExtension(liste, false);
  TypePersonnalisationInstanciateurServeurs r;
  r.EntiteInstanciateurServeurs = Nouveau<TEntiteAdministrableListeServeursADistance>(
      verrou.Get(), traitements.Get(), NomEntiteListeServeursADistance, OngletListeControleurs,
      u"IconeAjouterServeur", u"IconeRoduruziva64", liste.Get(), PortParDefautControleurs, TitreListeControleurs,
      CreationListeControleurs);
  // No about box in the console yet: the menu's entry does nothing.
  r.InstanciateurFrameBandeau = TRef<IInstanciateurFrameAdminServeur>(
      Nouveau<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, BandeauListeControleurs));
  return r;
}

} // namespace Quorlin
