// The translation script of the browser console ("traductions.js"): blocks
// that add flat entries, modules that add one structured object of texts per
// script module of the console, a root block that joins the blocks and the
// modules a page loads, and a cache of the finished script and of its check
// value per space and language.  In developer mode the same modules write the
// typed declaration of their keys into their TypeScript sources.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/ChaineRessource.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Quorlin {

// The markers of the generated section of a TypeScript source.
inline constexpr const char16_t* DebutSectionTraductionsTS =
    u"/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/";
inline constexpr const char16_t* FinSectionTraductionsTS = u"/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/";
inline constexpr const char16_t* ImportTraductionsTS = u"import {TraductionsModule} from 'ObjetTraduction';";

// A key and the resource string of its text, read when the entry is added.
struct TEntreeTraduction {
  const char16_t* Cle;
  const TChaineRessource* Texte;
};

// A block adds its entries to the script text.  Blocks live for one build:
// whoever is given one frees it.
class TBlocTraductionHttp : public TObjet {
  QL_CLASSE(TBlocTraductionHttp, TObjet)
public:
  // Text appended after the block's own entries.
  virtual String GetContenuComplementaire() { return String(); }
  virtual void Initialiser(uint32_t AEspace, const String& ANomEspace, const TypeEnsemble<String>& AListeFichiers);
  virtual void ConstruireTraductions() = 0;

  // ARepetee: one key given several texts in a row; marked only in debug.
  void AjouterTraduction(StringView ACle, StringView ATexte, bool ARepetee = false);
  void AjouterTraductionRepetee(StringView ACle, StringView ATexte) { AjouterTraduction(ACle, ATexte, true); }
  void AjouterTraductions(std::initializer_list<TEntreeTraduction> AEntrees);
  // An entry whose text is an HTML resource; nothing when it is missing or
  // empty.
  void AjouterTraductionHtml(StringView ACle, StringView ANomRessource);
  bool UtiliseFichier(StringView ANomFichier) const;
  bool UtiliseUnFichierParmi(std::initializer_list<StringView> ANomsFichiers) const;
  // Builds ABloc with this block's space and files, at this point of the
  // text, and frees it.
  void AjouterBloc(TBlocTraductionHttp* ABloc);
  // The block's full text; empty for nil.  The block is freed in every case.
  static String ConstruireBloc(TBlocTraductionHttp* ABloc, uint32_t AEspace, const String& ANomEspace,
                               const TypeEnsemble<String>& AListeFichiers);

protected:
  // The text of an HTML resource of the program (byte-order mark honoured,
  // UTF-8 otherwise); False when there is none.
  virtual bool LireRessourceHtml(StringView ANomRessource, String& ATexte);

  String FPage;
  TypeEnsemble<String> FListeFichiers;  // lower case
  String FNomEspace;
  uint32_t FEspace = 0;
};

struct IModuleTraductionHttp : IInterface {
  QL_INTERFACE(IModuleTraductionHttp, IInterface, "{A321B8C7-AD02-4236-9C1B-B86D1AB05547}")
  virtual String GetNomModule() = 0;
  // The console script module that uses these texts.
  virtual String GetNomFichier() = 0;
  // The texts as a script function.
  virtual String GetFonctionTraductions(uint32_t AEspace) = 0;
  // Rewrites the generated section of that TypeScript file.
  virtual void GenererTS(const String& AFichier) = 0;
  virtual void SetInformationApplication(IInformationApplication* AInformationApplication) = 0;
};

// The texts of one script module.  Dots in a key make nested objects.
class TModuleTraductionHttp : public TImplemente<TObjetInterfacable, IModuleTraductionHttp> {
  QL_CLASSE(TModuleTraductionHttp, TObjetInterfacable)
public:
  // An empty ANomModule: the file's name.
  explicit TModuleTraductionHttp(const String& ANomFichier, const String& ANomModule = String());
  ~TModuleTraductionHttp() override;

