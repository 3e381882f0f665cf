// Property tree: named, typed values reached by dotted paths ("a.b.c"), kept
// sorted by name (case-insensitive, user locale) at each level, and written to
// and read from streams by savers.
#pragma once

#include "foundation/Temps.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorlin {

// Days since 1899-12-30, time of day as fraction.

QL_RESSOURCE(SauvegardeurProprietes, RS_TypeMismatch_DD, u"Type mismatch : %d attendu %d trouvé")
QL_RESSOURCE(SauvegardeurProprietes, RS_ProprieteNonTrouvee_S, u"Propriété non trouvée : %s")
QL_RESSOURCE(SauvegardeurProprietes, RS_IndexHorsLimites_D, u"Index propriété hors limites (%d)")
QL_RESSOURCE(SauvegardeurProprietes, RS_SeparateurMalPlace_SS, u"Séparateur \"%s\" mal placé dans \"%s\"")
QL_RESSOURCE(SauvegardeurProprietes, RS_PathInvalideLecture_DD,
             u"Path invalide : sous-propriété de type %d et non %d (tvProprietes)")
QL_RESSOURCE(SauvegardeurProprietes, RS_PathInvalideEcriture_DD,
             u"Path invalide : sous-propriete de type %d et non %d (tvProprietes)")
QL_RESSOURCE(SauvegardeurProprietes, RS_DoublonsInterdits, u"String list does not allow duplicates")

QL_EXCEPTION(EExceptionPropriete, Exception)
QL_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete)
QL_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete)
QL_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete)
QL_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete)

// The numbers are written in files.
QL_ENUMERATION(TypeTypeProp, tvInteger, tvCardinal, tvInt64, tvDouble, tvString, tvBoolean,
               tvProprietes, tvSet, tvBlob, tvTDateTime)

QL_ENUMERATION(TypeSensLiaison, sLire, sEcrire)

// 256 bits: value n is bit n mod 8 of byte n div 8.
using TypeByteSet = std::array<uint8_t, 32>;

class TProprietes;

// One typed value.  A value read from a tree is a view: its payload (sub-tree,
// blob bytes) stays owned by the tree's entry (SeraFinalise True).  A value
// built from a sub-tree is free-standing and hands the tree over to the entry
// it is stored in.
struct TypeValeurProp {
  std::string VString;  // UTF-8
  bool SeraFinalise = false;
  TypeTypeProp TypeProp = TypeTypeProp::tvInteger;
  union {
    int32_t VInteger;
    uint32_t VCardinal;
    int64_t VInt64;
    double VDouble;
    double VTDateTime;
    uint8_t VBoolean;
    TypeByteSet VSet;
    TProprietes* VProprietes;
    struct {
      uint8_t* VBuffer;
      int32_t VTaille;
    };
  };

  TypeValeurProp() : VSet{} {}
  TypeValeurProp(int32_t A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvInteger; VInteger = A; }
  TypeValeurProp(uint32_t A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvCardinal; VCardinal = A; }
  TypeValeurProp(int64_t A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvInt64; VInt64 = A; }
  TypeValeurProp(double A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvDouble; VDouble = A; }
  TypeValeurProp(bool A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvBoolean; VBoolean = A ? 1 : 0; }
  TypeValeurProp(StringView A);
  TypeValeurProp(const String& A) : TypeValeurProp(StringView(A)) {}
  TypeValeurProp(const char16_t* A) : TypeValeurProp(StringView(A)) {}
  TypeValeurProp(TProprietes* A) : TypeValeurProp() { TypeProp = TypeTypeProp::tvProprietes; VProprietes = A; }
  static TypeValeurProp DepuisDateTime(TDateTime A) {
    TypeValeurProp v;
    v.TypeProp = TypeTypeProp::tvTDateTime;
    v.VTDateTime = A;
    return v;
  }

  // Conversions back, raising EExceptionProprieteTypeMismatch on another type.
  int32_t EnInteger() const;
  uint32_t EnCardinal() const;
  int64_t EnInt64() const;
  double EnDouble() const;
  TDateTime EnDateTime() const;
  String EnString() const;
  bool EnBoolean() const;
  TProprietes* EnProprietes() const;
  TypeByteSet EnSet() const;
  void VerifierType(TypeTypeProp AAttendu) const;

  // Frees the payload of a sub-tree or a blob.
  void Finaliser();

  // Same type, and by type: numbers, doubles within 1e-12 relative (at least
  // 1e-12), texts by the locale's case-sensitive collation, the same sub-tree
  // object, set bytes, blob bytes.
  friend bool operator==(const TypeValeurProp& A, const TypeValeurProp& B);
  friend bool operator!=(const TypeValeurProp& A, const TypeValeurProp& B) { return !(A == B); }
};

// A stored entry: owns its payload.
class TValeurProp : public TObjet {
  QL_CLASSE(TValeurProp, TObjet)
public:
  // Takes over the payload of a free-standing value; a view of another entry's
  // blob or sub-tree is copied (a tree never shares a payload between entries).
  explicit TValeurProp(const TypeValeurProp& AVal);
  ~TValeurProp() override { FValeur.Finaliser(); }
  TValeurProp(const TValeurProp&) = delete;
  TValeurProp& operator=(const TValeurProp&) = delete;

  static std::unique_ptr<TValeurProp> Create(const TypeValeurProp& AVal) {
    return std::make_unique<TValeurProp>(AVal);
  }
  // First ATaille bytes of ASet (the rest zero).
  static std::unique_ptr<TValeurProp> CreateSet(int32_t ATaille, const void* ASet);
  static std::unique_ptr<TValeurProp> CreateBlob(const void* ABuffer, int32_t ATaille);
  static std::unique_ptr<TValeurProp> CreateBlobVide();

  const TypeValeurProp& Valeur() const { return FValeur; }

private:
  TValeurProp() = default;
  TypeValeurProp FValeur;
};

struct TypeCoupleEnumere {
  String PathProp;
  TypeValeurProp ValeurProp;
};

class TProprietes : public TObjet {
  QL_CLASSE(TProprietes, TObjet)
public:
  using TypeTypeProp = Quorlin::TypeTypeProp;

  TProprietes() = default;
  ~TProprietes() override { Vider(); }
  TProprietes(const TProprietes&) = delete;
  TProprietes& operator=(const TProprietes&) = delete;

  void Vider();
  // Stores an entry under a path; replaces an existing one only when
  // AModifiable.  On failure the entry is destroyed and the error propagates.
  void SetValeur(StringView APathProp, std::unique_ptr<TValeurProp> AValeur, bool AModifiable);
  void Ajouter(StringView APathProp, const TypeValeurProp& AVal);
  void AjouterSet(StringView APathProp, const void* ASet, int32_t ATaille);
  void AjouterBlob(StringView APathProp, const void* ABuffer, int32_t ATaille);
  void Affecter(StringView APathProp, const TypeValeurProp& AVal);

  // sLire: the variable receives the value when the path exists (type checked);
  // sEcrire: Ajouter of the variable's value.
  void Lier(StringView APathProp, int32_t& AVariable, TypeSensLiaison AMode);
  void Lier(StringView APathProp, uint32_t& AVariable, TypeSensLiaison AMode);
  void Lier(StringView APathProp, int64_t& AVariable, TypeSensLiaison AMode);
  void Lier(StringView APathProp, double& AVariable, TypeSensLiaison AMode);
  void Lier(StringView APathProp, String& AVariable, TypeSensLiaison AMode);
  void Lier(StringView APathProp, bool& AVariable, TypeSensLiaison AMode);
  void LierDateTime(StringView APathProp, TDateTime& AVariable, TypeSensLiaison AMode);
  // One-byte enumeration: written as its ordinal (tvInteger); read from the low
  // byte of the value, whatever its type.
  void LierEnum(StringView APathProp, uint8_t& AVariable, TypeSensLiaison AMode);
  template <class E> void LierEnum(StringView APathProp, E& AVariable, TypeSensLiaison AMode) {
    static_assert(sizeof(E) == 1);
    LierEnum(APathProp, reinterpret_cast<uint8_t&>(AVariable), AMode);
  }
  void LierSet(StringView APathProp, void* ASet, int32_t ATaille, TypeSensLiaison AMode);

  int32_t Get(StringView APathProp, int32_t ADefault);
  String Get(StringView APathProp, const String& ADefault);
  String Get(StringView APathProp, const char16_t* ADefault) { return Get(APathProp, String(ADefault)); }
  bool Get(StringView APathProp, bool ADefault);
  // Copies the first ATaille bytes of the value, whatever its type.
  bool GetSet(StringView APathProp, void* ASet, int32_t ATaille);
  TBytes GetBlob(StringView APathProp);
  TypeValeurProp GetAvecException(StringView APathProp);
  bool ProprieteExiste(StringView APathProp);
  // With ASupprimerPropsVide, levels left empty disappear upwards.
  bool Supprimer(StringView APathProp, bool ASupprimerPropsVide);
  int32_t NbProprietes() const { return static_cast<int32_t>(FProps.size()); }
  void GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const;
  bool TrouverValeur(StringView APathProp, TypeValeurProp& AValeur);

  // Depth first, in each level's order, leaves only.
  class TEnumerateurProprietes {
  public:
    explicit TEnumerateurProprietes(TProprietes* AProps, String APrefixe = String())
        : Props(AProps), Prefixe(std::move(APrefixe)) {}
    bool MoveNext();
    TypeCoupleEnumere Current() const;

    TProprietes* Props;
    int32_t Indice = -1;
    String Prefixe;
    std::unique_ptr<TEnumerateurProprietes> Fils;
  };
  std::unique_ptr<TEnumerateurProprietes> GetEnumerator() {
    return std::make_unique<TEnumerateurProprietes>(this);
  }

  // Deep copy of the tree.
  std::unique_ptr<TProprietes> Cloner() const;

private:
  // Index of a name at this level, or -(insertion point) - 1.
  int32_t Chercher(StringView ANom) const;
  void Inserer(int32_t APosition, String ANom, std::unique_ptr<TValeurProp> AValeur);

  std::vector<std::pair<String, std::unique_ptr<TValeurProp>>> FProps;
};

// Abstract saver of property trees.
class TSauvegardeur : public TObjet {
  QL_CLASSE(TSauvegardeur, TObjet)
public:
  // Answers the number of properties dropped while reading.
  virtual int32_t Lire(TProprietes* AProps) = 0;
  virtual void Ecrire(TProprietes* AProps) = 0;
  virtual void Rewind() = 0;
};

// Names compared as the tree compares them (case-insensitive, user locale).
int32_t ComparerNomsProprietes(StringView A, StringView B);

} // namespace Quorlin
