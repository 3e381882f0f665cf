// Intervals of instants, and the ordering of arrays of them that sorted sets
// of such arrays use.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Quorlin {

struct TypeIntervalDateTime {
  TDateTime DateDebut = 0;
  TDateTime DateFin = 0;

  static TypeIntervalDateTime Create(TDateTime ADebut, TDateTime AFin) { return {ADebut, AFin}; }
  // Both ends included, exact comparison.
  bool Contient(TDateTime ADate) const { return DateDebut <= ADate && ADate <= DateFin; }
  // Compared to the millisecond.
  bool Inclut(const TypeIntervalDateTime& ALInterval) const;
  friend bool operator<(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B) {
    return A.DateDebut < B.DateDebut || (A.DateDebut == B.DateDebut && A.DateFin < B.DateFin);
  }
};

using TIntervalDatetimeDynArray = std::vector<TypeIntervalDateTime>;
inline TIntervalDatetimeDynArray CreerIntervalDatetimeDynArray(std::initializer_list<TypeIntervalDateTime> A) {
  return TIntervalDatetimeDynArray(A);
}

class TCompareIntervalDateTimeDynArray : public TObjet {
  QL_CLASSE(TCompareIntervalDateTimeDynArray, TObjet)
public:
  explicit TCompareIntervalDateTimeDynArray(bool ADecroissant) : FDecroissant(ADecroissant) {}
  // Both arrays reordered alike, then compared interval by interval; equal
  // prefixes are equal, an empty array comes after a filled one.
  int32_t Compare(const TIntervalDatetimeDynArray& ALeft, const TIntervalDatetimeDynArray& ARight) const;

private:
  bool FDecroissant;
};

// The comparer of sorted sets of such arrays (ascending).
int32_t ComparerIntervalDatetimeDynArray(const TIntervalDatetimeDynArray& A, const TIntervalDatetimeDynArray& B);

} // namespace Quorlin
