/*
 * Resets a row's total-row options, or sets them for a total row after that same reset, so nothing
 * of an earlier display remains.
 */
#include "ui/list/Type_ListeSelec.h"

namespace Quorlin {

void TypeOptionsAffichageCumul::Initialiser() {
  *this = TypeOptionsAffichageCumul{};
  FAvecCouleurs = true;
  FCustomColIndex = -1;
}

void TypeOptionsAffichageCumul::InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau,
                                               int32_t ANiveauMax) {
  // Runs first, as it would erase the fields below.
  Initialiser();
  FEstUnCumul = true;
  FGenreCumul = APersonnaliser ? TypeDessinCumul::dcLigneCustom : TypeDessinCumul::dcLigne;
  FNiveau = ANiveau;
  FNiveauMax = ANiveauMax;
  FEstDeploye = AEstDeploye;
  FPropagerCoche = true;
  FEstCheckCumul = true;
}

} // namespace Quorlin
