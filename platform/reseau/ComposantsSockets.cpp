#include "platform/reseau/ComposantsSockets.h"

#include "platform/systeme/Descripteurs.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Quorlin {

// Something the owning thread watches: a connection or a listening socket.
class TSocketSurveille {
public:
  TSocketSurveille();
  virtual ~TSocketSurveille();
  TSocketSurveille(const TSocketSurveille&) = delete;
  TSocketSurveille& operator=(const TSocketSurveille&) = delete;

  virtual int Descripteur() const = 0;
  // The poll events waited for; 0 when nothing is.
  virtual short Attente() const = 0;
  // When the wants change by themselves (steady clock, ms); 0: never.
  virtual int64_t Echeance() const { return 0; }
  virtual void Pret(short AEvenements) = 0;

  // Cleared on destruction: whoever ran a handler looks at it before touching
  // the object again.
  std::shared_ptr<bool> FVivant = std::make_shared<bool>(true);
};

namespace {

bool Reessayer(int AErreur) { return AErreur == EAGAIN || AErreur == EWOULDBLOCK; }

// Handlers are called through a copy: one may free the component that holds
// them.
template <class F, class... A> void Appeler(F AEvenement, A&&... AArguments) {
  if (AEvenement) AEvenement(std::forward<A>(AArguments)...);
}

int64_t MaintenantSocketsMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int ErreurEnAttente(int AFd) {
  int erreur = 0;
  socklen_t l = sizeof(erreur);
  if (getsockopt(AFd, SOL_SOCKET, SO_ERROR, &erreur, &l) < 0) return errno;
  return erreur;
}

// What every component shares: the watched sockets, the connections left to
// free, and the watching thread that wakes the owning thread.
class TContexte {
public:
  ~TContexte() {
    {
      std::lock_guard<std::mutex> v(FVerrou);
      FArret = true;
    }
    FCondition.notify_all();
    Signaler();
    if (FSentinelle.joinable()) FSentinelle.join();
    if (FSignal >= 0) close(FSignal);
  }

  void Inscrire(TSocketSurveille* A) { FSurveilles.push_back(A); }
  void Desinscrire(TSocketSurveille* A) {
    FSurveilles.erase(std::remove(FSurveilles.begin(), FSurveilles.end(), A), FSurveilles.end());
    Publier();
  }

  void DifferLiberation(std::unique_ptr<TSocketConnexion> AConnexion);

  bool Traiter(bool ARappelGaranti) {
    ++FProfondeur;
    bool fait = false;
    std::vector<pollfd> fds;
    std::vector<TSocketSurveille*> objets;
    Lister(fds, &objets);
    if (!fds.empty()) {
      int r;
      do r = poll(fds.data(), fds.size(), 0);
      while (r < 0 && errno == EINTR);
      for (size_t i = 0; r > 0 && i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        // A handler may have closed or freed the objects that follow.
        TSocketSurveille* s = objets[i];
        if (std::find(FSurveilles.begin(), FSurveilles.end(), s) == FSurveilles.end() || s->Descripteur() != fds[i].fd)
          continue;
        s->Pret(fds[i].revents);
        fait = true;
      }
    }
    if (--FProfondeur == 0) FALiberer.clear();
    Publier();
    bool reveiller;
    {
      std::lock_guard<std::mutex> v(FVerrou);
      FEnAttenteTraitement = false;
      // A turn that ran events and will be followed by another before the
      // owning thread sleeps: the watching thread keeps still meanwhile, so
      // that the bytes this thread sends itself do not wake it for nothing.
      FOccupe = ARappelGaranti && fait;
      reveiller = FVeilleurEnAttente && !FOccupe;
    }
    if (reveiller) FCondition.notify_all();
    return fait;
  }

  // Hands the current wants to the watching thread (inside a turn, at its
  // end).
  void Publier() {
    if (FProfondeur > 0) return;
    std::vector<pollfd> fds;
    const int64_t echeance = Lister(fds, nullptr);
    auto memes = [](const std::vector<pollfd>& A, const std::vector<pollfd>& B) {
      return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](const pollfd& a, const pollfd& b) {
               return a.fd == b.fd && a.events == b.events;
             });
    };
    if (memes(fds, FPublies) && echeance == FEcheancePubliee) return;
    FPublies = fds;
    FEcheancePubliee = echeance;
    {
      std::lock_guard<std::mutex> v(FVerrou);
      FAttentes = std::move(fds);
      FEcheance = echeance;
    }
    DemarrerSentinelle();
    Signaler();
  }

  uint64_t AjouterReveil(std::function<void()> AReveil) {
    std::lock_guard<std::mutex> v(FVerrouReveils);
    FReveils.emplace(FProchainReveil, std::move(AReveil));
    return FProchainReveil++;
  }
  // Once it returns, the function is no longer called.
  void RetirerReveil(uint64_t AId) {
    std::lock_guard<std::mutex> v(FVerrouReveils);
    FReveils.erase(AId);
  }

private:
  // The wants, and the nearest time one changes by itself (0: none).
  int64_t Lister(std::vector<pollfd>& AFds, std::vector<TSocketSurveille*>* AObjets) const {
    int64_t echeance = 0;
    for (TSocketSurveille* s : FSurveilles) {
      if (const int64_t e = s->Echeance(); e != 0 && (echeance == 0 || e < echeance)) echeance = e;
      short attente = s->Attente();
      if (attente == 0 || s->Descripteur() < 0) continue;
      AFds.push_back({s->Descripteur(), attente, 0});
      if (AObjets) AObjets->push_back(s);
    }
    return echeance;
  }

  void Signaler() {
    if (FSignal < 0) return;
    uint64_t un = 1;
    [[maybe_unused]] ssize_t r = write(FSignal, &un, sizeof un);
  }

  void DemarrerSentinelle() {
    if (FSentinelle.joinable()) return;
    FSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FSignal < 0) return;  // without it, the owning thread's own turns still run the events
    FSentinelle = std::thread([this] { Veiller(); });
  }

  // The watching thread: once a socket is ready it wakes the owning thread,
  // then waits for its turn before looking again (readiness lasts until the
  // turn takes it).
  void Veiller() {
    for (;;) {
      std::vector<pollfd> fds;
      int64_t echeance;
      {
        std::unique_lock<std::mutex> v(FVerrou);
        FVeilleurEnAttente = true;
        FCondition.wait(v, [&] { return FArret || (!FEnAttenteTraitement && !FOccupe); });
        FVeilleurEnAttente = false;
        if (FArret) return;
        fds = FAttentes;
        echeance = FEcheance;
      }
      fds.push_back({FSignal, POLLIN, 0});
      const int delai =
          echeance == 0 ? -1 : static_cast<int>(std::clamp<int64_t>(echeance - MaintenantSocketsMs(), 0, 60000));
      const int r = poll(fds.data(), fds.size(), delai);
      if (r < 0) {
        if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      if (fds.back().revents) {
        uint64_t valeur;
        [[maybe_unused]] ssize_t r = read(FSignal, &valeur, sizeof valeur);
      }
      // A want that changes by itself needs a turn of the owning thread.
      bool pret = (echeance != 0 && MaintenantSocketsMs() >= echeance) ||
                  std::any_of(fds.begin(), fds.end() - 1, [](const pollfd& p) { return p.revents != 0; });
      if (!pret) continue;
      {
        std::lock_guard<std::mutex> v(FVerrou);
        if (FArret) return;
        // The owning thread turns again before it sleeps.
        if (FOccupe) continue;
        FEnAttenteTraitement = true;
      }
      std::lock_guard<std::mutex> v(FVerrouReveils);
      for (auto& [id, r] : FReveils) r();
    }
  }

  // Owning thread only.
  std::vector<TSocketSurveille*> FSurveilles;
  std::vector<std::unique_ptr<TSocketConnexion>> FALiberer;
  std::vector<pollfd> FPublies;
  int64_t FEcheancePubliee = 0;
  int32_t FProfondeur = 0;

  // Shared with the watching thread.
  std::mutex FVerrou;
  std::condition_variable FCondition;
  std::vector<pollfd> FAttentes;
  int64_t FEcheance = 0;
  bool FEnAttenteTraitement = false;
  // The owning thread promised another turn before it sleeps.
  bool FOccupe = false;
  bool FVeilleurEnAttente = false;
  bool FArret = false;
  // Held while the functions run, so that one removed is never called again.
  std::mutex FVerrouReveils;
  std::map<uint64_t, std::function<void()>> FReveils;
  uint64_t FProchainReveil = 1;

  int FSignal = -1;
  std::thread FSentinelle;
};

