// A request of a production space's default script bundle: the bundle built
// once and handed out as a stream over its bytes, beside the same bundle
// rebuilt from the program's embedded files at each request.
#include "web/projects/ProjetHttp.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace EspaceHttpProdBench {

TEspaceHttpProd& EspaceAdministration() {
  static TProjetHttpProd* projet = [] {
    auto* p = new TProjetHttpProd(u"WebProd", true, {});
    p->Construire(nullptr);
    return p;
  }();
  return *dynamic_cast<TEspaceHttpProd*>(projet->EspaceDeNom(u"administrationroduruziva"));
}

// What a response does with the stream: its size, then its bytes.
int64_t Lire(TStream& AFlux, std::string& ATampon) {
  ATampon.resize(static_cast<size_t>(AFlux.Size()));
  return AFlux.Read(ATampon.data(), static_cast<int64_t>(ATampon.size()));
}

void BM_RegroupementServiParLEspace(benchmark::State& AEtat) {
  TEspaceHttpProd& espace = EspaceAdministration();
  std::string tampon;
  for (auto _ : AEtat) {
    std::unique_ptr<TStream> flux = espace.GetStreamDUrl(u"administrationroduruziva.js");
    benchmark::DoNotOptimize(Lire(*flux, tampon));
  }
  AEtat.counters["octets"] = benchmark::Counter(static_cast<double>(tampon.size()), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_RegroupementServiParLEspace)->ThreadRange(1, 4);

void BM_RegroupementReconstruitAChaqueRequete(benchmark::State& AEtat) {
  TEspaceHttpProd& espace = EspaceAdministration();
  std::string tampon;
  for (auto _ : AEtat) {
    std::unique_ptr<TStream> flux = FluxTexteUtf8(espace.TexteRegroupement(u"default", true));
    benchmark::DoNotOptimize(Lire(*flux, tampon));
  }
  AEtat.counters["octets"] = benchmark::Counter(static_cast<double>(tampon.size()), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_RegroupementReconstruitAChaqueRequete)->ThreadRange(1, 4);

} // namespace EspaceHttpProdBench
