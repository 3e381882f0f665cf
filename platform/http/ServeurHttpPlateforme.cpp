// The only unit that includes Beast and Asio's TLS: it is compiled on its own.
#include "platform/crypto/SuitesTLS.h"
#include "platform/http/ServeurHttpPlateforme.h"

#include "platform/reseau/Reseau.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/systeme/Descripteurs.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace Quorlin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace DetailServeurHttpPlateforme {

const char* const TextesVerbes[] = {"", "", "", "OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "CONNECT",
                                    "TRACK", "MOVE", "COPY", "PROPFIND", "PROPPATCH", "MKCOL", "LOCK", "UNLOCK",
                                    "SEARCH", ""};
const char* const NomsVerbes[] = {
    "HttpVerbUnparsed", "HttpVerbUnknown", "HttpVerbInvalid", "HttpVerbOPTIONS", "HttpVerbGET", "HttpVerbHEAD",
    "HttpVerbPOST", "HttpVerbPUT", "HttpVerbDELETE", "HttpVerbTRACE", "HttpVerbCONNECT", "HttpVerbTRACK",
    "HttpVerbMOVE", "HttpVerbCOPY", "HttpVerbPROPFIND", "HttpVerbPROPPATCH", "HttpVerbMKCOL", "HttpVerbLOCK",
    "HttpVerbUNLOCK", "HttpVerbSEARCH", "HttpVerbMaximum"};

const char* const NomsEntetesRequete[NombreEntetesRequeteConnus] = {
    "Cache-Control", "Connection", "Date", "Keep-Alive", "Pragma", "Trailer", "Transfer-Encoding", "Upgrade", "Via",
    "Warning", "Allow", "Content-Length", "Content-Type", "Content-Encoding", "Content-Language",
    "Content-Location", "Content-MD5", "Content-Range", "Expires", "Last-Modified", "Accept", "Accept-Charset",
    "Accept-Encoding", "Accept-Language", "Authorization", "Cookie", "Expect", "From", "Host", "If-Match",
    "If-Modified-Since", "If-None-Match", "If-Range", "If-Unmodified-Since", "Max-Forwards", "Proxy-Authorization",
    "Referer", "Range", "TE", "Translate", "User-Agent"};
const char* const IdentifiantsEntetesRequete[NombreEntetesRequeteConnus] = {
    "HttpHeaderCacheControl", "HttpHeaderConnection", "HttpHeaderDate", "HttpHeaderKeepAlive", "HttpHeaderPragma",
    "HttpHeaderTrailer", "HttpHeaderTransferEncoding", "HttpHeaderUpgrade", "HttpHeaderVia", "HttpHeaderWarning",
    "HttpHeaderAllow", "HttpHeaderContentLength", "HttpHeaderContentType", "HttpHeaderContentEncoding",
    "HttpHeaderContentLanguage", "HttpHeaderContentLocation", "HttpHeaderContentMd5", "HttpHeaderContentRange",
    "HttpHeaderExpires", "HttpHeaderLastModified", "HttpHeaderAccept", "HttpHeaderAcceptCharset",
    "HttpHeaderAcceptEncoding", "HttpHeaderAcceptLanguage", "HttpHeaderAuthorization", "HttpHeaderCookie",
    "HttpHeaderExpect", "HttpHeaderFrom", "HttpHeaderHost", "HttpHeaderIfMatch", "HttpHeaderIfModifiedSince",
    "HttpHeaderIfNoneMatch", "HttpHeaderIfRange", "HttpHeaderIfUnmodifiedSince", "HttpHeaderMaxForwards",
    "HttpHeaderProxyAuthorization", "HttpHeaderReferer", "HttpHeaderRange", "HttpHeaderTe", "HttpHeaderTranslate",
    "HttpHeaderUserAgent"};
const char* const NomsEntetesReponse[NombreEntetesReponseConnus] = {
    "Cache-Control", "Connection", "Date", "Keep-Alive", "Pragma", "Trailer", "Transfer-Encoding", "Upgrade", "Via",
    "Warning", "Allow", "Content-Length", "Content-Type", "Content-Encoding", "Content-Language",
    "Content-Location", "Content-MD5", "Content-Range", "Expires", "Last-Modified", "Accept-Ranges", "Age", "ETag",
    "Location", "Proxy-Authenticate", "Retry-After", "Server", "Set-Cookie", "Vary", "WWW-Authenticate"};

// Header names are ASCII: no locale is consulted.
char MinusculeAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool EgalSansCasse(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (MinusculeAscii(A[i]) != MinusculeAscii(B[i])) return false;
  return true;
}

int32_t ChercherNom(const char* const* ATable, int32_t ANombre, std::string_view ANom) {
  for (int32_t i = 0; i < ANombre; ++i)
    if (EgalSansCasse(ATable[i], ANom)) return i;
  return -1;
}

TypeAdresseSocketHttp AdresseDe(const tcp::endpoint& APoint) {
  TypeAdresseSocketHttp r;
  asio::ip::address a = APoint.address();
  if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
  r.Adresse = a.to_string();
  r.Port = APoint.port();
  r.IPv4 = a.is_v4();
  if (r.IPv4) {
    const auto octets = a.to_v4().to_bytes();
    std::copy(octets.begin(), octets.end(), r.Octets.begin());
    r.NbOctets = static_cast<uint8_t>(octets.size());
  } else {
    const auto octets = a.to_v6().to_bytes();
    std::copy(octets.begin(), octets.end(), r.Octets.begin());
    r.NbOctets = static_cast<uint8_t>(octets.size());
  }
  return r;
}

// The per-client caps count an IPv6 peer by its /64.
std::string CleClient(const tcp::endpoint& APoint) {
  TypeAdresseSocket a;
  std::memcpy(&a, APoint.data(), std::min<size_t>(APoint.size(), sizeof a));
  const TBytes cle = CleClientAdresseSocket(a);
  return std::string(cle.begin(), cle.end());
}

// Accept errors that belong to the one connection being accepted: the next
// accept may well succeed at once.
bool ErreurDUneConnexion(const beast::error_code& AErreur) {
  return AErreur == asio::error::connection_aborted || AErreur == asio::error::connection_reset ||
         AErreur.value() == EPROTO || AErreur.value() == EPERM;
}

constexpr int64_t PauseAcceptationMs = 100;

// Our number of each header the parser knows by name (-1 for the others),
// so that a request's headers are not looked up by their text one by one.
const std::array<int8_t, static_cast<size_t>(bhttp::field::xref) + 1>& NumerosParChamp() {
  static const auto table = [] {
    std::array<int8_t, static_cast<size_t>(bhttp::field::xref) + 1> t;
    t.fill(-1);
    for (int32_t i = 0; i < NombreEntetesRequeteConnus; ++i) {
      const bhttp::field f = bhttp::string_to_field(NomsEntetesRequete[i]);
      if (f != bhttp::field::unknown) t[static_cast<size_t>(f)] = static_cast<int8_t>(i);
    }
    return t;
  }();
  return table;
}

template <class Message>
void RemplirRequete(const Message& AMessage, TRequeteHttpBrute& ARequete) {
  ARequete.Methode = std::string(AMessage.method_string());
  ARequete.Verbe = TTablesHttp::VerbeDepuisTexte(ARequete.Methode);
  ARequete.Cible = std::string(AMessage.target());
  ARequete.VersionMajeure = static_cast<uint16_t>(AMessage.version() / 10);
  ARequete.VersionMineure = static_cast<uint16_t>(AMessage.version() % 10);
  for (const auto& champ : AMessage) {
    const std::string_view nom(champ.name_string().data(), champ.name_string().size());
    const std::string_view valeur(champ.value().data(), champ.value().size());
    const bhttp::field champConnu = champ.name();
    const size_t indiceChamp = static_cast<size_t>(champConnu);
    const int32_t n = champConnu == bhttp::field::unknown || indiceChamp >= NumerosParChamp().size()
                          ? TTablesHttp::NumeroEnteteRequete(nom)
                          : NumerosParChamp()[indiceChamp];
    if (n >= 0) {
      std::string& e = ARequete.EntetesConnus[n];
      if (!e.empty()) e += ", ";
      e += valeur;
    } else {
      ARequete.EntetesInconnus.emplace_back(std::string(nom), std::string(valeur));
    }
  }
}

// A request's body is framed by "chunked" alone, its only coding: any other
// coding, or "chunked" not last, leaves its end to each reader's guess (a
// proxy in front may read it otherwise), and a Content-Length beside it
// never counts.  Such a request is refused, its connection closed.
template <class Message>
bool CodagesTransfertRecevables(const Message& AMessage) {
  bool present = false;
  int32_t codages = 0;
  for (const auto& champ : AMessage) {
    if (champ.name() != bhttp::field::transfer_encoding) continue;
    present = true;
    const std::string_view valeur(champ.value().data(), champ.value().size());
    size_t debut = 0;
    while (debut <= valeur.size()) {
      size_t fin = valeur.find(',', debut);
      if (fin == std::string_view::npos) fin = valeur.size();
      std::string_view codage = valeur.substr(debut, fin - debut);
      while (!codage.empty() && (codage.front() == ' ' || codage.front() == '\t')) codage.remove_prefix(1);
      while (!codage.empty() && (codage.back() == ' ' || codage.back() == '\t')) codage.remove_suffix(1);
      // Empty elements of a list do not count.
      if (!codage.empty()) {
        if (!EgalSansCasse(codage, "chunked")) return false;
        ++codages;
      }
      debut = fin + 1;
    }
  }
  return !present || codages == 1;
}

// The text changes once a second: each I/O thread keeps the last one.
const std::string& DateHttp() {
  static const char* const Jours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const Mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  thread_local std::time_t derniere = -1;
  thread_local std::string texte;
  const std::time_t t = std::time(nullptr);
  if (t == derniere) return texte;
  std::tm g{};
  gmtime_r(&t, &g);
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%s, %02d %s %04d %02d:%02d:%02d GMT", Jours[g.tm_wday], g.tm_mday,
                Mois[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
  texte = tampon;
  derniere = t;
  return texte;
}

// The status line and the header block of a response, in AEntete (whose
// buffer a connection keeps from one response to the next).
void EcrireEnteteReponse(const TReponseHttpBrute& AReponse, std::string& AEntete) {
  std::string& t = AEntete;
  t.clear();
  t.reserve(256);
  t += "HTTP/1.1 ";
  t += std::to_string(AReponse.Statut);
  t += ' ';
  t += AReponse.Raison;
  t += "\r\n";
  for (int32_t i = 0; i < NombreEntetesReponseConnus; ++i) {
    if (AReponse.EntetesConnus[i].empty() || i == 1 || i == 2 || i == 6) continue;
    t += NomsEntetesReponse[i];
    t += ": ";
    t += AReponse.EntetesConnus[i];
    t += "\r\n";
  }
  const bool sansCorps = AReponse.Statut < 200 || AReponse.Statut == 204 || AReponse.Statut == 304;
  if (AReponse.EntetesConnus[11].empty() && !sansCorps) {
    t += "Content-Length: ";
    t += std::to_string(AReponse.TailleDonnees);
    t += "\r\n";
  }
  t += "Date: ";
  t += DateHttp();
  t += "\r\n";
  if (AReponse.Fermer) t += "Connection: close\r\n";
  for (const auto& [nom, valeur] : AReponse.EntetesInconnus) {
    t += nom;
    t += ": ";
    t += valeur;
    t += "\r\n";
  }
  t += "\r\n";
}

std::string ReponseDirecte(int32_t AStatut, const char* ARaison) {
  return "HTTP/1.1 " + std::to_string(AStatut) + " " + ARaison + "\r\nContent-Length: 0\r\nDate: " + DateHttp() +
         "\r\nConnection: close\r\n\r\n";
}

// The memory of a request's head as its parser reads it (the fields, the
// method and target): taken from a block its connection keeps, given back
// all at once before the next request, so that a head of a usual size costs
// no allocation.  What does not fit comes from the heap.
class TAreneEntetes {
public:
  void* Prendre(size_t ATaille, size_t AAlignement) {
    const size_t debut = (FUtilise + AAlignement - 1) & ~(AAlignement - 1);
    if (AAlignement <= alignof(std::max_align_t) && debut + ATaille <= sizeof FBloc) {
      FUtilise = debut + ATaille;
      return FBloc + debut;
    }
    return ::operator new(ATaille);
  }
  void Rendre(void* AAdresse) {
    auto* p = static_cast<unsigned char*>(AAdresse);
    if (p < FBloc || p >= FBloc + sizeof FBloc) ::operator delete(AAdresse);
  }
  // Once nothing taken from the block is in use any more.
  void Vider() { FUtilise = 0; }

private:
  alignas(std::max_align_t) unsigned char FBloc[2048];
  size_t FUtilise = 0;
};

template <class T> struct TAllocateurArene {
  using value_type = T;
  TAreneEntetes* Arene;
  explicit TAllocateurArene(TAreneEntetes* AArene) : Arene(AArene) {}
  template <class U> TAllocateurArene(const TAllocateurArene<U>& A) : Arene(A.Arene) {}  // NOLINT
  T* allocate(size_t ANombre) { return static_cast<T*>(Arene->Prendre(ANombre * sizeof(T), alignof(T))); }
  void deallocate(T* AAdresse, size_t) { Arene->Rendre(AAdresse); }
  template <class U> bool operator==(const TAllocateurArene<U>& A) const { return Arene == A.Arene; }
  template <class U> bool operator!=(const TAllocateurArene<U>& A) const { return Arene != A.Arene; }
};

using TAnalyseurRequete = bhttp::request_parser<bhttp::buffer_body, TAllocateurArene<char>>;

constexpr size_t TailleMorceau = 16384;
constexpr size_t TailleMaxEnteteGardee = 4096;
constexpr size_t TailleCorpsJoint = 16384;
// A response sent before the body was read: what the client still sends is
// read and dropped for a while before the connection closes, as nginx and
// Apache do, else the close would reset the connection and the client could
// lose the response it has not read yet.
constexpr int64_t DelaiVidageMs = 2000;
constexpr size_t MaxOctetsVidage = 64 * 1024 * 1024;

// What a full listener may close for a newcomer: a stranger, or when none
// is left, a connection at rest.
enum class TypeCession : uint8_t {
  Aucune,
  // Served, and waiting for its next request: the client opens another.
  AuRepos,
  // No whole request yet: a client shows itself within moments.
  Inconnue
};

class TConnexionBase {
public:
  virtual ~TConnexionBase() = default;
  virtual void Reprendre() = 0;
  virtual void Couper() = 0;
  // Drops the exchange in flight, if any, and closes.
  virtual void Abandonner() = 0;
  virtual TypeCession Cession() const = 0;
  // The order in which the connections came into that state.
  virtual uint64_t Depuis() const = 0;
  virtual const std::string& Client() const = 0;
  // Closed for a newcomer: its places are given back at once, the close
  // itself happens on the connection's own loop.  The state's lock is held.
  virtual void Ceder() = 0;
  // Closes the connection: on its own loop only.
  virtual void CouperSurSaBoucle() = 0;
  // Nil once its destruction has begun.  The state's lock is held.
  virtual std::shared_ptr<TConnexionBase> Partage() = 0;
  virtual size_t Boucle() const = 0;
};

// The loops of the I/O threads: each connection stays on the one it was
// given at its accept, its handlers never run on two threads at once, and
// the listeners are served by the first.  At most four: beyond, the kernel's
// TCP work and the main thread's gain nothing from more.
size_t NombreBouclesServeurHttp() {
  cpu_set_t coeurs;
  CPU_ZERO(&coeurs);
  size_t n = 1;
  if (sched_getaffinity(0, sizeof coeurs, &coeurs) == 0) n = static_cast<size_t>(CPU_COUNT(&coeurs));
  return std::clamp<size_t>(n, 1, 4);
}

struct TBoucleServeurHttp {
  asio::io_context Io{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> Garde;
  // The exchanges other threads resume, taken by the loop in one pass: the
  // owner's answers of one turn cost the loop one hand-over, not one each.
  std::mutex VerrouReprises;
  std::vector<TEchangeHttpPlateforme*> Reprises;
  std::vector<TEchangeHttpPlateforme*> RepriseEnCours;
};

// On the exchange's loop: the step the owner ended goes on.
void ReprendreEchange(TEchangeHttpPlateforme* AEchange) {
  std::shared_ptr<TConnexionBase> c = std::static_pointer_cast<TConnexionBase>(AEchange->FConnexion);
  if (c) c->Reprendre();
}

} // namespace DetailServeurHttpPlateforme

using namespace DetailServeurHttpPlateforme;

const char* TTablesHttp::TexteVerbe(TypeVerbeHttp AVerbe) {
  const auto i = static_cast<int32_t>(AVerbe);
  return i >= 0 && i <= static_cast<int32_t>(TypeVerbeHttp::HttpVerbMaximum) ? TextesVerbes[i] : "";
}
const char* TTablesHttp::NomVerbe(TypeVerbeHttp AVerbe) {
  const auto i = static_cast<int32_t>(AVerbe);
  return i >= 0 && i <= static_cast<int32_t>(TypeVerbeHttp::HttpVerbMaximum) ? NomsVerbes[i] : "";
}
TypeVerbeHttp TTablesHttp::VerbeDepuisTexte(std::string_view AMethode) {
  for (int32_t i = static_cast<int32_t>(TypeVerbeHttp::HttpVerbOPTIONS);
       i < static_cast<int32_t>(TypeVerbeHttp::HttpVerbMaximum); ++i)
    if (AMethode == TextesVerbes[i]) return static_cast<TypeVerbeHttp>(i);
  return TypeVerbeHttp::HttpVerbUnknown;
}
const char* TTablesHttp::NomEnteteRequete(int32_t ANumero) {
  return ANumero >= 0 && ANumero < NombreEntetesRequeteConnus ? NomsEntetesRequete[ANumero] : nullptr;
}
const char* TTablesHttp::IdentifiantEnteteRequete(int32_t ANumero) {
  return ANumero >= 0 && ANumero < NombreEntetesRequeteConnus ? IdentifiantsEntetesRequete[ANumero] : nullptr;
}
const char* TTablesHttp::NomEnteteReponse(int32_t ANumero) {
  return ANumero >= 0 && ANumero < NombreEntetesReponseConnus ? NomsEntetesReponse[ANumero] : nullptr;
}
int32_t TTablesHttp::NumeroEnteteRequete(std::string_view ANom) {
  return ChercherNom(NomsEntetesRequete, NombreEntetesRequeteConnus, ANom);
}
int32_t TTablesHttp::NumeroEnteteReponse(std::string_view ANom) {
  return ChercherNom(NomsEntetesReponse, NombreEntetesReponseConnus, ANom);
}

bool AnalyserRequeteHttp(const std::string& AOctets, size_t ATailleMaxEntetes, TRequeteHttpBrute& ARequete) {
  bhttp::request_parser<bhttp::empty_body> analyseur;
  analyseur.header_limit(static_cast<uint32_t>(std::min<size_t>(ATailleMaxEntetes, UINT32_MAX)));
  analyseur.body_limit(boost::none);
  analyseur.eager(false);
  beast::error_code ec;
  analyseur.put(asio::buffer(AOctets.data(), AOctets.size()), ec);
  if (ec || !analyseur.is_header_done()) return false;
  RemplirRequete(analyseur.get(), ARequete);
  return true;
}

struct TServeurHttpPlateforme::TEtat {
  TConfigServeurHttpPlateforme Config;
  IHoteServeurHttpPlateforme* Hote;
  std::optional<asio::ssl::context> Ssl;
  std::vector<std::unique_ptr<tcp::acceptor>> Accepteurs;
  std::atomic<bool> Arret{false};
  // Guards what the loops share: the places below, the requests handed to
  // the owner and those waiting for a place, the loops' work guards.
  std::mutex Verrou;
  size_t NbRemises = 0;
  struct TEnAttente {
    std::shared_ptr<TConnexionBase> Connexion;
    std::function<void()> Action;
  };
  std::deque<TEnAttente> EnAttente;
  std::map<std::string, size_t> ParClient;
  // The connections that hold their places (one closed for a newcomer no
  // longer does, though it is not destroyed yet).
  std::set<TConnexionBase*> Connexions;
  std::atomic<size_t> NbConnexions{0};
  // The strangers of each client.
  std::map<std::string, size_t> Inconnues;
  std::atomic<uint64_t> Ordre{0};
  uint16_t Port = 0;
  // The loop the next accepted connection goes to (the first loop's own).
  size_t Suivante = 0;
  // Last, so that they go first: their handlers own the connections, which
  // use everything above.
  std::vector<std::unique_ptr<TBoucleServeurHttp>> Boucles;

  TEtat(const TConfigServeurHttpPlateforme& AConfig, IHoteServeurHttpPlateforme* AHote)
      : Config(AConfig), Hote(AHote) {
    const size_t n = NombreBouclesServeurHttp();
    for (size_t i = 0; i < n; ++i) Boucles.push_back(std::make_unique<TBoucleServeurHttp>());
  }
  ~TEtat() {
    // The connections still waiting for a place go while their loops are there.
    std::deque<TEnAttente> enAttente;
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      enAttente.swap(EnAttente);
    }
  }

  asio::io_context& Io(size_t ABoucle) { return Boucles[ABoucle]->Io; }

  // Runs AAction on loop ABoucle: at once when the caller is on it.
  void SurBoucle(size_t ABoucle, size_t ACourante, std::function<void()> AAction) {
    if (ABoucle == ACourante)
      AAction();
    else
      asio::post(Io(ABoucle), std::move(AAction));
  }

  // A connection hands a step to the owner, or waits for a free place.
  void Remettre(const std::shared_ptr<TConnexionBase>& AConnexion, std::function<void()> AAction) {
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      if (NbRemises >= Config.MaxRequetesRemises) {
        EnAttente.push_back({AConnexion, std::move(AAction)});
        return;
      }
      ++NbRemises;
    }
    AAction();
  }
  // A step came back from the owner, on loop ABoucle.
  void Rendre(size_t ABoucle) {
    std::vector<TEnAttente> suivants;
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      if (NbRemises > 0) --NbRemises;
      while (!EnAttente.empty() && NbRemises < Config.MaxRequetesRemises) {
        suivants.push_back(std::move(EnAttente.front()));
        EnAttente.pop_front();
        ++NbRemises;
      }
      VerifierFinVerrouille();
    }
    for (TEnAttente& s : suivants) SurBoucle(s.Connexion->Boucle(), ABoucle, std::move(s.Action));
  }
  void VerifierFinVerrouille() {
    if (Arret && NbRemises == 0)
      for (auto& b : Boucles) b->Garde.reset();
  }
  void Accepter(tcp::acceptor& AAccepteur);
  // Near the listener's cap, or the process's: strangers get less time.
  bool SousCharge() const {
    return NbConnexions.load(std::memory_order_relaxed) * 4 >= Config.MaxConnexions * 3 || ReseauSousCharge();
  }
  // A place for AClient's newcomer, taken from a stranger when there is
  // none (at the listener's cap, from a connection idle between two requests
  // when no stranger is left); false when none could be had.
  bool PlacePourNouvelle(const std::string& AClient);
  // Closes the oldest connection of that kind of the client that holds the
  // most of them, when AClient holds fewer by two at least: many of one
  // address never push each other out, and a client of another address
  // always gets in.  Both with the lock held.
  bool Ceder(TypeCession ACession, const std::string& AClient);
  void CompterInconnue(const std::string& AClient, bool AAjout) {
    if (AAjout) {
      ++Inconnues[AClient];
      return;
    }
    auto i = Inconnues.find(AClient);
    if (i != Inconnues.end() && --i->second == 0) Inconnues.erase(i);
  }
};

