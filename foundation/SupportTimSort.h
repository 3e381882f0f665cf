// Checks and bookkeeping of the stable run-based merge sort (TimSort) by
// which the record engine sorts its articles: bounds, minimum run length, the
// stack of pending runs, the merge area, and the error raised when a comparer
// proves not to be a consistent total order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

// Shorter arrays are sorted by insertion alone.
inline constexpr int32_t LongueurMinimaleFusion = 32;
// Elements of the merge area every sort starts with.
inline constexpr int32_t CapaciteInitialeTri = 256;

// Raises "fromIndex > toIndex", "fromIndex < 0" or "toIndex > arrayLen".
void VerifierBornesTri(int32_t ALongueurTableau, int32_t ADebut, int32_t AFin);
// The minimum run length for sorting ALongueur elements: between 16 and 32
// for long arrays, so that the number of runs is a power of two or just below.
int32_t LongueurMinimaleSequence(int32_t ALongueur);
// "Comparison method violates its general contract!"
[[noreturn]] void ErreurContratComparaison();

// What one sort keeps while it runs.
class TEtatTriTimSort {
public:
  explicit TEtatTriTimSort(size_t ATailleElement);
  TEtatTriTimSort(const TEtatTriTimSort&) = delete;
  TEtatTriTimSort& operator=(const TEtatTriTimSort&) = delete;

  // Pushes a run found in the array onto the stack of runs waiting to merge.
  void EmpilerSequence(int32_t ADebut, int32_t ALongueur);
  int32_t NombreSequences() const { return static_cast<int32_t>(FDebuts.size()); }
  int32_t DebutSequence(int32_t AIndice) const { return FDebuts[static_cast<size_t>(AIndice)]; }
  int32_t LongueurSequence(int32_t AIndice) const { return FLongueurs[static_cast<size_t>(AIndice)]; }

  // The merge area, at least ANecessaire elements long (its content is not
  // kept when it grows).
  void* AssurerCapaciteTri(int32_t ANecessaire);
  int32_t Capacite() const { return FCapacite; }
  void* Zone() const { return FZone; }

private:
  size_t FTailleElement;
  std::vector<int32_t> FDebuts;
  std::vector<int32_t> FLongueurs;
  std::unique_ptr<uint8_t[]> FZoneInitiale;  // kept for the whole sort
  std::unique_ptr<uint8_t[]> FBlocTas;       // replaced as the need grows
  uint8_t* FZone;
  int32_t FCapacite;
};

} // namespace Quorlin
