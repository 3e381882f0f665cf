/*
 * Checks the import of delimited text, first the line splitter alone, then the sources that read a
 * stream or the clipboard. Most tests go through Lire, which follows the order of a real import:
 * it asks the source for its mapping, ties a text field to each column, calls Debut, then
 * ImporterTuple after each successful Suivant, and finally Fin. Columns are named by their number
 * from "1". The last tests call the source directly, to see its behaviour on empty input, before
 * the first Suivant and after the stream has grown.
 */
#include "console/import/tests/ImportEssai.h"

#include "console/import/ImportExportTxt.h"
#include "console/import/TexteDelimite.h"

#include "platform/rtl/Encodage.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace SourceTexteTest {

namespace {

using Cellules = std::vector<String>;

// Every row the source gives, as its cells for columns "1" to "n".
std::vector<Cellules> Lire(TSourceImportTxt& ASource) {
  TCorrespondanceImport* corresp = nullptr;
  ASource.InitialiserCorrespondance(corresp);
  std::unique_ptr<TCorrespondanceImport> garde(corresp);
  std::vector<std::unique_ptr<TChampImportString>> champs;
  // The mapping stays null when the source has no line to take columns from. There are then no
  // fields, and the reading loop is expected to find no row.
  if (corresp)
    for (int32_t i = 0; i < corresp->GetNombre(); ++i) {
      champs.push_back(std::make_unique<TChampImportString>(corresp->GetNomSource(i), false));
      // Trimming is turned off so that the cells are compared as the source delivers them, spaces
      // included.
      champs.back()->SupprimerEspaces = false;
      corresp->Associer(corresp->GetNomSource(i), champs.back().get());
    }
  std::vector<Cellules> lignes;
  ASource.Debut();
  while (ASource.Suivant()) {
    // The same fields serve for each row. Resetting them first keeps the cells of a longer row
    // from showing up in a shorter one after it.
    for (auto& c : champs) c->InitialiserValeur();
    ASource.ImporterTuple(corresp);
    Cellules ligne;
    for (int32_t i = 1; i <= static_cast<int32_t>(champs.size()); ++i)
      ligne.push_back(corresp->GetChamp(IntToStr(i))->GetValeurTexte());
    lignes.push_back(ligne);
  }
  ASource.Fin();
  return lignes;
}

// The default of -1 for AMax means no limit. The stream is created before the source and outlives
// it, because the source is given a plain pointer.
std::vector<Cellules> LireTexte(std::string_view ATexte, int32_t AEntetes = 0, int32_t AMax = -1) {
  auto flux = FluxDe(Utf8(ATexte));
  TSourceImportTxt source(flux.get(), u';', AEntetes, nullptr, nullptr);
  source.FNbMaxTuples = AMax;
  return Lire(source);
}

TEST(SourceTexte, DecoupageDesLignes) {
  struct Cas {
    const char16_t* ligne;
    Cellules cellules;
  };
  // A closing quote ends its cell even without a separator after it, so "ab"cd gives two cells. An
  // unclosed quote takes the rest of the line, separators included. An empty line has no cell at
  // all, while a pair of quotes makes one empty cell.
  const Cas cas[] = {
      {u"a;\"b;c\";\"d\"\"e\"", {u"a", u"b;c", u"d\"e"}},
      {u"\"ab\"cd;x", {u"ab", u"cd", u"x"}},
      {u"a;b;", {u"a", u"b", u""}},
      {u";;", {u"", u"", u""}},
      {u"", {}},
      {u" a ; b", {u" a ", u" b"}},
      {u"\"jamais fermé;x", {u"jamais fermé;x"}},
      {u"\"\"", {u""}},
  };
  for (const Cas& k : cas) {
    Cellules cellules;
    DecouperLigneDelimitee(k.ligne, u';', cellules);
    EXPECT_EQ(cellules, k.cellules) << ChaineVersUtf8(k.ligne);
  }
  Cellules cellules;
  // The length of 7 is given explicitly so that the view goes past the zero character; the
  // splitter itself stops there, and "c;d" is not read.
  DecouperLigneDelimitee(StringView(u"a;b\0c;d", 7), u';', cellules);
  EXPECT_EQ(cellules, (Cellules{u"a", u"b"}));
}

// The texts mix \n, \r\n and a lone \r on purpose: each one ends a line, even within the same
// text.
TEST(SourceTexte, LignesEtColonnes) {
  // Empty lines, the last one included, give no row; ";;" is a row.
  EXPECT_EQ(LireTexte("a;b;c\n\n;;\r\nd;e;f\n\n"),
            (std::vector<Cellules>{{u"a", u"b", u"c"}, {u"", u"", u""}, {u"d", u"e", u"f"}}));
  // The first data line names the columns: a longer line's extra cells are
  // dropped, a shorter one's missing cells are empty.
  EXPECT_EQ(LireTexte("entête\r1;2;3\r4;5;6;7;8\r9", 1),
            (std::vector<Cellules>{{u"1", u"2", u"3"}, {u"4", u"5", u"6"}, {u"9", u"", u""}}));
  // More header lines than lines: no row.
  EXPECT_TRUE(LireTexte("a;b\nc;d\n", 5).empty());
  // A limit of ten reads eleven rows.
  std::string douze;
  for (int i = 1; i <= 12; ++i) douze += std::to_string(i) + ";x\n";
  EXPECT_EQ(LireTexte(douze, 0, 10).size(), 11u);
  EXPECT_EQ(LireTexte(douze).size(), 12u);
}

TEST(SourceTexte, Encodages) {
  // The accented letters are what tell the encodings apart. In Windows-1252 the É is a single byte
  // followed by a plain "l", which is not valid UTF-8, so the text without a mark can be
  // recognised.
  const String texte = u"Nom;Ville\r\nÉlodie;Besançon\r\n";
  const std::vector<Cellules> attendu{{u"Nom", u"Ville"}, {u"Élodie", u"Besançon"}};
  // Puts the byte order mark in front of the encoded text; the expected cells show that it must
  // not end up in the first one.
  auto avec = [](std::initializer_list<uint8_t> AMarque, const TBytes& AOctets) {
    TBytes r(AMarque);
    r.insert(r.end(), AOctets.begin(), AOctets.end());
    return r;
  };
  struct Cas {
    const char* nom;
    TBytes octets;
  };
  const Cas cas[] = {
      {"UTF-8 avec marque", avec({0xEF, 0xBB, 0xBF}, TEncoding::UTF8()->GetBytes(texte))},
      {"UTF-16 LE avec marque", avec({0xFF, 0xFE}, TEncoding::Unicode()->GetBytes(texte))},
      {"UTF-16 BE avec marque", avec({0xFE, 0xFF}, TEncoding::BigEndianUnicode()->GetBytes(texte))},
      {"UTF-8 sans marque", TEncoding::UTF8()->GetBytes(texte)},
      {"Windows-1252 sans marque", TEncoding::ANSI()->GetBytes(texte)},
  };
  for (const Cas& k : cas) {
    auto flux = FluxDe(k.octets);
    TSourceImportTxt source(flux.get(), u';', 0, nullptr, nullptr);
    EXPECT_EQ(Lire(source), attendu) << k.nom;
  }
  // One stray byte makes the whole text Windows-1252, not only that byte.
  EXPECT_EQ(LireTexte("\xC3\xA9t\xC3\xA9;\xE9"), (std::vector<Cellules>{{u"Ã©tÃ©", u"é"}}));
}

TEST(SourceTexte, PressePapiersEtRefus) {
  // The clipboard is supplied by a function, so no real clipboard is needed. The single header
  // line is skipped, leaving one row.
  TSourceImportClipboard source(u'\t', 1, nullptr, [] { return String(u"Nom\tÂge\r\nAna\t7\r\n"); });
  EXPECT_EQ(Lire(source), (std::vector<Cellules>{{u"Ana", u"7"}}));
  TSourceImportClipboard vide(u'\t', 1, nullptr, [] { return String(); });
  TCorrespondanceImport* corresp = nullptr;
  vide.InitialiserCorrespondance(corresp);
  // An empty clipboard is not an error: there is no mapping, Debut succeeds and Suivant returns
  // false.
  EXPECT_EQ(corresp, nullptr);
  vide.Debut();
  EXPECT_FALSE(vide.Suivant());
  // Reading past the end is an import error, which the loop reports for the row.
  TCorrespondanceImport c(true);
  EXPECT_THROW(vide.ImporterTuple(&c), EExceptionImportExport);
  // A null separator ("Autre" left empty) is refused.
  auto flux = FluxDe(Utf8("a;b"));
  // The separator is refused by the constructor itself, before anything is read.
  EXPECT_THROW(TSourceImportTxt(flux.get(), u'\0', 0, nullptr, nullptr), EArgumentException);
  EXPECT_THROW(TSourceImportClipboard(u'\0', 0, nullptr, [] { return String(u"a"); }), EArgumentException);
}

TEST(SourceTexte, ValeursDeLaLigneSuivante) {
  auto flux = FluxDe(Utf8("t\n\na;\"b;c\"\n"));
  TSourceImportTxt source(flux.get(), u';', 1, nullptr, nullptr);
  source.Debut();
  std::vector<String> valeurs;
  char16_t separateur = 0;
  // Called after Debut without any Suivant, it gives the first data line: the header "t" and the
  // empty line are passed over.
  source.GetValeursTuple(valeurs, separateur);
  EXPECT_EQ(separateur, u';');
  EXPECT_EQ(valeurs, (Cellules{u"a", u"b;c"}));
  // Joining is the reverse of splitting: the cell containing the separator gets its quotes back,
  // and the plain one stays bare.
  EXPECT_EQ(JoindreCellulesDelimitees(valeurs, separateur), u"a;\"b;c\"");
  EXPECT_EQ(source.GetPositionCourante(), 1);
}

TEST(SourceTexte, TexteReluQuandLeFluxChange) {
  auto flux = FluxDe(Utf8("a;b\nc;d\n"));
  TSourceImportTxt source(flux.get(), u';', 0, nullptr, nullptr);
  EXPECT_EQ(Lire(source).size(), 2u);
  // The same text again: the same rows.
  EXPECT_EQ(Lire(source).size(), 2u);
  // Reading may leave the stream anywhere, so the position is moved to the end; otherwise the
  // write could overwrite existing text.
  flux->SetPosition(flux->GetSize());
  const std::string suite = "e;f\n";
  flux->Write(suite.data(), static_cast<int64_t>(suite.size()));
  // The same source object sees the added line and starts again from the first row, so text kept
  // from an earlier reading is not reused once the stream has changed.
  EXPECT_EQ(Lire(source), (std::vector<Cellules>{{u"a", u"b"}, {u"c", u"d"}, {u"e", u"f"}}));
}

} // namespace

} // namespace SourceTexteTest
