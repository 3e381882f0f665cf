#include "foundation/MethodesMathematique.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace Quorlin {

QL_RESSOURCE(MethodesMathematique, RS_DivisionParZero, u"Division par zéro")
QL_RESSOURCE(MethodesMathematique, RS_DebordementDivision, u"Débordement de la division entière")

namespace {

constexpr double Epsilon = 1e-12;

// Rounded value before clamping; NaN stays NaN.
double Arrondi(double AValeur, TRoundingMode AMode) {
  switch (AMode) {
    case TRoundingMode::rmNearest: return std::floor(AValeur + 0.5 + Epsilon);
    case TRoundingMode::rmDown: return std::floor(AValeur + Epsilon);
    case TRoundingMode::rmUp: return std::ceil(AValeur - Epsilon);
    case TRoundingMode::rmTruncate:
      return std::trunc(AValeur + (AValeur > 0 ? Epsilon : AValeur < 0 ? -Epsilon : 0.0));
  }
  return std::floor(AValeur + 0.5 + Epsilon);
}

constexpr std::array<uint16_t, 256> TableCrc16() {
  std::array<uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t r = static_cast<uint16_t>(i);
    for (int b = 0; b < 8; ++b) r = (r & 1) ? static_cast<uint16_t>((r >> 1) ^ 0xA001) : static_cast<uint16_t>(r >> 1);
    t[i] = r;
  }
  return t;
}
constexpr std::array<uint16_t, 256> GTableCrc16 = TableCrc16();

TBytes OctetsUtf16LE(StringView AChaine) {
  TBytes o;
  o.reserve(AChaine.size() * 2);
  for (char16_t c : AChaine) {
    o.push_back(static_cast<uint8_t>(c & 0xFF));
    o.push_back(static_cast<uint8_t>(c >> 8));
  }
  return o;
}

} // namespace

int32_t TMethodesMathematique::DoubleEnEntier(double AValeur, TRoundingMode AMode) {
  if (std::isnan(AValeur)) return 0;
  if (AValeur > 2147483647.0) return 2147483647;
  if (AValeur < -2147483647.0) return -2147483647;
  const double r = Arrondi(AValeur, AMode);
  return static_cast<int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}

int64_t ArrondirReel(double AValeur, TRoundingMode AMode) {
  if (std::isnan(AValeur)) return 0;
  const double r = Arrondi(AValeur, AMode);
  // 2^63 is the first double beyond the range.
  if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

uint16_t TMethodesMathematique::Crc16(const void* ABuffer, size_t ATaille) {
  uint16_t r = 0;
  const auto* p = static_cast<const uint8_t*>(ABuffer);
  for (size_t i = 0; i < ATaille; ++i) r = static_cast<uint16_t>((r >> 8) ^ GTableCrc16[(p[i] ^ r) & 0xFF]);
  return r;
}

uint16_t TMethodesMathematique::Crc16(const TBytes& ADonnees) { return Crc16(ADonnees.data(), ADonnees.size()); }

uint16_t TMethodesMathematique::Crc16(StringView AChaine) { return Crc16(OctetsUtf16LE(AChaine)); }

uint32_t TMethodesMathematique::Crc32(const void* ABuffer, size_t ATaille, uint32_t ACrcInitial) {
  if (ATaille == 0) return 0;
  uint32_t crc = ACrcInitial;
  const auto* p = static_cast<const Bytef*>(ABuffer);
  // zlib takes lengths as uInt.
  while (ATaille > 0) {
    const uInt n = ATaille > 0x40000000u ? 0x40000000u : static_cast<uInt>(ATaille);
    crc = static_cast<uint32_t>(crc32(crc, p, n));
    p += n;
    ATaille -= n;
  }
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const TBytes& ADonnees, uint32_t ACrcInitial) {
  return Crc32(ADonnees.data(), ADonnees.size(), ACrcInitial);
}

uint32_t TMethodesMathematique::Crc32_Old(StringView AChaine) {
  const TBytes o = OctetsUtf16LE(AChaine);
  return ~static_cast<uint32_t>(crc32(0xFFFFFFFFu, o.data() ? o.data() : reinterpret_cast<const Bytef*>(""),
                                      static_cast<uInt>(o.size())));
}

int32_t TMethodesMathematique::CompterElements(const void* AEnsemble, size_t ATaille) {
  int32_t n = 0;
  const auto* p = static_cast<const uint8_t*>(AEnsemble);
  for (size_t i = 0; i < ATaille; ++i) n += std::popcount(p[i]);
  return n;
}

bool TMethodesMathematique::DebordeSurAjout(int32_t A, int32_t B) {
  const int64_t s = int64_t(A) + B;
  return s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min();
}

bool TMethodesMathematique::EstNombrePremier(uint32_t ANombre) {
  if (ANombre < 2) return false;
  if (ANombre % 2 == 0) return ANombre == 2;
  for (uint64_t d = 3; d * d <= ANombre; d += 2)
    if (ANombre % d == 0) return false;
  return true;
}

void TMethodesMathematique::DivModExact(int32_t ADividende, int32_t ADiviseur, int32_t& AQuotient,
                                        int32_t& AReste) {
  if (ADiviseur == 0) throw EArgumentOutOfRangeException(Res(RS_DivisionParZero));
  int64_t q = int64_t(ADividende) / ADiviseur;
  int64_t r = int64_t(ADividende) % ADiviseur;
  if (r != 0 && ((r < 0) != (ADiviseur < 0))) {
    --q;
    r += ADiviseur;
  }
  if (q > std::numeric_limits<int32_t>::max()) throw EIntOverflow(Res(RS_DebordementDivision));
  AQuotient = static_cast<int32_t>(q);
  AReste = static_cast<int32_t>(r);
}

int32_t TMethodesMathematique::DivExact(int32_t ADividende, int32_t ADiviseur) {
  int32_t q, r;
  DivModExact(ADividende, ADiviseur, q, r);
  return q;
}

} // namespace Quorlin
