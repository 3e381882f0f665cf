/*
 * Carries HTTP requests through libcurl for a session that shares connections, TLS sessions and
 * name resolutions between them. A request copies the session's settings and chooses its proxy
 * when constructed; Executer then runs Transferer, and runs it again when the proxy answers 407
 * and the session supplies credentials not yet tried. With a wait object, the transfer runs on a
 * thread kept by the session while the caller waits on it; without one it runs on the caller's
 * thread. The libcurl callbacks fill the request's state, which the caller reads once the transfer
 * thread has let go of it. That handover, and releasing the libcurl handle before the buffers it
 * points to, are the orders to preserve.
 */
#include "platform/http/ClientHttp.h"

#include "platform/sync/Attente.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/http/UrlDecomposee.h"

#include "platform/http/BibliothequeCurl.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Format.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <span>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quorlin {

namespace detail_client_http {

std::string Ascii(StringView ATexte) { return U8(ATexte); }

// A text shorter than the prefix compares as different, so an empty line needs no separate test.
bool CommencePar(const std::string& ATexte, const char* APrefixe) {
  return ATexte.compare(0, std::strlen(APrefixe), APrefixe) == 0;
}

// Header name comparison without regard to ASCII case.
bool MemeNomEnTete(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The calling thread's wait ends once the transfer is over, or when the
// request is interrupted or the application stops.  Lives on the stack of
// Executer: no reference counting.
class TConditionFinDAttenteRequeteHttp final : public IConditionFinDAttente {
public:
  TConditionFinDAttenteRequeteHttp(const std::atomic<bool>& ATermine, const std::atomic<bool>& AInterrompue)
      : FTermine(ATermine), FInterrompue(AInterrompue) {}
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override {
    // The pointer is handed out without counting a reference, in keeping with the constant counts
    // below.
    if (AIID == IConditionFinDAttente::IID || AIID == IInterface::IID) {
      *AObjet = static_cast<IConditionFinDAttente*>(this);
      return S_OK;
    }
    *AObjet = nullptr;
    return E_NOINTERFACE;
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  // Reads two atomics and the stop flag without taking a lock. The references point into the
  // request's state, which therefore has to outlive the wait.
  bool EstRemplie(bool AArretApplication, bool) override {
    return FTermine.load() || AArretApplication || FInterrompue.load();
  }

private:
  const std::atomic<bool>& FTermine;
  const std::atomic<bool>& FInterrompue;
};

// The machine's own authorities join the system's for every TLS connection,
// to servers and to proxies alike.
CURLcode AjouterConfianceContexte(CURL*, void* AContexte, void*) {
  // Adds to the store that libcurl has prepared for this connection, so the authorities already in
  // it stay in force.
  AjouterConfianceMachine(SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(AContexte)));
  return CURLE_OK;
}

// A scheme with no libcurl counterpart, such as SchemaAuthPassport, gives 0, which Transferer
// takes as "send no proxy credentials".
long SchemaCurl(uint32_t ASchema) {
  switch (ASchema) {
    case SchemaAuthBasique: return static_cast<long>(CURLAUTH_BASIC);
    case SchemaAuthNtlm: return static_cast<long>(CURLAUTH_NTLM);
    case SchemaAuthDigest: return static_cast<long>(CURLAUTH_DIGEST);
    case SchemaAuthNegotiate: return static_cast<long>(CURLAUTH_NEGOTIATE);
    default: return 0;
  }
}

// An unknown name gives 0, which adds nothing to the mask built by SchemasProposes.
uint32_t SchemaDeNom(std::string_view ANom) {
  if (MemeNomEnTete(ANom, "Basic")) return SchemaAuthBasique;
  if (MemeNomEnTete(ANom, "NTLM")) return SchemaAuthNtlm;
  if (MemeNomEnTete(ANom, "Passport1.4")) return SchemaAuthPassport;
  if (MemeNomEnTete(ANom, "Digest")) return SchemaAuthDigest;
  if (MemeNomEnTete(ANom, "Negotiate")) return SchemaAuthNegotiate;
  return 0;
}

// Compares the credentials in clear, wiping both buffers after each pair. A value that cannot be
// unscrambled makes the sets different, so Executer would send such a set again, within
// MaxRenvois.
bool MemesInfoAuth(const TypeInfoAuthHttp& A, const TypeInfoAuthHttp& B) {
  if (A.Schema != B.Schema) return false;
  String a, b;
  bool egal = TenterDesoffusquerTexte(A.Identifiant.ValeurOffusquee, a) &&
              TenterDesoffusquerTexte(B.Identifiant.ValeurOffusquee, b) && a == b;
  std::fill(a.begin(), a.end(), u'\0');
  std::fill(b.begin(), b.end(), u'\0');
  egal = egal && TenterDesoffusquerTexte(A.MotDePasse.ValeurOffusquee, a) &&
         TenterDesoffusquerTexte(B.MotDePasse.ValeurOffusquee, b) && a == b;
  std::fill(a.begin(), a.end(), u'\0');
  std::fill(b.begin(), b.end(), u'\0');
  return egal;
}

// Clear UTF-8 of a scrambled value, wiped by the owner after use.
std::string EnClairUtf8(const TBytes& ABloc) {
  String clair;
  // A failure here is not reported: the caller gets an empty text.
  if (!TenterDesoffusquerTexte(ABloc, clair)) return std::string();
  std::string r = ChaineVersUtf8(clair);
  std::fill(clair.begin(), clair.end(), u'\0');
  return r;
}

void Effacer(std::string& ATexte) {
  // The volatile pointer keeps the compiler from dropping writes to a buffer that is about to go
  // unused. It must come before clear(), which changes the length but need not erase the
  // characters.
  volatile char* p = ATexte.data();
  for (size_t i = 0; i < ATexte.size(); ++i) p[i] = 0;
  ATexte.clear();
}

} // namespace detail_client_http

using namespace detail_client_http;

// Connections, TLS sessions and name resolutions kept by a session for its
// requests.
struct TPartageSessionHttp {
  // Stays null when libcurl cannot create a share; requests then run without sharing, as
  // Transferer tests it before use.
  CURLSH* Partage = nullptr;
  // One mutex for each kind of shared data, indexed by libcurl's own lock number.
  std::mutex Verrous[CURL_LOCK_DATA_LAST];
  // Transfer handles of finished requests, ready for the next ones.
  std::mutex VerrouLibres;
  // Idle handles belong to this list until Prendre removes them; they have been reset before they
  // enter it.
  std::vector<CURL*> Libres;
  static constexpr size_t MaxLibres = 8;

