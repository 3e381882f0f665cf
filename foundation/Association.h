// Sorted maps from a key to a value, with a default value standing for every
// absent key, optional ownership of the values and an optional reverse index
// from value to key.  Couples keep their slot for life and freed slots are
// reused, so only the 32-bit index arrays move on insertion and removal.
//
// An owning association frees a value when its last couple goes (removal,
// replacement by another value, Vider).  Without the reverse index it cannot
// tell that another couple holds the same value: such an association must not
// hold one object under two keys.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace Quorlin {

template <class K, class V> class TAssociationBase : public TObjetInterfacable {
public:
  ~TAssociationBase() override {
    try {
      Vider();
    } catch (...) {
      // A value that refused to be freed stays allocated.
    }
  }

  bool ContientClef(const K& AClef) const {
    size_t position;
    return ChercherClef(AClef, position);
  }
  int32_t NombreClefs() const { return FNbCouples; }

  // Keys in ascending order.
  bool PremiereClef(K& AClef) {
    FPositionClef = -1;
    return ClefSuivante(AClef);
  }
  bool ClefSuivante(K& AClef) {
    if (FPositionClef + 1 >= FNbCouples) {
      FPositionClef = -1;
      return false;
    }
    ++FPositionClef;
    AClef = FCouples[FIndexClefs[FPositionClef]].first;
    return true;
  }
  // Distinct values in ascending order; only with the reverse index.
  bool PremiereValeur(V& AValeur) {
    FPositionValeur = -1;
    return ValeurSuivante(AValeur);
  }
  bool ValeurSuivante(V& AValeur) {
    if (!FLookupInverse) return false;
    int32_t i = FPositionValeur + 1;
    // Skip the couples holding the value given last.
    if (FPositionValeur >= 0)
      while (i < FNbCouples && !Inf(FCouples[FIndexValeurs[FPositionValeur]].second, FCouples[FIndexValeurs[i]].second))
        ++i;
    if (i >= FNbCouples) {
      FPositionValeur = -1;
      return false;
    }
    FPositionValeur = i;
    AValeur = FCouples[FIndexValeurs[i]].second;
    return true;
  }

  // Removes every couple, freeing owned values once each.
  void Vider() {
    std::vector<V> aLiberer;
    if (FProprietaire) {
      if (FLookupInverse) {
        for (int32_t i = 0; i < FNbCouples; ++i) {
          const V& v = FCouples[FIndexValeurs[i]].second;
          if (aLiberer.empty() || aLiberer.back() != v) aLiberer.push_back(v);
        }
      } else {
        for (auto& c : FCouples)
          if (c.second != FValeurDefaut) aLiberer.push_back(c.second);
      }
    }
    FCouples.clear();
    FSlotsLibres.clear();
    FIndexClefs.clear();
    FIndexValeurs.clear();
    FNbCouples = 0;
    FPositionClef = -1;
    FPositionValeur = -1;
    // The association is consistent before any value is freed; a value that
    // refuses does not keep the others.
    std::exception_ptr erreur;
    for (V& v : aLiberer) {
      try {
        LibererValeur(v);
      } catch (...) {
        if (!erreur) erreur = std::current_exception();
      }
    }
    if (erreur) std::rethrow_exception(erreur);
  }

protected:
  TAssociationBase(V AValeurDefaut, bool AProprietaire, bool ALookupInverse)
      : FValeurDefaut(std::move(AValeurDefaut)), FProprietaire(AProprietaire), FLookupInverse(ALookupInverse) {}

  virtual void LibererValeur(V& /*AValeur*/) {}

  const V& Get(const K& AClef) const {
    size_t position;
    return ChercherClef(AClef, position) ? FCouples[FIndexClefs[position]].second : FValeurDefaut;
  }

  void Set(const K& AClef, const V& AValeur) {
    size_t position;
    const bool present = ChercherClef(AClef, position);
    if (AValeur == FValeurDefaut) {
      if (present) Retirer(position);
      return;
    }
    if (!present) {
      uint32_t slot;
      if (!FSlotsLibres.empty()) {
        slot = FSlotsLibres.back();
        FSlotsLibres.pop_back();
        FCouples[slot] = {AClef, AValeur};
      } else {
        slot = static_cast<uint32_t>(FCouples.size());
        FCouples.emplace_back(AClef, AValeur);
      }
      FIndexClefs.insert(FIndexClefs.begin() + position, slot);
      if (FLookupInverse) FIndexValeurs.insert(FIndexValeurs.begin() + PositionValeur(slot), slot);
      ++FNbCouples;
      return;
    }
    const uint32_t slot = FIndexClefs[position];
    if (FCouples[slot].second == AValeur) return;
    // The key keeps its place in the key index; only the value index moves.
    if (FLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionValeur(slot));
    V ancienne = std::exchange(FCouples[slot].second, AValeur);
    if (FLookupInverse) FIndexValeurs.insert(FIndexValeurs.begin() + PositionValeur(slot), slot);
    if (FProprietaire && !EncoreDetenue(ancienne)) LibererValeur(ancienne);
  }

private:
  static bool Inf(const K& A, const K& B) { return A < B; }
  // A template, so that the two overloads never have the same signature when
  // keys and values are of one type.
  template <class W = V>
    requires(!std::is_same_v<K, W>)
  static bool Inf(const W& A, const W& B) { return std::less<W>()(A, B); }

  // Binary search in the key index: found and its position, or the insertion point.
  bool ChercherClef(const K& AClef, size_t& APosition) const {
    auto fin = FIndexClefs.begin() + FNbCouples;
    auto it = std::lower_bound(FIndexClefs.begin(), fin, AClef,
                               [this](uint32_t s, const K& c) { return Inf(FCouples[s].first, c); });
    APosition = static_cast<size_t>(it - FIndexClefs.begin());
    return it != fin && !Inf(AClef, FCouples[*it].first);
  }
  // Position of a slot's couple in the value index, ordered by (value, key):
  // where it is, or where it goes.
  size_t PositionValeur(uint32_t ASlot) const {
    const auto& c = FCouples[ASlot];
    auto it = std::lower_bound(FIndexValeurs.begin(), FIndexValeurs.end(), ASlot, [this, &c](uint32_t s, uint32_t) {
      const auto& d = FCouples[s];
      return Inf(d.second, c.second) || (!Inf(c.second, d.second) && Inf(d.first, c.first));
    });
    return static_cast<size_t>(it - FIndexValeurs.begin());
  }
  bool EncoreDetenue(const V& AValeur) const {
    if (!FLookupInverse) return false;
    auto it = std::lower_bound(FIndexValeurs.begin(), FIndexValeurs.end(), AValeur,
                               [this](uint32_t s, const V& v) { return Inf(FCouples[s].second, v); });
    return it != FIndexValeurs.end() && !Inf(AValeur, FCouples[*it].second);
  }

  void Retirer(size_t APosition) {
    const uint32_t slot = FIndexClefs[APosition];
    if (FLookupInverse) FIndexValeurs.erase(FIndexValeurs.begin() + PositionValeur(slot));
    FIndexClefs.erase(FIndexClefs.begin() + APosition);
    V valeur = std::exchange(FCouples[slot].second, FValeurDefaut);
    FCouples[slot].first = K();
    FSlotsLibres.push_back(slot);
    --FNbCouples;
    if (FProprietaire && valeur != FValeurDefaut && !EncoreDetenue(valeur)) LibererValeur(valeur);
  }

  std::vector<std::pair<K, V>> FCouples;
  std::vector<uint32_t> FSlotsLibres;
  std::vector<uint32_t> FIndexClefs;
  std::vector<uint32_t> FIndexValeurs;
  int32_t FNbCouples = 0;
  int32_t FPositionClef = -1;
  int32_t FPositionValeur = -1;
  V FValeurDefaut;
  bool FProprietaire;
  bool FLookupInverse;
};

