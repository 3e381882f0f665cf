/*
 * Carries a one-way stop request between two processes over a Unix stream socket whose path is
 * derived from the request's name, so both sides must use the same name. The sender connects,
 * writes a fixed text and closes without waiting for an answer. The listener binds the path, and
 * its event loop then drives the rest: accept, check the peer's user, read once, close, run the
 * callback. The state lives behind a pointer because the loop's callbacks hold its address.
 */
#include "console/core/DemandeArretApplication.h"

#include "platform/boucle/Boucle.h"
#include "platform/communication/CheminTubeNomme.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Quorlin {

namespace {

// Caps the connections accepted but not yet read: with eight held, a ninth is closed at once, so
// silent peers cannot use up the descriptors.
constexpr size_t KConnexionsArretMax = 8;

bool ArretAdresse(const std::string& AChemin, sockaddr_un& AAdresse) {
  AAdresse = {};
  AAdresse.sun_family = AF_UNIX;
  // The comparison is >= to leave a byte for the terminating zero: with Linux's 108 bytes, 107
  // characters pass and 108 are refused rather than cut to a different path.
  if (AChemin.empty() || AChemin.size() >= sizeof AAdresse.sun_path) return false;
  std::memcpy(AAdresse.sun_path, AChemin.c_str(), AChemin.size() + 1);
  return true;
}

// A socket of the user's own that still answers, or one left behind.
bool ArretQuelquUnEcoute(const sockaddr_un& AAdresse) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  // Connected and closed at once without a word: no request.
  const bool ecoute = ::connect(s, reinterpret_cast<const sockaddr*>(&AAdresse), sizeof AAdresse) == 0;
  ::close(s);
  return ecoute;
}

} // namespace

std::string CheminSocketDemandeArret(const String& ANomMessage) {
  return CheminSocketTubeNomme(u"Quorlin\\ArretDemande\\" + ANomMessage, DossierExecutionUtilisateur());
}

bool DemandeArretAdmise(uid_t APair, uid_t AMoi) { return APair == AMoi || APair == 0; }

bool EnvoyerDemandeArret(const String& ANomMessage) {
  sockaddr_un adresse;
  if (!ArretAdresse(CheminSocketDemandeArret(ANomMessage), adresse)) return false;
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  bool envoye = false;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0) {
    const size_t n = std::strlen(KTexteDemandeArret);
    // MSG_NOSIGNAL turns a vanished listener into a failed send instead of a SIGPIPE that would
    // end the sender. True means the bytes were queued, not that the request was heeded.
    envoye = ::send(s, KTexteDemandeArret, n, MSG_NOSIGNAL) == ssize_t(n);
  }
  ::close(s);
  return envoye;
}

struct TEcouteDemandeArret::TEtat {
  std::function<void()> Arret;
  std::string Chemin;
  int Socket = -1;
  dev_t Peripherique = 0;
  ino_t Inode = 0;
  TBoucle* Boucle = nullptr;
  std::weak_ptr<const void> Temoin;
  TBoucle::TIdentifiant Veille = 0;
  struct TConnexion {
    int Fd;
    TBoucle::TIdentifiant Veille;
  };
  std::vector<TConnexion> Connexions;
  int32_t Refusees = 0;

  bool BoucleVivante() const { return Boucle && !Temoin.expired(); }

  void Fermer(int AFd) {
    for (auto it = Connexions.begin(); it != Connexions.end(); ++it) {
      if (it->Fd != AFd) continue;
      // The watch goes before the close: once closed, the descriptor's number can be given to an
      // unrelated file. If the loop is already gone, its pointer must not be touched.
      if (BoucleVivante()) Boucle->CesserSurveillance(it->Veille);
      ::close(it->Fd);
      Connexions.erase(it);
      return;
    }
  }

