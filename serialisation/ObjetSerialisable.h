// Base of the objects a formatter writes and reads as a whole.  The first
// request for a class's meta-information attaches the instantiators that
// create an object of that class from its name, so a subclass needs no
// registration code of its own to be readable.
//
// Every subclass starts its body with QL_OBJET_SERIALISABLE (in place of
// QL_CLASSE): it gives the class its class-level operations (virtual
// constructor, DeclarerMetaInfo, MetaInfoClasse).
#pragma once

#include "serialisation/FormatSerialisation.h"
#include "serialisation/MetaInfo.h"

#include <type_traits>

namespace Quorlin {

class TObjetSerialisable;
struct IFormatter;

// Class reference of a serialisable class: the class and its class-level
// virtual operations.
struct TClasseObjetSerialisable {
  using TCreer = TObjetSerialisable* (*)(bool ALiberationAuto);
  using TDeclarerMetaInfo = void (*)(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo);
  const TClasse& Classe;
  TCreer Creer;  // the virtual constructor; nullptr for an abstract class
  TDeclarerMetaInfo DeclarerMetaInfo;
};

struct IInstanciateurObjetSerialisable : IInterface {
  QL_INTERFACE(IInstanciateurObjetSerialisable, IInterface, "{A664AAF8-770B-407F-A93F-BDA33DEF5137}")
  virtual TObjetSerialisable* CreerObjetSerialisable(bool ALiberationAuto) = 0;
};

namespace Detail {
template <class T> TObjetSerialisable* CreerObjetSerialisable(bool ALiberationAuto) {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, bool>) {
    return Nouveau<T>(ALiberationAuto);
  } else if constexpr (std::is_default_constructible_v<T>) {
    (void)ALiberationAuto;  // the class decides
    return Nouveau<T>();
  } else {
    return nullptr;
  }
}
} // namespace Detail

} // namespace Quorlin

#define QL_OBJET_SERIALISABLE(NomClasse, NomParent)                                          \
  QL_CLASSE(NomClasse, NomParent)                                                            \
public:                                                                                      \
  static const ::Quorlin::TClasseObjetSerialisable& ClasseSerialisable() {                   \
    static const ::Quorlin::TClasseObjetSerialisable c{                                      \
        NomClasse::Classe(), &::Quorlin::Detail::CreerObjetSerialisable<NomClasse>,          \
        &NomClasse::DeclarerMetaInfo};                                                       \
    return c;                                                                                \
  }                                                                                          \
  const ::Quorlin::TClasseObjetSerialisable& ClasseSerialisableDe() const override {         \
    return ClasseSerialisable();                                                             \
  }                                                                                          \
  static ::Quorlin::TRef<::Quorlin::IMetaInfoClasse> MetaInfoClasse() {                      \
    return ::Quorlin::TObjetSerialisable::MetaInfoClasseDe(ClasseSerialisable());            \
  }                                                                                          \
                                                                                             \
private:

namespace Quorlin {

class TObjetSerialisable : public TImplemente<TObjetInterfacable, IFSTout, IAvecMetaInfoClasse> {
  QL_CLASSE(TObjetSerialisable, TObjetInterfacable)
public:
  explicit TObjetSerialisable(bool ALiberationAuto = false) : TImplemente(ALiberationAuto) {}

  // The object's state, in a fixed order, with the formatter's typed
  // operations; AFormat is passed on to the objects it contains.  Nothing in
  // the base.
  // (They are also IFSTout's two operations.)
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Class-level: attaches the class's instantiators to its entry.  A subclass
  // hides it with its own static of the same signature to attach more, and
  // usually calls this one first.
  static void DeclarerMetaInfo(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo);
  // The class's entry, with its instantiators attached.
  static TRef<IMetaInfoClasse> MetaInfoClasseDe(const TClasseObjetSerialisable& AClasse);

  static const TClasseObjetSerialisable& ClasseSerialisable();
  virtual const TClasseObjetSerialisable& ClasseSerialisableDe() const { return ClasseSerialisable(); }
  static TRef<IMetaInfoClasse> MetaInfoClasse() { return MetaInfoClasseDe(ClasseSerialisable()); }
  // MetaInfo on an object: the entry of its actual class.
  TRef<IMetaInfoClasse> MetaInfo() { return MetaInfoClasseDe(ClasseSerialisableDe()); }

  // IAvecMetaInfoClasse
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
};

class TInstanciateurObjetSerialisable
    : public TImplemente<TCustomInstanciateur, IInstanciateurObjetSerialisable> {
  QL_CLASSE(TInstanciateurObjetSerialisable, TCustomInstanciateur)
public:
  explicit TInstanciateurObjetSerialisable(const TClasseObjetSerialisable& AClasse);

  // Through the virtual constructor, not freed on its last release.
  TObjet* CreerObjet() override;
  TObjetSerialisable* CreerObjetSerialisable(bool ALiberationAuto) override;

private:
  const TClasseObjetSerialisable& FClasseSerialisable;
};

} // namespace Quorlin
