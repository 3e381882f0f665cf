// A worker wakes the main thread's wait and waits for its answer: the time of
// one round trip through Reveiller and the return of Attendre, beside the
// same round trip over two bare eventfds, in the same run.
#include "application/ApplicationBoucle.h"

#include <benchmark/benchmark.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace Quorlin;

namespace {

class TConditionJeton : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionJeton, TObjetInterfacable)
public:
  explicit TConditionJeton(std::atomic<uint64_t>& AJeton) : FJeton(AJeton) {}
  bool EstRemplie(bool AArret, bool) override { return AArret || FJeton.load(std::memory_order_acquire) != FVu; }
  void Avancer() { FVu = FJeton.load(std::memory_order_acquire); }

private:
  std::atomic<uint64_t>& FJeton;
  uint64_t FVu = 0;
};

void BM_ReveilAttente(benchmark::State& AEtat) {
  TRef<TAttenteApplicationVcl> attente(Nouveau<TAttenteApplicationVcl>());
  std::atomic<uint64_t> jeton{0};
  TRef<TConditionJeton> condition(Nouveau<TConditionJeton>(jeton));
  const int retour = eventfd(0, EFD_CLOEXEC);
  // The answer 2 ends the worker.
  std::thread ouvrier([&] {
    uint64_t v;
    for (;;) {
      jeton.fetch_add(1, std::memory_order_release);
      attente->Reveiller();
      if (read(retour, &v, sizeof v) != sizeof v || v == 2) return;
    }
  });
  const uint64_t un = 1;
  for (auto _ : AEtat) {
    attente->Attendre(condition.Get(), 0);
    condition->Avancer();
    [[maybe_unused]] ssize_t n = write(retour, &un, sizeof un);
  }
  attente->Attendre(condition.Get(), 0);
  const uint64_t deux = 2;
  [[maybe_unused]] ssize_t n = write(retour, &deux, sizeof deux);
  ouvrier.join();
  close(retour);
}
BENCHMARK(BM_ReveilAttente)->UseRealTime();

void BM_PingPongEventfd(benchmark::State& AEtat) {
  const int aller = eventfd(0, EFD_CLOEXEC), retour = eventfd(0, EFD_CLOEXEC);
  std::thread ouvrier([&] {
    uint64_t v = 1;
    for (;;) {
      const uint64_t un = 1;
      [[maybe_unused]] ssize_t n = write(aller, &un, sizeof un);
      if (read(retour, &v, sizeof v) != sizeof v || v == 2) return;
    }
  });
  uint64_t v = 1;
  for (auto _ : AEtat) {
    [[maybe_unused]] ssize_t n = read(aller, &v, sizeof v);
    n = write(retour, &v, sizeof v);
  }
  [[maybe_unused]] ssize_t n = read(aller, &v, sizeof v);
  v = 2;
  n = write(retour, &v, sizeof v);
  ouvrier.join();
  close(aller);
  close(retour);
}
BENCHMARK(BM_PingPongEventfd)->UseRealTime();

} // namespace
