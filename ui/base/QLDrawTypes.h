// Small drawing types that the drawing routines share: the state of a drawn
// check box or radio button, and pixel-parity adjustments.
#pragma once

#include <cstdint>

namespace Quorlin {

// The drawing state of a check-box, radio-button or switch mark.
struct TypeEtatDessinCase {
  bool Coche = false;
  bool Indetermine = false;
  bool Actif = false;
  bool Survol = false;
  bool ContourNoir = false;
  bool Rond = false;
  friend bool operator==(const TypeEtatDessinCase&, const TypeEtatDessinCase&) = default;
};

// The value when it is odd, else the next odd value upwards or downwards.
int32_t AjusterParite(int32_t AValeur, bool AVersLeHaut);
// The value when it is even, else the next even value upwards or downwards.
int32_t AjusterPair(int32_t AValeur, bool AVersLeHaut);

} // namespace Quorlin