  // Threads that carry the transfers of requests with a wait object.  They are
  // kept for the next transfers: starting and joining a thread costs more than
  // a whole small exchange on the loopback.  As many as the most transfers
  // ever run at once; they end with the session.
  std::mutex VerrouTransferts;
  std::condition_variable SignalTransferts;
  std::deque<std::function<void()>> Transferts;
  std::vector<std::thread> Transporteurs;
  // Threads currently waiting in Transporter, counted under VerrouTransferts. A thread that was
  // notified but has not woken yet still counts as free, while its job still counts in Transferts,
  // so the two can be compared.
  size_t TransporteursLibres = 0;
  bool FinTransporteurs = false;

  TPartageSessionHttp() {
    Partage = Curl().share_init();
    if (!Partage) return;
    // The lock functions are in place before any data is shared, because transfers on several
    // threads will use the share at once.
    Curl().share_setopt(Partage, CURLSHOPT_LOCKFUNC, &Verrouiller);
    Curl().share_setopt(Partage, CURLSHOPT_UNLOCKFUNC, &Deverrouiller);
    Curl().share_setopt(Partage, CURLSHOPT_USERDATA, this);
    Curl().share_setopt(Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    Curl().share_setopt(Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    Curl().share_setopt(Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  ~TPartageSessionHttp() {
    {
      // The flag changes under the lock so that a thread about to wait cannot miss it. The order
      // that follows matters: threads are joined first since they may be using handles, and
      // handles are closed before the share, which libcurl refuses to free while a handle is
      // attached. Resetting a handle does not detach it.
      std::lock_guard<std::mutex> v(VerrouTransferts);
      FinTransporteurs = true;
    }
    SignalTransferts.notify_all();
    for (std::thread& t : Transporteurs) t.join();
    for (CURL* c : Libres) Curl().easy_cleanup(c);
    if (Partage) Curl().share_cleanup(Partage);
  }
  CURL* Prendre() {
    {
      std::lock_guard<std::mutex> v(VerrouLibres);
      if (!Libres.empty()) {
        CURL* c = Libres.back();
        Libres.pop_back();
        return c;
      }
    }
    // May return null; the constructor of TRequeteHttp turns that into an exception.
    return Curl().easy_init();
  }
  void Rendre(CURL* ACourbe) {
    Curl().easy_reset(ACourbe);  // nothing may point into the finished request any more
    std::lock_guard<std::mutex> v(VerrouLibres);
    // With 8 handles already idle, the ninth is closed instead of kept.
    if (Libres.size() < MaxLibres) Libres.push_back(ACourbe);
    else Curl().easy_cleanup(ACourbe);
  }
  // Runs ATransfert on a kept thread, a new one when all are busy.
  void LancerTransfert(std::function<void()> ATransfert) {
    std::lock_guard<std::mutex> v(VerrouTransferts);
    Transferts.push_back(std::move(ATransfert));
    // Compares free threads with waiting jobs, this one included. With one free thread, a first
    // launch finds 1 job for 1 thread and starts nothing; a second launch made before that thread
    // wakes finds 2 jobs for 1 thread and starts another.
    if (TransporteursLibres < Transferts.size()) {
      try {
        Transporteurs.emplace_back([this] { Transporter(); });
      } catch (...) {
        // The lock is still held, so the last job is the one just added. It is withdrawn because
        // the caller is told that the launch failed and may free what the job refers to.
        Transferts.pop_back();
        throw;
      }
    }
    SignalTransferts.notify_one();
  }
  // Holds the lock except while a transfer runs. An exception leaving the transfer would end the
  // program, as nothing catches it on this thread.
  void Transporter() {
    std::unique_lock<std::mutex> v(VerrouTransferts);
    for (;;) {
      ++TransporteursLibres;
      SignalTransferts.wait(v, [this] { return FinTransporteurs || !Transferts.empty(); });
      --TransporteursLibres;
      // Waking with an empty queue can only mean the end of the session. Jobs still queued at that
      // moment are run first.
      if (Transferts.empty()) return;  // the session ends
      std::function<void()> transfert = std::move(Transferts.front());
      Transferts.pop_front();
      v.unlock();
      transfert();
      v.lock();
    }
  }
  // Called by libcurl on whichever thread runs the transfer. The kind of access is ignored:
  // readers take the mutex exclusively too.
  static void Verrouiller(CURL*, curl_lock_data AQuoi, curl_lock_access, void* APartage) {
    static_cast<TPartageSessionHttp*>(APartage)->Verrous[AQuoi].lock();
  }
  static void Deverrouiller(CURL*, curl_lock_data AQuoi, void* APartage) {
    static_cast<TPartageSessionHttp*>(APartage)->Verrous[AQuoi].unlock();
  }
};

// Codes without a sentence of their own keep their number: a redirect chain past the limit,
// CURLE_TOO_MANY_REDIRECTS, is shown as error 47.
String TexteEchecTransfert(int ACode) {
  switch (ACode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return Res(RS_CurlAdresseInvalide);
    case CURLE_COULDNT_RESOLVE_HOST: return Res(RS_CurlNomIntrouvable);
    case CURLE_COULDNT_RESOLVE_PROXY: return Res(RS_CurlProxyIntrouvable);
    case CURLE_COULDNT_CONNECT: return Res(RS_CurlConnexionImpossible);
    case CURLE_OPERATION_TIMEDOUT: return Res(RS_CurlDelaiDepasse);
    case CURLE_SSL_CONNECT_ERROR: return Res(RS_CurlEchecTLS);
    case CURLE_PEER_FAILED_VERIFICATION: return Res(RS_CurlCertificatServeur);
    case CURLE_SSL_CERTPROBLEM: return Res(RS_CurlCertificatClient);
    case CURLE_SSL_CACERT_BADFILE: return Res(RS_CurlAutoritesIllisibles);
    case CURLE_GOT_NOTHING: return Res(RS_CurlRienRecu);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return Res(RS_CurlConnexionCoupee);
    default: return Format(Res(RS_CurlErreur_D), {ACode});
  }
}

// Three shapes of message follow the common first sentence. A code with a text shows the text; a
// code alone shows the call and the hexadecimal code, so CURLE_OUT_OF_MEMORY from curl_easy_init
// gives "(curl_easy_init - 0x0000001B)"; code 0 shows AComplInfo alone, if there is one, and
// ignores ATexteErreur.
EExceptionWinhttp::EExceptionWinhttp(uint32_t ACode, StringView AComplInfo, StringView ATexteErreur)
    : FCode(ACode) {
  String m = Res(RS_EchecRequeteHttp);
  if (ACode != 0 && !ATexteErreur.empty()) {
    // The cause in words for the administrator; the call and its code are
    // the journal's (and Code()'s).
    m += u"\r\n";
    m += ATexteErreur;
  } else if (ACode != 0) {
    m += u" (";
    if (!AComplInfo.empty()) {
      m += AComplInfo;
      m += u" - ";
    }
    m += u"0x" + IntToHex(ACode, 8) + u")\r\n";
    m += Res(RS_ErreurNonPrecisee);
  } else if (!AComplInfo.empty()) {
    m += u" (" + String(AComplInfo) + u")";
  }
  SetMessage(std::move(m));
}

TSessionClientsHttp::TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation)
    : FInfoCreation(AInfoCreation) {}

// Several requests may arrive here together and one of them builds the share. If building it
// throws, because libcurl cannot be loaded for instance, call_once is not marked done and the next
// request tries again.
TPartageSessionHttp* TSessionClientsHttp::Partage() const {
  // Made with the first request: a session created at start loads nothing.
  std::call_once(FPartageCree, [this] { FPartage = std::make_unique<TPartageSessionHttp>(); });
  return FPartage.get();
}

TSessionClientsHttp::~TSessionClientsHttp() = default;

// Discovers nothing. False with an empty AProxy sends the constructor of TRequeteHttp to
// ProxyConfigurePour; true with an empty AProxy would mean a direct connection.
bool TSessionClientsHttp::TryGetProxyPourServeur(const String&, uint16_t, bool, IAttente*, String& AProxy) {
  AProxy.clear();
  return false;
}

// Offers no credentials, so Executer stops at the first 407 and leaves that answer to the caller.
bool TSessionClientsHttp::TryGetInfoAuthProxy(const String&, uint32_t, uint32_t, TypeInfoAuthHttp&) { return false; }

// An empty result means a direct connection.
String TSessionClientsHttp::ProxyConfigurePour(const String& ANomServeur, bool AHttps) const {
  const TypeInfoProxyHttp& p = FInfoCreation.InfoProxy;
  if (p.GenreConfig != 3) return String();  // 0 and 4 name no proxy here: the environment is never read
  const String proxy = ProxyPourProtocole(ListeProxiesDepuisTexte(p.ServeurProxy), AHttps ? u"https" : u"http");
  if (proxy.empty()) return String();
  // One matching exception is enough to bypass the proxy for this server.
  for (const TypeProxyHttp& entree : ListeProxiesDepuisTexte(p.PasDeProxyPour))
    if (ExceptionProxyPour(entree.EnTexte(), ANomServeur)) return String();
  return proxy;
}

// Touches the session's settings only. Existing requests hold their own copy and have already
// chosen their proxy, so the change reaches requests created afterwards.
void TSessionClientsHttp::Reconfigurer(const TypeInfoProxyHttp& AInfoProxy, bool AAnciennesVersionsTLS) {
  FInfoCreation.InfoProxy = AInfoProxy;
  FInfoCreation.AnciennesVersionsTLS = AAnciennesVersionsTLS;
}

TClientHttp::TClientHttp(TSessionClientsHttp* ASession, const String& ANomServeur, uint16_t APortTcp)
    : FSession(ASession), FNomServeur(ANomServeur), FPortTcp(APortTcp) {
  if (!ASession) throw EArgumentException(u"TClientHttp: session nil");
}

// Everything a transfer reads or writes. libcurl receives this object's address for its callbacks,
// so it is held by pointer and must not move or disappear while a transfer runs.
struct TRequeteHttp::TEtat {
  CURL* Courbe = nullptr;
  curl_slist* Entetes = nullptr;
  std::string Url;
  std::string Methode;
  std::string ProxyRequete;  // the proxy URL, '' for a direct connection
  bool PragmaNoCache = false;
  long DelaiConnexionMs = 60000;  // the defaults of the original client
  long DelaiInactiviteS = 30;
  uint64_t TailleMax = TailleMaxReponseParDefaut;
  long DelaiTotalMs = 0;
  bool HttpsSeulement = false;
  std::string CertificatClientPem;
  std::string CleClientPem;
  TypeInfoCreationSessionClientsHttp Info;  // the session's settings when the request was created

  // Proxy credentials in force, and every set already sent by this Executer.
  TypeInfoAuthHttp AuthProxy;
  std::vector<TypeInfoAuthHttp> AuthEssayees;

  // A transfer running on one of the session's threads; the caller waits for
  // its end before touching this state again.
  std::mutex VerrouTransfert;
  std::condition_variable SignalTransfert;
  // Set by the caller before the launch and cleared by the transfer thread as its last act.
  // Termine comes earlier and only ends the caller's wait; it does not mean that the thread has
  // finished with this object.
  bool TransfertEnCours = false;
  std::atomic<bool> Termine{false};
  std::atomic<bool> Interrompue{false};
  CURLcode Resultat = CURLE_OK;
  char TexteErreur[CURL_ERROR_SIZE] = {};

  // Body to send: first the given bytes, then the caller's chunks.
  std::span<const uint8_t> Donnees;
  // Points to an argument of Executer, as Donnees does, so both are valid only during that call.
  const TGetDonneesAEnvoyer* Rappel = nullptr;
  // Length announced to the server. Ecrits is the offset reached in the whole body, given bytes
  // and chunks together.
  uint64_t Total = 0;
  uint64_t Ecrits = 0;
  TBytes Morceau;
  size_t PositionMorceau = 0;
  bool EchecRappel = false;
  bool TropGrand = false;

  TBytes Corps;
  std::string LigneStatut;
  std::vector<std::string> EntetesReponse;  // of the last response only

  TPartageSessionHttp* Partage = nullptr;  // where the transfer handle goes back

  // The last thing the transfer thread does with this state.
  void SignalerFinTransfert() {
    std::lock_guard<std::mutex> v(VerrouTransfert);
    TransfertEnCours = false;
    SignalTransfert.notify_all();  // under the lock: the waiter may free this state right after
  }
  void AttendreFinTransfert() {
    std::unique_lock<std::mutex> v(VerrouTransfert);
    SignalTransfert.wait(v, [this] { return !TransfertEnCours; });
  }

  ~TEtat() {
    // The handle goes first: Rendre resets it, so that it no longer points to the header list and
    // the PEM texts released after it.
    if (Courbe) {
      if (Partage) Partage->Rendre(Courbe);
      else Curl().easy_cleanup(Courbe);
    }
    if (Entetes) Curl().slist_free_all(Entetes);
    if (!CleClientPem.empty()) OPENSSL_cleanse(CleClientPem.data(), CleClientPem.size());
  }

  static size_t Ecrire(char* AOctets, size_t ATaille, size_t ANombre, void* AEtat) {
    auto* e = static_cast<TEtat*>(AEtat);
    const size_t n = ATaille * ANombre;
    // Covers responses that do not announce their length. With a limit of 1000 and 900 bytes
    // stored, a block of 100 is accepted and one of 101 refused. Returning less than the block's
    // size makes libcurl abort with a write error; TropGrand lets Transferer name the real cause.
    if (e->Corps.size() + n > e->TailleMax) {
      e->TropGrand = true;
      return 0;
    }
    e->Corps.insert(e->Corps.end(), reinterpret_cast<uint8_t*>(AOctets), reinterpret_cast<uint8_t*>(AOctets) + n);
    return n;
  }

  static size_t Entete(char* AOctets, size_t ATaille, size_t ANombre, void* AEtat) {
    auto* e = static_cast<TEtat*>(AEtat);
    const size_t n = ATaille * ANombre;
    // libcurl passes the line with its length and without a terminating zero.
    std::string ligne(AOctets, n);
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
    // The same happens between the proxy's answer to CONNECT and the server's, and after each
    // redirect: what remains at the end belongs to the last response.
    if (CommencePar(ligne, "HTTP/")) {
      // A new response (after an interim one): forget the previous headers.
      e->LigneStatut = ligne;
      e->EntetesReponse.clear();
      e->Corps.clear();
    } else if (!ligne.empty() && e->EntetesReponse.size() < 1000) {
      // Lines past the first 1000 are dropped without failing the transfer.
      e->EntetesReponse.push_back(ligne);
    }
    return n;
  }

  // Fills libcurl's buffer from two sources in turn. With 4 given bytes, a total of 10 and room
  // for 8, it copies the 4, asks the callback for offset 4, and from a chunk of 6 copies 4 more.
  // The next call copies the remaining 2, and the one after returns 0, which ends the body.
  static size_t Lire(char* ATampon, size_t ATaille, size_t ANombre, void* AEtat) {
    auto* e = static_cast<TEtat*>(AEtat);
    const size_t place = ATaille * ANombre;
    size_t copie = 0;
    while (copie < place && e->Ecrits < e->Total) {
      // The given bytes go out straight from the caller's buffer.
      if (e->Ecrits < e->Donnees.size()) {
        // Also bounded by the total, so given bytes beyond the announced length are not sent.
        const size_t n = std::min<uint64_t>({place - copie, e->Donnees.size() - e->Ecrits, e->Total - e->Ecrits});
        std::memcpy(ATampon + copie, e->Donnees.data() + e->Ecrits, n);
        copie += n;
        e->Ecrits += n;
        continue;
      }
      if (e->PositionMorceau >= e->Morceau.size()) {
        e->PositionMorceau = 0;
        if (e->Rappel && *e->Rappel) {
          // A C++ exception must not travel through libcurl's C code. The abort code ends the
          // transfer instead, and Transferer reports it as a transfer failure.
          try {
            // The cast loses nothing: chunks are asked for only when the total exceeds the given
            // bytes, and the total then comes from the 32-bit ATailleTotale.
            e->Morceau = (*e->Rappel)(static_cast<uint32_t>(e->Ecrits));
          } catch (...) {
            e->EchecRappel = true;
            return CURL_READFUNC_ABORT;
          }
        } else {
          e->Morceau.clear();
        }
        if (e->Morceau.empty()) {
          e->EchecRappel = true;  // fewer bytes than announced
          return CURL_READFUNC_ABORT;
        }
      }
      const size_t n = std::min<uint64_t>({place - copie, e->Morceau.size() - e->PositionMorceau,
                                           e->Total - e->Ecrits});
      std::memcpy(ATampon + copie, e->Morceau.data() + e->PositionMorceau, n);
      copie += n;
      e->PositionMorceau += n;
      e->Ecrits += n;
    }
    return copie;
  }

  // The body is sent again from the start after a demand for credentials;
  // the caller's chunks are asked for again by their offset.
  static int Repositionner(void* AEtat, curl_off_t APosition, int AOrigine) {
    auto* e = static_cast<TEtat*>(AEtat);
    // A position equal to the total is accepted: nothing is left to send.
    if (AOrigine != SEEK_SET || APosition < 0 || static_cast<uint64_t>(APosition) > e->Total)
      return CURL_SEEKFUNC_CANTSEEK;
    e->Ecrits = static_cast<uint64_t>(APosition);
    // Dropping the chunk forces Lire to ask for one at the new offset; the old one would continue
    // from the wrong place.
    e->Morceau.clear();
    e->PositionMorceau = 0;
    return CURL_SEEKFUNC_OK;
  }

  static int Progression(void* AEtat, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A value other than 0 makes libcurl abandon the transfer. This is how Interrompre, a stopping
    // application and the destructor reach an exchange already under way.
    return static_cast<TEtat*>(AEtat)->Interrompue.load() ? 1 : 0;
  }

  // The schemes offered by the last response's demands, and the first of them.
  void SchemasProposes(uint32_t& ASchemas, uint32_t& APremier) const {
    // Reads the first word after the colon of each matching line. Two lines, "NTLM" then "Basic
    // realm=...", give a mask with both schemes and NTLM as the first. An unknown scheme leaves
    // the mask at 0, so the first known one still becomes APremier.
    ASchemas = APremier = 0;
    for (const std::string& ligne : EntetesReponse) {
      const size_t deuxPoints = ligne.find(':');
      if (deuxPoints == std::string::npos ||
          !MemeNomEnTete(std::string_view(ligne).substr(0, deuxPoints), "Proxy-Authenticate"))
        continue;
      size_t debut = ligne.find_first_not_of(" \t", deuxPoints + 1);
      if (debut == std::string::npos) continue;
      const size_t fin = ligne.find_first_of(" \t,", debut);
      // When the scheme ends the line, fin is npos and the oversized count is cut at the end of
      // the text.
      const uint32_t s = SchemaDeNom(std::string_view(ligne).substr(debut, fin - debut));
      if (ASchemas == 0) APremier = s;
      ASchemas |= s;
    }
  }
};

TRequeteHttp::TRequeteHttp(TClientHttp* AClient, IAttente* AAttente, const String& AMethode,
                           const String& AParamUrl, bool AHttps, bool APragmaNoCache, const String& AVersionHttp)
    : FClient(AClient), FAttente(AAttente), FEtat(std::make_unique<TEtat>()),
      FVersionHttpAttendue(AVersionHttp), FHttps(AHttps) {
  if (!AClient) throw EArgumentException(u"TRequeteHttp: client nil");
  if (FAttente) FAttente->_AddRef();
  TSessionClientsHttp* session = FClient->Session();
  // Counted before the try block. The destructor does not run for an object whose constructor
  // threw, so the catch block gives back this use and the reference on the wait object.
  session->CommencerUtilisation();
  try {
    FEtat->Partage = session->Partage();
    FEtat->Courbe = FEtat->Partage ? FEtat->Partage->Prendre() : Curl().easy_init();
    if (!FEtat->Courbe) throw EExceptionWinhttp(CURLE_OUT_OF_MEMORY, u"curl_easy_init");
    std::string hote = Ascii(AClient->NomServeur());
    // An IPv6 address needs brackets to be told from the port: "::1" with port 8443 becomes
    // "[::1]:8443".
    if (hote.find(':') != std::string::npos && hote.front() != '[') hote = "[" + hote + "]";
    std::string chemin = Ascii(AParamUrl);
    if (chemin.empty() || chemin.front() != '/') chemin.insert(chemin.begin(), '/');
    FEtat->Url =
        std::string(AHttps ? "https://" : "http://") + hote + ":" + std::to_string(AClient->PortTcp()) + chemin;
    FEtat->Methode = Ascii(AMethode);
    FEtat->PragmaNoCache = APragmaNoCache;
    FEtat->Info = session->InfoCreation();
    FEtat->TailleMax = FEtat->Info.TailleMaxReponse;

    // The proxy: named by the session's discovery, else its own setting.
    String proxy;
    // The session's own setting is consulted only when discovery both answers false and leaves the
    // name empty.
    if (!session->TryGetProxyPourServeur(AClient->NomServeur(), AClient->PortTcp(), AHttps, FAttente, proxy) &&
        proxy.empty())
      proxy = session->ProxyConfigurePour(AClient->NomServeur(), AHttps);
    FProxy = proxy;
    if (!proxy.empty())
      FEtat->ProxyRequete = proxy.find(u"://") == String::npos ? "http://" + Ascii(proxy) : Ascii(proxy);

    TypeInfoAuthHttp info;
    // No demand has been received yet, hence the two zeros for the schemes. Credentials known in
    // advance go out with the first exchange.
    if (!FProxy.empty() && session->TryGetInfoAuthProxy(FProxy, 0, 0, info)) SetInfoAuthProxy(info);
  } catch (...) {
    // The state goes first, because its destructor returns the handle to the session, which must
    // still be marked in use.
    FEtat.reset();
    session->TerminerUtilisation();
    if (FAttente) FAttente->_Release();
    throw;
  }
}

TRequeteHttp::~TRequeteHttp() {
  if (FEtat) {
    // Stops a transfer still running and waits for its thread, which uses the state and the wait
    // object released below.
    FEtat->Interrompue = true;
    FEtat->AttendreFinTransfert();
  }
  FEtat.reset();
  FClient->Session()->TerminerUtilisation();
  if (FAttente) FAttente->_Release();
}

void TRequeteHttp::AffecterTimeOuts(int32_t, int32_t AnConnectTimeout, int32_t AnSendTimeout,
                                    int32_t AnReceiveTimeout) {
  // Name resolution is part of the connection time here.
  if (AnConnectTimeout > 0) FEtat->DelaiConnexionMs = AnConnectTimeout;
  // libcurl has one inactivity delay for both directions, in whole seconds: the longer of the two
  // is taken and rounded up, so 1500 ms becomes 2 s. Zero or negative values leave the present
  // setting.
  const int32_t inactivite = std::max(AnSendTimeout, AnReceiveTimeout);
  if (inactivite > 0) FEtat->DelaiInactiviteS = std::max<long>(1, (inactivite + 999) / 1000);
}

void TRequeteHttp::LimiterTransfert(uint64_t ATailleMaxReponse, int32_t ADelaiTotalMs, bool AHttpsSeulement) {
  // Zero keeps the present size limit, whereas a total delay of zero or less removes the time
  // limit.
  if (ATailleMaxReponse != 0) FEtat->TailleMax = ATailleMaxReponse;
  FEtat->DelaiTotalMs = std::max(ADelaiTotalMs, 0);
  FEtat->HttpsSeulement = AHttpsSeulement;
}

void TRequeteHttp::Interrompre() {
  // The flag is set before the wake-up so that the awakened wait finds it. Transferer does not
  // clear it, so it also applies to a resend after a 407. Without a wait object, Progression alone
  // notices it.
  FEtat->Interrompue = true;
  if (FAttente) FAttente->Reveiller();
}

void TRequeteHttp::SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy) {
  FEtat->AuthProxy = AInfoAuthProxy.Dupliquer();
}

void TRequeteHttp::DefinirCertificatClient(const TCertificatNatif& ACertificat) {
  // The key is checked before anything changes: a certificate without one leaves the previous pair
  // in place.
  std::string cle = ACertificat.ClePriveePem();
  if (cle.empty()) throw EExceptionWinhttp(0, Res(RS_CertificatClientSansCle));
  // Wiped before the assignment, which could free the old buffer with the key still in it.
  if (!FEtat->CleClientPem.empty()) OPENSSL_cleanse(FEtat->CleClientPem.data(), FEtat->CleClientPem.size());
  FEtat->CertificatClientPem = ACertificat.Pem();
  FEtat->CleClientPem = std::move(cle);
}

void TRequeteHttp::Executer(const TBytes& ADonnees, const String& AEntetesSupplementaires,
                            bool AVerifierVersionHttp, uint32_t ATailleTotale,
                            const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback) {
  Executer(std::span<const uint8_t>(ADonnees), AEntetesSupplementaires, AVerifierVersionHttp, ATailleTotale,
           ADonneesAEnvoyerCallback);
}

void TRequeteHttp::Executer(std::span<const uint8_t> ADonnees, const String& AEntetesSupplementaires,
                            bool AVerifierVersionHttp, uint32_t ATailleTotale,
                            const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback) {
  TEtat& e = *FEtat;
  e.Donnees = ADonnees;
  e.Rappel = &ADonneesAEnvoyerCallback;
  // A total of 0 means that the given bytes are the whole body. Otherwise the callback supplies
  // the difference: 4 given bytes and a total of 10 leave 6 to ask for.
  e.Total = ATailleTotale != 0 ? ATailleTotale : ADonnees.size();
  e.AuthEssayees.clear();
  TSessionClientsHttp* session = FClient->Session();
  for (int renvois = 0;; ++renvois) {
    // Recorded before sending, so that the same set offered again after a refusal is recognised
    // below.
    if (e.AuthProxy.Schema != 0) e.AuthEssayees.push_back(e.AuthProxy.Dupliquer());
    // MaxRenvois counts the repetitions, not the exchanges: a value of 2 would allow three calls.
    Transferer(AEntetesSupplementaires);
    // A proxy refusing the credentials (or asking for some): ask the session
    // once more with what it offers; each set goes out once, a few times at most.
    if (StatutReponse() != u"407" || FProxy.empty() || renvois >= MaxRenvois) break;
    uint32_t schemas = 0, premier = 0;
    e.SchemasProposes(schemas, premier);
    // Starts from the credentials in force, which the session may amend or replace.
    TypeInfoAuthHttp info = e.AuthProxy.Dupliquer();
    if (!session->TryGetInfoAuthProxy(FProxy, schemas, premier, info)) break;
    // Stopping here is not an error: the 407 remains as the response for the caller to read.
    if (std::any_of(e.AuthEssayees.begin(), e.AuthEssayees.end(),
                    [&](const TypeInfoAuthHttp& AEssayee) { return MemesInfoAuth(AEssayee, info); }))
      break;
    SetInfoAuthProxy(info);
  }
  if (AVerifierVersionHttp) VerifierVersionHttp();
}

// One exchange with the server, on a thread of the session while the caller waits.
void TRequeteHttp::Transferer(const String& AEntetesSupplementaires) {
  TEtat& e = *FEtat;
  CURL* c = e.Courbe;
  // The reset comes before the old header list is freed, since the handle still points to that
  // list.
  Curl().easy_reset(c);
  if (e.Entetes) {
    Curl().slist_free_all(e.Entetes);
    e.Entetes = nullptr;
  }
  e.Termine = false;
  e.Resultat = CURLE_OK;
  e.TexteErreur[0] = 0;
  e.Corps.clear();
  e.LigneStatut.clear();
  e.EntetesReponse.clear();
  e.Ecrits = 0;
  e.Morceau.clear();
  e.PositionMorceau = 0;
  e.EchecRappel = false;
  e.TropGrand = false;
  FReponse.clear();

  const TypeInfoCreationSessionClientsHttp& info = e.Info;
  if (TPartageSessionHttp* partage = FClient->Session()->Partage(); partage && partage->Partage)
    Curl().easy_setopt(c, CURLOPT_SHARE, partage->Partage);
  Curl().easy_setopt(c, CURLOPT_URL, e.Url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(c, CURLOPT_ERRORBUFFER, e.TexteErreur);
  Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, &TEtat::Ecrire);
  Curl().easy_setopt(c, CURLOPT_WRITEDATA, &e);
  Curl().easy_setopt(c, CURLOPT_HEADERFUNCTION, &TEtat::Entete);
  Curl().easy_setopt(c, CURLOPT_HEADERDATA, &e);
  // libcurl calls the progress function only with this option at 0; without it a running transfer
  // could not be interrupted.
  Curl().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TEtat::Progression);
  Curl().easy_setopt(c, CURLOPT_XFERINFODATA, &e);
  Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, e.DelaiConnexionMs);
  // Fewer than one byte per second throughout the inactivity delay ends the transfer as a timeout.
  Curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, e.DelaiInactiviteS);
  // Refuses a response as soon as its announced length is too large; Ecrire checks what actually
  // arrives.
  Curl().easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(e.TailleMax));
  // Redirects: a few, never from https down to http; credentials stay with
  // the first host.
  Curl().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  Curl().easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
  Curl().easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, FHttps || e.HttpsSeulement ? "https" : "http,https");
  Curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, e.HttpsSeulement ? "https" : "http,https");
  if (e.DelaiTotalMs > 0) Curl().easy_setopt(c, CURLOPT_TIMEOUT_MS, e.DelaiTotalMs);
  // An empty name leaves libcurl's default authorities in use.
  const std::string autorites = U8(info.FichierAutoritesCertification);
  if (!autorites.empty()) Curl().easy_setopt(c, CURLOPT_CAINFO, autorites.c_str());
  const std::string agent = Ascii(info.UserAgent);
  if (!agent.empty()) Curl().easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());

  if (FVersionHttpAttendue == u"HTTP/1.0")
    Curl().easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  else
    Curl().easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

  // TLS: always verified, to the server and to an https proxy.
  Curl().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(c, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(c, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AjouterConfianceContexte);
  if (!info.UtiliserVersionsTLSDuSysteme) {
    long versions = info.AnciennesVersionsTLS ? CURL_SSLVERSION_TLSv1_0 : CURL_SSLVERSION_TLSv1_2;
    // One value carries both bounds. CURL_SSLVERSION_TLSv1_2 combined with
    // CURL_SSLVERSION_MAX_TLSv1_2 accepts TLS 1.2 and nothing else.
    versions |= info.SansSupportTls1_3 ? CURL_SSLVERSION_MAX_TLSv1_2 : CURL_SSLVERSION_MAX_DEFAULT;
    Curl().easy_setopt(c, CURLOPT_SSLVERSION, versions);
    Curl().easy_setopt(c, CURLOPT_PROXY_SSLVERSION, versions);
    // The library's default security level refuses the old versions outright.
    if (info.AnciennesVersionsTLS) {
      Curl().easy_setopt(c, CURLOPT_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
      Curl().easy_setopt(c, CURLOPT_PROXY_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
    }
  }

  // The library reads the certificate and key where they are (no copy of
  // the key left in its own memory); the handle is reset before they go.
  if (!e.CertificatClientPem.empty()) {
    curl_blob certificat{e.CertificatClientPem.data(), e.CertificatClientPem.size(), CURL_BLOB_NOCOPY};
    curl_blob cle{e.CleClientPem.data(), e.CleClientPem.size(), CURL_BLOB_NOCOPY};
    Curl().easy_setopt(c, CURLOPT_SSLCERT_BLOB, &certificat);
    Curl().easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
    Curl().easy_setopt(c, CURLOPT_SSLKEY_BLOB, &cle);
    Curl().easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
  }

  // Always set, so that the environment's proxy variables are never read.
  Curl().easy_setopt(c, CURLOPT_PROXY, e.ProxyRequete.c_str());
  // Declared outside the block below so that every way out of the transfer can wipe them.
  std::string identifiant, motDePasse;
  if (!e.ProxyRequete.empty() && SchemaCurl(e.AuthProxy.Schema) != 0) {
    identifiant = EnClairUtf8(e.AuthProxy.Identifiant.ValeurOffusquee);
    motDePasse = EnClairUtf8(e.AuthProxy.MotDePasse.ValeurOffusquee);
    Curl().easy_setopt(c, CURLOPT_PROXYUSERNAME, identifiant.c_str());
    Curl().easy_setopt(c, CURLOPT_PROXYPASSWORD, motDePasse.c_str());
    // Only in answer to the proxy's demand, and only in that scheme.
    Curl().easy_setopt(c, CURLOPT_PROXYAUTH, SchemaCurl(e.AuthProxy.Schema) | static_cast<long>(CURLAUTH_ONLY));
  }

  // Extra header lines, CR LF separated.
  const std::string lignes = Ascii(AEntetesSupplementaires);
  size_t debut = 0;
  while (debut < lignes.size()) {
    size_t fin = lignes.find("\r\n", debut);
    if (fin == std::string::npos) fin = lignes.size();
    std::string ligne = lignes.substr(debut, fin - debut);
    // A header given without a value is sent empty ("SOAPAction:"), which
    // libcurl spells "Name;" ("Name:" would remove the header).
    while (!ligne.empty() && ligne.back() == ' ') ligne.pop_back();
    // The colon has to be both the first and the last character of its kind: "X-A: b:" has a value
    // and is left as it is.
    if (!ligne.empty() && ligne.back() == ':' && ligne.find(':') == ligne.size() - 1) ligne.back() = ';';
    if (!ligne.empty()) e.Entetes = Curl().slist_append(e.Entetes, ligne.c_str());
    // Without a final CR LF, fin is the text's length and this passes the end, which stops the
    // loop.
    debut = fin + 2;
  }
  if (e.PragmaNoCache) {
    e.Entetes = Curl().slist_append(e.Entetes, "Pragma: no-cache");
    e.Entetes = Curl().slist_append(e.Entetes, "Cache-Control: no-cache");
  }

  // A body is sent whatever the method. libcurl is set up for a POST, and CURLOPT_CUSTOMREQUEST
  // below only changes the word sent, to PUT for instance.
  if (e.Total > 0) {
    Curl().easy_setopt(c, CURLOPT_POST, 1L);
    Curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(e.Total));
    if (e.Total == e.Donnees.size() && !(e.Rappel && *e.Rappel)) {
      // The whole body is the caller's buffer, which outlives the transfer:
      // the library sends it from there, as large as it likes.
      Curl().easy_setopt(c, CURLOPT_POSTFIELDS, e.Donnees.data());
    } else {
      // The seek function goes with the read function: libcurl needs it to send the body again
      // after a demand for credentials.
      Curl().easy_setopt(c, CURLOPT_READFUNCTION, &TEtat::Lire);
      Curl().easy_setopt(c, CURLOPT_READDATA, &e);
      Curl().easy_setopt(c, CURLOPT_SEEKFUNCTION, &TEtat::Repositionner);
      Curl().easy_setopt(c, CURLOPT_SEEKDATA, &e);
    }
    if (e.Methode != "POST") Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, e.Methode.c_str());
    // An empty Expect removes the "Expect: 100-continue" that libcurl may add to a large body, and
    // with it the wait for an interim response.
    e.Entetes = Curl().slist_append(e.Entetes, "Expect:");
  } else if (e.Methode == "HEAD") {
    // Tells libcurl that no body will follow; with the word HEAD alone it would wait for the
    // announced length.
    Curl().easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (e.Methode == "GET" || e.Methode.empty()) {
    Curl().easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, e.Methode.c_str());
  }
  // Given once the list is complete, since its head exists only after the first append. libcurl
  // does not copy the list, so the state keeps it until the handle has been reset.
  if (e.Entetes) Curl().easy_setopt(c, CURLOPT_HTTPHEADER, e.Entetes);

  IAttente* attente = e.Partage ? FAttente : nullptr;
  if (!attente) {
    // No wait object: the caller blocks outright, on this very thread.
    e.Resultat = Curl().easy_perform(e.Courbe);
    e.Termine = true;
  } else {
    // Set before the launch: the transfer may finish before LancerTransfert returns, and setting
    // it afterwards would undo the thread's signal.
    e.TransfertEnCours = true;
    try {
      e.Partage->LancerTransfert([&e, attente] {
        // The order is strict: the result before Termine, which announces it; the wake-up after
        // Termine, so the condition is found fulfilled; SignalerFinTransfert last, because the
        // request may be destroyed right after it.
        e.Resultat = Curl().easy_perform(e.Courbe);
        e.Termine = true;
        attente->Reveiller();
        e.SignalerFinTransfert();
      });
    } catch (...) {
      // No thread will clear the flag, and the destructor would otherwise wait for ever.
      e.TransfertEnCours = false;
      Effacer(identifiant);
      Effacer(motDePasse);
      throw;
    }
  }
  try {
    if (attente) {
      TConditionFinDAttenteRequeteHttp condition(e.Termine, e.Interrompue);
      attente->Attendre(&condition, 0);
    }
  } catch (...) {
    // The wait failed but the transfer still uses this state and the caller's buffer, so it is
    // stopped and awaited before the exception goes on.
    e.Interrompue = true;
    e.AttendreFinTransfert();
    Effacer(identifiant);
    Effacer(motDePasse);
    throw;
  }
  // Both causes are read before the flag is set for a stopping application; read afterwards, a
  // stop would pass for an interruption.
  const bool parInterruption = e.Interrompue.load();
  const bool parArret = !e.Termine.load() && !parInterruption;  // the application is stopping
  if (parArret) e.Interrompue = true;
  // Termine may be true while the thread is still waking the caller. The result and the body are
  // read only after this second wait.
  e.AttendreFinTransfert();
  Effacer(identifiant);
  Effacer(motDePasse);
  // Moved before the checks below, so the body received so far stays available when one of them
  // throws.
  FReponse = std::move(e.Corps);
  e.Corps.clear();
  // An interruption that arrives after a successful transfer is ignored and the response kept.
  if ((parInterruption || parArret) && e.Resultat != CURLE_OK)
    throw EAbort(parInterruption ? Res(RS_RequeteHttpInterrompue) : Res(RS_ArretApplicationHttp));
  // Comes before the general failure: a body cut off by Ecrire ends with a write error, which
  // would hide the size limit.
  if (e.TropGrand || e.Resultat == CURLE_FILESIZE_EXCEEDED)
    throw EExceptionWinhttp(CURLE_FILESIZE_EXCEEDED, u"curl_easy_perform",
                            Format(Res(RS_ReponseTropGrande_D), {static_cast<int64_t>(e.TailleMax)}));
  if (e.Resultat != CURLE_OK) {
    // A tunnel refused by the proxy is its answer, as for a plain request.
    long tunnel = 0;
    // For an https address, a proxy asking for credentials makes the CONNECT fail, and libcurl
    // reports an error although a 407 was received. Returning normally lets Executer answer it
    // with credentials.
    Curl().easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &tunnel);
    if (tunnel == 407 && StatutReponse() == u"407") return;
    // The error buffer may be empty; the general text of the code then takes its place.
    const String detail = U(e.TexteErreur[0] ? e.TexteErreur : Curl().easy_strerror(e.Resultat));
    const String texte = TexteEchecTransfert(e.Resultat);
    EcrireEvenementSysteme({String(), TypeGenreEvenementSysteme::gesAvertissement, 0, 0,
                            texte + u" (curl_easy_perform : " + detail + u")"});
    throw EExceptionWinhttp(static_cast<uint32_t>(e.Resultat), u"curl_easy_perform", texte);
  }
}

String TRequeteHttp::GetEnteteHttpParNiveau(uint32_t ANiveau) const {
  const std::string& statut = FEtat->LigneStatut;
  // The two first spaces delimit the parts. In "HTTP/1.1 404 Not Found" they are at 8 and 12: the
  // version is the first 8 characters, the status the 3 from position 9, the text the rest.
  // Without a reason text the second is missing and the status runs to the end of the line.
  const size_t espace1 = statut.find(' ');
  const size_t espace2 = espace1 == std::string::npos ? std::string::npos : statut.find(' ', espace1 + 1);
  switch (ANiveau) {
    case NiveauEnteteVersion:
      return U(statut.substr(0, espace1));
    case NiveauEnteteStatut:
      return espace1 == std::string::npos ? String() : U(statut.substr(espace1 + 1, espace2 - espace1 - 1));
    case NiveauEnteteTexteStatut:
      return espace2 == std::string::npos ? String() : U(statut.substr(espace2 + 1));
    case NiveauEntetesBruts: {
      // Empty when no response arrived. Otherwise the line ends removed by Entete are put back,
      // with the blank line that closes the headers.
      if (statut.empty()) return String();
      std::string tout = statut + "\r\n";
      for (const std::string& ligne : FEtat->EntetesReponse) tout += ligne + "\r\n";
      return U(tout + "\r\n");
    }
    case NiveauEnteteTypeMime: return GetEnteteHttpParNom(u"Content-Type");
    case NiveauEnteteLastModified: return GetEnteteHttpParNom(u"Last-Modified");
    case NiveauEnteteEncodageContenu: return GetEnteteHttpParNom(u"Content-Encoding");
    case NiveauEnteteLocation: return GetEnteteHttpParNom(u"Location");
    case NiveauEnteteSetCookie: return GetEnteteHttpParNom(u"Set-Cookie");
    case NiveauEnteteContentRange: return GetEnteteHttpParNom(u"Content-Range");
    case NiveauEnteteRange: return GetEnteteHttpParNom(u"Range");
    default: return String();
  }
}

