/*
 * Builds the controller's user base with its engine and publishes the services of the running one
 * on the application's peer. InstancierBase obtains the pair from CreerBaseEtMoteur, then adds the
 * product, the article managers, the extensions and the helper objects; identifier 0 denotes the
 * running base, and what acts on live sessions or shared files is reserved for it.
 * ActiverInterlocuteurBase later publishes the base that holds the peer, and DetacherBase
 * withdraws its services so that a replacement can take its place. FListeServices and FServices
 * record what is published, and RetirerServices clears both.
 */
#include "userbase/InstanciateurBaseUTIServeur.h"

#include "application/ScenarioTest.h"
#include "serialisation/I_Interlocuteur.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "sessions/rights/Droits.h"
#include "sessions/SessionUtilisateur.h"
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/commands/NotificationCommandes.h"
#include "serialisation/ContexteSerialisation.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_JournalException.h"
#include "communication/InvocateurInterlocuteur.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/JournalInvocationsServices.h"
#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"
#include "userbase/InterventionsBaseUtilisateursVN.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/NetFichierParametresUtilisateurs.h"
#include "userbase/NotifieursBaseUtilisateurs.h"
#include "userbase/NotifieurAnalyseSecuriteBaseUTI.h"
#include "userbase/SurveillanceLancementServeurs.h"
#include "userbase/TacheNettoyageNotificationApplicative.h"
#include "userbase/UtilitaireScenarioTestUTI.h"
#include "userbase/journals/JournalisationChangementsMdPUTI.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/rights/DroitsAdministratifs.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/rights/FinSessionsComptes.h"
#include "userbase/services/GestionNotificationsMailSecurite.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

namespace detail_instanciateur_uti {

// The kind of base the controller's user base is made with.
constexpr int32_t GenreBaseUTIServeur = 3;
// How long a double-authentication reconnection token is remembered.
constexpr int64_t DelaiJetonsReconnexionSecondes = 60;

// An empty folder stays empty, since adding the separator would turn it into the root. "/data"
// becomes "/data/", and "/data/" is returned unchanged.
String DossierAvecSeparateur(String ADossier) {
  if (!ADossier.empty() && ADossier.back() != u'/') ADossier += u'/';
  return ADossier;
}

} // namespace detail_instanciateur_uti

using namespace detail_instanciateur_uti;

// --- the application's session -------------------------------------------------------------------

bool TRemplisseurSessionApplicativeBaseUTI::EstConcerne(ISessionUtilisateur* ASession) {
  // A null session is refused here because Remplir dereferences its argument without a test: it
  // must be given only a session accepted by this method.
  return ASession && ASession->GetGenreSession() == TypeGenreSession::gsApplicative;
}

// Each right is filed under the IID of its interface, the key by which it is looked up. The TRef
// around a new object lives until the end of the statement, so afterwards the right depends on the
// reference held by the session.
void TRemplisseurSessionApplicativeBaseUTI::Remplir(ISessionUtilisateur* ASession) {
  ASession->AjouterExtension(IDroitAdministrationUtilisateurs::IID,
                             TRef<IDroitAdministrationUtilisateurs>(Nouveau<TDroitAdministrationUtilisateurs>()).Get());
  ASession->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                             TRef<IDroitGestionSecuriteUTI>(Nouveau<TDroitGestionSecuriteUTIApplication>()).Get());
  ASession->AjouterExtension(IDroitGestionServeur::IID,
                             TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurApplication>()).Get());
  ASession->AjouterExtension(
      IDroitGestionNotifsApplicatives::IID,
      TRef<IDroitGestionNotifsApplicatives>(Nouveau<TDroitGestionNotifsApplicativesApplication>()).Get());
}

// The criterion is the session kind alone, the same as in
// TRemplisseurSessionApplicativeBaseUTI::EstConcerne. The two must change together, or a session
// would get the application's identity without its rights, or the reverse.
bool TInstanciateurQuiApplicationBaseUTI::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*, uint8_t,
                                                         uint32_t) {
  return AGenreSession == TypeGenreSession::gsApplicative;
}

TQui* TInstanciateurQuiApplicationBaseUTI::Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) {
  return Nouveau<TQuiApplication>(FInformation.Get());
}