TContexte& Contexte() {
  static TContexte contexte;
  return contexte;
}

} // namespace

TSocketSurveille::TSocketSurveille() { Contexte().Inscrire(this); }

TSocketSurveille::~TSocketSurveille() {
  *FVivant = false;
  Contexte().Desinscrire(this);
}

// One connected socket: a client's, or one a server accepted.
class TSocketConnexion final : public TCustomWinSocket, public TSocketSurveille {
public:
  explicit TSocketConnexion(TClientSocket* AClient) : FClient(AClient) {}
  TSocketConnexion(TServerSocket* AServeur, int AFd, const TypeAdresseSocket& ADistante)
      : FServeur(AServeur), FNotifications(ToutesNotifications) {
    FSocket = AFd;
    FConnecte = true;
    FLectureArmee = true;
    FAdresseDistante = ADistante;
    LireAdresseLocale();
  }
  ~TSocketConnexion() override {
    if (FSocket >= 0) close(FSocket);
    RendrePlace();
  }

  // A server's connection: its place in the process's allowance, given back
  // once it is closed (or, at the latest, freed).
  enum class TypePlace : uint8_t { Aucune, Inconnue, Connue };
  TypePlace FPlace = TypePlace::Aucune;
  void RendrePlace();
  void Reconnaitre();

  // TCustomWinSocket
  int32_t ReceiveLength() override {
    if (FSocket < 0) return 0;
    // The count the read event was raised for holds until the handler
    // reads: more bytes may have come since, never fewer.
    if (FDisponible >= 0) return FDisponible;
    int n = 0;
    if (ioctl(FSocket, FIONREAD, &n) < 0) return 0;
    return n;
  }
  int32_t ReceiveBuf(void* ABuf, int32_t ACount) override {
    FDisponible = -1;
    if (FSocket < 0) return -1;
    FLecture = true;
    if (!FDansLecture && !FLectureArmee && (FNotifications & NotificationLecture)) {
      FLectureArmee = true;
      Contexte().Publier();
    }
    for (;;) {
      ssize_t n = recv(FSocket, ABuf, size_t(std::max(ACount, 0)), MSG_DONTWAIT);
      if (n >= 0) return int32_t(n);
      if (errno == EINTR) continue;
      if (!Reessayer(errno)) Echec(TypeErreurSocket::eeReceive, errno);
      return -1;
    }
  }
  int32_t SendBuf(const void* ABuf, int32_t ACount) override {
    if (FSocket < 0 || !FConnecte) return -1;
    if (ACount <= 0) return 0;
    for (;;) {
      ssize_t n = send(FSocket, ABuf, size_t(ACount), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n >= 0) {
        if (n < ACount) ArmerEcriture();
        return int32_t(n);
      }
      if (errno == EINTR) continue;
      if (Reessayer(errno)) ArmerEcriture();
      else Echec(TypeErreurSocket::eeSend, errno);
      return -1;
    }
  }
  void Close() override { Deconnecter(true); }

