// Service description built from the type information of a declared
// interface (DeclarationServiceInvocable.h), and the choice of a parameter
// serialiser for any type, with the check that the layout it assumes is the
// one the type information records.
#pragma once

#include "serialisation/InfoServiceInvocable.h"
#include "serialisation/SerialisateurParametre.h"

#include <concepts>
#include <span>

namespace Quorlin {

// How a parameter is passed, as the declaration says.
QL_ENUMERATION(TypePassageParametre,
               ppValeur,     // by value
               ppAdresse,    // an object reference passed by value: its state travels both ways
               ppVar,        // non-const reference
               ppConst,      // const reference
               ppSortie)     // out, and the function result

struct TDeclarationParametre {
  String Nom;
  // The C++ type of the value the call record points at; for an open array,
  // the element type.
  const TInfoType* Type = nullptr;
  TypePassageParametre Passage = TypePassageParametre::ppValeur;
  bool TableauOuvert = false;
};

struct TDeclarationMethode {
  String Nom;
  bool AvecResultat = false;
  // Declared parameters in order; the result is not among them.
  std::vector<TDeclarationParametre> Parametres;
  TDeclarationParametre Resultat;
};

struct TDeclarationServiceInvocable {
  TGUID Guid;
  String Nom;
  // In slot order, from slot 3.
  std::vector<TDeclarationMethode> Methodes;
};

struct TypeInfoChampEnregistement {
  const TInfoType* PtrInfoChamp = nullptr;
  int32_t Offset = 0;  // in the reference layout
  String Nom;
};

struct TypeInfoEnregistrement {
  int32_t TailleTotale = 0;  // reference size
  std::vector<TypeInfoChampEnregistement> InfoChamps;
};

// Size and fields (reference offsets) of a record type.
TypeInfoEnregistrement LireInfoEnregistrement(const TInfoType& AType);

// The serialiser of a type, nil for a type without one.  Raises "Type
// interdit dans une structure de ce genre" when the type, or any element or
// field type at any depth, is among AInterdits (compared by name).
TRef<ISerialisateurParametre> CreerSerialisateurParametre(const TInfoType& AType,
                                                          const std::vector<const TInfoType*>& AInterdits = {});
TRef<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const TInfoType& AElement);

// A-priori modes from the way of passing; sets add mpRegles32En64.
TypeModesParametre ModesAPrioriDe(TypePassageParametre APassage, const TInfoType& AType, bool ATableauOuvert);
void InitialiserParametre(TInfoParametreServiceInvocable* AParametre, const TDeclarationParametre& ADeclaration);

class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
  QL_CLASSE(TInfoServiceInvocableAuto, TInfoServiceInvocable)
public:
  TInfoServiceInvocableAuto(const TDeclarationServiceInvocable& ADeclaration, int32_t AAutorisationsSpeciales);
};

// Type information of the values that C++ types alone do not describe.
// An interface value is held as TRef<I> (one counted pointer to I).
template <class I> const TInfoType& InfoTypeInterface();
// An object reference is held as TObjet*; Classe names the declared class.
template <class T> const TInfoType& InfoTypeObjet();

namespace Detail {
void CompleterInfoInterface(TInfoType& AInfo, const TGUID& AGuid, const char16_t* ANom);
void CompleterInfoObjet(TInfoType& AInfo, const TClasse& AClasse);
} // namespace Detail

template <class I> const TInfoType& InfoTypeInterface() {
  static const TInfoType info = [] {
    TInfoType t = Detail::Base<TRef<I>>(I::NomInterface, TypeGenreType::tkInterface);
    Detail::CompleterInfoInterface(t, I::IID, I::NomInterface);
    return t;
  }();
  return info;
}

template <class T> const TInfoType& InfoTypeObjet() {
  static const TInfoType info = [] {
    TInfoType t = Detail::Base<TObjet*>(u"", TypeGenreType::tkClass);
    Detail::CompleterInfoObjet(t, T::Classe());
    return t;
  }();
  return info;
}

// Record fields of interface and object types.
template <class I>
  requires std::derived_from<I, IInterface>
inline void QlDeclarerType(TRef<I>*, TInfoType& AInfo) {
  Detail::CompleterInfoInterface(AInfo, I::IID, I::NomInterface);
}
template <class T>
  requires std::derived_from<T, TObjet>
inline void QlDeclarerType(T**, TInfoType& AInfo) {
  Detail::CompleterInfoObjet(AInfo, T::Classe());
}

} // namespace Quorlin
