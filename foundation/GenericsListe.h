// TypeListe<T>: a growable list record that remembers whether its elements are
// still in ascending order, so that searches in a sorted list are binary.
// Records copy cheaply (they share their array) and never see each other's
// changes (copy on write).
#pragma once

#include "foundation/GenericsCommun.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <span>

namespace Quorlin {

template <class T> class TypeListe : public TBaseListeEnsemble<T> {
  using Base = TBaseListeEnsemble<T>;
  using Base::FNombre;
  using Base::FElements;

public:
  using TypeComparateur = TypeFoncComparaison<T>;
  // A sort order given for one sort; may hold state, unlike the class comparer.
  using TypeComparateurTri = std::function<int32_t(const T&, const T&)>;

  TypeListe() = default;
  TypeListe(std::initializer_list<T> AValeurs) { AjouterTableau(AValeurs); }
  TypeListe(const TypeListe&) = default;
  TypeListe& operator=(const TypeListe&) = default;
  TypeListe(TypeListe&& A) noexcept : Base(std::move(A)), FNonTrie(std::exchange(A.FNonTrie, false)) {}
  TypeListe& operator=(TypeListe&& A) noexcept {
    if (this != &A) {
      Base::operator=(std::move(A));
      FNonTrie = std::exchange(A.FNonTrie, false);
    }
    return *this;
  }

  // The class comparer may be replaced once, at start-up.
  static void DefinirComparateur(TypeComparateur AComparateur) {
    if (FComparateurAffecte) ErreurComparateurReaffecte();
    if (!AComparateur) ErreurArgumentNonValide();
    FComparateur = AComparateur;
    FComparateurAffecte = true;
  }
  static TypeComparateur Comparateur() noexcept { return FComparateur; }

  bool NonTrie() const noexcept { return FNonTrie; }

  void Vider() noexcept {
    Base::ViderElements();
    FNonTrie = false;
  }

  void Ajouter(T AValeur) {
    Base::VerifierCoherence();
    std::vector<T>& t = Base::Ecrire(1);
    t.push_back(std::move(AValeur));
    ++FNombre;
    NoterDernier(t);
  }

  void AjouterTableau(std::span<const T> AValeurs) {
    Base::VerifierCoherence();
    if (AValeurs.empty()) return;
    if (Base::EstInterne(AValeurs.data())) {
      std::vector<T> copie(AValeurs.begin(), AValeurs.end());
      AjouterTableau(std::span<const T>(copie));
      return;
    }
    std::vector<T>& t = Base::Ecrire(AValeurs.size());
    for (const T& v : AValeurs) {
      t.push_back(v);
      ++FNombre;
      NoterDernier(t);
    }
  }
  void AjouterTableau(std::initializer_list<T> AValeurs) {
    AjouterTableau(std::span<const T>(AValeurs.begin(), AValeurs.size()));
  }
  void AjouterListe(const TypeListe& AListe) {
    TypeListe source(AListe);  // keeps the array alive when AListe is this list
    AjouterTableau(std::span<const T>(source.begin(), static_cast<size_t>(source.Nombre())));
  }

  // The elements become a copy of the array, which is not assumed sorted.
  void AffecterTableau(std::span<const T> ATableau) {
    AffecterTableau(std::vector<T>(ATableau.begin(), ATableau.end()));
  }
  void AffecterTableau(std::vector<T>&& ATableau) {
    FNombre = static_cast<int32_t>(ATableau.size());
    FElements.Remplacer(std::make_shared<std::vector<T>>(std::move(ATableau)));
    FNonTrie = true;
  }

  // Index of the first equal element, or -(Nombre()+1).
  int32_t IndiceDe(const T& AValeur) const {
    Base::VerifierCoherence();
    const T* d = FElements.Donnees();
    if (FNonTrie || FNombre < 8) {
      for (int32_t i = 0; i < FNombre; ++i)
        if (FComparateur(d[i], AValeur) == 0) return i;
    } else {
      int32_t bas = 0, haut = FNombre - 1;
      bool trouve = false;
      while (bas <= haut) {
        int32_t milieu = bas + (haut - bas) / 2;
        int32_t c = FComparateur(d[milieu], AValeur);
        if (c < 0) {
          bas = milieu + 1;
        } else {
          trouve = trouve || c == 0;
          haut = milieu - 1;
        }
      }
      if (trouve) return bas;
    }
    return -(FNombre + 1);
  }
  int32_t DernierIndiceDe(const T& AValeur) const {
    Base::VerifierCoherence();
    const T* d = FElements.Donnees();
    for (int32_t i = FNombre - 1; i >= 0; --i)
      if (FComparateur(d[i], AValeur) == 0) return i;
    return -(FNombre + 1);
  }
  bool Contient(const T& AValeur) const { return IndiceDe(AValeur) >= 0; }

  // Removes the first (or last) equal element; its former index, negative when none.
  int32_t Supprimer(const T& AValeur, bool ADepuisLaFin = false) {
    int32_t i = ADepuisLaFin ? DernierIndiceDe(AValeur) : IndiceDe(AValeur);
    if (i >= 0) Base::ExtraireA(i);
    return i;
  }

  // Removes every equal element; how many were removed.
  int32_t SupprimerTous(const T& AValeur) {
    Base::VerifierCoherence();
    const T* d = FElements.Donnees();
    int32_t premier = 0;
    while (premier < FNombre && FComparateur(d[premier], AValeur) != 0) ++premier;
    if (premier == FNombre) {
      FNonTrie = false;
      for (int32_t i = 1; i < FNombre && !FNonTrie; ++i) FNonTrie = FComparateur(d[i], d[i - 1]) < 0;
      return 0;
    }
    T valeur(AValeur);  // AValeur may be one of the elements moved below
    std::vector<T>& t = Base::Ecrire();
    bool nonTrie = false;
    size_t garde = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (FComparateur(t[i], valeur) == 0) continue;
      if (garde != i) t[garde] = std::move(t[i]);
      if (!nonTrie && garde > 0 && FComparateur(t[garde], t[garde - 1]) < 0) nonTrie = true;
      ++garde;
    }
    int32_t supprimes = FNombre - static_cast<int32_t>(garde);
    t.erase(t.begin() + garde, t.end());
    FNombre = static_cast<int32_t>(garde);
    FNonTrie = nonTrie;
    return supprimes;
  }