  // TSocketSurveille
  int Descripteur() const override { return FSocket; }
  short Attente() const override {
    if (FSocket < 0) return 0;
    if (FConnexionEnCours) return POLLOUT;
    short r = POLLRDHUP;
    if (FLectureArmee && (FNotifications & NotificationLecture)) r |= POLLIN;
    if (FEcritureArmee) r |= POLLOUT;
    return r;
  }
  void Pret(short AEvenements) override {
    const std::shared_ptr<bool> vivant = FVivant;
    if (FConnexionEnCours) {
      FConnexionEnCours = false;
      const int erreur = ErreurEnAttente(FSocket);
      if (erreur != 0) {
        int32_t code = erreur;
        Erreur(TypeErreurSocket::eeConnect, code);
        // The client hears of the end in every case.
        if (*vivant) Deconnecter(true);
        return;
      }
      FConnecte = true;
      FLectureArmee = true;
      LireAdresseLocale();
      if (FNotifications & NotificationConnexion) Appeler(FClient->OnConnect, this);
      return;
    }
    if ((AEvenements & POLLIN) && FLectureArmee) {
      const int32_t disponible = ReceiveLength();
      if (disponible > 0) {
        FLectureArmee = false;
        FLecture = false;
        FDansLecture = true;
        FDisponible = disponible;
        Appeler(FClient ? FClient->OnRead : FServeur->OnClientRead, this);
        if (!*vivant) return;
        FDansLecture = false;
        FDisponible = -1;
        // Asked again only once the handler read.
        if (FSocket >= 0 && FLecture) FLectureArmee = true;
      } else {
        char c;
        ssize_t n = recv(FSocket, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0) Deconnecter(false);
        else if (n < 0 && errno != EINTR && !Reessayer(errno)) Echec(TypeErreurSocket::eeReceive, errno);
        return;
      }
    } else if (AEvenements & (POLLRDHUP | POLLHUP | POLLERR)) {
      if (int erreur = ErreurEnAttente(FSocket)) {
        int32_t code = erreur;
        Erreur(TypeErreurSocket::eeDisconnect, code);
        if (!*vivant) return;
      }
      Deconnecter(false);
      return;
    }
    if ((AEvenements & POLLOUT) && FEcritureArmee && FSocket >= 0) {
      FEcritureArmee = false;
      if (FNotifications & NotificationEcriture) Appeler(FClient ? FClient->OnWrite : FServeur->OnClientWrite, this);
    }
  }

  // The client's connect.
  void Ouvrir(int AFd, const TypeAdresseSocket& ADistante) {
    FSocket = AFd;
    FConnexionEnCours = true;
    FAdresseDistante = NormaliserAdresseSocket(ADistante);
    FAdresseLocale = TypeAdresseSocket();
    Contexte().Publier();
  }
  void SetNotifications(uint8_t A) {
    FNotifications = A;
    if (FConnecte && (A & NotificationLecture)) FLectureArmee = true;
    Contexte().Publier();
  }

  // The disconnect event first, then the socket closes; a server's
  // connection then waits to be freed after the turn.
  void Deconnecter(bool AAvecEvenement) {
    if (FSocket < 0 || FDeconnexionEnCours) return;
    FDeconnexionEnCours = true;
    const std::shared_ptr<bool> vivant = FVivant;
    if (AAvecEvenement || FConnecte) {
      Appeler(FClient ? FClient->OnDisconnect : FServeur->OnClientDisconnect, this);
      if (!*vivant) return;
    }
    FermerSansEvenement();
    FDeconnexionEnCours = false;
    if (FServeur) FServeur->Retirer(this);
  }
  void FermerSansEvenement() {
    if (FSocket >= 0) close(FSocket);
    FSocket = -1;
    FDisponible = -1;
    FConnecte = FConnexionEnCours = FLectureArmee = FEcritureArmee = false;
    Contexte().Publier();
  }

private:
  void LireAdresseLocale() {
    socklen_t l = sizeof(FAdresseLocale);
    FAdresseLocale = TypeAdresseSocket();
    if (getsockname(FSocket, reinterpret_cast<sockaddr*>(&FAdresseLocale), &l) != 0)
      FAdresseLocale = TypeAdresseSocket();
    FAdresseLocale = NormaliserAdresseSocket(FAdresseLocale);
  }
  void ArmerEcriture() {
    if (FEcritureArmee) return;
    FEcritureArmee = true;
    Contexte().Publier();
  }
  void Erreur(TypeErreurSocket AErreur, int32_t& ACode) {
    Appeler(FClient ? FClient->OnError : FServeur->OnClientError, this, AErreur, ACode);
  }
  // A failed read or write: reported, then the connection ends.
  void Echec(TypeErreurSocket AErreur, int32_t ACode) {
    const std::shared_ptr<bool> vivant = FVivant;
    Erreur(AErreur, ACode);
    if (*vivant) Deconnecter(false);
  }

  TClientSocket* FClient = nullptr;
  TServerSocket* FServeur = nullptr;
  uint8_t FNotifications = ToutesNotifications;
  bool FConnexionEnCours = false;
  bool FLectureArmee = false;
  bool FEcritureArmee = false;
  bool FLecture = false;      // the handler read
  bool FDansLecture = false;  // a read event is running
  // Bytes known to be waiting while a read event runs and its handler has
  // not read yet; -1 otherwise.
  int32_t FDisponible = -1;
  bool FDeconnexionEnCours = false;
};

