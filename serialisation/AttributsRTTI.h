// How a type says how its values are compared, serialised and shown as text:
// untyped comparers, the base comparison and serialisation functions per base
// type, the declaration classes a type names, and the attributes that attach
// those declarations to the type's type information.  The record engine reads
// the attributes when it builds comparers, serialisers and text forms per
// type, and falls back on the base functions by kind and size.
//
// A type names its declarations once, beside its definition (at namespace
// scope, with the type's type information available):
//
//   QL_DEFAULT_COMPARER(TypeVersion, TComparerVersion)
//   QL_DEFAULT_SERIALIZER(TypeDomaine, TSerializerDomaine)
//   QL_DEFAULT_STRINGREPR(TypeDomaine, TStringReprDomaine)
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

struct IFormatter;

struct IComparateurNonType : IInterface {
  QL_INTERFACE(IComparateurNonType, IInterface, "{1EB112D2-0307-4DA0-83A4-08D86B787C8E}")
  // Addresses of two values: negative, 0 or positive.
  virtual int32_t Comparer(const void* A, const void* B) = 0;
};

using TypeFoncComparaisonNonType = int32_t (*)(const void* A, const void* B);

class TComparateurNonTypeFoncComparaison : public TImplemente<TObjetInterfacable, IComparateurNonType> {
  QL_CLASSE(TComparateurNonTypeFoncComparaison, TObjetInterfacable)
public:
  explicit TComparateurNonTypeFoncComparaison(TypeFoncComparaisonNonType AFonction) : FFonction(AFonction) {}
  int32_t Comparer(const void* A, const void* B) override { return FFonction(A, B); }

private:
  TypeFoncComparaisonNonType FFonction;
};

// Values of FSize bytes, byte by byte from the first (sets).
class TComparateurEnsemble : public TImplemente<TObjetInterfacable, IComparateurNonType> {
  QL_CLASSE(TComparateurEnsemble, TObjetInterfacable)
public:
  explicit TComparateurEnsemble(uint32_t ASize) : FSize(ASize) {}
  int32_t Comparer(const void* A, const void* B) override;

private:
  uint32_t FSize;
};

// The comparison of each base type, on the addresses of two values: -1, 0, 1.
class TBaseComparer : public TObjet {
  QL_CLASSE(TBaseComparer, TObjet)
public:
  static int32_t ComparerAnsiChar(const void* A, const void* B);
  static int32_t ComparerBoolean(const void* A, const void* B);
  static int32_t ComparerByte(const void* A, const void* B);
  static int32_t ComparerChar(const void* A, const void* B);
  static int32_t ComparerWord(const void* A, const void* B);
  static int32_t ComparerCardinal(const void* A, const void* B);
  static int32_t ComparerInteger(const void* A, const void* B);
  static int32_t ComparerInt64(const void* A, const void* B);
  // Dates follow the total order of reals too: an invalid date (NaN) must not
  // make a sort or a unique key inconsistent.
  static int32_t ComparerDate(const void* A, const void* B);
  static int32_t ComparerDouble(const void* A, const void* B);
  // Locale-aware, ignoring case, in the user's default locale.
  static int32_t ComparerTexte(const void* A, const void* B);
  // Object references as unsigned addresses.
  static int32_t ComparerTObject(const void* A, const void* B);
  // The 16 bytes as they lie in memory.
  static int32_t ComparerTGUID(const void* A, const void* B);
  // Byte arrays (TBytes): the shorter first, equal lengths byte by byte.
  static int32_t ComparerBlob(const void* A, const void* B);
  // Set images of that many bytes, byte by byte.
  static int32_t ComparerEnsembleDeuxOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleQuatreOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleCinqOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleSixOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleSeptOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleHuitOctets(const void* A, const void* B);
  static int32_t ComparerEnsembleNeufOctets(const void* A, const void* B);
};

// Class reference of a comparer declaration: its class and its class-level
// virtual GetComparateur.
struct TClasseComparerDecl {
  const TClasse& Classe;
  TRef<IComparateurNonType> (*GetComparateur)();
};
using TClassComparerDecl = const TClasseComparerDecl*;

class TComparerDecl : public TBaseComparer {
  QL_CLASSE(TComparerDecl, TBaseComparer)
  // Each subclass starts with QL_COMPARER_DECL and defines
  //   static TRef<IComparateurNonType> GetComparateur();
};

#define QL_COMPARER_DECL(NomClasse, NomParent)                                                 \
  QL_CLASSE(NomClasse, NomParent)                                                              \
public:                                                                                        \
  static const ::Quorlin::TClasseComparerDecl& ClasseDecl() {                                  \
    static const ::Quorlin::TClasseComparerDecl c{NomClasse::Classe(), &NomClasse::GetComparateur}; \
    return c;                                                                                  \
  }                                                                                            \
                                                                                               \
private:

QL_ENUMERATION(TypeModeSerialisation, mSerialise, mDeserialise)

// Writes the value at AContenu, or reads one into it.
using TSerialiseur = void (*)(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);

