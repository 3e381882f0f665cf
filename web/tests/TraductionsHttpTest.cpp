/*
 * Checks the JavaScript translation script built from blocks and per-file modules, and the
 * TypeScript declarations written into source files. TRacineEssai supplies the fixed data: its
 * modules are filtered by the set of files a page uses, while its blocks run on each build. The
 * tests compare whole texts byte for byte with literals such as those in ScriptAttendu. Caching is
 * observed through the static counter TRacineEssai::Constructions, which the tests that read it
 * first reset to zero, so their expected counts depend on the order of the calls.
 */
#include "web/projects/FichierVirtuelProjetHttp.h"
#include "web/translations/TraductionsHttp.h"

#include "foundation/MethodesMathematique.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"
#include "tests/support/Support.h"
#include "web/tests/OptionDebugEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

using namespace Quorlin;

namespace TraductionsHttpTest {

namespace {

// Module whose entries come from a callable given at construction, so each test can state its data
// inline. The using declarations sit in the public section because the lambdas call these methods
// from outside the class.
class TModuleEssai : public TModuleTraductionHttp {
  QL_CLASSE(TModuleEssai, TModuleTraductionHttp)
public:
  using TRemplir = std::function<void(TModuleEssai&)>;
  TModuleEssai(const String& AFichier, const String& ANom, TRemplir ARemplir)
      : TModuleTraductionHttp(AFichier, ANom), FRemplir(std::move(ARemplir)) {}
  using TModuleTraductionHttp::AjouterTableau;
  using TModuleTraductionHttp::AjouterTraduction;

protected:
  void ConstruireTraductions() override { FRemplir(*this); }

private:
  TRemplir FRemplir;
};

// SansExport is called on the concrete pointer before it is wrapped in the interface reference.
// Passing false for AExporter only shows in the generated TypeScript, where the export line is
// then left out.
TRef<IModuleTraductionHttp> Module(const String& AFichier, const String& ANom, TModuleEssai::TRemplir ARemplir,
                                   bool AExporter = true) {
  TModuleEssai* m = Nouveau<TModuleEssai>(AFichier, ANom, std::move(ARemplir));
  if (!AExporter) m->SansExport();
  return TRef<IModuleTraductionHttp>(m);
}

void RemplirDate(TModuleEssai& M) {
  M.AjouterTraduction(u"Format", u"ancien");
  M.AjouterTableau(u"Jours", {u"lun", u"mar"});
  M.AjouterTraduction(u"Saisie.Vide", u"Aucune \"date\"\r\nici");
  M.AjouterTraduction(u"Format", u"%d/%m");
}

class TBlocJours : public TBlocTraductionHttp {
  QL_CLASSE(TBlocJours, TBlocTraductionHttp)
public:
  // Unlike a module, a block keeps both entries of the same key, in the order they were added. The
  // repeated variant appends ",1" to the call in debug mode only. The file test succeeds as soon
  // as one name matches, whatever its case: "DATE" finds "date" in FichiersPage.
  void ConstruireTraductions() override {
    AjouterTraductionRepetee(u"Jours", u"lundi");
    AjouterTraductionRepetee(u"Jours", u"mardi");
    // Sub-blocks see the page's files.
    if (UtiliseUnFichierParmi({u"Inconnu", u"DATE"})) AjouterTraduction(u"AvecDate", u"oui");
  }
};

class TRacineEssai : public TBlocTraductionRacineHttp {
  QL_CLASSE(TRacineEssai, TBlocTraductionRacineHttp)
public:
  TRacineEssai() : TBlocTraductionRacineHttp(nullptr) {}
  // Raised once per script build, so an unchanged value after a request proves that the answer
  // came from the cache.
  static inline int Constructions = 0;
  void CreerModules() override {
    TBlocTraductionRacineHttp::CreerModules();
    // Replaced below by the module of the same lower-cased name.
    AjouterModules({Module(u"date", u"DATE", [](TModuleEssai& M) { M.AjouterTraduction(u"Perime", u"x"); })});
    // Date is registered before appliMobile, yet the script lists $AppliMobile first, so
    // registration order does not decide the output. Absent is not among the page's files and its
    // entry must not appear.
    AjouterModules({Module(u"Date", u"Date", RemplirDate),
                    Module(u"appliMobile", u"AppliMobile", [](TModuleEssai& M) { M.AjouterTraduction(u"Titre", u"Mobile"); }),
                    Module(u"Absent", u"Absent", [](TModuleEssai& M) { M.AjouterTraduction(u"T", u"jamais"); })});
  }
  void ConstruireTraductions() override {
    ++Constructions;
    AjouterTraduction(u"Dupliquer", u"Dupliquer");
    // The sub-block's lines land at this point of the script, between Dupliquer and Echappe.
    AjouterBloc(Nouveau<TBlocJours>());
    // A CRLF pair and a lone LF both come out as a single \n escape, while the backslash and the
    // quote are each preceded by a backslash.
    AjouterTraduction(u"Echappe", u"c:\\ a\r\nb\"c\nd");
  }
};

TBlocTraductionRacineHttp* CreerRacineEssai() { return Nouveau<TRacineEssai>(); }


// Full script for TRacineEssai with the files of FichiersPage. Blocks come first, then one
// function per module, with a further nested function for each dotted prefix. ADebug changes only
// the two Jours lines of the block, for example a("Jours", "lundi",1) instead of a("Jours",
// "lundi").
String ScriptAttendu(bool ADebug) {
  const String repete = ADebug ? u",1" : u"";
  return u"module.exports.trad = function(a){\r\n"
         u"a(\"Dupliquer\", \"Dupliquer\");\r\n"
         u"a(\"Jours\", \"lundi\"" + repete + u");\r\n"
         u"a(\"Jours\", \"mardi\"" + repete + u");\r\n"
         u"a(\"AvecDate\", \"oui\");\r\n"
         u"a(\"Echappe\", \"c:\\\\ a\\nb\\\"c\\nd\");\r\n"
         u"a(\"$AppliMobile\", (b) => {\r\n"
         u"  a(`${b}.Titre`, \"Mobile\");\r\n"
         u"});\r\n"
         u"a(\"$Date\", (b) => {\r\n"
         u"  a(`${b}.Jours`, [\"lun\",\"mar\"]);\r\n"
         u"  a(`${b}.Saisie`, (b) => {\r\n"
         u"    a(`${b}.Vide`, \"Aucune \\\"date\\\"\\nici\");\r\n"
         u"  });\r\n"
         u"  a(`${b}.Format`, \"%d/%m\");\r\n"
         u"});\r\n"
         u"}";
}

// Names are in lower case, whereas the modules are declared as Date and appliMobile. "autre"
// matches no module and must have no effect.
const TypeEnsemble<String> FichiersPage{u"date", u"applimobile", u"autre"};

// Binary mode here and in EcrireFichier keeps CRLF and the byte order mark unchanged on every
// platform, which the exact comparisons rely on.
std::string LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void EcrireFichier(const std::filesystem::path& AChemin, const std::string& AContenu) {
  std::ofstream f(AChemin, std::ios::binary | std::ios::trunc);
  f << AContenu;
}

} // namespace

TEST(TraductionsHttp, ScriptDeDeuxBlocsEtDeuxModules) {
  for (const bool debug : {false, true}) {
    QuorlinTest::TOptionDebug option(debug);
    TCacheTraductionHttp cache(&CreerRacineEssai);
    EXPECT_EQ(cache.GetContenu(2, u"", FichiersPage, u"fr"), ScriptAttendu(debug)) << debug;
  }
  // Without the modules' files only the blocks' entries remain.
  TCacheTraductionHttp cache(&CreerRacineEssai);
  const String sansModules = cache.GetContenu(2, u"", TypeEnsemble<String>{}, u"fr");
  EXPECT_EQ(sansModules.find(u"$"), String::npos);
  EXPECT_NE(sansModules.find(u"a(\"Dupliquer\", \"Dupliquer\");\r\n"), String::npos);
  // AvecDate comes from a block, but its condition looks at the page's files, so an empty set
  // removes it too.
  EXPECT_EQ(sansModules.find(u"AvecDate"), String::npos);
  // Without a factory the function is empty.
  TCacheTraductionHttp vide(nullptr);
  EXPECT_EQ(vide.GetContenu(2, u"", FichiersPage, u"fr"), u"module.exports.trad = function(a){\r\n}");
}

TEST(TraductionsHttp, UneEntreeNeCoupeJamaisLaLigneDuScript) {
  class TBloc : public TBlocTraductionHttp {
  public:
    void ConstruireTraductions() override {
      // The key k is used twice and both lines are expected. A lone CR becomes \r, whereas CRLF
      // becomes \n. U+2028 and U+2029 are escaped because older JavaScript engines treat them as
      // line ends inside a string literal.
      AjouterTraduction(u"k", u"\\\r\n\"");
      AjouterTraduction(u"k", u"a\rb\u2028c\u2029d");
    }
  };
  EXPECT_EQ(TBlocTraductionHttp::ConstruireBloc(Nouveau<TBloc>(), 0, u"", {}),
            u"a(\"k\", \"\\\\\\n\\\"\");\r\n"
            u"a(\"k\", \"a\\rb\\u2028c\\u2029d\");\r\n");
}

TEST(TraductionsHttp, EntreeHtmlSurUneLigneEntreApostrophes) {
  class TBlocHtml : public TBlocTraductionHttp {
  public:
    void ConstruireTraductions() override {
      AjouterTraductionHtml(u"Aide", u"AIDE");
      // The reader returns false for this name, and the entry is then dropped without an error or
      // an empty value.
      AjouterTraductionHtml(u"Absente", u"ABSENTE");
    }

  protected:
    bool LireRessourceHtml(StringView ANom, String& ATexte) override {
      if (ANom != u"AIDE") return false;
      // The result sits between apostrophes, so the apostrophe is escaped and plain double quotes
      // stay as they are. The CRLF is removed rather than escaped. A backslash followed by a quote
      // becomes three backslashes and a quote, which JavaScript reads back as the original pair.
      ATexte = u"<p class=\"x\">l'aide</p>\r\n<i>\\\"q\\\"</i>";
      return true;
    }
  };
  EXPECT_EQ(TBlocTraductionHttp::ConstruireBloc(Nouveau<TBlocHtml>(), 0, u"", {}),
            u"a(\"Aide\", '<p class=\"x\">l\\'aide</p><i>\\\\\\\"q\\\\\\\"</i>');\r\n");
}

TEST(TraductionsHttp, LeCacheServeUnScriptParEspaceEtLangue) {
  TRacineEssai::Constructions = 0;
  TCacheTraductionHttp cache(&CreerRacineEssai);
  const TypeEnsemble<String> autresFichiers{u"applimobile"};

  // Off: each request builds its own script.
  const String a = cache.GetContenu(3, u"", FichiersPage, u"fr");
  const String b = cache.GetContenu(3, u"", autresFichiers, u"fr");
  // The second set lacks "date", so its script has neither the $Date module nor AvecDate.
  EXPECT_NE(a, b);
  EXPECT_EQ(TRacineEssai::Constructions, 2);

  cache.SetCacheActif(true);
  const String premier = cache.GetContenu(3, u"", FichiersPage, u"fr");
  // The file set is not part of the key: the first request after activation fixes the script for
  // later ones, even when they pass other files. The checksum request reuses that script as well,
  // hence a single extra build, from 2 to 3.
  EXPECT_EQ(cache.GetContenu(3, u"", autresFichiers, u"fr"), premier);
  const String crc = cache.GetCRC(3, u"", autresFichiers, u"fr");
  EXPECT_EQ(TRacineEssai::Constructions, 3);
  EXPECT_EQ(crc, TProtectionCRCFichierRessource::CalculerCRC32Protege(TMethodesMathematique::Crc32_Old(premier)));
  // Another language or space is another key.
  EXPECT_EQ(cache.GetContenu(3, u"", autresFichiers, u"en"), b);
  EXPECT_EQ(TRacineEssai::Constructions, 4);

  cache.ViderCache();
  // After clearing, this request is the first one and its smaller file set decides the content.
  // The script equals b and its checksum differs from the earlier one.
  EXPECT_EQ(cache.GetContenu(3, u"", autresFichiers, u"fr"), b);
  EXPECT_EQ(TRacineEssai::Constructions, 5);
  EXPECT_NE(cache.GetCRC(3, u"", autresFichiers, u"fr"), crc);

  // A failed build leaves nothing behind: the next request builds again.
  static bool panne = true;
  // The flag panne is static because a local class cannot use the automatic variables of the
  // enclosing function.
  class TRacineEnPanne : public TBlocTraductionRacineHttp {
  public:
    TRacineEnPanne() : TBlocTraductionRacineHttp(nullptr) {}
    void ConstruireTraductions() override {
      if (panne) throw Exception(u"ressource illisible");
      AjouterTraduction(u"k", u"v");
    }
  };
  TCacheTraductionHttp fragile([] { return static_cast<TBlocTraductionRacineHttp*>(Nouveau<TRacineEnPanne>()); });
  fragile.SetCacheActif(true);
  EXPECT_THROW(fragile.GetCRC(1, u"", {}, u"fr"), Exception);
  panne = false;
  EXPECT_EQ(fragile.GetContenu(1, u"", {}, u"fr"), u"module.exports.trad = function(a){\r\na(\"k\", \"v\");\r\n}");

  // The number serves as the first part of the key only when the space name is empty; otherwise
  // the name replaces it.
  EXPECT_EQ(TCacheTraductionHttp::CleCache(3, u"", u"fr"), u"3%%fr");
  EXPECT_EQ(TCacheTraductionHttp::CleCache(3, u"Admin", u"fr"), u"Admin%%fr");
}

TEST(TraductionsHttp, FichierVirtuelDesTraductions) {
  TRacineEssai::Constructions = 0;
  TRef<IFichierVirtuelProjetHttp> production(Nouveau<TImplFichierVirtuelTraductions>(&CreerRacineEssai, true));
  TRef<IFichierVirtuelProjetHttp> sansBloc(Nouveau<TImplFichierVirtuelTraductions>(nullptr, true));
  // Without a factory the file reports itself unavailable and returns empty strings, unlike the
  // cache, which still returns an empty function.
  EXPECT_FALSE(sansBloc->EstDisponible());
  EXPECT_EQ(sansBloc->GetContenu(1, u"", FichiersPage), u"");
  EXPECT_EQ(sansBloc->GetCRC32(1, u"", FichiersPage), u"");

  // The first available file of the identifier wins, in any case.
  const TFichiersVirtuelsProjetHttp fichiers{sansBloc, production};
  // sansBloc comes first in the list and has to be skipped. When it is the only candidate, the
  // search gives null, just as for an unknown name.
  EXPECT_EQ(TrouverFichierVirtuel(fichiers, u"TRADUCTIONS.JS").Get(), production.Get());
  EXPECT_EQ(TrouverFichierVirtuel(TFichiersVirtuelsProjetHttp{sansBloc}, u"traductions.js").Get(), nullptr);
  EXPECT_EQ(TrouverFichierVirtuel(fichiers, u"autre.js").Get(), nullptr);

  const String script = production->GetContenu(1, u"", FichiersPage);
  EXPECT_EQ(script, ScriptAttendu(false));
  // The empty file set does not matter here: the checksum is taken from the script already kept,
  // so the counter stays at 1.
  EXPECT_EQ(production->GetCRC32(1, u"", {}).size(), 64u);
  EXPECT_EQ(TRacineEssai::Constructions, 1);
  // Emptied (at server stop), the next request regenerates.
  production->ViderCache();
  EXPECT_EQ(production->GetContenu(1, u"", TypeEnsemble<String>{}).find(u"$Date"), String::npos);
  EXPECT_EQ(TRacineEssai::Constructions, 2);
  // The debug project's file keeps no script.
  TRef<IFichierVirtuelProjetHttp> debug(Nouveau<TImplFichierVirtuelTraductions>(&CreerRacineEssai, false));
  debug->GetContenu(1, u"", FichiersPage);
  debug->GetContenu(1, u"", FichiersPage);
  // Two requests add two builds to the earlier 2, since the false argument turns caching off.
  EXPECT_EQ(TRacineEssai::Constructions, 4);
}

TEST(TraductionsHttp, DeclarationsTypeScriptDansLesSources) {
  QuorlinTest::TDossierTemporaire dossier;
  namespace fs = std::filesystem;
  const fs::path composants = dossier.Chemin() / "src" / "composants";
  fs::create_directories(composants);
  const fs::path fichier = composants / "textareamax.tsx";
  // Its name merely ends with textareamax.tsx and it is listed first in the paths, so matching on
  // a suffix instead of the whole file name would modify it.
  const fs::path leurre = dossier.Chemin() / "src" / "xtextareamax.tsx";
  // Named in the source tree's own case.
  const fs::path sansExport = composants / "Date.tsx";
  EcrireFichier(fichier, "let x = 1;\r\n");
  EcrireFichier(leurre, "leurre");
  EcrireFichier(sansExport, "\xEF\xBB\xBF" "import {TraductionsModule} from 'ObjetTraduction';\r\n"
                            "/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/\r\nancien\r\n"
                            "/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/\r\nexport default 1;\r\n");
  // Distinctive rights, checked after generation, show that rewriting the file preserves its
  // permissions.
  fs::permissions(fichier, fs::perms(0640));

  class TRacineTS : public TBlocTraductionRacineHttp {
  public:
    TRacineTS() : TBlocTraductionRacineHttp(nullptr) {}
    void CreerModules() override {
      AjouterModules({Module(u"TextareaMax", u"textareaMax",
                             [](TModuleEssai& M) {
                               M.AjouterTraduction(u"XCaracteresMax_D", u"%d caractères maximum");
                               M.AjouterTraduction(u"SaisieVocale.NoSpeech", u"Aucune parole détectée");
                               M.AjouterTableau(u"Mois", {u"janvier", u"février"});
                             }),
                      Module(u"Date", u"Date", RemplirDate, false),
                      Module(u"SansFichier", u"SansFichier", RemplirDate)});
    }
    // Generation needs the modules alone; running the blocks makes the test fail.
    void ConstruireTraductions() override { FAIL() << "the blocks do not run"; }
  };
  TCacheTraductionHttp cache([] { return static_cast<TBlocTraductionRacineHttp*>(Nouveau<TRacineTS>()); });
  const TypeListe<String> chemins{U(leurre.string()), U(fichier.string()), U(sansExport.string())};
  cache.GenererTS(chemins);

  // Declarations keep the keys but blank the values. Dotted keys become nested objects, and an
  // array keeps its length: the two months give ['', ''].
  const std::string section =
      "\r\nconst TradTextareaMax = TraductionsModule.getModule('textareaMax', {\r\n"
      "  XCaracteresMax_D: '',\r\n  SaisieVocale: {\r\n    NoSpeech: ''\r\n  },\r\n  Mois: ['', '']\r\n});\r\n"
      "export {TradTextareaMax};\r\n";
  // This file had neither byte order mark, import nor section. It gains the mark at the start, and
  // the import and the marked section after its existing text.
  EXPECT_EQ(LireFichier(fichier),
            "\xEF\xBB\xBF" "let x = 1;\r\n\r\nimport {TraductionsModule} from 'ObjetTraduction';\r\n\r\n"
            "/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/" +
                section + "/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/");
  EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(LireFichier(leurre), "leurre");
  // Not exported: no export line; the text around the section stays.
  EXPECT_EQ(LireFichier(sansExport),
            "\xEF\xBB\xBF" "import {TraductionsModule} from 'ObjetTraduction';\r\n"
            "/*»»»»»»»»»» PARTIE PROTÉGÉE TRADUCTIONS A NE PAS MODIFIER ! ««««««««««*/\r\n"
            "const TradDate = TraductionsModule.getModule('Date', {\r\n"
            "  Jours: ['', ''],\r\n  Saisie: {\r\n    Vide: ''\r\n  },\r\n  Format: ''\r\n});\r\n"
            "/*»»»»»»»»»» FIN PARTIE PROTÉGÉE TRADUCTIONS ««««««««««*/\r\nexport default 1;\r\n");

  // Up to date: not written again.
  const fs::file_time_type passe = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Both dates are moved back a day so that any rewrite, even with identical bytes, would show as
  // a newer time.
  fs::last_write_time(fichier, passe);
  fs::last_write_time(sansExport, passe);
  const std::string avant = LireFichier(fichier);
  cache.GenererTS(chemins);
  EXPECT_EQ(fs::last_write_time(fichier), passe);
  EXPECT_EQ(fs::last_write_time(sansExport), passe);
  EXPECT_EQ(LireFichier(fichier), avant);

  // A file that cannot be opened is an error for the caller.
  const TypeListe<String> absent{U((composants / "x" / "textareamax.tsx").string())};
  // The name matches the TextareaMax module but the folder "x" does not exist, so opening fails
  // and the exception must reach the caller.
  EXPECT_THROW(cache.GenererTS(absent), Exception);
}

} // namespace TraductionsHttpTest
