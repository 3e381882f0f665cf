// The dynamic options: plain records of switches and numbers that the code
// reads directly, bound by a wrapper to two property trees (current values
// and defaults) so that they can be loaded from an XML options file at
// start-up, shown and edited by rank, saved back and carried to and from a
// controller.
#pragma once

#include "common/foundation/OptionsAdminServeur.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/SauvegardeurProprietes.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

class TAutreInfo : public TObjet {
  QL_CLASSE(TAutreInfo, TObjet)
public:
  String Description;
  // The enumeration's or set's type name; empty otherwise.
  String StrDuType;
  // The enumeration's value names, lowest first.
  std::vector<String> ListeEnum;
  int32_t MinEnum = 0;
};

// The value editor of the options window.
struct IOptionSaisiesDiverses : IInterface {
  QL_INTERFACE(IOptionSaisiesDiverses, IInterface, "{32DF87D5-B3FE-4235-A270-3162E2EDA608}")
  // True when the user accepted a new value (left in AValeur).
  virtual bool Saisir(TypeValeurProp& AValeur, const String& ACaption, void* AProprietaire,
                      const std::vector<String>& AListeEnum, int32_t AMinEnum) = 0;
};

class TOptionsWrapper : public TObjet {
  QL_CLASSE(TOptionsWrapper, TObjet)
public:
  TOptionsWrapper();
  ~TOptionsWrapper() override;

  // ALecture: the variables receive the current values; otherwise the trees
  // and the descriptions are built from the variables and the defaults.
  virtual void LierOptions(bool ALecture) = 0;

  void ViderOptions();
  void ReinitialiserOptions();
  void AppliquerOptions() { LierOptions(true); }

  // The program's options folder + the set's name + ".xml".
  String NomFichierOptions() const;
  // False when the file is missing, declined or set aside.  A file that does
  // not parse, or whose values do not fit the variables, is set aside (never
  // deleted) and the options keep their values.
  bool ChargerXml(const String& ANomFichier = String());
  // Errors are traced, never raised.
  void SauverXml();
  void EcrireDansNoeud(const TNoeudXml& ANoeud);
  void LireDepuisNoeud(const TNoeudXml& ANoeud);
  void SupprimerFichierOptions();

  // By rank, in the depth-first order of the values' leaves.
  int32_t NbOptions();
  void GetOption(int32_t ARang, String& AChemin, TypeValeurProp& AValeur);
  String GetCheminOption(int32_t ARang);
  String GetDescriptionOption(int32_t ARang);
  String GetNomTypeOption(int32_t ARang);
  String GetValeurOptionEnTexte(int32_t ARang);
  bool EstValeurParDefaut(int32_t ARang);
  bool RetablirOptionParDefaut(int32_t ARang);
  bool ModifierOption(int32_t ARang, void* AProprietaire);

  const String& NomOptions() const { return FNomOptions; }
  TProprietes* Valeurs() const { return FValeurs.get(); }
  TProprietes* Defauts() const { return FDefauts.get(); }
  void SetSaisiesDiverses(IOptionSaisiesDiverses* ASaisies) { FSaisiesDiverses = ASaisies; }

  // The question asked before a release build reads an options file; nil
  // (the default, for an unattended program) answers no.
  using TQuestionOuiNon = std::function<bool(const String& AQuestion)>;
  static void DefinirQuestionModeRelease(TQuestionOuiNon AQuestion);
  // The options folder, computed once per process; tests may set it.
  static void DefinirDossierOptions(const String& ADossier);

