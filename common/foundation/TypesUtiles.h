// Routines on dynamic arrays, and the identity conversions that let objects ride
// in integer-typed tags and message parameters.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Quorlin {

class TObjet;

class TDynArray {
public:
  TDynArray() = delete;

  static std::vector<uint32_t> VersTableauCardinaux(std::initializer_list<uint32_t> AValeurs);
  static std::vector<String> VersTableauChaines(std::initializer_list<String> AValeurs);
  // Every string is a copy of its own, so that the result shares nothing with
  // the source.
  static std::vector<String> CopierTableauChaines(const std::vector<String>& ATableau);
  // The array's number of holders, 0 for an empty array.  Our arrays are values
  // (never shared), so a non-empty one has exactly one.
  template <class T> static int32_t NbReferences(const std::vector<T>& ATableau) {
    return ATableau.empty() ? 0 : 1;
  }
  static String JoindreNonVides(const std::vector<String>& AChaines, StringView ASeparateur);
};

inline intptr_t ObjetVersEntierNatif(TObjet* AObjet) { return reinterpret_cast<intptr_t>(AObjet); }
inline void* EntierNatifVersPointeur(intptr_t AValeur) { return reinterpret_cast<void*>(AValeur); }
inline TObjet* EntierNatifVersObjet(intptr_t AValeur) { return reinterpret_cast<TObjet*>(AValeur); }
// Sign-extended, as a 32-bit tag is widened into a pointer-sized slot.
inline TObjet* EntierVersObjet(int32_t AValeur) {
  return reinterpret_cast<TObjet*>(static_cast<intptr_t>(AValeur));
}
inline uint32_t ObjetVersCardinal(TObjet* AObjet) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(AObjet));
}

} // namespace Quorlin
