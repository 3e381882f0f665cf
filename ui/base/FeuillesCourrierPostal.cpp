/*
 * Turns pages into sheets and compares the total with five.
 */
#include "ui/base/FeuillesCourrierPostal.h"

namespace Quorlin {

bool DepasseCinqFeuilles(int32_t APages, bool ARectoVerso, bool AFeuilleSupplementaire) {
  // Widened before adding 1, which could overflow 32 bits; 11 pages on both sides give 6.
  const int64_t feuilles = ARectoVerso ? (int64_t(APages) + 1) / 2 : APages;
  return feuilles + (AFeuilleSupplementaire ? 1 : 0) > 5;
}

} // namespace Quorlin
