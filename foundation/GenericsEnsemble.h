// TypeEnsemble<T>: a set record kept sorted and free of duplicates under its
// class comparer.  Records copy cheaply (they share their array) and never see
// each other's changes (copy on write).
#pragma once

#include "foundation/GenericsCommun.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace Quorlin {

template <class T> class TypeEnsemble : public TBaseListeEnsemble<T> {
  using Base = TBaseListeEnsemble<T>;
  using Base::FNombre;
  using Base::FElements;

public:
  using TypeComparateur = TypeFoncComparaison<T>;

  // Bulk filling sorts and merges from this many values on; inserting one by
  // one stays cheaper below it, more so for elements that are costly to move.
  static constexpr size_t SeuilAffectation = std::is_trivially_copyable_v<T> ? 60 : 3000;

  TypeEnsemble() = default;
  TypeEnsemble(std::initializer_list<T> AValeurs) { Affecter(AValeurs); }
  TypeEnsemble(const TypeEnsemble&) = default;
  TypeEnsemble& operator=(const TypeEnsemble&) = default;
  TypeEnsemble(TypeEnsemble&&) noexcept = default;
  TypeEnsemble& operator=(TypeEnsemble&&) noexcept = default;

  // The class comparer may be replaced once, at start-up.
  static void DefinirComparateur(TypeComparateur AComparateur) {
    if (FComparateurAffecte) ErreurComparateurReaffecte();
    if (!AComparateur) ErreurArgumentNonValide();
    FComparateur = AComparateur;
    FComparateurAffecte = true;
  }
  static TypeComparateur Comparateur() noexcept { return FComparateur; }

  void Vider() noexcept { Base::ViderElements(); }

  // Binary search from ADebut: true and the position of the equal element, or
  // false and the position where the value would go.
  bool Rechercher(const T& AValeur, int32_t& APosition, int32_t ADebut = 0) const {
    if (ADebut < 0 || ADebut > FNombre) ErreurEtendue();
    const T* d = FElements.Donnees();
    int32_t bas = ADebut, haut = FNombre - 1;
    while (haut >= bas) {
      int32_t milieu = bas + (haut - bas) / 2;
      int32_t c = FComparateur(d[milieu], AValeur);
      if (c < 0) {
        bas = milieu + 1;
      } else if (c > 0) {
        haut = milieu - 1;
      } else {
        APosition = milieu;
        return true;
      }
    }
    APosition = bas;
    return false;
  }

  // Inserts the value unless an equal one is there; true when inserted.
  bool Ajouter(T AValeur) {
    Base::VerifierCoherence();
    int32_t position = FNombre;
    if (FNombre > 0 && FComparateur(AValeur, FElements.Donnees()[FNombre - 1]) <= 0 &&
        Rechercher(AValeur, position, 0))
      return false;
    InsererA(position, std::move(AValeur));
    return true;
  }

  // The content becomes the distinct values given.
  void Affecter(std::span<const T> AValeurs) {
    const size_t n = AValeurs.size();
    auto ancien = FElements.Partage();  // AValeurs may lie in it
    if (n < SeuilAffectation) {
      FNombre = 0;
      auto t = std::make_shared<std::vector<T>>();
      t->reserve(n);
      FElements.Remplacer(std::move(t));
      for (const T& v : AValeurs) Ajouter(v);
      return;
    }
    auto t = std::make_shared<std::vector<T>>(AValeurs.begin(), AValeurs.end());
    // Stable, so that of equal values the first given is kept, as when
    // inserting one by one.
    std::stable_sort(t->begin(), t->end(), [](const T& a, const T& b) { return FComparateur(a, b) < 0; });
    t->erase(std::unique(t->begin(), t->end(), [](const T& a, const T& b) { return FComparateur(a, b) == 0; }),
             t->end());
    FNombre = static_cast<int32_t>(t->size());
    FElements.Remplacer(std::move(t));
  }
  void Affecter(std::initializer_list<T> AValeurs) {
    Affecter(std::span<const T>(AValeurs.begin(), AValeurs.size()));
  }

  void AjouterTableau(std::span<const T> AValeurs) {
    TypeEnsemble autres;
    autres.Affecter(AValeurs);
    AjouterEnsemble(autres);
  }
  void AjouterTableau(std::initializer_list<T> AValeurs) {
    AjouterTableau(std::span<const T>(AValeurs.begin(), AValeurs.size()));
  }

  // This record becomes the union of the two sets.
  void Union(const TypeEnsemble& AEnsemble1, const TypeEnsemble& AEnsemble2) {
    if (AEnsemble2.FNombre == 0) {
      *this = AEnsemble1;
      return;
    }
    if (AEnsemble1.FNombre == 0) {
      *this = AEnsemble2;
      return;
    }
    // Held here so that either may be this record.
    TypeEnsemble e1(AEnsemble1), e2(AEnsemble2);
    const T *a = e1.begin(), *fa = e1.end(), *b = e2.begin(), *fb = e2.end();
    auto t = std::make_shared<std::vector<T>>();
    t->reserve(static_cast<size_t>(e1.FNombre) + static_cast<size_t>(e2.FNombre));
    while (a != fa && b != fb) {
      int32_t c = FComparateur(*a, *b);
      if (c < 0) {
        t->push_back(*a++);
      } else if (c > 0) {
        t->push_back(*b++);
      } else {
        t->push_back(*a++);
        ++b;
      }
    }
    t->insert(t->end(), a, fa);
    t->insert(t->end(), b, fb);
    FNombre = static_cast<int32_t>(t->size());
    FElements.Remplacer(std::move(t));
  }

  // Union in place; how many elements were added.
  int32_t AjouterEnsemble(const TypeEnsemble& AEnsemble) {
    const int32_t avant = FNombre;
    if (AEnsemble.FNombre == 0) return 0;
    if (FNombre > 0 && FComparateur(*AEnsemble.begin(), FElements.Donnees()[FNombre - 1]) > 0) {
      // Everything goes after the last element: no merge needed.
      TypeEnsemble source(AEnsemble);
      std::vector<T>& t = Base::Ecrire(static_cast<size_t>(source.FNombre));
      t.insert(t.end(), source.begin(), source.end());
      FNombre = static_cast<int32_t>(t.size());
    } else {
      Union(*this, AEnsemble);
    }
    return FNombre - avant;
  }

  bool Contient(const T& AValeur) const {
    Base::VerifierCoherence();
    int32_t position;
    return FNombre > 0 && Rechercher(AValeur, position, 0);
  }
  bool ContientUnDe(std::span<const T> AValeurs) const {
    for (const T& v : AValeurs)
      if (Contient(v)) return true;
    return false;
  }
  bool ContientUnDe(std::initializer_list<T> AValeurs) const {
    return ContientUnDe(std::span<const T>(AValeurs.begin(), AValeurs.size()));
  }

  // Removes the value; true when it was there.
  bool Retirer(const T& AValeur) {
    Base::VerifierCoherence();
    int32_t position;
    if (FNombre == 0 || !Rechercher(AValeur, position, 0)) return false;
    Base::ExtraireA(position);
    return true;
  }

  T Extraire(int32_t AIndice) {
    Base::NormaliserIndice(AIndice, false);
    Base::VerifierIndice(AIndice);
    return Base::ExtraireA(AIndice);
  }

  void SupprimerA(int32_t AIndice) {
    Base::VerifierIndice(AIndice);
    Base::ExtraireA(AIndice);
  }

private:
  void InsererA(int32_t APosition, T&& AValeur) {
    if (APosition < 0 || APosition > FNombre) ErreurEtendue();
    std::vector<T>& t = Base::Ecrire(1);
    t.insert(t.begin() + APosition, std::move(AValeur));
    ++FNombre;
  }

  static inline TypeComparateur FComparateur = ComparateurInitial<T>();
  static inline bool FComparateurAffecte = false;
};

extern template class TypeEnsemble<String>;
extern template class TypeEnsemble<int32_t>;
extern template class TypeEnsemble<uint32_t>;
extern template class TypeEnsemble<TGUID>;

} // namespace Quorlin