// The formatter's write or read operation of each base type.
class TBaseSerialiseur : public TObjet {
  QL_CLASSE(TBaseSerialiseur, TObjet)
public:
  static void SerialiserBool(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserChar(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserShortInt(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserSmallInt(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserInteger(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserLongInt(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserInt64(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserByte(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserWord(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserCardinal(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserLongWord(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserSingle(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserDouble(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  // Local time.
  static void SerialiserTDateTime(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserString(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  // A class reference (const TClasse*).
  static void SerialiserTClass(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
  static void SerialiserGUID(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
};

struct TClasseSerializerDecl {
  const TClasse& Classe;
  TSerialiseur (*GetSerialiseur)();
};
using TClassSerializerDecl = const TClasseSerializerDecl*;

class TSerializerDecl : public TBaseSerialiseur {
  QL_CLASSE(TSerializerDecl, TBaseSerialiseur)
  // Each subclass starts with QL_SERIALIZER_DECL and defines
  //   static TSerialiseur GetSerialiseur();
};

#define QL_SERIALIZER_DECL(NomClasse, NomParent)                                                 \
  QL_CLASSE(NomClasse, NomParent)                                                                \
public:                                                                                          \
  static const ::Quorlin::TClasseSerializerDecl& ClasseDecl() {                                  \
    static const ::Quorlin::TClasseSerializerDecl c{NomClasse::Classe(), &NomClasse::GetSerialiseur}; \
    return c;                                                                                    \
  }                                                                                              \
                                                                                                 \
private:

struct TClasseStringReprDecl {
  const TClasse& Classe;
  String (*ToStringRepr)(const void* AContenu);
  bool (*FromStrinRepr)(void* AContenu, const String& ARepr);
};
using TClassStringReprDecl = const TClasseStringReprDecl*;

class TStringReprDecl : public TObjet {
  QL_CLASSE(TStringReprDecl, TObjet)
public:
  // Each subclass starts with QL_STRINGREPR_DECL and defines
  //   static String ToStringRepr(const void* AContenu);
  // and, when its text can be read back,
  //   static bool FromStrinRepr(void* AContenu, const String& ARepr);
  static bool FromStrinRepr(void* AContenu, const String& ARepr);
};

#define QL_STRINGREPR_DECL(NomClasse, NomParent)                                               \
  QL_CLASSE(NomClasse, NomParent)                                                              \
public:                                                                                        \
  static const ::Quorlin::TClasseStringReprDecl& ClasseDecl() {                                \
    static const ::Quorlin::TClasseStringReprDecl c{NomClasse::Classe(), &NomClasse::ToStringRepr, \
                                                    &NomClasse::FromStrinRepr};                \
    return c;                                                                                  \
  }                                                                                            \
                                                                                               \
private:

// The run time's custom attributes: one new object per reading.
class TCustomAttribute : public TObjet {
  QL_CLASSE(TCustomAttribute, TObjet)
};

class DefaultComparer : public TCustomAttribute {
  QL_CLASSE(DefaultComparer, TCustomAttribute)
public:
  explicit DefaultComparer(TClassComparerDecl ADeclComparateur);
  const TRef<IComparateurNonType>& Comparateur() const { return FComparateur; }

private:
  TRef<IComparateurNonType> FComparateur;
};

class DefaultSerializer : public TCustomAttribute {
  QL_CLASSE(DefaultSerializer, TCustomAttribute)
public:
  explicit DefaultSerializer(TClassSerializerDecl ADeclSerializer);
  TSerialiseur Serialisateur() const { return FSerialiseur; }

private:
  TSerialiseur FSerialiseur;
};

class DefaultStringRepr : public TCustomAttribute {
  QL_CLASSE(DefaultStringRepr, TCustomAttribute)
public:
  explicit DefaultStringRepr(TClassStringReprDecl ADeclStringRepr) : FStringRepr(ADeclStringRepr) {}
  TClassStringReprDecl StringRepr() const { return FStringRepr; }

private:
  TClassStringReprDecl FStringRepr;
};

// Attaching the declarations to a type (the macros below do it when the
// program starts) and reading them back from its type information; nil when
// the type names none.  Of two declarations of the same kind the first one
// stays.
void AttacherDefaultComparer(const TInfoType& AType, TClassComparerDecl ADecl);
void AttacherDefaultSerializer(const TInfoType& AType, TClassSerializerDecl ADecl);
void AttacherDefaultStringRepr(const TInfoType& AType, TClassStringReprDecl ADecl);
std::unique_ptr<DefaultComparer> LireDefaultComparer(const TInfoType& AType);
std::unique_ptr<DefaultSerializer> LireDefaultSerializer(const TInfoType& AType);
std::unique_ptr<DefaultStringRepr> LireDefaultStringRepr(const TInfoType& AType);

} // namespace Quorlin

#define QL_DEFAULT_COMPARER(T, NomDecl)                                                        \
  [[maybe_unused]] inline const bool QlDefaultComparer_##T =                                   \
      (::Quorlin::AttacherDefaultComparer(::Quorlin::InfoType<T>(), &NomDecl::ClasseDecl()), true);
#define QL_DEFAULT_SERIALIZER(T, NomDecl)                                                      \
  [[maybe_unused]] inline const bool QlDefaultSerializer_##T =                                 \
      (::Quorlin::AttacherDefaultSerializer(::Quorlin::InfoType<T>(), &NomDecl::ClasseDecl()), true);
#define QL_DEFAULT_STRINGREPR(T, NomDecl)                                                      \
  [[maybe_unused]] inline const bool QlDefaultStringRepr_##T =                                 \
      (::Quorlin::AttacherDefaultStringRepr(::Quorlin::InfoType<T>(), &NomDecl::ClasseDecl()), true);
