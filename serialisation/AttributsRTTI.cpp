#include "serialisation/AttributsRTTI.h"

#include "foundation/EtapesComparaison.h"
#include "foundation/GestionIcu.h"
#include "foundation/OrdreTotalReels.h"
#include "serialisation/Formatter.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Quorlin {

namespace {

template <class T> int32_t Ordre(const void* A, const void* B) {
  T a, b;
  std::memcpy(&a, A, sizeof a);
  std::memcpy(&b, B, sizeof b);
  return a < b ? -1 : (b < a ? 1 : 0);
}

int32_t OctetParOctet(const void* A, const void* B, uint32_t ATaille) {
  int32_t r;
  ComparerMemoire(A, B, static_cast<int32_t>(ATaille), r);
  return r;
}

} // namespace

int32_t TComparateurEnsemble::Comparer(const void* A, const void* B) { return OctetParOctet(A, B, FSize); }

int32_t TBaseComparer::ComparerAnsiChar(const void* A, const void* B) { return Ordre<uint8_t>(A, B); }
int32_t TBaseComparer::ComparerBoolean(const void* A, const void* B) { return Ordre<uint8_t>(A, B); }
int32_t TBaseComparer::ComparerByte(const void* A, const void* B) { return Ordre<uint8_t>(A, B); }
int32_t TBaseComparer::ComparerChar(const void* A, const void* B) { return Ordre<uint16_t>(A, B); }
int32_t TBaseComparer::ComparerWord(const void* A, const void* B) { return Ordre<uint16_t>(A, B); }
int32_t TBaseComparer::ComparerCardinal(const void* A, const void* B) { return Ordre<uint32_t>(A, B); }
int32_t TBaseComparer::ComparerInteger(const void* A, const void* B) { return Ordre<int32_t>(A, B); }
int32_t TBaseComparer::ComparerInt64(const void* A, const void* B) { return Ordre<int64_t>(A, B); }

int32_t TBaseComparer::ComparerDate(const void* A, const void* B) {
  return ComparerDoubles(ValeurDouble(A), ValeurDouble(B));
}

int32_t TBaseComparer::ComparerDouble(const void* A, const void* B) {
  return ComparerDoubles(ValeurDouble(A), ValeurDouble(B));
}

int32_t TBaseComparer::ComparerTexte(const void* A, const void* B) {
  return ComparerChainesUtilisateur(*static_cast<const String*>(A), *static_cast<const String*>(B),
                                    NORM_IGNORECASE);
}

int32_t TBaseComparer::ComparerTObject(const void* A, const void* B) { return Ordre<uintptr_t>(A, B); }

int32_t TBaseComparer::ComparerTGUID(const void* A, const void* B) {
  const auto a = static_cast<const TGUID*>(A)->Octets();
  const auto b = static_cast<const TGUID*>(B)->Octets();
  return OctetParOctet(a.data(), b.data(), 16);
}