// The two registrations complete each other: the first supplies the identity of the application's
// session, the second its rights.
void PreparerSessionApplicativeBaseUTI(IGestionSessionsUtilisateurs* ASessions, IInformationApplication* AInformation) {
  ASessions->AjouterInstanciateurQui(
      TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiApplicationBaseUTI>(AInformation)).Get());
  ASessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionApplicativeBaseUTI>()).Get());
}

// --- server ---------------------------------------------------------------------------------------

TInstanciateurBaseUTIServeur::TInstanciateurBaseUTIServeur(const TypeExtensionsBaseAvecSession& AExtensions,
                                                           uint32_t AOptionsCallbacks,
                                                           IGestionEnvoiMail* AGestionEnvoiMail)
    : TInstanciateurBaseAvecSession(AExtensions), FGestionEnvoiMailServeur(AGestionEnvoiMail),
      FOptionsCallbacks(AOptionsCallbacks) {}

// The peer's list can outlive this object, so the proxies and the journal set by a publication are
// taken off it here. After a DetacherBase this finds nothing left to do.
TInstanciateurBaseUTIServeur::~TInstanciateurBaseUTIServeur() { RetirerServices(); }

TRef<IListeNetFormatterClass> TInstanciateurBaseUTIServeur::CreerListeFormatters() {
  return TRef<IListeNetFormatterClass>(
      Nouveau<TListeNetFormatterClassBaseUtilisateurs>(FGestionChiffrementAsymSecretNetBase.Get()));
}

TRef<IFichierNetBase> TInstanciateurBaseUTIServeur::CreerFichierNetBase(TNetBase* ABase) {
  return TRef<IFichierNetBase>(Nouveau<TNetFichierParametresUtilisateurs>(ABase));
}

// On success the caller receives two raw pointers and must free both. If the setup of the engine
// fails, both objects are freed here, the two pointers are set back to null and the exception goes
// on.
void TInstanciateurBaseUTIServeur::CreerBaseEtMoteur(uint32_t AIdent, int32_t AGenreBase, bool AServeurDonnees,
                                                     IInstanciateurNotifiantCommandesModifications* ANotifieur,
                                                     TBaseXiUTI*& ABaseXi, TNetBaseUTI*& ANetBase) {
  TRef<IAccesseurLectureSessionCourante> sessions;
  // FGestionSessions may be a full session manager, which is asked for its accessor, or an
  // accessor itself. When it is neither, the base is built with a null accessor.
  if (TRef<IGestionSessionsUtilisateurs> gestion = Supports<IGestionSessionsUtilisateurs>(FGestionSessions))
    sessions = gestion->GetAccesseurSessionCourante();
  else sessions = Supports<IAccesseurLectureSessionCourante>(FGestionSessions);
  ABaseXi = Nouveau<TBaseXiUTI>(AGenreBase, sessions.Get(), FNotifieurEventImpactantSession.Get(),
                                OptionsBaseUTIControleur);
  ANetBase = Nouveau<TNetBaseUTI>(AIdent, ABaseXi, 0, this, FInfoApplication.Get());
  try {
    // The controller's base is no data server's: its data-server table
    // keeps its default.
    (void)AServeurDonnees;
    // One base at a time holds the peer.  The peer is the application's,
    // which offers its own services on it: freeing the base (a replaced
    // one) takes the base's services off it, never the link.
    if (AIdent == 0 && FInterlocuteurBase && !GetBasePubliee())
      ANetBase->DefinirInterlocuteur(FInterlocuteurBase.Get(), true);
    // Each commit is appended to the file (the whole base is rewritten at
    // saving), then broadcast to the peers that fetched the base.
    TRef<IEcrivainDirectCommandesModifications> ecrivain(
        Nouveau<TEcrivainDirectCommandesModificationsAjout>(static_cast<INetBaseTrans*>(ANetBase)));
    TRef<INotifiantCommandesModifications> notifiant;
    // Broadcasting needs both a notifier factory and the base's own invoker manager. When one is
    // missing the engine gets a null notifier, and commits are still appended to the file.
    if (ANotifieur && ABaseXi->GestInvocateursCS()) notifiant = ANotifieur->CreerNotifiant(ABaseXi->GestInvocateursCS());
    ANetBase->DefinirRoduruziva(ecrivain.Get(), notifiant.Get());
  } catch (...) {
    // The engine goes first because it was built on the base and must not outlive it. The pointers
    // are then nulled so that the caller cannot use or free them again.
    ANetBase->Liberer();
    delete ABaseXi;
    ANetBase = nullptr;
    ABaseXi = nullptr;
    throw;
  }
}

