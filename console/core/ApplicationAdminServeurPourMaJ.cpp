/*
 * Runs the console without a window as a launcher for its own update: it asks the listed
 * controllers for their version and has the best one installed. Initialiser registers the
 * settings, the update client, the task queue and the server list as extensions, and Demarrer then
 * opens one connection per list entry. A connection turns the first event of its link into one
 * queued answer, and RecevoirVersion removes that connection and keeps the best version. The last
 * answer decides between update and end, while a timer ends the run if answers are still awaited
 * at the deadline. The queued tasks hold plain pointers to the connections and the application, so
 * the queue is stopped before the connections are destroyed.
 */
#include "console/core/ApplicationAdminServeurPourMaJ.h"

#include "application/ArretApplication.h"
#include "application/GestionTraitementDiffere.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/PointDAttacheSockets.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "foundation/EntitesSgml.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/RefJsonObject.h"
#include "foundation/TraceSimple.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/boucle/Boucle.h"
#include "security/SessionsClientsHttp.h"

#include <cstdlib>

namespace Quorlin {

namespace detail_application_maj {

constexpr int32_t KDelaiMaxRequetesMs = 5000;
constexpr uint32_t KTypesClientsMaj = 128;
constexpr int32_t KRolesMaj = 1024;
// Used as a bit mask on the peer's roles, so a peer may carry other roles as well.
constexpr int32_t KRoleServeurTcp = 512;
// How often the deadline is checked. With a 30000 ms wait it is noticed up to about one period
// late, around 31 s at worst.
constexpr int64_t KPeriodeVerificationDelaiMs = 1000;

// A controller's pinned certificate, read from its entry; nothing is ever
// pinned here: nobody is there to confirm a new certificate.
class TEpinglageLectureSeule : public TImplemente<TObjetInterfacable, IEpinglageCertificatServeur> {
  QL_CLASSE(TEpinglageLectureSeule, TObjetInterfacable)
public:
  explicit TEpinglageLectureSeule(const String& AEmpreinte) {
    // Text that does not convert leaves an empty fingerprint instead of a half-filled one, and the
    // constructor does not fail for it.
    if (!TryHexaVersOctets(AEmpreinte, FEmpreinte)) FEmpreinte.clear();
  }
  TBytes LireEmpreinteCertificat() override { return FEmpreinte; }
  void EpinglerEmpreinteCertificat(const TBytes&) override {}
  void RemplacerEmpreinteCertificat(const TBytes&, const TBytes&) override {}

private:
  TBytes FEmpreinte;
};

// Turns the link's events into the answer of one connection. It can outlive that connection in the
// hands of the link, which is why its pointer is plain and can be cleared by Detacher.
class TAbonneInterlocuteurClientMaj : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurClientMaj, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurClientMaj(TGestionConnexionServeurAdministre* AConnexion) : FConnexion(AConnexion) {}
  void SurConnexion(IInterlocuteur* AInterlocuteur) override {
    // A peer without the server role gives no answer at all here, neither a version nor an error.
    // The connection then stays pending until another event or the deadline.
    if (!FConnexion || !AInterlocuteur || !(AInterlocuteur->GetRoles() & KRoleServeurTcp)) return;
    TypeOptionsLancementExecutable options;
    TRef<IRefJsonObject> identite = AInterlocuteur->GetInfoProtection();
    // A peer that shows no identity, or one that cannot be read, leaves info null and counts as an
    // error, so the connection is still answered.
    TRef<IInformationApplication> info =
        identite ? TUtilitaireInfoProtection::LireInfoApp(identite.Get(), options) : nullptr;
    if (info) FConnexion->NotifierConnexion(info.Get());
    else FConnexion->NotifierErreur();
  }
  // Message and flag are ignored: the first error is final for this controller, and nothing here
  // tries again.
  void SurErreur(IInterlocuteur*, const String&, bool) override {
    if (FConnexion) FConnexion->NotifierErreur();
  }
  // From here on an event that still reaches this object finds a null pointer and does nothing.
  void Detacher() { FConnexion = nullptr; }

private:
  TGestionConnexionServeurAdministre* FConnexion;  // owns the link this watches
};

// Carries an answer out of the link's callback. RecevoirVersion destroys the connection, which
// must not happen while that connection's own methods are still on the call stack.
class TTraitementDiffereSignalementVersion : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereSignalementVersion, TTraitementDiffere)
public:
  TTraitementDiffereSignalementVersion(TApplicationAdminServeurPourMaJ* AApplication, const TypeVersion& AVersion,
                                       IClientSvcMajSecondaire* AClientSvcMaj,
                                       TGestionConnexionServeurAdministre* AConnexion)
      : FApplication(AApplication), FVersion(AVersion), FClientSvcMaj(AClientSvcMaj), FConnexion(AConnexion) {}
  bool Executer() override {
    // The connection pointer is only a key to search the list with. It is not dereferenced unless
    // found there, since the deadline may have destroyed the connection in the meantime.
    FApplication->RecevoirVersion(FConnexion, FVersion, FClientSvcMaj.Get());
    return true;
  }

private:
  TApplicationAdminServeurPourMaJ* FApplication;  // its queue goes before it does
  TypeVersion FVersion;
  TRef<IClientSvcMajSecondaire> FClientSvcMaj;
  TGestionConnexionServeurAdministre* FConnexion;  // the application's until it received the answer
};

// The traces of the updates, in the user's cache: only the user reads them.
String FichierTraceMiseAJour(IInformationApplication* AInformation) {
  String base;
  // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask. With it unset and HOME at /home/u,
  // the base is /home/u/.cache, and the file lies below it under Quorlin, the application kind,
  // Journaux and TracesMaj.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') base = Utf8VersChaine(cache);
  else if (const char* maison = std::getenv("HOME"); maison && *maison) base = Utf8VersChaine(maison) + u"/.cache";
  else base = u"/tmp";
  const String genre = AInformation ? AInformation->GetCodeGenre() : String();
  return base + u"/Quorlin/" + genre + u"/Journaux/TracesMaj/" + NomFichierTraceMiseAJour;
}

} // namespace detail_application_maj

using namespace detail_application_maj;

// ---------------------------------------------------------------------------

TGestionConnexionServeurAdministre::TGestionConnexionServeurAdministre(
    const TypeServeurAdministreADistance& AServeurAdministreADistance, TypeGenreApplicationQuorlin AGenreServeurCompatible,
    TApplicationAdminServeurPourMaJ* AApplicationAdminServeurPourMaJ, IGestionTraitementDiffere* AGestionTraitementDiffere,
    IInformationApplication* AInformationApplication, IAttente* AAttente, IRefJsonObject* AInfoProtection,
    IClientSvcMajSecondaire* AClientSvcMajSecondaire)
    : FServeurAdministreADistance(AServeurAdministreADistance),
      FApplicationAdminServeurPourMaJ(AApplicationAdminServeurPourMaJ),
      FGestionTraitementDiffere(AGestionTraitementDiffere), FInformationApplication(AInformationApplication),
      FAttente(AAttente), FInfoProtection(AInfoProtection), FClientSvcMajSecondaire(AClientSvcMajSecondaire) {
  // The identity a valid controller must show: the console's own name, product, version, platform
  // and country, but with the kind of the servers. NotifierConnexion compares each peer with it.
  FInfoAppServeurCompatible = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      AInformationApplication->GetNom(), AInformationApplication->GetProduit(), AGenreServeurCompatible,
      AInformationApplication->GetVersion(), AInformationApplication->GetPlateforme(),
      AInformationApplication->GetPaysDistribution(), 0));
}

TGestionConnexionServeurAdministre::~TGestionConnexionServeurAdministre() {
  // Unsubscribing comes first, so that closing the link below cannot report an error to a
  // connection being destroyed.
  Desabonner();
  if (FInterlocuteurLocal) {
    // An exception leaving a destructor would end the program, so a failed close is dropped and
    // the references are released all the same.
    try {
      if (auto* i = dynamic_cast<TInterlocuteurServiceCommunication*>(FInterlocuteurLocal.Get())) i->Fermer();
    } catch (const Exception&) {
    }
  }
  FInterlocuteurLocal = nullptr;
  FConnecteur = nullptr;
}

