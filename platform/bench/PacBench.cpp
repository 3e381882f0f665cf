// A proxy script's cost per request: one evaluation in a kept engine (what a
// request under a cached script pays), the discovery's whole path with the
// script kept, and loading the engine anew (what keeping it saves).
#include "platform/pac/DecouverteProxy.h"
#include "platform/pac/MoteurPac.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

const char* const ScriptBanc = R"(
  function FindProxyForURL(url, host) {
    if (isPlainHostName(host) || dnsDomainIs(host, ".intra.test") || shExpMatch(host, "*.local"))
      return "DIRECT";
    if (isInNet(host, "10.0.0.0", "255.0.0.0") || isInNet(host, "192.168.0.0", "255.255.0.0"))
      return "DIRECT";
    if (shExpMatch(url, "https://*.exemple.test/*")) return "PROXY 127.0.0.1:3129; DIRECT";
    return "PROXY 127.0.0.1:3128; DIRECT";
  })";

TAidesPac AidesBanc() {
  TAidesPac aides;
  aides.Resolveur = [](const std::string&) { return std::vector<std::string>{"203.0.113.7"}; };
  return aides;
}

void EvaluationMoteurGarde(benchmark::State& AEtat) {
  TMoteurPac moteur(ScriptBanc, AidesBanc());
  for (auto _ : AEtat) benchmark::DoNotOptimize(moteur.TrouverProxy("http://www.exemple.test/page", "www.exemple.test"));
}
BENCHMARK(EvaluationMoteurGarde);

void ChargementMoteur(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    TMoteurPac moteur(ScriptBanc, AidesBanc());
    benchmark::DoNotOptimize(moteur.TrouverProxy("http://www.exemple.test/page", "www.exemple.test"));
  }
}
BENCHMARK(ChargementMoteur);

void DecouverteScriptGarde(benchmark::State& AEtat) {
  TDossier racine("bench-pac");
  Ecrire(racine.Chemin() / "proxy.pac", ScriptBanc);
  const int port = PortLibre();
  TProcessus serveur({ProgrammeRequis("python3", "python3"), "-m", "http.server", std::to_string(port), "--bind",
                      "127.0.0.1", "--directory", racine.Chemin().string()},
                     racine.Chemin() / "serveur.journal");
  if (!AttendrePort(port)) {
    AEtat.SkipWithError("python3 http.server did not start");
    return;
  }
  TypeOptionsDecouverteProxy options;
  options.Aides = AidesBanc();
  TDecouverteProxy decouverte(options);
  const String url = Utf8VersChaine("http://127.0.0.1:" + std::to_string(port) + "/proxy.pac");
  for (auto _ : AEtat) benchmark::DoNotOptimize(decouverte.Decouvrir(url, u"http://www.exemple.test/page", 1));
}
BENCHMARK(DecouverteScriptGarde);

} // namespace