  // No export line in the TypeScript declaration.
  TModuleTraductionHttp* SansExport() {
    FExporter = false;
    return this;
  }

  String GetNomModule() override { return FNomModule; }
  String GetNomFichier() override { return FNomFichier; }
  String GetFonctionTraductions(uint32_t AEspace) override;
  void GenererTS(const String& AFichier) override;
  void SetInformationApplication(IInformationApplication* AInformationApplication) override {
    FInformationApplication = AInformationApplication;
  }

protected:
  virtual void ConstruireTraductions() = 0;
  // A key given again replaces its text and moves to the end of its object.
  void AjouterTraduction(StringView ACle, StringView ATexte);
  void AjouterTableau(StringView ACle, const std::vector<String>& ATextes);
  void AjouterTraductions(std::initializer_list<TEntreeTraduction> AEntrees);
  // The application's name, empty when the module was given no identity.
  String NomApplication();

  String FNomFichier;
  String FNomModule;
  std::unique_ptr<TObjetJson> FJSON;  // only while a text is being built
  bool FExporter = true;
  uint32_t FEspace = 0;
  TRef<IInformationApplication> FInformationApplication;

private:
  void RemplirJSON();
};

// The block a page's script starts from: its own entries, then one line per
// registered module whose file the page loads, in the order of their
// lower-cased names.
class TBlocTraductionRacineHttp : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionRacineHttp, TBlocTraductionHttp)
public:
  explicit TBlocTraductionRacineHttp(IInformationApplication* AInformationApplication);
  void AfterConstruction() override;

  String GetContenuComplementaire() override;
  // Registers the console's common modules; a derived root calls it first
  // and then registers its own.
  virtual void CreerModules();
  // A module whose lower-cased name is already there replaces it.
  void AjouterModules(const std::vector<TRef<IModuleTraductionHttp>>& AModules);
  // Each module's declaration into the first file of AFichiers named after
  // its file ("<name>.tsx", case ignored); modules without one are skipped.
  void GenererTS(const TypeListe<String>& AFichiers);

protected:
  TRef<IInformationApplication> FInformationApplication;
  String FNomApplication;
  std::map<String, TRef<IModuleTraductionHttp>> FModules;  // by lower-cased name, ordinal order
};

using TFonctionCreerBlocTraductionHttp = std::function<TBlocTraductionRacineHttp*()>;

// Finished scripts and check values by space and language.  Used from the
// HTTP server's request threads: one lock guards the build and the values.
class TCacheTraductionHttp {
public:
  explicit TCacheTraductionHttp(TFonctionCreerBlocTraductionHttp ACreateBloc);

  bool GetCacheActif() const { return FCacheActif; }
  void SetCacheActif(bool AActif) { FCacheActif = AActif; }
  // The page's files are not part of the key: while the cache is on, the
  // first build for a space and language serves every later request.
  String GetContenu(uint32_t AEspace, const String& ANomEspace, const TypeEnsemble<String>& AListeFichiersJS,
                    const String& ALangue);
  String GetCRC(uint32_t AEspace, const String& ANomEspace, const TypeEnsemble<String>& AListeFichiersJS,
                const String& ALangue);
  void ViderCache();
  void GenererTS(const TypeListe<String>& AListe);

  // Exposed for the tests: the cache key of a space and language.
  static String CleCache(uint32_t AEspace, const String& ANomEspace, const String& ALangue);

private:
  void Obtenir(uint32_t AEspace, const String& ANomEspace, const TypeEnsemble<String>& AListeFichiersJS,
               const String& ALangue, String* AContenu, String* ACRC);
  String ConstruireScript(uint32_t AEspace, const String& ANomEspace, const TypeEnsemble<String>& AListeFichiersJS);

  std::atomic<bool> FCacheActif{false};
  std::mutex FVerrou;
  std::unordered_map<String, String> FValeursTraductions;
  std::unordered_map<String, String> FValeursCRC;
  TFonctionCreerBlocTraductionHttp FFuncBlocTraductionHttp;
};

} // namespace Quorlin
