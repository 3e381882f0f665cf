#include "platform/communication/PortTerminaison.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace Quorlin {

static_assert(sizeof(TypeAdresseSocket) == sizeof(sockaddr_storage) && FamilleIPv6 == AF_INET6);
static_assert(ErreurOperationEnCours == EINPROGRESS && ErreurDonneesSupplementaires == EMSGSIZE &&
              ErreurTubeRompu == EPIPE && ErreurNonConnecte == ENOTCONN && ErreurOperationAnnulee == ECANCELED &&
              ErreurDelaiDepasse == ETIMEDOUT && ErreurHandleInvalide == EBADF &&
              ErreurConnexionInterrompue == ECONNABORTED && ErreurConnexionReinitialisee == ECONNRESET &&
              ErreurAdresseUtilisee == EADDRINUSE && ErreurTropInstances == EBUSY && ErreurAccesRefuse == EACCES);

namespace {

enum class TypeCanal : uint8_t { Flux, Messages, Ecoute };

// The folder of a local socket, locked while a listener takes its name or
// gives it back.  Between bind and listen a file already refuses
// connections: without the lock, a second process probing then would take
// it for a leftover, remove it and bind its own, leaving the first one
// listening on a name nobody can reach.  A folder that cannot be opened
// (search right only) is not locked.
class TVerrouDossierSocket {
public:
  explicit TVerrouDossierSocket(const std::string& AChemin) {
    const std::string::size_type fin = AChemin.find_last_of('/');
    const std::string dossier = fin == std::string::npos ? std::string(".") : AChemin.substr(0, fin == 0 ? 1 : fin);
    FFd = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) return;
    while (flock(FFd, LOCK_EX) < 0 && errno == EINTR) {
    }
  }
  ~TVerrouDossierSocket() {
    if (FFd >= 0) close(FFd);
  }
  TVerrouDossierSocket(const TVerrouDossierSocket&) = delete;
  TVerrouDossierSocket& operator=(const TVerrouDossierSocket&) = delete;

private:
  int FFd = -1;
};


// The two readinesses a channel waits for.
enum class SensAttentePort : uint8_t { Lecture, Ecriture };

// A step for the owner thread.  The steps of this port capture the state, a
// channel and at most two member pointers: they are kept inline, so that a
// wait for readiness costs no allocation.
class TActionPort {
public:
  TActionPort() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TActionPort>>>
  TActionPort(F&& AFonction) {  // NOLINT(google-explicit-constructor)
    using T = std::decay_t<F>;
    static_assert(sizeof(T) <= TailleStockage && alignof(T) <= alignof(std::max_align_t),
                  "a step of the port must stay small");
    static_assert(std::is_nothrow_move_constructible_v<T>);
    ::new (static_cast<void*>(FStockage)) T(std::forward<F>(AFonction));
    FOperations = &OperationsDe<T>;
  }
  TActionPort(TActionPort&& A) noexcept { Prendre(A); }
  TActionPort& operator=(TActionPort&& A) noexcept {
    if (this != &A) {
      Vider();
      Prendre(A);
    }
    return *this;
  }
  TActionPort(const TActionPort&) = delete;
  TActionPort& operator=(const TActionPort&) = delete;
  ~TActionPort() { Vider(); }

  void operator()() { FOperations->Appeler(FStockage); }

private:
  static constexpr size_t TailleStockage = 48;
  struct TOperations {
    void (*Appeler)(void*);
    // Moves into raw storage and destroys the source.
    void (*Deplacer)(void* ASource, void* ADestination) noexcept;
    void (*Detruire)(void*) noexcept;
  };
  template <class T>
  static constexpr TOperations OperationsDe = {
      [](void* A) { (*static_cast<T*>(A))(); },
      [](void* ASource, void* ADestination) noexcept {
        ::new (ADestination) T(std::move(*static_cast<T*>(ASource)));
        static_cast<T*>(ASource)->~T();
      },
      [](void* A) noexcept { static_cast<T*>(A)->~T(); }};

  void Prendre(TActionPort& A) noexcept {
    if (!A.FOperations) return;
    A.FOperations->Deplacer(A.FStockage, FStockage);
    FOperations = std::exchange(A.FOperations, nullptr);
  }
  void Vider() noexcept {
    if (FOperations) std::exchange(FOperations, nullptr)->Detruire(FStockage);
  }

  alignas(std::max_align_t) unsigned char FStockage[TailleStockage];
  const TOperations* FOperations = nullptr;
};

// The key of the eventfd of a thread sleeping in the owner's place (channel
// handles count up from 1 and never reach it).
constexpr uint64_t CleSignalExterne = HANDLE_CANAL_INVALIDE - 1;

struct TEcriture {
  const uint8_t* Octets;
  uint32_t Taille;
  uint32_t Faits;
  void* Cle;
};

struct TCanal {
  THandleCanal Handle = HANDLE_CANAL_INVALIDE;
  TypeCanal Type = TypeCanal::Flux;
  bool Local = false;
  int Fd = -1;
  bool Ferme = false;

  // The socket stays in the port's epoll set, edge-triggered, from its
  // attachment to its closing: a wait costs no system call.  An edge that
  // comes while nothing waits is kept for the next wait.
  std::vector<TActionPort> AttentesLecture;
  std::vector<TActionPort> AttentesEcriture;
  bool PretLecture = false;
  bool PretEcriture = false;
  // The peer shut its side (or the socket failed): reads no longer wait,
  // since an end that came with the last bytes read raises no new edge.
  bool FinSignalee = false;
  // Write readiness is asked only while a write waits: a local socket would
  // otherwise report it each time its peer reads.
  bool SurveilleEcriture = false;

  bool LectureEnCours = false;
  bool AttenteLecture = false;
  // The last read of a stream took less than it asked: the socket was
  // empty then, and the next read waits for data instead of trying first.
  // Under TLS, also nothing left in the connection's own buffer.
  bool LuJusquAuVide = false;
  // Set by the TLS connection's socket reads: the last one emptied it.
  bool SocketTlsVide = false;
  uint8_t* Tampon = nullptr;
  uint32_t Taille = 0;
  void* CleLecture = nullptr;
  // Rest of a message longer than the read that took its start.
  std::vector<uint8_t> Reste;
  size_t PosReste = 0;