void TInstanciateurBaseUTIServeur::ActiverInterlocuteurBase(TNetBase* ABase) {
  // A base of another class, or an engine whose kind is not 0, is ignored without an error.
  auto* base = dynamic_cast<TNetBaseUTI*>(ABase);
  if (!base || ABase->GetGenre() != 0) return;
  // One published base at a time ("Impossible de publier deux bases").
  DefinirBasePubliee(ABase, false);
  // Publier uses the peer without testing it, hence the check for null. The comparison also keeps
  // out a base attached to some other peer: what is published is the base to which
  // CreerBaseEtMoteur gave this one.
  if (ABase->Interlocuteur() && ABase->Interlocuteur() == FInterlocuteurBase.Get()) Publier(base);
}

void TInstanciateurBaseUTIServeur::DetacherBase(TNetBase* ABase) {
  // Freeing a work base also passes here if it is detached; as it is not the published one, the
  // running base's services stay in place.
  if (ABase != GetBasePubliee()) return;
  // Clearing the published base is what lets CreerBaseEtMoteur give the peer to the next base with
  // identifier 0. Were it left set, a replacement would be built without a peer and never
  // published.
  DefinirBasePubliee(nullptr, false);
  RetirerServices();
  // The peer outlives the base: it no longer reads calls against it.
  if (IInterlocuteur* interlocuteur = ABase->Interlocuteur()) interlocuteur->SetContexteSerialisationBase(nullptr);
}

void TInstanciateurBaseUTIServeur::RetirerServices() {
  // A null FListeServices means that nothing is published, which makes a second call harmless, for
  // instance DetacherBase followed by the destructor.
  if (FListeServices) {
    for (const TGUID& guid : GuidsServicesBaseUtilisateurs()) FListeServices->SetProxy(guid, nullptr);
    FListeServices->FJournalInvocations = nullptr;
  }
  // The references are dropped after the proxies have been set to null, so the list never points
  // to a service that has just been released.
  FServices.clear();
  FListeServices = nullptr;
}

// This list must match what CreerServicesBaseUtilisateurs puts on the peer: the registry's
// services plus the scenario-test service, which is added by hand in both places. A service added
// there but not here would keep its proxy on the peer after its base is gone.
std::vector<TGUID> TInstanciateurBaseUTIServeur::GuidsServicesBaseUtilisateurs() {
  std::vector<TGUID> guids;
  for (const TypeEnregistrementServiceUTI& s : TRegistreServicesUTI::Services()) guids.push_back(s.Interface);
  guids.push_back(IServiceScenarioTest::IID);
  return guids;
}

void TInstanciateurBaseUTIServeur::Publier(TNetBaseUTI* ABase) {
  IInterlocuteur* interlocuteur = ABase->Interlocuteur();
  // The peer was deactivated when a base that held it was freed.
  if (!interlocuteur->EstActif()) interlocuteur->Activer(true);
  TListeProxiesServicesInvocables* liste = interlocuteur->GetListeProxies();
  TBaseXiUTI* baseXi = ABase->BaseUTI();
  // The context is set before the services are created, so that a call reaching one of them is
  // read against this base. DetacherBase sets it back to null.
  interlocuteur->SetContexteSerialisationBase(ABase->ContexteSerialisation().Get());
  // The notices about articles ride in the command stream, which goes with
  // the synchronisation needs to the peer's clients.
  DeclarerNotifieursBaseUTI(baseXi, ABase, interlocuteur);
  std::vector<TRef<IInterface>> services;
  CreerServicesBaseUtilisateurs(liste, ABase, services);
  // FServices holds the references for as long as the base is published, and FListeServices tells
  // RetirerServices which list to clean. They are set together, once creation has succeeded.
  FServices = std::move(services);
  FListeServices = liste;
  CreerJournalInvocations(liste);
}

