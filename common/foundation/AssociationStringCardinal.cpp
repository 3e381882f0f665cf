/*
 * Stores the pairs in slots of FPaires and sorts slot numbers instead of the pairs themselves.
 * FIndexCles orders the slots by key, and FIndexValeurs, kept when the reverse lookup is on,
 * orders them by value and then key. SetValeur searches the key index and then adds, changes or
 * removes at the position found. Freed slots are reused, so slot numbers in the indexes stay valid
 * while other pairs come and go.
 */
#include "common/foundation/AssociationStringCardinal.h"

#include <algorithm>

namespace Quorlin {

TAssociationStringCardinal_BASE::TAssociationStringCardinal_BASE(uint32_t AValeurNulle, bool ACleUnique,
                                                                 bool AValeursPossedees, bool ALookupInverse)
    : FValeurNulle(AValeurNulle), FCleUnique(ACleUnique), FValeursPossedees(AValeursPossedees),
      FLookupInverse(ALookupInverse) {}

TAssociationStringCardinal_BASE::~TAssociationStringCardinal_BASE() {
  // Values are released through the base's LibererValeur: a descendant's
  // override is gone by now, as with any destructor.
  Vider();
}

// Does nothing here; a descendant that owns its values overrides it to release them.
void TAssociationStringCardinal_BASE::LibererValeur(uint32_t) {}

int32_t TAssociationStringCardinal_BASE::ComparerCles(int32_t A, int32_t B) const {
  int32_t c = CompareStr(FPaires[A].Cle, FPaires[B].Cle);
  // With unique keys the key alone decides. Otherwise the value breaks ties, which keeps the pairs
  // of a repeated key in ascending value order.
  if (c != 0 || FCleUnique) return c;
  return FPaires[A].Valeur < FPaires[B].Valeur ? -1 : FPaires[A].Valeur > FPaires[B].Valeur ? 1 : 0;
}

int32_t TAssociationStringCardinal_BASE::ComparerValeurs(int32_t A, int32_t B) const {
  if (FPaires[A].Valeur != FPaires[B].Valeur) return FPaires[A].Valeur < FPaires[B].Valeur ? -1 : 1;
  return CompareStr(FPaires[A].Cle, FPaires[B].Cle);
}

// Binary search over the key index. With repeated keys a, b, b, c, a search for b hits position 1,
// notes the match, goes on to the left, and returns 1, the first b. When nothing matches, the
// result is where the key must be inserted.
int32_t TAssociationStringCardinal_BASE::ChercherCle(const String& ACle, bool& ATrouve) const {
  ATrouve = false;
  int32_t bas = 0, haut = Nombre() - 1;
  while (bas <= haut) {
    int32_t milieu = (bas + haut) / 2;
    int32_t c = CompareStr(FPaires[FIndexCles[milieu]].Cle, ACle);
    if (c < 0) {
      bas = milieu + 1;
    } else {
      if (c == 0) {
        ATrouve = true;
        if (FCleUnique) return milieu;
      }
      haut = milieu - 1;  // repeated keys: go on to the lowest equal position
    }
  }
  return bas;
}

int32_t TAssociationStringCardinal_BASE::PositionDansIndexValeurs(int32_t ASlot) const {
  // The search compares the slot's stored value and key, so the pair must still hold those under
  // which it was indexed.
  auto it = std::lower_bound(FIndexValeurs.begin(), FIndexValeurs.end(), ASlot,
                             [this](int32_t a, int32_t b) { return ComparerValeurs(a, b) < 0; });
  while (it != FIndexValeurs.end() && *it != ASlot) ++it;  // equal (value, key) pairs
  return static_cast<int32_t>(it - FIndexValeurs.begin());
}

void TAssociationStringCardinal_BASE::InsererDansIndexValeurs(int32_t ASlot) {
  auto it = std::upper_bound(FIndexValeurs.begin(), FIndexValeurs.end(), ASlot,
                             [this](int32_t a, int32_t b) { return ComparerValeurs(a, b) < 0; });
  FIndexValeurs.insert(it, ASlot);
}

// Callers take the slot out of the value index or give it its new value first, so a pair does not
// count itself as a remaining user.
bool TAssociationStringCardinal_BASE::ValeurEncoreUtilisee(uint32_t AValeur) const {
  if (FLookupInverse) {
    auto it = std::lower_bound(FIndexValeurs.begin(), FIndexValeurs.end(), AValeur,
                               [this](int32_t s, uint32_t v) { return FPaires[s].Valeur < v; });
    return it != FIndexValeurs.end() && FPaires[*it].Valeur == AValeur;
  }
  return false;
}

void TAssociationStringCardinal_BASE::AjouterA(int32_t APosition, const String& ACle, uint32_t AValeur) {
  int32_t slot;
  // A freed slot is taken before the vector grows. The pair must be filled in before the slot is
  // indexed by value, because that insertion compares its contents.
  if (!FSlotsLibres.empty()) {
    slot = FSlotsLibres.back();
    FSlotsLibres.pop_back();
    FPaires[slot] = {ACle, AValeur};
  } else {
    slot = static_cast<int32_t>(FPaires.size());
    FPaires.push_back({ACle, AValeur});
  }
  FIndexCles.insert(FIndexCles.begin() + APosition, slot);
  if (FLookupInverse) InsererDansIndexValeurs(slot);
}

void TAssociationStringCardinal_BASE::SupprimerA(int32_t APosition) {
  int32_t slot = FIndexCles[APosition];
  // The slot leaves the value index while its pair is intact; once the pair is cleared, the binary
  // search could not find it.
  if (FLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionDansIndexValeurs(slot));
  FIndexCles.erase(FIndexCles.begin() + APosition);
  // Values that are not owned are replaced by the null value here, which skips the release below.
  uint32_t ancienne = FValeursPossedees ? FPaires[slot].Valeur : FValeurNulle;
  FPaires[slot].Valeur = FValeurNulle;
  // Clearing the key drops its text now instead of keeping it until the slot is reused.
  FPaires[slot].Cle.clear();
  FSlotsLibres.push_back(slot);
  if (ancienne != FValeurNulle && !ValeurEncoreUtilisee(ancienne)) LibererValeur(ancienne);
}

void TAssociationStringCardinal_BASE::ChangerA(int32_t APosition, uint32_t AValeur) {
  int32_t slot = FIndexCles[APosition];
  // Kept before the overwrite, since the release at the end needs the old value.
  uint32_t ancienne = FPaires[slot].Valeur;
  if (!FCleUnique || FLookupInverse) {
    // Leaves its indexes and comes back at the places of its new value.
    if (FLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionDansIndexValeurs(slot));
    FIndexCles.erase(FIndexCles.begin() + APosition);
    // The value changes while the slot is in neither index, so both stay sorted during the
    // searches that put it back.
    FPaires[slot].Valeur = AValeur;
    auto it = std::upper_bound(FIndexCles.begin(), FIndexCles.end(), slot,
                               [this](int32_t a, int32_t b) { return ComparerCles(a, b) < 0; });
    FIndexCles.insert(it, slot);
    if (FLookupInverse) InsererDansIndexValeurs(slot);
  } else {
    FPaires[slot].Valeur = AValeur;
  }
  // A replaced value that nothing holds any more is released, as on removal.
  if (FValeursPossedees && ancienne != AValeur && ancienne != FValeurNulle &&
      !ValeurEncoreUtilisee(ancienne))
    LibererValeur(ancienne);
}

void TAssociationStringCardinal_BASE::SetValeur(const String& ACle, uint32_t AValeur) {
  bool trouve;
  int32_t p = ChercherCle(ACle, trouve);
  if (AValeur == FValeurNulle) {
    // With repeated keys this removes one pair, the one with the lowest value, because the search
    // returns the first position.
    if (trouve) SupprimerA(p);
  } else if (trouve && FCleUnique) {
    ChangerA(p, AValeur);
  } else {
    if (!FCleUnique) {
      // Repeated keys are ordered by value too.
      while (p < Nombre() && FPaires[FIndexCles[p]].Cle == ACle && FPaires[FIndexCles[p]].Valeur < AValeur) ++p;
    }
    AjouterA(p, ACle, AValeur);
  }
}

uint32_t TAssociationStringCardinal_BASE::GetValeur(const String& ACle) const {
  bool trouve;
  int32_t p = ChercherCle(ACle, trouve);
  // With repeated keys this is the lowest value, the first in the index.
  return trouve ? FPaires[FIndexCles[p]].Valeur : FValeurNulle;
}

void TAssociationStringCardinal_BASE::Vider() {
  if (FValeursPossedees) {
    if (FLookupInverse) {
      // Each distinct value once.
      for (size_t i = 0; i < FIndexValeurs.size(); ++i) {
        // Equal values are neighbours in this index, so comparing with the previous entry is
        // enough to release each one once.
        uint32_t v = FPaires[FIndexValeurs[i]].Valeur;
        if (v == FValeurNulle) continue;
        if (i > 0 && FPaires[FIndexValeurs[i - 1]].Valeur == v) continue;
        LibererValeur(v);
      }
    } else {
      for (int32_t slot : FIndexCles)
        if (FPaires[slot].Valeur != FValeurNulle) LibererValeur(FPaires[slot].Valeur);
    }
  }
  // The pairs and the slot numbers that refer to them are dropped together; a number left in an
  // index or the free list would point past the emptied vector.
  FPaires.clear();
  FSlotsLibres.clear();
  FIndexCles.clear();
  FIndexValeurs.clear();
}

} // namespace Quorlin
