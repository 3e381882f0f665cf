/*
 * Runs an HTTP listener on its own I/O thread and brings its requests to the main thread. The
 * sequencer receives the platform server's events and passes them to two proxies, which answer at
 * once or queue notices and steps under a lock and wake the main thread. There, Traiter takes both
 * queues over, tells the subscribers, runs the steps and signals each exchange back for sending.
 * Bodies that need preparing pass first through a small pool of workers. SetActif starts or stops
 * the thread and waits for the outcome through a temporary subscriber.
 */
#include "http/server/ServeurHttp.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/OptionsLibrairies.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/rtl/ErreurSysteme.h"
#include "security/Certificat.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quorlin {

QL_RESSOURCE(ServeurHttp, RS_TraceReponsePrete, u"Réponse prête à être envoyée")
QL_RESSOURCE(ServeurHttp, RS_TraceRequeteAbandonnee, u"Requête abandonnée car la connexion est fermée")
QL_RESSOURCE(ServeurHttp, RS_TraceReponseEnvoyee_D, u"Réponse envoyée (%d octets)")

namespace DetailServeurHttp {

class TParamTraiterFinInitialisation : public TParamAbonneSequenceurServeurHttp {
  QL_CLASSE(TParamTraiterFinInitialisation, TParamAbonneSequenceurServeurHttp)
public:
  void InvoquerAbonne(IAbonneSequenceurServeurHttp* AAbonne) override { AAbonne->TraiterFinInitialisation(); }
};

class TParamTraiterTrace : public TParamAbonneSequenceurServeurHttp {
  QL_CLASSE(TParamTraiterTrace, TParamAbonneSequenceurServeurHttp)
public:
  explicit TParamTraiterTrace(const String& ATexte) : FTexte(ATexte) {}
  void InvoquerAbonne(IAbonneSequenceurServeurHttp* AAbonne) override { AAbonne->TraiterTrace(FTexte); }

private:
  // Held by value: the notice is delivered later, on another thread, when the caller's string may
  // be gone.
  String FTexte;
};

class TParamTraiterErreur : public TParamAbonneSequenceurServeurHttp {
  QL_CLASSE(TParamTraiterErreur, TParamAbonneSequenceurServeurHttp)
public:
  explicit TParamTraiterErreur(const String& ATexte) : FTexte(ATexte) {}
  void InvoquerAbonne(IAbonneSequenceurServeurHttp* AAbonne) override { AAbonne->TraiterErreur(FTexte); }

private:
  String FTexte;
};

// One step of a request, headers or body, queued for the main thread. Traiter calls
// InvoquerGestion, then Completer. FCorps starts as the kind of step asked for and turns true when
// the header step goes on to the body in the same pass.
class TParamTraiterEtapeRequete : public TParamGestionServeurHttp {
  QL_CLASSE(TParamTraiterEtapeRequete, TParamGestionServeurHttp)
public:
  TParamTraiterEtapeRequete(TSequenceurServeurHttp* ASequenceur, TEchangeServeurHttp* AEchange, bool ACorps)
      : FSequenceur(ASequenceur), FEchange(AEchange), FCorps(ACorps) {}
  bool InvoquerGestion(IGestionServeurHttp* AGestion) override {
    if (FCorps) {
      AGestion->TraiterCorpsRequete(FEchange);
      return true;
    }
    AGestion->TraiterEntetesRequete(FEchange);
    // A body that came with the head, left unanswered by the header step,
    // is processed in the same pass: one crossing of threads, not two.
    TRequeteHttpBrute& r = FEchange->Requete;
    // A status of 0 means that the header step gave no answer, so the body step still has to. With
    // any other status the joined body is left alone.
    if (r.CorpsJoint && !r.CorpsRefuse && FEchange->StatutReponse() == 0) {
      // The limit is read after the header step, which may have set it for this request. With
      // TailleMaxCorps at 1000, a joined body of 1500 bytes is dropped and marked refused; the
      // body step still runs, and finds CorpsRefuse set and Corps empty.
      if (static_cast<int64_t>(r.Corps.size()) > FEchange->TailleMaxCorps) {
        r.CorpsRefuse = true;
        r.Corps.clear();
        // clear() keeps the capacity; this asks for the memory of the refused body to be given
        // back now rather than with the exchange.
        r.Corps.shrink_to_fit();
      }
      // Both marks are set before the call, so that if the body step throws, Completer still
      // treats this as the last step.
      FCorps = true;
      FEchange->CorpsTraite = true;
      AGestion->TraiterCorpsRequete(FEchange);
    }
    return true;
  }
  // Runs after InvoquerGestion whether it succeeded or threw, since the exchange stays suspended
  // until it is signalled.
  void Completer() override {
    if (FCorps) FSequenceur->TracerTexte(Res(RS_TraceReponsePrete));
    // After this step the response goes out, with no step of the main
    // thread left.
    const TRequeteHttpBrute& r = FEchange->Requete;
    // When the header step leaves the status at 0 and no body has been processed or refused, the
    // body is still to come and a second step will follow: ApresDerniereEtape must then wait for
    // that one.
    if (FCorps || FEchange->StatutReponse() != 0 || r.CorpsRefuse || FEchange->CorpsTraite)
      FEchange->ApresDerniereEtape();
    // Comes last, because it hands the exchange back to the platform server; nothing here may
    // touch FEchange afterwards.
    FSequenceur->Signaler(FEchange);
  }
  TEchangeServeurHttp* Echange() const override { return FEchange; }

private:
  TSequenceurServeurHttp* FSequenceur;
  TEchangeServeurHttp* FEchange;
  bool FCorps;
};

// A cancellation travels through the same queue as the request steps, so that the main thread is
// the one to empty its own list of steps. It carries no exchange.
class TParamAnnulerTraitementsEnCours : public TParamGestionServeurHttp {
  QL_CLASSE(TParamAnnulerTraitementsEnCours, TParamGestionServeurHttp)
public:
  bool InvoquerGestion(IGestionServeurHttp* AGestion) override {
    AGestion->AnnulerTraitementsEnCours();
    return true;
  }
  // There is no request to notify when this step is itself discarded by another cancellation.
  void NotifierAnnulation() override {}
};

// The thread's stand-in for the subscriber: every call becomes a notice.
class TProxyAbonneThreadServeurHttp : public TImplemente<TObjetInterfacable, IAbonneSequenceurServeurHttp> {
  QL_CLASSE(TProxyAbonneThreadServeurHttp, TObjetInterfacable)
public:
  explicit TProxyAbonneThreadServeurHttp(TThreadServeurHttp* AThread) : FThread(AThread) {}
  void TraiterFinInitialisation() override { FThread->AjouterNotification(new TParamTraiterFinInitialisation()); }
  // A trace waits for the next wake-up of the main thread: one per response
  // would double the wake-ups under load (a long line of them wakes it).
  void TraiterTrace(const String& ATexte) override {
    FThread->AjouterNotification(new TParamTraiterTrace(ATexte), false);
  }
  void TraiterErreur(const String& ATexte) override { FThread->AjouterNotification(new TParamTraiterErreur(ATexte)); }

private:
  TThreadServeurHttp* FThread;
};

// The thread's stand-in for the main thread's processing: every step is
// queued, and stays pending until the main thread completes it.
class TProxyGestionThreadServeurHttp : public TImplemente<TObjetInterfacable, IGestionOverlappedServeurHttp> {
  QL_CLASSE(TProxyGestionThreadServeurHttp, TObjetInterfacable)
public:
  TProxyGestionThreadServeurHttp(TThreadServeurHttp* AThread, TServeurHttp* AServeur)
      : FThread(AThread), FServeur(AServeur) {}
  // Set after construction, because the sequencer takes this proxy as a constructor argument. It
  // must be done before the thread starts, since the queued steps carry this pointer and Completer
  // uses it.
  void SetSequenceur(TSequenceurServeurHttp* ASequenceur) { FSequenceur = ASequenceur; }
  bool TraiterEntetesRequete(TEchangeServeurHttp* AEchange) override {
    // First chance to answer without crossing threads. Returning true tells the sequencer to
    // signal the exchange itself; returning false means that the queued step will do so from
    // Completer. With no server given, the step is queued directly.
    if (FServeur) {
      bool repondu = false;
      try {
        repondu = FServeur->RepondreSurThreadReseau(AEchange);
      } catch (const Exception& e) {
        // A failure counts as an answer: the client gets a server error, the step is not queued a
        // second time for the main thread, and the exception does not reach the I/O loop.
        AEchange->DefinirErreurServeur(e.Message());
        repondu = true;
      } catch (const std::exception& e) {
        AEchange->DefinirErreurServeur(U(e.what()));
        repondu = true;
      }
      if (repondu) return true;
    }
    FThread->AjouterTraitement(new TParamTraiterEtapeRequete(FSequenceur, AEchange, false));
    return false;
  }
  bool TraiterCorpsRequete(TEchangeServeurHttp* AEchange) override {
    // The step belongs to whichever queue receives it. A step that goes through preparation
    // reaches the main thread's queue only when a worker has finished with it.
    auto* etape = new TParamTraiterEtapeRequete(FSequenceur, AEchange, true);
    // A refused body is never read: nothing to prepare.
    if (AEchange->PreparationCorps && !AEchange->Requete.CorpsRefuse)
      FThread->AjouterPreparation(etape);
    else
      FThread->AjouterTraitement(etape);
    return false;
  }
  void AnnulerTraitementsEnCours() override { FThread->AjouterTraitement(new TParamAnnulerTraitementsEnCours()); }

private:
  TThreadServeurHttp* FThread;
  TServeurHttp* FServeur;
  TSequenceurServeurHttp* FSequenceur = nullptr;
};

bool EgalSansCasseAscii(StringView A, StringView B) { return SameText(A, B); }

// A few workers, and the cores of the process for the rest of the server.
size_t MaxOuvriersServeurHttp() {
  // Counts the cores this process may run on, not those of the machine. If the call fails, n stays
  // at 1 and a single worker is allowed.
  cpu_set_t coeurs;
  CPU_ZERO(&coeurs);
  size_t n = 1;
  if (sched_getaffinity(0, sizeof coeurs, &coeurs) == 0) n = static_cast<size_t>(CPU_COUNT(&coeurs));
  // One core is left to the other threads, within 1 to 4 workers: 8 cores give 7, cut to 4; 3
  // cores give 2; 1 core gives 1.
  return std::clamp<size_t>(n > 1 ? n - 1 : 1, 1, 4);
}

} // namespace DetailServeurHttp

using namespace DetailServeurHttp;

// ---------------------------------------------------------------- prefix

bool TypePrefixeUrlHttp::Lire(StringView APrefixe, TypePrefixeUrlHttp& AResultat) {
  const std::string t = U8(APrefixe);
  const size_t schema = t.find("://");
  if (schema == std::string::npos) return false;
  const std::string nomSchema = t.substr(0, schema);
  if (EgalSansCasseAscii(U(nomSchema), u"http"))
    AResultat.Https = false;
  else if (EgalSansCasseAscii(U(nomSchema), u"https"))
    AResultat.Https = true;
  else
    return false;
  size_t p = schema + 3;
  size_t finHote;
  // A bracketed host is cut at its closing bracket, because the colons of an IPv6 address would
  // otherwise be taken for the start of the port.
  if (p < t.size() && t[p] == '[') {
    finHote = t.find(']', p);
    if (finHote == std::string::npos) return false;
    AResultat.Hote = t.substr(p + 1, finHote - p - 1);
    ++finHote;
  } else {
    finHote = t.find_first_of(":/", p);
    if (finHote == std::string::npos) finHote = t.size();
    AResultat.Hote = t.substr(p, finHote - p);
  }
  if (AResultat.Hote.empty()) return false;
  p = finHote;
  AResultat.Port = AResultat.Https ? 443 : 80;
  if (p < t.size() && t[p] == ':') {
    const size_t finPort = t.find('/', p);
    const std::string port = t.substr(p + 1, (finPort == std::string::npos ? t.size() : finPort) - p - 1);
    // Digits only, five at most, so std::stoi can neither throw nor overflow: "99999" is
    // converted, then refused by the 65535 test. A colon with nothing after it is refused too.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(port);
    if (n > 65535) return false;
    AResultat.Port = static_cast<uint16_t>(n);
    p = finPort == std::string::npos ? t.size() : finPort;
  }
  AResultat.Chemin = U(t.substr(p));
  if (AResultat.Chemin.empty()) AResultat.Chemin = u"/";
  return AResultat.Chemin[0] == u'/';
}

