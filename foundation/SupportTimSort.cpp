#include "foundation/SupportTimSort.h"

#include "platform/rtl/Exception.h"

namespace Quorlin {

void VerifierBornesTri(int32_t ALongueurTableau, int32_t ADebut, int32_t AFin) {
  // The texts of the published algorithm, which its users know.
  if (ADebut > AFin) throw Exception(u"fromIndex > toIndex");
  if (ADebut < 0) throw Exception(u"fromIndex < 0");
  if (AFin > ALongueurTableau) throw Exception(u"toIndex > arrayLen");
}

int32_t LongueurMinimaleSequence(int32_t ALongueur) {
  int32_t r = 0;
  while (ALongueur >= LongueurMinimaleFusion) {
    r |= ALongueur & 1;
    ALongueur >>= 1;
  }
  return ALongueur + r;
}

void ErreurContratComparaison() { throw Exception(u"Comparison method violates its general contract!"); }

TEtatTriTimSort::TEtatTriTimSort(size_t ATailleElement)
    : FTailleElement(ATailleElement),
      FZoneInitiale(new uint8_t[CapaciteInitialeTri * (ATailleElement ? ATailleElement : 1)]),
      FZone(FZoneInitiale.get()),
      FCapacite(CapaciteInitialeTri) {}

void TEtatTriTimSort::EmpilerSequence(int32_t ADebut, int32_t ALongueur) {
  FDebuts.push_back(ADebut);
  FLongueurs.push_back(ALongueur);
}

void* TEtatTriTimSort::AssurerCapaciteTri(int32_t ANecessaire) {
  if (FCapacite >= ANecessaire) return FZone;
  // The next power of two above the need, or the need itself past 2^30.
  uint32_t n = static_cast<uint32_t>(ANecessaire);
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  int32_t capacite = static_cast<int32_t>(n + 1);
  if (capacite < 0) capacite = ANecessaire;
  FBlocTas.reset(new uint8_t[static_cast<size_t>(capacite) * (FTailleElement ? FTailleElement : 1)]);
  FZone = FBlocTas.get();
  FCapacite = capacite;
  return FZone;
}

} // namespace Quorlin