  // Changed under the port's lock: the immediate writes of other threads
  // look at it.
  std::deque<TEcriture> Ecritures;
  bool AttenteEcriture = false;
  // Cancelled: no immediate write any more (under the port's lock).
  bool SansEcritureImmediate = false;

  bool AcceptationEnCours = false;
  THandleCanal Ecoute = HANDLE_CANAL_INVALIDE;
  void* CleAcceptation = nullptr;

  bool ConnexionEnCours = false;
  void* CleConnexion = nullptr;

  // TLS: the connection reads and writes the socket itself.  A read may
  // have to wait for the socket to take bytes (handshake) and a write for
  // bytes to come: each has its own flag for that other wait.
  SSL* Tls = nullptr;
  // Serialises the connection's calls: the immediate writes of other
  // threads use it beside the owner thread's reads.
  std::mutex VerrouTls;
  bool AttenteLectureSurEcriture = false;
  bool AttenteEcritureSurLecture = false;
  bool RelanceEnAttente = false;

  // Listening channels.
  std::deque<THandleCanal> Acceptations;
  TypeCanal TypeAcceptes = TypeCanal::Flux;
  std::string Chemin;
  dev_t Dev = 0;
  ino_t Ino = 0;
};

using PCanal = std::shared_ptr<TCanal>;

bool OperationAReessayer(int AErreur) { return AErreur == EAGAIN || AErreur == EWOULDBLOCK; }

socklen_t LongueurAdresse(const TypeAdresseSocket& A) {
  return static_cast<socklen_t>(LongueurAdresseSocket(A.Famille));
}

bool AdresseLocale(const std::string& AChemin, sockaddr_un& AAdresse) {
  std::memset(&AAdresse, 0, sizeof(AAdresse));
  AAdresse.sun_family = AF_UNIX;
  if (AChemin.empty() || AChemin.size() >= sizeof(AAdresse.sun_path)) return false;
  std::memcpy(AAdresse.sun_path, AChemin.data(), AChemin.size());
  return true;
}

int TypeSocketLocal(TypeCanalLocal AType) {
  return AType == TypeCanalLocal::clMessages ? SOCK_SEQPACKET : SOCK_STREAM;
}

TypeCanal TypeDeCanalLocal(TypeCanalLocal AType) {
  return AType == TypeCanalLocal::clMessages ? TypeCanal::Messages : TypeCanal::Flux;
}

// Sent bytes unacknowledged for DelaiAccuseReceptionTcpMs close the
// connection.
void BornerAccuseReceptionTcp(int AFd) {
  const unsigned delai = DelaiAccuseReceptionTcpMs.load();
  setsockopt(AFd, IPPROTO_TCP, TCP_USER_TIMEOUT, &delai, sizeof(delai));
}

// A small write goes at once: a call's frames are written in pieces (its
// header, then its body, a notification before the answer), and a piece
// held back until the peer acknowledges the one before waits for the
// peer's delayed acknowledgement, some 40 ms a call.
void EnvoyerSansAttenteTcp(int AFd) {
  const int un = 1;
  setsockopt(AFd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof(un));
}

// The socket under a TLS connection, written with MSG_NOSIGNAL: a peer gone
// is an error of the write, never a signal that ends the process.
int EcrireBioSocketPort(BIO* ABio, const char* AOctets, int ATaille) {
  BIO_clear_retry_flags(ABio);
  const ssize_t n = send(static_cast<int>(BIO_get_fd(ABio, nullptr)), AOctets, static_cast<size_t>(ATaille),
                         MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0 && (OperationAReessayer(errno) || errno == EINTR)) BIO_set_retry_write(ABio);
  return static_cast<int>(n);
}

// The BIO's data, when set, is the channel's flag of a socket left empty:
// the last read took less than it asked.
int LireBioSocketPort(BIO* ABio, char* AOctets, int ATaille) {
  BIO_clear_retry_flags(ABio);
  const ssize_t n = recv(static_cast<int>(BIO_get_fd(ABio, nullptr)), AOctets, static_cast<size_t>(ATaille), MSG_DONTWAIT);
  if (n < 0 && (OperationAReessayer(errno) || errno == EINTR)) BIO_set_retry_read(ABio);
  if (auto* vide = static_cast<bool*>(BIO_get_data(ABio))) *vide = n >= 0 && n < ATaille;
  return static_cast<int>(n);
}

const BIO_METHOD* MethodeBioSocketPort() {
  static BIO_METHOD* methode = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "quorlin-socket");
    const BIO_METHOD* base = BIO_s_socket();
    BIO_meth_set_write(m, &EcrireBioSocketPort);
    BIO_meth_set_read(m, &LireBioSocketPort);
    BIO_meth_set_ctrl(m, BIO_meth_get_ctrl(base));
    BIO_meth_set_create(m, BIO_meth_get_create(base));
    BIO_meth_set_destroy(m, BIO_meth_get_destroy(base));
    return m;
  }();
  return methode;
}

} // namespace

struct TPortTerminaison::TEtat {
  // The channels' sockets, and the eventfd that other threads write to wake
  // the owner thread.
  int Epoll = -1;
  int Signal = -1;
  std::deque<TPaquetCompletion> File;
  // Work of the owner thread for its next turn: readiness waits met at once,
  // cancelled waits, TLS retries.
  std::deque<TActionPort> Locaux;
  // Packets of other threads, taken by the owner thread at each turn.
  std::mutex VerrouSignaux;
  std::vector<TPaquetCompletion> Signaux;
  // The owner thread reads the channels freely; it changes the table, the
  // descriptors and the write queues under this lock, which the immediate
  // writes of other threads hold.
  std::mutex Verrou;
  std::unordered_map<THandleCanal, PCanal> Canaux;
  THandleCanal Prochain = 1;
  // The delays under way, by key.
  std::unordered_map<void*, std::chrono::steady_clock::time_point> Delais;
  // Server channels under TLS and the time their handshake must be over by.
  std::deque<std::pair<THandleCanal, std::chrono::steady_clock::time_point>> Poignees;
  // Channels whose write readiness is watched.
  size_t NbSurveillancesEcriture = 0;
  // The eventfd of the thread that sleeps on this port in the owner's place,
  // watched edge-triggered (every write wakes a wait, none is read here), and
  // whether the last wait saw it written.
  int SignalExterne = -1;
  bool SignalExterneVu = false;