// Runs once from SignalerVersion and again from the destructor. The null subscriber makes the
// second call do nothing, and also covers a Demarrer that failed before subscribing.
void TGestionConnexionServeurAdministre::Desabonner() {
  if (!FAbonneInterlocuteur) return;
  static_cast<TAbonneInterlocuteurClientMaj*>(FAbonneInterlocuteur.Get())->Detacher();
  if (FInterlocuteurLocal) FInterlocuteurLocal->GetAbonnes()->Desabonner(FAbonneInterlocuteur.Get());
  FAbonneInterlocuteur = nullptr;
}

// Builds the link from the bottom up: address, timeout, TLS check, connector, then the
// interlocutor that reports events. A failure at any step may leave some members null, which the
// destructor accepts.
bool TGestionConnexionServeurAdministre::Demarrer() {
  try {
    const TypeAdresseSocket adresse = PremiereAdresseIPv4(
        ResoudreNomDns(FServeurAdministreADistance.AdresseServeur, IntToStr(int32_t(FServeurAdministreADistance.PortServeur)),
                       0, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp));
    TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>(KDelaiMaxRequetesMs));
    // The local reference ends with this method, while the member keeps the timeout object for as
    // long as the connection lives.
    FTimeout = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(KTypesClientsMaj, FAttente.Get(), timeout.Get()));
    // The controllers speak TLS only: the certificate must chain to the
    // trusted authorities or be the one pinned for the entry.
    TRef<IEpinglageCertificatServeur> epinglage(
        Nouveau<TEpinglageLectureSeule>(FServeurAdministreADistance.EmpreinteCertificat));
    TRef<TIdentificationTLSServeurAdministre> tls(Nouveau<TIdentificationTLSServeurAdministre>(
        FServeurAdministreADistance.AdresseServeur, epinglage.Get()));
    FConnecteur = TRef<IConnecteurServiceCommunication>(static_cast<IConnecteurServiceCommunication*>(
        Nouveau<TConnecteurClientSocket>(FAttente.Get(), adresse, fabrique.Get(), OptionConnecteurServeurAdministre, tls.Get())));
    TRef<TInterlocuteurServiceCommunication> interlocuteur(Nouveau<TInterlocuteurServiceCommunication>(
        KRolesMaj, FConnecteur.Get(), FInfoProtection.Get(), false, nullptr, nullptr));
    FInterlocuteurLocal = TRef<IInterlocuteur>(interlocuteur->CommeInterlocuteur());
    FAbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurClientMaj>(this));
    FInterlocuteurLocal->GetAbonnes()->Abonner(FAbonneInterlocuteur.Get(), false);
    // Activated last, with the subscriber in place: an event raised earlier would reach nobody,
    // and the controller would seem silent until the deadline.
    FConnecteur->Activer(true);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The reference carries the console's own version, so an update stays within its first two
// numbers. For a console at 7.3.1, a server at 7.3.4 counts, while one at 7.4.0 yields the empty
// version.
void TGestionConnexionServeurAdministre::NotifierConnexion(IInformationApplication* AInfoApp) {
  // Same name, product, kind, country and first two numbers: its version
  // counts; any other peer counts as no answer.
  SignalerVersion(MemeApplication(AInfoApp, FInfoAppServeurCompatible.Get(), 2) ? AInfoApp->GetVersion()
                                                                                : TypeVersion());
}

void TGestionConnexionServeurAdministre::NotifierErreur() { SignalerVersion(TypeVersion()); }

// Queues the single answer of this connection. A link that connects and then fails calls this
// twice, and the flag drops the second call, so the first result stands.
void TGestionConnexionServeurAdministre::SignalerVersion(const TypeVersion& AVersion) {
  if (FSignale) return;
  FSignale = true;
  // The answer is settled, so later events of the link are no longer wanted while the task waits
  // in the queue.
  Desabonner();
  TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereSignalementVersion>(FApplicationAdminServeurPourMaJ, AVersion,
                                                                          FClientSvcMajSecondaire.Get(), this));
  FGestionTraitementDiffere->Ajouter(t.Get(), true);
}

// ---------------------------------------------------------------------------

TApplicationAdminServeurPourMaJ::TApplicationAdminServeurPourMaJ(IInformationApplication* AInformationApplication,
                                                                 TypeGenreApplicationQuorlin AApplicationCompatible,
                                                                 TypeHorlogeTicks AHorloge)
    : TApplicationQuorlinVcl(AInformationApplication, nullptr, false), FApplicationCompatible(AApplicationCompatible),
      FVersionActuelle(AInformationApplication ? AInformationApplication->GetVersion() : TypeVersion()),
      FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

