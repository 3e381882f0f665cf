// What the round-trip benchmarks between two processes share: a call's
// measure over a connected client, the busy threads that load the
// processors, and the bare ping-pong over a socket pair that moves the same
// bytes as the call.
#pragma once

#include "../tests/ProcessusCanauxEssai.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace QuorlinTest {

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

// A program that stands beside the benchmark's.
inline std::string ProgrammeVoisin(const std::string& ANom) {
  const std::string moi = CheminProgrammeCourant();
  return moi.substr(0, moi.rfind('/') + 1) + ANom;
}

// Additionner called again and again through AClient, once connected,
// beside ANbThreadsOccupes busy threads.
inline void MesurerAppels(benchmark::State& AEtat, TClientCanauxEssai& AClient, int ANbThreadsOccupes) {
  if (!AClient.Connecter()) {
    AEtat.SkipWithError("no connection");
    return;
  }
  TRef<IServiceCanauxEssai> service = AClient.Service();
  int32_t n = 0;
  TChargeProcesseurs charge(ANbThreadsOccupes);
  for (auto _ : AEtat) {
    n = service->Additionner(n, 1);
    benchmark::DoNotOptimize(n);
  }
}

// A serving process (AProgramme run with AArguments) on a local pipe, a
// client in this one waiting with a TAttente, and Additionner called again
// and again beside AEtat.range(0) busy threads.
template <class TAttente>
void MesurerAppelsEntreProcessus(benchmark::State& AEtat, const std::string& AProgramme,
                                 const std::vector<std::string>& AArguments, const String& ANomTube) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttente>());
  TProcessusServeurEssai serveur;
  setenv(VariableTubeEssai, U8(ANomTube).c_str(), 1);
  if (!serveur.DemarrerProgramme(AProgramme, AArguments)) {
    AEtat.SkipWithError("serving process did not start");
    return;
  }
  {
    TClientCanauxEssai client(attente.Get(), ANomTube);
    MesurerAppels(AEtat, client, static_cast<int>(AEtat.range(0)));
  }
  serveur.Tuer();
}

// The bytes of Additionner's request and of its answer on the pipe: stream
// frame, batch and encrypted envelope.
inline constexpr size_t TailleRequeteAdditionner = 128;
inline constexpr size_t TailleReponseAdditionner = 96;

// ATaille bytes, however many reads they come in.
inline bool LireTout(int AFd, char* ATampon, size_t ATaille) {
  for (size_t lus = 0; lus < ATaille;) {
    const ssize_t n = read(AFd, ATampon + lus, ATaille - lus);
    if (n <= 0) return false;
    lus += static_cast<size_t>(n);
  }
  return true;
}

// The peer of a call: a request of the call's size goes to another process,
// which answers with the call's answer size, beside AEtat.range(0) busy
// threads.
inline void PingPongPaireSockets(benchmark::State& AEtat) {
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

} // namespace QuorlinTest
