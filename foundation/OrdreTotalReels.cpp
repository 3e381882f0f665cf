#include "foundation/OrdreTotalReels.h"

#include <cstring>

namespace Quorlin {

namespace {

constexpr uint64_t MoinsInfini = 0xFFF0000000000000ull;
constexpr uint64_t PlusInfini = 0x7FF0000000000000ull;
constexpr uint64_t BitSigne = 0x8000000000000000ull;

// 0 negative NaN, 1 -infinity, 2 finite, 3 +infinity, 4 positive NaN.
int Categorie(uint64_t u) {
  if (u > MoinsInfini) return 0;
  if (u == MoinsInfini) return 1;
  if (u == PlusInfini) return 3;
  if (u > PlusInfini && u < BitSigne) return 4;
  return 2;
}

} // namespace

uint64_t DoubleEnBits(double A) {
  uint64_t u;
  std::memcpy(&u, &A, sizeof u);
  return u;
}

double ValeurDouble(const void* AAdresse) {
  double d;
  std::memcpy(&d, AAdresse, sizeof d);
  return d;
}

int32_t ComparerDoubles(double A, double B) {
  const uint64_t a = DoubleEnBits(A), b = DoubleEnBits(B);
  if (a == b) return 0;
  const int ca = Categorie(a), cb = Categorie(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  switch (ca) {
    case 2:
      return A < B ? -1 : (B < A ? 1 : 0);
    case 0:
      // The larger pattern is the further from zero, hence the smaller.
      return a > b ? -1 : 1;
    default:  // positive NaNs (the infinities have one pattern each)
      return a < b ? -1 : 1;
  }
}

bool DoublesEgaux(double A, double B) { return ComparerDoubles(A, B) == 0; }

} // namespace Quorlin
