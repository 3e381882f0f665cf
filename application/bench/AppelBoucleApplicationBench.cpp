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
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteApplicationVcl>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\BoucleApplication";
  TProcessusServeurEssai serveur;
  setenv(VariableTubeEssai, U8(nom).c_str(), 1);
  if (!serveur.DemarrerTest(ProgrammeVoisin("application_tests"),
                            "ProcessusDistant.DISABLED_ServirBoucleApplication")) {
    AEtat.SkipWithError("serving process did not start");
    return;
  }
  {
    TClientCanauxEssai client(attente.Get(), nom);
    MesurerAppels(AEtat, client, static_cast<int>(AEtat.range(0)));
  }
  serveur.Tuer();
}
BENCHMARK(AppelSynchroneBouclesApplication)->Arg(0)->Arg(8)->UseRealTime();

BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace
