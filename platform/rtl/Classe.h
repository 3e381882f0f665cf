// Class references: every class of the system that is named, created from its
// name or tested for its kind at run time carries a TClasse descriptor.
//
//   class TFoo : public TBar {
//     QL_CLASSE(TFoo, TBar)
//   ...
//
// TFoo::Classe() is the class reference, obj.ClasseDe() the class of an object.
// When the class is default-constructible the descriptor can also create one
// (the run time's virtual constructor without arguments).
#pragma once

#include "platform/rtl/Chaine.h"

#include <type_traits>
#include <utility>

namespace Quorlin {

class TObjet;

namespace Detail {
void AcheverCreation(TObjet* AObjet);
} // namespace Detail

class TClasse {
public:
  using TFabrique = TObjet* (*)();
  TClasse(const char16_t* ANom, const TClasse* AParent, TFabrique AFabrique)
      : FNom(ANom), FParent(AParent), FFabrique(AFabrique) {}
  TClasse(const TClasse&) = delete;
  TClasse& operator=(const TClasse&) = delete;

  StringView ClassName() const { return FNom; }
  const TClasse* ClassParent() const { return FParent; }
  bool InheritsFrom(const TClasse& AClasse) const {
    for (const TClasse* c = this; c; c = c->FParent)
      if (c == &AClasse) return true;
    return false;
  }
  bool PeutCreer() const { return FFabrique != nullptr; }
  // New instance through the default constructor; nullptr when the class has none.
  TObjet* Creer() const { return FFabrique ? FFabrique() : nullptr; }

private:
  const char16_t* FNom;
  const TClasse* FParent;
  TFabrique FFabrique;
};

namespace Detail {
template <class T> TObjet* FabriquerParDefaut() {
  T* p = new T();
  AcheverCreation(p);
  return p;
}
template <class T> constexpr TClasse::TFabrique FabriqueDe() {
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return &FabriquerParDefaut<T>;
  else
    return nullptr;
}
} // namespace Detail

// Root of the classes that carry a descriptor.
class TObjet {
public:
  virtual ~TObjet() = default;
  static const TClasse& Classe() {
    static const TClasse c(u"TObject", nullptr, nullptr);
    return c;
  }
  virtual const TClasse& ClasseDe() const { return Classe(); }
  // Runs once the most derived constructor has finished, when the object was
  // made with Nouveau<T>() or by its class reference.
  virtual void AfterConstruction() {}
  StringView ClassName() const { return ClasseDe().ClassName(); }
  bool InheritsFrom(const TClasse& AClasse) const { return ClasseDe().InheritsFrom(AClasse); }

protected:
  // The last step of Nouveau<T>() and of the class references: when
  // AfterConstruction raises, the object is destroyed, as nobody else will
  // ever get it, and the exception goes on.
  virtual void AcheverCreation() {
    try {
      AfterConstruction();
    } catch (...) {
      delete this;
      throw;
    }
  }

private:
  friend void Detail::AcheverCreation(TObjet* AObjet);
};

inline void Detail::AcheverCreation(TObjet* AObjet) { AObjet->AcheverCreation(); }

// The run time's T.Create(...): construction followed by AfterConstruction.
// Objects of the system are always made this way.
template <class T, class... A> T* Nouveau(A&&... AArgs) {
  T* p = new T(std::forward<A>(AArgs)...);
  Detail::AcheverCreation(p);
  return p;
}

// Instance-of test on the class references (the run time's `is`).
template <class T> bool Est(const TObjet* AObjet) {
  return AObjet && AObjet->ClasseDe().InheritsFrom(T::Classe());
}

} // namespace Quorlin

#define QL_CLASSE(NomClasse, NomParent)                                              \
public:                                                                              \
  using TClasseParente = NomParent;                                                  \
  static const ::Quorlin::TClasse& Classe() {                                        \
    static const ::Quorlin::TClasse c(u## #NomClasse, &NomParent::Classe(),          \
                                      ::Quorlin::Detail::FabriqueDe<NomClasse>());   \
    return c;                                                                        \
  }                                                                                  \
  const ::Quorlin::TClasse& ClasseDe() const override { return Classe(); }          \
                                                                                     \
private:
