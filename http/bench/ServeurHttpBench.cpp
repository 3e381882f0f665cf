// 1 KiB files served by our server through a file handler, and by nginx
// (one worker, no access log) from the same folder, both measured by wrk on
// the loopback in the same run, over HTTP and HTTPS.  The servers run on
// cores 0-1, wrk on cores 2-5.  The counter "req/s" is what wrk reports.
#include "communication/tests/OutilsCommunication.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

class TTraitementDossierBench : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementDossierBench, TTraitementRequeteHttpFichier)
public:
  explicit TTraitementDossierBench(String ADossier) : FDossier(std::move(ADossier)) {}

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override { ServirFichier(AEchange); }
  std::unique_ptr<TStream> OuvrirFlux(TEchangeConnexionHttp* AEchange, TDateTime& ADate, String& ANom) override {
    return OuvrirFichier(FDossier + CheminDemande(AEchange), ADate, ANom);
  }

private:
  String FDossier;
};

// Files, certificates and nginx, made once for the whole run.
struct TBanc {
  Pairs::TDossier Dossier{"bench-http"};
  fs::path Racine = Dossier.Chemin() / "www";
  std::unique_ptr<Pairs::TAutoriteEssai> Autorite;
  fs::path Certificat;
  std::unique_ptr<Pairs::TNginxEssai> Nginx;

  TBanc() {
    fs::create_directories(Racine);
    std::ofstream(Racine / "fichier.txt") << std::string(1024, 'q');
    Autorite = std::make_unique<Pairs::TAutoriteEssai>(Dossier.Chemin());
    Certificat = Autorite->Signer("serveur", "localhost");
    Nginx = std::make_unique<Pairs::TNginxEssai>(Racine, Certificat, Dossier.Chemin() / "serveur.key");
    // nginx's only worker on the servers' cores.
    Pairs::Executer("pgrep -P $PPID -x nginx | xargs -r -n1 taskset -pc 0-1 >/dev/null 2>&1");
  }
  static TBanc& Instance() {
    static TBanc b;
    return b;
  }
};

// wrk's requests per second against that URL; 0 when it failed.
double Wrk(const std::string& AUrl) {
  const std::string wrk = Pairs::ProgrammeRequis("wrk", "wrk");
  FILE* f = ::popen(("taskset -c 2-5 " + wrk + " -t4 -c64 -d5s " + AUrl + " 2>&1").c_str(), "r");
  if (!f) return 0;
  std::string sortie;
  char tampon[4096];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) sortie.append(tampon, n);
  ::pclose(f);
  const size_t p = sortie.find("Requests/sec:");
  if (sortie.find("Non-2xx") != std::string::npos || p == std::string::npos) {
    std::fprintf(stderr, "%s\n", sortie.c_str());
    return 0;
  }
  return std::stod(sortie.substr(p + 13));
}

void Nginx(benchmark::State& AEtat, bool AHttps) {
  TBanc& banc = TBanc::Instance();
  const std::string url = AHttps ? "https://127.0.0.1:" + std::to_string(banc.Nginx->PortTls()) + "/fichier.txt"
                                 : "http://127.0.0.1:" + std::to_string(banc.Nginx->Port()) + "/fichier.txt";
  double r = 0;
  for (auto _ : AEtat) r = Wrk(url);
  AEtat.counters["req/s"] = r;
}

void Nous(benchmark::State& AEtat, bool AHttps) {
  TBanc& banc = TBanc::Instance();
  cpu_set_t coeurs;
  CPU_ZERO(&coeurs);
  CPU_SET(0, &coeurs);
  CPU_SET(1, &coeurs);
  // The I/O thread inherits the main thread's cores.
  sched_setaffinity(0, sizeof coeurs, &coeurs);
  TRef<TAttenteServices> attente(Nouveau<TAttenteServices>());
  TRef<TAiguilleurHttp> aiguilleur(Nouveau<TAiguilleurHttp>());
  aiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get,
                                     Nouveau<TTraitementDossierBench>(U(banc.Racine.string())));
  TGestionnaireCompresseursHttp compresseurs;
  compresseurs.AjouterCompresseur(Nouveau<TCompresseurGZip>());
  compresseurs.SetCompressionActive(true);
  TRef<TServeurConnexionHttp> serveur(Nouveau<TServeurConnexionHttp>(
      AHttps ? u"https://127.0.0.1:0/" : u"http://127.0.0.1:0/", aiguilleur.Get(), &compresseurs, nullptr, nullptr,
      nullptr, BitVerbe(TypeVerbeHttp::HttpVerbGET), attente.Get()));
  serveur->Config().CertificatPem = Pairs::Lire(banc.Certificat);
  serveur->Config().ClePem = Pairs::Lire(banc.Dossier.Chemin() / "serveur.key");
  serveur->SetActif(true);
  const std::string url = std::string(AHttps ? "https" : "http") + "://127.0.0.1:" +
                          std::to_string(serveur->PortEcoute()) + "/fichier.txt";
  double r = 0;
  for (auto _ : AEtat) {
    std::atomic<bool> fini{false};
    std::thread client([&] {
      r = Wrk(url);
      fini = true;
      attente->Reveiller();
    });
    AttendreQue(attente.Get(), [&] { return fini.load(); }, 120000);
    client.join();
  }
  AEtat.counters["req/s"] = r;
  serveur->Fermer();
  serveur = nullptr;
  aiguilleur->Vider();
  TServicesApplication::Finaliser();
  CPU_ZERO(&coeurs);
  for (int i = 0; i < static_cast<int>(std::thread::hardware_concurrency()); ++i) CPU_SET(i, &coeurs);
  sched_setaffinity(0, sizeof coeurs, &coeurs);
}

// The main thread's share of one request, without a network: header step of
// the server, routing, the file handler and the finishing of the response.
class TServeurSansReseau : public TServeurConnexionHttp {
  QL_CLASSE(TServeurSansReseau, TServeurConnexionHttp)
public:
  using TServeurConnexionHttp::TServeurConnexionHttp;
  void Entetes(TEchangeServeurHttp* AEchange) { TraiterEntetes(AEchange); }
};

void TraitementSeul(benchmark::State& AEtat) {
  TBanc& banc = TBanc::Instance();
  TRef<TAttenteServices> attente(Nouveau<TAttenteServices>());
  TRef<TAiguilleurHttp> aiguilleur(Nouveau<TAiguilleurHttp>());
  aiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get,
                                     Nouveau<TTraitementDossierBench>(U(banc.Racine.string())));
  TGestionnaireCompresseursHttp compresseurs;
  TRef<TServeurSansReseau> serveur(Nouveau<TServeurSansReseau>(u"http://127.0.0.1:0/", aiguilleur.Get(), &compresseurs,
                                                               nullptr, nullptr, nullptr,
                                                               BitVerbe(TypeVerbeHttp::HttpVerbGET), attente.Get()));
  for (auto _ : AEtat) {
    TEchangeServeurHttp* e = serveur->CreerEchange();
    e->Requete.Methode = "GET";
    e->Requete.Verbe = TypeVerbeHttp::HttpVerbGET;
    e->Requete.Cible = "/fichier.txt";
    e->Requete.EntetesConnus[28] = "127.0.0.1:8080";
    e->Requete.Locale = {"127.0.0.1", 8080, true};
    e->Requete.Distante = {"127.0.0.1", 40000, true};
    serveur->Entetes(e);
    TReponseHttpBrute r;
    e->ConstruireReponse(r);
    benchmark::DoNotOptimize(r.TailleDonnees);
    serveur->LibererEchange(e);
  }
  serveur->Fermer();
  serveur = nullptr;
  aiguilleur->Vider();
  TServicesApplication::Finaliser();
}
BENCHMARK(TraitementSeul)->Unit(benchmark::kMicrosecond);

void FichiersNginxHttp(benchmark::State& AEtat) { Nginx(AEtat, false); }
void FichiersNousHttp(benchmark::State& AEtat) { Nous(AEtat, false); }
void FichiersNginxHttps(benchmark::State& AEtat) { Nginx(AEtat, true); }
void FichiersNousHttps(benchmark::State& AEtat) { Nous(AEtat, true); }

BENCHMARK(FichiersNginxHttp)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FichiersNousHttp)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FichiersNginxHttps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FichiersNousHttps)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
