#include "foundation/MappingStringListeCardinal.h"

namespace Quorlin {

namespace {

// Lists of numbers: the shorter first, then element by element.
int32_t ComparerListes(const TypeListe<uint32_t>& A, const TypeListe<uint32_t>& B) {
  if (A.Nombre() != B.Nombre()) return A.Nombre() < B.Nombre() ? -1 : 1;
  const uint32_t* a = A.begin();
  const uint32_t* b = B.begin();
  for (int32_t i = 0; i < A.Nombre(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

size_t Taille(const Detail::TTableauPartage<uint32_t>& ATableau) {
  return ATableau.EstNil() ? 0 : ATableau.Partage()->size();
}

} // namespace

void TMappingStringListeCardinal::Init(bool AAvecLookupInverse) {
  FAvecLookupInverse = AAvecLookupInverse;
  Clear();
}

void TMappingStringListeCardinal::Clear() {
  if (FTrous.EstUnique()) FTrous.Vider();
  else FTrous.Remplacer(nullptr);
  FNbAssocs = 0;
  FNbAssocsIndexees = 0;
}

bool TMappingStringListeCardinal::ChercherCle(const String& ACle, size_t& APosition) const {
  const uint32_t* index = FIndexParCle.Donnees();
  const TypeAssocMapping* assocs = FAssocs.Donnees();
  auto it = std::lower_bound(index, index + FNbAssocsIndexees, ACle,
                             [assocs](uint32_t s, const String& c) { return assocs[s].Cle < c; });
  APosition = static_cast<size_t>(it - index);
  return it != index + FNbAssocsIndexees && assocs[*it].Cle == ACle;
}

size_t TMappingStringListeCardinal::PositionValeur(uint32_t ASlot, const std::vector<uint32_t>& AIndex) const {
  const TypeAssocMapping* assocs = FAssocs.Donnees();
  const TypeAssocMapping& couple = assocs[ASlot];
  auto it = std::lower_bound(AIndex.begin(), AIndex.end(), ASlot, [&](uint32_t s, uint32_t) {
    int32_t c = ComparerListes(assocs[s].Valeur, couple.Valeur);
    return c < 0 || (c == 0 && assocs[s].Cle < couple.Cle);
  });
  return static_cast<size_t>(it - AIndex.begin());
}

bool TMappingStringListeCardinal::HasKey(const String& ACle) const {
  size_t position;
  return ChercherCle(ACle, position);
}

void TMappingStringListeCardinal::AddTo(const String& ACle, uint32_t AValeur) {
  size_t position;
  if (ChercherCle(ACle, position)) {
    const uint32_t slot = FIndexParCle.Donnees()[position];
    std::vector<TypeAssocMapping>& assocs = FAssocs.Ecrire(static_cast<size_t>(FNbAssocs));
    if (!FAvecLookupInverse) {
      assocs[slot].Valeur.Ajouter(AValeur);
      return;
    }
    // The key keeps its place; the couple moves in the value index.
    std::vector<uint32_t>& parValeur = FIndexParValeur.Ecrire(static_cast<size_t>(FNbAssocsIndexees));
    parValeur.erase(parValeur.begin() + PositionValeur(slot, parValeur));
    assocs[slot].Valeur.Ajouter(AValeur);
    parValeur.insert(parValeur.begin() + PositionValeur(slot, parValeur), slot);
    return;
  }

  TypeAssocMapping couple{ACle, {}};
  couple.Valeur.Ajouter(AValeur);
  uint32_t slot;
  if (size_t trous = Taille(FTrous)) {
    std::vector<uint32_t>& t = FTrous.Ecrire(trous);
    slot = t.back();
    t.pop_back();
    FAssocs.Ecrire(static_cast<size_t>(FNbAssocs))[slot] = std::move(couple);
  } else {
    slot = static_cast<uint32_t>(FNbAssocs);
    FAssocs.Ecrire(static_cast<size_t>(FNbAssocs), 1).push_back(std::move(couple));
    ++FNbAssocs;
  }
  std::vector<uint32_t>& parCle = FIndexParCle.Ecrire(static_cast<size_t>(FNbAssocsIndexees), 1);
  parCle.insert(parCle.begin() + position, slot);
  if (FAvecLookupInverse) {
    std::vector<uint32_t>& parValeur = FIndexParValeur.Ecrire(static_cast<size_t>(FNbAssocsIndexees), 1);
    parValeur.insert(parValeur.begin() + PositionValeur(slot, parValeur), slot);
  }
  ++FNbAssocsIndexees;
}

uint32_t TMappingStringListeCardinal::SlotDeIndice(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= FNbAssocsIndexees) ErreurEtendue();
  return FIndexParCle.Donnees()[AIndice];
}

const String& TMappingStringListeCardinal::KeyOfIndex(int32_t AIndice) const {
  return FAssocs.Donnees()[SlotDeIndice(AIndice)].Cle;
}

const TypeListe<uint32_t>& TMappingStringListeCardinal::ValueOfIndex(int32_t AIndice) const {
  return FAssocs.Donnees()[SlotDeIndice(AIndice)].Valeur;
}

std::vector<TypeListe<uint32_t>> TMappingStringListeCardinal::Values() const {
  std::vector<TypeListe<uint32_t>> r;
  r.reserve(static_cast<size_t>(FNbAssocsIndexees));
  const uint32_t* index = FAvecLookupInverse ? FIndexParValeur.Donnees() : FIndexParCle.Donnees();
  for (int32_t i = 0; i < FNbAssocsIndexees; ++i) r.push_back(FAssocs.Donnees()[index[i]].Valeur);
  return r;
}

} // namespace Quorlin