  TEtat() {
    Epoll = epoll_create1(EPOLL_CLOEXEC);
    Signal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (Epoll < 0 || Signal < 0) throw std::system_error(errno, std::generic_category(), "epoll");
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = HANDLE_CANAL_INVALIDE;
    epoll_ctl(Epoll, EPOLL_CTL_ADD, Signal, &ev);
  }

  ~TEtat() {
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      for (auto& [h, c] : Canaux) Clore(*c);
      Canaux.clear();
    }
    Locaux.clear();
    close(Signal);
    close(Epoll);
  }

  void Completer(void* ACle, int32_t ACode, uint32_t ANbOctets) { File.push_back({ACle, ACode, ANbOctets}); }

  PCanal Trouver(THandleCanal AHandle) const {
    auto it = Canaux.find(AHandle);
    return it == Canaux.end() ? nullptr : it->second;
  }

  PCanal Nouveau(TypeCanal AType, bool ALocal, int AFd) {
    auto c = std::make_shared<TCanal>();
    c->Handle = Prochain++;
    c->Type = AType;
    c->Local = ALocal;
    if (AFd >= 0) Attacher(*c, AFd);
    std::lock_guard<std::mutex> verrou(Verrou);
    Canaux.emplace(c->Handle, c);
    return c;
  }

  void Attacher(TCanal& C, int AFd) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    ev.data.u64 = C.Handle;
    epoll_ctl(Epoll, EPOLL_CTL_ADD, AFd, &ev);
    std::lock_guard<std::mutex> verrou(Verrou);
    C.Fd = AFd;
  }

  void SurveillerEcriture(TCanal& C, bool AOui) {
    if (C.SurveilleEcriture == AOui || C.Fd < 0) return;
    C.SurveilleEcriture = AOui;
    NbSurveillancesEcriture += AOui ? 1 : -1;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET | (AOui ? EPOLLOUT : 0u);
    ev.data.u64 = C.Handle;
    epoll_ctl(Epoll, EPOLL_CTL_MOD, C.Fd, &ev);
  }

  // AAction runs on the owner thread once the socket is ready that way (or
  // its waits are cancelled).
  void Surveiller(const PCanal& C, SensAttentePort ASens, TActionPort AAction) {
    if (ASens == SensAttentePort::Lecture) {
      if (C->PretLecture || C->FinSignalee) {
        C->PretLecture = false;
        Locaux.push_back(std::move(AAction));
        return;
      }
      C->AttentesLecture.push_back(std::move(AAction));
      return;
    }
    if (C->PretEcriture) {
      C->PretEcriture = false;
      Locaux.push_back(std::move(AAction));
      return;
    }
    C->AttentesEcriture.push_back(std::move(AAction));
    // Asking for it reports it at once when the socket already takes bytes.
    SurveillerEcriture(*C, true);
  }

  void Pret(const PCanal& C, SensAttentePort ASens) {
    std::vector<TActionPort>& attentes =
        ASens == SensAttentePort::Lecture ? C->AttentesLecture : C->AttentesEcriture;
    if (attentes.empty()) {
      (ASens == SensAttentePort::Lecture ? C->PretLecture : C->PretEcriture) = true;
      if (ASens == SensAttentePort::Ecriture) SurveillerEcriture(*C, false);
      return;
    }
    std::vector<TActionPort> actions;
    actions.swap(attentes);
    for (TActionPort& a : actions) a();
    // The storage goes back for the channel's next wait, unless one was
    // queued meanwhile.
    actions.clear();
    if (attentes.empty()) attentes.swap(actions);
    if (ASens == SensAttentePort::Ecriture && C->AttentesEcriture.empty()) SurveillerEcriture(*C, false);
  }

  // The waits of a channel end, as cancelled: their actions run at the next
  // turn.
  void AnnulerAttentes(TCanal& C) {
    for (auto* l : {&C.AttentesLecture, &C.AttentesEcriture}) {
      for (TActionPort& a : *l) Locaux.push_back(std::move(a));
      l->clear();
    }
  }

  void TraiterEvenement(const epoll_event& AEvenement) {
    if (AEvenement.data.u64 == HANDLE_CANAL_INVALIDE) {
      uint64_t valeur;
      [[maybe_unused]] ssize_t r = read(Signal, &valeur, sizeof valeur);
      return;
    }
    if (AEvenement.data.u64 == CleSignalExterne) {
      SignalExterneVu = true;
      return;
    }
    PCanal c = Trouver(AEvenement.data.u64);
    if (!c || c->Ferme) return;
    if (AEvenement.events & (EPOLLRDHUP | EPOLLERR | EPOLLHUP)) c->FinSignalee = true;
    if (AEvenement.events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) Pret(c, SensAttentePort::Lecture);
    if (c->Ferme) return;
    if (AEvenement.events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) Pret(c, SensAttentePort::Ecriture);
  }

  void PrendreSignaux() {
    std::lock_guard<std::mutex> verrou(VerrouSignaux);
    for (const TPaquetCompletion& p : Signaux) File.push_back(p);
    Signaux.clear();
  }

  // The delays that are over complete, and the handshakes that are late are
  // cut; the time to the next of either, in ms (-1: none).
  int64_t EcheanceDelais() {
    if (Delais.empty() && Poignees.empty()) return -1;
    const auto maintenant = std::chrono::steady_clock::now();
    int64_t prochain = EcheancePoignees(maintenant);
    for (auto it = Delais.begin(); it != Delais.end();) {
      if (it->second <= maintenant) {
        Completer(it->first, 0, 0);
        it = Delais.erase(it);
        continue;
      }
      const int64_t reste =
          std::chrono::ceil<std::chrono::milliseconds>(it->second - maintenant).count();
      if (prochain < 0 || reste < prochain) prochain = reste;
      ++it;
    }
    return prochain;
  }

  // A handshake that is not over in time: the socket is shut down, so that
  // the read under way ends as at the peer's close.
  int64_t EcheancePoignees(std::chrono::steady_clock::time_point AMaintenant) {
    int64_t prochain = -1;
    for (auto it = Poignees.begin(); it != Poignees.end();) {
      PCanal c = Trouver(it->first);
      bool finie = !c || c->Ferme || !c->Tls || c->Fd < 0;
      if (!finie) {
        std::lock_guard<std::mutex> verrou(c->VerrouTls);
        finie = SSL_is_init_finished(c->Tls);
      }
      if (finie) {
        it = Poignees.erase(it);
        continue;
      }
      if (it->second <= AMaintenant) {
        shutdown(c->Fd, SHUT_RDWR);
        it = Poignees.erase(it);
        continue;
      }
      const int64_t reste = std::chrono::ceil<std::chrono::milliseconds>(it->second - AMaintenant).count();
      if (prochain < 0 || reste < prochain) prochain = reste;
      ++it;
    }
    return prochain;
  }

  // The next packet queued, once the steps queued have run and the other
  // threads' packets and the delays over are taken; ADelai: the time to the
  // next delay (-1: none).
  bool PaquetPret(TPaquetCompletion& APaquet, int64_t& ADelai) {
    for (;;) {
      if (!File.empty()) {
        APaquet = File.front();
        File.pop_front();
        return true;
      }
      if (!Locaux.empty()) {
        TActionPort action = std::move(Locaux.front());
        Locaux.pop_front();
        action();
        continue;
      }
      PrendreSignaux();
      ADelai = EcheanceDelais();
      if (File.empty()) return false;
    }
  }

  // One wait of at most ADelaiMs (negative: no limit), then what is ready.
  void Tourner(int64_t ADelaiMs) {
    epoll_event evenements[64];
    const int n = epoll_wait(Epoll, evenements, 64, static_cast<int>(std::min<int64_t>(ADelaiMs, INT32_MAX)));
    for (int i = 0; i < n; ++i) TraiterEvenement(evenements[i]);
  }

  void RetirerEcriture(TCanal& C) {
    std::lock_guard<std::mutex> verrou(Verrou);
    C.Ecritures.pop_front();
  }

  // A local peer that went away with bytes unread is a broken pipe, as it is
  // for a peer that closed cleanly.
  int32_t CodeErreur(const TCanal& C, int AErreur) const {
    if (C.Local && (AErreur == ECONNRESET || AErreur == ECONNABORTED)) return EPIPE;
    return AErreur;
  }

  void FinirLecture(TCanal& C, int32_t ACode, uint32_t ANbOctets) {
    C.LectureEnCours = false;
    Completer(C.CleLecture, ACode, ANbOctets);
  }

  // One wait for readiness at a time per flag; AFaire runs again once ready.
  void AttendrePuis(const PCanal& C, bool TCanal::*AEnAttente, SensAttentePort ASens,
                    void (TEtat::*AFaire)(const PCanal&)) {
    if ((*C).*AEnAttente) return;
    (*C).*AEnAttente = true;
    Surveiller(C, ASens, [this, C, AEnAttente, AFaire] {
      (*C).*AEnAttente = false;
      if (!C->Ferme) (this->*AFaire)(C);
    });
  }

  // The code of a failed TLS operation; 0 for the end of the stream.
  static int32_t CodeErreurTls(int AGenre, int AErreurSysteme) {
    switch (AGenre) {
      case SSL_ERROR_ZERO_RETURN:
        return 0;
      case SSL_ERROR_SYSCALL:
        return AErreurSysteme ? AErreurSysteme : 0;
      default:
        // A handshake refused (certificate, protocol) or a record that does
        // not decrypt: the channel cannot go on.
        return ECONNABORTED;
    }
  }

  // One direction's progress over TLS may unblock the other (the handshake
  // runs in whichever comes first); tried again once the current step ends.
  void Relancer(const PCanal& C) {
    if (C->RelanceEnAttente) return;
    C->RelanceEnAttente = true;
    Locaux.push_back([this, C] {
      C->RelanceEnAttente = false;
      if (C->Ferme) return;
      if (C->LectureEnCours) PoursuivreLectureTls(C);
      if (!C->Ecritures.empty()) PoursuivreEcrituresTls(C);
    });
  }

  void PoursuivreLectureTls(const PCanal& C) {
    while (C->LectureEnCours) {
      int n, erreurSysteme, genre;
      {
        std::lock_guard<std::mutex> verrou(C->VerrouTls);
        ERR_clear_error();
        errno = 0;
        n = SSL_read(C->Tls, C->Tampon, static_cast<int>(std::min<uint32_t>(C->Taille, 1u << 30)));
        erreurSysteme = errno;
        genre = n > 0 ? SSL_ERROR_NONE : SSL_get_error(C->Tls, n);
        if (genre != SSL_ERROR_NONE) ERR_clear_error();
        C->LuJusquAuVide = n > 0 && C->SocketTlsVide && !SSL_has_pending(C->Tls);
      }
      if (n > 0) {
        FinirLecture(*C, 0, static_cast<uint32_t>(n));
        if (!C->Ecritures.empty()) Relancer(C);
        return;
      }
      switch (genre) {
        case SSL_ERROR_WANT_READ:
          return AttendrePuis(C, &TCanal::AttenteLecture, SensAttentePort::Lecture,
                              &TEtat::PoursuivreLectureTls);
        case SSL_ERROR_WANT_WRITE:
          return AttendrePuis(C, &TCanal::AttenteLectureSurEcriture, SensAttentePort::Ecriture,
                              &TEtat::PoursuivreLectureTls);
        default:
          if (erreurSysteme == EINTR) continue;
          return FinirLecture(*C, CodeErreur(*C, CodeErreurTls(genre, erreurSysteme)), 0);
      }
    }
  }

  void PoursuivreEcrituresTls(const PCanal& C) {
    while (!C->Ecritures.empty()) {
      TEcriture& e = C->Ecritures.front();
      int n, erreurSysteme, genre;
      {
        std::lock_guard<std::mutex> verrou(C->VerrouTls);
        ERR_clear_error();
        errno = 0;
        n = SSL_write(C->Tls, e.Octets + e.Faits, static_cast<int>(std::min<uint32_t>(e.Taille - e.Faits, 1u << 30)));
        erreurSysteme = errno;
        genre = n > 0 ? SSL_ERROR_NONE : SSL_get_error(C->Tls, n);
        if (genre != SSL_ERROR_NONE) ERR_clear_error();
      }
      if (n > 0) {
        e.Faits += static_cast<uint32_t>(n);
        if (C->LectureEnCours) Relancer(C);
        if (e.Faits == e.Taille) {
          void* cle = e.Cle;
          uint32_t taille = e.Taille;
          RetirerEcriture(*C);
          Completer(cle, 0, taille);
        }
        continue;
      }
      switch (genre) {
        case SSL_ERROR_WANT_WRITE:
          return AttendrePuis(C, &TCanal::AttenteEcriture, SensAttentePort::Ecriture,
                              &TEtat::PoursuivreEcrituresTls);
        case SSL_ERROR_WANT_READ:
          return AttendrePuis(C, &TCanal::AttenteEcritureSurLecture, SensAttentePort::Lecture,
                              &TEtat::PoursuivreEcrituresTls);
        default: {
          if (erreurSysteme == EINTR) continue;
          int32_t code = CodeErreurTls(genre, erreurSysteme);
          void* cle = e.Cle;
          RetirerEcriture(*C);
          Completer(cle, CodeErreur(*C, code ? code : EPIPE), 0);
        }
      }
    }
  }

  void PoursuivreLecture(const PCanal& C) {
    if (C->Tls) return PoursuivreLectureTls(C);
    while (C->LectureEnCours) {
      ssize_t n;
      if (C->Type == TypeCanal::Messages) {
        // A message longer than the buffer is taken whole; the reads that
        // follow give its rest.
        n = recv(C->Fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (n > static_cast<ssize_t>(C->Taille)) {
          C->Reste.resize(static_cast<size_t>(n));
          n = recv(C->Fd, C->Reste.data(), C->Reste.size(), MSG_DONTWAIT);
          if (n >= 0) {
            C->Reste.resize(static_cast<size_t>(n));
            C->PosReste = 0;
            return LireReste(*C);
          }
          C->Reste.clear();
        } else if (n >= 0) {
          n = recv(C->Fd, C->Tampon, C->Taille, MSG_DONTWAIT);
        }
      } else {
        n = recv(C->Fd, C->Tampon, C->Taille, MSG_DONTWAIT);
        C->LuJusquAuVide = n > 0 && static_cast<uint32_t>(n) < C->Taille;
      }
      if (n >= 0) return FinirLecture(*C, 0, static_cast<uint32_t>(n));
      if (errno == EINTR) continue;
      if (OperationAReessayer(errno))
        return AttendrePuis(C, &TCanal::AttenteLecture, SensAttentePort::Lecture,
                            &TEtat::PoursuivreLecture);
      return FinirLecture(*C, CodeErreur(*C, errno), 0);
    }
  }

  void LireReste(TCanal& C) {
    size_t reste = C.Reste.size() - C.PosReste;
    size_t k = std::min<size_t>(reste, C.Taille);
    std::memcpy(C.Tampon, C.Reste.data() + C.PosReste, k);
    C.PosReste += k;
    if (C.PosReste == C.Reste.size()) {
      C.Reste.clear();
      C.PosReste = 0;
    }
    FinirLecture(C, reste > C.Taille ? EMSGSIZE : 0, static_cast<uint32_t>(k));
  }

  void PoursuivreEcritures(const PCanal& C) {
    if (C->Tls) return PoursuivreEcrituresTls(C);
    while (!C->Ecritures.empty()) {
      TEcriture& e = C->Ecritures.front();
      ssize_t n = send(C->Fd, e.Octets + e.Faits, e.Taille - e.Faits, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (OperationAReessayer(errno))
          return AttendrePuis(C, &TCanal::AttenteEcriture, SensAttentePort::Ecriture,
                              &TEtat::PoursuivreEcritures);
        void* cle = e.Cle;
        int32_t code = CodeErreur(*C, errno);
        RetirerEcriture(*C);
        Completer(cle, code, 0);
        continue;
      }
      e.Faits += static_cast<uint32_t>(n);
      if (e.Faits == e.Taille) {
        void* cle = e.Cle;
        uint32_t taille = e.Taille;
        RetirerEcriture(*C);
        Completer(cle, 0, taille);
      }
    }
  }

  void PoursuivreAcceptations(const PCanal& AEcoute) {
    while (!AEcoute->Acceptations.empty()) {
      int fd = accept4(AEcoute->Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        if (OperationAReessayer(errno))
          return AttendrePuis(AEcoute, &TCanal::AttenteLecture, SensAttentePort::Lecture,
                              &TEtat::PoursuivreAcceptations);
        int erreur = errno;
        PCanal c = Trouver(AEcoute->Acceptations.front());
        AEcoute->Acceptations.pop_front();
        if (c) {
          c->AcceptationEnCours = false;
          Completer(c->CleAcceptation, erreur, 0);
        }
        continue;
      }
      PCanal c = Trouver(AEcoute->Acceptations.front());
      AEcoute->Acceptations.pop_front();
      if (!c) {
        close(fd);
        continue;
      }
      if (!c->Local) {
        BornerAccuseReceptionTcp(fd);
        EnvoyerSansAttenteTcp(fd);
      }
      Attacher(*c, fd);
      c->AcceptationEnCours = false;
      Completer(c->CleAcceptation, 0, 0);
    }
  }

  void AnnulerOperations(TCanal& C) {
    if (C.LectureEnCours) FinirLecture(C, ECANCELED, 0);
    {
      std::lock_guard<std::mutex> verrou(Verrou);
      C.SansEcritureImmediate = true;
    }
    while (!C.Ecritures.empty()) {
      void* cle = C.Ecritures.front().Cle;
      RetirerEcriture(C);
      Completer(cle, ECANCELED, 0);
    }
    if (C.AcceptationEnCours) {
      C.AcceptationEnCours = false;
      if (PCanal ecoute = Trouver(C.Ecoute)) {
        auto& l = ecoute->Acceptations;
        l.erase(std::remove(l.begin(), l.end(), C.Handle), l.end());
      }
      Completer(C.CleAcceptation, ECANCELED, 0);
    }
    if (C.ConnexionEnCours) {
      C.ConnexionEnCours = false;
      Completer(C.CleConnexion, ECANCELED, 0);
    }
    while (!C.Acceptations.empty()) {
      PCanal c = Trouver(C.Acceptations.front());
      C.Acceptations.pop_front();
      if (c && c->AcceptationEnCours) {
        c->AcceptationEnCours = false;
        Completer(c->CleAcceptation, ECANCELED, 0);
      }
    }
    AnnulerAttentes(C);
  }

  // Under the lock.
  int32_t Clore(TCanal& C) {
    C.Ferme = true;
    int32_t resultat = 0;
    AnnulerAttentes(C);
    if (C.SurveilleEcriture) {
      C.SurveilleEcriture = false;
      --NbSurveillancesEcriture;
    }
    if (C.Fd >= 0) {
      epoll_ctl(Epoll, EPOLL_CTL_DEL, C.Fd, nullptr);
      if (close(C.Fd) < 0 && errno != EINTR) resultat = errno;
    }
    if (C.Tls) {
      SSL_free(C.Tls);
      C.Tls = nullptr;
    }
    C.Fd = -1;
    // Only the file this listener bound: another process may have replaced it.
    if (!C.Chemin.empty()) {
      TVerrouDossierSocket verrouDossier(C.Chemin);
      struct stat st;
      if (stat(C.Chemin.c_str(), &st) == 0 && st.st_dev == C.Dev && st.st_ino == C.Ino) unlink(C.Chemin.c_str());
    }
    return resultat;
  }
};

TPortTerminaison::TPortTerminaison() : F(std::make_unique<TEtat>()) {}
TPortTerminaison::~TPortTerminaison() = default;

void TPortTerminaison::Signaler(void* ACle, int32_t ACode, uint32_t ANbOctets) {
  bool etaitVide;
  {
    std::lock_guard<std::mutex> verrou(F->VerrouSignaux);
    etaitVide = F->Signaux.empty();
    F->Signaux.push_back({ACle, ACode, ANbOctets});
  }
  // Packets already waiting have woken the owner thread, which takes them
  // all at once.
  if (etaitVide) {
    const uint64_t un = 1;
    [[maybe_unused]] ssize_t r = write(F->Signal, &un, sizeof un);
  }
}

bool TPortTerminaison::AttendreCompletion(int64_t ADelaiMs, TPaquetCompletion& APaquet) {
  using THorloge = std::chrono::steady_clock;
  const auto fin = THorloge::now() + std::chrono::milliseconds(ADelaiMs < 0 ? 0 : ADelaiMs);
  bool attenteFaite = false;
  for (;;) {
    int64_t delai;
    if (F->PaquetPret(APaquet, delai)) return true;
    if (ADelaiMs >= 0) {
      const int64_t reste =
          std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(fin - THorloge::now()).count());
      if (attenteFaite && reste == 0) return false;
      if (delai < 0 || reste < delai) delai = reste;
    }
    F->Tourner(delai);
    attenteFaite = true;
  }
}

