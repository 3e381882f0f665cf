// Small GETs to nginx on the loopback through the client's request object (a
// request per GET, transfer handles and connections reused by the session),
// without a wait object (the transfer on the calling thread) and with one
// (the transfer on a thread kept by the session), beside the same GETs on one bare
// reused libcurl handle, in the same run.
#include "platform/http/ClientHttp.h"
#include "tests/support/AttenteEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

struct TPeerNginx {
  TDossier Racine{"bench-http"};
  std::unique_ptr<TNginxEssai> Nginx;
  TPeerNginx() {
    Ecrire(Racine.Chemin() / "petit.txt", std::string(512, 'p'));
    Nginx = std::make_unique<TNginxEssai>(Racine.Chemin());
  }
};

TPeerNginx& Peer() {
  static TPeerNginx p;
  return p;
}

void GetParRequeteHttp(benchmark::State& AEtat, bool AAvecAttente) {
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Banc";
  TSessionClientsHttp session(info);
  TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(Peer().Nginx->Port()));
  QuorlinTest::TAttenteEssai attente;
  for (auto _ : AEtat) {
    TRequeteHttp requete(&client, AAvecAttente ? &attente : nullptr, u"GET", u"/petit.txt", false, false,
                         u"HTTP/1.1");
    requete.Executer(TBytes(), u"", false, 0, nullptr);
    if (requete.Reponse().size() != 512) AEtat.SkipWithError("bad body");
  }
}
BENCHMARK_CAPTURE(GetParRequeteHttp, sans_attente, false)->UseRealTime();
BENCHMARK_CAPTURE(GetParRequeteHttp, avec_attente, true)->UseRealTime();

size_t Accumuler(char* AOctets, size_t ATaille, size_t ANombre, void* ACorps) {
  static_cast<std::string*>(ACorps)->append(AOctets, ATaille * ANombre);
  return ATaille * ANombre;
}

void GetParCurlNu(benchmark::State& AEtat) {
  CURL* c = curl_easy_init();
  const std::string url = "http://127.0.0.1:" + std::to_string(Peer().Nginx->Port()) + "/petit.txt";
  std::string corps;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Accumuler);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &corps);
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  for (auto _ : AEtat) {
    corps.clear();
    if (curl_easy_perform(c) != CURLE_OK || corps.size() != 512) AEtat.SkipWithError("bad transfer");
  }
  curl_easy_cleanup(c);
}
BENCHMARK(GetParCurlNu)->UseRealTime();

} // namespace
