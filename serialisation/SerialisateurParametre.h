// Parameter serialisers: one per kind of value.  Each creates the container
// that holds a value during a call, copies and empties values with the type's
// ownership rules, writes and reads a container through a formatter, and
// tells the frame layout the value's reference size and alignment.  They are
// serialisable objects, so that a service description carrying them travels.
//
// Memory: a serialiser works on C++ values, described by its TypeValeur:
// String, TRef<I> (one counted pointer to the interface of Guid), TObjet*,
// raw images (integers, enumerations, sets as TEnsemble, GUIDs), records
// declared with QL_CHAMPS, std::vector (dynamic arrays), std::array (fixed
// arrays) and TypeTableauOuvert (open arrays).  Counted values are always
// copied and released as C++ values; the freeing flags decide for owned
// objects (TObjet*) only.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "serialisation/InfoServiceInvocable.h"
#include "serialisation/ObjetSerialisable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(SerialisateurParametre, RS_TypeValeurInconnu_S,
             u"Le sérialisateur de paramètre %s n'est lié à aucun type de valeur.")

// Makes the serialiser classes readable by name (once).
void DeclarerSerialisateursParametres();

// Bytes a raw value of ATailleUtile bytes occupies: above 7 kept, else the
// next power of two (0 and 1 give 1).
int32_t TailleArrondie(int32_t ATailleUtile);
// Bytes of a set type's image; with AArrondir, its rounded size.
int32_t TailleEnsembleRtti(const TInfoType& AType, bool AArrondir);

// The value of an open array: the elements and the index of the last one.
struct TypeTableauOuvert {
  const void* PtrValeurs = nullptr;
  int64_t TailleMoinsUn = -1;
};

// A container holding one C++ value of a type, constructed empty.  A value
// of a few words (a string, an array, an interface, a small record) lives
// inside the container.
class TConteneurParametreValeur : public TConteneurParametre {
  QL_CLASSE(TConteneurParametreValeur, TConteneurParametre)
public:
  TConteneurParametreValeur(StringView ANom, const TInfoType& AType);
  ~TConteneurParametreValeur() override;
  const TInfoType& Type() const { return *FType; }

private:
  const TInfoType* FType;
  alignas(std::max_align_t) std::byte FValeurCourte[32];
  std::unique_ptr<std::byte[]> FStockageValeur;
};

// A container holding ATaille zero bytes (raw values, serialisers not bound
// to a C++ type).
class TConteneurParametreOctets : public TConteneurParametre {
  QL_CLASSE(TConteneurParametreOctets, TConteneurParametre)
public:
  TConteneurParametreOctets(StringView ANom, int32_t ATaille);

private:
  // 8-byte aligned; a value of a scalar's size stays inside the container.
  uint64_t FValeurCourte[2] = {};
  std::vector<uint64_t> FValeur;
};

#define QL_CONTENEUR_VALEUR_(Nom)                                                       \
  class Nom : public TConteneurParametreValeur {                                        \
    QL_CLASSE(Nom, TConteneurParametreValeur)                                           \
  public:                                                                               \
    using TConteneurParametreValeur::TConteneurParametreValeur;                         \
  };
QL_CONTENEUR_VALEUR_(TConteneurParametreInterface)
QL_CONTENEUR_VALEUR_(TConteneurParametreObjet)
QL_CONTENEUR_VALEUR_(TConteneurParametreString)
QL_CONTENEUR_VALEUR_(TConteneurParametreRecord)
QL_CONTENEUR_VALEUR_(TConteneurParametreTableauTailleFixe)
QL_CONTENEUR_VALEUR_(TConteneurParametreTableauDynamique)
#undef QL_CONTENEUR_VALEUR_

class TConteneurParametreRaw : public TConteneurParametreOctets {
  QL_CLASSE(TConteneurParametreRaw, TConteneurParametreOctets)
public:
  using TConteneurParametreOctets::TConteneurParametreOctets;
};

// Holds the pair; the elements of a received array live in FStockage.
class TConteneurParametreTableauOuvert : public TConteneurParametre {
  QL_CLASSE(TConteneurParametreTableauOuvert, TConteneurParametre)
public:
  explicit TConteneurParametreTableauOuvert(StringView ANom);
  ~TConteneurParametreTableauOuvert() override;
  TypeTableauOuvert& Valeur() { return FValeur; }
  // Room for ANombre elements of AType, constructed empty; replaces the
  // previous storage.
  void Allouer(const TInfoType& AType, int64_t ANombre);
  void LibererStockage();
  void* AdresseStockage() const { return FStockage.get(); }

private:
  TypeTableauOuvert FValeur;
  const TInfoType* FTypeStockage = nullptr;
  int64_t FNombreStockage = 0;
  std::unique_ptr<std::byte[]> FStockage;
};