void TInstanciateurBaseUTIServeur::CreerServicesBaseUtilisateurs(TListeProxiesServicesInvocables* AListe,
                                                                 TNetBaseUTI* ABase,
                                                                 std::vector<TRef<IInterface>>& AJoutes) {
  TBaseXiUTI* baseXi = ABase->BaseUTI();
  // The assignment replaces whatever the vector held, so the scenario-test service, which does not
  // come from the registry, has to be appended after it.
  AJoutes = TRegistreServicesUTI::CreerTous(AListe, baseXi, ABase);
  AJoutes.push_back(TRef<IInterface>(
      static_cast<IServiceScenarioTest*>(Nouveau<TServiceScenarioTest>(AListe, baseXi, nullptr))));
}

// --- complete server ----------------------------------------------------------------------------

TInstanciateurBaseUTIServeurComplet::TInstanciateurBaseUTIServeurComplet(
    const TypeExtensionsBaseAvecSession& AExtensions, uint32_t AOptionsCallbacks, IGestionEnvoiMail* AGestionEnvoiMail,
    IJournalChangementsMdP* AJournalMdP)
    : TInstanciateurBaseUTIServeur(AExtensions, AOptionsCallbacks, AGestionEnvoiMail),
      FJournalChangementsMdP(AJournalMdP) {}

// --- the controller -------------------------------------------------------------------------------

TInstanciateurBaseUTIVNRoduruziva::TInstanciateurBaseUTIVNRoduruziva(
    const TypeExtensionsBaseAvecSession& AExtensions, IJournalChangementsMdP* AJournalMdP,
    IGestionEnvoiMail* AGestionEnvoiMail,
    IJournalException* AJournalException, IListeFournisseurLogStatistiques* AFournisseursLog,
    ISessionsClientsHttp* ASessionsClientsHttp, IRoduruzivaEtatApplication* AEtatApplication)
    : TInstanciateurBaseUTIServeurComplet(AExtensions, OptionsCallbacksBaseUTIControleur, AGestionEnvoiMail,
                                          AJournalMdP),
      FJournalException(AJournalException), FFournisseursLog(AFournisseursLog),
      FSessionsClientsHttp(ASessionsClientsHttp), FEtatApplication(AEtatApplication) {}

// Each manager is filed under the class of the table it completes: the groups one under
// TXiGroupeUtilisateurs, the policies one under TXiPolitiqueSecurite. Both keep an unowned pointer
// to ABase, so they must not be used once that base is freed.
void EnregistrerGestionnairesGroupesEtPolitiquesVN(TBaseXiUTI* ABase) {
  ABase->EnregistrerGestionnaireArticlesInitiaux(
      &TXiGroupeUtilisateurs::Classe(),
      TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireGroupesUtilisateursInitiauxVN>(ABase)).Get());
  ABase->EnregistrerGestionnaireArticlesInitiaux(
      &TXiPolitiqueSecurite::Classe(),
      TRef<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnairePolitiqueSecuriteVN>(ABase)).Get());
}

