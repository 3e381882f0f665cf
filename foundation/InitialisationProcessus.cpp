#include "foundation/InitialisationProcessus.h"

#include <utility>

namespace Quorlin {

namespace {
// Each step keeps the one that was there and runs it first.
TEtapeInitialisation& Chaine() {
  static TEtapeInitialisation chaine;
  return chaine;
}
} // namespace

void AjouterEtapeInitialisation(TEtapeInitialisation AEtape) {
  TEtapeInitialisation precedente = std::move(Chaine());
  Chaine() = [precedente = std::move(precedente), etape = std::move(AEtape)] {
    if (precedente) precedente();
    etape();
  };
}

void ExecuterInitialisationProcessus() {
  TEtapeInitialisation chaine = std::move(Chaine());
  Chaine() = nullptr;
  if (chaine) chaine();
}

} // namespace Quorlin