// Returns the first header of that name, so of several Set-Cookie lines only one;
// NiveauEntetesBruts gives them all. A missing header and one without a value both give an empty
// text.
String TRequeteHttp::GetEnteteHttpParNom(StringView ANom) const {
  const std::string nom = Ascii(ANom);
  for (const std::string& ligne : FEtat->EntetesReponse) {
    const size_t deuxPoints = ligne.find(':');
    if (deuxPoints == std::string::npos || !MemeNomEnTete(std::string_view(ligne).substr(0, deuxPoints), nom)) continue;
    size_t debut = deuxPoints + 1;
    while (debut < ligne.size() && (ligne[debut] == ' ' || ligne[debut] == '\t')) ++debut;
    return U(ligne.substr(debut));
  }
  return String();
}

// A proxy that answers an HTTP/1.1 request in HTTP/1.0 with a demand for
// NTLM cannot carry Windows authentication: say which one it is.
void TRequeteHttp::VerifierVersionHttp() const {
  const String statut = StatutReponse();
  const String version = VersionReponse();
  // The versions are compared as texts, which orders "HTTP/1.0" before "HTTP/1.1". Only a 407 in
  // HTTP/1.0 to a request expecting HTTP/1.1 goes further.
  if (statut == u"200" || !(version < FVersionHttpAttendue) || FVersionHttpAttendue != u"HTTP/1.1" ||
      version != u"HTTP/1.0" || statut != u"407")
    return;
  const String bruts = TousLesEntetesReponse();
  // A proxy asking for another scheme only, such as Basic, is not concerned.
  if (bruts.find(u"Proxy-Authenticate: NTLM") == String::npos) return;
  // Looks for the Squid releases by the start of their number: "(squid/2.7.STABLE9)" matches "2.7"
  // and is named in the message.
  for (const char16_t* v : {u"2.4", u"2.5", u"2.6", u"2.7", u"3.0", u"3.1"})
    if (bruts.find(String(u"(squid/") + v) != String::npos)
      throw Exception(Res(RS_SquidSansHttp11_SS), {String(v), bruts});
  // The proxy is not one of those releases: the message carries its headers to help identify it.
  throw Exception(Res(RS_ProxySansHttp11_S), {bruts});
}

} // namespace Quorlin
