// The browser console's default script bundle as the running controller
// serves it from its own files (production), beside nginx (one worker per
// core of the servers, no access log, gzip at the controller's level)
// serving the same bytes from a file, both measured by wrk on the loopback in the same run, once asking
// for gzip and once for the bytes as they are.  The controller and nginx
// run on the servers' cores, wrk on its own, among the run's (WrkBench.h);
// "req/s" is what wrk reports.
#include "http/bench/WrkBench.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>
#include <regex>

namespace ConsoleWebBench {

using namespace ControleurEssai;
namespace Pairs = QuorlinTest::Pairs;

const std::string OptionsGzip = "-H 'Accept-Encoding: gzip'";
const std::string OptionsIdentite = "-H 'Accept-Encoding: identity'";

std::string Curl(const std::string& AUrl, const fs::path& ASortie) {
  const std::string curl = Pairs::ProgrammeRequis("curl", "curl");
  FILE* f = ::popen((curl + " -sS --max-time 30 -o '" + ASortie.string() + "' -w '%{http_code}' '" + AUrl + "' 2>&1").c_str(),
                    "r");
  std::string sortie;
  char tampon[4096];
  for (size_t n; f && (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) sortie.append(tampon, n);
  if (f) ::pclose(f);
  return sortie;
}

// The controller publishing its site over HTTP, its page's default bundle,
// and nginx serving those bytes under the same path.
struct TJeuConsole {
  TBancControleur Banc;
  TExecution Execution;
  Pairs::TDossier Dossier{"bench-console-web"};
  std::unique_ptr<Pairs::TProcessus> Nginx;
  int PortSite = 0;
  int PortNginx = 0;
  std::string Chemin;  // of the bundle, from the host's root
  std::string Erreur;

  TJeuConsole() {
    try {
      Preparer();
    } catch (const std::exception& e) {
      Erreur = e.what();
    }
  }
  ~TJeuConsole() {
    Nginx.reset();
    if (Execution.Pid > 0 && !TBancControleur::Termine(Execution.Pid)) {
      ::kill(Execution.Pid, SIGTERM);
      TBancControleur::AttendreFin(Execution);
    }
  }

  void Preparer() {
    // A first run makes the controller's working folder.
    Execution = Banc.Lancer({"-svc"});
    if (!Banc.AttendreNotification("READY=1", 120000, Execution.Pid)) throw std::runtime_error("not ready");
    ::kill(Execution.Pid, SIGTERM);
    if (TBancControleur::AttendreFin(Execution) != 0) throw std::runtime_error("unclean stop");
    const fs::path travail = Banc.Chercher("Ruvuvere.profils").parent_path();
    PortSite = Pairs::PortLibre();
    BaseControleurEssai::EcrireParametres(travail, static_cast<uint16_t>(Pairs::PortLibre()), "nogroup");
    std::string texte = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
    texte.insert(texte.rfind("</ROOT>"), "<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE>"
                                         "<SECURISE>false</SECURISE><PORTTCP>" +
                                             std::to_string(PortSite) + "</PORTTCP></PARAMETRESSERVICEWEBADMIN>");
    Pairs::Ecrire(travail / "RoduruzivaVN.xcfg", texte);

    // The controller on the servers' cores (its threads inherit them).
    QuorlinBench::EpinglerCoeursServeurs(true);
    Banc.OublierNotifications();
    Execution = Banc.Lancer({"-svc"});
    QuorlinBench::EpinglerCoeursServeurs(false);
    if (!Banc.AttendreNotification("READY=1", 120000, Execution.Pid) || !Pairs::AttendrePort(PortSite))
      throw std::runtime_error("the site did not start: " + Execution.Texte());

    // The page names the bundle with its space and check value.
    const std::string racine = "http://127.0.0.1:" + std::to_string(PortSite);
    const std::string site = "/vn/administration/roduruziva/";
    const fs::path d = Dossier.Chemin();
    if (Curl(racine + site + "index.html", d / "index.html") != "200") throw std::runtime_error("no page");
    const std::string page = Pairs::Lire(d / "index.html");
    std::smatch m;
    if (!std::regex_search(page, m, std::regex("src=\"(E_[^\"/]+/administrationroduruziva\\.js)\"")))
      throw std::runtime_error("no default bundle in the page: " + page);
    Chemin = site + m.str(1);
    const fs::path fichier = d / "www" / Chemin.substr(1);
    fs::create_directories(fichier.parent_path());
    if (Curl(racine + Chemin, fichier) != "200") throw std::runtime_error("the bundle did not answer");

    const std::string nginx = Pairs::ProgrammeRequis("nginx", "nginx-light");
    PortNginx = Pairs::PortLibre();
    Pairs::Ecrire(d / "nginx.conf",
                  QuorlinBench::ConfigurationNginxBench(d, PortNginx, d / "www", "application/javascript", "js"));
    Nginx = std::make_unique<Pairs::TProcessus>(
        std::vector<std::string>{nginx, "-p", d.string(), "-c", (d / "nginx.conf").string()}, d / "sortie.log");
    if (!Pairs::AttendrePort(PortNginx))
      throw std::runtime_error("nginx did not start: " + Pairs::Lire(d / "error.log"));
    // nginx's workers on the servers' cores.
    QuorlinBench::EpinglerNginx();
  }

  static TJeuConsole& Instance() {
    static TJeuConsole jeu;
    return jeu;
  }
};

void Mesurer(benchmark::State& AEtat, bool ANginx, const std::string& AOptions) {
  TJeuConsole& jeu = TJeuConsole::Instance();
  if (!jeu.Erreur.empty()) {
    AEtat.SkipWithError(jeu.Erreur.c_str());
    return;
  }
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ANginx ? jeu.PortNginx : jeu.PortSite) + jeu.Chemin;
  double r = 0;
  for (auto _ : AEtat) r = QuorlinBench::Wrk(url, AOptions);
  if (r == 0) AEtat.SkipWithError("wrk failed");
  AEtat.counters["req/s"] = r;
}

void BM_BundleConsole_Nginx_Gzip(benchmark::State& AEtat) { Mesurer(AEtat, true, OptionsGzip); }
void BM_BundleConsole_Controleur_Gzip(benchmark::State& AEtat) { Mesurer(AEtat, false, OptionsGzip); }
void BM_BundleConsole_Nginx_Identite(benchmark::State& AEtat) { Mesurer(AEtat, true, OptionsIdentite); }
void BM_BundleConsole_Controleur_Identite(benchmark::State& AEtat) { Mesurer(AEtat, false, OptionsIdentite); }

BENCHMARK(BM_BundleConsole_Nginx_Gzip)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BundleConsole_Controleur_Gzip)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BundleConsole_Nginx_Identite)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BundleConsole_Controleur_Identite)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace ConsoleWebBench
