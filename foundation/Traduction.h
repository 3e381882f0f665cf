// The translation dictionary: every resource string of the process, known by
// its module and resource identifier and by its qualified name, with its
// texts in every language of the resource library.  The text given is the
// one of the first preferred user-interface language that has it, else the
// French source text.
//
// Translated texts come from the resources "CHAINES" of the library, one per
// language; names, identifiers and French texts from the resource "DRC" that
// each program carries (generated at build time from the QL_RESSOURCE
// declarations of its sources).
#pragma once

#include "foundation/ModulesRessources.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Format.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Traduction, RS_InstallationIncorrecte,
             u"Installation incorrecte : impossible de charger le module de ressources.")
QL_RESSOURCE(Traduction, RS_TextesIllisibles_D,
             u"Textes de la langue %d illisibles dans le module de ressources : les textes intégrés sont utilisés.")
QL_RESSOURCE(Traduction, RS_CleTraductionEnDoublon_S, u"La clé de traduction %s est en doublon.")

using TypeIdsLangues = std::vector<uint16_t>;

struct IPersonnalisationTraductions : IInterface {
  QL_INTERFACE(IPersonnalisationTraductions, IInterface, "{A35DF146-8576-4B6C-9356-0EA39E5B0831}")
  virtual void PersonnaliserTraduction(String& ATexte, uint16_t AIdLangue) = 0;
};

struct IDictionnaireTraductions : IInterface {
  QL_INTERFACE(IDictionnaireTraductions, IInterface, "{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}")
  virtual TypeIdsLangues GetLangues() = 0;
  virtual TypeIdsLangues GetLanguesEvaluees() = 0;
  // '' for an unknown key or resource.
  virtual String GetTraductionParCle(const String& ACle) = 0;
  virtual String GetTraductionParRessource(THandleModule AModule, uintptr_t AIdRessource) = 0;
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, uint32_t AIdLangue) = 0;
  virtual bool EstCharge() = 0;
};

// One translatable string; one text per language of the dictionary.
class TChaineMultilingue : public TObjet {
  QL_CLASSE(TChaineMultilingue, TObjet)
public:
  explicit TChaineMultilingue(const TypeIdsLangues& ALangues);

  // False ('' in AValeur) when no text was set for that language.
  bool GetTraductionDeLangue(int32_t AIndiceLangue, String& AValeur) const;
  void SetTraductionDeLangue(int32_t AIndiceLangue, const String& AValeur);
  String GetTraduction(const TypeIdsLangues& ALangues, int32_t AIndiceLangueParDefaut, bool AAjouterPrefixe) const;
  static TypeIdsLangues LanguesEvaluees(const TypeIdsLangues& ALangues, int32_t AIndiceLangueParDefaut);
  // True the first time only.
  bool Referencer();
  // Always starts from the text as loaded.
  void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, int32_t AIndiceLangue,
                                uint16_t AIdLangue);

  const String& Prefixe() const { return FPrefixe; }
  void SetPrefixe(const String& APrefixe) { FPrefixe = APrefixe; }

private:
  std::vector<String> FTraductions;
  std::vector<bool> FDefinies;
  std::vector<String> FTraductionsInit;
  std::vector<bool> FPersonnalisees;
  String FPrefixe;
  bool FDejaReferencee = false;
};

struct TypeModuleEtIdRessource {
  THandleModule Module = 0;
  uintptr_t IdRessource = 0;
  static TypeModuleEtIdRessource Create(THandleModule AModule, uintptr_t AIdRessource) { return {AModule, AIdRessource}; }
  friend bool operator==(const TypeModuleEtIdRessource&, const TypeModuleEtIdRessource&) = default;
};

struct THachageModuleEtIdRessource {
  size_t operator()(const TypeModuleEtIdRessource& A) const noexcept {
    return std::hash<uintptr_t>()(A.Module) * 31u ^ std::hash<uintptr_t>()(A.IdRessource);
  }
};

class TDictionnaireTraductions : public TImplemente<TObjetInterfacable, IDictionnaireTraductions> {
  QL_CLASSE(TDictionnaireTraductions, TObjetInterfacable)
public:
  // On the program's resource module; numbers prefixed when the command line
  // holds "-NumerosClesTraduction".  Raises RS_InstallationIncorrecte when
  // no resource library is attached.
  TDictionnaireTraductions();
  // On that resource module (a loaded library).
  TDictionnaireTraductions(THandleModule AModuleRessources, bool AAjouterPrefixe);
  ~TDictionnaireTraductions() override;

  TypeIdsLangues GetLangues() override;
  TypeIdsLangues GetLanguesEvaluees() override;
  String GetTraductionParCle(const String& ACle) override;
  String GetTraductionParRessource(THandleModule AModule, uintptr_t AIdRessource) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation, uint32_t AIdLangue) override;
  bool EstCharge() override;

  bool LangueDevAjoutee() const { return FLangueDevAjoutee; }
  int32_t IndiceLangueParDefaut() const { return FIndiceLangueParDefaut; }

  // The French text of a DRC string-table line for ANom at or after AK
  // (AK moves past it); '' when there is none.
  static String ExtraireChaineDRC(const String& ANom, const String& ATexte, size_t& AK);

private:
  void Charger(THandleModule AModuleRessources);
  TChaineMultilingue& EntreeParCle(const String& ACle);
  TChaineMultilingue* EntreeParRessource(const TypeModuleEtIdRessource& ACle);
  void ChargerLangues(THandleModule AModuleRessources);
  void ChargerChaines(THandleModule AModuleRessources, int32_t AIndice);
  void AnalyserDRC(const String& ATexte, THandleModule AModule);
  void ChargerDRCDesModules();

  std::mutex FSectionCritique;
  TypeIdsLangues FLangues;
  bool FLangueDevAjoutee = false;
  int32_t FIndiceLangueParDefaut = 0;
  std::unordered_map<String, std::unique_ptr<TChaineMultilingue>> FDictParCle;
  std::unordered_map<TypeModuleEtIdRessource, TChaineMultilingue*, THachageModuleEtIdRessource>
      FDictParModuleEtIdRessource;
  bool FAjouterPrefixe = false;
};

class TSingletonDictionnaireTraductions : public TClasseFinalisable {
public:
  // The process's dictionary, built on the main thread's first call; none
  // while it is being built, on other threads before that, and for good
  // once building failed.
  static TRef<IDictionnaireTraductions> GetDictionnaire();
  static void Finaliser();
};

// Every resource string of the process: through the dictionary when there is
// one (also when it gives ''), else the module's own French text.
String ChargerChaineRessource(THandleModule AModule, uintptr_t AIdRessource);
// The module's own string (the program's French texts), at most 4095
// characters; '' when absent.
String ChargerChaineSysteme(THandleModule AModule, uintptr_t AIdRessource);
String ChargerChaineTousModules(uintptr_t AIdRessource);
String FormaterChaineTousModules(uintptr_t AIdRessource, std::initializer_list<TArgFormat> AArgs);

// Raises RS_InstallationIncorrecte when the dictionary cannot be built or
// holds nothing: for the application's start.
void VerifierTraductionsAuDemarrage();

// Routes every Res() of the process through the dictionary and adds the
// start-up check of the translations to the process's initialisation chain;
// called by the program's generated resource registration.
void InstallerTraductionRessources();
// The identifier given by the build to a resource string of the program; false
// when the build did not list it.
bool IdentifiantRessourceProgramme(const TChaineRessource& AChaine, uintptr_t& AIdRessource);

} // namespace Quorlin