void TSocketConnexion::Reconnaitre() {
  if (FPlace != TypePlace::Inconnue) return;
  FPlace = TypePlace::Connue;
  ReconnaitrePlaceReseau();
  FServeur->FInconnus.Retirer(reinterpret_cast<uintptr_t>(this));
}

void TSocketConnexion::RendrePlace() {
  if (FPlace == TypePlace::Aucune) return;
  // Counted as a client's first: the server's record of its strangers goes
  // with it.
  if (FPlace == TypePlace::Inconnue) Reconnaitre();
  RendrePlaceConnexionReseau();
  FPlace = TypePlace::Aucune;
}

// Outside a turn too the caller may still hold it: freed at the end of the
// next one.
void TContexte::DifferLiberation(std::unique_ptr<TSocketConnexion> AConnexion) {
  FALiberer.push_back(std::move(AConnexion));
}

// A server's listening socket.
class TEcouteServeur final : public TSocketSurveille {
public:
  TEcouteServeur(TServerSocket* AServeur, int AFd) : FServeur(AServeur), FFd(AFd) {}
  // The watching thread's poll holds the listener until that poll returns:
  // a close alone would leave it listening meanwhile, and the port taken for
  // a new listener.  Shut down first, it stops listening at once (its port
  // free for a listener with SO_REUSEADDR) and the poll returns.
  ~TEcouteServeur() override {
    if (FFd < 0) return;
    shutdown(FFd, SHUT_RDWR);
    close(FFd);
  }
  int Descripteur() const override { return FFd; }
  short Attente() const override { return Suspendue() ? 0 : POLLIN; }
  int64_t Echeance() const override { return Suspendue() ? FReprise : 0; }
  void Pret(short) override { FServeur->Accepter(); }

  // Out of descriptors: nothing more is accepted until a connection of this
  // server closes, or for a moment (the descriptors may come back from
  // elsewhere in the process).
  void Suspendre() {
    FSuspendue = true;
    FReprise = MaintenantSocketsMs() + PauseAcceptationMs;
  }
  bool Suspendue() const { return FSuspendue && MaintenantSocketsMs() < FReprise; }

  static constexpr int64_t PauseAcceptationMs = 100;
  TServerSocket* FServeur;
  int FFd;
  bool FSuspendue = false;
  int64_t FReprise = 0;
};

// ---------------------------------------------------------------------------

bool TComposantsSockets::Traiter(bool ARappelGaranti) { return Contexte().Traiter(ARappelGaranti); }

uint64_t TComposantsSockets::AjouterReveil(std::function<void()> AReveil) {
  return Contexte().AjouterReveil(std::move(AReveil));
}

void TComposantsSockets::RetirerReveil(uint64_t AIdentifiant) { Contexte().RetirerReveil(AIdentifiant); }

// ---------------------------------------------------------------------------

TClientSocket::TClientSocket() : FSocket(std::make_unique<TSocketConnexion>(this)) {}

TClientSocket::~TClientSocket() = default;