// ---------------------------------------------------------------- sequencer

TSequenceurServeurHttp::TSequenceurServeurHttp(const String& APrefixeUrl, const TConfigServeurHttpPlateforme& AConfig,
                                               IFabriqueEchangesServeurHttp* AFabrique,
                                               IAbonneSequenceurServeurHttp* AAbonne,
                                               IGestionOverlappedServeurHttp* AGestion)
    : FPrefixeUrl(APrefixeUrl), FFabriqueEchanges(AFabrique), FAbonne(AAbonne), FGestion(AGestion),
      FServeur(AConfig, this) {}

// Finaliser has normally run at the end of the thread; a second call finds an empty list and does
// nothing.
TSequenceurServeurHttp::~TSequenceurServeurHttp() { Finaliser(); }

String TSequenceurServeurHttp::TexteErreur(int32_t ACode, const String& AMessage, const String& AAppel) {
  return Format(Res(RS_ErreurServeurHttp_DSS), {ACode, AMessage, AAppel});
}

// Reports its outcome to the subscriber as well as by its result: TraiterFinInitialisation on
// success, TraiterErreur on failure. On false the caller must not enter the loop.
bool TSequenceurServeurHttp::Initialiser() {
  int32_t code = 0;
  std::string appel, message;
  // A port the process does not bind by itself needs a reservation that
  // opens the prefix to it.
  if (!ProcessusPeutEcouterSurUrl(FPrefixeUrl)) {
    // Read again only to name the port in the message.
    TypePrefixeUrlHttp prefixe;
    TypePrefixeUrlHttp::Lire(FPrefixeUrl, prefixe);
    FAbonne->TraiterErreur(Format(Res(RS_PortPrivilegieSansReservation_DDS),
                                  {static_cast<int32_t>(prefixe.Port),
                                   static_cast<int32_t>(PremierPortNonPrivilegie()), FPrefixeUrl}));
    return false;
  }
  if (FServeur.Ouvrir(code, appel, message)) {
    FAbonne->TraiterFinInitialisation();
    return true;
  }
  String texte = TexteErreur(code, U(message), U(appel));
  // Permission denied, address in use and address not available usually come from the
  // configuration, so the message then adds the possible reasons for this prefix.
  if (code == EACCES || code == EADDRINUSE || code == EADDRNOTAVAIL)
    texte += u"\r\n" + Format(Res(RS_RaisonsPossibles_S), {FPrefixeUrl});
  FAbonne->TraiterErreur(texte);
  return false;
}

