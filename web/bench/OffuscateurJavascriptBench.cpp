// The minifier on about 1 MB of real library code (comments and white space
// removed), beside esbuild's --minify-whitespace on the same input in the
// same run: a node process loads esbuild once and times each of its
// minifications itself.  The counters give the output sizes.
#include "web/scripttools/OffuscateurJavascript.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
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

// esbuild loaded once in a node process that lives as long as the
// benchmark; each iteration is one minification, timed by node around
// esbuild's call.
void EsbuildMinifyWhitespace(benchmark::State& AEtat) {
  Entree();
  int versNode[2], depuisNode[2];
  if (::pipe2(versNode, O_CLOEXEC) != 0 || ::pipe2(depuisNode, O_CLOEXEC) != 0) {
    AEtat.SkipWithError("pipe");
    return;
  }
  const std::string script = std::string(QUORLIN_SOURCES) + "/web/bench/esbuild-minifier.js";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(versNode[0], 0);
    ::dup2(depuisNode[1], 1);
    ::execlp("node", "node", script.c_str(), NodeModules.c_str(), FichierEntree.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(versNode[0]);
  ::close(depuisNode[1]);
  // A node that died fails the benchmark rather than the program.
  std::signal(SIGPIPE, SIG_IGN);
  FILE* sortie = ::fdopen(depuisNode[0], "r");
  // One line out, one line back: the duration of that minification.
  auto mesurer = [&]() -> std::optional<nlohmann::json> {
    char tampon[256];
    if (::write(versNode[1], "\n", 1) != 1 || !std::fgets(tampon, sizeof tampon, sortie)) return std::nullopt;
    return nlohmann::json::parse(tampon, nullptr, false);
  };
  double taille = 0;
  for (auto _ : AEtat) {
    const std::optional<nlohmann::json> mesure = mesurer();
    if (!mesure || !mesure->is_object()) {
      AEtat.SkipWithError("node or esbuild missing (scripts/setup.sh installs tests/peers)");
      break;
    }
    AEtat.SetIterationTime((*mesure)["ns"].get<double>() / 1e9);
    taille = (*mesure)["taille"].get<double>();
  }
  ::close(versNode[1]);
  std::fclose(sortie);
  ::waitpid(pid, nullptr, 0);
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations()) * static_cast<int64_t>(Entree().size()));
  AEtat.counters["sortie"] = taille;
  if (taille > 0) AEtat.counters["taille_nous/esbuild"] = static_cast<double>(TailleMinifiee()) / taille;
}
BENCHMARK(EsbuildMinifyWhitespace)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
