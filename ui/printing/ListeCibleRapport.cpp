/*
 * Keeps one report target per kind, in a slot indexed by the kind's low three bits, releasing it
 * when replaced or when the list is emptied.
 */
#include "ui/printing/ListeCibleRapport.h"

#include "ui/printing/OptionsCible.h"

namespace Quorlin {

namespace {

size_t Indice(TypeCibleRapport AType) { return size_t(AType) & 7; }

} // namespace

void TListeCibleRapport::AjouterCible(TCibleRapport* ACible, TypeCibleRapport ATypeCible) {
  TCibleRapport*& place = FCibles[Indice(ATypeCible)];
  // Adding the target already held must not release it, as the slot keeps it.
  if (place && place != ACible) place->Liberer();
  place = ACible;
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport ATypeCible) const {
  return ATypeCible == TypeCibleRapport::impCibleAucune ? nullptr : FCibles[Indice(ATypeCible)];
}

void TListeCibleRapport::Vider() {
  for (TCibleRapport*& c : FCibles) {
    if (c) c->Liberer();
    c = nullptr;
  }
}

} // namespace Quorlin