// Cleared by hand while the other members still exist. Left to the implicit order, the list would
// be destroyed after FTraces, which is declared later.
TApplicationAdminServeurPourMaJ::~TApplicationAdminServeurPourMaJ() { FListeConnexionServeurAdministre.clear(); }

// The base class goes first, and the four extensions fetched next must be registered by then. The
// order below follows the dependencies: settings and sessions exist before the update client that
// is built on them.
void TApplicationAdminServeurPourMaJ::Initialiser() {
  TApplicationQuorlinVcl::Initialiser();
  TRef<IAttente> attente;
  TRef<IDossierSpecial> dossier;
  TRef<IInformationApplication> information;
  TRef<IListePersistanceParametresApplicatif> persistances;
  GetExtension(attente, false);
  GetExtension(dossier, false);
  GetExtension(information, false);
  GetExtension(persistances, false);

  // Two stores with separate uses: the versioned one is handed to the update client, and the
  // application one is where the server list is read from.
  TRef<IPersistanceParametresApplicatif> versionne(TPersistanceParametresApplicatif::CreateDansDossier(
      information.Get(), dossier.Get(), TypeNiveauDossierSpecial::NDS_AppliVersionnee, String(), nullptr));
  TRef<IPersistanceParametresApplicatif> application(
      TPersistanceParametresApplicatif::CreatePourApplication(information.Get(), dossier.Get(), nullptr));
  persistances->Ajouter(versionne.Get());
  persistances->Ajouter(application.Get());

  FTraces = std::make_unique<TTraceSimple>(NomTraceMiseAJour, FichierTraceMiseAJour(information.Get()), true, 1, true);
  if (TLigneDeCommande::ParametrePresent(u"traces")) FTraces->Activer(1);
  FTraces->FormatterEtTracer(Res(RS_LancementMiseAJour_SS),
                             {information->GetTitreApplication() + u" " + information->TexteVersion(4, {}),
                              dossier->GetDossierTravail()},
                             1);

  // Made before the update client, which receives it as its HTTP configuration.
  TRef<ISessionsClientsHttp> sessions(TSessionsClientsHttp::Creer(information.Get(), dossier.Get(), false).Get());
  AjouterExtension(ISessionsClientsHttp::IID, sessions.Get());

  TRef<IGestionArretApp> arret(Nouveau<TGestionArretAppBoucle>(Boucle()));
  TRef<TClientSvcMajNonGraphiqueSecondaire> client =
      CreerClientSvcMajConsole(information.Get(), attente.Get(), versionne.Get(), sessions.Get(), arret.Get());
  // One object is registered under two identifiers, so Finaliser has to remove both. The inner
  // cast selects the interface that comes through TClientSvcMaj.
  AjouterExtension(IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(client.Get())));
  AjouterExtension(IClientSvcMajSecondaire::IID, static_cast<IClientSvcMajSecondaire*>(client.Get()));

  TRef<IGestionTraitementDiffere> file(Nouveau<TGestionTraitementDiffere>());
  AjouterExtension(IGestionTraitementDiffere::IID, file.Get());

  TRef<IListeServeursAdministresADistance> liste(
      Nouveau<TListeServeursAdministresADistance>(application.Get(), nullptr, std::vector<uint16_t>()));
  AjouterExtension(IListeServeursAdministresADistance::IID, liste.Get());
}