int TPortTerminaison::Descripteur() const { return F->Epoll; }

bool TPortTerminaison::TravailEnAttente() const {
  if (!F->File.empty() || !F->Locaux.empty() || !F->Delais.empty() || !F->Poignees.empty() ||
      F->NbSurveillancesEcriture > 0)
    return true;
  std::lock_guard<std::mutex> verrou(F->VerrouSignaux);
  return !F->Signaux.empty();
}

bool TPortTerminaison::AttendreAvecSignal(int ASignal, int64_t ADelaiMs) {
  // One given before stays watched (its writes would wake a wait for
  // nothing): a descriptor that may have been closed since, its number now
  // another's, is never removed by number.
  if (ASignal != F->SignalExterne) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLET;
    ev.data.u64 = CleSignalExterne;
    if (epoll_ctl(F->Epoll, EPOLL_CTL_ADD, ASignal, &ev) != 0 && errno != EEXIST)
      throw std::system_error(errno, std::generic_category(), "epoll_ctl");
    F->SignalExterne = ASignal;
  }
  F->SignalExterneVu = false;
  // Work already taken in is not slept on.
  F->Tourner(F->File.empty() && F->Locaux.empty() ? ADelaiMs : 0);
  return F->SignalExterneVu;
}

bool TPortTerminaison::CompletionPrete(TPaquetCompletion& APaquet, bool& ADejaVu) {
  for (;;) {
    int64_t delai;
    if (F->PaquetPret(APaquet, delai)) return true;
    if (ADejaVu) return false;
    ADejaVu = true;
    F->Tourner(0);
  }
}

