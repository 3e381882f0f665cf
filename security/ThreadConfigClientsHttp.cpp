/*
 * Keeps one HTTP client configuration shared between callers and a dedicated thread that loads it,
 * saves it and follows outside changes to its file and to the machine's proxy. Callers hold their
 * own copy; every setter goes through Modifier, which compares revisions under FSectionCritique
 * before it edits the shared configuration. A change or a new treatment is signalled on an
 * eventfd, which wakes the loop in Execute; ExecuterTraitements then runs the queue and writes the
 * file if the revision moved since the last write. The lock is not recursive, so code that runs
 * under it must not call the public methods that take it.
 */
#include "security/ThreadConfigClientsHttp.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/registre/RucheJson.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_thread_config_clients_http {

int64_t ThreadConfigHorlogeBoottime() {
  // CLOCK_BOOTTIME also counts the time the machine is suspended and ignores changes of the wall
  // clock, so deadlines neither stretch over a sleep nor jump.
  timespec t{};
  ::clock_gettime(CLOCK_BOOTTIME, &t);
  // Milliseconds: 12 s and 345678901 ns give 12345.
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The setters call this before Modifier, so a refused name throws before the lock is taken and
// even when the caller's copy is stale.
void ThreadConfigRefuserBarre(const String& ANom) {
  if (ANom.find(u'/') != String::npos) throw Exception(Res(RS_NomServeurAvecBarre));
}

// "http://host:port/" as the environment gives it: "host:port".
String ThreadConfigProxyDepuisEnv(const char* ANom) {
  const char* v = std::getenv(ANom);
  // A variable that is set but empty counts as unset, which lets the caller fall back on the other
  // spelling.
  if (!v || !*v) return String();
  String s = Utf8VersChaine(v);
  if (const size_t p = s.find(u"://"); p != String::npos) s.erase(0, p + 3);
  if (const size_t p = s.rfind(u'@'); p != String::npos) s.erase(0, p + 1);  // never credentials
  while (!s.empty() && s.back() == u'/') s.pop_back();
  return Trim(s);
}

// The result is ignored because the file may not exist yet on a first start; the mode is set again
// after each write.
void ThreadConfigRestreindreFichier(const String& AFichier) { ::chmod(ChaineVersUtf8(AFichier).c_str(), 0600); }

// Drains the folder's notifications; true when one names the file (or the
// folder itself).  The check of the file takes its lock, whose file lies in
// the same folder: reacting to every notification would wake the watchers
// of the folder again and again.
bool ThreadConfigFichierTouche(int ASurveillance, const std::string& ANomFichier) {
  // The loop goes on after a match: a notification left unread would make the next poll return at
  // once. It ends when read fails with nothing left, so the descriptor must be non-blocking.
  bool touche = false;
  // The kernel lays inotify_event records directly in this buffer and they are read in place,
  // hence the alignment.
  alignas(inotify_event) char tampon[4096];
  for (;;) {
    const ssize_t lus = ::read(ASurveillance, tampon, sizeof tampon);
    if (lus <= 0) break;
    for (ssize_t p = 0; p + ssize_t(sizeof(inotify_event)) <= lus;) {
      const auto* e = reinterpret_cast<const inotify_event*>(tampon + p);
      // An event without a name concerns the folder itself. After an overflow some notifications
      // are lost, so the file is presumed touched.
      if (e->len == 0 || ANomFichier == e->name || (e->mask & IN_Q_OVERFLOW)) touche = true;
      // Records vary in length, as len includes the padding after the name: a 16-byte header with
      // a len of 32 puts the next record 48 bytes further.
      p += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
    }
  }
  return touche;
}

const char16_t* const ThreadConfigCleRuche = u"SOFTWARE\\Quorlin\\ProxyParDefaut";

} // namespace detail_thread_config_clients_http

using namespace detail_thread_config_clients_http;

const String TThreadConfigClientsHttp::NomFichier = u"ConfigClientsHttp.xcfg";

