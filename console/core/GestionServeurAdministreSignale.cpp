/*
 * Keeps one linked session with a controller alive: a timed service calls Reconnecter until a peer
 * with the administration role is there, and the link's events come back as tasks run by the main
 * loop. A connection is first judged for version and, over TLS, its certificate is judged against
 * a pin that the administrator grants by answering a question. What fails is turned into a last
 * error, with an action the unreachable page can offer. Login goes through Authentifier, which
 * tries an automatic opening, then a challenge built from the password, then adopts the user
 * session and lifts the lock. Locking, losing the peer or an end told by the controller undo that
 * in turn. The destructor detaches each helper that holds a bare pointer to the session before it
 * closes the link.
 */
#include "console/core/GestionServeurAdministreSignale.h"

#include "application/DeclarationsServicesControleur.h"
#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "application/NotifieursServeur.h"
#include "common/foundation/ContexteExecution.h"
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/ServiceControlManager.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "communication/ChiffrementCanal.h"
#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/ServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/PointDAttacheSockets.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "console/core/DialoguesServeurAdministre.h"
#include "console/core/FinSessionServeurAdministre.h"
#include "console/core/GestionASMessages.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/ListeServeursADistanceAS.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/core/ProgressionsServeurAdministre.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/RefJsonObject.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/ErreurSysteme.h"
#include "foundation/EntitesSgml.h"
#include "application/ApplicationInstallationHebergee.h"
#include "security/Chiffreur.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/rights/Droits.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <filesystem>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace Quorlin {

namespace {

// Both directions of a local socket.
constexpr uint32_t AccesTubeServeurAdministre = 0xC0000000;
// Answer of a question box: Yes.
constexpr int32_t ReponseOui = 6;
// Counts refused credentials only: in Authentifier an ESAEchecAuthentification uses up one try,
// while any other exception is shown and the dialog comes back with the count unchanged.
constexpr int32_t NombreEssaisLogin = 3;

// The account the controller's service runs as, when the machine has it.
int64_t UidServiceControleur() {
  const std::string nom = ChaineVersUtf8(KUtilisateurServiceQuorlin);
  std::vector<char> tampon(16384);
  passwd compte{};
  passwd* trouve = nullptr;
  // getpwnam_r returns 0 with a null result when the account does not exist, so both are tested; a
  // failed lookup and an absent account both give -1. The strings of compte point into tampon, but
  // only the number leaves the function.
  if (getpwnam_r(nom.c_str(), &compte, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return -1;
  return compte.pw_uid;
}

// Converts one byte at a time so that a colon can go between two bytes and not at either end:
// three bytes give three groups and two colons, and an empty thumbprint gives an empty text.
String EmpreinteEnTexte(const TBytes& AEmpreinte) {
  String r;
  for (size_t i = 0; i < AEmpreinte.size(); ++i) {
    if (i) r += u':';
    r += OctetsVersHexa(TBytes{AEmpreinte[i]}, true);
  }
  return r;
}

// The controller's notifications reach the link's own dispatcher, where the
// console's subscribers listen; each is handed on to the controller peer's
// own dispatcher too, where what is bound to that peer (the copy of its
// user base) listens.  Undone when the peer goes.
void RelayerNotificationsVersPair(TGestionnaireInvocateursMultiplesCS* ALien, IInterlocuteur* APair, bool ARelayer) {
  // Walks the proxies the peer's dispatcher lists at the moment of the call, which is why the
  // connection calls it after ChargerProxies and the disconnection before LibererProxies. When
  // both dispatchers are the same object nothing is done, as it would otherwise be subscribed to
  // itself.
  TGestionnaireInvocateursMultiplesCS* pair = APair->GetGestionnaireInvocateursMultiplesCS();
  if (!ALien || !pair || ALien == pair) return;
  for (const TRef<IProxyServiceInvocable>& proxy : pair->TableauProxies(TousLesTypesDeClient)) {
    TRef<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(proxy.Get());
    TRef<IInfoServiceInvocable> info = avecInfo ? avecInfo->GetInfoService() : nullptr;
    // A proxy that does not describe its service cannot be matched with an invoker on the link's
    // side, so it is passed over and the others are still relayed.
    if (!info) continue;
    TRef<IInterface> versPair = pair->GetInvocateurDeInfo(info.Get())->Invocateur();
    TRef<IInvocateurMultiple<IInterface>> depuisLien = ALien->GetInvocateurDeInfo(info.Get());
    if (ARelayer) depuisLien->Abonner(versPair.Get(), false);
    else depuisLien->Desabonner(versPair.Get());
  }
}

// The link's events the session acts on.
// A link's event handled from the main loop: the handling calls the
// server, which the link's own event cannot wait for.
class TTraitementDiffereEvenementLien : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereEvenementLien, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereEvenementLien(TGestionServeurAdministreSignale* AGestion, IInterlocuteur* AInterlocuteur,
                                  bool AConnexion)
      : TTraitementDiffereAbonneEntiteAdministrable(AGestion), FInterlocuteur(AInterlocuteur),
        FConnexion(AConnexion) {}

protected:
  // The cast relies on the constructor, which takes only a signalled session. Connection and
  // disconnection share this one class, so both pass through the same queue.
  void TraiterEntite() override {
    auto* gestion = static_cast<TGestionServeurAdministreSignale*>(Entite());
    if (FConnexion) gestion->SurConnexionServeur(FInterlocuteur.Get());
    else gestion->SurDeconnexionServeur(FInterlocuteur.Get());
  }

private:
  // A counted reference: the peer's roles are still read when the task runs, which for a
  // disconnection is after the link has dropped it.
  TRef<IInterlocuteur> FInterlocuteur;
  bool FConnexion;
};

// A new last error told to the entity's subscribers from the main loop (the
// unreachable page says it); nothing when the session went meanwhile.
class TTraitementDiffereAnnonceErreur : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereAnnonceErreur, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereAnnonceErreur(TGestionServeurAdministreSignale* AGestion, std::atomic<bool>& AEnAttente)
      : TTraitementDiffereAbonneEntiteAdministrable(AGestion), FEnAttente(AEnAttente) {}

protected:
  void TraiterEntite() override {
    // Lowered before the subscribers are called: an error set while they run then queues another
    // announcement. Lowered afterwards, that error would find the flag still up and be announced
    // by nobody.
    FEnAttente = false;
    auto* gestion = static_cast<TGestionServeurAdministreSignale*>(Entite());
    if (gestion->GetAbonnesGestionServeurAdministre())
      gestion->GetAbonnesGestionServeurAdministre()->Invocateur()->SurChangementEtat(gestion);
  }

private:
  std::atomic<bool>& FEnAttente;  // the entity's, which outlives the task's run
};

// The administrator is asked whether to trust a certificate, from the main
// loop; nothing when the session went meanwhile.
class TTraitementDiffereConfianceCertificat : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereConfianceCertificat, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereConfianceCertificat(TGestionServeurAdministreSignale* AGestion, const TBytes& AEmpreinte)
      : TTraitementDiffereAbonneEntiteAdministrable(AGestion), FEmpreinte(AEmpreinte) {}

  // Not from a wait of the session's own construction: its creator has not
  // registered it, nor told it its address, yet.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    // The base class decides first, and only its etdExecuter is turned into a wait; its other
    // answers pass unchanged. The entity is therefore looked at only when the base class says the
    // task can run.
    const TypeEtatTraitementDiffere etat = TTraitementDiffereAbonneEntiteAdministrable::GetEtat(ATerminaison);
    if (etat == TypeEtatTraitementDiffere::etdExecuter &&
        static_cast<TGestionServeurAdministreSignale*>(Entite())->EnConstruction())
      return TypeEtatTraitementDiffere::etdAttendre;
    return etat;
  }

protected:
  void TraiterEntite() override {
    static_cast<TGestionServeurAdministreSignale*>(Entite())->DemanderConfianceCertificat(FEmpreinte);
  }

private:
  TBytes FEmpreinte;
};

// Receives the link's events for the session. Connections and disconnections are put off to the
// main loop, whereas errors are handled at once in the event, so SurErreurLien has to cope with
// being called from there.
class TAbonneInterlocuteurClient : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurClient(TGestionServeurAdministreSignale* AGestion) : FGestion(AGestion) {}
  // The pointer to the session is not counted. The session's destructor clears it before closing
  // the link, and from then on each event finds null and does nothing.
  void Detacher() { FGestion = nullptr; }
  void SurConnexion(IInterlocuteur* AInterlocuteur) override {
    // The judgement is made inside the event and only an accepted peer is queued. For a refused
    // one SurConnexionServeur is not run, so FInterlocuteurServeur is left as it was.
    if (FGestion && FGestion->AccepterConnexion(AInterlocuteur)) Differer(AInterlocuteur, true);
  }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (FGestion) Differer(AInterlocuteur, false);
  }
  void Differer(IInterlocuteur* AInterlocuteur, bool AConnexion) {
    TRef<ITraitementDiffere> tache(Nouveau<TTraitementDiffereEvenementLien>(FGestion, AInterlocuteur, AConnexion));
    // Without a queue of deferred work the event is dropped, not handled on the spot, since its
    // handling may wait for the server.
    if (FGestion->GestionTraitementDiffere()) FGestion->GestionTraitementDiffere()->Ajouter(tache.Get(), true);
  }
  void SurErreur(IInterlocuteur* AInterlocuteur, const String& AMessage, bool) override {
    if (FGestion) FGestion->SurErreurLien(AInterlocuteur, AMessage);
  }

private:
  TGestionServeurAdministreSignale* FGestion;
};

// Passes the label changes told by the server to the session. It holds a bare pointer that the
// session's destructor clears through Detacher, because the link's dispatcher may keep this
// subscriber a little longer.
class TAbonneAdministrationApplicatifServeur
    : public TImplemente<TObjetInterfacable, INotifieurCSAdministrationApplicatifServeur> {
  QL_CLASSE(TAbonneAdministrationApplicatifServeur, TObjetInterfacable)
public:
  explicit TAbonneAdministrationApplicatifServeur(TGestionServeurAdministre* AGestion) : FGestion(AGestion) {}
  void SurChangementsLibelles(const String& ANom, const String& ADescriptif) override {
    if (FGestion) FGestion->SurChangementsLibelles(ANom, ADescriptif);
  }
  void Detacher() { FGestion = nullptr; }

private:
  TGestionServeurAdministre* FGestion;
};

// The console stops when the update service stops it for an update.
class TAbonneClientSvcMajServeurAdministre : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
  QL_CLASSE(TAbonneClientSvcMajServeurAdministre, TObjetInterfacable)
public:
  void SurArretPourMaj() override {
    // Application can be null, in a program without screens or at its very end, and there is then
    // nothing to terminate.
    if (Application) Application->Terminate();
  }
  void SurMajProgrammee(TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}
};

// Has the update client bring the console to a server's version.
class TTraitementDiffereMiseAJour : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereMiseAJour, TTraitementDiffere)
public:
  TTraitementDiffereMiseAJour(const TypeVersion& AVersion, IClientSvcMajSecondaire* AClientSvcMaj,
                              bool AVersionsIdentiques)
      : FVersion(AVersion), FClientSvcMaj(AClientSvcMaj), FVersionsIdentiques(AVersionsIdentiques) {}
  // Not bound to a session: it owns its version and its reference to the update client, so it can
  // still run after the session that queued it is gone.
  bool Executer() override {
    const bool termine = Application && Application->Terminated();
    // Drops a request that a newer one has overtaken. If 5.2 was queued and the best version has
    // since been raised to 5.4, the 5.2 task does nothing and the 5.4 one does the update. A
    // console already closing starts no update.
    if (FClientSvcMaj && !(FClientSvcMaj->GetMeilleureVersion() > FVersion) && !termine)
      FClientSvcMaj->MettreAJourVersVersion(FVersion, FVersionsIdentiques, false);
    return true;
  }

private:
  TypeVersion FVersion;
  TRef<IClientSvcMajSecondaire> FClientSvcMaj;
  bool FVersionsIdentiques;
};

} // namespace

// The service actions need root: this console's own host configuration
// under pkexec does them otherwise.
void GererServicesWindows(const TypeParamConfigAdminWindows& AParametres, IAttente* AAttente) {
  try {
    String message;
    if (geteuid() == 0) {
      // A failure that leaves no message is passed over in silence; only one with a text opens a
      // box. Exceptions from either way of doing it end in the same box below, so callers get no
      // result back.
      if (!ExecuterActionServiceWindows(AParametres.ServiceWindows, AAttente, message) && !message.empty())
        AfficherMessageErreur(message);
    } else {
      LancerConfigAdminWindowsEleve(AParametres, AAttente);
    }
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

// --- TIdentificationTLSServeurAdministre ---------------------------------------------------------

TIdentificationTLSServeurAdministre::TIdentificationTLSServeurAdministre(const String& ANomServeur,
                                                                         IEpinglageCertificatServeur* AEpinglage)
    : FNomServeur(ANomServeur), FEpinglage(AEpinglage) {
  // The stored pin is read once, here. Afterwards FEmpreinte is what connections are judged by,
  // and Epingler and RemplacerEpingle keep the store in step with it. With a null store the pin
  // lasts only as long as this object.
  if (FEpinglage) FEmpreinte = FEpinglage->LireEmpreinteCertificat();
  // A chain the usual checks pass never comes here; anything else is judged
  // against the pin.
  FTls = CreerInfoIdentificationTLSClientPremierContact(ANomServeur,
                                                        [this](const TBytes& AEmpreinte) { return Accepter(AEmpreinte); });
}

ssl_st* TIdentificationTLSServeurAdministre::NouvelleConnexion() {
  ssl_st* connexion = FTls->NouvelleConnexion();
  // Each connection its own state: a late signal of the one before never
  // speaks for the new one.
  auto poignee = std::make_shared<std::atomic<uint8_t>>(EtatTLSInitial);
  // The new state is attached to the connection before it is published, so a reader of FPoignee
  // gets the state of a connection that is already followed.
  SuivrePoigneeTLS(connexion, poignee);
  // Published with an atomic store because the state is read from elsewhere while a new connection
  // is being prepared; the shared pointer keeps the earlier state alive for whoever still holds
  // it.
  std::atomic_store(&FPoignee, std::move(poignee));
  return connexion;
}

// Answers at once, without asking anyone, because it runs inside the handshake. With no pin each
// certificate that comes here is refused and noted, so a first contact fails and the question
// follows from SurErreurLien. With pin A, presenting A passes, and presenting B is noted as
// refused against a pin.
bool TIdentificationTLSServeurAdministre::Accepter(const TBytes& AEmpreinte) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  if (!FEmpreinte.empty() && FEmpreinte == AEmpreinte) return true;
  FRefusee = AEmpreinte;
  FRefuseeContrePinglee = !FEmpreinte.empty();
  return false;
}

// A one-shot read: the swap empties the note, so a second call returns an empty thumbprint until
// another refusal. AContrePinglee is not reset and has a meaning only when the returned thumbprint
// is not empty.
TBytes TIdentificationTLSServeurAdministre::PrendreEmpreinteRefusee(bool& AContrePinglee) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  TBytes r;
  r.swap(FRefusee);
  AContrePinglee = FRefuseeContrePinglee;
  return r;
}

TBytes TIdentificationTLSServeurAdministre::EmpreintePinglee() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FEmpreinte;
}

// Replaces only the pin the caller names. If the administrator was shown A and B but the pin has
// become C meanwhile, the comparison fails, nothing changes and false is returned. An exception
// from the store goes up to the caller, and the lock is released on the way.
bool TIdentificationTLSServeurAdministre::RemplacerEpingle(const TBytes& AAncienne, const TBytes& ANouvelle) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  if (AAncienne.empty() || ANouvelle.empty() || FEmpreinte != AAncienne) return false;
  // Kept first: a store that refuses leaves the pin as it was.
  if (FEpinglage) FEpinglage->RemplacerEmpreinteCertificat(AAncienne, ANouvelle);
  FEmpreinte = ANouvelle;
  return true;
}

// Sets a first pin and does nothing when one is there already or the thumbprint is empty. Changing
// an existing pin goes through RemplacerEpingle.
void TIdentificationTLSServeurAdministre::Epingler(const TBytes& AEmpreinte) {
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // A pin is never replaced.
    if (!FEmpreinte.empty() || AEmpreinte.empty()) return;
    FEmpreinte = AEmpreinte;
  }
  // Written outside the lock: a slow store does not hold up Accepter, which takes the same lock
  // during a handshake.
  if (FEpinglage) FEpinglage->EpinglerEmpreinteCertificat(AEmpreinte);
}

// --- connector factories -------------------------------------------------------------------------

TFabriqueConnecteursClientsTubesNommes::TFabriqueConnecteursClientsTubesNommes(const String& ANomTubeNomme)
    : FNomTubeNomme(ANomTubeNomme) {}

TRef<IConnecteurServiceCommunication> TFabriqueConnecteursClientsTubesNommes::CreerConnecteur(
    IAttente* AAttente, IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs) {
  // The account's number is looked up again for each connector. When the machine has no such
  // account, -1 is passed in its place.
  return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientTubeNomme>(
      AAttente, FNomTubeNomme, AFabriqueInvocateurs, OptionConnecteurServeurAdministre, AccesTubeServeurAdministre, 0,
      -1, UidServiceControleur()));
}

TFabriqueConnecteursClientsSockets::TFabriqueConnecteursClientsSockets(const TypeAdresseSocket& AAdresse,
                                                                       const String& ANomServeur,
                                                                       IEpinglageCertificatServeur* AEpinglage)
    : FAdresse(AAdresse), FTls(Nouveau<TIdentificationTLSServeurAdministre>(ANomServeur, AEpinglage)) {}

TRef<IConnecteurServiceCommunication> TFabriqueConnecteursClientsSockets::CreerConnecteur(
    IAttente* AAttente, IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs) {
  // Every connector made here shares the factory's one TLS identification, and so the same pin and
  // the same note of the last refusal. The session keeps that object too, to read the refusal
  // after an error.
  return TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(Nouveau<TConnecteurClientSocket>(
      AAttente, FAdresse, AFabriqueInvocateurs, OptionConnecteurServeurAdministre, FTls.Get())));
}

void TFabriqueConnecteursClientsSockets::ConfigurerConnecteur(IConnecteurServiceCommunication* AConnecteur) {
  // Only the address changes, not the TLS identification. A connector that is not a socket one is
  // left as it is.
  if (TRef<IConnecteurSockets> sockets = Supports<IConnecteurSockets>(AConnecteur)) sockets->SetAdresse(FAdresse);
}

// --- TServiceReconnexionServeurAdministre --------------------------------------------------------

TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* AGestion,
                                                                           TypeHorlogeTicks AHorloge)
    : FGestion(AGestion), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FProchain(FHorloge() + DelaiReconnexionServeurAdministreMs) {}

// The loop may still hold the timer that was to wake it; it is taken back before the service goes.
TServiceReconnexionServeurAdministre::~TServiceReconnexionServeurAdministre() { Reveiller(true); }

// Run at each idle pass of the loop. Most passes find the moment not yet come and only check the
// timer. Reconnecter itself declines when a link is up, so the moment keeps moving forward even
// then.
bool TServiceReconnexionServeurAdministre::Executer() {
  const int64_t maintenant = FHorloge();
  if (maintenant >= FProchain && FGestion) {
    // Moved on before the attempt and counted from its start, so an idle pass that happens during
    // the attempt does not begin another.
    FProchain = maintenant + DelaiReconnexionServeurAdministreMs;
    FGestion->Reconnecter();
  }
  Reveiller(FGestion && FGestion->EstConnecte());
  return true;
}

void TServiceReconnexionServeurAdministre::SetActif(bool AActif) {
  TServiceQuorlinNonReentrant::SetActif(AActif);
  // A stopped service must not keep waking the loop, so its timer goes with it. Once it is active
  // again, the next idle pass arms a new one.
  if (!AActif) Reveiller(true);
}

// Keeps at most one timer, set for FProchain. True means that no wake is wanted: a link is up, the
// service is stopped or it is being destroyed.
void TServiceReconnexionServeurAdministre::Reveiller(bool AAvecLien) {
  // The loop is reached only while its witness lives. Once the loop is gone its timers went with
  // it, and the handle kept here must not be given to another one.
  TBoucle* boucle = FTemoinBoucle.expired() ? nullptr : &TBoucle::DuThread();
  // A timer set for an earlier moment is replaced. One already set for FProchain is kept, which
  // makes the call at each idle pass cheap.
  if (AAvecLien || FReveilPour != FProchain) {
    if (boucle && FMinuterie) boucle->SupprimerMinuterie(FMinuterie);
    FMinuterie = 0;
    FReveilPour = 0;
  }
  if (AAvecLien || FMinuterie) return;
  // Its timer only wakes the loop, a little past the moment, so that the
  // idle pass it brings finds the attempt due.
  boucle = &TBoucle::DuThread();
  FTemoinBoucle = boucle->Temoin();
  // Due in 4000 ms, the timer is set for 4005; overdue by 10 ms, the sum is -5 and is raised to 1.
  // The delay is thus never zero or negative.
  FMinuterie = boucle->AjouterMinuterie(std::max<int64_t>(1, FProchain - FHorloge() + 5), [] {});
  FReveilPour = FProchain;
}

// --- TGestionServeurAdministreSignale ------------------------------------------------------------

TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(
    IFabriqueConnecteursServicesCommunication* AFabriqueConnecteurs, int32_t AGenreContexte,
    const String& AGUIDDeclaration, IVerrouillageAdministrationAuthentification* AVerrouillage,
    IGestionTraitementDiffere* AGestionTraitementDiffere, IInformationApplication* AInformationApplicationConsole,
    bool AProposerCreationSuperAdministrateur, const String& AIcone, const String& AIconeGrande,
    TypeGenreApplicationQuorlin AGenreApplication, IAttente* AAttente, IClientSvcMajSecondaire* AClientSvcMaj,
    IRefJsonObject* AInfoConnexion, TypeHorlogeTicks AHorloge)
    : TGestionServeurAdministre(AVerrouillage, AGestionTraitementDiffere, AInformationApplicationConsole,
                                AProposerCreationSuperAdministrateur, AIcone, AIconeGrande, AGenreApplication, AAttente,
                                AHorloge),
      FGUIDDeclaration(AGUIDDeclaration), FInfoConnexion(AInfoConnexion), FFabriqueConnecteurs(AFabriqueConnecteurs) {
  // The controller asks its peers to carry its annex data with their calls.
  DeclarerClassesDonneesAnnexesControleur();
  // From here the service holds a bare pointer to this session and is called by the idle loop, so
  // the destructor has to withdraw it before taking anything else of the link apart.
  FServiceReconnexion = Nouveau<TServiceReconnexionServeurAdministre>(this, Horloge());
  TServicesApplication::Ajouter(FServiceReconnexion.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
  TRef<TPatienceInterlocuteurAS> patience(Nouveau<TPatienceInterlocuteurAS>(this, Horloge()));
  // Kept as a plain interface, so the destructor finds the object again with a dynamic cast by way
  // of IAvecConteneur before detaching it. A change in how it is stored here must be followed
  // there.
  FPatience = TRef<IInterface>(patience->CommeInterface());
  TRef<IFabriqueInvocateursInterlocuteurs> invocateurs(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(TypesClientConsoleServeurAdministre, AAttente, patience.Get()));
  // The session's factory wraps the ordinary one. SurSessionTerminee later hands it to its
  // deferred task, which asks it how many calls are still under way.
  FFabriqueInvocateurs = TRef<IFabriqueInvocateursInterlocuteurs>(
      Nouveau<TFabriqueInvocateursServeurAdministre>(this, invocateurs.Get()));
  if (AFabriqueConnecteurs) {
    FEstLocal = AFabriqueConnecteurs->EstLocal();
    FConnecteur = AFabriqueConnecteurs->CreerConnecteur(AAttente, FFabriqueInvocateurs.Get());
    // FTls stays null for a link that is not a socket one. Other methods read that as the sign
    // that there is no certificate to judge, no network failure to explain and no attempt to leave
    // running.
    if (auto* sockets = dynamic_cast<TFabriqueConnecteursClientsSockets*>(AFabriqueConnecteurs))
      FTls = sockets->IdentificationTLS();
  } else {
    FEstLocal = false;
    // Targeted later; checked like any remote server once it is.
    FTls = Nouveau<TIdentificationTLSServeurAdministre>(String(), nullptr);
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(Nouveau<TConnecteurClientSocket>(
        AAttente, TypeAdresseSocket(), FFabriqueInvocateurs.Get(), OptionConnecteurServeurAdministre, FTls.Get())));
  }
  // For this machine's own controller FClientSvcMaj stays null, so VerifierCompatibilite does not
  // queue an update of the console.
  if (!FEstLocal) FClientSvcMaj = AClientSvcMaj;
  FInterlocuteur = Nouveau<TInterlocuteurServiceCommunication>(RolesInterlocuteurConsoleServeurAdministre,
                                                               FConnecteur.Get(), AInfoConnexion, false, nullptr, nullptr);
  // Subscribed as soon as the peer object exists and before the first attempt, which
  // AfterConstruction makes; no event of that attempt is missed.
  FAbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurClient>(this));
  FInterlocuteur->GetAbonnes()->Abonner(FAbonneInterlocuteur.Get(), false);
  // Without an identifier both the context and the folder stay unset here; for a local controller
  // SetInformationApplication then builds the folder at the end of this constructor.
  if (!AGUIDDeclaration.empty()) {
    FContexteExecution = TRef<IContexteExecution>(
        Nouveau<TContexteExecution>(static_cast<uint8_t>(AGenreContexte), AGUIDDeclaration));
    FDossierSpecial = TRef<IDossierSpecial>(
        Nouveau<TDossierSpecial>(InformationApplication(), FContexteExecution.Get(), nullptr));
  }
  // What is subscribed to this dispatcher from here on has to be unsubscribed in the destructor,
  // so a new subscription needs its counterpart there.
  TGestionnaireInvocateursMultiplesCS* notifications = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS();
  FAbonneClientSvcMaj = TRef<IAbonneClientSvcMaj>(Nouveau<TAbonneClientSvcMajServeurAdministre>());
  notifications->GetInvocateur<IAbonneClientSvcMaj>()->Abonner(FAbonneClientSvcMaj.Get(), false);
  TRef<IFabriqueProgressionAsync> progression(Nouveau<TAbonneNotificationsProgression>(this));
  SetFabriqueProgression(progression.Get());
  notifications->GetInvocateur<IFabriqueProgressionAsync>()->Abonner(progression.Get(), false);
  TRef<INotifieurCSAdministrationApplicatifServeur> libelles(Nouveau<TAbonneAdministrationApplicatifServeur>(this));
  SetNotifieurAdministrationApplicatif(libelles.Get());
  notifications->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Abonner(libelles.Get(), false);
  FActionArreterApplication = std::make_unique<TAction>(nullptr);
  FActionArreterApplication->SetTag(GroupeActionArreterApplication);
  // These handlers capture the session's bare pointer, so the actions are owned by the session and
  // destroyed in its destructor.
  FActionArreterApplication->OnUpdate = [this](TObjet*) { ActionArreterApplicationUpdate(); };
  FActionArreterApplication->OnExecute = [this](TObjet*) { ActionArreterApplicationExecute(); };
  FActionServiceWindows = std::make_unique<TAction>(nullptr);
  FActionServiceWindows->SetTag(GroupeActionServiceWindows);
  FActionServiceWindows->OnUpdate = [this](TObjet*) { ActionServiceWindowsUpdate(); };
  FActionServiceWindows->OnExecute = [this](TObjet*) { ActionServiceWindowsExecute(); };
  // Comes last because it needs what precedes: FEstLocal and the identifier decide the folder, and
  // the stop action must exist to receive its caption.
  SetInformationApplication(InformationApplication());
}

void TGestionServeurAdministreSignale::AfterConstruction() {
  TGestionServeurAdministre::AfterConstruction();
  // The companion objects register themselves with the entity, which keeps
  // them.
  Nouveau<TGestionASMessagesServeur>(this, Horloge());
  Nouveau<TAfficheurMessagesServeurAS>(this);
  // Tried while FEnConstruction is still true: an error of this first attempt is stored but not
  // announced, and a question about a certificate waits until the session's creator has finished
  // with it.
  Reconnecter();
  FEnConstruction = false;
}

// The order matters: first whatever could start something new, then the helpers that point back
// here, then the subscriptions, and the link itself last.
TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() {
  LibererCollectionAffichage();
  if (FServiceReconnexion) {
    // Taken out of the idle services first, otherwise a pass of the loop during the rest of the
    // destruction could ask for a new link.
    TServicesApplication::Enlever(FServiceReconnexion.Get());
    FServiceReconnexion = nullptr;
  }
  if (auto* messages = GetObjet<TGestionASMessages>())
    if (auto* serveur = dynamic_cast<TGestionASMessagesServeur*>(messages)) serveur->Desabonner();
  if (auto* patience = dynamic_cast<TPatienceInterlocuteurAS*>(static_cast<IAvecConteneur*>(FPatience.Get())))
    patience->Detacher();
  // The connector was given this factory and may outlive the session, so the factory's pointer
  // back to it is cut and not left to the release of the reference.
  if (auto* invocateurs = dynamic_cast<TFabriqueInvocateursServeurAdministre*>(FFabriqueInvocateurs.Get()))
    invocateurs->Detacher();
  RetirerSourdineFinSession();
  if (FInterlocuteur) {
    TGestionnaireInvocateursMultiplesCS* notifications = FInterlocuteur->GetGestionnaireInvocateursMultiplesCS();
    notifications->GetInvocateur<IAbonneClientSvcMaj>()->Desabonner(FAbonneClientSvcMaj.Get());
    if (IFabriqueProgressionAsync* progression = FabriqueProgression())
      notifications->GetInvocateur<IFabriqueProgressionAsync>()->Desabonner(progression);
    if (INotifieurCSAdministrationApplicatifServeur* libelles = NotifieurAdministrationApplicatif()) {
      notifications->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Desabonner(libelles);
      static_cast<TAbonneAdministrationApplicatifServeur*>(libelles)->Detacher();
    }
    // Detached before the link is closed: the events that closing raises would otherwise queue
    // tasks for a session that is being destroyed.
    static_cast<TAbonneInterlocuteurClient*>(FAbonneInterlocuteur.Get())->Detacher();
    FInterlocuteurServeur = nullptr;
    try {
      FInterlocuteur->Fermer();
    } catch (...) {
      // The link goes whatever it says.
    }
    // Done after closing, so the subscriber is still in place, though detached, while the link
    // sends its last events.
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonneInterlocuteur.Get());
  }
  FActionArreterApplication.reset();
  FActionServiceWindows.reset();
}

// Finds which of this machine's addresses the system would use to reach AHote. Any failure, from
// an empty host to an unknown name or no route, gives an empty text. The name's resolution can
// take time, so ExpliquerErreurLien calls it only for the one explanation that shows the address.
String AdresseLocaleVers(const String& AHote) {
  if (AHote.empty()) return String();
  addrinfo indices{};
  indices.ai_socktype = SOCK_DGRAM;
  addrinfo* adresses = nullptr;
  if (::getaddrinfo(U8(AHote).c_str(), "9", &indices, &adresses) != 0 || !adresses) return String();
  String locale;
  for (addrinfo* a = adresses; a && locale.empty(); a = a->ai_next) {
    // A datagram socket "connected" sends nothing: the system only picks
    // the route, and with it the source address.
    const int s = ::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The system may lack this family, IPv6 for instance; the next address found for the host is
    // tried.
    if (s < 0) continue;
    sockaddr_storage source{};
    socklen_t longueur = sizeof source;
    char texte[INET6_ADDRSTRLEN] = {};
    if (::connect(s, a->ai_addr, a->ai_addrlen) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&source), &longueur) == 0) {
      // The address lies at a different place in each family's structure, so the family reported
      // by getsockname chooses the field that inet_ntop reads.
      const void* octets = source.ss_family == AF_INET6
                               ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&source)->sin6_addr)
                               : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&source)->sin_addr);
      if (::inet_ntop(source.ss_family, octets, texte, sizeof texte)) locale = U(std::string(texte));
    }
    ::close(s);
  }
  ::freeaddrinfo(adresses);
  return locale;
}