// The work is done on local pointers, and the caller's are assigned at the very end. If a step
// throws, both objects are freed and ABaseXi and ANetBase keep the values they had on entry.
void TInstanciateurBaseUTIVNRoduruziva::InstancierBase(uint32_t AIdent, TBaseXi*& ABaseXi, TNetBase*& ANetBase) {
  TBaseXiUTI* base = nullptr;
  TNetBaseUTI* net = nullptr;
  TRef<IInstanciateurNotifiantCommandesModifications> notifieur(
      Nouveau<TInstanciateurNotifiantCommandesModificationsNotificationsCS>());
  CreerBaseEtMoteur(AIdent, GenreBaseUTIServeur, false, notifieur.Get(), base, net);
  try {
    net->DefinirProduit(ProduitBaseUtilisateursControleur, 0);
    net->DefinirInterventions(
        TRef<IInterventionsBaseUtilisateurs>(Nouveau<TInterventionsBaseUtilisateursVN>(base, FInfoApplication.Get()))
            .Get());
    EnregistrerGestionnairesGroupesEtPolitiquesVN(base);

    TDictionnaireExtensions* extensions = base->Extensions();
    // An extension is added only when the application supplied the object behind it, so code that
    // looks one up in the dictionary must accept its absence.
    if (FInfoApplication) extensions->AjouterExtension(IInformationApplication::IID, FInfoApplication.Get());
    // The right to change passwords rests on the administrative interface of the functional
    // rights. If FDroitsFonctionnels does not offer it, the extension is left out.
    if (TRef<IGestionDroitsFonctionnelsAdmin> droits = Supports<IGestionDroitsFonctionnelsAdmin>(FDroitsFonctionnels))
      extensions->AjouterExtension(
          IGestionnaireDroitModifMdPUtilisateur::IID,
          TRef<IGestionnaireDroitModifMdPUtilisateur>(Nouveau<TGestionnaireDroitModifMdPUtilisateurVN>(droits.Get()))
              .Get());
    if (FEtatApplication) extensions->AjouterExtension(IRoduruzivaEtatApplication::IID, FEtatApplication.Get());
    if (FGestionEnvoiMailServeur) extensions->AjouterExtension(IGestionEnvoiMail::IID, FGestionEnvoiMailServeur.Get());

    // The base owns what registers itself among its objects.
    // Without a journal it still tells the running base's changes to whoever
    // ends the sessions of the accounts they concern.
    auto* journalisation = Nouveau<TJournalisationChangementsMdPUTI>(net, base, FJournalChangementsMdP.Get());
    // Only the running base gets this observer: changes made in a work base, such as one loaded
    // for a merge, must not end the sessions of connected users.
    if (AIdent == 0)
      if (TRef<IGestionSessionsUtilisateurs> sessions = Supports<IGestionSessionsUtilisateurs>(FGestionSessions))
        journalisation->AjouterObservateur(
            TRef<IObservateurChangementsComptes>(Nouveau<TFinSessionsComptes>(sessions.Get())).Get());
    Nouveau<TTachePurgeNotificationsApplicatives>(base);
    Nouveau<TGestionNotificationsMailSecurite>(base, FGestionEnvoiMailServeur.Get(), FJournalException.Get());
    // The token file is the running base's: a work base would take it.
    if (AIdent == 0 && FDossierSpecial) {
      auto* jetons = Nouveau<TMemorisationJetonReconnexionAutoDoubleAuth>(
          DelaiJetonsReconnexionSecondes, DossierAvecSeparateur(FDossierSpecial->GetDossierTravail()));
      // The token store is not given the base when it is built, unlike the helpers around it, so
      // it has to be registered explicitly.
      base->EnregistrerObjet(jetons->Classe(), jetons, true);
    }
    Nouveau<TSurveillanceLancementServeursUTI>(base, FJournalException.Get());
    // The daily analysis looks after the running base only.
    if (AIdent == 0)
      Nouveau<TNotifieurAnalyseSecuriteBaseUTI>(base, FNumeroClient, FSessionsClientsHttp.Get(),
                                                FInfoApplication.Get(), FFabriqueDemandeActivation);
    TUtilitaireScenarioTestUTI::CreerSiModeTest(base);
  } catch (...) {
    // Same order as in CreerBaseEtMoteur: the engine refers to the base and is released before it.
    // The caller's pointers were not assigned yet, so nobody else can free these two.
    net->Liberer();
    delete base;
    throw;
  }
  ABaseXi = base;
  ANetBase = net;
}

void TInstanciateurBaseUTIVNRoduruziva::CreerJournalInvocations(TListeProxiesServicesInvocables* AListe) {
  // Without a folder provider there is nowhere to write, so the services run without an invocation
  // journal. When there is one, the separator is added first: "/data" and "/data/" lead to the
  // same subfolder. RetirerServices takes the journal off the list again.
  if (!FDossierSpecial) return;
  AListe->FJournalInvocations = TRef<IJournalInvocationsServices>(Nouveau<TJournalInvocationsServices>(
      DossierAvecSeparateur(FDossierSpecial->GetDossierTravail()) + SousDossierJournalInvocationsBaseUTI));
}

} // namespace Quorlin
