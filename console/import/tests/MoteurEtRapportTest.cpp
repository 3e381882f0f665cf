/*
 * Runs an import engine over rows held in memory and checks what comes out: the order of its
 * steps, the failures it records, its text report and the calls it makes to an observer. The usual
 * path is to build an import with its fields, map source columns to those fields, then let
 * Importer pull rows from a TSourceEssai. In several tests the import and the source write to one
 * journal, so a single list shows how their steps interleave. The report is read after the run,
 * from the failures and counters left in the import.
 */
#include "console/import/tests/ImportEssai.h"

#include "foundation/ObjetInterfacable.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace MoteurEtRapportTest {

namespace {

// Column 1 feeds an integer, column 2 a mandatory string.
std::unique_ptr<TImportEssai> Import(std::vector<String>* AJournal) {
  // AJournal may be null, as in the tests that look at the report or the observer rather than at
  // the order of steps.
  return std::unique_ptr<TImportEssai>(Nouveau<TImportEssai>(
      [](TImportEssai& t) {
        t.AjouterChamp(new TChampImportInteger(u"Age", false));
        t.AjouterChamp(new TChampImportString(u"Nom", true));
      },
      AJournal));
}

// Columns are named by their position as text, starting at "1". The fields are looked up in
// AImport, so they must have been added to it before this call.
std::unique_ptr<TCorrespondanceImport> Correspondance(TImport& AImport, bool ATolerant) {
  auto c = std::make_unique<TCorrespondanceImport>(ATolerant);
  c->Associer(u"1", AImport.ChercherChamp(u"Age"));
  c->Associer(u"2", AImport.ChercherChamp(u"Nom"));
  return c;
}

// With no rows, both sides are still opened and closed. Comparing the whole vector fixes the order
// and also proves that no row step slipped in.
TEST(MoteurImport, OrdreDesEtapesSurUneSourceVide) {
  std::vector<String> journal;
  auto import = Import(&journal);
  TSourceEssai source({}, &journal);
  auto corresp = Correspondance(*import, false);
  EXPECT_EQ(import->Importer(&source, corresp.get(), nullptr), 0);
  EXPECT_EQ(journal, (std::vector<String>{u"DebutImport", u"Debut", u"FinImport", u"Fin", u"Terminer"}));
}

TEST(MoteurImport, LignesEnEchecSignaleesEtComptees) {
  // Row 1 good, row 2 a conversion failure, row 3 without its mandatory
  // name, row 4 refused by the import, row 5 good.
  const std::vector<std::vector<String>> lignes{
      {u"1", u"Ana"}, {u"x", u"Bob"}, {u"3"}, {u"4", u"Refus"}, {u"5", u"Eve"}};
  // Journal, import and source are rebuilt on each pass, so the failures of the first pass cannot
  // add to the counts of the second.
  for (const bool avecHandler : {true, false}) {
    std::vector<String> journal;
    auto import = Import(&journal);
    import->FAccepter = [](int32_t ANumero) { return ANumero != 4; };
    TSourceEssai source(lignes, &journal);
    auto corresp = Correspondance(*import, false);
    Collecteur c;
    // The result counts rows 1 and 5. The report checked below still opens by saying that no new
    // data was imported, so its heading does not come from this number.
    EXPECT_EQ(import->Importer(&source, corresp.get(), avecHandler ? c.Handler() : nullptr), 2);
    // The failed conversion stops its row before the checks and the import,
    // and its row still ends.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), u"TraiterTuple 2"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), u"FinTuple 2"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), u"TraiterTuple 3"), 0);
    // Counted with or without a handler.
    ASSERT_EQ(import->FEchecs.size(), 3u);
    // Failures are kept in row order. Code 21 goes with the value that would not convert, 31 with
    // the empty mandatory field and 32 with the row turned down by FAccepter.
    EXPECT_EQ(import->FEchecs[0].Code, 21);
    EXPECT_EQ(import->FEchecs[0].Ligne, 2);
    // This is the name of the source column, not of the field "Age" it feeds.
    EXPECT_EQ(import->FEchecs[0].Colonne, u"1");
    EXPECT_EQ(import->FEchecs[0].Message, u"La valeur \"x\" n'est pas un nombre entier valide.");
    EXPECT_EQ(import->FEchecs[1].Code, 31);
    EXPECT_EQ(import->FEchecs[1].Ligne, 3);
    EXPECT_EQ(import->FEchecs[1].Message, u"Le champ obligatoire \"Nom\" est vide");
    EXPECT_EQ(import->FEchecs[2].Code, 32);
    EXPECT_EQ(import->FEchecs[2].Ligne, 4);
    // Row 4 alone counts as refused; rows 2 and 3 failed before FAccepter could decide.
    EXPECT_EQ(import->FNbLignesRefusees, 1);
    EXPECT_EQ(import->NbEchecs(21), 1);
    if (avecHandler) {
      // Code and row are packed into one integer, so code 21 on row 2 gives 21 * 100 + 2 = 2102.
      // This stays readable while row numbers are below 100. Reports with a code under 21 are left
      // out of the comparison.
      std::vector<int32_t> lignesSignalees;
      for (const auto& r : c.Rapports)
        if (r.Code >= 21) lignesSignalees.push_back(r.Code * 100 + r.Ligne);
      EXPECT_EQ(lignesSignalees, (std::vector<int32_t>{2102, 3103, 3204}));
    }
    // The report says how many rows were not processed, and names each by
    // its line, with its column and reason where they are known.
    EXPECT_EQ(import->GenererRapport(),
              u"Aucune nouvelle donnée n'a été importée\r\n\r\n3 lignes n'ont pas été traitées correctement\r\n"
              u"- ligne 2, colonne 1 : La valeur \"x\" n'est pas un nombre entier valide.\r\n"
              u"- ligne 3 : Le champ obligatoire \"Nom\" est vide\r\n"
              u"- ligne 4");
  }
}

// Thousands of failed rows: the report names the first hundred and says how
// many more there are, so that its box stays readable.
TEST(MoteurImport, LeRapportNommeLesCentPremieresLignesEnEchec) {
  // The first pair spells out its type because the loop cannot deduce one from a bare braced pair.
  // The endings follow from the limit of one hundred: 101 - 100 leaves one row, in the singular,
  // and 2000 - 100 leaves 1900, in the plural.
  for (const auto& [nbLignes, fin] : {std::pair<int, String>{101, u"\r\n- et une autre ligne"},
                                      {2000, u"\r\n- et 1900 autres lignes"}}) {
    auto import = Import(nullptr);
    // Each row holds "x" in the integer column, so none converts and Importer returns 0.
    std::vector<std::vector<String>> lignes(size_t(nbLignes), std::vector<String>{u"x", u"Nom"});
    TSourceEssai source(lignes);
    auto corresp = Correspondance(*import, false);
    EXPECT_EQ(import->Importer(&source, corresp.get(), nullptr), 0);
    const String rapport = import->GenererRapport();
    EXPECT_NE(rapport.find(u"\r\n- ligne 100, colonne 1 : "), String::npos);
    EXPECT_EQ(rapport.find(u"- ligne 101"), String::npos);
    // The sizes are unsigned: with a report shorter than the ending, the subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(rapport.size(), fin.size());
    EXPECT_EQ(rapport.substr(rapport.size() - fin.size()), fin);
  }
}

// An exception that is not about a row ends the run and reaches the caller with its own type. Fin
// and Terminer are still journaled, in that order, while FinImport is absent because the import
// did not reach its normal end.
TEST(MoteurImport, UneExceptionEtrangereArreteLImportProprement) {
  std::vector<String> journal;
  auto import = Import(&journal);
  TSourceEssai source({{u"1", u"Ana"}, {u"2", u"Bob"}}, &journal);
  // Throws once the journal shows that row 1 has ended, so the failure falls in the middle of the
  // run and not at its opening.
  source.FLever = [&] {
    if (std::count(journal.begin(), journal.end(), u"FinTuple 1")) throw std::runtime_error("disque");
  };
  auto corresp = Correspondance(*import, true);
  EXPECT_THROW(import->Importer(&source, corresp.get(), nullptr), std::runtime_error);
  EXPECT_EQ(journal.back(), u"Terminer");
  EXPECT_EQ(journal[journal.size() - 2], u"Fin");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), u"FinImport"), 0);
}

TEST(MoteurImport, ExceptionAutreQuImportEnveloppeeAvecSaColonne) {
  // Stands for a field whose conversion throws something other than an import error. The wrapper
  // must add the source column, which the field does not know, and keep the original message.
  struct TChampFragile : TChampImportString {
    using TChampImportString::TChampImportString;
    void ImporterValeur(String&, TOptionsFormatImportExport*, bool) override { throw ERangeError(u"hors limites"); }
  };
  TChampFragile champ(u"Fragile", false);
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"Col", &champ);
  String v = u"1";
  try {
    corresp.ImporterValeur(u"Col", nullptr, v);
    // Reached if nothing was thrown. An exception of another type would pass the catch below and
    // fail the test as well.
    FAIL();
  } catch (const EWrappeurExceptionChampImportExport& e) {
    EXPECT_EQ(e.FChampSource, u"Col");
    EXPECT_EQ(e.Message(), u"hors limites");
  }
}

// --- Report ------------------------------------------------------------------

QL_RESSOURCE(RapportEssai, RS_UtiCree, u"Un utilisateur a été créé")
QL_RESSOURCE(RapportEssai, RS_UtisCrees, u"%d utilisateurs ont été créés")
QL_RESSOURCE(RapportEssai, RS_UtiModifie, u"Un utilisateur a été modifié")
QL_RESSOURCE(RapportEssai, RS_UtisModifies, u"%d utilisateurs ont été modifiés")
QL_RESSOURCE(RapportEssai, RS_FamillesModifiees, u"%d familles ont été modifiées")