void TSequenceurServeurHttp::Boucler() { FServeur.Executer(); }

void TSequenceurServeurHttp::Finaliser() {
  std::set<TEchangeServeurHttp*> restants;
  {
    // The list is taken under the lock and the exchanges are freed outside it, so the factory's
    // code never runs from here with FVerrouEchanges held.
    std::lock_guard<std::mutex> verrou(FVerrouEchanges);
    restants.swap(FListeEchanges);
  }
  for (TEchangeServeurHttp* e : restants) FFabriqueEchanges->LibererEchange(e);
}

void TSequenceurServeurHttp::DemanderArret() {
  // Posted to the platform server rather than done on the calling thread. The cancellation is
  // queued for the main thread before the server is told to stop.
  FServeur.Poster([this] {
    FGestion->AnnulerTraitementsEnCours();
    FServeur.DemanderArret();
  });
}

void TSequenceurServeurHttp::Signaler(TEchangeServeurHttp* AEchange) { FServeur.Continuer(AEchange); }

TEchangeHttpPlateforme* TSequenceurServeurHttp::CreerEchange() {
  TEchangeServeurHttp* e = FFabriqueEchanges->CreerEchange();
  std::lock_guard<std::mutex> verrou(FVerrouEchanges);
  // Registered so that Finaliser can free the exchanges still alive when the loop ends.
  FListeEchanges.insert(e);
  return e;
}

void TSequenceurServeurHttp::LibererEchange(TEchangeHttpPlateforme* AEchange) {
  auto* e = static_cast<TEchangeServeurHttp*>(AEchange);
  {
    std::lock_guard<std::mutex> verrou(FVerrouEchanges);
    // Removal from the list decides who frees: an exchange already released, or taken by
    // Finaliser, is no longer in it and is left alone, which prevents a double free.
    if (FListeEchanges.erase(e) == 0) return;
  }
  FFabriqueEchanges->LibererEchange(e);
}

void TSequenceurServeurHttp::EntetesRecus(TEchangeHttpPlateforme* AEchange) {
  auto* e = static_cast<TEchangeServeurHttp*>(AEchange);
  // True means answered on this thread, so it is signalled at once. On false, signalling here as
  // well would resume the exchange before the main thread has answered.
  if (FGestion->TraiterEntetesRequete(e)) Signaler(e);
}

void TSequenceurServeurHttp::CorpsRecu(TEchangeHttpPlateforme* AEchange) {
  auto* e = static_cast<TEchangeServeurHttp*>(AEchange);
  if (FGestion->TraiterCorpsRequete(e)) Signaler(e);
}

void TSequenceurServeurHttp::EchangeAbandonne(TEchangeHttpPlateforme*) {
  FAbonne->TraiterTrace(Res(RS_TraceRequeteAbandonnee));
}

void TSequenceurServeurHttp::ReponseEnvoyee(TEchangeHttpPlateforme*, int32_t ACode, uint64_t AOctets) {
  // Only a positive code is looked up as a system error. Another non-zero code, such as -1, is
  // shown as it is, with the text of EIO.
  if (ACode != 0)
    FAbonne->TraiterTrace(TexteErreur(ACode, TexteErreurSysteme(ACode > 0 ? ACode : EIO), u"send"));
  else
    FAbonne->TraiterTrace(Format(Res(RS_TraceReponseEnvoyee_D), {static_cast<int64_t>(AOctets)}));
}

