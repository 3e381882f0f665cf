// Round trip of a small synchronous remote call between two processes over
// a local pipe, beside a bare ping-pong between two processes over a socket
// pair that moves the same bytes (the call's request and answer as they go
// on the channel), in the same run; each also with busy threads that load
// the processors the run is given (taskset), to show how the ratio holds
// under load.
#include "AllerRetourEssai.h"

#include <cstdlib>
#include <cstring>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// This program, started with this argument, is the serving process.
constexpr const char* ArgumentServir = "--servir-canaux";

void AppelSynchroneEntreProcessus(benchmark::State& AEtat) {
  MesurerAppelsEntreProcessus<TAttenteServices>(AEtat, CheminProgrammeCourant(), {ArgumentServir},
                                                u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\Serveur");
}
BENCHMARK(AppelSynchroneEntreProcessus)->Arg(0)->Arg(8)->UseRealTime();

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
