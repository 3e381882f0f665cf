// Rounding of reals to integers, CRC checksums and counts of set members.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <utility>

namespace Quorlin {

// The run time's rounding modes, in its order: nearest (halves up), down, up,
// towards zero.
QL_ENUMERATION(TRoundingMode, rmNearest, rmDown, rmUp, rmTruncate)

class TMethodesMathematique {
public:
  TMethodesMathematique() = delete;

  // Clamped to ±2147483647; values within 1e-12 of an integer count as that
  // integer in every mode.  NaN gives 0.
  static int32_t DoubleEnEntier(double AValeur, TRoundingMode AMode);

  // CRC-16/ARC (check value of "123456789": 0xBB3D).
  static uint16_t Crc16(const void* ABuffer, size_t ATaille);
  static uint16_t Crc16(const TBytes& ADonnees);
  // Over the UTF-16 little-endian bytes of the string.
  static uint16_t Crc16(StringView AChaine);
  // zlib's running CRC-32 continued from ACrcInitial (0 starts a new one);
  // empty data gives 0, as zlib does without a buffer.
  static uint32_t Crc32(const void* ABuffer, size_t ATaille, uint32_t ACrcInitial);
  static uint32_t Crc32(const TBytes& ADonnees, uint32_t ACrcInitial);
  // The complement of Crc32 over the UTF-16 little-endian bytes of the
  // string, started from 0xFFFFFFFF.
  static uint32_t Crc32_Old(StringView AChaine);

  // Members of a set laid out as bytes (bit n of byte n/8 for member n).
  static int32_t CompterElements(const void* AEnsemble, size_t ATaille);

  // True when A + B does not fit in 32 signed bits.
  static bool DebordeSurAjout(int32_t A, int32_t B);
  static bool EstNombrePremier(uint32_t ANombre);
  template <class T> static void Permuter(T& A, T& B) { std::swap(A, B); }
  // Floored division: the quotient is rounded towards minus infinity and the
  // remainder has the divisor's sign.  A null divisor raises
  // EArgumentOutOfRangeException, a quotient beyond 32 bits EIntOverflow.
  static int32_t DivExact(int32_t ADividende, int32_t ADiviseur);
  static void DivModExact(int32_t ADividende, int32_t ADiviseur, int32_t& AQuotient, int32_t& AReste);
};

// The same rounding over 64 bits (clamped to the Int64 range); NaN gives 0.
int64_t ArrondirReel(double AValeur, TRoundingMode AMode);

} // namespace Quorlin
