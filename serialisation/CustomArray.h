// Serialisable arrays owned by their holder, and the array of strings: kept in
// insertion order or always sorted, searched linearly or by halves, written
// with their settings so that a copy read back behaves as the original.
//
// Each array class and its element data type know each other through their
// meta-information: the class's entry carries IAvecMetaInfoTypeElements, the
// data type's entry IAvecClasseArray.
#pragma once

#include "serialisation/CustomParametre.h"
#include "serialisation/MetaInfo.h"
#include "serialisation/ObjetSerialisable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(CustomArray, RS_TableauIncompatible_SS,
             u"Un tableau de classe %s ne peut pas recevoir les éléments d'un tableau de classe %s.")

struct IAvecMetaInfoTypeElements : IInterface {
  QL_INTERFACE(IAvecMetaInfoTypeElements, IInterface, "{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}")
  virtual TRef<IMetaInfo> GetMetaInfoTypeElements() = 0;
  virtual void SetMetaInfoTypeElements(IMetaInfo* AMetaInfo) = 0;
};

struct IAvecClasseArray : IInterface {
  QL_INTERFACE(IAvecClasseArray, IInterface, "{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}")
  // Not counted: the class's entry holds the data type's, not the reverse.
  virtual IMetaInfoClasse* GetMetaInfoClasseArray() = 0;
  virtual void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) = 0;
};

struct IInstanciateurArray : IInterface {
  QL_INTERFACE(IInstanciateurArray, IInterface, "{B9AD983F-083C-4B52-9A4A-45B3A69D1595}")
  // A new array owned by the caller.
  virtual TObjet* CreerTableau(int32_t ATaille, int32_t AIncrementTaille) = 0;
};

class TAvecMetaInfoTypeElements : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeElements> {
  QL_CLASSE(TAvecMetaInfoTypeElements, TObjetInterfacable)
public:
  TAvecMetaInfoTypeElements(IMetaInfo* AMetaInfoTypeElements, IMetaInfoClasse* AMetaInfoClasse);
  ~TAvecMetaInfoTypeElements() override;
  TRef<IMetaInfo> GetMetaInfoTypeElements() override { return FMetaInfoTypeElements; }
  void SetMetaInfoTypeElements(IMetaInfo* AMetaInfo) override { FMetaInfoTypeElements = AMetaInfo; }

private:
  TRef<IMetaInfo> FMetaInfoTypeElements;
  IMetaInfoClasse* FMetaInfoClasse;  // its container, not counted
};

class TAvecClasseArray : public TImplemente<TObjetInterfacable, IAvecClasseArray> {
  QL_CLASSE(TAvecClasseArray, TObjetInterfacable)
public:
  explicit TAvecClasseArray(IMetaInfoClasse* AMetaInfoClasse) : FMetaInfoClasse(AMetaInfoClasse) {}
  ~TAvecClasseArray() override { FMetaInfoClasse = nullptr; }
  IMetaInfoClasse* GetMetaInfoClasseArray() override { return FMetaInfoClasse; }
  void SetMetaInfoClasseArray(IMetaInfoClasse* AMetaInfo) override { FMetaInfoClasse = AMetaInfo; }

private:
  IMetaInfoClasse* FMetaInfoClasse;
};

// Base of the arrays.  Not freed on its last release: its owner frees it.
// Indices are 0-based.  The capacity (GetTaille) is the storage length the
// array reports and writes; memory is only taken for elements in use, so a
// capacity read from a stream costs nothing.
class TCustomArray : public TImplemente<TObjetSerialisable, IFSPourTrace> {
  QL_CLASSE(TCustomArray, TObjetSerialisable)
public:
  TCustomArray(int32_t ATaille, int32_t AIncrementTaille);
  TCustomArray(const TCustomArray&) = delete;
  TCustomArray& operator=(const TCustomArray&) = delete;

