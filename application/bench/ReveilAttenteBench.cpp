// How fast another thread's Reveiller ends a main-loop wait: two threads
// hand a token back and forth, each blocked in Attendre on a wait whose
// sleep is its thread's event loop (as the main thread's waits are), beside
// the same ping-pong over two bare eventfds, in the same run.
#include "foundation/AttenteBloquante.h"
#include "platform/boucle/Boucle.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

using namespace Quorlin;

namespace ReveilAttenteBench {

// A wait that sleeps in its thread's loop and is woken through it.
class TAttenteSurBoucle : public TAttenteBloquante {
public:
  void Lier() { FBoucle.store(&TBoucle::DuThread()); }
  void Reveiller() override {
    while (!FBoucle.load()) std::this_thread::yield();
    FBoucle.load()->Reveiller();
  }

protected:
  void Dormir(int64_t ABorneMs) override { FBoucle.load()->Traiter(ABorneMs > 0 ? ABorneMs : -1); }

private:
  std::atomic<TBoucle*> FBoucle{nullptr};
};

// Fulfilled once the token has reached the expected turn.
class TConditionJeton : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
public:
  explicit TConditionJeton(std::atomic<uint64_t>& AJeton) : FJeton(AJeton) {}
  bool EstRemplie(bool, bool) override { return FJeton.load(std::memory_order_acquire) >= Attendu; }
  uint64_t Attendu = 0;

private:
  std::atomic<uint64_t>& FJeton;
};

void BM_ReveillerVersFinAttendre(benchmark::State& AEtat) {
  TRef<TAttenteSurBoucle> principale(Nouveau<TAttenteSurBoucle>());
  TRef<TAttenteSurBoucle> autre(Nouveau<TAttenteSurBoucle>());
  principale->Lier();
  std::atomic<uint64_t> jeton{0};
  TRef<TConditionJeton> conditionPrincipale(Nouveau<TConditionJeton>(jeton));
  TRef<TConditionJeton> conditionAutre(Nouveau<TConditionJeton>(jeton));
  std::atomic<bool> fin{false};
  std::thread partenaire([&] {
    autre->Lier();
    for (uint64_t tour = 1;; tour += 2) {
      conditionAutre->Attendu = tour;
      autre->Attendre(conditionAutre.Get(), 0);
      if (fin.load()) return;
      jeton.store(tour + 1, std::memory_order_release);
      principale->Reveiller();
    }
  });
  uint64_t tour = 0;
  for (auto _ : AEtat) {
    jeton.store(tour + 1, std::memory_order_release);
    autre->Reveiller();
    conditionPrincipale->Attendu = tour + 2;
    principale->Attendre(conditionPrincipale.Get(), 0);
    tour += 2;
  }
  fin.store(true);
  jeton.store(tour + 1, std::memory_order_release);
  autre->Reveiller();
  partenaire.join();
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_ReveillerVersFinAttendre)->UseRealTime();

void BM_EventfdPingPong(benchmark::State& AEtat) {
  const int versAutre = eventfd(0, EFD_CLOEXEC);
  const int versPrincipal = eventfd(0, EFD_CLOEXEC);
  std::atomic<bool> fin{false};
  std::thread partenaire([&] {
    uint64_t v;
    for (;;) {
      if (read(versAutre, &v, sizeof v) != sizeof v || fin.load()) return;
      v = 1;
      if (write(versPrincipal, &v, sizeof v) != sizeof v) return;
    }
  });
  uint64_t v = 1;
  for (auto _ : AEtat) {
    v = 1;
    if (write(versAutre, &v, sizeof v) != sizeof v) AEtat.SkipWithError("write");
    if (read(versPrincipal, &v, sizeof v) != sizeof v) AEtat.SkipWithError("read");
  }
  fin.store(true);
  v = 1;
  if (write(versAutre, &v, sizeof v) != sizeof v) AEtat.SkipWithError("write");
  partenaire.join();
  close(versAutre);
  close(versPrincipal);
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_EventfdPingPong)->UseRealTime();

} // namespace ReveilAttenteBench
