// What the list and set records share: the default ordering of element types,
// their messages, and the shared element array written through copy on write.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(GenericsCommun, RS_ErreurInitialisation, u"Initialisation manquante")
QL_RESSOURCE(GenericsCommun, RS_ErreurNonReaffectable, u"Réaffectation double non autorisée")
// The run time's own texts for a bad index and a bad argument.
QL_RESSOURCE(GenericsCommun, RS_ErreurEtendue, u"Erreur de vérification d'étendue")
QL_RESSOURCE(GenericsCommun, RS_ArgumentNonValide, u"Argument non valide")

// Three-way comparison of two elements: negative, 0, positive.
template <class T> using TypeFoncComparaison = int32_t (*)(const T&, const T&);

// The system's locale-aware, case-sensitive comparison in the user's default
// locale; the initial ordering of lists and sets of strings.
int32_t ComparerChainesLocale(const String& A, const String& B);

namespace Detail {
template <class T> struct TEstRef : std::false_type {};
template <class I> struct TEstRef<TRef<I>> : std::true_type {};
} // namespace Detail

// Default ordering of an element type: object, class and interface references
// by address, GUIDs byte by byte as they lie in memory, anything else by its
// natural order.
template <class T> struct TComparerObjetsParRefs {
  static int32_t Default(const T& A, const T& B) {
    if constexpr (std::is_pointer_v<T>) {
      std::less<T> inf;
      return inf(A, B) ? -1 : inf(B, A) ? 1 : 0;
    } else if constexpr (Detail::TEstRef<T>::value) {
      return TComparerObjetsParRefs<decltype(A.Get())>::Default(A.Get(), B.Get());
    } else if constexpr (std::is_same_v<T, TGUID>) {
      auto a = A.Octets(), b = B.Octets();
      int r = std::memcmp(a.data(), b.data(), a.size());
      return r < 0 ? -1 : r > 0 ? 1 : 0;
    } else {
      return A < B ? -1 : B < A ? 1 : 0;
    }
  }
};

// Initial class comparer of an instantiation: strings are ordered as the user
// expects to read them, everything else by the default ordering.
template <class T> constexpr TypeFoncComparaison<T> ComparateurInitial() {
  if constexpr (std::is_same_v<T, String>) return &ComparerChainesLocale;
  else return &TComparerObjetsParRefs<T>::Default;
}

[[noreturn]] void ErreurEtendue();
[[noreturn]] void ErreurArgumentNonValide();
[[noreturn]] void ErreurInitialisationManquante();
[[noreturn]] void ErreurComparateurReaffecte();

// Growth of an element array holding ANombre elements (or about to).
inline size_t CapaciteApresCroissance(size_t ANombre) {
  return ANombre <= 7 ? 8 : ANombre + ANombre / 2;
}

namespace Detail {

// Element array shared between copies of a record.  Only the first ANombre
// entries belong to the record that asks; the array may be longer when it was
// shared with a record that held more.  Writers go through Ecrire, which makes
// the array private first, so copies never see each other's changes.
template <class E> class TTableauPartage {
public:
  bool EstNil() const noexcept { return !FTableau; }
  const E* Donnees() const noexcept { return FTableau ? FTableau->data() : nullptr; }
  const std::shared_ptr<std::vector<E>>& Partage() const noexcept { return FTableau; }
  bool EstUnique() const noexcept { return FTableau && FTableau.use_count() == 1; }

  // The array private to this record and exactly ANombre long, with room for
  // AAjout more elements (grown by half when short).
  std::vector<E>& Ecrire(size_t ANombre, size_t AAjout = 0) {
    if (!FTableau) {
      FTableau = std::make_shared<std::vector<E>>();
    } else if (FTableau.use_count() > 1) {
      auto copie = std::make_shared<std::vector<E>>();
      copie->reserve(AAjout ? Capacite(ANombre, AAjout) : ANombre);
      copie->insert(copie->end(), FTableau->begin(), FTableau->begin() + ANombre);
      FTableau = std::move(copie);
      return *FTableau;
    } else if (FTableau->size() > ANombre) {
      FTableau->erase(FTableau->begin() + ANombre, FTableau->end());
    }
    if (FTableau->capacity() < ANombre + AAjout) FTableau->reserve(Capacite(ANombre, AAjout));
    return *FTableau;
  }

  // Drops the elements without giving the memory back.
  void Vider() {
    if (EstUnique()) FTableau->clear();
  }
  void Remplacer(std::shared_ptr<std::vector<E>> ATableau) noexcept { FTableau = std::move(ATableau); }

private:
  // A single append grows from the count, a bulk one from the count it needs.
  static size_t Capacite(size_t ANombre, size_t AAjout) {
    return std::max(ANombre + AAjout, CapaciteApresCroissance(AAjout == 1 ? ANombre : ANombre + AAjout));
  }
  std::shared_ptr<std::vector<E>> FTableau;
};

} // namespace Detail

