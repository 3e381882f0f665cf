// Run-time type information of the values the system writes and reads: the
// plain counterpart of the original run time's RTTI for records, enumerations,
// sets, arrays and interfaces.  Serialisers, comparers and the record
// database's field descriptions are all built from it.
//
// A record declares its fields once, beside its definition:
//
//   struct TypePoint { int32_t X; String Nom; };
//   QL_CHAMPS(TypePoint, X, Nom)
//
// An enumeration is declared with its value names:
//
//   QL_ENUMERATION(TypeCouleur, coRouge, coVert)
//
// InfoType<T>() then describes T; TChampType::Adresse reaches a field of a
// record given the record's address.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/PourChaque.h"

#include <array>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace Quorlin {

enum class TypeGenreType : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
  tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface,
  tkInt64, tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure, tkMRecord
};
enum class TypeOrdinal : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TypeReel : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TInfoType;
class TClasse;

struct TChampType {
  String Nom;
  const TInfoType* Type;
  void* (*Adresse)(void* ARecord);
  // The name the record gives the field's type where an alias hides it
  // (TDateTime is a double): empty means Type->Nom.  Only display uses it;
  // comparers and serialisers follow Type.
  String NomType = {};
  const void* AdresseConst(const void* ARecord) const { return Adresse(const_cast<void*>(ARecord)); }
};

struct TInfoType {
  String Nom;
  TypeGenreType Genre = TypeGenreType::tkUnknown;
  // Size of the C++ value: what memory operations move.
  size_t Taille = 0;
  // Size and alignment the value had in the original layout (call frames,
  // records and raw images of the peers): references (strings, interfaces,
  // objects, dynamic arrays) take 8 bytes, an open array 16, a set its byte
  // image rounded up to 1, 2, 4 or 8 below 8 bytes.
  size_t TailleReference = 0;
  size_t AlignementReference = 1;
  // Ordinals (integers, chars, enumerations, sets' elements).
  TypeOrdinal Ordinal = TypeOrdinal::otSLong;
  int64_t Min = 0;
  int64_t Max = 0;
  // tkFloat.
  TypeReel Reel = TypeReel::ftDouble;
  // tkEnumeration: value names in order.
  std::vector<String> NomsValeurs;
  // tkRecord: fields in declaration order.
  std::vector<TChampType> Champs;
  // tkArray, tkDynArray: the element; tkSet: the enumeration of its elements.
  const TInfoType* Element = nullptr;
  size_t NombreElements = 0;  // tkArray
  // tkInterface.
  TGUID Guid;
  // tkClass.
  const TClasse* Classe = nullptr;

  // Value operations on raw storage of Taille bytes.
  void (*Construire)(void* A) = nullptr;
  void (*Detruire)(void* A) = nullptr;
  void (*Copier)(void* ADestination, const void* ASource) = nullptr;
  // tkDynArray.
  size_t (*Longueur)(const void* ATableau) = nullptr;
  void (*Redimensionner)(void* ATableau, size_t ALongueur) = nullptr;
  void* (*AdresseElement)(void* ATableau, size_t AIndex) = nullptr;

  const TChampType* ChercherChamp(StringView ANom) const;
  bool EstOrdinal() const;
  // Value name of an enumeration ("" outside the range).
  String NomValeur(int64_t AValeur) const;
  // Index of a value name (case-insensitive), -1 when unknown.
  int64_t ValeurDuNom(StringView ANom) const;
  // Printable name of the kind ("tkRecord"…), for error messages.
  String NomGenre() const;
  // tkSet: bytes of the set's image, byte k bit j standing for the element
  // value m8 + 8k + j (m8: the lowest value rounded down to a multiple of 8).
  // A TEnsemble's storage begins with that image.
  size_t TailleImageEnsemble() const;
  // tkSet: the lowest element value rounded down to a multiple of 8.
  int64_t BaseImageEnsemble() const;
};

// Fills TailleReference and AlignementReference from the rest of the
// description (InfoType<T>() calls it once per type).
void CompleterTaillesReference(TInfoType& AInfo);

template <class T> const TInfoType& InfoType();