// Turns the link's message into the console's own words. A network failure named in the message
// wins over an interrupted handshake: interrupted with a time-out text gives RS_DelaiDepasse_S,
// interrupted with a reset text gives the text of a close before TLS. A message it does not
// recognise comes back unchanged, which SurErreurLien tests for.
String ExpliquerErreurLienDistant(const String& AMessage, bool APoigneeInterrompue, const String& AAdresseLocale) {
  const String fermee = AAdresseLocale.empty() ? Res(RS_FermeeAvantTLS) : Format(Res(RS_FermeeAvantTLS_S), {AAdresseLocale});
  if (AMessage == Res(RS_ConnexionRejetee) || AMessage == Res(RS_EchecOuvertureCanal)) return fermee;
  // A close or an abort in the handshake reads as a reset, an abort or a
  // protocol error depending on what arrived first; the network's own
  // failures keep their explanation.
  const String avantTls = APoigneeInterrompue ? fermee : AMessage;
  // The link's message holds the system's own text of its error: the
  // network's failures are told by it, and said once, in the console's words.
  const auto parLeSysteme = [&AMessage](std::initializer_list<int> ACodes) {
    // A search inside the message, since the system's text is only part of it. It works as long as
    // the link writes its errors with the same TexteErreurSysteme, in the same language.
    for (int code : ACodes)
      if (AMessage.find(TexteErreurSysteme(code)) != String::npos) return true;
    return false;
  };
  if (parLeSysteme({ENETUNREACH, EHOSTUNREACH, ENETDOWN, EHOSTDOWN})) return Res(RS_ReseauInjoignable_S);
  if (parLeSysteme({ETIMEDOUT})) return Res(RS_DelaiDepasse_S);
  if (parLeSysteme({ECONNREFUSED})) return Res(RS_ConnexionRefusee_S);
  return avantTls;
}

String TexteControleurDemarreSeul(int64_t APid, const String& ASortie, const String& ARaisonSansService) {
  // An empty reason means that nothing prevents installing the service, and the shorter text is
  // used; otherwise the reason is added to the process number and the place of its output.
  if (ARaisonSansService.empty()) return Format(Res(RS_ControleurDemarreSeul_DS), {APid, ASortie});
  return Format(Res(RS_ControleurDemarreSeulSansService_DSS), {APid, ASortie, ARaisonSansService});
}

// --- link ----------------------------------------------------------------------------------------

String TGestionServeurAdministreSignale::ExpliquerErreurLien(const String& AMessage, bool APoigneeInterrompue) {
  const String explication = ExpliquerErreurLienDistant(AMessage, APoigneeInterrompue);
  // The session's clock, when it has one, must be the one used for FPerteLien as well, as the two
  // are subtracted.
  const int64_t maintenant = Horloge() ? Horloge()() : TickCountMs();
  if (explication == Res(RS_FermeeAvantTLS) && FPerteLien != 0 &&
      maintenant - FPerteLien < DureeLienPerduServeurAdministreMs)
    return Res(RS_LienPerdu);
  // Closed before TLS: this desktop's address is the one to find in the
  // controller's blocks.
  if (explication != Res(RS_FermeeAvantTLS) || !FTls) return explication;
  // Worked out a second time, now with the local address. The first pass left it out so that its
  // result could be compared with RS_FermeeAvantTLS, and so that no name is resolved for the other
  // explanations.
  return ExpliquerErreurLienDistant(AMessage, APoigneeInterrompue, AdresseLocaleVers(FTls->NomServeur()));
}

// Called by the timed service, after an answer about a certificate and at the end of construction.
// It starts an attempt and returns: success arrives through SurConnexionServeur, failure through
// SurErreurLien or the exception caught here.
void TGestionServeurAdministreSignale::Reconnecter() {
  if (!FConnecteur || EstConnecte()) return;
  const int64_t maintenant = Horloge() ? Horloge()() : TickCountMs();
  // An attempt over the network still going (its connection, its TLS
  // handshake) is left to end: taken over every 4 s, a link slower than
  // that would never be made.
  if (FTls && FDebutTentative != 0 && maintenant - FDebutTentative < DureeTentativeServeurAdministreMs) return;
  try {
    // A client's endpoint opens its one channel when it starts.
    if (FConnecteur->EstActif()) FConnecteur->Activer(false);
    // The refusal belongs to one attempt. It silences the errors that follow it within that
    // attempt, and must be down again for the next one to speak.
    FCertificatRefuse = false;
    // Noted before Activer, because an error told during that call sets it back to 0; noted after,
    // it would make a failed attempt look as if it were still going.
    FDebutTentative = maintenant;
    FConnecteur->Activer(true);
  } catch (const Exception& E) {
    // 0 stands for no attempt under way, so the next call can try at once and does not wait for
    // the time allowed to an attempt.
    FDebutTentative = 0;
    SetDerniereErreur(FTls ? ExpliquerErreurLien(E.Message(), FTls->PoigneeInterrompue()) : E.Message());
  }
}

bool TGestionServeurAdministreSignale::EstConnecte() {
  // FInterlocuteurServeur is filled only by the deferred SurConnexionServeur. Between the peer's
  // arrival and that task the answer is still false, even though the channel is open.
  return FInterlocuteur && FConnecteur && FConnecteur->EstActif() && bool(FInterlocuteurServeur);
}

// Runs inside the link's event and decides whether the connection is handled at all. A local
// controller, and a peer with neither of the two administration roles, pass without a check; for
// the others the identity is asked for and compared.
bool TGestionServeurAdministreSignale::AccepterConnexion(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur || EstLocal()) return true;
  const int32_t roles = AInterlocuteur->GetRoles();
  if (!(roles & (RoleRelaisTcpAdministrationServeur | RoleInterlocuteurAdministrationServeur))) return true;
  TypeOptionsLancementExecutable options;
  TRef<IInformationApplication> info =
      InfoApplicationDistante(FInterlocuteur->CommeInterlocuteur(), AInterlocuteur->GetIdentifiant(), options);
  // The identity the server gives replaces the expected one only once it is accepted, because the
  // comparison reads the expected one.
  if (info && VerifierCompatibilite(info.Get())) {
    SetInformationApplication(info.Get());
    return true;
  }
  // VerifierCompatibilite has already set the error for a version that does not match; only an
  // identity that could not be read still needs one here.
  if (!info) SetDerniereErreur(Res(RS_ServeurIncompatible));
  // Refused: the link goes, from the main loop (not from inside its event).
  TRef<IConnecteurServiceCommunication> connecteur = FConnecteur;
  // The task captures the connector and not the session, so it can close the link even if the
  // session has gone before it runs.
  if (GestionTraitementDiffere())
    GestionTraitementDiffere()->AjouterMethode(
        [connecteur] {
          try {
            connecteur->Activer(false);
          } catch (const Exception&) {
          }
        },
        true);
  return false;
}

// Runs on the main loop for each accepted peer, which may be the administration server, the
// controller or the user base. Only the first makes the session linked; the other two load their
// proxies with the same serialisation context.
void TGestionServeurAdministreSignale::SurConnexionServeur(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur) return;
  FDebutTentative = 0;
  FActionErreurConnexion = TypeActionErreurConnexion::aecAucune;
  const int32_t roles = AInterlocuteur->GetRoles();
  // Made at the first connection and used again for later ones, so what is unserialised after a
  // reconnection still finds this session's own user sessions.
  if (!FContexteSerialisation) {
    TRef<TContexteSerialisation> contexte(Nouveau<TContexteSerialisation>());
    contexte->DefinirInterface(NomContexteGestionSessions, GestionSessions());
    FContexteSerialisation = TRef<IInterface>(static_cast<IContexteSerialisation*>(contexte.Get()));
  }
  auto* contexte = static_cast<IContexteSerialisation*>(FContexteSerialisation.Get());
  if (roles & RoleInterlocuteurAdministrationServeur) {
    AInterlocuteur->SetContexteSerialisationBase(contexte);
    AInterlocuteur->ChargerProxies(FInterlocuteur->GetGestionnaireInvocateursMultiplesCS());
    RelayerNotificationsVersPair(FInterlocuteur->GetGestionnaireInvocateursMultiplesCS(), AInterlocuteur, true);
    // Read before FLienDejaEtabli is raised below: false at the first link, true at each later
    // one. Only an unlock clears it again.
    FVerrouilleApresCoupure = FLienDejaEtabli;
    // FInterlocuteurServeur is not set yet, so a SetVerrouille reached from here returns before
    // its logout: the new link has no session to end.
    if (IVerrouillageAdminAS* verrou = VerrouillageAdminAS()) verrou->VerrouillerEntite(this, true);
    FInterlocuteurServeur = AInterlocuteur;
    FPerteLien = 0;
    FLienEtabli = true;
    FLienDejaEtabli = true;
    ActiverActualisation(true);
    ProgrammerActualisation(true);
    // Called for its effect: the state has just changed and GetEtat is what tells the subscribers.
    GetEtat();
    // The unlocking mode needs a call to the server, so it is asked in a task of its own, after
    // this connection has been dealt with.
    TRef<ITraitementDiffere> tache(Nouveau<TTraitementDiffereGestionAuthentificationSpecialHebergement>(this));
    if (GestionTraitementDiffere()) GestionTraitementDiffere()->Ajouter(tache.Get(), true);
  } else if (roles & RoleInterlocuteurControleur) {
    AInterlocuteur->SetContexteSerialisationBase(contexte);
    try {
      AInterlocuteur->ChargerProxies(nullptr);
      // Told only once the proxies are loaded; if loading throws, the subscribers do not hear that
      // the user base is ready.
      AbonnesEvenementLogin()->Invocateur()->SurServeurBaseUtilisateursPret();
    } catch (const Exception&) {
      // A peer that cannot serve yet is not this link's failure.
    }
  } else if (roles & RoleInterlocuteurBaseUtilisateurs) {
    AInterlocuteur->SetContexteSerialisationBase(contexte);
    try {
      AInterlocuteur->ChargerProxies(nullptr);
    } catch (const Exception&) {
    }
  }
}

// Undoes the connection in reverse. Only the loss of the administration peer ends the session; the
// loss of the controller peer while refreshing is active just applies the lock.
void TGestionServeurAdministreSignale::SurDeconnexionServeur(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur) return;
  FDebutTentative = 0;
  const int32_t roles = AInterlocuteur->GetRoles();
  if (roles & RoleInterlocuteurAdministrationServeur) {
    // Before the proxies are released, while the peer's dispatcher still lists what was subscribed
    // at the connection.
    RelayerNotificationsVersPair(FInterlocuteur->GetGestionnaireInvocateursMultiplesCS(), AInterlocuteur, false);
    AInterlocuteur->LibererProxies(FInterlocuteur->GetGestionnaireInvocateursMultiplesCS());
    FModeDeverrouillageSpecialHebergement = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
    MasquerProgressions();
    ActiverActualisation(false);
    // Cleared before the lock's call and GetEtat: the state then comes out as not linked, and
    // nothing more is asked through a peer that is gone.
    FInterlocuteurServeur = nullptr;
    // Lost with no error of its own: said so (what was said before the link
    // was made is no longer its cause).
    if (NoterPerteLien()) {
      // Reached only when no error came first. If SurErreurLien has already noted the loss,
      // NoterPerteLien answers false and the more precise text set there stays.
      FActionErreurConnexion = TypeActionErreurConnexion::aecAucune;
      SetDerniereErreur(Res(RS_LienPerdu));
    }
    if (IVerrouillageAdminAS* verrou = VerrouillageAdminAS()) verrou->VerrouillerEntite(this, false);
    GetEtat();
    TerminerSessionUtilisateur();
  } else if ((roles & RoleInterlocuteurControleur) && ActualisationActive()) {
    if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
  }
}

// Answers true at most once for each link made, to whichever of the error and the disconnection
// comes first. For a link without TLS the flag is lowered all the same but the answer is false, so
// no text about a lost link is set.
bool TGestionServeurAdministreSignale::NoterPerteLien() {
  if (!FLienEtabli) return false;
  FLienEtabli = false;
  if (!FTls) return false;
  // Raised to at least 1 because 0 means that no loss is remembered; a clock that starts at 0
  // could otherwise hide one.
  FPerteLien = std::max<int64_t>(1, Horloge() ? Horloge()() : TickCountMs());
  return true;
}

void TGestionServeurAdministreSignale::SurErreurLien(IInterlocuteur*, const String& AMessage) {
  FDebutTentative = 0;
  // The errors of a link that was up come before its end is told: the
  // first one is its loss.
  const bool perte = NoterPerteLien();
  // The attempt has already explained its refused certificate. The errors that come after it, as
  // the channel closes, must not replace that text.
  if (FCertificatRefuse) return;
  // The message said is worked out whole before it is set: the page shows
  // each new one.
  String message = AMessage;
  TypeActionErreurConnexion action = TypeActionErreurConnexion::aecAucune;
  // A certificate presented and refused is its own story, not a close.
  bool poigneeInterrompue = FTls && !FQuestionCertificatEnCours && FTls->PoigneeInterrompue();
  // Sorts a refused certificate into three cases. Pin A and B presented: the text of a changed
  // certificate and the offer to trust it. No pin and the thumbprint already declined: the refusal
  // is repeated. No pin and another thumbprint: a question. While a question is open the note of
  // the refusal is left untaken.
  if (FTls && !FQuestionCertificatEnCours && GestionTraitementDiffere()) {
    bool contrePinglee = false;
    const TBytes empreinte = FTls->PrendreEmpreinteRefusee(contrePinglee);
    if (!empreinte.empty()) poigneeInterrompue = false;
    if (!empreinte.empty() && contrePinglee) {
      const TBytes confiance = FTls->EmpreintePinglee();
      message = Format(Res(RS_CertificatNonReconnu_SS), {EmpreinteEnTexte(empreinte), EmpreinteEnTexte(confiance)}) +
                u"\r\n\r\n" + Res(RS_RisqueCertificatChange);
      {
        // The two thumbprints are stored together under the lock: ExecuterActionErreurConnexion
        // reads them from the main loop and must not pair a new one with an old one.
        std::lock_guard<std::mutex> verrou(FVerrouEmpreintes);
        FEmpreintePresentee = empreinte;
        FEmpreinteDeConfiance = confiance;
      }
      action = TypeActionErreurConnexion::aecNouveauCertificat;
      FCertificatRefuse = true;
    } else if (!empreinte.empty() && empreinte == FEmpreinteNonAcceptee) {
      // The administrator said no to that certificate: not asked again
      // unless he asks (the default button of the question is "Oui").
      message = Format(Res(RS_CertificatRefuse_S), {EmpreinteEnTexte(empreinte)});
      action = TypeActionErreurConnexion::aecReposerQuestion;
      FCertificatRefuse = true;
    } else if (!empreinte.empty()) {
      // The question is asked on the main loop, outside the link's events.
      FQuestionCertificatEnCours = true;
      // The flag is already up when the task is queued, so a second failed attempt before the task
      // runs does not queue a second question.
      TRef<ITraitementDiffere> tache(Nouveau<TTraitementDiffereConfianceCertificat>(this, empreinte));
      GestionTraitementDiffere()->Ajouter(tache.Get(), true);
    }
  }
  // Set before the text: SetDerniereErreur may lead the page to redraw, and it must then find the
  // action that goes with the new text.
  FActionErreurConnexion = action;
  String dit = action == TypeActionErreurConnexion::aecAucune && FTls ? ExpliquerErreurLien(message, poigneeInterrompue)
                                                                      : message;
  // The loss with no cause the console can name (the channel's own words):
  // said to be the loss, and tried again.
  if (perte && action == TypeActionErreurConnexion::aecAucune && dit == message) dit = Res(RS_LienPerdu);
  // Set once at the end, not in the branches above, so that each event gives the page one text at
  // most.
  SetDerniereErreur(dit);
}

String TGestionServeurAdministreSignale::DesignationServeur() {
  // The name the administrator gave the entry, and the address it reaches.
  const String adresse = FAdresseServeur.empty() && FTls ? FTls->NomServeur() : FAdresseServeur;
  const String nom = Nom();
  // With the name "Atelier" and the address "srv1" the result is « Atelier » (srv1). A missing
  // name, or one equal to the address, gives the address alone, and a missing address gives the
  // quoted name alone.
  if (nom.empty() || nom == adresse) return adresse;
  return adresse.empty() ? u"« " + nom + u" »" : u"« " + nom + u" » (" + adresse + u")";
}

// Entered with FQuestionCertificatEnCours raised by SurErreurLien. It must be lowered on each way
// out, otherwise no later refusal would be examined or asked about.
void TGestionServeurAdministreSignale::DemanderConfianceCertificat(const TBytes& AEmpreinte) {
  // Asked from the main loop, maybe long after the refusal: a certificate
  // pinned meanwhile is never asked about (the same one is trusted, another
  // one refused), nor one the link has made good since.
  if (!FTls || !FTls->EmpreintePinglee().empty() || EstConnecte()) {
    FQuestionCertificatEnCours = false;
    // The same certificate was pinned while this question waited, so it would now be accepted and
    // there is no need to wait for the timed attempt. If the link is already up, Reconnecter
    // returns at once.
    if (FTls && FTls->EmpreintePinglee() == AEmpreinte) Reconnecter();
    return;
  }
  const String texte = Format(Res(RS_ConfianceCertificat_SS), {DesignationServeur(), EmpreinteEnTexte(AEmpreinte)});
  // One question at a time: the attempts made while it is open (every 4
  // seconds) ask nothing more, else the same question would come again
  // once it is answered.
  bool oui = false;
  // The page behind the question says it waits for the answer, at once:
  // the deferred work waits for the question to close.
  if (GetAbonnesGestionServeurAdministre()) GetAbonnesGestionServeurAdministre()->Invocateur()->SurChangementEtat(this);
  // The box runs its own loop, so attempts and events go on behind it. If it throws, the flag is
  // lowered and the page told before the exception continues.
  try {
    // The thumbprint is to be checked first: Enter answers "Non", as for a
    // changed certificate.
    oui = PoserQuestionOuiNon(texte, Res(RS_CertificatInconnu), KOptionQuestionNonParDefaut) == ReponseOui;
  } catch (...) {
    FQuestionCertificatEnCours = false;
    SurNouvelleDerniereErreur();
    throw;
  }
  FQuestionCertificatEnCours = false;
  // The page no longer waits for the answer, whatever it was.
  SurNouvelleDerniereErreur();
  if (oui) {
    // Pinned before the attempt, as the handshake compares with the pin. If an attempt begun
    // behind the question is still going, Reconnecter leaves it alone and the timed service tries
    // again later.
    FTls->Epingler(AEmpreinte);
    Reconnecter();
  } else {
    // Remembered for this session only, and only for this thumbprint: the same certificate then
    // takes the declined branch in SurErreurLien, while a different one brings a new question.
    FEmpreinteNonAcceptee = AEmpreinte;
    FActionErreurConnexion = TypeActionErreurConnexion::aecReposerQuestion;
    SetDerniereErreur(Format(Res(RS_CertificatRefuse_S), {EmpreinteEnTexte(AEmpreinte)}));
  }
}

void TGestionServeurAdministreSignale::ExecuterActionErreurConnexion() {
  // Read once: an error told meanwhile may change the action, and the branch taken must remain
  // that of a single value.
  switch (FActionErreurConnexion.load()) {
    case TypeActionErreurConnexion::aecReposerQuestion:
      // Asked again at the next attempt, made now.
      FEmpreinteNonAcceptee.clear();
      FActionErreurConnexion = TypeActionErreurConnexion::aecAucune;
      // Makes Reconnecter treat the earlier attempt as over, so the administrator's request is not
      // held back by the time allowed to an attempt.
      FDebutTentative = 0;
      Reconnecter();
      break;
    case TypeActionErreurConnexion::aecNouveauCertificat: {
      if (!FTls) return;
      TBytes presentee, confiance;
      {
        // Copied under the lock, which is released before the question opens; held while the box
        // waits, it would block the link's errors.
        std::lock_guard<std::mutex> verrou(FVerrouEmpreintes);
        presentee = FEmpreintePresentee;
        confiance = FEmpreinteDeConfiance;
      }
      if (presentee.empty()) return;
      const String texte = Format(Res(RS_ConfianceNouveauCertificat_SSS),
                                  {DesignationServeur(), EmpreinteEnTexte(presentee), EmpreinteEnTexte(confiance)});
      // A change of certificate may be an attack: Enter answers "Non".
      if (PoserQuestionOuiNon(texte, Res(RS_CertificatChange), KOptionQuestionNonParDefaut) != ReponseOui) return;
      // The pin is replaced only if it is still the one the administrator
      // was shown.
      try {
        // False means that the pin changed while the question was open. Nothing is replaced and no
        // attempt is made here; the answer given concerned another pair of thumbprints.
        if (!FTls->RemplacerEpingle(confiance, presentee)) return;
      } catch (const Exception& E) {
        AfficherMessageErreur(E.Message());
        return;
      }
      FActionErreurConnexion = TypeActionErreurConnexion::aecAucune;
      FDebutTentative = 0;
      Reconnecter();
      break;
    }
    case TypeActionErreurConnexion::aecAucune: break;
  }
}

// Keeps at most one announcement waiting: five errors set before the loop runs give one task, and
// the page then reads the latest. The exchange is the last of the tests, so the flag is not raised
// when nothing will be queued to lower it.
void TGestionServeurAdministreSignale::SurNouvelleDerniereErreur() {
  if (FEnConstruction || !GestionTraitementDiffere() || FAnnonceErreurEnAttente.exchange(true)) return;
  TRef<ITraitementDiffere> tache(Nouveau<TTraitementDiffereAnnonceErreur>(this, FAnnonceErreurEnAttente));
  GestionTraitementDiffere()->Ajouter(tache.Get(), true);
}

IVerrouillageAdminAS* TGestionServeurAdministreSignale::VerrouillageAdminAS() {
  TRef<IVerrouillageAdminAS> verrou = Supports<IVerrouillageAdminAS>(Verrouillage());
  // The lock outlives its entities.
  return verrou.Get();
}

// --- state ---------------------------------------------------------------------------------------

TypeEtatServeurAdministre TGestionServeurAdministreSignale::GetEtat() {
  TypeEtatServeurAdministre etat = ESA_NonConnecte;
  // The link's end is told from the main loop, after what is queued before
  // it: the controller's image is gone at once, its services with it.
  if (FInterlocuteurServeur && FInterlocuteurServeur->EstActif()) etat = GetEtatConnecte();
  else if (ServiceWindowsInstalle()) etat = ESA_ServiceInstalle;
  if (etat != FDernierEtat) {
    // Stored before the subscribers are called: one that asks for the state again inside its
    // handler finds it unchanged, and the announcement does not start over.
    FDernierEtat = etat;
    if (GetAbonnesGestionServeurAdministre()) GetAbonnesGestionServeurAdministre()->Invocateur()->SurChangementEtat(this);
  }
  return etat;
}

