// A record mapping strings to lists of 32-bit unsigned numbers: each key owns
// a list, and AddTo appends to a key's list, creating the key on first use.
// Couples keep their slot for life (freed slots are reused); the key index is
// sorted by key and, on request, a reverse index by value.  Copies of the
// record share their arrays and stay independent (copy on write).
#pragma once

#include "foundation/GenericsListe.h"

namespace Quorlin {

struct TypeAssocMapping {
  String Cle;
  TypeListe<uint32_t> Valeur;
};
using _TAB_ASSOCS = std::vector<TypeAssocMapping>;

class TMappingStringListeCardinal {
public:
  TMappingStringListeCardinal() = default;
  explicit TMappingStringListeCardinal(bool AAvecLookupInverse) { Init(AAvecLookupInverse); }
  static TMappingStringListeCardinal Create(bool AAvecLookupInverse) {
    return TMappingStringListeCardinal(AAvecLookupInverse);
  }

  void Init(bool AAvecLookupInverse);
  // Forgets every couple; the arrays keep their room.
  void Clear();
  bool HasKey(const String& ACle) const;
  // Appends AValeur to the key's list (again if it is there already).
  void AddTo(const String& ACle, uint32_t AValeur);

  // Number of keys, and the couple at a position of the key order.
  int32_t Count() const { return FNbAssocsIndexees; }
  const String& KeyOfIndex(int32_t AIndice) const;
  const TypeListe<uint32_t>& ValueOfIndex(int32_t AIndice) const;
  // The lists in value order with the reverse index (shorter lists first,
  // then element by element), in key order without it.
  std::vector<TypeListe<uint32_t>> Values() const;

  bool AvecLookupInverse() const { return FAvecLookupInverse; }
  // Slots in use, live and freed.
  int32_t NbAssocs() const { return FNbAssocs; }

private:
  bool ChercherCle(const String& ACle, size_t& APosition) const;
  size_t PositionValeur(uint32_t ASlot, const std::vector<uint32_t>& AIndex) const;
  uint32_t SlotDeIndice(int32_t AIndice) const;

  Detail::TTableauPartage<TypeAssocMapping> FAssocs;
  Detail::TTableauPartage<uint32_t> FTrous;
  Detail::TTableauPartage<uint32_t> FIndexParCle;
  Detail::TTableauPartage<uint32_t> FIndexParValeur;
  int32_t FNbAssocs = 0;
  int32_t FNbAssocsIndexees = 0;
  bool FAvecLookupInverse = false;
};

} // namespace Quorlin
