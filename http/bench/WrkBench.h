// What the HTTP benchmarks share: wrk against a loopback URL from its own
// cores, and our server on the servers' cores processing the requests while
// wrk runs.  Both are taken among the cores the run was started on
// (taskset): on six or more, the first two serve and the next four run wrk;
// on fewer, the first half serves and the rest runs wrk.
#pragma once

#include "communication/tests/OutilsCommunication.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "tests/support/DureesBanc.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace QuorlinBench {

// The cores the run was started on, read before any benchmark pins a thread.
inline std::vector<int> LireCoeursDuLancement() {
  cpu_set_t coeurs;
  CPU_ZERO(&coeurs);
  std::vector<int> liste;
  if (sched_getaffinity(0, sizeof coeurs, &coeurs) == 0)
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &coeurs)) liste.push_back(i);
  if (liste.empty()) liste.push_back(0);
  return liste;
}
inline const std::vector<int> GCoeursDuLancement = LireCoeursDuLancement();

inline size_t NombreCoeursServeurs() {
  const size_t n = GCoeursDuLancement.size();
  return n >= 6 ? 2 : std::max<size_t>(1, n / 2);
}
// nginx's configuration beside our server: as many workers as the servers
// have cores (the benchmark pins them there, as our server's threads), no
// access log, gzip at our level for ATypeMime, the files of ARacine on
// 127.0.0.1:APort; its own files in ADossier.
inline std::string ConfigurationNginxBench(const std::filesystem::path& ADossier, int APort,
                                           const std::filesystem::path& ARacine, const std::string& ATypeMime,
                                           const std::string& AExtension) {
  const std::string d = ADossier.string();
  return "daemon off;\n" + QuorlinTest::Pairs::ProcessusNginx(int(NombreCoeursServeurs())) + "error_log " + d +
         "/error.log;\npid " + d +
         "/nginx.pid;\nevents { worker_connections 256; }\nhttp {\n  access_log off;\n  client_body_temp_path " + d +
         ";\n  proxy_temp_path " + d + ";\n  fastcgi_temp_path " + d + ";\n  uwsgi_temp_path " + d +
         ";\n  scgi_temp_path " + d + ";\n  keepalive_requests 100000;\n  types { " + ATypeMime + " " + AExtension +
         "; }\n  gzip on;\n  gzip_comp_level 1;\n  gzip_types " + ATypeMime + ";\n  server {\n    listen 127.0.0.1:" +
         std::to_string(APort) + ";\n    root " + ARacine.string() + ";\n  }\n}\n";
}

inline std::vector<int> CoeursServeurs() {
  return {GCoeursDuLancement.begin(), GCoeursDuLancement.begin() + long(NombreCoeursServeurs())};
}
// On a single core, wrk shares it with the servers.
inline std::vector<int> CoeursWrk() {
  const size_t debut = GCoeursDuLancement.size() == 1 ? 0 : NombreCoeursServeurs();
  const size_t fin = std::min(GCoeursDuLancement.size(), debut + 4);
  return {GCoeursDuLancement.begin() + long(debut), GCoeursDuLancement.begin() + long(fin)};
}
// "13,14": what taskset takes.
inline std::string ListeCoeurs(const std::vector<int>& ACoeurs) {
  std::string texte;
  for (int c : ACoeurs) texte += (texte.empty() ? "" : ",") + std::to_string(c);
  return texte;
}

// nginx, a child of this process, and its workers (as many as the servers'
// cores, once they are all there) on the servers' cores.
inline void EpinglerNginx() {
  const std::string n = std::to_string(NombreCoeursServeurs() > 1 ? NombreCoeursServeurs() : 0);
  QuorlinTest::Pairs::Executer(
      "m=$(pgrep -d, -P $PPID -x nginx); for i in $(seq 100); do [ $(pgrep -c -P \"$m\") -ge " + n +
      " ] && break; sleep 0.1; done; for p in $(echo $m | tr , ' ') $(pgrep -P \"$m\"); do taskset -a -pc " +
      ListeCoeurs(CoeursServeurs()) + " $p; done >/dev/null 2>&1");
}

// wrk's requests per second against that URL; 0 when it failed or got a
// non-2xx answer.  AOptions: more wrk arguments (headers...).
inline double Wrk(const std::string& AUrl, const std::string& AOptions = "") {
  const std::string wrk = QuorlinTest::Pairs::ProgrammeRequis("wrk", "wrk");
  const std::string duree = " -d" + std::to_string(QuorlinTest::SecondesChargeBanc(5)) + "s ";
  FILE* f = ::popen(("taskset -c " + ListeCoeurs(CoeursWrk()) + " " + wrk + " -t4 -c64" + duree + AOptions + " " +
                     AUrl + " 2>&1")
                        .c_str(),
                    "r");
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

// The calling thread, and the threads it starts, on the servers' cores
// (AServeurs) or back on those the run was started on.
inline void EpinglerCoeursServeurs(bool AServeurs) {
  cpu_set_t coeurs;
  CPU_ZERO(&coeurs);
  for (int c : AServeurs ? CoeursServeurs() : GCoeursDuLancement) CPU_SET(c, &coeurs);
  sched_setaffinity(0, sizeof coeurs, &coeurs);
}

// wrk on another thread while this one processes the server's requests.
inline double WrkPendantService(Quorlin::IAttente* AAttente, const std::string& AUrl,
                                const std::string& AOptions = "") {
  double r = 0;
  std::atomic<bool> fini{false};
  std::thread client([&] {
    r = Wrk(AUrl, AOptions);
    fini = true;
    AAttente->Reveiller();
  });
  QuorlinTest::AttendreQue(AAttente, [&] { return fini.load(); }, 120000);
  client.join();
  return r;
}

// Our server on a free loopback port, gzip on, routing by AAiguilleur,
// measured by wrk on AChemin; AReglages runs before the start (TLS...).
inline void MesurerNotreServeur(benchmark::State& AEtat, Quorlin::TAiguilleurHttp* AAiguilleur, bool AHttps,
                                const std::string& AChemin, const std::string& AOptionsWrk = "",
                                const std::function<void(Quorlin::TServeurConnexionHttp*)>& AReglages = {}) {
  using namespace Quorlin;
  // The I/O thread inherits the main thread's cores.
  EpinglerCoeursServeurs(true);
  TRef<QuorlinTest::TAttenteServices> attente(Nouveau<QuorlinTest::TAttenteServices>());
  TGestionnaireCompresseursHttp compresseurs;
  compresseurs.AjouterCompresseur(Nouveau<TCompresseurGZip>());
  compresseurs.SetCompressionActive(true);
  TRef<TServeurConnexionHttp> serveur(Nouveau<TServeurConnexionHttp>(
      AHttps ? u"https://127.0.0.1:0/" : u"http://127.0.0.1:0/", AAiguilleur, &compresseurs, nullptr, nullptr,
      nullptr, BitVerbe(TypeVerbeHttp::HttpVerbGET), attente.Get()));
  if (AReglages) AReglages(serveur.Get());
  serveur->SetActif(true);
  const std::string url =
      std::string(AHttps ? "https" : "http") + "://127.0.0.1:" + std::to_string(serveur->PortEcoute()) + AChemin;
  double r = 0;
  for (auto _ : AEtat) r = WrkPendantService(attente.Get(), url, AOptionsWrk);
  AEtat.counters["req/s"] = r;
  serveur->Fermer();
  serveur = nullptr;
  AAiguilleur->Vider();
  TServicesApplication::Finaliser();
  EpinglerCoeursServeurs(false);
}

} // namespace QuorlinBench