// State and operations common to the list and set records: the count and the
// shared element array.  Copying a record shares the array; moving one leaves
// the source empty.
template <class T> class TBaseListeEnsemble {
public:
  // Walks the elements as they were when it was made: writers copy a shared
  // array first, and the iterator holds a share.
  class TIterateurFwd {
  public:
    bool EstValide() const noexcept { return FIndice != FNombre; }
    const T& Suivant() noexcept { return (*FElements)[FIndice++]; }

  private:
    friend class TBaseListeEnsemble;
    TIterateurFwd(std::shared_ptr<const std::vector<T>> AElements, int32_t ANombre)
        : FElements(std::move(AElements)), FNombre(ANombre) {}
    std::shared_ptr<const std::vector<T>> FElements;
    int32_t FNombre;
    int32_t FIndice = 0;
  };

  TBaseListeEnsemble() = default;
  TBaseListeEnsemble(const TBaseListeEnsemble&) = default;
  TBaseListeEnsemble& operator=(const TBaseListeEnsemble&) = default;
  TBaseListeEnsemble(TBaseListeEnsemble&& A) noexcept
      : FNombre(std::exchange(A.FNombre, 0)), FElements(std::move(A.FElements)) {}
  TBaseListeEnsemble& operator=(TBaseListeEnsemble&& A) noexcept {
    if (this != &A) {
      FNombre = std::exchange(A.FNombre, 0);
      FElements = std::move(A.FElements);
    }
    return *this;
  }

  int32_t Nombre() const noexcept { return FNombre; }
  bool EstVide() const noexcept { return FNombre == 0; }

  // A negative index counts from the end (-1 is the last element); with
  // AFinSiZero, 0 stands for the end.
  void NormaliserIndice(int32_t& AIndice, bool AFinSiZero) const noexcept {
    if (AIndice < 0) AIndice += FNombre;
    else if (AFinSiZero && AIndice == 0) AIndice = FNombre;
  }
  void VerifierCoherence() const {
    if (FNombre != 0 && FElements.EstNil()) ErreurInitialisationManquante();
  }
  const T& GetElement(int32_t AIndice) const {
    NormaliserIndice(AIndice, false);
    VerifierIndice(AIndice);
    return FElements.Donnees()[AIndice];
  }
  const T& operator[](int32_t AIndice) const { return GetElement(AIndice); }
  TIterateurFwd GetIterateurFwd() const { return TIterateurFwd(FElements.Partage(), FNombre); }
  // Range-for over the current elements; any write invalidates these.
  const T* begin() const noexcept { return FElements.Donnees(); }
  const T* end() const noexcept { return FElements.Donnees() + FNombre; }

  // A private copy of the elements, exactly Nombre() long.
  std::vector<T> VersTableau() const {
    const T* d = FElements.Donnees();
    return d ? std::vector<T>(d, d + FNombre) : std::vector<T>();
  }

protected:
  void VerifierIndice(int32_t AIndice) const {
    if (AIndice < 0 || AIndice >= FNombre) ErreurEtendue();
  }
  std::vector<T>& Ecrire(size_t AAjout = 0) { return FElements.Ecrire(static_cast<size_t>(FNombre), AAjout); }
  void ViderElements() noexcept {
    FNombre = 0;
    FElements.Vider();
  }
  T ExtraireA(int32_t AIndice) {
    std::vector<T>& t = Ecrire();
    T r = std::move(t[AIndice]);
    t.erase(t.begin() + AIndice);
    --FNombre;
    return r;
  }
  // True when the address lies inside this record's array (a value passed in
  // that would move when the array grows).
  bool EstInterne(const T* AAdresse) const noexcept {
    const T* d = FElements.Donnees();
    if (!d) return false;
    std::less<const T*> inf;
    return !inf(AAdresse, d) && inf(AAdresse, d + FElements.Partage()->size());
  }

  int32_t FNombre = 0;
  Detail::TTableauPartage<T> FElements;
};

} // namespace Quorlin