void TTraitementConfigClientsHttp::Achever() {
  // The flag is set before the wake-up; in the other order the woken thread could still see an
  // unfinished treatment and go back to waiting.
  FAcheve = true;
  if (FReveilThread) FReveilThread->Reveiller();
}

// ---------------------------------------------------------------------------
// The machine's default proxy

TypeInfoProxyHttp LireConfigProxyParDefaut(const String& ACheminRuche) {
  TypeInfoProxyHttp r;
  // The hive wins as soon as it holds GenreAcces, even to say there is no proxy. The environment
  // is read only when no path is given or that value is missing.
  if (!ACheminRuche.empty()) {
    TRucheJson ruche(ACheminRuche);
    if (const auto genre = ruche.Lire(ThreadConfigCleRuche, u"GenreAcces")) {
      const auto* n = std::get_if<int64_t>(&*genre);
      // A value that is not an integer counts as 1. Only 3 goes on to read the names; any other
      // kind is returned as 1 with both strings empty.
      r.GenreConfig = n ? static_cast<uint32_t>(*n) : 1;
      if (r.GenreConfig != 3) return TypeInfoProxyHttp{1, {}, {}};
      if (const auto v = ruche.Lire(ThreadConfigCleRuche, u"Proxy"))
        if (const auto* s = std::get_if<String>(&*v)) r.ServeurProxy = *s;
      if (const auto v = ruche.Lire(ThreadConfigCleRuche, u"PasDeProxyPour"))
        if (const auto* s = std::get_if<String>(&*v)) r.PasDeProxyPour = *s;
      return r;
    }
  }
  // The lower-case spelling wins when it yields a proxy; the upper-case one is only the fallback.
  const String http = ThreadConfigProxyDepuisEnv("http_proxy").empty() ? ThreadConfigProxyDepuisEnv("HTTP_PROXY")
                                                                       : ThreadConfigProxyDepuisEnv("http_proxy");
  const String https = ThreadConfigProxyDepuisEnv("https_proxy").empty()
                           ? ThreadConfigProxyDepuisEnv("HTTPS_PROXY")
                           : ThreadConfigProxyDepuisEnv("https_proxy");
  if (http.empty() && https.empty()) return TypeInfoProxyHttp{1, {}, {}};
  r.GenreConfig = 3;
  if (!http.empty()) r.ServeurProxy = u"http=" + http;
  // The separator appears only between two entries: "http=a:3128;https=b:3129" with both,
  // "https=b:3129" with the second alone.
  if (!https.empty()) r.ServeurProxy += (r.ServeurProxy.empty() ? u"" : u";") + (u"https=" + https);
  const char* pasDe = std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY");
  if (pasDe) {
    String s = Utf8VersChaine(pasDe);
    // The environment separates hosts by commas, the proxy settings by semicolons: "a.lan,b.lan"
    // becomes "a.lan;b.lan".
    for (char16_t& c : s)
      if (c == u',') c = u';';
    r.PasDeProxyPour = s;
  }
  return r;
}

void EcrireConfigProxyParDefaut(const String& ACheminRuche, const TypeInfoProxyHttp& AInfoProxy) {
  // The right is checked before the hive is opened, so a refused caller leaves it untouched.
  if (::geteuid() != 0) throw EExceptionWinhttp(EACCES, u"WinHttpSetDefaultProxyConfiguration", TexteErreurSysteme(EACCES));
  TRucheJson ruche(ACheminRuche);
  // Kind 3 without a server is stored as 1. The two strings are then overwritten with empty ones,
  // so that no earlier proxy stays behind in the hive.
  const bool avecProxy = AInfoProxy.GenreConfig == 3 && !AInfoProxy.ServeurProxy.empty();
  ruche.Ecrire(ThreadConfigCleRuche, u"GenreAcces", int64_t(avecProxy ? 3 : 1));
  ruche.Ecrire(ThreadConfigCleRuche, u"Proxy", avecProxy ? AInfoProxy.ServeurProxy : String());
  ruche.Ecrire(ThreadConfigCleRuche, u"PasDeProxyPour", avecProxy ? AInfoProxy.PasDeProxyPour : String());
}