int32_t TClientSocket::Open(const TypeAdresseSocket& AAdresse) {
  Close();
  int fd = socket(AAdresse.Famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return errno;
  const socklen_t l = socklen_t(LongueurAdresseSocket(AAdresse.Famille));
  if (connect(fd, reinterpret_cast<const sockaddr*>(&AAdresse), l) < 0 && errno != EINPROGRESS) {
    int erreur = errno;
    close(fd);
    return erreur;
  }
  FSocket->Ouvrir(fd, AAdresse);
  return 0;
}

void TClientSocket::Close() { FSocket->Deconnecter(false); }

bool TClientSocket::Active() const { return FSocket->SocketHandle() >= 0; }

TCustomWinSocket* TClientSocket::Socket() const { return FSocket.get(); }

void TClientSocket::SetNotifications(uint8_t ANotifications) { FSocket->SetNotifications(ANotifications); }

// ---------------------------------------------------------------------------

TServerSocket::TServerSocket() = default;

TServerSocket::~TServerSocket() {
  for (auto& c : FConnexions) c->FermerSansEvenement();
  FConnexions.clear();
  FEcoute.reset();
}

int32_t TServerSocket::Open(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente) {
  Close();
  int fd;
  if (int32_t erreur = OuvrirEcouteTcp(AAdresse, ANbMaxConnexionsEnAttente, fd)) return erreur;
  FEcoute = std::make_unique<TEcouteServeur>(this, fd);
  Contexte().Publier();
  return 0;
}

void TServerSocket::Close() {
  // Each disconnect handler may close others, or the server itself.
  const std::shared_ptr<bool> vivant = FEcoute ? FEcoute->FVivant : nullptr;
  while (!FConnexions.empty()) {
    TSocketConnexion* c = FConnexions.back().get();
    c->Deconnecter(true);
    if (vivant && !*vivant) return;
    if (!FConnexions.empty() && FConnexions.back().get() == c) Retirer(c);  // its handler is still running
  }
  FEcoute.reset();
}

bool TServerSocket::Active() const { return FEcoute != nullptr; }

int TServerSocket::SocketHandle() const { return FEcoute ? FEcoute->FFd : -1; }

std::vector<TCustomWinSocket*> TServerSocket::Connexions() const {
  std::vector<TCustomWinSocket*> r;
  for (const auto& c : FConnexions)
    if (c->SocketHandle() >= 0) r.push_back(c.get());
  return r;
}

void TServerSocket::Accepter() {
  const std::shared_ptr<bool> vivant = FEcoute->FVivant;
  for (;;) {
    TypeAdresseSocket distante;
    socklen_t l = sizeof(distante);
    int fd = accept4(FEcoute->FFd, reinterpret_cast<sockaddr*>(&distante), &l, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (Reessayer(errno)) return;
      int32_t code = errno;
      if (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM) FEcoute->Suspendre();
      Appeler(OnClientError, nullptr, TypeErreurSocket::eeAccept, code);
      return;
    }
    // Beyond the allowance of the process's network connections the
    // connection is closed at once, without an event: the descriptors left
    // are the process's own.  The connection gives its place back when it is
    // closed.
    distante = NormaliserAdresseSocket(distante);
    bool vivantApres = true;
    const bool place = FPlacesInconnues ? PlacePourNouvelle(distante, vivantApres) : PrendrePlaceConnexionReseau();
    if (!vivantApres) {
      close(fd);
      return;
    }
    if (!place) {
      close(fd);
      continue;
    }
    FConnexions.push_back(std::make_unique<TSocketConnexion>(this, fd, distante));
    TSocketConnexion* c = FConnexions.back().get();
    c->FPlace = FPlacesInconnues ? TSocketConnexion::TypePlace::Inconnue : TSocketConnexion::TypePlace::Connue;
    if (FPlacesInconnues) FInconnus.Ajouter(reinterpret_cast<uintptr_t>(c), CleClientAdresseSocket(distante));
    Appeler(OnClientConnect, c);
    if (!*vivant) return;
  }
}

bool TServerSocket::PlacePourNouvelle(const TypeAdresseSocket& AAdresse, bool& AVivant) {
  return PrendrePlaceInconnu(FInconnus, CleClientAdresseSocket(AAdresse), [&](uint64_t AId) {
    TSocketConnexion* cible = reinterpret_cast<TSocketConnexion*>(static_cast<uintptr_t>(AId));
    const std::shared_ptr<bool> vivant = FEcoute->FVivant;
    cible->RendrePlace();
    cible->Deconnecter(true);
    AVivant = *vivant;
    return AVivant;
  });
}

void TServerSocket::Reconnaitre(TCustomWinSocket* AConnexion) {
  static_cast<TSocketConnexion*>(AConnexion)->Reconnaitre();
}

void TServerSocket::Retirer(TSocketConnexion* AConnexion) {
  auto it = std::find_if(FConnexions.begin(), FConnexions.end(),
                         [&](const std::unique_ptr<TSocketConnexion>& c) { return c.get() == AConnexion; });
  if (it == FConnexions.end()) return;
  AConnexion->RendrePlace();
  Contexte().DifferLiberation(std::move(*it));
  FConnexions.erase(it);
  if (FEcoute && FEcoute->FSuspendue) {
    FEcoute->FSuspendue = false;
    Contexte().Publier();
  }
}

} // namespace Quorlin