void TSequenceurServeurHttp::Tracer(const std::string& ATexte) { TracerTexte(U(ATexte)); }

void TSequenceurServeurHttp::TracerTexte(const String& ATexte) { FAbonne->TraiterTrace(ATexte); }

// ---------------------------------------------------------------- thread

TThreadServeurHttp::TThreadServeurHttp(IReveilThread* AReveil, const String& AUrl,
                                       const TConfigServeurHttpPlateforme& AConfig,
                                       IFabriqueEchangesServeurHttp* AFabrique, TServeurHttp* AServeur)
    : TQLThread(AReveil, false), FReveil(AReveil), FMaxOuvriers(MaxOuvriersServeurHttp()) {
  // Order matters: the sequencer needs both proxies, and the processing proxy then needs the
  // sequencer.
  FProxyAbonne = Nouveau<TProxyAbonneThreadServeurHttp>(this);
  auto* gestion = Nouveau<TProxyGestionThreadServeurHttp>(this, AServeur);
  FProxyGestion = gestion;
  TypePrefixeUrlHttp prefixe;
  TypePrefixeUrlHttp::Lire(AUrl, prefixe);
  // The thread works on its own copy, with scheme, host and port taken from the URL. Later changes
  // to the server's settings therefore wait for the next start.
  TConfigServeurHttpPlateforme config = AConfig;
  config.Https = prefixe.Https;
  config.Hote = prefixe.Hote;
  config.Port = prefixe.Port;
  FSequenceur = std::make_unique<TSequenceurServeurHttp>(AUrl, config, AFabrique, FProxyAbonne.Get(),
                                                         FProxyGestion.Get());
  gestion->SetSequenceur(FSequenceur.get());
}

TThreadServeurHttp::~TThreadServeurHttp() {
  WaitFor();
  // The I/O has ended, so no exchange is with a worker: the workers only
  // have to leave (one may still be waking the main thread).
  ArreterOuvriers();
  FSequenceur.reset();
  // Emptied only after the workers have been joined, since a worker's last act on a step is to
  // push it onto FPileTraitements.
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  FPileNotifications.Vider(true);
  FPileTraitements.Vider(true);
}

void TThreadServeurHttp::Execute() {
  try {
    if (FSequenceur->Initialiser()) FSequenceur->Boucler();
  } catch (...) {
    // The exchanges are freed on the failing path too. The exception then goes on, to be collected
    // by Traiter once the thread has finished and reported to the subscribers.
    FSequenceur->Finaliser();
    throw;
  }
  FSequenceur->Finaliser();
}

void TThreadServeurHttp::AjouterNotification(TParamAbonneSequenceurServeurHttp* ANotification, bool AReveiller) {
  bool reveiller;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FPileNotifications.Empiler(ANotification);
    // A single wake-up is outstanding at a time; RecupererParamPourService clears the mark. The
    // counter moves only for notices that do not ask for a wake-up, and reaching the limit makes
    // such a notice wake the main thread after all.
    reveiller = (AReveiller || ++FNbNotifications >= NbMaxNotificationsEnAttente) && !FReveilDemande;
    if (reveiller) FReveilDemande = true;
  }
  // Done outside the lock, so that the main thread does not wake only to wait for
  // FSectionCritique.
  if (reveiller && FReveil) FReveil->Reveiller();
}

// Called from the I/O thread and from the workers. A step always needs the main thread, so it asks
// for a wake-up unless one is already pending.
void TThreadServeurHttp::AjouterTraitement(TParamGestionServeurHttp* ATraitement) {
  bool reveiller;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FPileTraitements.Empiler(ATraitement);
    reveiller = !FReveilDemande;
    FReveilDemande = true;
  }
  if (reveiller && FReveil) FReveil->Reveiller();
}

// A worker that prepares the bodies of the steps it is given, then hands
// each step to the main thread.
class TThreadServeurHttp::TOuvrierServeurHttp : public TThread {
  QL_CLASSE(TOuvrierServeurHttp, TThread)
public:
  explicit TOuvrierServeurHttp(TThreadServeurHttp* AThread) : FThread(AThread) {}
  // Joins the worker before its members go. It returns only if the worker can leave, so
  // FArretOuvriers must be set first.
  ~TOuvrierServeurHttp() override { WaitFor(); }

protected:
  void Execute() override {
    // False on the first call, because AjouterPreparation already counted the new worker as free;
    // counting it again would make the pool look larger than it is.
    bool libre = false;
    while (TParamGestionServeurHttp* etape = FThread->PreparationSuivante(libre)) {
      libre = true;
      TEchangeServeurHttp* e = etape->Echange();
      try {
        e->PreparationCorps->Preparer(e->Requete);
      } catch (...) {
        // The handler does at the step what could not be done here.
      }
      // From here the step belongs to the main thread, which may already have completed and
      // deleted it: neither etape nor e may be used any more.
      FThread->AjouterTraitement(etape);
    }
  }

private:
  TThreadServeurHttp* FThread;
};