// Set of an enumeration's values, up to 256 of them.  The storage is the
// set's image (bit i of byte i/8) in as few 64-bit words as the enumeration's
// values need, at least one: 8 bytes for every enumeration of up to 64 values
// (records hold many such sets), 32 for types whose count is not declared.
template <class E> class TEnsemble {
  static constexpr size_t NombreMots() {
    if constexpr (requires { QlNombreValeurs(E{}); }) {
      constexpr size_t n = QlNombreValeurs(E{});
      return n <= 64 ? 1 : n >= 256 ? 4 : (n + 63) / 64;
    } else {
      return 4;
    }
  }
  static constexpr size_t cNbMots = NombreMots();
  static constexpr unsigned cNbBits = static_cast<unsigned>(cNbMots * 64);

public:
  constexpr TEnsemble() = default;
  constexpr TEnsemble(std::initializer_list<E> AValeurs) { for (E v : AValeurs) Inclure(v); }
  constexpr void Inclure(E v) { FixerBit(Indice(v), true); }
  constexpr void Exclure(E v) { FixerBit(Indice(v), false); }
  constexpr bool Contient(E v) const { return Bit(Indice(v)); }
  constexpr bool EstVide() const { for (uint64_t m : FMots) if (m) return false; return true; }
  constexpr TEnsemble operator+(const TEnsemble& A) const { TEnsemble r; for (size_t i = 0; i < cNbMots; ++i) r.FMots[i] = FMots[i] | A.FMots[i]; return r; }
  constexpr TEnsemble operator-(const TEnsemble& A) const { TEnsemble r; for (size_t i = 0; i < cNbMots; ++i) r.FMots[i] = FMots[i] & ~A.FMots[i]; return r; }
  constexpr TEnsemble operator*(const TEnsemble& A) const { TEnsemble r; for (size_t i = 0; i < cNbMots; ++i) r.FMots[i] = FMots[i] & A.FMots[i]; return r; }
  constexpr bool operator==(const TEnsemble& A) const { return FMots == A.FMots; }
  // Bit i of byte i/8, as the original run time laid sets out; bits beyond
  // the storage read as 0 and are not kept.
  constexpr bool Bit(unsigned i) const { return i < cNbBits && ((FMots[i >> 6] >> (i & 63)) & 1); }
  constexpr void FixerBit(unsigned i, bool b) {
    if (i >= cNbBits) return;
    if (b) FMots[i >> 6] |= uint64_t(1) << (i & 63);
    else FMots[i >> 6] &= ~(uint64_t(1) << (i & 63));
  }

private:
  static constexpr unsigned Indice(E v) { return static_cast<unsigned>(v) & 255; }
  std::array<uint64_t, cNbMots> FMots{};
};

namespace Detail {

// QL_TYPES_CHAMPS: the field's NomType; a field not declared is left alone.
void NommerTypeChamp(TInfoType& ARecord, const char16_t* AChamp, const char16_t* ANomType);

// Splits "a, b, c" (a stringified argument list) into its names.
std::vector<String> DecouperNoms(const char* AListe);
constexpr size_t CompterNoms(const char* s) {
  size_t n = 1;
  for (; *s; ++s) if (*s == ',') ++n;
  return n;
}

template <class T> void Construire(void* a) { new (a) T(); }
template <class T> void Detruire(void* a) { static_cast<T*>(a)->~T(); }
template <class T> void Copier(void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }

template <class T> TInfoType Base(const char16_t* ANom, TypeGenreType AGenre) {
  TInfoType t;
  t.Nom = ANom;
  t.Genre = AGenre;
  t.Taille = sizeof(T);
  if constexpr (std::is_default_constructible_v<T>) t.Construire = &Construire<T>;
  t.Detruire = &Detruire<T>;
  if constexpr (std::is_copy_assignable_v<T>) t.Copier = &Copier<T>;
  return t;
}

template <class T> constexpr TypeOrdinal OrdinalDe() {
  if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? TypeOrdinal::otSByte : TypeOrdinal::otUByte;
  else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? TypeOrdinal::otSWord : TypeOrdinal::otUWord;
  else return std::is_signed_v<T> ? TypeOrdinal::otSLong : TypeOrdinal::otULong;
}

template <class T, class = void> struct TADeclaration : std::false_type {};

template <class T> struct TEstVecteur : std::false_type {};
template <class T, class A> struct TEstVecteur<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct TEstTableau : std::false_type {};
template <class T, size_t N> struct TEstTableau<std::array<T, N>> : std::true_type { using Element = T; static constexpr size_t Nombre = N; };
template <class T> struct TEstEnsemble : std::false_type {};
template <class E> struct TEstEnsemble<TEnsemble<E>> : std::true_type { using Element = E; };

} // namespace Detail

// Declarations found by argument-dependent lookup; the macros below write them.
//   QlDeclarerType(T*, TInfoType&)        records, named types
//   QlNomsEnumeration(E) / QlNomEnumeration(E)   enumerations

template <class T> TInfoType ConstruireInfoType();

template <class T> const TInfoType& InfoType() {
  static const TInfoType info = [] {
    TInfoType t = ConstruireInfoType<T>();
    CompleterTaillesReference(t);
    return t;
  }();
  return info;
}

template <class T> TInfoType ConstruireInfoType() {
  using namespace Detail;
  if constexpr (std::is_same_v<T, bool>) {
    TInfoType t = Base<T>(u"Boolean", TypeGenreType::tkEnumeration);
    t.Ordinal = TypeOrdinal::otUByte; t.Min = 0; t.Max = 1;
    t.NomsValeurs = {u"False", u"True"};
    return t;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    TInfoType t = Base<T>(u"Char", TypeGenreType::tkWChar);
    t.Ordinal = TypeOrdinal::otUWord; t.Min = 0; t.Max = 0xFFFF;
    return t;
  } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
    TInfoType t = Base<T>(std::is_same_v<T, int64_t> ? u"Int64" : u"UInt64", TypeGenreType::tkInt64);
    t.Min = std::is_same_v<T, int64_t> ? INT64_MIN : 0;
    t.Max = INT64_MAX;
    return t;
  } else if constexpr (std::is_integral_v<T>) {
    const char16_t* nom = std::is_same_v<T, int32_t> ? u"Integer" : std::is_same_v<T, uint32_t> ? u"Cardinal"
                        : std::is_same_v<T, int16_t> ? u"SmallInt" : std::is_same_v<T, uint16_t> ? u"Word"
                        : std::is_same_v<T, int8_t> ? u"ShortInt" : u"Byte";
    TInfoType t = Base<T>(nom, TypeGenreType::tkInteger);
    t.Ordinal = OrdinalDe<T>();
    t.Min = static_cast<int64_t>(std::numeric_limits<T>::min());
    t.Max = static_cast<int64_t>(std::numeric_limits<T>::max());
    return t;
  } else if constexpr (std::is_floating_point_v<T>) {
    TInfoType t = Base<T>(std::is_same_v<T, float> ? u"Single" : u"Double", TypeGenreType::tkFloat);
    t.Reel = std::is_same_v<T, float> ? TypeReel::ftSingle : TypeReel::ftDouble;
    return t;
  } else if constexpr (std::is_same_v<T, String>) {
    return Base<T>(u"string", TypeGenreType::tkUString);
  } else if constexpr (std::is_enum_v<T>) {
    TInfoType t = Base<T>(u"", TypeGenreType::tkEnumeration);
    t.Nom = Utf8VersChaine(QlNomEnumeration(T{}));
    t.NomsValeurs = DecouperNoms(QlNomsEnumeration(T{}));
    t.Ordinal = t.NomsValeurs.size() <= 256 ? TypeOrdinal::otUByte : TypeOrdinal::otUWord;
    t.Min = 0;
    t.Max = static_cast<int64_t>(t.NomsValeurs.size()) - 1;
    return t;
  } else if constexpr (TEstEnsemble<T>::value) {
    const TInfoType& e = InfoType<typename TEstEnsemble<T>::Element>();
    TInfoType t = Base<T>(u"", TypeGenreType::tkSet);
    t.Nom = u"set of " + e.Nom;
    t.Element = &e;
    return t;
  } else if constexpr (TEstVecteur<T>::value) {
    using E = typename TEstVecteur<T>::Element;
    const TInfoType& e = InfoType<E>();
    TInfoType t = Base<T>(u"", TypeGenreType::tkDynArray);
    t.Nom = std::is_same_v<E, uint8_t> ? String(u"TBytes") : u"TArray<" + e.Nom + u">";
    t.Element = &e;
    t.Longueur = [](const void* a) { return static_cast<const T*>(a)->size(); };
    t.Redimensionner = [](void* a, size_t n) { static_cast<T*>(a)->resize(n); };
    t.AdresseElement = [](void* a, size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
    return t;
  } else if constexpr (TEstTableau<T>::value) {
    const TInfoType& e = InfoType<typename TEstTableau<T>::Element>();
    TInfoType t = Base<T>(u"", TypeGenreType::tkArray);
    t.Nom = u"array of " + e.Nom;
    t.Element = &e;
    t.NombreElements = TEstTableau<T>::Nombre;
    t.AdresseElement = [](void* a, size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
    return t;
  } else if constexpr (std::is_same_v<T, const TClasse*>) {
    return Base<T>(u"TClass", TypeGenreType::tkClassRef);
  } else {
    // Records and other named types declare themselves.
    TInfoType t = Base<T>(u"", TypeGenreType::tkRecord);
    QlDeclarerType(static_cast<T*>(nullptr), t);
    if constexpr (requires { QlNommerTypesChamps(static_cast<T*>(nullptr), t); })
      QlNommerTypesChamps(static_cast<T*>(nullptr), t);
    return t;
  }
}


} // namespace Quorlin

