#include "ui/base/QLDrawTypes.h"

namespace Quorlin {

int32_t AjusterParite(int32_t AValeur, bool AVersLeHaut) {
  if (AValeur % 2 != 0) return AValeur;
  return AVersLeHaut ? AValeur + 1 : AValeur - 1;
}

int32_t AjusterPair(int32_t AValeur, bool AVersLeHaut) {
  if (AValeur % 2 == 0) return AValeur;
  return AVersLeHaut ? AValeur + 1 : AValeur - 1;
}

} // namespace Quorlin