int32_t TPortTerminaison::Differer(void* ACle, uint32_t ADelaiMs) {
  if (F->Delais.count(ACle)) return EBUSY;
  F->Delais.emplace(ACle, std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs));
  return EINPROGRESS;
}

void TPortTerminaison::AnnulerDelai(void* ACle) {
  if (F->Delais.erase(ACle)) F->Completer(ACle, ECANCELED, 0);
}

int32_t TPortTerminaison::Lire(THandleCanal ACanal, uint8_t* ATampon, uint32_t ATaille, void* ACle) {
  PCanal c = F->Trouver(ACanal);
  if (!c || c->Type == TypeCanal::Ecoute) return EBADF;
  if (c->Fd < 0) return ENOTCONN;
  if (c->LectureEnCours) return EBUSY;
  c->LectureEnCours = true;
  c->Tampon = ATampon;
  c->Taille = ATaille;
  c->CleLecture = ACle;
  if (!c->Reste.empty()) {
    F->LireReste(*c);
  } else if (c->LuJusquAuVide && !c->FinSignalee) {
    // The wait re-arms the socket: data already there still wakes it.
    c->LuJusquAuVide = false;
    F->AttendrePuis(c, &TCanal::AttenteLecture, SensAttentePort::Lecture,
                    &TEtat::PoursuivreLecture);
  } else {
    F->PoursuivreLecture(c);
  }
  return EINPROGRESS;
}

