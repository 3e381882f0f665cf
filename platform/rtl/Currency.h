// The run time's Currency: an amount in fixed point, a 64-bit count of
// ten-thousandths, so that sums of amounts never drift.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace Quorlin {

struct Currency {
  int64_t Valeur = 0;  // ten-thousandths

  static constexpr int64_t Echelle = 10000;
  static constexpr Currency DeDixMilliemes(int64_t A) { return Currency{A}; }
  // To the nearest ten-thousandth, ties to even as the run time converts;
  // NaN gives 0 and values beyond the range its ends.
  static Currency DeReel(double A) {
    if (std::isnan(A)) return {};
    const double v = std::nearbyint(A * Echelle);
    if (v >= 9.2233720368547758e18) return Currency{INT64_MAX};
    if (v <= -9.2233720368547758e18) return Currency{INT64_MIN};
    return Currency{static_cast<int64_t>(v)};
  }
  constexpr double VersReel() const { return static_cast<double>(Valeur) / Echelle; }

  friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
};

} // namespace Quorlin
