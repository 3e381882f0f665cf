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
#include "tests/support/JeuReelBench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace QuorlinBenchPublicationControleurReel {

using namespace QuorlinTest::EntiteControleurEssai;

constexpr int32_t cNbActualisations = 1000;

using TJeuReel = TEntiteControleurReelConnectee;

using TBanc = QuorlinTest::TJeuReelBench<TJeuReel>;
TJeuReel& JeuReel() { return TBanc::Jeu(); }
bool Pret(benchmark::State& AEtat) { return TBanc::Pret(AEtat); }

// Each row's rounds; a call that raises ends the row with its message.
template <class F> void Tours(benchmark::State& AEtat, F AUnTour) {
  QuorlinTest::ToursBench(AEtat, cNbActualisations, AUnTour);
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

int main(int argc, char** argv) { return QuorlinBenchPublicationControleurReel::TBanc::Main(argc, argv); }