int32_t TBaseComparer::ComparerBlob(const void* A, const void* B) {
  const int32_t r = ComparerTableauxOctets(*static_cast<const TBytes*>(A), *static_cast<const TBytes*>(B));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int32_t TBaseComparer::ComparerEnsembleDeuxOctets(const void* A, const void* B) { return OctetParOctet(A, B, 2); }
int32_t TBaseComparer::ComparerEnsembleQuatreOctets(const void* A, const void* B) { return OctetParOctet(A, B, 4); }
int32_t TBaseComparer::ComparerEnsembleCinqOctets(const void* A, const void* B) { return OctetParOctet(A, B, 5); }
int32_t TBaseComparer::ComparerEnsembleSixOctets(const void* A, const void* B) { return OctetParOctet(A, B, 6); }
int32_t TBaseComparer::ComparerEnsembleSeptOctets(const void* A, const void* B) { return OctetParOctet(A, B, 7); }
int32_t TBaseComparer::ComparerEnsembleHuitOctets(const void* A, const void* B) { return OctetParOctet(A, B, 8); }
int32_t TBaseComparer::ComparerEnsembleNeufOctets(const void* A, const void* B) { return OctetParOctet(A, B, 9); }

#define QL_SERIALISEUR_(Nom, T, Ecrire, Lire)                                                   \
  void TBaseSerialiseur::Nom(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur) { \
    T& valeur = *static_cast<T*>(AContenu);                                                     \
    if (AMode == TypeModeSerialisation::mSerialise) AFormateur->Ecrire;                         \
    else valeur = AFormateur->Lire;                                                             \
  }

QL_SERIALISEUR_(SerialiserBool, bool, EcrireBoolean(valeur), LireBoolean())
QL_SERIALISEUR_(SerialiserChar, char16_t, EcrireChar(valeur), LireChar())
QL_SERIALISEUR_(SerialiserShortInt, int8_t, EcrireShortInt(valeur), LireShortInt())
QL_SERIALISEUR_(SerialiserSmallInt, int16_t, EcrireSmallInt(valeur), LireSmallInt())
QL_SERIALISEUR_(SerialiserInteger, int32_t, EcrireInteger(valeur), LireInteger())
QL_SERIALISEUR_(SerialiserLongInt, int32_t, EcrireInt32(valeur), LireInt32())
QL_SERIALISEUR_(SerialiserInt64, int64_t, EcrireInt64(valeur), LireInt64())
QL_SERIALISEUR_(SerialiserByte, uint8_t, EcrireByte(valeur), LireByte())
QL_SERIALISEUR_(SerialiserWord, uint16_t, EcrireWord(valeur), LireWord())
QL_SERIALISEUR_(SerialiserCardinal, uint32_t, EcrireCardinal(valeur), LireCardinal())
QL_SERIALISEUR_(SerialiserLongWord, uint32_t, EcrireUInt32(valeur), LireUInt32())
QL_SERIALISEUR_(SerialiserSingle, float, EcrireSingle(valeur), LireSingle())
QL_SERIALISEUR_(SerialiserDouble, double, EcrireDouble(valeur), LireDouble())
QL_SERIALISEUR_(SerialiserTDateTime, TDateTime, EcrireDateTime(valeur, false), LireDateTime(false))
QL_SERIALISEUR_(SerialiserString, String, EcrireString(valeur), LireString())
QL_SERIALISEUR_(SerialiserTClass, const TClasse*, EcrireClasse(valeur), LireClasse())
QL_SERIALISEUR_(SerialiserGUID, TGUID, EcrireGUID(valeur), LireGUID())

#undef QL_SERIALISEUR_

bool TStringReprDecl::FromStrinRepr(void*, const String&) { return false; }

DefaultComparer::DefaultComparer(TClassComparerDecl ADeclComparateur)
    : FComparateur(ADeclComparateur ? ADeclComparateur->GetComparateur() : nullptr) {}

DefaultSerializer::DefaultSerializer(TClassSerializerDecl ADeclSerializer)
    : FSerialiseur(ADeclSerializer ? ADeclSerializer->GetSerialiseur() : nullptr) {}

namespace {

struct TAttributsType {
  TClassComparerDecl Comparateur = nullptr;
  TClassSerializerDecl Serialiseur = nullptr;
  TClassStringReprDecl StringRepr = nullptr;
};

// Filled when the program starts, read by any thread afterwards.
struct TRegistreAttributs {
  std::mutex Verrou;
  std::unordered_map<const TInfoType*, TAttributsType> Types;

  template <class F> void Modifier(const TInfoType& AType, F AModification) {
    std::lock_guard<std::mutex> verrou(Verrou);
    AModification(Types[&AType]);
  }
  TAttributsType Lire(const TInfoType& AType) {
    std::lock_guard<std::mutex> verrou(Verrou);
    auto it = Types.find(&AType);
    return it == Types.end() ? TAttributsType() : it->second;
  }
};

TRegistreAttributs& RegistreAttributs() {
  static TRegistreAttributs registre;
  return registre;
}

} // namespace

void AttacherDefaultComparer(const TInfoType& AType, TClassComparerDecl ADecl) {
  RegistreAttributs().Modifier(AType, [&](TAttributsType& a) {
    if (!a.Comparateur) a.Comparateur = ADecl;
  });
}

void AttacherDefaultSerializer(const TInfoType& AType, TClassSerializerDecl ADecl) {
  RegistreAttributs().Modifier(AType, [&](TAttributsType& a) {
    if (!a.Serialiseur) a.Serialiseur = ADecl;
  });
}

void AttacherDefaultStringRepr(const TInfoType& AType, TClassStringReprDecl ADecl) {
  RegistreAttributs().Modifier(AType, [&](TAttributsType& a) {
    if (!a.StringRepr) a.StringRepr = ADecl;
  });
}

std::unique_ptr<DefaultComparer> LireDefaultComparer(const TInfoType& AType) {
  TClassComparerDecl decl = RegistreAttributs().Lire(AType).Comparateur;
  return decl ? std::make_unique<DefaultComparer>(decl) : nullptr;
}

std::unique_ptr<DefaultSerializer> LireDefaultSerializer(const TInfoType& AType) {
  TClassSerializerDecl decl = RegistreAttributs().Lire(AType).Serialiseur;
  return decl ? std::make_unique<DefaultSerializer>(decl) : nullptr;
}

std::unique_ptr<DefaultStringRepr> LireDefaultStringRepr(const TInfoType& AType) {
  TClassStringReprDecl decl = RegistreAttributs().Lire(AType).StringRepr;
  return decl ? std::make_unique<DefaultStringRepr>(decl) : nullptr;
}

} // namespace Quorlin
