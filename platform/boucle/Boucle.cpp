#include "platform/boucle/Boucle.h"

#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Quorlin {

namespace {
[[noreturn]] void ErreurSysteme(const char* AAppel) {
  int e = errno;
  throw EOSError(Format(u"Erreur interne : %1:s",
                        {e, TexteErreurSysteme(e), Utf8VersChaine(AAppel)}));
}
constexpr uint64_t IdReveil = 0;
} // namespace

struct TBoucle::TEtat {
  struct TEntree {
    int Fd = -1;
    bool Minuterie = false;
    std::shared_ptr<std::function<void(uint32_t)>> Action;
  };
  int Epoll = -1;
  int Reveil = -1;
  std::mutex Verrou;  // guards Actions only
  std::deque<TAction> Actions;
  std::unordered_map<TIdentifiant, TEntree> Entrees;
  TIdentifiant Prochain = 1;
  std::atomic<bool> Quitter{false};
  std::shared_ptr<const bool> Vie = std::make_shared<const bool>(true);

  void Ajouter(int fd, uint32_t ev, uint64_t id) {
    epoll_event e{};
    e.events = ev;
    e.data.u64 = id;
    if (epoll_ctl(Epoll, EPOLL_CTL_ADD, fd, &e) != 0) ErreurSysteme("epoll_ctl");
  }

  bool ExecuterActions() {
    bool fait = false;
    for (;;) {
      TAction a;
      {
        std::lock_guard<std::mutex> v(Verrou);
        if (Actions.empty()) break;
        a = std::move(Actions.front());
        Actions.pop_front();
      }
      fait = true;
      a();
    }
    return fait;
  }
};

TBoucle::TBoucle() : F(std::make_unique<TEtat>()) {
  F->Epoll = epoll_create1(EPOLL_CLOEXEC);
  if (F->Epoll < 0) ErreurSysteme("epoll_create1");
  F->Reveil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (F->Reveil < 0) {
    close(F->Epoll);
    ErreurSysteme("eventfd");
  }
  F->Ajouter(F->Reveil, EPOLLIN, IdReveil);
}

TBoucle::~TBoucle() {
  for (auto& [id, e] : F->Entrees)
    if (e.Minuterie) close(e.Fd);
  close(F->Reveil);
  close(F->Epoll);
}

TBoucle& TBoucle::DuThread() {
  thread_local TBoucle boucle;
  return boucle;
}

void TBoucle::Poster(TAction AAction) {
  {
    std::lock_guard<std::mutex> v(F->Verrou);
    F->Actions.push_back(std::move(AAction));
  }
  Reveiller();
}

void TBoucle::Reveiller() {
  uint64_t un = 1;
  // A full counter already means "wake up": nothing to report.
  [[maybe_unused]] ssize_t r = write(F->Reveil, &un, sizeof un);
}

TBoucle::TIdentifiant TBoucle::AjouterMinuterie(int64_t APeriodeMs, TAction AAction) {
  if (APeriodeMs <= 0) APeriodeMs = 1;
  int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (fd < 0) ErreurSysteme("timerfd_create");
  itimerspec spec{};
  spec.it_interval.tv_sec = APeriodeMs / 1000;
  spec.it_interval.tv_nsec = (APeriodeMs % 1000) * 1000000;
  spec.it_value = spec.it_interval;
  if (timerfd_settime(fd, 0, &spec, nullptr) != 0) {
    close(fd);
    ErreurSysteme("timerfd_settime");
  }
  TIdentifiant id = F->Prochain++;
  try {
    F->Ajouter(fd, EPOLLIN, id);
  } catch (...) {
    close(fd);
    throw;
  }
  TEtat::TEntree e;
  e.Fd = fd;
  e.Minuterie = true;
  e.Action = std::make_shared<std::function<void(uint32_t)>>([a = std::move(AAction)](uint32_t) { a(); });
  F->Entrees.emplace(id, std::move(e));
  return id;
}

void TBoucle::SupprimerMinuterie(TIdentifiant AId) {
  auto it = F->Entrees.find(AId);
  if (it == F->Entrees.end() || !it->second.Minuterie) return;
  epoll_ctl(F->Epoll, EPOLL_CTL_DEL, it->second.Fd, nullptr);
  close(it->second.Fd);
  F->Entrees.erase(it);
}

TBoucle::TIdentifiant TBoucle::Surveiller(int AFd, uint32_t AEvenements, std::function<void(uint32_t)> AAction) {
  TIdentifiant id = F->Prochain++;
  F->Ajouter(AFd, AEvenements, id);
  TEtat::TEntree e;
  e.Fd = AFd;
  e.Action = std::make_shared<std::function<void(uint32_t)>>(std::move(AAction));
  F->Entrees.emplace(id, std::move(e));
  return id;
}

void TBoucle::CesserSurveillance(TIdentifiant AId) {
  auto it = F->Entrees.find(AId);
  if (it == F->Entrees.end() || it->second.Minuterie) return;
  epoll_ctl(F->Epoll, EPOLL_CTL_DEL, it->second.Fd, nullptr);
  F->Entrees.erase(it);
}

bool TBoucle::Traiter(int64_t ADelaiMs) {
  epoll_event evs[32];
  int delai = ADelaiMs < 0 ? -1 : (ADelaiMs > INT32_MAX ? INT32_MAX : static_cast<int>(ADelaiMs));
  // Work already queued runs without waiting.
  {
    std::lock_guard<std::mutex> v(F->Verrou);
    if (!F->Actions.empty()) delai = 0;
  }
  int n = epoll_wait(F->Epoll, evs, 32, delai);
  if (n < 0) {
    if (errno == EINTR) return false;
    ErreurSysteme("epoll_wait");
  }
  bool fait = false;
  for (int i = 0; i < n; ++i) {
    uint64_t id = evs[i].data.u64;
    if (id == IdReveil) {
      uint64_t compte;
      [[maybe_unused]] ssize_t r = read(F->Reveil, &compte, sizeof compte);
      fait = true;
      continue;
    }
    auto it = F->Entrees.find(id);
    if (it == F->Entrees.end()) continue;  // removed by an earlier handler
    auto action = it->second.Action;       // survives its own removal
    if (it->second.Minuterie) {
      uint64_t expirations;
      if (read(it->second.Fd, &expirations, sizeof expirations) != sizeof expirations) continue;
    }
    fait = true;
    (*action)(evs[i].events);
  }
  if (F->ExecuterActions()) fait = true;
  return fait;
}

void TBoucle::Executer() {
  F->Quitter = false;
  while (!F->Quitter) Traiter(-1);
}

void TBoucle::Quitter() {
  F->Quitter = true;
  Reveiller();
}

bool TBoucle::QuitterDemande() const { return F->Quitter; }

void TBoucle::AnnulerQuitter() { F->Quitter = false; }

int TBoucle::Descripteur() const { return F->Epoll; }

std::weak_ptr<const void> TBoucle::Temoin() const { return F->Vie; }

} // namespace Quorlin