namespace DetailServeurHttpPlateforme {

template <class Flux>
class TConnexion : public TConnexionBase, public std::enable_shared_from_this<TConnexion<Flux>> {
public:
  using TEtat = TServeurHttpPlateforme::TEtat;

  // Its places (the listener's, the client's, the process's as a stranger)
  // are already taken; AFlux is on loop ABoucle.
  TConnexion(TEtat* AEtat, size_t ABoucle, Flux&& AFlux, std::string AClient)
      : FEtat(AEtat), FBoucle(ABoucle), FFlux(std::move(AFlux)), FClient(std::move(AClient)), FDepuis(++AEtat->Ordre) {}
  ~TConnexion() override {
    LibererEchange(false);
    std::lock_guard<std::mutex> verrou(FEtat->Verrou);
    RendrePlaces();
  }
  // Once shared, with the lock held: the connection holds its places.
  void Inscrire() {
    FEtat->Connexions.insert(this);
    ++FEtat->NbConnexions;
    FEtat->CompterInconnue(FClient, true);
    // Decided here, with the lock held, not when the connection's loop first
    // reads: a stranger that came before the load keeps its time even when
    // its loop starts it after a newcomer has raised the load.
    FArriveeSousCharge = FEtat->SousCharge();
  }

  TypeCession Cession() const override {
    if (!FPlaces) return TypeCession::Aucune;
    if (!FConnue) return TypeCession::Inconnue;
    return FAuRepos.load(std::memory_order_relaxed) ? TypeCession::AuRepos : TypeCession::Aucune;
  }
  uint64_t Depuis() const override { return FDepuis.load(std::memory_order_relaxed); }
  const std::string& Client() const override { return FClient; }
  size_t Boucle() const override { return FBoucle; }
  std::shared_ptr<TConnexionBase> Partage() override { return this->weak_from_this().lock(); }
  void Ceder() override {
    RendrePlaces();
    // The reference moves to the loop: were it the last, the destructor
    // would wait for the lock held here.
    if (std::shared_ptr<TConnexionBase> c = Partage())
      asio::post(FEtat->Io(FBoucle), [c = std::move(c)] { c->CouperSurSaBoucle(); });
  }
  void CouperSurSaBoucle() override { Couper(); }

  void Demarrer(const TypeAdresseSocketHttp& ALocale, const TypeAdresseSocketHttp& ADistante) {
    FLocale = ALocale;
    FDistante = ADistante;
    if constexpr (std::is_same_v<Flux, beast::ssl_stream<beast::tcp_stream>>) {
      Couche().expires_after(std::chrono::milliseconds(DelaiEntetes()));
      FFlux.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        if (ec) return self->Couper();
        self->Lire();
      });
    } else {
      Lire();
    }
  }

  void Couper() override {
    beast::error_code ec;
    Couche().socket().shutdown(tcp::socket::shutdown_both, ec);
    Couche().close();
  }

  // The owner is done with the current step.
  void Reprendre() override {
    auto self = this->shared_from_this();
    FEtat->Rendre(FBoucle);
    if (!FEchange) return;
    if (FEtat->Arret) {
      LibererEchange(true);
      return Couper();
    }
    if (FEtape == 0) {
      if (FEchange->Requete.CorpsRefuse || StatutFixe() || FEchange->CorpsTraite) {
        // The body, if any, is never read: the connection cannot be reused.
        if (!FAnalyseur->is_done()) FFermer = FCorpsNonLu = true;
        return Envoyer();
      }
      LireCorps(true);
    } else {
      Envoyer();
    }
  }

