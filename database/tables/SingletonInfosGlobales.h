// Process-wide answers per type: the comparer that orders two values of a
// type inside a lookup key, the serialiser that moves a value through a
// formatter, and the declaration that turns a value into diagnostic text.
// Built-in types are registered when the registries are first used; any other
// type gets its own declaration (AttributsRTTI.h) or a default chosen from its
// kind and size.  Every answer, none included, is computed once per type.
//
// Sizes passed here are the type's size in the original layout
// (TInfoType::TailleReference, -1 for a field without type information): a
// set's comparer depends on its byte image, not on TEnsemble's C++ size.
#pragma once

#include "serialisation/AttributsRTTI.h"

#include <mutex>
#include <unordered_map>

namespace Quorlin {

[[noreturn]] void ThrowDoublonInfosGlobales();

// One dictionary per registry, from a type's identity to its answer.
// TRegistre gives CalculerInfo(type, size) and Enregistrements(dictionary).
template <class TRegistre, class T> class TSingletonInfosGlobales {
public:
  static T GetInfo(const TInfoType* AType, int32_t ATaille) {
    auto& etat = Etat();
    {
      std::lock_guard<std::mutex> verrou(etat.Verrou);
      auto it = etat.Infos.find(AType);
      if (it != etat.Infos.end()) return it->second;
    }
    // Computed outside the lock: a declaration may look other types up.
    T info = TRegistre::CalculerInfo(AType, ATaille);
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    return etat.Infos.try_emplace(AType, std::move(info)).first->second;
  }

  // Number of types answered so far (registrations included).
  static size_t NombreInfos() {
    auto& etat = Etat();
    std::lock_guard<std::mutex> verrou(etat.Verrou);
    return etat.Infos.size();
  }

protected:
  using TypeDictionnaire = std::unordered_map<const TInfoType*, T>;
  // A type registered twice is a programming error.
  static void Enregistrer(TypeDictionnaire& ADictionnaire, const TInfoType& AType, T AInfo);

private:
  struct TEtat {
    std::mutex Verrou;
    TypeDictionnaire Infos;
    TEtat() { TRegistre::Enregistrements(Infos); }
  };
  static TEtat& Etat() {
    static TEtat etat;
    return etat;
  }
};

class TInfosGlobalesComparateurs
    : public TSingletonInfosGlobales<TInfosGlobalesComparateurs, TRef<IComparateurNonType>> {
public:
  static TRef<IComparateurNonType> CalculerInfo(const TInfoType* AType, int32_t ATaille);
  static void Enregistrements(TypeDictionnaire& ADictionnaire);
};

class TInfosGlobalesSerialiseurs : public TSingletonInfosGlobales<TInfosGlobalesSerialiseurs, TSerialiseur> {
public:
  static TSerialiseur CalculerInfo(const TInfoType* AType, int32_t ATaille);
  static void Enregistrements(TypeDictionnaire& ADictionnaire);
};

class TInfosGlobalesStringRepr
    : public TSingletonInfosGlobales<TInfosGlobalesStringRepr, TClassStringReprDecl> {
public:
  static TClassStringReprDecl CalculerInfo(const TInfoType* AType, int32_t ATaille);
  static void Enregistrements(TypeDictionnaire&) {}
};

TRef<IComparateurNonType> ComparateurDuType(const TInfoType* AType, int32_t ATaille);
TSerialiseur SerialiseurDuType(const TInfoType* AType, int32_t ATaille);
TClassStringReprDecl StringReprDuType(const TInfoType* AType, int32_t ATaille);

// A plain comparison function as a counted comparer.
TRef<IComparateurNonType> ComparateurDeFonction(TypeFoncComparaisonNonType AFonction);

template <class TRegistre, class T>
void TSingletonInfosGlobales<TRegistre, T>::Enregistrer(TypeDictionnaire& ADictionnaire, const TInfoType& AType,
                                                        T AInfo) {
  if (!ADictionnaire.try_emplace(&AType, std::move(AInfo)).second) ThrowDoublonInfosGlobales();
}

} // namespace Quorlin
