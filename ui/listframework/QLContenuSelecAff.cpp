/*
 * Stateless helpers that don't depend on the line type: queries on the list that answer false for
 * a null list, and mappings of check states.
 */
#include "ui/listframework/QLContenuSelecAff.h"

#include "ui/list/QLSkinListeExterne.h"
#include "ui/listvalues/TypesListeQuorlin.h"

namespace Quorlin::ContenuSelecAff {

bool RechercheEnCours(TListeSelec* AListe) {
  return AListe && AListe->ListeChoix() && AListe->ListeChoix()->RechercheEnCours();
}

bool AvecCheck(TListeSelec* AListe) { return AListe && AListe->AvecCheck(); }

bool ColonneCheckSeparee(TListeSelec* AListe) { return AListe && AListe->AvecColonneCheck(); }

String FormaterNombre(int64_t ANombre) { return FormaterEntierMilliers(ANombre); }

int32_t EtatElement(TypeEtatCoche AEtat) {
  switch (AEtat) {
  case TypeEtatCoche::cEtatDecoche:
    return 0;
  case TypeEtatCoche::cEtatCoche:
    return 1;
  // Mixed and pseudo-mixed both land here, so neither is forced to 0 or 1.
  default:
    return 2;
  }
}

TypeEtatCoche EtatCibleCumul(TypeEtatCoche AEtat, bool ACumulAvecCoche) {
  using E = TypeEtatCoche;
  // A total's own state is its descendants'.
  if (ACumulAvecCoche && AEtat == E::cEtatPseudoMixte) return E::cEtatMixte;
  // With ACumulAvecCoche, feeding each result back in takes pseudo-mixed to mixed, checked, then
  // unchecked; without it, pseudo-mixed goes straight to checked.
  if (AEtat == E::cEtatDecoche || AEtat == E::cEtatMixte || AEtat == E::cEtatPseudoMixte) return E::cEtatCoche;
  return E::cEtatDecoche;
}

} // namespace Quorlin::ContenuSelecAff