private:
  beast::tcp_stream& Couche() { return beast::get_lowest_layer(FFlux); }

  bool StatutFixe() { return FEchange->StatutReponse() != 0; }

  // With the lock held.
  void RendrePlaces() {
    if (!FPlaces) return;
    FPlaces = false;
    FEtat->Connexions.erase(this);
    --FEtat->NbConnexions;
    if (!FConnue) FEtat->CompterInconnue(FClient, false);
    auto i = FEtat->ParClient.find(FClient);
    if (i != FEtat->ParClient.end() && --i->second == 0) FEtat->ParClient.erase(i);
    RendrePlaceConnexionReseau(!FConnue);
  }

  // A whole request came: the connection is a client's.
  void Reconnaitre() {
    if (FConnue) return;
    std::lock_guard<std::mutex> verrou(FEtat->Verrou);
    FConnue = true;
    if (!FPlaces) return;
    FEtat->CompterInconnue(FClient, false);
    ReconnaitrePlaceReseau();
  }

  // The time a stranger has for each step up to its first request's head.
  int64_t DelaiEntetes() const {
    const int64_t delai = FEtat->Config.DelaiEntetesMs;
    return !FConnue && FArriveeSousCharge ? std::min(delai, FEtat->Config.DelaiEntetesSousChargeMs) : delai;
  }

  void LibererEchange(bool AAbandon) {
    if (!FEchange) return;
    TEchangeHttpPlateforme* e = FEchange;
    FEchange = nullptr;
    e->FConnexion.reset();
    if (AAbandon) FEtat->Hote->EchangeAbandonne(e);
    FEtat->Hote->LibererEchange(e);
  }

  void Lire() {
    if (FEtat->Arret) return Couper();
    if (FTampon.size() > 0) return LireEntetes();
    // A new connection has the time of a request's headers to send its
    // first one: only a client already served keeps its place longer.
    Couche().expires_after(std::chrono::milliseconds(FServie ? FEtat->Config.DelaiInactiviteMs : DelaiEntetes()));
    FAuRepos.store(FServie, std::memory_order_relaxed);
    if (FServie) FDepuis.store(++FEtat->Ordre, std::memory_order_relaxed);
    FFlux.async_read_some(FTampon.prepare(4096),
                          [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                            self->FAuRepos.store(false, std::memory_order_relaxed);
                            if (ec) return self->Couper();
                            self->FTampon.commit(n);
                            self->LireEntetes();
                          });
  }

  void LireEntetes() {
    FAnalyseur.reset();
    FArene.Vider();
    FAnalyseur.emplace(std::piecewise_construct, std::make_tuple(), std::make_tuple(TAllocateurArene<char>(&FArene)));
    FAnalyseur->header_limit(static_cast<uint32_t>(std::min<size_t>(FEtat->Config.TailleMaxEntetes, UINT32_MAX)));
    FAnalyseur->body_limit(boost::none);
    // A head already received whole (or already wrong) is read here: no
    // asynchronous step for it.
    if (FTampon.size() > 0) {
      beast::error_code ec;
      FTampon.consume(FAnalyseur->put(FTampon.data(), ec));
      if (ec != bhttp::error::need_more && (ec || FAnalyseur->is_header_done())) return EntetesLues(ec);
    }
    Couche().expires_after(std::chrono::milliseconds(DelaiEntetes()));
    bhttp::async_read_header(FFlux, FTampon, *FAnalyseur,
                             [self = this->shared_from_this()](beast::error_code ec, size_t) {
                               self->EntetesLues(ec);
                             });
  }

  void EntetesLues(beast::error_code ec) {
    if (ec == bhttp::error::header_limit) return RepondreDirectement(431, "Request Header Fields Too Large");
    if (ec) {
      if (ErreurDeCadrage(ec)) return RepondreDirectement(400, "Bad Request");
      return Couper();
    }
    if (!CodagesTransfertRecevables(FAnalyseur->get())) return RepondreDirectement(400, "Bad Request");
    Reconnaitre();
    Couche().expires_never();
    FFermer = !FAnalyseur->get().keep_alive();
    FEtape = 0;
    FEchange = FEtat->Hote->CreerEchange();
    FEchange->FConnexion = std::static_pointer_cast<TConnexionBase>(this->shared_from_this());
    FEchange->FBoucle = FBoucle;
    TRequeteHttpBrute& r = FEchange->Requete;
    RemplirRequete(FAnalyseur->get(), r);
    r.Https = std::is_same_v<Flux, beast::ssl_stream<beast::tcp_stream>>;
    r.Locale = FLocale;
    r.Distante = FDistante;
    FEchange->TickReception =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    FContinuer = EgalSansCasse(r.EntetesConnus[26], "100-continue");
    LireCorpsRecu(r);
    auto self = this->shared_from_this();
    TEchangeHttpPlateforme* e = FEchange;
    FEtat->Remettre(self, [etat = FEtat, e] { etat->Hote->EntetesRecus(e); });
  }

  // A request the parser could not read (a parse error gets an answer; a
  // dead or silent connection does not).
  static bool ErreurDeCadrage(const beast::error_code& ec) {
    return ec.category() == bhttp::make_error_code(bhttp::error::end_of_stream).category() &&
           ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message;
  }

  void RepondreDirectement(int32_t AStatut, const char* ARaison) {
    FDirecte = ReponseDirecte(AStatut, ARaison);
    Couche().expires_after(std::chrono::milliseconds(FEtat->Config.DelaiEnvoiMs));
    asio::async_write(FFlux, asio::buffer(FDirecte), [self = this->shared_from_this()](beast::error_code, size_t) {
      self->Couper();
    });
  }

  // The body, when the bytes already received hold all of it (its length
  // announced, no 100-continue awaited, at most one chunk): read now, it
  // travels with the head.
  void LireCorpsRecu(TRequeteHttpBrute& ARequete) {
    if (!FAnalyseur->is_done()) {
      if (FContinuer) return;
      const auto reste = FAnalyseur->content_length_remaining();
      if (!reste || *reste > TailleMorceau || *reste > FTampon.size()) return;
      ARequete.Corps.resize(static_cast<size_t>(*reste));
      auto& corps = FAnalyseur->get().body();
      corps.data = ARequete.Corps.data();
      corps.size = ARequete.Corps.size();
      corps.more = true;
      beast::error_code ec;
      FTampon.consume(FAnalyseur->put(FTampon.data(), ec));
      ARequete.Corps.resize(ARequete.Corps.size() - corps.size);
      // Not whole after all: the body step reads what is left.
      if ((ec && ec != bhttp::error::need_buffer) || !FAnalyseur->is_done()) {
        if (ec && ec != bhttp::error::need_buffer) FFermer = true;
        return;
      }
    }
    ARequete.CorpsJoint = true;
  }

  void LireCorps(bool APremier) {
    if (APremier && FContinuer && !FAnalyseur->is_done()) {
      static const char Continue[] = "HTTP/1.1 100 Continue\r\n\r\n";
      Couche().expires_after(std::chrono::milliseconds(FEtat->Config.DelaiEnvoiMs));
      asio::async_write(FFlux, asio::buffer(Continue, sizeof Continue - 1),
                        [self = this->shared_from_this()](beast::error_code ec, size_t) {
                          if (ec) return self->Abandonner();
                          self->LireCorps(false);
                        });
      return;
    }
    TRequeteHttpBrute& r = FEchange->Requete;
    if (FAnalyseur->is_done()) {
      // A body read with the head is held to the limit here.
      if (static_cast<int64_t>(r.Corps.size()) > FEchange->TailleMaxCorps) {
        r.CorpsRefuse = true;
        r.Corps.clear();
        r.Corps.shrink_to_fit();
      }
      return CorpsComplet();
    }
    const size_t debut = r.Corps.size();
    // A declared length sizes the chunk: a small body costs no 16 KiB
    // buffer cleared and given back at each request.
    size_t morceau = TailleMorceau;
    if (const auto reste = FAnalyseur->content_length_remaining(); reste && *reste > 0 && *reste < morceau)
      morceau = static_cast<size_t>(*reste);
    r.Corps.resize(debut + morceau);
    auto& corps = FAnalyseur->get().body();
    corps.data = r.Corps.data() + debut;
    corps.size = morceau;
    corps.more = true;
    Couche().expires_after(std::chrono::milliseconds(FEtat->Config.DelaiCorpsMs));
    bhttp::async_read_some(FFlux, FTampon, *FAnalyseur,
                           [self = this->shared_from_this(), debut, morceau](beast::error_code ec, size_t) {
                             if (!self->FEchange) return;
                             TRequeteHttpBrute& req = self->FEchange->Requete;
                             const size_t lus = morceau - self->FAnalyseur->get().body().size;
                             req.Corps.resize(debut + lus);
                             if (ec == bhttp::error::need_buffer) ec = {};
                             // A body whose framing breaks (a chunk's size
                             // unreadable, say) is answered as a head would be.
                             if (ec && ErreurDeCadrage(ec)) {
                               self->LibererEchange(true);
                               return self->RepondreDirectement(400, "Bad Request");
                             }
                             if (ec) return self->Abandonner();
                             if (static_cast<int64_t>(req.Corps.size()) > self->FEchange->TailleMaxCorps) {
                               req.CorpsRefuse = true;
                               req.Corps.clear();
                               req.Corps.shrink_to_fit();
                               self->FFermer = true;
                               self->FCorpsNonLu = !self->FAnalyseur->is_done();
                               return self->CorpsComplet();
                             }
                             self->LireCorps(false);
                           });
  }

  void CorpsComplet() {
    Couche().expires_never();
    FEtape = 1;
    TEchangeHttpPlateforme* e = FEchange;
    FEtat->Remettre(this->shared_from_this(), [etat = FEtat, e] { etat->Hote->CorpsRecu(e); });
  }

  void Abandonner() override {
    LibererEchange(true);
    Couper();
  }

  void Envoyer() {
    FReponse.Vider();
    FEchange->PreparerEnvoi(FReponse);
    if (FFermer || FEtat->Arret) FReponse.Fermer = true;
    FFermer = FReponse.Fermer;
    // A small body travels with the head: one TLS record, one system call.
    const bool joint = FReponse.TailleDonnees <= TailleCorpsJoint;
    FEnteteEnvoi.reserve(512 + (joint ? FReponse.TailleDonnees : 0));
    EcrireEnteteReponse(FReponse, FEnteteEnvoi);
    if (joint) {
      FEnteteEnvoi.append(reinterpret_cast<const char*>(FReponse.Donnees), FReponse.TailleDonnees);
      FReponse.Donnees = nullptr;
      FReponse.TailleDonnees = 0;
    }
    FEnvoyes = 0;
    EcrireSuite();
  }

  void EcrireSuite() {
    const size_t total = FEnteteEnvoi.size() + FReponse.TailleDonnees;
    if (FEnvoyes >= total) return EnvoiTermine(0);
    // An unused second buffer stays empty.
    std::array<asio::const_buffer, 2> tampons{};
    size_t n = 0;
    if (FEnvoyes < FEnteteEnvoi.size())
      tampons[n++] = asio::buffer(FEnteteEnvoi.data() + FEnvoyes, FEnteteEnvoi.size() - FEnvoyes);
    const size_t dejaCorps = FEnvoyes > FEnteteEnvoi.size() ? FEnvoyes - FEnteteEnvoi.size() : 0;
    if (FReponse.TailleDonnees > dejaCorps)
      tampons[n++] = asio::buffer(FReponse.Donnees + dejaCorps, FReponse.TailleDonnees - dejaCorps);
    if constexpr (!std::is_same_v<Flux, beast::ssl_stream<beast::tcp_stream>>) {
      // What the socket takes at once goes now (it is non-blocking): only
      // the rest waits for it, with its delay.
      if (Couche().socket().non_blocking()) {
        beast::error_code ec;
        const size_t ecrits = Couche().socket().write_some(tampons, ec);
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again)
          return EnvoiTermine(ec.value() != 0 ? ec.value() : -1);
        if (!ec && ecrits > 0) {
          FEnvoyes += ecrits;
          return EcrireSuite();
        }
      }
    }
    Couche().expires_after(std::chrono::milliseconds(FEtat->Config.DelaiEnvoiMs));
    FFlux.async_write_some(tampons,
                           [self = this->shared_from_this()](beast::error_code ec, size_t ecrits) {
                             if (ec) return self->EnvoiTermine(ec.value() != 0 ? ec.value() : -1);
                             self->FEnvoyes += ecrits;
                             self->EcrireSuite();
                           });
  }

  void EnvoiTermine(int32_t ACode) {
    FServie = true;
    TEchangeHttpPlateforme* e = FEchange;
    FEchange = nullptr;
    e->FConnexion.reset();
    FEtat->Hote->ReponseEnvoyee(e, ACode, FEnvoyes);
    FEtat->Hote->LibererEchange(e);
    // The buffer serves the connection's next response, unless a large one
    // left it large.
    if (FEnteteEnvoi.capacity() > TailleMaxEnteteGardee) std::string().swap(FEnteteEnvoi);
    FEnteteEnvoi.clear();
    if (ACode == 0 && FCorpsNonLu) {
      FCorpsNonLu = false;
      return Vider(std::chrono::steady_clock::now() + std::chrono::milliseconds(DelaiVidageMs), MaxOctetsVidage);
    }
    if (ACode != 0 || FFermer) {
      if constexpr (std::is_same_v<Flux, beast::ssl_stream<beast::tcp_stream>>) {
        if (ACode == 0) {
          Couche().expires_after(std::chrono::milliseconds(1000));
          FFlux.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->Couper(); });
          return;
        }
      }
      return Couper();
    }
    // The next request is read from a later turn of the loop: a read tried
    // right after the response finds the client still reading it, and costs
    // a call that fails before the wait.
    asio::post(FEtat->Io(FBoucle), [self = this->shared_from_this()] { self->Lire(); });
  }

  // Reads and drops what comes until the client closes, AFin or AReste
  // bytes, then closes.  Over plain TCP the response is followed by the end
  // of the stream at once.
  void Vider(std::chrono::steady_clock::time_point AFin, size_t AReste) {
    if constexpr (!std::is_same_v<Flux, beast::ssl_stream<beast::tcp_stream>>) {
      if (AReste == MaxOctetsVidage) {
        beast::error_code ec;
        Couche().socket().shutdown(tcp::socket::shutdown_send, ec);
      }
    }
    if (AReste == 0 || FEtat->Arret || std::chrono::steady_clock::now() >= AFin) return Couper();
    Couche().expires_at(AFin);
    FTampon.clear();
    FFlux.async_read_some(FTampon.prepare(TailleMorceau),
                          [self = this->shared_from_this(), AFin, AReste](beast::error_code ec, size_t n) {
                            if (ec) return self->Couper();
                            self->Vider(AFin, AReste > n ? AReste - n : 0);
                          });
  }

  TEtat* FEtat;
  const size_t FBoucle;
  Flux FFlux;
  std::string FClient;
  beast::flat_buffer FTampon;
  // Before the parser, which gives its memory back to it.
  TAreneEntetes FArene;
  std::optional<TAnalyseurRequete> FAnalyseur;
  TEchangeHttpPlateforme* FEchange = nullptr;
  TypeAdresseSocketHttp FLocale, FDistante;
  int32_t FEtape = 0;  // 0: headers with the owner, 1: body with the owner
  bool FFermer = false;
  bool FContinuer = false;
  bool FServie = false;  // a response went out
  bool FCorpsNonLu = false;  // the response goes before the body's end
  // Read by the other loops under the state's lock, as FPlaces.
  bool FConnue = false;  // a whole request's head came
  bool FArriveeSousCharge = false;  // came near the cap: a stranger's short time
  std::atomic<bool> FAuRepos{false};  // served, waiting for the next request's first byte
  bool FPlaces = true;    // holds its places (given back once)
  std::atomic<uint64_t> FDepuis;
  TReponseHttpBrute FReponse;
  std::string FEnteteEnvoi;
  std::string FDirecte;
  size_t FEnvoyes = 0;
};

} // namespace DetailServeurHttpPlateforme

void TServeurHttpPlateforme::TEtat::Accepter(tcp::acceptor& AAccepteur) {
  // The listeners are on the first loop; each accepted socket goes to the
  // next loop in turn, where its connection runs without a strand (which
  // would lock and dispatch twice for every step of every request).
  const size_t boucle = Suivante;
  Suivante = (Suivante + 1) % Boucles.size();
  AAccepteur.async_accept(Io(boucle).get_executor(), [self = this, &AAccepteur, boucle](beast::error_code ec,
                                                                                        tcp::socket ASocket) {
    if (ec == asio::error::operation_aborted || self->Arret) return;
    if (ec && !ErreurDUneConnexion(ec)) {
      // Out of descriptors, say: an accept tried again at once fails at once,
      // over and over.  The connections waiting are taken after a pause.
      auto pause = std::make_shared<asio::steady_timer>(self->Io(0), std::chrono::milliseconds(PauseAcceptationMs));
      pause->async_wait([self, &AAccepteur, pause](beast::error_code) {
        if (!self->Arret) self->Accepter(AAccepteur);
      });
      return;
    }
    if (!ec) {
      beast::error_code e2;
      const tcp::endpoint pointDistant = ASocket.remote_endpoint(e2);
      const TypeAdresseSocketHttp distante = AdresseDe(pointDistant);
      const TypeAdresseSocketHttp locale = AdresseDe(ASocket.local_endpoint(e2));
      const bool exempt = self->Config.EstProxyDeConfiance && self->Config.EstProxyDeConfiance(distante.Adresse);
      const std::string client = CleClient(pointDistant);
      std::function<void()> demarrer;
      {
        // Each connection holds its place in the process's allowance until
        // it is destroyed, or closed for a newcomer.
        std::lock_guard<std::mutex> verrou(self->Verrou);
        if (e2 || (!exempt && self->ParClient[client] >= self->Config.MaxConnexionsParClient) ||
            !self->PlacePourNouvelle(client)) {
          if (self->ParClient[client] == 0) self->ParClient.erase(client);
          ASocket.close(e2);
        } else {
          ++self->ParClient[client];
          ASocket.set_option(tcp::no_delay(true), e2);
          // Writes of plain connections are first tried at once, without
          // waiting (TConnexion::EcrireSuite).
          if (!self->Ssl) ASocket.non_blocking(true, e2);
          if (self->Ssl) {
            auto c = std::make_shared<TConnexion<beast::ssl_stream<beast::tcp_stream>>>(
                self, boucle,
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(ASocket)), *self->Ssl), client);
            c->Inscrire();
            demarrer = [c, locale, distante] { c->Demarrer(locale, distante); };
          } else {
            auto c = std::make_shared<TConnexion<beast::tcp_stream>>(self, boucle,
                                                                     beast::tcp_stream(std::move(ASocket)), client);
            c->Inscrire();
            demarrer = [c, locale, distante] { c->Demarrer(locale, distante); };
          }
        }
      }
      if (demarrer) self->SurBoucle(boucle, 0, std::move(demarrer));
    }
    self->Accepter(AAccepteur);
  });
}

bool TServeurHttpPlateforme::TEtat::PlacePourNouvelle(const std::string& AClient) {
  if (Connexions.size() >= Config.MaxConnexions &&
      !Ceder(Inconnues.empty() ? TypeCession::AuRepos : TypeCession::Inconnue, AClient))
    return false;
  switch (DemanderPlaceInconnu(!Inconnues.empty())) {
  case TypeDemandePlaceReseau::Accordee:
    return true;
  case TypeDemandePlaceReseau::ContreUnInconnu:
    return Ceder(TypeCession::Inconnue, AClient) && DemanderPlaceInconnu(false) == TypeDemandePlaceReseau::Accordee;
  case TypeDemandePlaceReseau::Refusee:
    break;
  }
  return false;
}

bool TServeurHttpPlateforme::TEtat::Ceder(TypeCession ACession, const std::string& AClient) {
  // Strangers are counted as they come and go; connections at rest only
  // here, when no stranger is left.
  std::map<std::string, size_t> auRepos;
  if (ACession == TypeCession::AuRepos)
    for (TConnexionBase* c : Connexions)
      if (c->Cession() == ACession) ++auRepos[c->Client()];
  const std::map<std::string, size_t>& parClient = ACession == TypeCession::Inconnue ? Inconnues : auRepos;
  const auto plus = std::max_element(parClient.begin(), parClient.end(),
                                     [](const auto& A, const auto& B) { return A.second < B.second; });
  const auto siens = parClient.find(AClient);
  if (plus == parClient.end() || (siens == parClient.end() ? 0 : siens->second) + 2 > plus->second) return false;
  TConnexionBase* cible = nullptr;
  for (TConnexionBase* c : Connexions)
    if (c->Cession() == ACession && c->Client() == plus->first && (!cible || c->Depuis() < cible->Depuis())) cible = c;
  if (!cible) return false;
  cible->Ceder();
  return true;
}

TServeurHttpPlateforme::TServeurHttpPlateforme(const TConfigServeurHttpPlateforme& AConfig,
                                               IHoteServeurHttpPlateforme* AHote)
    : F(std::make_shared<TEtat>(AConfig, AHote)) {}

TServeurHttpPlateforme::~TServeurHttpPlateforme() {
  F->Accepteurs.clear();
}

namespace DetailServeurHttpPlateforme {

int SelectionAlpn(SSL*, const unsigned char** AChoix, unsigned char* ALongueur, const unsigned char* AOffre,
                  unsigned int ALongueurOffre, void*) {
  static const unsigned char Nous[] = {8, 'h', 't', 't', 'p', '/', '1', '.', '1'};
  unsigned char* choix = nullptr;
  if (SSL_select_next_proto(&choix, ALongueur, Nous, sizeof Nous, AOffre, ALongueurOffre) != OPENSSL_NPN_NEGOTIATED)
    return SSL_TLSEXT_ERR_ALERT_FATAL;
  *AChoix = choix;
  return SSL_TLSEXT_ERR_OK;
}

} // namespace DetailServeurHttpPlateforme

