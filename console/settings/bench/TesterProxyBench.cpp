// The console's "Tester" of a proxy, 100 runs through tinyproxy on the
// loopback to a page that nginx serves, beside libcurl in this process
// fetching the same page through the same proxy in the same run, as
// curl -x does.
#include "console/settings/SessionsClientsHttpAppGraphique.h"

#include "foundation/AttenteBloquante.h"
#include "platform/rtl/Chaine.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <memory>

namespace QuorlinBenchTesterProxy {

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

constexpr int cRuns = 100;

// The sessions of a test run: the one page, no system proxy.
class TSessionsBench : public TSessionsClientsHttpAppGraphique {
public:
  TSessionsBench(const String& ADossier, String AUrl)
      : TSessionsClientsHttpAppGraphique(ADossier, u"Bench",
                                         TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}),
        FUrl(std::move(AUrl)) {}

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return {FUrl}; }

private:
  String FUrl;
};

// nginx and tinyproxy for the whole run.
struct TPairs {
  TDossier Www{"bench-www"};
  std::unique_ptr<TNginxEssai> Nginx;
  std::unique_ptr<TTinyproxyEssai> Proxy;
  TDossier Config{"bench-config"};
  std::string Page;
  std::string Adresse;
  TPairs() {
    Ecrire(Www.Chemin() / "page.txt", "bonjour");
    Nginx = std::make_unique<TNginxEssai>(Www.Chemin());
    Proxy = std::make_unique<TTinyproxyEssai>();
    Page = "http://127.0.0.1:" + std::to_string(Nginx->Port()) + "/page.txt";
    Adresse = "127.0.0.1:" + std::to_string(Proxy->Port());
  }
};

TPairs& Pairs() {
  static TPairs pairs;
  return pairs;
}

void BM_TesterProxy(benchmark::State& AEtat) {
  TPairs& p = Pairs();
  TRef<TSessionsBench> sessions =
      Nouveau<TSessionsBench>(Utf8VersChaine(p.Config.Chemin().string()) + u"/", Utf8VersChaine(p.Page));
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const String proxy = Utf8VersChaine(p.Adresse);
  for (auto _ : AEtat) {
    const TypeTabResultatsTestsConfigClientsHttp r = sessions->TesterProxy(proxy, attente.Get());
    if (r.size() != 1 || r[0].Etat != TypeEtatTestConfigClientsHttp::etcSucces) {
      AEtat.SkipWithError("the test through the proxy did not succeed");
      break;
    }
  }
}
BENCHMARK(BM_TesterProxy)->Iterations(QuorlinTest::IterationsBanc(cRuns))->Unit(benchmark::kMillisecond)->UseRealTime();

size_t Ignorer(char*, size_t ATaille, size_t ANombre, void*) { return ATaille * ANombre; }

// What the curl command does for one fetch, through libcurl in this
// process: a handle of its own, a new connection to the proxy, the page
// fetched, failing on an HTTP error.
void BM_CurlProxy(benchmark::State& AEtat) {
  TPairs& p = Pairs();
  const std::string proxy = "http://" + p.Adresse;
  for (auto _ : AEtat) {
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, p.Page.c_str());
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Ignorer);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_cleanup(c);
    if (code != CURLE_OK) {
      AEtat.SkipWithError("curl did not fetch the page through the proxy");
      break;
    }
  }
}
BENCHMARK(BM_CurlProxy)->Iterations(QuorlinTest::IterationsBanc(cRuns))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace QuorlinBenchTesterProxy