int32_t TPortTerminaison::Ecrire(THandleCanal ACanal, const uint8_t* AOctets, uint32_t ATaille, void* ACle) {
  PCanal c = F->Trouver(ACanal);
  if (!c || c->Type == TypeCanal::Ecoute) return EBADF;
  if (c->Fd < 0) return ENOTCONN;
  {
    std::lock_guard<std::mutex> verrou(F->Verrou);
    c->Ecritures.push_back({AOctets, ATaille, 0, ACle});
  }
  if (c->Ecritures.size() == 1) F->PoursuivreEcritures(c);
  return EINPROGRESS;
}

uint32_t TPortTerminaison::EcrireImmediat(THandleCanal ACanal, const uint8_t* AOctets, uint32_t ATaille) {
  std::lock_guard<std::mutex> verrou(F->Verrou);
  auto it = F->Canaux.find(ACanal);
  if (it == F->Canaux.end()) return 0;
  TCanal& c = *it->second;
  // Behind a waiting write the bytes would overtake it.
  if (c.Type == TypeCanal::Ecoute || c.Fd < 0 || c.Ferme || c.SansEcritureImmediate || !c.Ecritures.empty())
    return 0;
  uint32_t faits = 0;
  if (c.Tls) {
    // Once the handshake is over, whole records go at once; what the socket
    // does not take is the owner thread's to send, from where this stopped.
    std::lock_guard<std::mutex> verrouTls(c.VerrouTls);
    if (!SSL_is_init_finished(c.Tls)) return 0;
    while (faits < ATaille) {
      const int n = SSL_write(c.Tls, AOctets + faits, static_cast<int>(std::min<uint32_t>(ATaille - faits, 1u << 30)));
      if (n <= 0) {
        ERR_clear_error();
        break;
      }
      faits += static_cast<uint32_t>(n);
    }
    return faits;
  }
  while (faits < ATaille) {
    ssize_t n = send(c.Fd, AOctets + faits, ATaille - faits, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Errors are the owner thread's to report, with the write it makes.
      break;
    }
    faits += static_cast<uint32_t>(n);
  }
  return faits;
}

int32_t TPortTerminaison::Annuler(THandleCanal ACanal) {
  PCanal c = F->Trouver(ACanal);
  if (!c) return EBADF;
  F->AnnulerOperations(*c);
  return 0;
}

int32_t TPortTerminaison::Fermer(THandleCanal ACanal) {
  PCanal c = F->Trouver(ACanal);
  if (!c) return EBADF;
  F->AnnulerOperations(*c);
  std::lock_guard<std::mutex> verrou(F->Verrou);
  int32_t resultat = F->Clore(*c);
  F->Canaux.erase(ACanal);
  return resultat;
}

int32_t TPortTerminaison::EcouterLocal(const std::string& AChemin, TypeCanalLocal AType, uint32_t AModeFichier,
                                       THandleCanal& AEcoute) {
  AEcoute = HANDLE_CANAL_INVALIDE;
  sockaddr_un adresse;
  if (!AdresseLocale(AChemin, adresse)) return ENAMETOOLONG;
  int fd = socket(AF_UNIX, TypeSocketLocal(AType) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  TVerrouDossierSocket verrouDossier(AChemin);
  auto lier = [&] { return bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)); };
  if (lier() < 0) {
    int erreur = errno;
    if (erreur == EADDRINUSE) {
      // A file that refuses connections was left by a process that is gone.
      int sonde = socket(AF_UNIX, TypeSocketLocal(AType) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      int r = sonde < 0 ? -1 : connect(sonde, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse));
      int erreurSonde = r < 0 ? errno : 0;
      if (sonde >= 0) close(sonde);
      struct stat st;
      if (r < 0 && erreurSonde == ECONNREFUSED && lstat(AChemin.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        unlink(AChemin.c_str());
        erreur = lier() < 0 ? errno : 0;
      }
    }
    if (erreur != 0) {
      close(fd);
      return erreur;
    }
  }
  struct stat st;
  if (chmod(AChemin.c_str(), AModeFichier & 07777) < 0 || listen(fd, SOMAXCONN) < 0 || stat(AChemin.c_str(), &st) < 0) {
    int erreur = errno;
    unlink(AChemin.c_str());
    close(fd);
    return erreur;
  }
  PCanal c = F->Nouveau(TypeCanal::Ecoute, true, fd);
  c->TypeAcceptes = TypeDeCanalLocal(AType);
  c->Chemin = AChemin;
  c->Dev = st.st_dev;
  c->Ino = st.st_ino;
  AEcoute = c->Handle;
  return 0;
}

int32_t TPortTerminaison::EcouterTcp(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente,
                                     THandleCanal& AEcoute) {
  AEcoute = HANDLE_CANAL_INVALIDE;
  int fd;
  if (int32_t erreur = OuvrirEcouteTcp(AAdresse, ANbMaxConnexionsEnAttente, fd)) return erreur;
  PCanal c = F->Nouveau(TypeCanal::Ecoute, false, fd);
  AEcoute = c->Handle;
  return 0;
}