void TThreadServeurHttp::AjouterPreparation(TParamGestionServeurHttp* ATraitement) {
  TOuvrierServeurHttp* nouveau = nullptr;
  {
    std::lock_guard<std::mutex> verrou(FVerrouPreparations);
    FPreparations.push_back(ATraitement);
    // The queue size includes the step just added, and steps not yet taken each claim a free
    // worker. With 1 free worker and 2 steps waiting, a second worker is created if the maximum
    // allows; with 2 free, none is.
    if (FOuvriersLibres < FPreparations.size() && FOuvriers.size() < FMaxOuvriers) {
      FOuvriers.push_back(std::make_unique<TOuvrierServeurHttp>(this));
      nouveau = FOuvriers.back().get();
      ++FOuvriersLibres;
    }
  }
  FPreparationsEnAttente.notify_one();
  // Started outside the lock, which the worker takes first thing. The pointer stays valid, as
  // ArreterOuvriers, which empties FOuvriers, is called only after the I/O thread has ended.
  if (nouveau) nouveau->Start();
}

TParamGestionServeurHttp* TThreadServeurHttp::PreparationSuivante(bool ALibere) {
  std::unique_lock<std::mutex> verrou(FVerrouPreparations);
  if (ALibere) ++FOuvriersLibres;
  // The condition is tested under the lock, so a step or a stop announced before the wait begins
  // is not missed.
  FPreparationsEnAttente.wait(verrou, [this] { return FArretOuvriers || !FPreparations.empty(); });
  // The stop takes effect only on an empty queue: a worker woken by it still takes the steps that
  // remain, and null is its signal to leave.
  if (FPreparations.empty()) return nullptr;
  TParamGestionServeurHttp* etape = FPreparations.front();
  FPreparations.pop_front();
  --FOuvriersLibres;
  return etape;
}

void TThreadServeurHttp::ArreterOuvriers() {
  std::vector<std::unique_ptr<TOuvrierServeurHttp>> ouvriers;
  {
    std::lock_guard<std::mutex> verrou(FVerrouPreparations);
    FArretOuvriers = true;
    // Taken out under the lock but joined after it: a worker needs this same lock to see the stop,
    // so joining while holding it would block both.
    ouvriers.swap(FOuvriers);
  }
  FPreparationsEnAttente.notify_all();
  ouvriers.clear();
  // No lock needed: the workers have been joined and the I/O thread, which fills this list, has
  // ended.
  for (TParamGestionServeurHttp* etape : FPreparations) delete etape;
  FPreparations.clear();
}

void TThreadServeurHttp::RecupererParamPourService(TPileObjetsEmpilables& ANotifications,
                                                   TPileObjetsEmpilables& ATraitements) {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  // Cleared under the same lock as the transfer: whatever is added afterwards asks for a new
  // wake-up, so nothing is left waiting unnoticed.
  FReveilDemande = false;
  FNbNotifications = 0;
  ANotifications.TransfererDepuis(FPileNotifications);
  ATraitements.TransfererDepuis(FPileTraitements);
}

void TThreadServeurHttp::DemanderArret() { FSequenceur->DemanderArret(); }

uint16_t TThreadServeurHttp::PortEcoute() const { return FSequenceur->PortEcoute(); }

// ---------------------------------------------------------------- server

TServeurHttp::TServeurHttp(const String& AUrl, const String& ANomServeur, IAttente* AAttente)
    : FAttente(AAttente), FNomServeur(ANomServeur) {
  FConfig.DelaiEntetesMs = OptionsLibrairies.serveurhttp.DelaiEntetes;
  FConfig.DelaiEntetesSousChargeMs = OptionsLibrairies.serveurhttp.DelaiEntetesSousCharge;
  // Without a waiter from the caller, the application's registered one is used; it also serves to
  // wake the main thread.
  if (!FAttente) FAttente = TSingletonDictionnaireExtensions::GetExtension<IAttente>(false);
  if (!AUrl.empty()) SetUrl(AUrl);
  TRef<IInformationApplication> info;
  // An empty server name falls back to the product name when the application provides one. The
  // name goes into the Server header of the responses.
  if (FNomServeur.empty() && TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID) &&
      TSingletonDictionnaireExtensions::TryGetExtension(info))
    FNomServeur = info->GetNomProduit();
}

