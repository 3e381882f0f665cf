/*
 * Stores pairs in numbered slots and keeps separate sorted lists of slot numbers, one by key and
 * an optional one by value. Lookups binary-search the key list; changes first take a private copy
 * of shared arrays through PourEcriture, then update the slot and its lists together. Iterators
 * hold the arrays they started on, so a later change to the mapping does not disturb them.
 */
#include "common/foundation/MappingCardinalString.h"

#include <algorithm>

namespace Quorlin {

namespace {
bool AvantParValeur(const _TEMPLATE_MAPPING::TDonnees& D, int32_t A, int32_t B) {
  int32_t c = CompareStr(D.Assocs[A].Valeur, D.Assocs[B].Valeur);
  if (c != 0) return c < 0;
  // Keys are unique, so breaking ties on them gives equal texts a fixed order.
  return D.Assocs[A].Cle < D.Assocs[B].Cle;
}
} // namespace

void _TEMPLATE_MAPPING::Init(bool AAvecLookupInverse) {
  FAvecLookupInverse = AAvecLookupInverse;
  FDonnees = std::make_shared<TDonnees>();
}

_TEMPLATE_MAPPING::TDonnees& _TEMPLATE_MAPPING::PourEcriture() {
  // Slots are numbers, not pointers, so they stay valid in the copy.
  if (!FDonnees) FDonnees = std::make_shared<TDonnees>();
  else if (FDonnees.use_count() > 1) FDonnees = std::make_shared<TDonnees>(*FDonnees);
  return *FDonnees;
}

void _TEMPLATE_MAPPING::Clear() {
  TDonnees& d = PourEcriture();
  d.Assocs.clear();
  d.Trous.clear();
  d.IndexParCle.clear();
  d.IndexParValeur.clear();
}

// Returns the key's position in IndexParCle, or where it would go: with keys 10, 20, 30, looking
// for 25 gives 2 and false.
int32_t _TEMPLATE_MAPPING::ChercherCle(uint32_t ACle, bool& ATrouve) const {
  ATrouve = false;
  if (!FDonnees) return 0;
  const TDonnees& d = *FDonnees;
  auto it = std::lower_bound(d.IndexParCle.begin(), d.IndexParCle.end(), ACle,
                             [&](int32_t s, uint32_t c) { return d.Assocs[s].Cle < c; });
  ATrouve = it != d.IndexParCle.end() && d.Assocs[*it].Cle == ACle;
  return static_cast<int32_t>(it - d.IndexParCle.begin());
}

// The binary search reads Assocs[ASlot], which must already hold its new text.
void _TEMPLATE_MAPPING::InsererParValeur(TDonnees& D, int32_t ASlot) {
  auto it = std::upper_bound(D.IndexParValeur.begin(), D.IndexParValeur.end(), ASlot,
                             [&](int32_t a, int32_t b) { return AvantParValeur(D, a, b); });
  D.IndexParValeur.insert(it, ASlot);
}

void _TEMPLATE_MAPPING::RetirerParValeur(TDonnees& D, int32_t ASlot) {
  auto it = std::find(D.IndexParValeur.begin(), D.IndexParValeur.end(), ASlot);
  if (it != D.IndexParValeur.end()) D.IndexParValeur.erase(it);
}

void _TEMPLATE_MAPPING::SetValue(uint32_t ACle, const String& AValeur) {
  bool trouve;
  int32_t p = ChercherCle(ACle, trouve);
  TDonnees& d = PourEcriture();
  if (trouve) {
    int32_t slot = d.IndexParCle[p];
    // The slot leaves the value list before its text changes, or the list would be out of order
    // for the next search.
    if (FAvecLookupInverse) RetirerParValeur(d, slot);
    d.Assocs[slot].Valeur = AValeur;
    if (FAvecLookupInverse) InsererParValeur(d, slot);
    return;
  }
  int32_t slot;
  if (!d.Trous.empty()) {
    slot = d.Trous.back();
    d.Trous.pop_back();
    d.Assocs[slot] = {ACle, AValeur};
  } else {
    slot = static_cast<int32_t>(d.Assocs.size());
    d.Assocs.push_back({ACle, AValeur});
  }
  d.IndexParCle.insert(d.IndexParCle.begin() + p, slot);
  if (FAvecLookupInverse) InsererParValeur(d, slot);
}

bool _TEMPLATE_MAPPING::TryGetValue(uint32_t ACle, String& AValeur) const {
  bool trouve;
  int32_t p = ChercherCle(ACle, trouve);
  AValeur = trouve ? FDonnees->Assocs[FDonnees->IndexParCle[p]].Valeur : String();
  return trouve;
}

String _TEMPLATE_MAPPING::GetValue(uint32_t ACle) const {
  String v;
  TryGetValue(ACle, v);
  return v;
}

bool _TEMPLATE_MAPPING::HasKey(uint32_t ACle) const {
  bool trouve;
  ChercherCle(ACle, trouve);
  return trouve;
}

bool _TEMPLATE_MAPPING::DelKey(uint32_t ACle) {
  bool trouve;
  int32_t p = ChercherCle(ACle, trouve);
  if (!trouve) return false;
  TDonnees& d = PourEcriture();
  int32_t slot = d.IndexParCle[p];
  d.IndexParCle.erase(d.IndexParCle.begin() + p);
  if (FAvecLookupInverse) RetirerParValeur(d, slot);
  // The emptied slot stays in Assocs for SetValue to reuse, so no other slot is renumbered and
  // NbAssocs does not drop.
  d.Assocs[slot].Valeur.clear();
  d.Trous.push_back(slot);
  return true;
}

std::unique_ptr<TIterateurMappingClef> _TEMPLATE_MAPPING::Keys(bool ATriParValeur, bool AReverse) const {
  return std::make_unique<TIterateurMappingClef>(*this, ATriParValeur, AReverse);
}

std::unique_ptr<TITerateurMappingValeur> _TEMPLATE_MAPPING::Values(bool ATriParValeur, bool AReverse) const {
  return std::make_unique<TITerateurMappingValeur>(*this, ATriParValeur, AReverse);
}

TIterateurMapping::TIterateurMapping(const _TEMPLATE_MAPPING& AMapping, bool ATriParValeur, bool AReverse)
    : FDonnees(AMapping.Donnees() ? AMapping.Donnees() : std::make_shared<_TEMPLATE_MAPPING::TDonnees>()),
      FReverse(AReverse) {
  // Without the inverse list, a request for value order falls back to key order.
  FIndex = ATriParValeur && AMapping.AvecLookupInverse() ? &FDonnees->IndexParValeur : &FDonnees->IndexParCle;
  auto n = static_cast<int32_t>(FIndex->size());
  // Starts one step outside the range: three entries run from -1 to 2, or from 3 down to 0; with
  // none, both fields are already equal and MoveNext returns false.
  FPosition = AReverse ? n : -1;
  FDernierePosition = AReverse ? 0 : n - 1;
}

bool TIterateurMapping::MoveNext() {
  if (FPosition == FDernierePosition) return false;
  FPosition += FReverse ? -1 : 1;
  return true;
}

const _TEMPLATE_MAPPING::TAssoc& TIterateurMapping::AssocCourante() const {
  // Valid only after MoveNext has returned true.
  return FDonnees->Assocs[(*FIndex)[FPosition]];
}

} // namespace Quorlin