  T Extraire(int32_t AIndice) {
    Base::NormaliserIndice(AIndice, false);
    Base::VerifierIndice(AIndice);
    return Base::ExtraireA(AIndice);
  }

  // Removes ANombre elements from AIndice on; the range must lie inside the list.
  void SupprimerPlage(int32_t AIndice, int32_t ANombre) {
    Base::VerifierIndice(AIndice);
    if (ANombre <= 0) ErreurArgumentNonValide();
    if (ANombre > FNombre - AIndice) ErreurEtendue();
    std::vector<T>& t = Base::Ecrire();
    t.erase(t.begin() + AIndice, t.begin() + AIndice + ANombre);
    FNombre -= ANombre;
  }

  // Sorts with AComparateur, or with the class comparer when none is given (a
  // list known to be in order is then left alone).  After a sort with another
  // order the list no longer counts as sorted for searches.
  void Trier(const TypeComparateurTri& AComparateur = nullptr) {
    if (FNombre <= 1 || !(FNonTrie || AComparateur)) return;
    std::vector<T>& t = Base::Ecrire();
    // A merge sort: an inconsistent comparer gives a wrong order, never a
    // read outside the array.
    if (AComparateur)
      std::stable_sort(t.begin(), t.end(), [&](const T& a, const T& b) { return AComparateur(a, b) < 0; });
    else
      std::stable_sort(t.begin(), t.end(), [](const T& a, const T& b) { return FComparateur(a, b) < 0; });
    FNonTrie = bool(AComparateur);
  }

  // The record's own array cut to Nombre(), without a copy when possible; valid
  // until the next write through this record.
  const std::vector<T>& Tableau() {
    static const std::vector<T> vide;
    if (FElements.EstNil()) return vide;
    if (FElements.Partage()->size() != static_cast<size_t>(FNombre)) Base::Ecrire();
    return *FElements.Partage();
  }
  // Gives back the room beyond Nombre().
  void Compacter() {
    if (FElements.EstNil()) return;
    std::vector<T>& t = Base::Ecrire();
    if (t.capacity() > t.size()) t.shrink_to_fit();
  }

private:
  void NoterDernier(const std::vector<T>& t) {
    if (!FNonTrie && FNombre >= 2 && FComparateur(t[FNombre - 1], t[FNombre - 2]) < 0) FNonTrie = true;
  }

  bool FNonTrie = false;

  static inline TypeComparateur FComparateur = ComparateurInitial<T>();
  static inline bool FComparateurAffecte = false;
};

extern template class TypeListe<String>;
extern template class TypeListe<int32_t>;
extern template class TypeListe<uint32_t>;

} // namespace Quorlin
