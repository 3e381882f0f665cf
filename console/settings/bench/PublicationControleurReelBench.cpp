// The console's refresh of a controller's publication over the running
// controller's local socket, after the first super administrator's login:
// - 1,000 refreshes of the entity's publication (its service looked up on
//   the link, then its state and its settings read);
// - 1,000 whole refresh passes of the entity (every companion and page it
//   keeps in its refresh service);
// - beside them, the same 1,000 bare GetInfosEtatServeur +
//   GetParametresPublication calls on the same link, the service taken once.
// The controller works in a process of its own: real time throughout.
#include "console/core/ServiceQuorlinActualisation.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/tests/EntiteControleurEssai.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace QuorlinBenchPublicationControleurReel {

using namespace QuorlinTest::EntiteControleurEssai;

constexpr int32_t cNbActualisations = 1000;

using TJeuReel = TEntiteControleurReelConnectee;

// Made by the first row that needs it; freed by main while the main
// thread's loop is still there.
std::unique_ptr<TJeuReel> GJeuReel;

TJeuReel& JeuReel() {
  if (!GJeuReel) GJeuReel = std::make_unique<TJeuReel>();
  return *GJeuReel;
}

bool Pret(benchmark::State& AEtat) {
  if (JeuReel().Erreur.empty()) return true;
  AEtat.SkipWithError(JeuReel().Erreur.c_str());
  return false;
}

// Each row's rounds; a call that raises ends the row with its message.
template <class F> void Tours(benchmark::State& AEtat, F AUnTour) {
  for (auto _ : AEtat) {
    try {
      for (int32_t i = 0; i < cNbActualisations; ++i) AUnTour();
    } catch (const Exception& E) {
      AEtat.SkipWithError(U8(E.Message()).c_str());
      return;
    }
  }
  // What came back is the controller's.
  if (JeuReel().Entite->GestionASPublication()->Parametres().PortTCP == 0) AEtat.SkipWithError("no settings read");
}

void BM_PublicationReelle_ActualisationEntite(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TGestionASPublicationRoduruzivaVN* publication = JeuReel().Entite->GestionASPublication();
  Tours(AEtat, [&] { publication->Actualiser(); });
}
BENCHMARK(BM_PublicationReelle_ActualisationEntite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PublicationReelle_PasseActualisationEntite(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TServiceQuorlinActualisation* actualisation = JeuReel().Entite->Actualisation();
  Tours(AEtat, [&] {
    actualisation->EntrerInvocation();
    actualisation->Actualiser(true);
    actualisation->SortirInvocation();
  });
}
BENCHMARK(BM_PublicationReelle_PasseActualisationEntite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PublicationReelle_AppelsNus(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TRef<IServiceASPublicationServeur> service = JeuReel().Entite->GetService<IServiceASPublicationServeur>();
  bool actif = false;
  uint16_t port = 0;
  Tours(AEtat, [&] {
    actif ^= service->GetInfosEtatServeur().Actif;
    port = service->GetParametresPublication().PortTCP;
  });
  benchmark::DoNotOptimize(actif);
  if (port == 0) AEtat.SkipWithError("no settings read");
}
BENCHMARK(BM_PublicationReelle_AppelsNus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchPublicationControleurReel

// The rows of the whole program, then the real controller's setting freed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  QuorlinBenchPublicationControleurReel::GJeuReel.reset();
  benchmark::Shutdown();
  return 0;
}