  virtual int32_t GetNombreElements() const = 0;
  // Changes the count only (new elements are empty); used while reading.
  virtual void SetNombreElements(int32_t ANombre) = 0;
  int32_t GetTaille() const { return FTaille; }
  // Takes ATaille when it is above the count, otherwise does nothing.
  void SetTaille(int32_t ATaille);
  virtual void LibererElement(int32_t AIndice) = 0;
  virtual int32_t ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode) = 0;
  virtual void SerialiserElement(int32_t AIndice, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElement(int32_t AIndice, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  // Ignored outside 0 … count - 1.
  virtual void Supprimer(int32_t AIndice) = 0;
  // True outside the range.
  virtual bool EstElementNul(int32_t AIndice) = 0;
  // Clears this array and takes ATableau's settings; subclasses copy the
  // elements.  Nothing when ATableau is this array.
  virtual void Assigner(TCustomArray* ATableau);
  // A new array of the same class, owned by the caller.
  virtual TCustomArray* Cloner();
  virtual void AjouterTableau(TCustomArray* ATableau) = 0;
  virtual void SupprimerTableau(TCustomArray* ATableau) = 0;
  // Ignored for equal or invalid indices.
  virtual void Echanger(int32_t AIndice1, int32_t AIndice2) = 0;
  // Refused by an always-sorted array (the element could not be put back).
  virtual void Deplacer(int32_t ADe, int32_t AVers) = 0;
  virtual void LireParametre(int32_t AIndice, ICustomParametre* AParametre) = 0;
  virtual void AffecterParametre(int32_t AIndice, ICustomParametre* AParametre) = 0;
  virtual void InsererParametre(ICustomParametre* AParametre, int32_t AIndice) = 0;
  virtual int32_t AjouterParametre(ICustomParametre* AParametre) = 0;
  // At most ANombre removals, every occurrence for -1; the number removed.
  virtual int32_t SupprimerParametre(ICustomParametre* AParametre, int32_t ANombre) = 0;
  virtual bool ChercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParamComparaison,
                                 int32_t& AIndice, int32_t ADebut, bool AVersLaFin) = 0;

  // Releases every element (when FLibererElements) and empties the array.
  void Vider();

  int32_t IncrementTaille() const { return FIncrementTaille; }
  void SetIncrementTaille(int32_t AIncrement) { FIncrementTaille = AIncrement; }
  bool LibererElements() const { return FLibererElements; }
  void SetLibererElements(bool A) { FLibererElements = A; }
  bool Trie() const { return FTrie; }
  int32_t ModeComparaison() const { return FModeComparaison; }
  const TRef<IInterface>& ParamComparaison() const { return FParamComparaison; }
  // Changing the order the array is compared by: no longer known sorted.
  void SetComparaison(int32_t AMode, IInterface* AParam);
  bool ToujoursTrie() const { return FToujoursTrie; }
  void SetToujoursTrie(bool A) { FToujoursTrie = A; }
  bool DoublonsAutorises() const { return FDoublonsAutorises; }
  void SetDoublonsAutorises(bool A) { FDoublonsAutorises = A; }

  // Capacity, increment, flags, comparison, count, then each element.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Refuses (EReadError) a negative capacity or count before anything is
  // allocated; elements are taken one by one as the stream gives them.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Attaches the two array instantiators, then links the element data type
  // named by AMetaInfoTypeElements.
  static void DeclarerMetaInfoTableau(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo,
                                      IMetaInfo* AMetaInfoTypeElements);

protected:
  // Growth before an insertion into a full storage.
  void AssurerPlacePourUn();

  int32_t FTaille = 0;
  int32_t FIncrementTaille;
  bool FLibererElements = false;
  bool FTrie = true;
  int32_t FModeComparaison = 0;
  TRef<IInterface> FParamComparaison;
  bool FToujoursTrie = false;
  bool FDoublonsAutorises = true;
};

class TInstanciateurArray : public TImplemente<TCustomInstanciateur, IInstanciateurArray> {
  QL_CLASSE(TInstanciateurArray, TCustomInstanciateur)
public:
  explicit TInstanciateurArray(const TClasseObjetSerialisable& AClasse);
  // 0 slots, increment 100.
  TObjet* CreerObjet() override;
  TObjet* CreerTableau(int32_t ATaille, int32_t AIncrementTaille) override;

private:
  const TClasseObjetSerialisable& FClasseSerialisable;
};

class TArrayOfString;

class TIterateurArrayOfString {
public:
  explicit TIterateurArrayOfString(const TArrayOfString* ATableau) : FTableau(ATableau) {}
  bool MoveNext();
  // The empty string outside the range.
  String Current() const;

private:
  const TArrayOfString* FTableau;  // not counted
  int32_t FIndiceCourant = -1;
};

class TArrayOfString : public TCustomArray {
  QL_OBJET_SERIALISABLE(TArrayOfString, TCustomArray)
public:
  TArrayOfString() : TArrayOfString(0, 100) {}
  TArrayOfString(int32_t ATaille, int32_t AIncrementTaille) : TCustomArray(ATaille, AIncrementTaille) {}
  ~TArrayOfString() override;

  int32_t GetNombreElements() const override { return static_cast<int32_t>(FElements.size()); }
  void SetNombreElements(int32_t ANombre) override;
  void LibererElement(int32_t AIndice) override;
  int32_t ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode) override;
  void SerialiserElement(int32_t AIndice, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserElement(int32_t AIndice, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Supprimer(int32_t AIndice) override;
  bool EstElementNul(int32_t AIndice) override;
  void Assigner(TCustomArray* ATableau) override;
  void AjouterTableau(TCustomArray* ATableau) override;
  void SupprimerTableau(TCustomArray* ATableau) override;
  void Echanger(int32_t AIndice1, int32_t AIndice2) override;
  void Deplacer(int32_t ADe, int32_t AVers) override;
  void LireParametre(int32_t AIndice, ICustomParametre* AParametre) override;
  void AffecterParametre(int32_t AIndice, ICustomParametre* AParametre) override;
  void InsererParametre(ICustomParametre* AParametre, int32_t AIndice) override;
  int32_t AjouterParametre(ICustomParametre* AParametre) override;
  int32_t SupprimerParametre(ICustomParametre* AParametre, int32_t ANombre) override;
  bool ChercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParamComparaison,
                         int32_t& AIndice, int32_t ADebut, bool AVersLaFin) override;

  // The empty string outside 0 … count - 1.
  String GetElement(int32_t AIndice) const;
  // Refused when always sorted or outside the range.
  void SetElement(int32_t AIndice, const String& AValeur);
  // Refused when always sorted or outside 0 … count.
  void Inserer(const String& AValeur, int32_t AIndice);
  // Appended, or at its sorted place when always sorted (not added when an
  // equal element exists and duplicates are refused); its index.
  int32_t Ajouter(const String& AValeur);
  int32_t SupprimerValeur(const String& AValeur, int32_t ANombre);
  // Not found: AIndice is where the value would go (see the search rules).
  bool Chercher(const String& AValeur, int32_t AMode, IInterface* AParamComparaison, int32_t& AIndice,
                int32_t ADebut, bool AVersLaFin);

  TIterateurArrayOfString GetEnumerator() const { return TIterateurArrayOfString(this); }

  static TRef<IMetaInfo> DeclarerMetaInfoTypeElements() { return TMethodesString::DeclarerMetaInfo(); }
  static void DeclarerMetaInfo(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo) {
    DeclarerMetaInfoTableau(AClasse, AMetaInfo, DeclarerMetaInfoTypeElements().Get());
  }

private:
  void InsererA(const String& AValeur, int32_t AIndice);

  std::vector<String> FElements;  // exactly the elements in use
};

} // namespace Quorlin