TServeurHttp::~TServeurHttp() { ArreterThread(); }

void TServeurHttp::ArreterThread() {
  // Joins the thread directly, without Traiter: the subscribers get no TraiterArret on this path.
  // Does nothing once the thread is gone.
  if (FThread) {
    FThread->DemanderArret();
    FThread->WaitFor();
    FThread.reset();
  }
}

void TServeurHttp::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  TServicesApplication::Ajouter(this, TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, false);
  FInscrit = true;
}

void TServeurHttp::Fermer() {
  // Keeps the object alive to the end of the method, in case unregistering releases the last other
  // reference.
  TRef<IServiceQuorlin> moiMeme(this);
  // Stopped before it is unregistered, because SetActif waits for the TraiterArret that Traiter
  // sends.
  SetActif(false);
  if (FInscrit) {
    FInscrit = false;
    TServicesApplication::Enlever(this);
  }
}

void TServeurHttp::SetUrl(const String& AUrl) {
  TypePrefixeUrlHttp prefixe;
  // Checked before it is stored: an invalid prefix throws and leaves the former URL in place, so
  // the thread can read FUrl again without testing the result.
  if (!TypePrefixeUrlHttp::Lire(AUrl, prefixe)) throw Exception(Res(RS_PrefixeInvalide_S), {AUrl});
  FUrl = AUrl;
}

uint16_t TServeurHttp::PortEcoute() const { return FThread ? FThread->PortEcoute() : 0; }

void TServeurHttp::SetCertificat(ICertificat* ACertificat) {
  TCertificatNatif* natif = ACertificat->Contexte(false);
  // HTTPS needs the private key, so a certificate without one is refused before the configuration
  // is touched. The PEM texts are read when the thread is created, hence to be set before
  // activation.
  if (!natif || !natif->AClePrivee()) throw Exception(Res(RS_CertificatHttpsSansClePrivee));
  FConfig.CertificatPem = natif->Pem();
  FConfig.ClePem = natif->ClePriveePem();
}

void TServeurHttp::Abonner(IAbonneServeurHttp* AAbonne) { FAbonnes.emplace_back(AAbonne); }

void TServeurHttp::Desabonner(IAbonneServeurHttp* AAbonne) {
  // Removes the first match only; a subscriber added twice must be removed twice.
  for (auto i = FAbonnes.begin(); i != FAbonnes.end(); ++i)
    if (MemeObjet(i->Get(), AAbonne)) {
      FAbonnes.erase(i);
      return;
    }
}

// Returns once the change is complete, or throws if activation failed. Asking for the current
// state does nothing.
void TServeurHttp::SetActif(bool AActif) {
  if (AActif == GetActif()) return;
  auto* c = Nouveau<TConditionAttenteActivationServeurHttp>(AActif);
  TRef<IAbonneServeurHttp> condition(c);
  // The condition learns the outcome like any other subscriber, so it must be in the list before
  // the wait. The catch below removes it on failure, otherwise it would go on receiving notices.
  Abonner(condition.Get());
  try {
    if (AActif) {
      FThread = std::make_unique<TThreadServeurHttp>(FAttente.Get(), FUrl, FConfig, this, this);
      FThread->Start();
    } else {
      // Only asks. FThread is destroyed by Traiter, during the wait, when it finds the thread
      // finished.
      FThread->DemanderArret();
    }
    FAttente->Attendre(c, 0);
    if (AActif) c->VerifierErreur();
  } catch (...) {
    Desabonner(condition.Get());
    throw;
  }
  Desabonner(condition.Get());
}

void TServeurHttp::AnnulerTraitementsEnCours() {
  TObjetEmpilable* o = nullptr;
  // Runs as a step inside Traiter's own loop and empties the very list that loop reads, so the
  // loop ends after it.
  while (FPileTraitements.TryDepiler(o)) {
    std::unique_ptr<TParamGestionServeurHttp> p(static_cast<TParamGestionServeurHttp*>(o));
    p->NotifierAnnulation();
  }
}

