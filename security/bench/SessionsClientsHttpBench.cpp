// Small GETs through tinyproxy when the configuration names a proxy script
// (kept after its first fetch: each request still runs it), beside bare
// libcurl through the same proxy with one reused handle, in the same run.
#include "foundation/AttenteBloquante.h"
#include "security/SessionsClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

struct TPairsBanc {
  TDossier Racine{"bench-sessions"};
  std::unique_ptr<TNginxEssai> Nginx;
  std::unique_ptr<TTinyproxyEssai> Proxy;
  TDossier Config{"bench-sessions-config"};
  TPairsBanc() {
    Ecrire(Racine.Chemin() / "page.txt", "bonjour");
    Nginx = std::make_unique<TNginxEssai>(Racine.Chemin());
    Proxy = std::make_unique<TTinyproxyEssai>();
    Ecrire(Racine.Chemin() / "proxy.pac", "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:" +
                                              std::to_string(Proxy->Port()) + "; DIRECT\"; }\n");
  }
  std::string Page() const { return "http://127.0.0.1:" + std::to_string(Nginx->Port()) + "/page.txt"; }
};

TPairsBanc& Pairs() {
  static TPairsBanc p;
  return p;
}

size_t BancEcrire(char*, size_t ATaille, size_t ANombre, void*) { return ATaille * ANombre; }

void BM_SessionsScriptEnCache(benchmark::State& AEtat) {
  TPairsBanc& p = Pairs();
  TRef<TSessionsClientsHttp> s = Nouveau<TSessionsClientsHttp>(
      Utf8VersChaine(p.Config.Chemin().string()) + u"/", u"Banc",
      TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr});
  s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig);
  s->VerifierChangementConfig(false);
  s->SetUrlConfigProxies(u"http://127.0.0.1:" + IntToStr(p.Nginx->Port()) + u"/proxy.pac");
  TSessionClientsHttp* session = s->GetSession();
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  for (auto _ : AEtat) {
    TClientHttp client(session, u"127.0.0.1", static_cast<uint16_t>(p.Nginx->Port()));
    TRequeteHttp requete(&client, attente.Get(), u"GET", u"/page.txt", false, false, u"HTTP/1.1");
    requete.Executer(TBytes(), String(), false, 0, nullptr);
    if (requete.StatutReponse() != u"200" || requete.Proxy().empty()) {
      AEtat.SkipWithError("not carried by the proxy");
      break;
    }
  }
}
BENCHMARK(BM_SessionsScriptEnCache)->UseRealTime();

void BM_CurlNuParLeProxy(benchmark::State& AEtat) {
  TPairsBanc& p = Pairs();
  CURL* c = curl_easy_init();
  const std::string page = p.Page(), proxy = "http://127.0.0.1:" + std::to_string(p.Proxy->Port());
  curl_easy_setopt(c, CURLOPT_URL, page.c_str());
  curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, BancEcrire);
  for (auto _ : AEtat) {
    long statut = 0;
    if (curl_easy_perform(c) != CURLE_OK || curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut) != CURLE_OK ||
        statut != 200) {
      AEtat.SkipWithError("curl failed");
      break;
    }
  }
  curl_easy_cleanup(c);
}
BENCHMARK(BM_CurlNuParLeProxy)->UseRealTime();

} // namespace