  // Wrappers loaded by the start-up step, in registration order.
  using TFabriqueOptionsWrapper = std::function<std::unique_ptr<TOptionsWrapper>()>;
  static void InscrireClasseOptions(TFabriqueOptionsWrapper AFabrique);
  // Loads the file of each registered wrapper, then empties the list.
  static void ChargerOptionsInscrites();

protected:
  void LierOption(const String& AChemin, int32_t& AVariable, int32_t ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOption(const String& AChemin, uint32_t& AVariable, uint32_t ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOption(const String& AChemin, int64_t& AVariable, int64_t ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOption(const String& AChemin, double& AVariable, double ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOption(const String& AChemin, String& AVariable, const String& ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOption(const String& AChemin, bool& AVariable, bool ADefaut, const String& ADescription,
                  bool ALecture);
  void LierOptionDateTime(const String& AChemin, TDateTime& AVariable, TDateTime ADefaut, const String& ADescription,
                          bool ALecture);
  // A one-byte enumeration described by AType (may be nil).
  void LierOptionEnum(const String& AChemin, uint8_t& AVariable, uint8_t ADefaut, const String& ADescription,
                      const TInfoType* AType, bool ALecture);
  // A set image of ATaille bytes; AType (may be nil) the set's type.
  void LierOptionSet(const String& AChemin, void* AVariable, const void* ADefaut, int32_t ATaille,
                     const String& ADescription, const TInfoType* AType, bool ALecture);
  void DeclarerGroupe(const String& AChemin);

  String FNomOptions;

private:
  TAutreInfo* AutreInfo(const String& AChemin) const;
  TAutreInfo* AjouterAutreInfo(const String& AChemin, const String& ADescription);
  void MettreDeCoteFichierOptions(const String& AFichier, const String& ACause);

  std::unique_ptr<TProprietes> FValeurs;
  std::unique_ptr<TProprietes> FDefauts;
  std::vector<std::pair<String, std::unique_ptr<TAutreInfo>>> FAutresInfos;
  TRef<IOptionSaisiesDiverses> FSaisiesDiverses;
};

// Binds every field of an options record, by its type description: a field
// that is a record is a group whose options are "group.field".  Options are
// the fields of type bool, int32_t, uint32_t, int64_t, double, String, a
// one-byte enumeration or a set; any other field is skipped.
class TOptionsWrapperRTTI : public TOptionsWrapper {
  QL_CLASSE(TOptionsWrapperRTTI, TOptionsWrapper)
public:
  struct TypeInfoOpt {
    String Chemin;
    String Description;
    const TInfoType* InfoType = nullptr;
    std::vector<void* (*)(void*)> Acces;  // from the record to the field, one step per level
  };

  void LierOptions(bool ALecture) override;
  const std::vector<TypeInfoOpt>& InfosOptions() const { return FInfos; }

protected:
  // ALive: the variables the program reads; ADefauts: kept as a copy owned
  // by the descendant (their storage outlives the wrapper's use).
  void InitialiserRTTI(const TInfoType& AType, void* ALive, const void* ADefauts, const String& ANomOptions,
                       const std::vector<std::pair<String, String>>& ADescriptions);

private:
  void DeclarerChamps(const TInfoType& AType, const String& APrefixe, std::vector<void* (*)(void*)> AAcces,
                      const std::vector<std::pair<String, String>>& ADescriptions);

  void* FLive = nullptr;
  const void* FDefauts = nullptr;
  std::vector<TypeInfoOpt> FInfos;
};

template <class T> class TOptionsWrapperRecord : public TOptionsWrapperRTTI {
public:
  // With a nil ALive the wrapper binds a private copy of the defaults (for
  // showing and editing another program's options).
  TOptionsWrapperRecord(T* ALive, const T& ADefauts, const std::vector<std::pair<String, String>>& ADescriptions = {})
      : FDefautsRecord(ADefauts), FCopie(ADefauts) {
    InitialiserRTTI(InfoType<T>(), ALive ? ALive : &FCopie, &FDefautsRecord, T::DeclNomOptions, ADescriptions);
  }
  const T& Copie() const { return FCopie; }

private:
  T FDefautsRecord;
  T FCopie;
};

class TOptionsWrapperAdminServeur : public TOptionsWrapperRecord<TypeOptionsAdminServeur> {
  QL_CLASSE(TOptionsWrapperAdminServeur, TOptionsWrapperRecord<TypeOptionsAdminServeur>)
public:
  TOptionsWrapperAdminServeur();
};
// The descriptions shown with the library options.
const std::vector<std::pair<String, String>>& DescriptionsOptionsLibrairies();

class TOptionsWrapperLibrairies : public TOptionsWrapperRecord<TypeOptionsLibrairies> {
  QL_CLASSE(TOptionsWrapperLibrairies, TOptionsWrapperRecord<TypeOptionsLibrairies>)
public:
  TOptionsWrapperLibrairies()
      : TOptionsWrapperRecord(&OptionsLibrairies, OptionsLibrairiesParDefaut, DescriptionsOptionsLibrairies()) {}
};
class TOptionsWrapperLibrairiesAS : public TOptionsWrapperRecord<TypeOptionsLibrairies> {
  QL_CLASSE(TOptionsWrapperLibrairiesAS, TOptionsWrapperRecord<TypeOptionsLibrairies>)
public:
  TOptionsWrapperLibrairiesAS()
      : TOptionsWrapperRecord(nullptr, OptionsLibrairiesParDefaut, DescriptionsOptionsLibrairies()) {}
};
class TOptionsWrapperCommunProduits : public TOptionsWrapperRecord<TypeOptionsCommunProduits> {
  QL_CLASSE(TOptionsWrapperCommunProduits, TOptionsWrapperRecord<TypeOptionsCommunProduits>)
public:
  TOptionsWrapperCommunProduits() : TOptionsWrapperRecord(&OptionsCommunProduits, OptionsCommunProduitsParDefaut) {}
};
class TOptionsWrapperCommunProduitsAS : public TOptionsWrapperRecord<TypeOptionsCommunProduits> {
  QL_CLASSE(TOptionsWrapperCommunProduitsAS, TOptionsWrapperRecord<TypeOptionsCommunProduits>)
public:
  TOptionsWrapperCommunProduitsAS() : TOptionsWrapperRecord(nullptr, OptionsCommunProduitsParDefaut) {}
};

// Registers the program's wrappers (libraries, debug, common products, and
// the console's when AConsole) and the start-up step that loads their files.
void InscrireOptionsDemarrage(bool AConsole);

} // namespace Quorlin