void TApplicationAdminServeurPourMaJ::Demarrer() {
  TApplicationQuorlinVcl::Demarrer();
  TRef<IAttente> attente;
  TRef<IClientSvcMajSecondaire> client;
  TRef<IGestionTraitementDiffere> file;
  TRef<IInformationApplication> information;
  TRef<IListeServeursAdministresADistance> liste;
  GetExtension(attente, false);
  GetExtension(client, false);
  GetExtension(file, false);
  GetExtension(information, false);
  GetExtension(liste, false);
  // Started ahead of the connections, because the last answer makes RecevoirVersion wait for this
  // client's link with the update service.
  client->Demarrer();
  TRef<IRefJsonObject> identite = TUtilitaireInfoProtection::ConstruireInfoStd(information.Get());
  // Every entry, whether or not the console works in remote mode.
  for (const TypeServeurAdministreADistance& serveur : liste->GetServeurs()) {
    FTraces->FormatterEtTracer(Res(RS_DemarrageConnexion_SS),
                               {serveur.AdresseServeur, IntToStr(int32_t(serveur.PortServeur))}, 1);
    FTraces->Tracer(Res(RS_LancementDeLaMiseAJour), 1);
    auto connexion = std::make_unique<TGestionConnexionServeurAdministre>(
        serveur, FApplicationCompatible, this, file.Get(), information.Get(), attente.Get(), identite.Get(),
        client.Get());
    // A connection that cannot start is destroyed at the end of the turn and is never waited for.
    // With three entries of which one cannot be resolved, two answers are expected.
    if (connexion->Demarrer()) FListeConnexionServeurAdministre.push_back(std::move(connexion));
  }
  // Either the list has no entry or no link could be started. No answer would ever come to end the
  // loop, so it ends here, before any timer exists.
  if (FListeConnexionServeurAdministre.empty()) {
    Terminer();
    return;
  }
  // A controller that neither answers nor fails would keep the launcher
  // waiting for ever.
  FEcheance = FHorloge() + DelaiReponsesServeursMs;
  // The timer only triggers the check; the decision rests on FHorloge, which the constructor's
  // caller may supply. Started at tick 5000, the deadline is tick 35000.
  FMinuterieDelai = Boucle().AjouterMinuterie(KPeriodeVerificationDelaiMs, [this] { VerifierDelai(); });
}

void TApplicationAdminServeurPourMaJ::VerifierDelai() {
  // The flag keeps a second tick from posting the end again, and an empty list means that every
  // controller has answered.
  if (FDelaiEcoule || FListeConnexionServeurAdministre.empty() || FHorloge() < FEcheance) return;
  FDelaiEcoule = true;
  // Out of the timer's own call: the end removes it.
  Boucle().Poster([this] {
    FTraces->FormatterEtTracer(Res(RS_DelaiReponsesDepasse_D), {int64_t(FListeConnexionServeurAdministre.size())}, 1);
    // Reaching the deadline ends the run without an update, whatever FMeilleureVersion holds by
    // then. Tasks still queued for these connections will no longer find them in the list.
    FListeConnexionServeurAdministre.clear();
    Terminer();
  });
}

// May be called with or without a running timer: zero means none, and resetting it avoids removing
// the same timer twice. Quitter asks the loop to end, and the connections are released later, in
// Arreter.
void TApplicationAdminServeurPourMaJ::Terminer() {
  if (FMinuterieDelai) Boucle().SupprimerMinuterie(FMinuterieDelai);
  FMinuterieDelai = 0;
  Boucle().Quitter();
}

// Each answer removes its connection, and only the one that empties the list decides. For a
// console at 7.3.1 receiving 7.3.4, then nothing, then 7.3.2, the third answer starts the update
// to 7.3.4.
void TApplicationAdminServeurPourMaJ::RecevoirVersion(TGestionConnexionServeurAdministre* AConnexion,
                                                      const TypeVersion& AVersion, IClientSvcMajSecondaire* AClientSvcMaj) {
  FTraces->FormatterEtTracer(Res(RS_ReceptionVersion_S), {AVersion.EnChaine(u".")}, 1);
  auto it = std::find_if(FListeConnexionServeurAdministre.begin(), FListeConnexionServeurAdministre.end(),
                         [&](const auto& C) { return C.get() == AConnexion; });
  // A connection already given up on (the deadline passed).
  if (it == FListeConnexionServeurAdministre.end()) return;
  // This destroys the connection and closes its link, so AConnexion must not be used below.
  FListeConnexionServeurAdministre.erase(it);
  // An intermediate version is only taken by a console that is one itself.
  if (FMeilleureVersion < AVersion &&
      (EstVersionIntermediaire(FVersionActuelle) || !EstVersionIntermediaire(AVersion)))
    FMeilleureVersion = AVersion;
  if (!FListeConnexionServeurAdministre.empty()) return;
  // Every controller has answered. The deadline must not cut short the update that may start
  // below, so its timer goes first.
  if (FMinuterieDelai) Boucle().SupprimerMinuterie(FMinuterieDelai);
  FMinuterieDelai = 0;
  // The comparison is strict: a console already at the best version ends without calling the
  // update service.
  if (!(FMeilleureVersion > FVersionActuelle) || !AClientSvcMaj) {
    Terminer();
    return;
  }
  FTraces->FormatterEtTracer(Res(RS_MeilleureVersion_S), {FMeilleureVersion.EnChaine(u".")}, 1);
  try {
    // The answers may come before the link with the update service: the
    // update would be lost in silence.
    AClientSvcMaj->AttendreConnexionServiceMaj();
    // On success the loop is left running for the update to proceed. A refusal ends it here, since
    // no connection or timer remains that could do so.
    if (!AClientSvcMaj->MettreAJourVersVersion(FMeilleureVersion, true, true)) Terminer();
  } catch (const Exception& e) {
    // Without this the launcher would stay in its loop for good: the list is empty and the timer
    // is already removed.
    Terminer();
    FTraces->FormatterEtTracer(Res(RS_Exception_S), {e.Message()}, 1);
  }
}