// With no service identifier both this and ServiceWindowsInstalle answer false, so the service
// action goes on to propose a personal launch or an installation.
bool TGestionServeurAdministreSignale::ServiceWindowsDemarre() {
  return !FIdentifiantServiceWindows.empty() && TServiceControlManager::EtatDuServiceNT(FIdentifiantServiceWindows) == 4;
}

bool TGestionServeurAdministreSignale::ServiceWindowsInstalle() {
  return !FIdentifiantServiceWindows.empty() && TServiceControlManager::ServiceNTEstInstalle(FIdentifiantServiceWindows);
}

bool TGestionServeurAdministreSignale::ServiceRecense(const TGUID& AGuid) {
  return FInterlocuteurServeur && FInterlocuteurServeur->GetListeProxies() &&
         FInterlocuteurServeur->GetListeProxies()->ProxyRecense(AGuid);
}

bool TGestionServeurAdministreSignale::TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) {
  // Cleared first, so a caller that ignores the result does not go on with a service left over
  // from an earlier link.
  AService = nullptr;
  if (!FInterlocuteurServeur || !FInterlocuteurServeur->GetListeProxies()) return false;
  return FInterlocuteurServeur->GetListeProxies()->TryGetServiceDeGuid(AGuid, AService);
}

TRef<IInterlocuteur> TGestionServeurAdministreSignale::GetInterlocuteurPourRoles(int32_t ARoles) {
  if (!FInterlocuteurServeur) return nullptr;
  // The administration peer may hold the wanted role itself. Only otherwise are the peers
  // connected to it searched, and with no link the result is null.
  if (FInterlocuteurServeur->GetRoles() & ARoles) return FInterlocuteurServeur;
  return TrouverInterlocuteur(FInterlocuteurServeur.Get(), ARoles);
}

// --- texts and identity --------------------------------------------------------------------------

String TGestionServeurAdministreSignale::GetDescription() {
  String r = TGestionServeurAdministre::GetDescription();
  if (!FIdentifiantServiceWindows.empty())
    r += u"\r\n\r\n" + Format(Res(RS_ServiceWindowsAssocie_S), {FIdentifiantServiceWindows});
  return r;
}

String TGestionServeurAdministreSignale::GetTitre() {
  IInformationApplication* console = InformationApplicationConsole();
  if (!console) return FAdresseServeur;
  if (EstLocal()) return console->TexteVersion(0, otvTitre);
  // The remote console's one title, naming the controller shown.
  return TitreConsoleADistance(console, FAdresseServeur);
}

namespace {
// The server's program as the screens name it ("Contrôleur Varnelle"),
// its code name when it has no title.
String NomDuProgramme(IInformationApplication* AInformation) {
  if (!AInformation) return String();
  const String titre = AInformation->GetTitreApplication();
  return titre.empty() ? AInformation->GetNom() : titre;
}
} // namespace

void TGestionServeurAdministreSignale::SetInformationApplication(IInformationApplication* AInformation) {
  // Done even for a null identity; the folder and the caption below are left as they were in that
  // case.
  SetInformationApplicationServeur(AInformation);
  // A local controller declared without an identifier runs with no context
  // of its own: its folders are its release's, found as it finds them.
  if (AInformation && FEstLocal && FGUIDDeclaration.empty())
    FDossierSpecial = TRef<IDossierSpecial>(Nouveau<TDossierSpecial>(AInformation, nullptr, nullptr));
  if (FActionArreterApplication && AInformation)
    FActionArreterApplication->SetCaption(Format(Res(RS_ArreterApplication_S), {NomDuProgramme(AInformation)}));
}

// Takes the name, the product and the kind from the identity already known and changes only the
// rest. VerifierCompatibilite then compares the next server with this new version, platform and
// country, so an identity must have been set before.
void TGestionServeurAdministreSignale::MettreAJourInformationApplication(const TypeVersion& AVersion,
                                                                         const TypePlateforme& APlateforme,
                                                                         TypePaysDistribution APays) {
  IInformationApplication* serveur = InformationApplicationServeur();
  TRef<IInformationApplication> info(Nouveau<TInformationApplication>(serveur->GetNom(), serveur->GetProduit(),
                                                                      serveur->GetGenre(), AVersion, APlateforme,
                                                                      APays, uint8_t(0)));
  SetInformationApplication(info.Get());
}

String TGestionServeurAdministreSignale::MessageIncompatible(IInformationApplication* AInfoServeur) {
  IInformationApplication* console = InformationApplicationConsole();
  // Without an identity for the console its part of the sentence stays empty. The countries are
  // added only when they differ, as the versions alone would not explain that refusal.
  String r = Format(Res(RS_ApplicationsIncompatibles_SS),
                    {console ? console->TexteVersion(4, otvTitre) : String(), AInfoServeur->TexteVersion(4, otvTitre)});
  if (console && console->GetPaysDistribution() != AInfoServeur->GetPaysDistribution())
    r += u"\r\n" + Format(Res(RS_PaysDistributionDifferents_SS), {NomPaysDistribution(console->GetPaysDistribution()),
                                                                   NomPaysDistribution(AInfoServeur->GetPaysDistribution())});
  return r;
}

// Compares what the server says with the identity expected of it. Expecting 5.2.3: a server in
// 5.2.3 is accepted; 5.2.1 is older and refused; 5.3.0 differs in its first two numbers and is
// refused; 5.2.4 is refused too, but the console may be updated to it.
bool TGestionServeurAdministreSignale::VerifierCompatibilite(IInformationApplication* AInfoServeur) {
  IInformationApplication* attendue = InformationApplicationServeur();
  const TypeVersion versionServeur = AInfoServeur->GetVersion();
  const TypeVersion versionAttendue = attendue->GetVersion();
  // The same application on its first two numbers.
  const bool compatible =
      AInfoServeur->GetNom() == attendue->GetNom() && AInfoServeur->GetProduit() == attendue->GetProduit() &&
      AInfoServeur->GetGenre() == attendue->GetGenre() &&
      AInfoServeur->GetPaysDistribution() == attendue->GetPaysDistribution() &&
      TypeVersion::Create(versionServeur, 2, false) == TypeVersion::Create(versionAttendue, 2, false);
  if (!compatible || versionAttendue > versionServeur) {
    SetDerniereErreur(MessageIncompatible(AInfoServeur));
    return false;
  }
  const bool identiques = versionServeur == versionAttendue;
  if (!identiques) {
    SetDerniereErreur(MessageIncompatible(AInfoServeur));
    // Each new attempt would meet the same newer server and the same refusal, so the timed
    // attempts stop here.
    if (FServiceReconnexion) FServiceReconnexion->SetActif(false);
  }
  if (FClientSvcMaj && FClientSvcMaj->GetMeilleureVersion() < versionServeur) {
    // Raised before the task is queued. The same version is then not queued twice, and a task for
    // an older one sees that it has been overtaken.
    FClientSvcMaj->SetMeilleureVersion(versionServeur);
    TRef<ITraitementDiffere> tache(
        Nouveau<TTraitementDiffereMiseAJour>(versionServeur, FClientSvcMaj.Get(), identiques));
    if (GestionTraitementDiffere()) GestionTraitementDiffere()->Ajouter(tache.Get(), true);
  }
  return identiques;
}

// --- lock ----------------------------------------------------------------------------------------

void TGestionServeurAdministreSignale::SetVerrouille(bool AVerrouille) {
  // The state before the change, read before the base class alters it. Being equal to AVerrouille
  // means a real change: unlocked and asked to lock, or locked and asked to unlock. A repeated
  // call signals nothing.
  const bool deverrouille = !Verrouille();
  if (!AVerrouille) FVerrouilleApresCoupure = false;
  TGestionServeurAdministre::SetVerrouille(AVerrouille);
  // The side bar's entry says the lock taken or left (called on the main
  // loop, as the link's events are).
  if (deverrouille == AVerrouille && !FEnConstruction && GetAbonnesGestionServeurAdministre())
    GetAbonnesGestionServeurAdministre()->Invocateur()->SurSignalement(this);
  // The logout below is for a real passage from unlocked to locked with a peer present; locking an
  // already locked session sends nothing to the controller.
  if (!AVerrouille || !FInterlocuteurServeur || !deverrouille) return;
  // The controller ends the session and stops enciphering on its side; then
  // this side stops too.
  try {
    TRef<IServiceASAuthentificationAsync> deconnexion;
    if (TryGetService(deconnexion)) deconnexion->SeDeloguer();
    ChiffrerCanal(FInterlocuteurServeur.Get());
  } catch (const Exception&) {
    // A link that cannot be told any more is dropped by its owner.
  }
}

// --- the session ended by the controller -------------------------------------------------------

namespace {

// The end of the session told once the action that met it is over: not
// while one of the link's calls still waits for its answer (the lock would
// cut the channel under it).
class TTraitementDiffereFinSession : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereFinSession, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereFinSession(TGestionServeurAdministreSignale* AEntite,
                               TFabriqueInvocateursServeurAdministre* AInvocateurs)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FInvocateurs(AInvocateurs) {}
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    const TypeEtatTraitementDiffere etat = TTraitementDiffereAbonneEntiteAdministrable::GetEtat(ATerminaison);
    // Only a task that could run now is held back. If no factory was given there is no count to
    // consult, and the task runs as the base class says.
    if (etat == TypeEtatTraitementDiffere::etdExecuter && FInvocateurs && FInvocateurs->AppelsEnCours() > 0)
      return TypeEtatTraitementDiffere::etdAttendre;
    return etat;
  }

protected:
  void TraiterEntite() override { static_cast<TGestionServeurAdministreSignale*>(Entite())->DireFinSession(); }

private:
  TRef<TFabriqueInvocateursServeurAdministre> FInvocateurs;
};

} // namespace

void TGestionServeurAdministreSignale::SurSessionTerminee(const String& APhrase) {
  // Told already, or the console's own lock came first.
  if (!FFinSession.empty() || Verrouille()) return;
  // Not empty means that an end of session is waiting to be told, so other calls failing for the
  // same reason return at the first test and only one box comes.
  FFinSession = APhrase;
  if (TRef<IPileGestionMessageSimple> pile =
          TSingletonDictionnaireExtensions::GetExtension<IPileGestionMessageSimple>(true)) {
    // The new handler wraps the one at the top of the stack and then takes its place, until
    // RetirerSourdineFinSession puts things back.
    FSourdineFinSession = TRef<IGestionMessageSimple>(Nouveau<TGestionMessageSimpleFinSession>(pile->GetSommet()));
    pile->Empiler(FSourdineFinSession.Get());
  }
  if (GestionTraitementDiffere())
    GestionTraitementDiffere()->Ajouter(
        Nouveau<TTraitementDiffereFinSession>(
            this, dynamic_cast<TFabriqueInvocateursServeurAdministre*>(FFabriqueInvocateurs.Get())),
        true);
  else DireFinSession();
}

// May be called when nothing was installed, as the destructor does. The handler is switched off
// first because another one may have been pushed over it since: it can then not be popped, and
// stays in the stack without effect.
void TGestionServeurAdministreSignale::RetirerSourdineFinSession() {
  if (!FSourdineFinSession) return;
  static_cast<TGestionMessageSimpleFinSession*>(FSourdineFinSession.Get())->Eteindre();
  TRef<IPileGestionMessageSimple> pile = TSingletonDictionnaireExtensions::GetExtension<IPileGestionMessageSimple>(true);
  if (pile && pile->GetSommet() == FSourdineFinSession.Get()) pile->Depiler();
  FSourdineFinSession = nullptr;
}

void TGestionServeurAdministreSignale::DireFinSession() {
  RetirerSourdineFinSession();
  // Taken and emptied in one go, so that a later session's end can be told in its turn. An empty
  // text ends the method once the message handler is withdrawn.
  const String phrase = std::exchange(FFinSession, String());
  if (phrase.empty()) return;
  // Locked first: nothing the pages still ask while the box is up goes out
  // with the session that ended.
  if (!Verrouille()) {
    // Goes through the lock's own interface when it offers one, so that it knows of the change;
    // otherwise the session locks itself.
    if (IVerrouillageAdminAS* verrou = VerrouillageAdminAS()) verrou->VerrouillerEntite(this, true);
    else SetVerrouille(true);
  }
  AfficherMessageErreur(phrase);
  // The lock is on by now, so this goes through the whole login and the administrator can carry on
  // without looking for the command.
  Authentifier();
}

// --- login ---------------------------------------------------------------------------------------

void TGestionServeurAdministreSignale::VerifierReponseAuthentification(IChiffreur* ADechiffreur, const TBytes& AReponse,
                                                                       uint32_t& AIdentUtilisateur,
                                                                       bool& ANecessiteCreation) {
  TBytes clair;
  TypeReponseAuthentificationASUtilisateur reponse;
  // Deciphering doubles as the proof of the server's identity: only a controller that holds the
  // same key can produce a reply that opens and reads properly. Both failures give the same
  // message, and the outputs are not touched before this test is passed.
  if (!ADechiffreur || !ADechiffreur->TenterDechiffrer(AReponse, clair) ||
      !TypeReponseAuthentificationASUtilisateur::DepuisOctets(clair, reponse))
    throw Exception(Res(RS_ServeurNonAuthentique));
  AIdentUtilisateur = reponse.IdentUtilisateur;
  ANecessiteCreation = reponse.NecessiteCreationSuperAdministrateur;
  // From here the channel is enciphered with the secret found in the reply, so the SeLoguer that
  // both callers send next already travels under it.
  if (FInterlocuteurServeur) ChiffrerCanal(FInterlocuteurServeur.Get(), reponse.SecretChiffrement);
}

// The result reads the other way round from the name: true means that a login is still required,
// false that the session was opened without one. An empty reply, a refusal and an exception all
// give true, so a doubt leads to the dialog.
bool TGestionServeurAdministreSignale::TenterAuthentificationAutomatique(bool ADeverrouillageSpecial,
                                                                         TypeJetonLogin& AJeton,
                                                                         uint32_t& AIdentUtilisateur) {
  AJeton = TGUID();
  AIdentUtilisateur = 0;
  TRef<IServiceASAuthentification> service;
  // A server without the service cannot grant anything: the login stays
  // required (and then fails on the missing service).
  if (!TryGetServiceAuthentification(service)) return true;
  try {
    TBytes donnees;
    const TBytes reponse = service->AuthentificationNecessaire(ADeverrouillageSpecial, donnees);
    if (reponse.empty()) return true;
    bool creation = false;
    // No password is known at this point, so the key is the one
    // CleAmorceAuthentificationASParDefaut returns, where AuthentifierUtilisateur makes its own
    // from the login and the password.
    TRef<IChiffreur> dechiffreur = CreerChiffreurAesCbc(CleAmorceAuthentificationASParDefaut());
    VerifierReponseAuthentification(dechiffreur.Get(), reponse, AIdentUtilisateur, creation);
    // Empties the memorised pair: an automatic opening has no credentials, and older ones must not
    // serve a later ReauthentifierAvecIdentifiantsMemorises.
    MemoriserIdentifiants(String(), String());
    String refus;
    if (!service->SeLoguer(donnees, AJeton, refus)) {
      AfficherMessageErreur(refus);
      return true;
    }
    return false;
  } catch (const Exception&) {
    return true;
  }
}

String TGestionServeurAdministreSignale::TexteAuthentificationRefusee() {
  // The controller refuses a workstation for 3 minutes after the failure
  // that reaches its count, twice as long at each new refusal, 30 minutes
  // at most; it does not say how long is left, so the time is reckoned
  // from the last failure this console saw.
  if (!FBlocageVu) {
    FBlocageVu = true;
    // Counted once for each refusal period, however often the administrator tries during it.
    // FBlocageVu is lowered when InitialiserLogin works again, so the next period counts as a new
    // one.
    ++FBlocagesVus;
  }
  if (FDernierEchecLogin == 0) return Res(RS_AuthentificationTemporairementRefusee) + u"\r\n" + Res(RS_DureeBlocageLogin);
  const int64_t maintenant = Horloge() ? Horloge()() : TickCountMs();
  int64_t duree = DureeBlocageLoginMs;
  // With the 3 and 30 minutes above, the third period gives 3, 6, then 12 minutes. The fifth would
  // give 48 and is brought back to 30 by the next line; the loop stops at the limit, so the value
  // cannot overflow.
  for (int32_t i = 1; i < FBlocagesVus && duree < DureeMaxBlocageLoginMs; ++i) duree *= 2;
  duree = std::min(duree, DureeMaxBlocageLoginMs);
  const int64_t reste = std::max<int64_t>(0, FDernierEchecLogin + duree - maintenant);
  // The reckoned time is over and the controller still refuses, so the estimate is of no use and
  // only the general rule is given.
  if (reste == 0) return Res(RS_AuthentificationTemporairementRefusee) + u"\r\n" + Res(RS_DureeBlocageLogin);
  // Rounded up to whole minutes: 570000 ms left gives 10 and 60000 gives 1. As the remainder is
  // above zero here, the text does not announce 0 minutes.
  const int32_t minutes = static_cast<int32_t>((reste + 59999) / 60000);
  return Res(RS_AuthentificationTemporairementRefusee) + u"\r\n" +
         Format(Res(minutes > 1 ? RS_ResteBlocageLogin_D : RS_ResteBlocageLoginUneMinute), {minutes}) + u" " +
         Res(RS_DureeBlocageLogin);
}

// Logs in without sending the password. The server's data is enciphered with a key made from the
// login and the password's thumbprint, and its reply has to open with that same key. Returning
// normally means that the server has accepted the login; each refusal is an exception.
void TGestionServeurAdministreSignale::AuthentifierUtilisateur(const String& ALogin, const String& AMotDePasse,
                                                               TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur) {
  TRef<IServiceASAuthentification> service = GetServiceAuthentification();
  TBytes donnees = service->InitialiserLogin();
  // Empty data means that the workstation is refused for now. A plain Exception is thrown, so
  // Authentifier neither uses up a try nor moves the time of the last failure.
  if (donnees.empty()) throw Exception(TexteAuthentificationRefusee());
  FBlocageVu = false;
  const TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  const TypeReponseIdentificationASUtilisateur identification =
      service->IdentifierUtilisateur(donnees, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
  // The thumbprint depends on the random value the server has just sent and on its comparison
  // mode, so it has to be computed after the identification.
  const String empreinteMotDePasse = CalculerEmpreinteMotDePasse(
      AMotDePasse, identification.AleaPourEmpreinteMotDePasse.GetEnClair(),
      !identification.ModeComparaisonMotDePasse.EstVide());
  TRef<IChiffreur> defi = CreerChiffreurDefiAuthentification(login, identification.ModeComparaisonLogin,
                                                             TypeMotDePasseOffusque::Create(empreinteMotDePasse));
  const TBytes signe = service->AuthentifierUtilisateur(donnees, defi->Chiffrer(donnees));
  // An empty answer is the server's refusal of the credentials; its type makes Authentifier count
  // the try and note the time.
  if (signe.empty()) throw ESAEchecAuthentification();
  bool creation = false;
  VerifierReponseAuthentification(defi.Get(), signe, AIdentUtilisateur, creation);
  String refus;
  if (!service->SeLoguer(donnees, AJeton, refus)) throw ESAEchecAuthentification(refus);
}

// Asks again after each failure, with fields that start empty at every pass, until the server
// accepts the account or the dialog is given up. On success the credentials are memorised, because
// the caller logs in again with them at once.
bool TGestionServeurAdministreSignale::CreerPremierSuperAdministrateur(TypeLoginOffusque& ALogin) {
  TRef<IServiceASGestionUtilisateurs> service = GetServiceGestionUtilisateurs();
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  service->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  TRef<IDialoguesServeurAdministre> dialogues = DialoguesServeurAdministre();
  if (!dialogues) return false;
  for (;;) {
    String nom, prenom, login, motDePasse;
    if (!dialogues->SaisirNouvelUtilisateur(Res(RS_CreationSuperAdministrateur),
                                            Res(RS_ExplicationCreationSuperAdministrateur), options, tailleMin,
                                            InformationApplication(), nom, prenom, login, motDePasse))
      return false;
    try {
      service->CreerPremierSuperAdministrateur(nom, prenom, TypeLoginOffusque::Create(login),
                                               TypeMotDePasseOffusque::Create(motDePasse));
      MemoriserIdentifiants(login, motDePasse);
      ALogin = TypeLoginOffusque::Create(login);
      return true;
    } catch (const Exception& E) {
      AfficherMessageErreur(E.Message());
    }
  }
}

// Passes from the current user session to one of the memorised account. The memorised pair can be
// read only once, so when it is not there the lock is applied.
void TGestionServeurAdministreSignale::ReauthentifierAvecIdentifiantsMemorises(TypeJetonLogin& AJeton,
                                                                               uint32_t& AIdentUtilisateur,
                                                                               bool ANotifier) {
  String login, motDePasse;
  if (!RecupererIdentifiantsMemorises(login, motDePasse)) {
    if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
    return;
  }
  // Refreshing is suspended between the two sessions, since its calls would go out with no user
  // session. It is resumed below whether or not the new login works.
  ActiverActualisation(false);
  TerminerSessionUtilisateur();
  try {
    AuthentifierUtilisateur(login, motDePasse, AJeton, AIdentUtilisateur);
    AdopterSessionUtilisateur(AJeton, AIdentUtilisateur);
    if (ANotifier)
      AbonnesEvenementLogin()->Invocateur()->SurReussiteLogin(TypeLoginOffusque::Create(login), AJeton,
                                                             AIdentUtilisateur);
  } catch (const Exception&) {
    if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
  }
  ActiverActualisation(true);
}

// True means that the session is open and the commands may go on. Unlocked, it asks nothing;
// locked, it tries the automatic opening and then the dialog. A false answer leaves the lock on.
bool TGestionServeurAdministreSignale::Authentifier() {
  bool ok = !Verrouille();
  bool creerSuperAdmin = false;
  TypeJetonLogin jeton{};
  uint32_t ident = 0;
  TypeLoginOffusque loginOffusque;
  if (Verrouille()) {
    const bool deverrouillageSpecial =
        FModeDeverrouillageSpecialHebergement == TypeModeDeverrouillageSpecialHebergement::MDSH_Quorlin &&
        PoserQuestionOuiNon(Res(RS_DeverrouillerInterface), Res(RS_SpecialHebergement)) == ReponseOui;
    ok = !TenterAuthentificationAutomatique(deverrouillageSpecial, jeton, ident);
    // The first administrator is proposed only when the server opened by itself, without the
    // special unlocking; after a login with a password the question does not arise.
    if (ok) creerSuperAdmin = ProposerCreationSuperAdministrateur() && !deverrouillageSpecial;
  }
  if (!ok) {
    TRef<IServiceASAuthentification> service;
    if (!TryGetServiceAuthentification(service)) {
      // Nothing to log in with: the pages stay locked.  A link lost just
      // now is made again by itself, and the login asked for then.
      if (EstInaccessible()) AfficherMessageErreur(Res(RS_LienPerduAvantLogin));
      else AfficherMessageErreur(Format(Res(RS_ProxyIntrouvable_S), {IServiceASAuthentification::IID.EnChaine()}));
      if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
      return false;
    }
    TRef<IDialoguesServeurAdministre> dialogues = DialoguesServeurAdministre();
    int32_t essais = NombreEssaisLogin;
    while (!ok && essais > 0) {
      String login, motDePasse;
      // Giving up the dialog, or having none, ends the loop with ok still false, and the lock is
      // applied at the end. The last login tried is offered again, even when it was refused.
      if (!dialogues || !dialogues->SaisirLogin(DernierLogin().ValeurOffusquee.empty() ? String() : DernierLogin().GetEnClair(),
                                                login, motDePasse)) {
        essais = 0;
        break;
      }
      SetDernierLogin(TypeLoginOffusque::Create(login));
      try {
        AuthentifierUtilisateur(login, motDePasse, jeton, ident);
        MemoriserIdentifiants(login, motDePasse);
        loginOffusque = TypeLoginOffusque::Create(login);
        ok = true;
      } catch (const ESAEchecAuthentification& E) {
        --essais;
        // The time from which TexteAuthentificationRefusee reckons the wait, should the controller
        // then refuse the workstation.
        FDernierEchecLogin = Horloge() ? Horloge()() : TickCountMs();
        AfficherMessageErreur(E.Message());
      } catch (const Exception& E) {
        AfficherMessageErreur(E.Message());
      }
    }
  }
  if (ok) {
    if (Verrouille()) {
      // Adopted before the subscribers hear of the login, so that what they ask of the server
      // already carries the new session.
      AdopterSessionUtilisateur(jeton, ident);
      AbonnesEvenementLogin()->Invocateur()->SurReussiteLogin(loginOffusque, jeton, ident);
      if (creerSuperAdmin) {
        TypeLoginOffusque nouveau;
        if (CreerPremierSuperAdministrateur(nouveau)) {
          // The account was created under the automatic session; this logs in again as the new
          // administrator, so that what follows is done with its rights.
          ReauthentifierAvecIdentifiantsMemorises(jeton, ident, true);
          SetDernierLogin(nouveau);
        } else {
          // Without a first administrator the opening is given up: the lock stays, although a user
          // session had been adopted.
          ok = false;
        }
      }
    }
    if (ok) {
      AbonnesEvenementLogin()->Invocateur()->SurMemorisationLogin(loginOffusque);
      if (Verrouillage()) Verrouillage()->Verrouiller(false);
      return true;
    }
  }
  if (Verrouille() && Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
  return false;
}

// --- actions -------------------------------------------------------------------------------------

void TGestionServeurAdministreSignale::ActionArreterApplicationUpdate() {
  // A controller run as a service is stopped by the service action, so this one hides; the two are
  // not shown as ways of stopping the same program.
  FActionArreterApplication->SetVisible(EstLocal() && EstConnecte() && !ServiceWindowsDemarre());
  FActionArreterApplication->SetEnabled(!EstInaccessible());
}

bool TGestionServeurAdministreSignale::ConfirmerArret(const String& AQuestion) {
  // In service, its users are cut off at once: the controller is named and
  // that said.  Stopped, nobody is connected to it.
  const String application = NomDuProgramme(InformationApplicationServeur());
  const String controleur = Nom().empty() ? application : Nom();
  String question = Format(AQuestion, {application});
  if (GetEtat() == ESA_EnService)
    question += u"\r\n\r\n" + Format(Res(RS_ArretDeconnecteUtilisateurs_S), {controleur});
  // The default answer is "Non", so a key pressed too soon stops nothing.
  return PoserQuestionNonParDefaut(question) == mrYes;
}

void TGestionServeurAdministreSignale::ActionArreterApplicationExecute() {
  // The login comes first because the right is read from the current user session; with the
  // session locked there would be none to consult.
  if (!Authentifier()) return;
  TRef<IDroitAdministrationServeur> droit;
  if (!TryGetDroitAdministrationServeur(droit) || !droit->PeutArreterServeur()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisants));
    return;
  }
  if (ConfirmerArret(Res(RS_ConfirmerArretApplication_S))) ArreterApplication();
}

// Chooses the caption by the same tests and in the same order as ActionServiceWindowsExecute, so
// that the menu says what the command will do. A case added to one has to be added to the other.
void TGestionServeurAdministreSignale::ActionServiceWindowsUpdate() {
  if (!EstLocal()) {
    FActionServiceWindows->SetVisible(false);
    return;
  }
  FActionServiceWindows->SetVisible(true);
  String raison;
  if (ServiceWindowsDemarre()) {
    FActionServiceWindows->SetCaption(GetLibelleActionServiceWindows(2));
    // A running service can be stopped only while linked and in the state ESA_Arrete: a controller
    // in service has to be taken out of service first.
    FActionServiceWindows->SetEnabled(GetEtat() == ESA_Arrete);
  } else if (ServiceWindowsInstalle()) {
    FActionServiceWindows->SetCaption(GetLibelleActionServiceWindows(1));
    FActionServiceWindows->SetEnabled(!EstConnecte());
  } else if (LancementPersonnelPossible()) {
    FActionServiceWindows->SetCaption(GetLibelleActionServiceWindows(3));
    FActionServiceWindows->SetEnabled(true);
  } else {
    FActionServiceWindows->SetCaption(GetLibelleActionServiceWindows(0));
    // Greyed, saying why, when the installation could only refuse.
    FActionServiceWindows->SetEnabled(ServiceControleurInstallable(raison));
  }
  FActionServiceWindows->SetHint(raison);
}

String TGestionServeurAdministreSignale::FichierSortieLancementPersonnel() {
  namespace fs = std::filesystem;
  fs::path dossier;
  if (const char* etat = std::getenv("STATE_DIRECTORY"); etat && *etat) {
    // systemd may give several folders separated by colons, and the first is taken: "/a:/b" gives
    // "/a", and a single folder is kept whole, since find then returns npos.
    dossier = std::string(etat).substr(0, std::string(etat).find(':'));
  } else if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
    dossier = xdg;
  } else {
    const char* maison = std::getenv("HOME");
    dossier = fs::path(maison && *maison ? maison : "/tmp") / ".local" / "state";
  }
  // The file takes the program's name: for "/opt/x/prog" it is "prog.log" in the chosen folder.
  // Nothing is created here.
  return U((dossier / (fs::path(U8(CheminCompletExe())).filename().string() + ".log")).string());
}

// Needs the path of the program, which a controller whose place is unknown does not have; and a
// link already up means that one is running.
bool TGestionServeurAdministreSignale::LancementPersonnelPossible() {
  return !EstConnecte() && !CheminCompletExe().empty();
}

void TGestionServeurAdministreSignale::ActionServiceWindowsExecute() {
  if (ServiceWindowsDemarre()) {
    if (!Authentifier()) return;
    TRef<IDroitAdministrationServeur> droit;
    if (!TryGetDroitAdministrationServeur(droit) || !droit->PeutArreterServeur()) {
      AfficherMessageErreur(Res(RS_DroitsInsuffisants));
      return;
    }
    if (!ConfirmerArret(Res(RS_ConfirmerArretService_S))) return;
    // The stop will cut the link, so refreshing ends and the lock is applied before it is asked
    // for; otherwise the pages would go on calling a server that is going away.
    ActiverActualisation(false);
    if (Verrouillage()) Verrouillage()->AppliquerVerrouillage(true);
    TypeParamConfigAdminWindows parametres;
    parametres.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Arret;
    parametres.ServiceWindows.Identifiant = FIdentifiantServiceWindows;
    GererServicesWindows(parametres, Attente());
  } else if (ServiceWindowsInstalle()) {
    // No login is asked before a start: the controller is not running as a service, so there is
    // nobody to check one.
    TypeParamConfigAdminWindows parametres;
    parametres.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Demarrage;
    parametres.ServiceWindows.Identifiant = FIdentifiantServiceWindows;
    GererServicesWindows(parametres, Attente());
  } else if (LancementPersonnelPossible()) {
    // No unit: started as a program of its own, in a session of its own
    // that outlives the console, its lines in the system's journal (in a
    // file of the user's state folder without one); said so.
    try {
      int32_t pid = 0;
      String ou;
      LancerProgrammeIndependant(CheminCompletExe(), {u"-svc"}, FichierSortieLancementPersonnel(), pid, ou);
      // The menu's installation advised only when it can be used.
      String raison;
      // Called for the reason it writes, not for its result: an empty reason selects the shorter
      // text in TexteControleurDemarreSeul.
      ServiceControleurInstallable(raison);
      AfficherMessageInformation(TexteControleurDemarreSeul(pid, ou, raison));
    } catch (const Exception& E) {
      AfficherMessageErreur(E.Message());
    }
  } else {
    InstallerServiceWindows(true);
  }
  // Whatever was asked, the state of the service may have changed, so a refresh is requested. The
  // ways out on a refused login or right, or an unconfirmed stop, do not come this far.
  ProgrammerActualisation(true);
}

void TGestionServeurAdministreSignale::InstallerServiceWindows(bool) {
  // With no known program there is nothing to run as root, and the command ends without a message;
  // the greyed action gives its reason in its hint.
  if (CheminCompletExe().empty()) return;
  // The controller installs and starts its own unit, as root; a refusal
  // or a failure is told.
  String erreur;
  if (!ExecuterEnTantQueRoot(CheminCompletExe(), {u"INSTALLATION_SERVICEWINDOWS"}, Attente(), erreur))
    AfficherMessageErreur(erreur);
}

// --- deferred tasks of the login -----------------------------------------------------------------

void TTraitementDiffereGestionAuthentificationSpecialHebergement::TraiterEntite() {
  // Queued by SurConnexionServeur after each link with the administration peer. Any failure, a
  // missing service included, counts as MDSH_Aucun, and Authentifier then goes to the ordinary
  // login without the unlocking question.
  auto* gestion = static_cast<TGestionServeurAdministreSignale*>(Entite());
  TypeModeDeverrouillageSpecialHebergement mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  try {
    mode = gestion->GetServiceAuthentification()->GetModeDeverrouillageSpecialHebergement();
  } catch (const Exception&) {
    mode = TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  }
  gestion->SetModeDeverrouillageSpecialHebergement(mode);
}

} // namespace Quorlin