// Declares the fields of a record (a struct at namespace scope).
#define QL_CHAMP_ACCES_(T, Champ)                                                          \
  a.Champs.push_back(::Quorlin::TChampType{                                                \
      u## #Champ, &::Quorlin::InfoType<decltype(T::Champ)>(),                              \
      [](void* r) -> void* { return &static_cast<T*>(r)->Champ; }});
#define QL_CHAMPS(T, ...)                                                                  \
  inline void QlDeclarerType(T*, ::Quorlin::TInfoType& a) {                                \
    a.Nom = u## #T;                                                                        \
    a.Genre = ::Quorlin::TypeGenreType::tkRecord;                                          \
    QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, __VA_ARGS__)                                        \
  }

// Names the alias types of some declared fields, for display only:
//   QL_TYPES_CHAMPS(TypePoint, (Debut, TDateTime), (Duree, TypeDuree))
// Each field must be of that type and listed in QL_CHAMPS.
#define QL_PP_DEPLIER_(...) __VA_ARGS__
#define QL_TYPE_CHAMP_(T, P) QL_TYPE_CHAMP_APPEL_(T, QL_PP_DEPLIER_ P)
#define QL_TYPE_CHAMP_APPEL_(...) QL_TYPE_CHAMP_NOMME_(__VA_ARGS__)
#define QL_TYPE_CHAMP_NOMME_(T, Champ, Type)                                               \
  static_assert(std::is_same_v<decltype(T::Champ), Type>, #T "::" #Champ " n'est pas un " #Type); \
  ::Quorlin::Detail::NommerTypeChamp(a, u## #Champ, u## #Type);
#define QL_TYPES_CHAMPS(T, ...)                                                            \
  inline void QlNommerTypesChamps(T*, ::Quorlin::TInfoType& a) {                           \
    QL_POUR_CHAQUE(QL_TYPE_CHAMP_, T, __VA_ARGS__)                                         \
  }

// Declares an enumeration with its value names (at namespace scope).
#define QL_ENUMERATION(E, ...)                                                             \
  enum class E : uint8_t { __VA_ARGS__ };                                                  \
  inline constexpr const char* QlNomsEnumeration(E) { return #__VA_ARGS__; }               \
  inline constexpr const char* QlNomEnumeration(E) { return #E; }                          \
  inline constexpr size_t QlNombreValeurs(E) { return ::Quorlin::Detail::CompterNoms(#__VA_ARGS__); }

namespace Quorlin {
QL_CHAMPS(TGUID, D1, D2, D3, D4)

// Name of an enumeration value as written to text.
template <class E> String NomValeur(E AValeur) {
  return InfoType<E>().NomValeur(static_cast<int64_t>(AValeur));
}
} // namespace Quorlin