// 32-bit unsigned keys to 32-bit unsigned values.
class TAssociationCardinalCardinal_BASE : public TAssociationBase<uint32_t, uint32_t> {
  QL_CLASSE(TAssociationCardinalCardinal_BASE, TObjetInterfacable)
public:
  uint32_t GetValeur(uint32_t AClef) const { return Get(AClef); }
  // The default value removes the key.
  void SetValeur(uint32_t AClef, uint32_t AValeur) { Set(AClef, AValeur); }

protected:
  using TAssociationBase::TAssociationBase;
};

class TAssociationCardinalCardinal : public TAssociationCardinalCardinal_BASE {
  QL_CLASSE(TAssociationCardinalCardinal, TAssociationCardinalCardinal_BASE)
public:
  explicit TAssociationCardinalCardinal(uint32_t AValeurDefaut = 0, bool ALookupInverse = false)
      : TAssociationCardinalCardinal_BASE(AValeurDefaut, false, ALookupInverse) {}
};

// Strings (ordinal, case-sensitive) to objects, compared by address.
class TAssociationStringObject_BASE : public TAssociationBase<String, TObjet*> {
  QL_CLASSE(TAssociationStringObject_BASE, TObjetInterfacable)
public:
  TObjet* GetObjet(const String& AClef) const { return Get(AClef); }
  // nullptr removes the key.
  void SetObjet(const String& AClef, TObjet* AValeur) { Set(AClef, AValeur); }

protected:
  using TAssociationBase::TAssociationBase;
};

class TAssociationStringObject : public TAssociationStringObject_BASE {
  QL_CLASSE(TAssociationStringObject, TAssociationStringObject_BASE)
public:
  explicit TAssociationStringObject(bool AProprietaire = false, bool ALookupInverse = false)
      : TAssociationStringObject_BASE(nullptr, AProprietaire, ALookupInverse) {}
  // The base's destructor no longer reaches the override that frees objects.
  ~TAssociationStringObject() override;

protected:
  void LibererValeur(TObjet*& AValeur) override;
};

extern template class TAssociationBase<uint32_t, uint32_t>;
extern template class TAssociationBase<String, TObjet*>;

} // namespace Quorlin