void TApplicationAdminServeurPourMaJ::Arreter() {
  // While the loop's quit request stands every wait gives up at once: the
  // links below would never see their own end.
  Boucle().AnnulerQuitter();
  TRef<IClientSvcMaj> client;
  if (GetExtension(client, true)) client->Arreter();
  TRef<IGestionTraitementDiffere> file;
  // Stopped before the list is cleared, because its tasks point to the connections. The extensions
  // are tested here, so a missing one is simply skipped.
  if (GetExtension(file, true)) file->Arreter();
  FListeConnexionServeurAdministre.clear();
  TApplicationQuorlinVcl::Arreter();
}

void TApplicationAdminServeurPourMaJ::Finaliser() {
  // Has an effect only if Arreter did not already empty the list. The connections hold references
  // to the client and the queue, so they go before those extensions are removed.
  FListeConnexionServeurAdministre.clear();
  SupprimerExtension(IClientSvcMajSecondaire::IID);
  SupprimerExtension(IClientSvcMaj::IID);
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IListeServeursAdministresADistance::IID);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  TApplicationQuorlinVcl::Finaliser();
  // Released last, so tracing stays possible during the whole shutdown; Traces() returns null from
  // here on.
  FTraces.reset();
}

namespace {
// Being local to the function, the object is built on the first call, so a factory can be set even
// while other static objects are being initialised.
TypeFabriqueClientSvcMajConsole& FabriqueClientSvcMaj() {
  static TypeFabriqueClientSvcMajConsole fabrique;
  return fabrique;
}
} // namespace

// Replaces any earlier factory. Initialiser above does not consult it: the update launcher calls
// CreerClientSvcMajConsole directly.
void DefinirFabriqueClientSvcMajConsole(TypeFabriqueClientSvcMajConsole AFabrique) {
  FabriqueClientSvcMaj() = std::move(AFabrique);
}

// The function is empty until one has been set, and calling an empty std::function throws
// std::bad_function_call, so test it before use. The reference also follows later changes.
const TypeFabriqueClientSvcMajConsole& FabriqueClientSvcMajConsole() { return FabriqueClientSvcMaj(); }

// Builds the client in two layers: a low-level one that receives the settings, HTTP configuration
// and stop handler, and the secondary one wrapped around it, which is what the caller gets.
TRef<TClientSvcMajNonGraphiqueSecondaire> CreerClientSvcMajConsole(IInformationApplication* AInformation,
                                                                   IAttente* AAttente,
                                                                   IPersistanceParametresApplicatif* AParametres,
                                                                   IConfigClientsHttp* AClientsHttp,
                                                                   IGestionArretApp* AArret) {
  const TypeParamClientSvcMaj parametres{{TypeOptionSvcMaj::osmMajAutomatique}, 0, true};
  TRef<TClientBasNiveauSvcMajNonGraphique> basNiveau(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
      AInformation, AAttente, AParametres, AClientsHttp, parametres, nullptr, AArret));
  return TRef<TClientSvcMajNonGraphiqueSecondaire>(Nouveau<TClientSvcMajNonGraphiqueSecondaire>(basNiveau.Get()));
}

} // namespace Quorlin