class TSerialisateurParametre
    : public TImplemente<TObjetSerialisable, IFSPourTrace, ISerialisateurParametre> {
  QL_OBJET_SERIALISABLE(TSerialisateurParametre, TObjetSerialisable)
public:
  // Always freed on its last release, whatever the argument.
  explicit TSerialisateurParametre(bool ALiberationAuto = true);

  // ISerialisateurParametre; LibererConteneur: ViderValeur then frees the
  // container (sub-containers are the subclass's).
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  int32_t Alignement() override { return 8; }
  bool EstTypeGere() override { return false; }
  bool EstFlottant() override { return false; }
  int32_t NombreRegistres() override { return 1; }
  void Reserve() override {}
  // Same size and alignment.
  bool EstCompatibleAvec(ISerialisateurParametre* AAutre) override;
  const TInfoType* TypeValeur() override { return FTypeValeur; }
  void AdopterTypesDe(ISerialisateurParametre* AModele) override;

  // IFSPourTrace: element "Classe" with the class name.
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // Raises RS_TypeValeurInconnu_S when no C++ type is bound.
  const TInfoType& TypeExige();
  const TInfoType* FTypeValeur = nullptr;
};

struct ISerialisateurParametreInterface : IInterface {
  QL_INTERFACE(ISerialisateurParametreInterface, IInterface, "{19FC36D6-8795-4997-961C-42103E004649}")
  virtual TGUID GetGuid() = 0;
};

class TSerialisateurParametreInterface
    : public TImplemente<TSerialisateurParametre, ISerialisateurParametreInterface> {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreInterface, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreInterface(bool ALiberationAuto = true);
  explicit TSerialisateurParametreInterface(const TGUID& AGuid);

  TGUID Guid;

  TGUID GetGuid() override { return Guid; }
  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return 8; }
  bool EstTypeGere() override { return true; }
  bool EstCompatibleAvec(ISerialisateurParametre* AAutre) override;
  void AdopterTypesDe(ISerialisateurParametre*) override {}

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

class TSerialisateurParametreObject : public TSerialisateurParametre {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreObject, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreObject(bool ALiberationAuto = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return 8; }
  void AdopterTypesDe(ISerialisateurParametre*) override {}
};

class TSerialisateurParametreString : public TSerialisateurParametre {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreString, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreString(bool ALiberationAuto = true);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return 8; }
  bool EstTypeGere() override { return true; }
  void AdopterTypesDe(ISerialisateurParametre*) override {}
};

// TailleUtile bytes on the wire, Taille in the reference layout.  In memory
// the value is the C++ value of TypeValeur (whose image starts with the
// useful bytes), or Taille bytes when none is bound.
class TSerialisateurParametreRaw
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1> {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreRaw, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreRaw(bool ALiberationAuto = true);
  // AAlignement -1: the useful size.
  TSerialisateurParametreRaw(int32_t ATailleUtile, int32_t AAlignement, const TInfoType* ATypeValeur = nullptr);

  int32_t TailleUtile = 0;
  int32_t FTaille = 0;
  int32_t FAlignement = 1;

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  // Bytes the C++ value occupies.
  int32_t TailleMemoire();

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw)
public:
  using TSerialisateurParametreRaw::TSerialisateurParametreRaw;
  bool EstFlottant() override { return true; }
};

class TSerialisateurParametreRecord
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1, ISerialisateurAvecSousParametres> {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreRecord, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreRecord(bool ALiberationAuto = true);
  // ATypeValeur: the C++ record, whose declared fields match the field
  // descriptions one to one, in order.
  TSerialisateurParametreRecord(bool ACompacte, const TInfoType* ATypeValeur);

  bool Compacte = false;
  TypeListeInfoParametresServiceInvocable InfoChamps;

  int32_t AjouterChamps(int32_t ANombre) { return InfoChamps.CreerInfoParametres(ANombre); }
  TInfoParametreServiceInvocable* InfoChamp(int32_t AIndice) const { return InfoChamps[AIndice]; }
  // Field offsets, Taille and Alignement on the fields' reference sizes.
  void CalculerDisposition();

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool EstTypeGere() override;
  void AdopterTypesDe(ISerialisateurParametre* AModele) override;

  TypeListeInfoParametresServiceInvocable* GetSousParametres() override { return &InfoChamps; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // A record whose every field is plain (a text, a fixed-width value, an
  // array of fixed-width values, a record of such fields) is written and
  // read straight from and into its fields in the binary form, without the
  // copies through the sub-containers; the same bytes either way.  False
  // when the record is not of that kind or the formatter not binary: the
  // caller then takes the general path.
  bool SerialiserDirect(const void* AValeur, IFormatter* AFormateur);
  bool DeserialiserDirect(void* AValeur, IFormatter* AFormateur);

private:
  // How a plain field is written and read; the serialiser it was laid out
  // from, so that a field given another one is seen.
  struct TChampDirect {
    enum TypeGenre : uint8_t { Texte, Brut, TableauBrut, Enregistrement } Genre;
    size_t Offset;
    ISerialisateurParametre* Serialisateur;
    void* Objet;                        // the serialiser's own class, by Genre
    ISerialisateurParametre* Elements;  // TableauBrut: its elements' serialiser
  };
  void* AdresseChamp(void* ARecord, int32_t AIndice);
  // The plain layout, laid once and checked at each call (the fields'
  // serialisers, nested records'); nullptr when a field is not plain.
  const std::vector<TChampDirect>* PlanDirect();
  // What PlanDirect finds without laying anything for a plain record
  // without nested records, told in place: False when it must be asked.
  bool PlanDirectSimpleAJour(uint64_t AGeneration) const {
    return FEtatPlanDirect > 0 && FGenerationPlanDirect == AGeneration && FTypePlanDirect == FTypeValeur &&
           FEnregistrementsPlanDirect.empty() && FPlanDirect.size() == InfoChamps.FInfoParametres.size();
  }
  static void EcrirePlanDirect(const std::vector<TChampDirect>& APlan, const std::byte* AValeur, IFormatter* AFormateur);
  static void LirePlanDirect(const std::vector<TChampDirect>& APlan, std::byte* AValeur, IFormatter* AFormateur);
  static void ViderPlanDirect(const std::vector<TChampDirect>& APlan, std::byte* AValeur);
  int32_t FTaille = 0;
  int32_t FAlignement = 1;
  std::vector<TChampDirect> FPlanDirect;
  const TInfoType* FTypePlanDirect = nullptr;  // the record the plan was laid for
  int8_t FEtatPlanDirect = 0;                  // 0 not laid, 1 plain, -1 not plain
  uint64_t FGenerationPlanDirect = 0;          // of the serialisers when last checked
  std::vector<TSerialisateurParametreRecord*> FEnregistrementsPlanDirect;  // the plan's nested records
};

// Base of the arrays: sub-parameters "Elements" and "Elements.@Indice".
class TSerialisateurParametreTableau
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1, ISerialisateurAvecSousParametres> {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreTableau, TSerialisateurParametre)
public:
  explicit TSerialisateurParametreTableau(bool ALiberationAuto = true);

  TInfoParametreServiceInvocable* SousParametreElements() const { return FSousParametres[0]; }
  TInfoParametreServiceInvocable* SousParametreIndices() const { return FSousParametres[1]; }
  // Through SetSerialisateur (compatibility check).
  void DefinirSerialisateurElements(ISerialisateurParametre* ASerialisateur);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void AdopterTypesDe(ISerialisateurParametre* AModele) override;
  TypeListeInfoParametresServiceInvocable* GetSousParametres() override { return &FSousParametres; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  // The container's own value, created by the subclass.
  virtual TConteneurParametre* CreerConteneurValeur(StringView ANom) = 0;
  const TInfoType& TypeElement();
  int32_t TailleElementMemoire();
  // N elements stored contiguously from AElements (C++ element size apart).
  void EcrireElements(TConteneurParametre* AConteneur, const std::byte* AElements, int64_t ANombre,
                      IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, bool ASurPlace);
  void LireElements(TConteneurParametre* AConteneur, std::byte* AElements, int64_t ANombre,
                    IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, bool ASurPlace);
  // "Erreur de lecture du flux" unless 0 <= ANombre and ANombre * Taille of
  // an element fits in four times the stream.
  void VerifierNombreElements(int64_t ANombre, IFormatter* AFormateur);

  TypeListeInfoParametresServiceInvocable FSousParametres;
};

class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauDynamique(bool ALiberationAuto = true);
  // ATypeValeur: the std::vector type.
  explicit TSerialisateurParametreTableauDynamique(const TInfoType* ATypeValeur);

  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return 8; }
  bool EstTypeGere() override { return true; }

  // Elements of a fixed width without padding, moved in one block in the
  // binary form; the element serialiser, or nullptr when they are not.
  ISerialisateurParametre* ElementsBruts();
  // The array at AValeur in the binary form, in one block (ElementsBruts
  // not nullptr, the formatter binary).
  void EcrireEnBloc(const void* AValeur, IFormatter* AFormateur);
  void LireEnBloc(void* AValeur, IFormatter* AFormateur);

protected:
  TConteneurParametre* CreerConteneurValeur(StringView ANom) override;
};

class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauOuvert(bool ALiberationAuto = true);

  const TInfoType* TypeValeur() override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override { return 16; }
  int32_t NombreRegistres() override { return 2; }

protected:
  TConteneurParametre* CreerConteneurValeur(StringView ANom) override;
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)
public:
  explicit TSerialisateurParametreTableauTailleFixe(bool ALiberationAuto = true);
  // ATypeValeur: the std::array type.
  TSerialisateurParametreTableauTailleFixe(int32_t ANombreElements, const TInfoType* ATypeValeur);

  int32_t NombreElements = 0;

  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override;
  bool EstTypeGere() override;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  TConteneurParametre* CreerConteneurValeur(StringView ANom) override;
};

} // namespace Quorlin