bool TServeurHttp::Traiter() {
  if (!FThread) return true;
  // Read before the queues are taken: if the thread had finished by then, its last notices are in
  // this transfer. Read afterwards, it could miss those queued in between.
  const bool fini = FThread->Finished();
  FThread->RecupererParamPourService(FPileNotifications, FPileTraitements);
  TObjetEmpilable* o = nullptr;
  while (FPileNotifications.TryDepiler(o)) {
    std::unique_ptr<TParamAbonneSequenceurServeurHttp> n(static_cast<TParamAbonneSequenceurServeurHttp*>(o));
    PourChaqueAbonne([&](IAbonneServeurHttp* AAbonne) { n->InvoquerAbonne(AAbonne); });
  }
  // Notices are delivered at any depth, but steps only by the outermost pass. If a handler waits
  // and Traiter is entered again, the new steps stay in FPileTraitements and the outer loop picks
  // them up, so handlers do not nest.
  if (FNiveauTraitement == 1) {
    while (FPileTraitements.TryDepiler(o)) {
      std::unique_ptr<TParamGestionServeurHttp> p(static_cast<TParamGestionServeurHttp*>(o));
      String erreur;
      bool enErreur = false;
      try {
        p->InvoquerGestion(this);
      } catch (const Exception& e) {
        enErreur = true;
        erreur = e.Message();
      } catch (const std::exception& e) {
        enErreur = true;
        erreur = U(e.what());
      }
      // A cancellation has no exchange to mark with the error.
      if (enErreur && p->Echange()) p->Echange()->DefinirErreurServeur(erreur);
      // Needed after a failure as well: without it the exchange would never be signalled and the
      // client would wait for an answer.
      p->Completer();
      if (enErreur) PourChaqueAbonne([&](IAbonneServeurHttp* AAbonne) { AAbonne->TraiterErreur(erreur); });
    }
  }
  if (!fini) return true;
  // Finished only says that the work is over; the thread is joined before its exception is read
  // and the object destroyed.
  FThread->WaitFor();
  std::exception_ptr ex = FThread->GetExceptionNonGeree(true, false);
  if (ex) {
    String message;
    try {
      std::rethrow_exception(ex);
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = U(e.what());
    } catch (...) {
    }
    PourChaqueAbonne([&](IAbonneServeurHttp* AAbonne) { AAbonne->TraiterErreur(message); });
  }
  // Comes before the subscribers are told, so that one reading PortEcoute in TraiterArret already
  // gets 0.
  FThread.reset();
  // Steps left by a nested pass belong to exchanges the ended thread freed.
  FPileTraitements.Vider(true);
  const int32_t niveau = FNiveauTraitement;
  PourChaqueAbonne([&](IAbonneServeurHttp* AAbonne) { AAbonne->TraiterArret(niveau); });
  return false;
}

TEchangeServeurHttp* TServeurHttp::CreerEchangeServeur() {
  auto* e = Nouveau<TEchangeServeurHttp>();
  e->SetEnteteReponse(HttpHeaderServer, FNomServeur);
  return e;
}

void TServeurHttp::LibererEchangeServeur(TEchangeServeurHttp* AEchange) { AEchange->Liberer(); }

// ---------------------------------------------------------------- wait condition

void TConditionAttenteActivationServeurHttp::AjouterMessage(const String& ATexte) {
  if (!FMessage.empty()) FMessage += u"\r\n";
  FMessage += ATexte;
}

void TConditionAttenteActivationServeurHttp::TraiterFinInitialisation() {
  // Ignored while waiting for a stop, which only TraiterArret may end.
  if (FActivation) FTerminee = true;
}

void TConditionAttenteActivationServeurHttp::TraiterErreur(const String& ATexte) {
  // An error does not end the wait: the thread's end does, so several messages can add up, one per
  // line. Errors that come once activation has succeeded are not its concern.
  if (FActivation && !FTerminee) {
    AjouterMessage(ATexte);
    FEnErreur = true;
  }
}

void TConditionAttenteActivationServeurHttp::TraiterArret(int32_t AProfondeur) {
  if (FTerminee) return;
  // The thread ended without announcing either success or an error: a general failure message is
  // supplied, so that activation does not pass for successful.
  if (FActivation && !FEnErreur && AProfondeur == 1) {
    AjouterMessage(Res(RS_EchecDemarrage));
    FEnErreur = true;
  }
  FTerminee = true;
}

bool TConditionAttenteActivationServeurHttp::EstRemplie(bool AArretApplication, bool) {
  // Closing the application cuts short a wait for activation and makes it fail; a wait for a stop
  // goes on until the thread has really ended.
  if (AArretApplication && FActivation && !FTerminee) {
    AjouterMessage(Res(RS_ArretApplication));
    FEnErreur = true;
    FTerminee = true;
  }
  return FTerminee;
}

void TConditionAttenteActivationServeurHttp::VerifierErreur() {
  if (FEnErreur) throw Exception(FMessage.empty() ? Res(RS_EchecDemarrage) : FMessage);
}

} // namespace Quorlin
