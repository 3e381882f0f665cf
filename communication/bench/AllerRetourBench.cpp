// Round trip of a small synchronous remote call between two processes over
// a local pipe, beside a bare ping-pong between two processes over a socket
// pair that moves the same bytes (the call's request and answer as they go
// on the channel), in the same run; each also with busy threads that load
// the processors the run is given (taskset), to show how the ratio holds
// under load.
#include "../tests/ProcessusCanauxEssai.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <atomic>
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

std::string ProgrammeServeur() {
  // The test program stands beside this one.
  std::string moi = CheminProgrammeCourant();
  return moi.substr(0, moi.rfind('/') + 1) + "communication_tests";
}

void AppelSynchroneEntreProcessus(benchmark::State& AEtat) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\Serveur";
  TProcessusServeurEssai serveur;
  if (!serveur.Demarrer(ProgrammeServeur(), nom)) {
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

// The bytes of Additionner's request and of its answer on the pipe: stream
// frame, batch and encrypted envelope.
constexpr size_t TailleRequeteAdditionner = 128;
constexpr size_t TailleReponseAdditionner = 96;

// ATaille bytes, however many reads they come in.
bool LireTout(int AFd, char* ATampon, size_t ATaille) {
  for (size_t lus = 0; lus < ATaille;) {
    const ssize_t n = read(AFd, ATampon + lus, ATaille - lus);
    if (n <= 0) return false;
    lus += static_cast<size_t>(n);
  }
  return true;
}

void PingPongPaireSockets(benchmark::State& AEtat) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    AEtat.SkipWithError("socketpair");
    return;
  }
  char requete[TailleRequeteAdditionner] = {'x'};
  char reponse[TailleReponseAdditionner] = {'y'};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    while (LireTout(fds[1], requete, sizeof requete) &&
           write(fds[1], reponse, sizeof reponse) == static_cast<ssize_t>(sizeof reponse)) {
    }
    _exit(0);
  }
  close(fds[1]);
  {
    TChargeProcesseurs charge(static_cast<int>(AEtat.range(0)));
    for (auto _ : AEtat) {
      if (write(fds[0], requete, sizeof requete) != static_cast<ssize_t>(sizeof requete) ||
          !LireTout(fds[0], reponse, sizeof reponse))
        AEtat.SkipWithError("ping-pong");
    }
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
}
BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace
