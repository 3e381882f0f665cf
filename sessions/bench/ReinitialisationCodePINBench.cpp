// Cost of checking a reset code with 10, 1,000 and 10,000 requests waiting
// (the most the manager keeps), for a user whose request is among them and
// for one without any: the requests are held by user, so the cost should
// barely grow with their number.  Compare the rates within a run.
#include "sessions/securing/GestionReinitialisationsCodePIN.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace {

int64_t GTickReinitBench = 1000000;
int64_t HorlogeReinitBench() { return GTickReinitBench; }

void VerifierCodeParmi(benchmark::State& AEtat) {
  const uint32_t attente = static_cast<uint32_t>(AEtat.range(0));
  // Without a mail facility each request raises once it is registered.
  TRef<TGestionReinitialisationsCodePIN> g(
      Nouveau<TGestionReinitialisationsCodePIN>(nullptr, nullptr, &HorlogeReinitBench));
  for (uint32_t i = 1; i <= attente; ++i) {
    try {
      g->DemanderReinitialisationCodePIN(0, i, u"utilisateur@exemple.org");
    } catch (const Exception&) {
    }
  }
  const TypeMotDePasseOffusque code = TypeMotDePasseOffusque::Create(u"234567");
  const bool sansDemande = AEtat.range(1) != 0;
  uint32_t utilisateur = 0;
  for (auto _ : AEtat) {
    utilisateur = utilisateur % attente + 1;
    // A wrong code: after three of them a request is dead but stays listed
    // until it expires, so the list keeps its size.
    benchmark::DoNotOptimize(g->VerifierCodeReinitialisationPIN(
        0, sansDemande ? attente + utilisateur : utilisateur, u"utilisateur@exemple.org", code, false));
  }
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(VerifierCodeParmi)->ArgsProduct({{10, 1000, 10000}, {0, 1}});

} // namespace
