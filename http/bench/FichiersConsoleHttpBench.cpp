// A console resource file (a 16 KiB script) answered from the resource
// handler's memory with its entity tag and gzip, beside nginx (one worker per
// core of the servers, gzip on at the same level, no access log) serving the
// same file, both measured by wrk on the loopback in the same run, asking
// for gzip.  The
// servers and wrk run on cores of their own among the run's (WrkBench.h);
// "req/s" is what wrk reports.
#include "http/bench/WrkBench.h"
#include "http/console/ConteneurDossiersHttp.h"
#include "http/console/TraitementRequeteFichierHttp.h"
#include "http/server/EchangeServeurHttp.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

const std::string OptionsWrkConsole = "-H 'Accept-Encoding: gzip'";

// A script that compresses like real code: repeated shapes, varying names.
std::string ScriptConsole() {
  std::string s;
  for (int i = 0; s.size() < 16384; ++i)
    s += "function objet" + std::to_string(i) + "(aParam) {\n  const lListe = aParam.valeurs.filter((v) => v > " +
         std::to_string(i * 7 % 101) + ");\n  return lListe.length ? GTraductions.getValeur('libelle" +
         std::to_string(i) + "') : null;\n}\n";
  return s;
}

struct TBancConsole {
  Pairs::TDossier Dossier{"bench-console"};
  fs::path Racine = Dossier.Chemin() / "res";
  std::unique_ptr<Pairs::TProcessus> Nginx;
  int PortNginx = 0;

  TBancConsole() {
    fs::create_directories(Racine / "FichiersRessource");
    Pairs::Ecrire(Racine / "FichiersRessource" / "console.js", ScriptConsole());
    const std::string nginx = Pairs::ProgrammeRequis("nginx", "nginx-light");
    PortNginx = Pairs::PortLibre();
    const fs::path d = Dossier.Chemin();
    Pairs::Ecrire(d / "nginx.conf",
                  QuorlinBench::ConfigurationNginxBench(d, PortNginx, Racine, "application/x-javascript", "js"));
    Nginx = std::make_unique<Pairs::TProcessus>(
        std::vector<std::string>{nginx, "-p", d.string(), "-c", (d / "nginx.conf").string()}, d / "sortie.log");
    if (!Pairs::AttendrePort(PortNginx))
      throw std::runtime_error("nginx did not start: " + Pairs::Lire(d / "error.log"));
    // nginx's workers on the servers' cores.
    QuorlinBench::EpinglerNginx();
  }
  static TBancConsole& Instance() {
    static TBancConsole b;
    return b;
  }
};

void ConsoleNginx(benchmark::State& AEtat) {
  TBancConsole& banc = TBancConsole::Instance();
  double r = 0;
  for (auto _ : AEtat)
    r = QuorlinBench::Wrk("http://127.0.0.1:" + std::to_string(banc.PortNginx) + "/FichiersRessource/console.js",
                          OptionsWrkConsole);
  AEtat.counters["req/s"] = r;
}

void ConsoleNous(benchmark::State& AEtat) {
  TBancConsole& banc = TBancConsole::Instance();
  TConteneurDossiersHttp conteneur(U(banc.Racine.string()));
  TRef<TAiguilleurHttp> aiguilleur(Nouveau<TAiguilleurHttp>());
  aiguilleur->AjouterFiltre(new TFiltreRequeteFichiersDll(TypeGenreRequeteHttp::GRH_Get),
                            Nouveau<TTraitementRequeteFichiersDll>(&conteneur));
  QuorlinBench::MesurerNotreServeur(AEtat, aiguilleur.Get(), false, "/FichiersRessource/console.js",
                                    OptionsWrkConsole);
}

BENCHMARK(ConsoleNginx)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ConsoleNous)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