TAccesProxySysteme AccesProxySystemeMachine() {
  // Both functions use the same hive, so a read that follows a write returns what was written and
  // no longer looks at the environment.
  return TAccesProxySysteme{[] { return LireConfigProxyParDefaut(TRucheJson::CheminRucheMachine()); },
                            [](const TypeInfoProxyHttp& AInfo) {
                              EcrireConfigProxyParDefaut(TRucheJson::CheminRucheMachine(), AInfo);
                            }};
}

// ---------------------------------------------------------------------------
// The thread

class TThreadConfigClientsHttp::TModifExterne
    : public TImplemente<TObjetInterfacable, ITraitementModifExternePersistanceApplicatif> {
  QL_CLASSE(TModifExterne, TObjetInterfacable)
public:
  explicit TModifExterne(TThreadConfigClientsHttp* AThread) : FThread(AThread) {}
  void SurModificationExterne(IPersistanceParametresApplicatif* APersistance, bool) override {
    FThread->RelireApresModifExterne(APersistance);
  }

private:
  // Not owned. Execute detaches the handler on both its normal and its failing exit, so the
  // persistence does not call a thread that has ended.
  TThreadConfigClientsHttp* FThread;
};

TThreadConfigClientsHttp::TThreadConfigClientsHttp(const String& ADossier, const String& AUserAgent,
                                                   TAccesProxySysteme AProxySysteme, THorloge AHorloge,
                                                   std::function<void()> ASurChangement)
    : TQLThread(nullptr, true), FDossier(ADossier), FProxySysteme(std::move(AProxySysteme)),
      FHorloge(std::move(AHorloge)), FSurChangement(std::move(ASurChangement)) {
  // The file name is appended as is, so the folder must end with a slash: "/srv/conf" gives
  // "/srv/conf/ConfigClientsHttp.xcfg".
  if (!FDossier.empty() && FDossier.back() != u'/') FDossier += u'/';
  FCheminFichier = FDossier + NomFichier;
  // Without a reader the whole pair is replaced, including a writer that was given; a reader
  // without a writer is kept, and copying to the system is then refused.
  if (!FProxySysteme.Lire) FProxySysteme = AccesProxySystemeMachine();
  if (!FHorloge) FHorloge = ThreadConfigHorlogeBoottime;
  // Created here rather than in Execute, so that setters can signal before the thread runs.
  // Non-blocking, so that reading an empty counter returns EAGAIN instead of stalling the loop.
  FEvenement = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FEvenement < 0) throw CreerExceptionDerniereErreurRes(u"eventfd");
  // TLS versions follow the library's defaults unless the file says otherwise.
  FConfig.AppliquerValeursParDefaut(AUserAgent, false, false);
}

TThreadConfigClientsHttp::~TThreadConfigClientsHttp() {
  // The thread must have ended before the descriptor is closed, since its loop polls it. The wait
  // lets queued treatments finish, up to the deadline of the stop.
  if (Started()) {
    DemanderArret();
    WaitFor();
  }
  if (FEvenement >= 0) ::close(FEvenement);
}

void TThreadConfigClientsHttp::SignalerEvenement() {
  const uint64_t un = 1;
  // The counter adds up signals, so several sent before the thread reads make one wake-up. EAGAIN
  // means that it is full: a wake-up is already pending and nothing is lost.
  if (::write(FEvenement, &un, sizeof un) < 0 && errno != EAGAIN) throw CreerExceptionDerniereErreurRes(u"eventfd");
}

void TThreadConfigClientsHttp::AjouterTraitement(ITraitementConfigClientsHttp* ATraitement) {
  {
    // Queued before the signal, otherwise the thread could wake, find nothing and sleep again. The
    // lock is released first, so that the woken thread does not run straight into it.
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FTraitementsEnCours.emplace_back(ATraitement);
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::DemanderArret() {
  {
    // The deadline is set before the request shows: the thread, seeing the
    // request with the deadline not yet set, cut the processings short at once.
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Repeated requests keep the first deadline; a later one cannot postpone the end.
    if (!FArretDemande) {
      FEcheanceArret = FHorloge() + DelaiMaxTraitementsApresArretMs;
      FArretDemande = true;
    }
  }
  SignalerEvenement();
}

bool TThreadConfigClientsHttp::SynchroniserCopie(TypeConfigClientsHttp& AConfig) {
  // Called under the lock. Revisions are compared for difference, not order, and true tells the
  // caller that its copy has been replaced.
  if (AConfig.FRevision == FConfig.FRevision) return false;
  AConfig = FConfig.Dupliquer();
  return true;
}

// True means that AConfig was replaced, not that the edit was made. With the caller at revision 4
// and the shared one at 5, the edit is dropped and the caller receives 5 to decide again. With
// both at 5, the edit is applied, and if it moves the revision to 6 the caller receives 6. AModif
// runs under the lock.
template <class TModif>
bool TThreadConfigClientsHttp::Modifier(TypeConfigClientsHttp& AConfig, TModif&& AModif) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    if (SynchroniserCopie(AConfig)) return true;
    AModif(FConfig);
    // An edit that leaves the revision alone returns false without waking the thread, so it causes
    // no write.
    if (!SynchroniserCopie(AConfig)) return false;
  }
  SignalerEvenement();
  return true;
}

bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme) {
  bool change;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Reads the machine setting on the caller's own thread, before the comparison, so that a proxy
    // changed just now already shows in the returned copy.
    if (AVerifierConfigSysteme) RelireProxySysteme();
    change = SynchroniserCopie(AConfig);
  }
  return change;
}

bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool AValeur, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetAnciennesVersionsTLS(AValeur); });
}

bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur,
                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetGenreConfigProxy(AValeur); });
}

bool TThreadConfigClientsHttp::SetProxyHttpQuorlin(const String& AValeur, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpQuorlin(AValeur); });
}

bool TThreadConfigClientsHttp::SetProxyHttpsQuorlin(const String& AValeur, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpsQuorlin(AValeur); });
}

bool TThreadConfigClientsHttp::SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur,
                                                              TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetTabExceptionsProxiesQuorlin(AValeur); });
}

bool TThreadConfigClientsHttp::SetUrlConfigProxies(const String& AValeur, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.SetUrlConfigProxies(AValeur); });
}

bool TThreadConfigClientsHttp::AjouterProxyConnu(const String& AProxy, TypeConfigClientsHttp& AConfig) {
  ThreadConfigRefuserBarre(AProxy);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterProxyConnu(AProxy); });
}

bool TThreadConfigClientsHttp::RenommerProxyConnu(const String& AAvant, const String& AApres,
                                                  TypeConfigClientsHttp& AConfig) {
  // Only the new name is checked, so an old entry holding a slash can still be renamed to a valid
  // one.
  ThreadConfigRefuserBarre(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    // Removal and addition share one hold of the lock, so nobody can copy or save the
    // configuration between the two.
    c.SupprimerProxyConnu(AAvant);
    c.AjouterProxyConnu(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(const std::vector<String>& AProxies,
                                                         TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    // The whole list goes through one revision check: either every removal is attempted or, with a
    // stale copy, none.
    for (const String& p : AProxies) c.SupprimerProxyConnu(p);
  });
}

bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(const String& AEntree, TypeConfigClientsHttp& AConfig) {
  ThreadConfigRefuserBarre(AEntree);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterExceptionProxiesConnue(AEntree); });
}

bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(const String& AAvant, const String& AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  ThreadConfigRefuserBarre(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerExceptionProxiesConnue(AAvant);
    c.AjouterExceptionProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(const std::vector<String>& AEntrees,
                                                                    TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& e : AEntrees) c.SupprimerExceptionProxiesConnue(e);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(const String& AUrl, TypeConfigClientsHttp& AConfig) {
  // No slash check here, as script addresses contain slashes; SupprimerNomsAvecBarre leaves this
  // list alone too.
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterUrlConfigProxiesConnue(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(const String& AAvant, const String& AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlConfigProxiesConnue(AAvant);
    c.AjouterUrlConfigProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& AUrls,
                                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& u : AUrls) c.SupprimerUrlConfigProxiesConnue(u);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlTest(const String& AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterUrlTest(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlTest(const String& AAvant, const String& AApres,
                                               TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlTest(AAvant);
    c.AjouterUrlTest(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlTest(const std::vector<String>& AUrls, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& u : AUrls) c.SupprimerUrlTest(u);
  });
}

bool TThreadConfigClientsHttp::CopierConfigQuorlinVersConfigSysteme(TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) {
    const TypeInfoProxyHttp info = c.ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
    // Refused before anything has changed: an exception here or in the write leaves the kind of
    // proxy as it was.
    if (!FProxySysteme.Ecrire) throw EExceptionWinhttp(EACCES, u"WinHttpSetDefaultProxyConfiguration");
    FProxySysteme.Ecrire(info);
    // Reads back what the machine now holds, so that the system kind chosen next rests on the
    // stored values and not on the older ones. It needs the lock, which Modifier already holds.
    RelireProxySysteme();
    c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
  });
}

bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition,
                                                               TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& c) { c.AppliquerPropositionModif(AProposition); });
}

bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                   uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  bool trouve, change;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // A lookup can itself move the revision; comparing it before and after sends such a change to
    // the file, while a plain lookup wakes nobody.
    const int32_t revision = FConfig.FRevision;
    trouve = FConfig.TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, ASchemaRetenu, AInfoAuth);
    change = FConfig.FRevision != revision;
  }
  if (change) SignalerEvenement();
  return trouve;
}

void TThreadConfigClientsHttp::SetInfoAuthProxy(const String& AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FConfig.SetInfoAuthProxy(AProxy, AInfoAuth.Dupliquer());
  }
  // Signalled without comparing revisions: ExecuterTraitements compares them before writing, so a
  // needless wake-up writes nothing.
  SignalerEvenement();
}

std::vector<String> TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return FConfig.GetTabProxiesAvecInfoAuth();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(const std::vector<String>& AProxies) {
  bool change;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    const int32_t revision = FConfig.FRevision;
    // One comparison around the whole loop gives at most one wake-up, however many proxies are
    // listed.
    for (const String& p : AProxies) FConfig.SupprimerInfoAuthDeProxy(p);
    change = FConfig.FRevision != revision;
  }
  if (change) SignalerEvenement();
}

// Under the lock.
void TThreadConfigClientsHttp::RelireProxySysteme() {
  TypeInfoProxyHttp info;
  try {
    info = FProxySysteme.Lire();
  } catch (const Exception&) {
    // An unreadable machine setting keeps the last one read.
    return;
  }
  // The flag lets the first reading through even when it equals the initial value of the field;
  // later ones count only when they differ.
  if (FProxySystemeLu && info == FInfoProxyParDefautSysteme) return;
  FProxySystemeLu = true;
  FInfoProxyParDefautSysteme = info;
  const int32_t revision = FConfig.FRevision;
  FConfig.AffecterInfoProxySysteme(info);
  // When the configuration thread itself calls this, the signal makes its next poll return at
  // once, and that pass writes the file.
  if (FConfig.FRevision != revision) SignalerEvenement();
}

// Under the lock: entries that earlier versions or hand edits left.
void TThreadConfigClientsHttp::SupprimerNomsAvecBarre() {
  const int32_t revision = FConfig.FRevision;
  // Iterates over a copy, because each removal changes the list being walked.
  for (const String& p : std::vector<String>(FConfig.FTabProxiesConnus))
    if (p.find(u'/') != String::npos) FConfig.SupprimerProxyConnu(p);
  for (const String& e : std::vector<String>(FConfig.FTabExceptionsProxiesConnues))
    if (e.find(u'/') != String::npos) FConfig.SupprimerExceptionProxiesConnue(e);
  if (FConfig.FRevision != revision) SignalerEvenement();
}

void TThreadConfigClientsHttp::RelireApresModifExterne(IPersistanceParametresApplicatif* APersistance) {
  // The file is read before the lock is taken, so callers are not held up by the disk. This method
  // must be entered without the lock, which it takes itself.
  APersistance->LireFichier();
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Without a root node the configuration in memory is kept.
    if (const TNoeudXml racine = APersistance->GetNodeRoot()) FConfig.LireXml(racine);
    RelireProxySysteme();
    // The place of this line matters. Content just read and the machine's proxy count as saved, so
    // they trigger no write; names removed on the next line move the revision past this mark, so
    // the cleaned list is written.
    FRevisionDerniereEcriture = FConfig.FRevision;
    SupprimerNomsAvecBarre();
  }
  // Called without the lock, so that the callback may use the thread's methods.
  if (FSurChangement) FSurChangement();
}

bool TThreadConfigClientsHttp::ExecuterTraitements(IPersistanceParametresApplicatifPartages* APersistance) {
  bool ecrit = false, fin = false;
  std::vector<TRef<ITraitementConfigClientsHttp>> aInterrompre;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // The loop walks a snapshot because finished treatments leave the queue meanwhile; its
    // references also keep each one alive until the pass ends.
    const auto instantane = FTraitementsEnCours;
    for (const TRef<ITraitementConfigClientsHttp>& t : instantane) {
      // Gets the shared configuration itself, so what it changes is saved in this same pass. An
      // unfinished treatment stays queued and is called again at the next wake-up.
      t->Traiter(FConfig);
      if (t->EstAcheve()) std::erase(FTraitementsEnCours, t);
    }
    if (FConfig.FRevision != FRevisionDerniereEcriture) {
      // Only the XML tree is filled under the lock; the slower write to disk comes after its
      // release.
      FConfig.EcrireXml(APersistance->GetNodeRoot());
      FRevisionDerniereEcriture = FConfig.FRevision;
      ecrit = true;
    }
    if (FArretDemande) {
      // A stop ends the thread once the queue is empty. Past the deadline it ends anyway, and the
      // treatments left are interrupted from a copy of the queue, outside the lock, so that one of
      // them may call back into the thread.
      fin = FTraitementsEnCours.empty();
      if (!fin && FHorloge() >= FEcheanceArret) {
        aInterrompre = FTraitementsEnCours;
        fin = true;
      }
    }
  }
  for (const TRef<ITraitementConfigClientsHttp>& t : aInterrompre) t->Interrompre();
  if (ecrit) {
    APersistance->EcrireFichier();
    // The write may have created the file with a wider mode.
    ThreadConfigRestreindreFichier(FCheminFichier);
    if (FSurChangement) FSurChangement();
  }
  // Returned only after the write, so changes made in the last pass reach the file before the loop
  // ends.
  return fin;
}

void TThreadConfigClientsHttp::Execute() {
  int surveillance = -1;
  TRef<IPersistanceParametresApplicatifPartages> persistance;
  try {
    // Proxy credentials are only scrambled in the file: the folder and the
    // file are the service account's alone.
    ::mkdir(ChaineVersUtf8(FDossier).c_str(), 0700);
    // Before the file is opened, so that one left with a wider mode is narrowed from the start.
    ThreadConfigRestreindreFichier(FCheminFichier);
    persistance = Nouveau<TPersistanceParametresApplicatif>(FCheminFichier, nullptr, u"1",
                                                             TypeNiveauDossierSpecial::NDS_Societe);
    persistance->SetTraitementModifExterne(Nouveau<TModifExterne>(this));
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      FConfig.LireXml(persistance->GetNodeRoot());
      RelireProxySysteme();
      // Same order as after an outside change: loaded values count as saved, names removed next do
      // not.
      FRevisionDerniereEcriture = FConfig.FRevision;
      SupprimerNomsAvecBarre();
    }
    int64_t prochaineVerification = FHorloge() + DelaiVerificationSystemeMs;
    // Signalled only after the first load, so that whoever waits for it finds the configuration
    // from the file and not just the defaults.
    SignalerFinInitialisation();

    const std::string nomFichier = ChaineVersUtf8(NomFichier);
    // Non-blocking, as the draining loop relies on a read that fails when empty. The folder is
    // watched, not the file: a file replaced by renaming is a new one, which a watch on the old
    // file would miss.
    surveillance = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (surveillance < 0 ||
        ::inotify_add_watch(surveillance, ChaineVersUtf8(FDossier).c_str(),
                            IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                                IN_ONLYDIR) < 0)
      throw CreerExceptionDerniereErreurRes(u"inotify_add_watch");
    // A change made between the load and the start of the watch raises no notification, so the
    // file is checked once here.
    persistance->VerifierModifExterne();

    for (;;) {
      pollfd attentes[2] = {{FEvenement, POLLIN, 0}, {surveillance, POLLIN, 0}};
      const int n = ::poll(attentes, 2, DelaiReveilMs);
      if (n < 0) {
        // A signal interrupted the wait; nothing is ready and the wait starts again.
        if (errno == EINTR) continue;
        throw CreerExceptionDerniereErreurRes(u"poll");
      }
      if (attentes[0].revents & POLLIN) {
        uint64_t compte = 0;
        // The counter is reset before the queue runs. A signal sent during the treatments then
        // makes the next poll return at once instead of being lost.
        if (::read(FEvenement, &compte, sizeof compte) < 0 && errno != EAGAIN)
          throw CreerExceptionDerniereErreurRes(u"eventfd");
        if (ExecuterTraitements(persistance.Get())) break;
      }
      // The notifications are drained even when they name only other files; the file itself is
      // checked only when it may have been touched.
      if ((attentes[1].revents & POLLIN) && ThreadConfigFichierTouche(surveillance, nomFichier))
        persistance->VerifierModifExterne();
      // Reached only when the wait timed out. The clock then limits how often the machine setting
      // is read, whatever the length of the wait.
      if (n == 0) {
        std::lock_guard<std::mutex> verrou(FSectionCritique);
        if (FHorloge() >= prochaineVerification) {
          prochaineVerification = FHorloge() + DelaiVerificationSystemeMs;
          RelireProxySysteme();
        }
      }
      // Past its time, a stop does not wait for a quiet event.
      if (FArretDemande && n == 0 && ExecuterTraitements(persistance.Get())) break;
    }
  } catch (...) {
    // Either resource may be missing, depending on the step that failed. The exception goes on out
    // of Execute, where EstRemplie can ask for it on behalf of a waiting caller.
    if (surveillance >= 0) ::close(surveillance);
    if (persistance) persistance->SetTraitementModifExterne(nullptr);
    throw;
  }
  ::close(surveillance);
  persistance->SetTraitementModifExterne(nullptr);
}

bool TConditionFinDAttenteTraitementConfigClientsHttp::EstRemplie(bool AArretApplication, bool) {
  // Also true when the application stops, so a caller must check EstAcheve before using the
  // result. A finished treatment is seen first, so a later failure of the thread does not spoil
  // it.
  if (AArretApplication || FTraitement->EstAcheve()) return true;
  // Nobody will finish the treatment any more: never wait forever.
  if (FThread->Finished())
    if (const std::exception_ptr e = FThread->GetExceptionNonGeree(false, true)) std::rethrow_exception(e);
  return false;
}

} // namespace Quorlin