int32_t TPortTerminaison::Accepter(THandleCanal AEcoute, void* ACle, THandleCanal& ACanal) {
  ACanal = HANDLE_CANAL_INVALIDE;
  PCanal ecoute = F->Trouver(AEcoute);
  if (!ecoute || ecoute->Type != TypeCanal::Ecoute) return EBADF;
  PCanal c = F->Nouveau(ecoute->TypeAcceptes, ecoute->Local, -1);
  c->AcceptationEnCours = true;
  c->Ecoute = AEcoute;
  c->CleAcceptation = ACle;
  ecoute->Acceptations.push_back(c->Handle);
  ACanal = c->Handle;
  F->PoursuivreAcceptations(ecoute);
  return EINPROGRESS;
}

int32_t TPortTerminaison::ConnecterLocal(const std::string& AChemin, TypeCanalLocal AType, THandleCanal& ACanal) {
  ACanal = HANDLE_CANAL_INVALIDE;
  sockaddr_un adresse;
  if (!AdresseLocale(AChemin, adresse)) return ENAMETOOLONG;
  int fd = socket(AF_UNIX, TypeSocketLocal(AType) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  if (connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)) < 0) {
    int erreur = errno;
    close(fd);
    return erreur;
  }
  ACanal = F->Nouveau(TypeDeCanalLocal(AType), true, fd)->Handle;
  return 0;
}

int32_t TPortTerminaison::ConnecterTcp(const TypeAdresseSocket& AAdresse, void* ACle, THandleCanal& ACanal) {
  ACanal = HANDLE_CANAL_INVALIDE;
  int fd = socket(AAdresse.Famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return errno;
  BornerAccuseReceptionTcp(fd);
  EnvoyerSansAttenteTcp(fd);
  PCanal c = F->Nouveau(TypeCanal::Flux, false, fd);
  ACanal = c->Handle;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&AAdresse), LongueurAdresse(AAdresse)) == 0) {
    F->Completer(ACle, 0, 0);
    return EINPROGRESS;
  }
  if (errno != EINPROGRESS) return errno;
  c->ConnexionEnCours = true;
  c->CleConnexion = ACle;
  TEtat* e = F.get();
  e->Surveiller(c, SensAttentePort::Ecriture, [e, c] {
    if (c->Ferme || !c->ConnexionEnCours) return;
    int erreur = 0;
    socklen_t l = sizeof(erreur);
    if (getsockopt(c->Fd, SOL_SOCKET, SO_ERROR, &erreur, &l) < 0) erreur = errno;
    c->ConnexionEnCours = false;
    e->Completer(c->CleConnexion, erreur, 0);
  });
  return EINPROGRESS;
}

int32_t TPortTerminaison::Securiser(THandleCanal ACanal, ssl_st* AConnexion) {
  PCanal c = F->Trouver(ACanal);
  if (!AConnexion) return EINVAL;
  if (!c || c->Type != TypeCanal::Flux || c->Fd < 0 || c->Tls) {
    SSL_free(AConnexion);
    return c ? EINVAL : EBADF;
  }
  BIO* bio = BIO_new(MethodeBioSocketPort());
  if (!bio) {
    ERR_clear_error();
    SSL_free(AConnexion);
    return ENOMEM;
  }
  // The port closes the socket itself.
  BIO_set_fd(bio, c->Fd, BIO_NOCLOSE);
  BIO_set_data(bio, &c->SocketTlsVide);
  SSL_set_bio(AConnexion, bio, bio);
  // A record's header and body, and what follows them, taken by one read of
  // the socket rather than one read each.
  SSL_set_read_ahead(AConnexion, 1);
  // The write queue hands SSL_write what is left of a buffer, which may have
  // been taken in part.
  SSL_set_mode(AConnexion, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_is_server(AConnexion))
    F->Poignees.emplace_back(ACanal, std::chrono::steady_clock::now() +
                                         std::chrono::milliseconds(DelaiPoigneeTlsServeurMs.load()));
  std::lock_guard<std::mutex> verrou(F->Verrou);
  c->Tls = AConnexion;
  return 0;
}

int32_t TPortTerminaison::Adopter(int AFd, TypeCanalLocal AType, THandleCanal& ACanal) {
  ACanal = HANDLE_CANAL_INVALIDE;
  int options = fcntl(AFd, F_GETFL);
  if (options < 0 || fcntl(AFd, F_SETFL, options | O_NONBLOCK) < 0) return errno;
  ACanal = F->Nouveau(TypeDeCanalLocal(AType), true, AFd)->Handle;
  return 0;
}

bool TPortTerminaison::UidPair(THandleCanal ACanal, uint32_t& AUid) {
  PCanal c = F->Trouver(ACanal);
  if (!c || c->Fd < 0) return false;
  ucred cred{};
  socklen_t l = sizeof(cred);
  if (getsockopt(c->Fd, SOL_SOCKET, SO_PEERCRED, &cred, &l) < 0) return false;
  AUid = cred.uid;
  return true;
}

bool TPortTerminaison::AdressesCanal(THandleCanal ACanal, TypeAdresseSocket& ALocale, TypeAdresseSocket& ADistante) {
  PCanal c = F->Trouver(ACanal);
  if (!c || c->Fd < 0) return false;
  socklen_t l1 = sizeof(ALocale), l2 = sizeof(ADistante);
  ALocale = TypeAdresseSocket();
  ADistante = TypeAdresseSocket();
  return getsockname(c->Fd, reinterpret_cast<sockaddr*>(&ALocale), &l1) == 0 &&
         getpeername(c->Fd, reinterpret_cast<sockaddr*>(&ADistante), &l2) == 0;
}

bool TPortTerminaison::EstOuvert(THandleCanal ACanal) const { return F->Trouver(ACanal) != nullptr; }

} // namespace Quorlin
