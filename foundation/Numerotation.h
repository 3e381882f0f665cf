// Numbers written for numbered lists: figures, letters or Roman numerals.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeNumerotation, n123, nABC, NRoman)

class TNumerotation {
public:
  TNumerotation() = delete;
  // Letters: A … Z, AA … (bijective base 26).  Letters and Roman numerals
  // take the value as an unsigned 16-bit number and give '' for 0.
  static String IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat);
};

} // namespace Quorlin
