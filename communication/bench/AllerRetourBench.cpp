// Round trip of a small synchronous remote call between two processes over
// a local pipe, beside the round trip of one byte over a bare socket pair
// between two processes, in the same run; each also with busy threads that
// load the processors the run is given (taskset), to show how the ratio
// holds under load.
#include "../tests/ProcessusCanauxEssai.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Threads that spin for as long as the object lives.
class TChargeProcesseurs {
public:
  explicit TChargeProcesseurs(int ANombre) {
    for (int i = 0; i < ANombre; ++i)
      FThreads.emplace_back([this] {
        uint64_t x = 0;
        while (!FArret.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++x);
      });
  }
  ~TChargeProcesseurs() {
    FArret = true;
    for (auto& t : FThreads) t.join();
  }
  TChargeProcesseurs(const TChargeProcesseurs&) = delete;
  TChargeProcesseurs& operator=(const TChargeProcesseurs&) = delete;

private:
  std::atomic<bool> FArret{false};
  std::vector<std::thread> FThreads;
};

// This program, started with this argument, is the serving process.
constexpr const char* ArgumentServir = "--servir-canaux";

void AppelSynchroneEntreProcessus(benchmark::State& AEtat) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\Serveur";
  TProcessusServeurEssai serveur;
  setenv(VariableTubeEssai, U8(nom).c_str(), 1);
  if (!serveur.DemarrerProgramme(CheminProgrammeCourant(), {ArgumentServir})) {
    AEtat.SkipWithError("serving process did not start");
    return;
  }
  {
    TClientCanauxEssai client(attente.Get(), nom);
    if (!client.Connecter()) {
      AEtat.SkipWithError("no connection");
      return;
    }
    TRef<IServiceCanauxEssai> service = client.Service();
    int32_t n = 0;
    TChargeProcesseurs charge(static_cast<int>(AEtat.range(0)));
    for (auto _ : AEtat) {
      n = service->Additionner(n, 1);
      benchmark::DoNotOptimize(n);
    }
  }
  serveur.Tuer();
}
BENCHMARK(AppelSynchroneEntreProcessus)->Arg(0)->Arg(8)->UseRealTime();

void PingPongPaireSockets(benchmark::State& AEtat) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    AEtat.SkipWithError("socketpair");
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    char c;
    while (read(fds[1], &c, 1) == 1 && write(fds[1], &c, 1) == 1) {
    }
    _exit(0);
  }
  close(fds[1]);
  char c = 'x';
  {
    TChargeProcesseurs charge(static_cast<int>(AEtat.range(0)));
    for (auto _ : AEtat) {
      if (write(fds[0], &c, 1) != 1 || read(fds[0], &c, 1) != 1) AEtat.SkipWithError("ping-pong");
    }
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
}
BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], ArgumentServir) == 0) {
    const char* nom = std::getenv(VariableTubeEssai);
    if (!nom) return 2;
    ServirCanauxEssai(U(nom));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