TEST(RapportImport, CinqCas) {
  // Each case fills the counters of a fresh import and gives the exact text expected, blank lines
  // included, since the spacing is part of what is checked.
  struct Cas {
    const char* nom;
    std::function<void(TImportEssai&)> compter;
    String attendu;
  };
  const Cas cas[] = {
      {"rien, deux lignes ignorées, une en erreur",
       [](TImportEssai& t) {
         // Counters alone, with no recorded failure: the report gives the totals, plural for 2 and
         // singular for 1, and has no "- ligne" entries.
         t.FNbLignesIgnorees = 2;
         t.FNbLignesEnErreur = 1;
       },
       u"Aucune nouvelle donnée n'a été importée\r\n\r\n2 lignes ont été ignorées\r\n\r\n"
       u"Une ligne n'a pas été traitée correctement"},
      {"entités secondaires seules",
       [](TImportEssai& t) { t.AjouterModifications(u"Familles", false, 2); },
       u"\r\n\r\n- 2 familles ont été modifiées"},
      {"principale et secondaire",
       [](TImportEssai& t) {
         // The flag separates the main entity from the secondary ones, which come after their own
         // heading. The count picks the message: 3 creations take the "%d" form and 1 modification
         // takes the singular one.
         t.AjouterCreations(u"Utilisateurs", true, 3);
         t.AjouterModifications(u"Utilisateurs", true, 1);
         t.AjouterModifications(u"Familles", false, 2);
       },
       u"\r\n- 3 utilisateurs ont été créés\r\n- Un utilisateur a été modifié\r\n\r\nAutre donnée créée ou modifiée"
       u"\r\n\r\n- 2 familles ont été modifiées"},
      {"entité à zéro", [](TImportEssai& t) { t.AjouterCreations(u"Utilisateurs", true, 0); }, u""},
      {"entité sans message", [](TImportEssai& t) { t.AjouterCreations(u"Inconnue", true, 2); }, u"\r\n- "},
  };
  // The last two cases are the edges. A count of zero gives an empty report, without even the "no
  // new data" sentence, and an entity with no message set gives a bullet with no text.
  for (const Cas& k : cas) {
    auto import = Import(nullptr);
    import->DefinirMessages({{u"Utilisateurs", &RS_UtiCree, &RS_UtisCrees, &RS_UtiModifie, &RS_UtisModifies},
                             {u"Familles", nullptr, nullptr, nullptr, &RS_FamillesModifiees}});
    TSourceEssai source({});
    TCorrespondanceImport corresp(true);
    import->Importer(&source, &corresp, nullptr);
    // The counters are filled after the run over an empty source, so the engine cannot alter them
    // before the report is built.
    k.compter(*import);
    EXPECT_EQ(import->GenererRapport(), k.attendu) << k.nom;
  }
}

// Turns the calls received into short strings, so that one comparison checks their order, row
// numbers, values and outcome.
struct TObservateur : TImplemente<TObjetInterfacable, IImportObservateur> {
  std::vector<String> Journal;
  void DebutImport() override { Journal.push_back(u"debut"); }
  void DebutTuple(int32_t ANumero, const String& AValeurs) override {
    Journal.push_back(IntToStr(ANumero) + u":" + AValeurs);
  }
  void FinTuple(int32_t ANumero, bool ATuplePris) override {
    Journal.push_back(IntToStr(ANumero) + (ATuplePris ? u" pris" : u" laissé"));
  }
  void FinImport() override { Journal.push_back(u"fin"); }
  // Leaves no trace in the journal, so a call to it would not change the result of the test below.
  void Operation5() override {}
};

// Row 1 is taken, row 2 is refused by FAccepter and row 3 fails to convert; the last two both end
// as "laissé". The values arrive joined by semicolons, and "a;b" is quoted because it contains the
// separator.
TEST(RapportImport, ObservateurSuitLesLignes) {
  auto import = Import(nullptr);
  import->FAccepter = [](int32_t ANumero) { return ANumero != 2; };
  TRef<TObservateur> observateur(Nouveau<TObservateur>());
  import->FObservateur = observateur.Get();
  TSourceEssai source({{u"1", u"a;b"}, {u"2", u"Bob"}, {u"x", u"Eve"}});
  auto corresp = Correspondance(*import, false);
  import->Importer(&source, corresp.get(), nullptr);
  EXPECT_EQ(observateur->Journal,
            (std::vector<String>{u"debut", u"1:1;\"a;b\"", u"1 pris", u"2:2;Bob", u"2 laissé", u"3:x;Eve", u"3 laissé",
                                 u"fin"}));
}

} // namespace

} // namespace MoteurEtRapportTest
