#include "platform/systeme/VerrouFichier.h"

#include "platform/rtl/ErreurSysteme.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

// One per lock file in the process, shared by every TVerrouFichier on it.
struct TVerrouFichier::TPartage {
  std::recursive_timed_mutex Mutex;
  int Descripteur = -1;  // held (and flocked) while Profondeur > 0
  int Profondeur = 0;
};

namespace detail_verrou_fichier {

std::mutex& VerrouTable() {
  static std::mutex m;
  return m;
}

std::map<std::string, std::weak_ptr<TVerrouFichier::TPartage>>& Table() {
  static std::map<std::string, std::weak_ptr<TVerrouFichier::TPartage>> t;
  return t;
}


} // namespace detail_verrou_fichier

TVerrouFichier::TVerrouFichier(const String& AFichier, uint32_t ADroits)
    : FNomVerrou(AFichier + u".verrou"), FDroits(ADroits & 0770) {
  std::lock_guard garde(detail_verrou_fichier::VerrouTable());
  auto& entree = detail_verrou_fichier::Table()[U8(FNomVerrou)];
  FPartage = entree.lock();
  if (!FPartage) {
    FPartage = std::make_shared<TPartage>();
    entree = FPartage;
  }
}

TVerrouFichier::~TVerrouFichier() {
  std::lock_guard garde(detail_verrou_fichier::VerrouTable());
  const std::string cle = U8(FNomVerrou);
  FPartage.reset();
  auto& table = detail_verrou_fichier::Table();
  auto it = table.find(cle);
  if (it != table.end() && it->second.expired()) table.erase(it);
}

void TVerrouFichier::Acquerir(uint32_t ADelaiMs) {
  using Horloge = std::chrono::steady_clock;
  const auto limite = Horloge::now() + std::chrono::milliseconds(ADelaiMs);
  auto refus = [this](const String& ACause) {
    throw EVerrouFichier(u"Verrou \"%s\" non obtenu : %s", {FNomVerrou, ACause});
  };
  if (!FPartage->Mutex.try_lock_until(limite)) refus(u"délai dépassé");
  if (FPartage->Profondeur > 0) {
    ++FPartage->Profondeur;
    return;
  }
  const std::string nom = U8(FNomVerrou);
  const int fd = ::open(nom.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(FDroits));
  if (fd < 0) {
    const int e = errno;
    FPartage->Mutex.unlock();
    refus(TexteErreurSysteme(e));
  }
  for (auto attente = std::chrono::milliseconds(1);;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    const int e = errno;
    if (e == EINTR) continue;
    if (e != EWOULDBLOCK || Horloge::now() >= limite) {
      ::close(fd);
      FPartage->Mutex.unlock();
      refus(e == EWOULDBLOCK ? String(u"délai dépassé") : TexteErreurSysteme(e));
    }
    std::this_thread::sleep_for(attente);
    attente = std::min(attente * 2, std::chrono::milliseconds(20));
  }
  FPartage->Descripteur = fd;
  FPartage->Profondeur = 1;
}

void TVerrouFichier::Liberer() {
  if (FPartage->Profondeur <= 0) return;
  if (--FPartage->Profondeur == 0) {
    ::close(FPartage->Descripteur);  // drops the flock
    FPartage->Descripteur = -1;
  }
  FPartage->Mutex.unlock();
}

} // namespace Quorlin
