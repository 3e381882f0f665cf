// Round trip of a small synchronous remote call between two processes over
// a local pipe, beside a bare ping-pong between two processes over a socket
// pair that moves the same bytes (the call's request and answer as they go
// on the channel), in the same run; each also with busy threads that load
// the processors the run is given (taskset), to show how the ratio holds
// under load.
#include "AllerRetourEssai.h"

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

void AppelSynchroneEntreProcessus(benchmark::State& AEtat) {
  MesurerAppelsEntreProcessus<TAttenteServices>(AEtat, ProgrammeVoisin("communication_tests"),
                                                "ProcessusDistant.DISABLED_Servir",
                                                u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\Serveur");
}
BENCHMARK(AppelSynchroneEntreProcessus)->Arg(0)->Arg(8)->UseRealTime();

BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace
