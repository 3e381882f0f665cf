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
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Banc\\Serveur";
  TProcessusServeurEssai serveur;
  if (!serveur.Demarrer(ProgrammeVoisin("communication_tests"), nom)) {
    AEtat.SkipWithError("serving process did not start");
    return;
  }
  {
    TClientCanauxEssai client(attente.Get(), nom);
    MesurerAppels(AEtat, client, static_cast<int>(AEtat.range(0)));
  }
  serveur.Tuer();
}
BENCHMARK(AppelSynchroneEntreProcessus)->Arg(0)->Arg(8)->UseRealTime();

BENCHMARK(PingPongPaireSockets)->Arg(0)->Arg(8)->UseRealTime();

} // namespace
