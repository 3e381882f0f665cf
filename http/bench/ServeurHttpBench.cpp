// 1 KiB files served by our server through a file handler, and by nginx
// (one worker per core of the servers, no access log) from the same folder,
// both measured by wrk on the loopback in the same run, over HTTP and HTTPS.  The servers and wrk
// run on cores of their own among the run's (WrkBench.h).  The counter
// "req/s" is what wrk reports.
#include "http/bench/WrkBench.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "http/server/TraitementRequeteHttpFichier.h"

#include <benchmark/benchmark.h>


using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

class TTraitementDossierBench : public TTraitementRequeteHttpFichier {
  QL_CLASSE(TTraitementDossierBench, TTraitementRequeteHttpFichier)
public:
  explicit TTraitementDossierBench(String ADossier) : FDossier(std::move(ADossier)) {}
  // Files kept in memory, as the console's file handlers serve theirs: on
  // the I/O thread.
  bool SansEtatPartage(TEchangeConnexionHttp*) override { return true; }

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
    Nginx = std::make_unique<Pairs::TNginxEssai>(Racine, Certificat, Dossier.Chemin() / "serveur.key",
                                                 int(QuorlinBench::NombreCoeursServeurs()));
    // nginx's workers on the servers' cores.
    QuorlinBench::EpinglerNginx();
  }
  static TBanc& Instance() {
    static TBanc b;
    return b;
  }
};

void Nginx(benchmark::State& AEtat, bool AHttps) {
  TBanc& banc = TBanc::Instance();
  const std::string url = AHttps ? "https://127.0.0.1:" + std::to_string(banc.Nginx->PortTls()) + "/fichier.txt"
                                 : "http://127.0.0.1:" + std::to_string(banc.Nginx->Port()) + "/fichier.txt";
  double r = 0;
  for (auto _ : AEtat) r = QuorlinBench::Wrk(url);
  AEtat.counters["req/s"] = r;
}

void Nous(benchmark::State& AEtat, bool AHttps) {
  TBanc& banc = TBanc::Instance();
  TRef<TAiguilleurHttp> aiguilleur(Nouveau<TAiguilleurHttp>());
  aiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Get,
                                     Nouveau<TTraitementDossierBench>(U(banc.Racine.string())));
  QuorlinBench::MesurerNotreServeur(AEtat, aiguilleur.Get(), AHttps, "/fichier.txt", "",
                                    [&](TServeurConnexionHttp* AServeur) {
                                      AServeur->Config().CertificatPem = Pairs::Lire(banc.Certificat);
                                      AServeur->Config().ClePem = Pairs::Lire(banc.Dossier.Chemin() / "serveur.key");
                                    });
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