bool TServeurHttpPlateforme::Ouvrir(int32_t& ACodeErreur, std::string& AAppel, std::string& AMessage) {
  beast::error_code ec;
  auto echec = [&](const char* AOu) {
    ACodeErreur = ec.value();
    AAppel = AOu;
    AMessage = ec.category() == boost::system::system_category() || ec.category() == boost::system::generic_category()
                   ? U8(TexteErreurSysteme(ec.value()))
                   : ec.message();
    F->Accepteurs.clear();
    return false;
  };
  if (F->Config.Https) {
    F->Ssl.emplace(asio::ssl::context::tls_server);
    F->Ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(F->Ssl->native_handle(), TLS1_2_VERSION);
    if (SSL_CTX_set_cipher_list(F->Ssl->native_handle(), SuitesTls12ServeurAead) != 1) {
      ec = beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category());
      return echec("SSL_CTX_set_cipher_list");
    }
    SSL_CTX_set_alpn_select_cb(F->Ssl->native_handle(), SelectionAlpn, nullptr);
    F->Ssl->set_verify_mode(asio::ssl::verify_none);
    F->Ssl->use_certificate_chain(asio::buffer(F->Config.CertificatPem), ec);
    if (ec) return echec("SSL_CTX_use_certificate_chain");
    F->Ssl->use_private_key(asio::buffer(F->Config.ClePem), asio::ssl::context::pem, ec);
    if (ec) return echec("SSL_CTX_use_PrivateKey");
  }
  // Each loop's reactor (its epoll, wake-up and timer descriptors) made
  // now: made at its first connection, it could find the process out of
  // descriptors, and the loop would throw where only the accept should fail.
  try {
    for (auto& b : F->Boucles) {
      tcp::socket amorce(b->Io);
      asio::steady_timer minuterie(b->Io);
    }
  } catch (const boost::system::system_error& e) {
    ec = e.code();
    return echec("epoll_create");
  }
  std::vector<tcp::endpoint> points;
  const std::string& hote = F->Config.Hote;
  if (hote == "+" || hote == "*") {
    points.emplace_back(tcp::v6(), F->Config.Port);
  } else {
    std::string h = hote;
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    const asio::ip::address a = asio::ip::make_address(h, ec);
    if (!ec) {
      points.emplace_back(a, F->Config.Port);
    } else {
      tcp::resolver resolveur(F->Io(0));
      auto res = resolveur.resolve(h, std::to_string(F->Config.Port), ec);
      if (ec) return echec("getaddrinfo");
      for (const auto& r : res) points.push_back(r.endpoint());
    }
  }
  uint16_t port = F->Config.Port;
  for (tcp::endpoint point : points) {
    if (port != 0) point.port(port);
    auto accepteur = std::make_unique<tcp::acceptor>(F->Io(0));
    accepteur->open(point.protocol(), ec);
    if (ec && point.address().is_v6() && point.address().is_unspecified()) {
      // No IPv6 on this host: every IPv4 address then.
      point = tcp::endpoint(tcp::v4(), point.port());
      accepteur->open(point.protocol(), ec);
    }
    if (ec) return echec("socket");
    if (point.address().is_v6()) accepteur->set_option(asio::ip::v6_only(!point.address().is_unspecified()), ec);
    accepteur->set_option(tcp::acceptor::reuse_address(true), ec);
    accepteur->bind(point, ec);
    if (ec) return echec("bind");
    accepteur->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return echec("listen");
    port = accepteur->local_endpoint(ec).port();
    F->Accepteurs.push_back(std::move(accepteur));
  }
  F->Port = port;
  for (auto& b : F->Boucles) b->Garde.emplace(b->Io.get_executor());
  for (auto& a : F->Accepteurs) F->Accepter(*a);
  return true;
}

void TServeurHttpPlateforme::Executer() {
  // The calling thread runs the first loop, a thread of its own each other
  // one; all have ended when this returns.  A handler's exception stops
  // every loop and is raised here.
  std::mutex verrouErreur;
  std::exception_ptr erreur;
  auto executer = [this, &verrouErreur, &erreur](size_t ABoucle) {
    // "E/S 8443 #1": the threads of a listener, as ps and top show them.
    const std::string nom = "E/S " + std::to_string(F->Port) + " #" + std::to_string(ABoucle);
    ::pthread_setname_np(::pthread_self(), nom.substr(0, 15).c_str());
    try {
      F->Io(ABoucle).run();
    } catch (...) {
      {
        std::lock_guard<std::mutex> verrou(verrouErreur);
        if (!erreur) erreur = std::current_exception();
      }
      for (auto& b : F->Boucles) b->Io.stop();
    }
  };
  std::vector<std::thread> fils;
  for (size_t i = 1; i < F->Boucles.size(); ++i) fils.emplace_back(executer, i);
  executer(0);
  for (std::thread& f : fils) f.join();
  if (erreur) std::rethrow_exception(erreur);
}

void TServeurHttpPlateforme::DemanderArret() {
  asio::post(F->Io(0), [etat = F.get()] {
    if (etat->Arret) return;
    etat->Arret = true;
    beast::error_code ec;
    for (auto& a : etat->Accepteurs) a->close(ec);
    std::vector<std::shared_ptr<TConnexionBase>> connexions;
    std::deque<TEtat::TEnAttente> enAttente;
    {
      std::lock_guard<std::mutex> verrou(etat->Verrou);
      for (TConnexionBase* c : etat->Connexions)
        if (std::shared_ptr<TConnexionBase> p = c->Partage()) connexions.push_back(std::move(p));
      // Connections still queued for a place never reach the owner.
      enAttente.swap(etat->EnAttente);
      etat->VerifierFinVerrouille();
    }
    for (auto& c : connexions)
      etat->SurBoucle(c->Boucle(), 0, [c] { c->CouperSurSaBoucle(); });
    for (auto& a : enAttente)
      etat->SurBoucle(a.Connexion->Boucle(), 0, [c = a.Connexion] { c->Abandonner(); });
  });
}

void TServeurHttpPlateforme::Continuer(TEchangeHttpPlateforme* AEchange) {
  TBoucleServeurHttp& boucle = *F->Boucles[AEchange->FBoucle];
  // From the exchange's own loop (a request answered there), at once.
  if (boucle.Io.get_executor().running_in_this_thread()) return ReprendreEchange(AEchange);
  bool premiere;
  {
    std::lock_guard<std::mutex> verrou(boucle.VerrouReprises);
    premiere = boucle.Reprises.empty();
    boucle.Reprises.push_back(AEchange);
  }
  // Exchanges already waiting have their pass coming, which takes them all.
  if (!premiere) return;
  asio::post(boucle.Io, [&boucle] {
    {
      std::lock_guard<std::mutex> verrou(boucle.VerrouReprises);
      boucle.RepriseEnCours.swap(boucle.Reprises);
    }
    for (TEchangeHttpPlateforme* e : boucle.RepriseEnCours) ReprendreEchange(e);
    boucle.RepriseEnCours.clear();
  });
}

void TServeurHttpPlateforme::Poster(std::function<void()> AAction) { asio::post(F->Io(0), std::move(AAction)); }

uint16_t TServeurHttpPlateforme::PortEcoute() const { return F->Port; }

} // namespace Quorlin