  void Lire(int AFd) {
    char texte[64];
    const ssize_t n = ::recv(AFd, texte, sizeof texte, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    Fermer(AFd);
    const size_t attendu = std::strlen(KTexteDemandeArret);
    // A hang-up without a word gives n = 0 and ends here, as does a read error. The cast keeps the
    // comparison signed; unsigned, -1 would pass as a huge length. The text is 16 bytes, and what
    // follows them in the buffer is ignored.
    if (n < ssize_t(attendu) || std::memcmp(texte, KTexteDemandeArret, attendu) != 0) return;
    // Last: the stop may end what holds this listener.
    std::function<void()> arret = Arret;
    // Called through a local copy, because destroying the listener from inside the callback would
    // destroy the stored function while it runs. No member may be used after this.
    if (arret) arret();
  }

  void Accepter() {
    for (;;) {
      const int c = ::accept4(Socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) return;
      ucred pair{};
      socklen_t longueur = sizeof pair;
      if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &pair, &longueur) != 0 ||
          !DemandeArretAdmise(pair.uid, ::geteuid())) {
        ++Refusees;
        ::close(c);
        continue;
      }
      if (Connexions.size() >= KConnexionsArretMax) {
        ::close(c);
        continue;
      }
      const TBoucle::TIdentifiant veille = Boucle->Surveiller(c, EPOLLIN | EPOLLRDHUP, [this, c](uint32_t) { Lire(c); });
      Connexions.push_back({c, veille});
    }
  }
};

// An early return leaves Socket at -1, which is how Active reports failure; the constructor has no
// error code of its own.
TEcouteDemandeArret::TEcouteDemandeArret(const String& ANomMessage, std::function<void()> AArret)
    : F(std::make_unique<TEtat>()) {
  F->Arret = std::move(AArret);
  F->Chemin = CheminSocketDemandeArret(ANomMessage);
  sockaddr_un adresse;
  if (!ArretAdresse(F->Chemin, adresse)) return;
  if (CreerDossiersSocket(F->Chemin, DossierExecutionUtilisateur(), 0700) != 0) return;
  struct stat etat {};
  if (::lstat(F->Chemin.c_str(), &etat) == 0) {
    if (!S_ISSOCK(etat.st_mode) || ArretQuelquUnEcoute(adresse)) return;
    ::unlink(F->Chemin.c_str());
  }
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  // The mask makes the socket file 0600 from its creation (0777 without 0177), leaving no moment
  // when it is wider. It applies to the whole process, so it is restored right after the bind.
  const mode_t masque = ::umask(0177);
  const bool lie = ::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
  ::umask(masque);
  if (!lie || ::chmod(F->Chemin.c_str(), 0600) != 0 || ::listen(s, 8) != 0 || ::lstat(F->Chemin.c_str(), &etat) != 0) {
    if (lie) ::unlink(F->Chemin.c_str());
    ::close(s);
    return;
  }
  F->Socket = s;
  F->Peripherique = etat.st_dev;
  F->Inode = etat.st_ino;
  F->Boucle = &TBoucle::DuThread();
  F->Temoin = F->Boucle->Temoin();
  TEtat* etatEcoute = F.get();
  F->Veille = F->Boucle->Surveiller(s, EPOLLIN, [etatEcoute](uint32_t) { etatEcoute->Accepter(); });
}

TEcouteDemandeArret::~TEcouteDemandeArret() {
  while (!F->Connexions.empty()) F->Fermer(F->Connexions.front().Fd);
  if (F->Socket < 0) return;
  if (F->BoucleVivante()) F->Boucle->CesserSurveillance(F->Veille);
  ::close(F->Socket);
  // Only the socket made here: another console's is left alone.
  struct stat etat {};
  if (::lstat(F->Chemin.c_str(), &etat) == 0 && etat.st_dev == F->Peripherique && etat.st_ino == F->Inode)
    ::unlink(F->Chemin.c_str());
}

bool TEcouteDemandeArret::Active() const { return F->Socket >= 0; }

const std::string& TEcouteDemandeArret::Chemin() const { return F->Chemin; }

int32_t TEcouteDemandeArret::Refusees() const { return F->Refusees; }

} // namespace Quorlin
