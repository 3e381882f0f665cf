// Round trip of a small synchronous remote call between two processes over a
// local pipe when each side waits as the programs do: the caller in the main
// thread's wait, the serving process in its main loop.  Beside it, in the
// same run, the bare ping-pong over a socket pair that moves the same bytes;
// each also beside busy threads.
#include "application/ApplicationBoucle.h"
#include "communication/bench/AllerRetourEssai.h"

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

void AppelSynchroneBouclesApplication(benchmark::State& AEtat) {
  MesurerAppelsEntreProcessus<TAttenteApplicationVcl>(
      AEtat, ProgrammeVoisin("application_tests"),
      {"--gtest_filter=ProcessusDistant.DISABLED_ServirBoucleApplication", "--gtest_also_run_disabled_tests"},
      u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\BoucleApplication");
}
BENCHMARK(AppelSynchroneBouclesApplication)->Arg(0)->Arg(8)->UseRealTime();

BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace
