// Field descriptions of article records: every field of a record type, its
// sub-fields and the elements of its one-dimension fixed arrays, named by
// path ("Adresse.Ville", "Notes[0]"), with their offsets in the C++ record and
// the comparer, serialiser and text form their types give.  Lookup keys,
// references between tables, range checks and diagnostic texts look inside
// articles through it, never through hard-coded fields.
#pragma once

#include "database/tables/SingletonInfosGlobales.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(InfosChamps, RS_ChampIndexInexistant_S,
             u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ")
QL_RESSOURCE(InfosChamps, RS_PasDeComparateurChamp_S,
             u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"")
QL_RESSOURCE(InfosChamps, RS_ContenuChampInvalide, u"<Invalide, exception dans TInfoChamp.StrContenuChamp>")

QL_EXCEPTION(EExceptionErreurCreationIndex, Exception)

QL_ENUMERATION(TypeModeFiltreChamps, mfRaw, mfStd)

// A fixed array indexed by an enumeration (or bool): its elements are named
// after the index values.  Same storage and serialised form as std::array.
template <class E> constexpr size_t NombreValeursIndice() {
  if constexpr (std::is_same_v<E, bool>) return 2;
  else return QlNombreValeurs(E{});
}

template <class E, class T> struct TTableauIndexe : std::array<T, NombreValeursIndice<E>()> {
  using Base = std::array<T, NombreValeursIndice<E>()>;
  using Base::operator[];
  T& operator[](E AIndice) { return Base::operator[](static_cast<size_t>(AIndice)); }
  const T& operator[](E AIndice) const { return Base::operator[](static_cast<size_t>(AIndice)); }
};

// For a fixed array, TInfoType::Champs lists the index types, one per
// dimension (only their Type is used); an empty list is std::array's single
// dimension indexed from 0.
template <class E, class T> void QlDeclarerType(TTableauIndexe<E, T>*, TInfoType& a) {
  using Tableau = TTableauIndexe<E, T>;
  const TInfoType& indice = InfoType<E>();
  const TInfoType& element = InfoType<T>();
  a.Nom = u"array[" + indice.Nom + u"] of " + element.Nom;
  a.Genre = TypeGenreType::tkArray;
  a.Element = &element;
  a.NombreElements = NombreValeursIndice<E>();
  a.AdresseElement = [](void* t, size_t i) -> void* { return &static_cast<Tableau*>(t)->Base::operator[](i); };
  a.Champs.push_back(TChampType{u"", &indice, nullptr});
}

// A value with its type description (an owned copy).
class TValeurTypee {
public:
  TValeurTypee() = default;
  TValeurTypee(const TInfoType* AType, const void* AValeur);
  TValeurTypee(const TValeurTypee& A) : TValeurTypee(A.FType, A.Adresse()) {}
  TValeurTypee& operator=(const TValeurTypee& A);
  ~TValeurTypee();
  const TInfoType* Type() const { return FType; }
  const void* Adresse() const { return FStockage.get(); }
  bool EstVide() const { return !FStockage; }
  template <class T> const T& Valeur() const { return *static_cast<const T*>(Adresse()); }

private:
  const TInfoType* FType = nullptr;
  std::unique_ptr<std::max_align_t[]> FStockage;
};

class TInfoChamp {
public:
  TInfoChamp(TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize, const TInfoType* ATypeInfo);

  String FNomChamp;
  TInfoChamp* FParent = nullptr;
  // From the first byte of the article's C++ record, at every level.
  int32_t FOffset = 0;
  // C++ size of the type; -1 without type information.
  int32_t FSize = -1;
  const TInfoType* FTypeInfo = nullptr;
  // The record's name for the field's type where an alias hides it
  // (QL_TYPES_CHAMPS: TDateTime for a double); empty otherwise.
  String FNomType;
  TypeGenreType FTypeKind = TypeGenreType::tkUnknown;
  // A table may install its own before it builds its keys.
  TRef<IComparateurNonType> FComparateur;
  // The byte-array comparer the field starts with (1 TBytes, 2 signed
  // bytes): lengths, then bytes as unsigned; equal exactly when the bytes
  // are.  Holds only while FComparateur is still FComparateurOctets.
  uint8_t FComparaisonOctets = 0;
  const IComparateurNonType* FComparateurOctets = nullptr;
  TSerialiseur FSerialiseur = nullptr;
  TClassStringReprDecl FStringRepr = nullptr;
  // Labels of the elements of a one-dimension fixed array.
  std::vector<String> FValeursEnum;

  // False when an enumeration field holds a value outside its range.
  bool CheckValue(const void* AArticle) const;
  // Never raises: a value that cannot be shown gives a fixed text.
  String StrContenuChamp(const void* AArticle) const;
  String ToString() const;
  // FNomType, else the type's own name; "" without type information.
  String NomType() const;
  bool Parent_Has_Repr() const;
  bool PasseFiltre(TypeModeFiltreChamps AMode) const;

  TValeurTypee GetValue(const void* AArticle) const;
  bool GetBoolean(const void* AArticle) const;
  void SetBoolean(void* AArticle, bool AValeur) const;
  uint32_t GetCardinal(const void* AArticle) const;
  void SetCardinal(void* AArticle, uint32_t AValeur) const;

  const void* Adresse(const void* AArticle) const { return static_cast<const std::byte*>(AArticle) + FOffset; }
  void* Adresse(void* AArticle) const { return static_cast<std::byte*>(AArticle) + FOffset; }
};

struct TValueAffichable {
  String AsString;
  TValeurTypee Value;
};

class TInfosChamps {
public:
  TInfosChamps() = default;
  TInfosChamps(const TInfosChamps&) = delete;
  TInfosChamps& operator=(const TInfosChamps&) = delete;

  // Takes the description; a name already present (ignoring case) raises
  // EListError and the description is dropped.
  TInfoChamp* AjouterChamp(std::unique_ptr<TInfoChamp> AChamp);

  TInfoChamp* GetInfoChamp(StringView ANom) const;
  // Also on no list at all: nullptr.
  static TInfoChamp* GetInfoChamp(const TInfosChamps* AInfos, StringView ANom);
  // "Notes[*].Valeur": that field of every element, in element order.
  std::vector<TInfoChamp*> GetChamps(const String& ANom) const;
  std::vector<TInfoChamp*> GetListeChamps() const;
  std::vector<String> GetNomChamps() const;
  std::vector<String> NomsChamps(TypeModeFiltreChamps AFiltre) const;
  std::vector<String> StrContenuSimple(const void* AArticle, TypeModeFiltreChamps AFiltre) const;
  std::vector<String> ContenuInexistant(TypeModeFiltreChamps AFiltre) const;
  std::vector<TValueAffichable> GetValuesAffichables(const void* AArticle, TypeModeFiltreChamps AFiltre) const;
  String ToString() const;
  size_t Nombre() const { return FChamps.size(); }

private:
  std::unordered_map<String, TInfoChamp*> FChampsParNom;
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;
};

// ARecursif: sub-fields and array elements too (what the tables use);
// otherwise the record's own fields with a size suffix on arrays.  A type
// that is not a record gives an empty list.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TInfoType* AType, bool ARecursif);

// What EntierConnu answers for a signed integer, beside its size in bytes.
inline constexpr uint8_t EntierSigne = 0x80;
// The size of the built-in integer (1, 2, 4 or 8, with EntierSigne for a
// signed one) whose registry comparer AComparateur is; 0 for any other.
uint8_t EntierConnu(const IComparateurNonType* AComparateur);

struct TypeComparateur {
  TInfoChamp* FField = nullptr;
  int32_t FOffset = 0;
  TRef<IComparateurNonType> FComparateur;
  bool FInverse = false;
  // EntierConnu of FComparateur: the comparison the registry's comparer of
  // that integer makes, made here without a call (keys of whole numbers are
  // compared at every step of an index).
  uint8_t FEntier = 0;

  // An empty key field (no description, no comparer) finds every pair equal.
  int32_t AppliquerComparateur(const void* A, const void* B) const {
    const std::byte* a = static_cast<const std::byte*>(A) + FOffset;
    const std::byte* b = static_cast<const std::byte*>(B) + FOffset;
    int32_t r;
    switch (FEntier) {
      case 1: r = Ordre<uint8_t>(a, b); break;
      case 2: r = Ordre<uint16_t>(a, b); break;
      case 4: r = Ordre<uint32_t>(a, b); break;
      case EntierSigne | 4: r = Ordre<int32_t>(a, b); break;
      case EntierSigne | 8: r = Ordre<int64_t>(a, b); break;
      default:
        if (!FComparateur) return 0;
        r = FComparateur->Comparer(a, b);
    }
    return FInverse ? -r : r;
  }
  String ToString() const;

private:
  template <class T> static int32_t Ordre(const std::byte* A, const std::byte* B) {
    T a, b;
    std::memcpy(&a, A, sizeof a);
    std::memcpy(&b, B, sizeof b);
    return a < b ? -1 : (b < a ? 1 : 0);
  }
};

// The comparer of a lookup key.  Holds its fields' descriptions without
// owning them: it must not outlive their list.
class TComparateurChamps {
public:
  // "!Nom" descending, "Nom^" texts ignoring case and accents.  Raises
  // EExceptionErreurCreationIndex for a missing field or one without comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisChamps(const std::vector<String>& ANoms,
                                                               const TInfosChamps& AInfos);
  // One ascending key field per description; a null one stays empty.
  static std::unique_ptr<TComparateurChamps> CreerDepuisInfosChamps(const std::vector<TInfoChamp*>& AChamps);

  // ANiveau > 0 compares the first ANiveau key fields only.
  int32_t ComparerArticles(const void* A, const void* B, int32_t ANiveau = 0) const {
    return FComparaison(*this, A, B, ANiveau);
  }
  std::vector<TInfoChamp*> GetChamps() const;
  String ToString() const;

  // Read by the comparison chosen when the key is made: changed afterwards,
  // they would not be followed.
  std::vector<TypeComparateur> FComparateurs;
  int32_t FNbChamps = 0;

private:
  // Keys of one or two built-in integers, the most common and the most
  // compared (every step of an index), get a comparison of their own, made
  // for their types: the fields' offsets and directions read here, no walk
  // over the descriptions, no switch on each field's kind.
  struct TSpecialisations;
  friend struct TSpecialisations;
  void Specialiser();
  using TComparaison = int32_t (*)(const TComparateurChamps&, const void*, const void*, int32_t);
  // Any other key: field by field through each one's description.
  static int32_t ComparaisonGenerale(const TComparateurChamps& C, const void* A, const void* B, int32_t ANiveau) {
    const int32_t n = ANiveau > 0 && ANiveau < C.FNbChamps ? ANiveau : C.FNbChamps;
    for (int32_t i = 0; i < n; ++i)
      if (const int32_t r = C.FComparateurs[i].AppliquerComparateur(A, B)) return r;
    return 0;
  }
  TComparaison FComparaison = &ComparaisonGenerale;
  int32_t FOffsets[2] = {0, 0};
  // 1 ascending, -1 descending.
  int32_t FSens[2] = {1, 1};
};

// Whether AComparateur is the field's own byte-array comparer: keys equal
// exactly when their bytes are, which OctetsCle gives.
bool ComparaisonParOctets(const TInfoChamp& AChamp, const IComparateurNonType* AComparateur);
std::span<const uint8_t> OctetsCle(const TInfoChamp& AChamp, const void* AArticle);

// The texts' keys already computed while many records are encoded in a row
// (a table read back): a first name or a city met again costs a look in a
// small table instead of the collation.  Holds for one collation: dropped
// when the records' keys are no longer computed together.
class TMemoireClesTri {
public:
  TMemoireClesTri();
  ~TMemoireClesTri();

private:
  friend class TEncodeurClesTri;
  struct TEntree {
    String Texte;
    std::vector<uint8_t> Cle;
    bool Pleine = false;
  };
  // Direct-mapped by a hash of the text: per key field, made when the
  // field first needs it.
  static constexpr size_t cPlaces = 256;
  std::vector<std::unique_ptr<TEntree[]>> FChamps;
};

// Sort keys of a lookup key: bytes whose unsigned order is the comparer's
// and that are equal exactly when the comparer finds the keys equal, so that
// a table read back computes each key once and sorts plain bytes.  Made only
// when every key field compares in a way it can write: byte arrays, texts
// through the user's collation ignoring case (with or without accents),
// integers.  Each field's bytes end where they can be told to end, so that
// keys of several fields compare field by field.
class TEncodeurClesTri {
public:
  // nullptr when some key field compares otherwise.
  static std::unique_ptr<TEncodeurClesTri> Creer(const TComparateurChamps& AComparateur);
  // Whether the texts' collation can be told by keys now (see
  // CleTriUtilisateurDisponible).
  bool Disponible() const;
  // Appends the key of the record; False (ACle as it was) when the collation
  // gives none.  AMemoire, when given, serves and keeps the texts' keys.
  bool Ajouter(const void* AArticle, std::vector<uint8_t>& ACle, TMemoireClesTri* AMemoire = nullptr) const;

private:
  enum class TypeCodage : uint8_t { Octets, OctetsSignes, Texte, TexteSansAccents, Signe, NonSigne };
  struct TChampCle {
    TypeCodage Codage;
    uint8_t Taille;  // integers: 1, 2, 4 or 8 bytes
    bool Inverse;
    int32_t Offset;
  };
  std::vector<TChampCle> FChamps;
};

// Texts ignoring case and non-spacing marks, in the user's locale.
int32_t ComparerTexteSansCasseNiAccents(const void* A, const void* B);
const TRef<IComparateurNonType>& ComparateurTexteSansCasseNiAccents();

// "rapport.txt" -> "rapport_dupl.txt", "Dupont" -> "Dupont_dupl".
String AjouterSuffixeDuplication(const String& ATexte);

} // namespace Quorlin
