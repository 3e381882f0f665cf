// The minifier on about 1 MB of real library code (comments and white space
// removed), beside esbuild's --minify-whitespace on the same input in the
// same run: a node script loads esbuild once and reports its throughput.
// The counters give both throughputs and the output sizes.
#include "web/scripttools/OffuscateurJavascript.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace Quorlin;

namespace {

const std::string NodeModules = std::string(QUORLIN_SOURCES) + "/tests/peers/node_modules";
const std::string FichierEntree = "/tmp/quorlin-bench-minifieur.js";

// Whole libraries, so that no token is cut, until the text passes 1 MB.
const std::string& Entree() {
  static const std::string texte = [] {
    std::string r;
    const char* fichiers[] = {"/lodash/lodash.js", "/jquery/dist/jquery.js", "/underscore/underscore.js"};
    for (int i = 0; r.size() < 1'000'000; i = (i + 1) % 3) {
      std::ifstream f(NodeModules + fichiers[i], std::ios::binary);
      if (!f) throw std::runtime_error("missing " + NodeModules + fichiers[i] + " (scripts/setup.sh installs it)");
      std::stringstream s;
      s << f.rdbuf();
      r += s.str() + "\n";
    }
    std::ofstream(FichierEntree, std::ios::binary) << r;
    return r;
  }();
  return texte;
}

size_t TailleMinifiee() {
  static const size_t taille = [] {
    TOffuscateurJavascript o(TypeLangageOffuscation::TLO_Javascript, nullptr);
    return U8(o.OffuscerChaine(U(Entree()), u"banc.js",
                               {TypeOptionOffuscation::TOO_SupprimerCommentaires,
                                TypeOptionOffuscation::TOO_SupprimerCaracteresInutile},
                               0))
        .size();
  }();
  return taille;
}

void OffuscerChaine(benchmark::State& AEtat) {
  const String texte = U(Entree());
  TOffuscateurJavascript o(TypeLangageOffuscation::TLO_Javascript, nullptr);
  for (auto _ : AEtat) {
    String r = o.OffuscerChaine(texte, u"banc.js",
                                {TypeOptionOffuscation::TOO_SupprimerCommentaires,
                                 TypeOptionOffuscation::TOO_SupprimerCaracteresInutile},
                                0);
    benchmark::DoNotOptimize(r);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations()) * static_cast<int64_t>(Entree().size()));
  AEtat.counters["entree"] = static_cast<double>(Entree().size());
  AEtat.counters["sortie"] = static_cast<double>(TailleMinifiee());
}
BENCHMARK(OffuscerChaine)->Unit(benchmark::kMillisecond);

void EsbuildMinifyWhitespace(benchmark::State& AEtat) {
  Entree();
  nlohmann::json mesure;
  for (auto _ : AEtat) {
    const std::string commande = "node " + std::string(QUORLIN_SOURCES) + "/web/bench/esbuild-minifier.js " +
                                 NodeModules + " " + FichierEntree;
    FILE* sortie = popen(commande.c_str(), "r");
    std::string texte;
    char tampon[256];
    while (sortie && fgets(tampon, sizeof tampon, sortie)) texte += tampon;
    if (!sortie || pclose(sortie) != 0 || texte.empty()) {
      AEtat.SkipWithError("node or esbuild missing (scripts/setup.sh installs tests/peers)");
      return;
    }
    mesure = nlohmann::json::parse(texte);
  }
  AEtat.counters["esbuild_MB/s"] = mesure["mbps"].get<double>();
  AEtat.counters["sortie"] = mesure["taille"].get<double>();
  AEtat.counters["taille_nous/esbuild"] =
      static_cast<double>(TailleMinifiee()) / mesure["taille"].get<double>();
}
BENCHMARK(EsbuildMinifyWhitespace)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
