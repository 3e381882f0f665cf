/*
 * Decides whether one interval covers another and puts arrays of intervals in order for sorted
 * sets. The array comparison sorts private copies of both sides, then walks them pair by pair
 * until one pair differs. Before main runs, an initialiser registers the ascending comparison with
 * TypeEnsemble.
 */
#include "common/foundation/IntervalDateTime.h"

#include "foundation/GenericsEnsemble.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Quorlin {

namespace {

// Rounding to whole milliseconds keeps floating-point noise in the day fraction from separating
// equal instants.
int64_t IntervalDateTimeMs(TDateTime A) { return std::llround(A * MsParJour); }

int32_t IntervalDateTimeComparer(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B) {
  if (A < B) return -1;
  if (B < A) return 1;
  return 0;
}

// Every array is put in descending order: the single pass the comparison was
// first written with leaves two intervals so, and longer arrays must be
// ordered the same way on both sides.
TIntervalDatetimeDynArray IntervalDateTimeReordonner(TIntervalDatetimeDynArray A) {
  std::stable_sort(A.begin(), A.end(), [](const auto& X, const auto& Y) { return Y < X; });
  return A;
}

const bool GIntervalDateTimeComparateurEnregistre = [] {
  TypeEnsemble<TIntervalDatetimeDynArray>::DefinirComparateur(&ComparerIntervalDatetimeDynArray);
  return true;
}();

} // namespace

bool TypeIntervalDateTime::Inclut(const TypeIntervalDateTime& ALInterval) const {
  // Shared bounds count as covered, so an interval includes itself.
  return !(IntervalDateTimeMs(DateDebut) > IntervalDateTimeMs(ALInterval.DateDebut) ||
           IntervalDateTimeMs(DateFin) < IntervalDateTimeMs(ALInterval.DateFin));
}

int32_t TCompareIntervalDateTimeDynArray::Compare(const TIntervalDatetimeDynArray& ALeft,
                                                  const TIntervalDatetimeDynArray& ARight) const {
  const TIntervalDatetimeDynArray gauche = IntervalDateTimeReordonner(ALeft);
  const TIntervalDatetimeDynArray droite = IntervalDateTimeReordonner(ARight);
  // Tested before FDecroissant is looked at, so empty arrays come last in both directions.
  if (gauche.empty()) return droite.empty() ? 0 : 1;
  if (droite.empty()) return -1;
  const size_t n = std::min(gauche.size(), droite.size());
  for (size_t i = 0; i < n; ++i) {
    // Swapping the arguments reverses the order: intervals 1 to 2 and 3 to 4 give -1 ascending and
    // 1 descending.
    const int32_t c = FDecroissant ? IntervalDateTimeComparer(droite[i], gauche[i])
                                   : IntervalDateTimeComparer(gauche[i], droite[i]);
    if (c != 0) return c;
  }
  return 0;
}

int32_t ComparerIntervalDatetimeDynArray(const TIntervalDatetimeDynArray& A, const TIntervalDatetimeDynArray& B) {
  static const TCompareIntervalDateTimeDynArray comparateur(false);
  return comparateur.Compare(A, B);
}

} // namespace Quorlin
