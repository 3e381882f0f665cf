#include "foundation/InitialisationProcessus.h"

#include <utility>

namespace Quorlin {

namespace {
// Each step keeps the one that was there and runs it first.
TEtapeInitialisation& Chaine() {
  static TEtapeInitialisation chaine;
  return chaine;
}
TEtapeInitialisation& ChainePrealable() {
  static TEtapeInitialisation chaine;
  return chaine;
}

void Ajouter(TEtapeInitialisation& AChaine, TEtapeInitialisation AEtape) {
  TEtapeInitialisation precedente = std::move(AChaine);
  AChaine = [precedente = std::move(precedente), etape = std::move(AEtape)] {
    if (precedente) precedente();
    etape();
  };
}
} // namespace

void AjouterEtapeInitialisation(TEtapeInitialisation AEtape) { Ajouter(Chaine(), std::move(AEtape)); }

void AjouterEtapeInitialisationPrealable(TEtapeInitialisation AEtape) { Ajouter(ChainePrealable(), std::move(AEtape)); }

void ExecuterInitialisationProcessus() {
  TEtapeInitialisation prealable = std::move(ChainePrealable());
  TEtapeInitialisation chaine = std::move(Chaine());
  ChainePrealable() = nullptr;
  Chaine() = nullptr;
  if (prealable) prealable();
  if (chaine) chaine();
}

} // namespace Quorlin
