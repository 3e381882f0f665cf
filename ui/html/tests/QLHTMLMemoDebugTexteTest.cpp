// The HTML source editor's text work: colours, re-indenting, suggestions
// and the smart keys.
#include "ui/html/QLHTMLMemoDebugTexte.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace {

// The list is built on the first call and then shared by the tests, so they all compare against
// the same entries in the same order.
const std::vector<String>& Vocabulaire() {
  static const std::vector<String> v = RemplirVocabulaire();
  return v;
}

// The format each character ends with once the formats are applied in order.
std::vector<TFormatSource> FormatsFinaux(int32_t ALongueur, const std::vector<TFormatSource>& AFormats) {
  // Characters that no format covers keep a default-constructed entry.
  std::vector<TFormatSource> parCaractere(static_cast<size_t>(ALongueur));
  // A later format replaces the whole entry of an earlier one and nothing is merged, so the order
  // of the formats matters. Fin is exclusive, and whatever reaches past ALongueur is dropped.
  for (const TFormatSource& f : AFormats)
    for (int32_t i = f.Debut; i < f.Fin && i < ALongueur; ++i) parCaractere[size_t(i)] = f;
  return parCaractere;
}

TEST(SourceHtml, VocabularyHoldsEveryListInOrder) {
  // The exact count is part of the test: adding or removing a word in any of the lists means
  // changing it here.
  ASSERT_EQ(Vocabulaire().size(), 208u);
  EXPECT_TRUE(DansVocabulaire(Vocabulaire(), u"DIV"));
  EXPECT_TRUE(DansVocabulaire(Vocabulaire(), u"overflow-wrap"));
  EXPECT_FALSE(DansVocabulaire(Vocabulaire(), u"foo"));
}

TEST(SourceHtml, ATagLineIsColouredWithItsUnknownNameMarked) {
  const String ligne = u"<foo bar=\"1\">";
  // The line starts at offset 7 of the text.
  const std::vector<TFormatSource> formats = FormatsFinaux(7 + int32_t(ligne.size()), ColorerLigne(7, ligne, Vocabulaire()));
  struct Cas {
    int32_t Debut, Fin;
    TColor Couleur;
    bool Erreur;
  } attendus[] = {
      {0, 1, clBlue, false},   // "<"
      {1, 4, clRed, true},     // foo, unknown
      {4, 5, clBlue, false},   // the space after it
      {5, 9, clRed, false},    // bar=
      {9, 12, clPurple, false}, // "1" with its quotes
      {12, 13, clBlue, false}, // ">"
  };
  // The expected ranges count from the start of the line, the formats from the start of the text.
  // So foo, at 1 to 4 in the line, is looked up at 8, 9 and 10.
  for (const Cas& c : attendus)
    for (int32_t i = c.Debut; i < c.Fin; ++i) {
      const TFormatSource& f = formats[size_t(7 + i)];
      EXPECT_EQ(f.Couleur, c.Couleur) << i;
      EXPECT_TRUE(f.Gras) << i;
      EXPECT_EQ(f.Erreur, c.Erreur) << i;
    }
  // Known names, closing tags and plain text are not marked.
  for (const String& l : {String(u"<div class=\"a\">x</div>"), String(u"texte sans balise")}) {
    // This looks at the formats as returned, not at the final ones, so an error mark that a later
    // format covers would still fail.
    const auto f = ColorerLigne(0, l, Vocabulaire());
    EXPECT_TRUE(std::none_of(f.begin(), f.end(), [](const TFormatSource& x) { return x.Erreur; })) << U8(l);
  }
  // The single format of a plain line starts one character before it: "abc" at offset 3 takes up 3
  // to 5, and the format runs from 2 up to, but not including, 6.
  EXPECT_EQ(ColorerLigne(3, u"abc", Vocabulaire()), (std::vector<TFormatSource>{{2, 6, clBlack, false, false}}));
}

TEST(SourceHtml, TheWholeTextIsColouredLineByLineAtEachLinesOffset) {
  const std::vector<String> lignes{u"ab", u"<zz>"};
  const std::vector<TFormatSource> formats = FormatsFinaux(8, ColorerTout(lignes, Vocabulaire()));
  // "ab\n" plain, then "<zz>" from offset 3 with its unknown name marked.
  EXPECT_FALSE(formats[0].Gras);
  EXPECT_FALSE(formats[1].Gras);
  // The line break counts as one character: "ab" is at 0 and 1, the break at 2, "<" at 3, "zz" at
  // 4 and 5, and ">" at 6.
  EXPECT_EQ(formats[3].Couleur, clBlue);
  EXPECT_TRUE(formats[4].Erreur && formats[5].Erreur);
  EXPECT_FALSE(formats[6].Erreur);
  EXPECT_EQ(formats[6].Couleur, clBlue);
}

TEST(SourceHtml, FormaterPutsOneTagPerLineTwoSpacesPerLevel) {
  // Text counts as a level below its tag: "a" gets four spaces inside an li that has two. A
  // closing tag returns to the level of its opening tag before it is written.
  EXPECT_EQ(Formater(u"<ul><li>a</li></ul>"), (std::vector<String>{u"<ul>", u"  <li>", u"    a", u"  </li>", u"</ul>"}));
  // Tabs go, spaces shrink, self-closed tags keep the level.
  EXPECT_EQ(Formater(u"\t<p>x   y<br/>z</p>"),
            (std::vector<String>{u"<p>", u"  x y", u"  <br/>", u"  z", u"</p>"}));
}

TEST(SourceHtml, SuggestionsInsideATagCompleteANewTagOnly) {
  // The suggestion call fills in debut and fin, the range of the word being typed, and
  // InsererSuggestion then replaces that range. The two calls have to go in pairs on the same line
  // text.
  int32_t debut, fin;
  std::vector<String> suggestions;
  // With only "<" typed there is no letter to match yet, so the list is hidden.
  EXPECT_EQ(MettreAJourSuggestions(u"<", 1, Vocabulaire(), debut, fin, suggestions), TypeSuggestions::tsCacher);
  ASSERT_EQ(MettreAJourSuggestions(u"<d", 2, Vocabulaire(), debut, fin, suggestions), TypeSuggestions::tsProposer);
  std::vector<String> attendues;
  // Matching is by prefix over the whole vocabulary and keeps its order, so attributes and values
  // such as "disabled" or "dash" are proposed beside tag names.
  for (const String& e : Vocabulaire())
    if (!e.empty() && e[0] == u'd') attendues.push_back(e);
  EXPECT_EQ(suggestions, attendues);
  for (const char16_t* e : {u"div", u"del", u"dfn", u"disabled", u"down", u"disc", u"dash"})
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), String(e)), suggestions.end()) << U8(e);

  String ligne = u"<d";
  int32_t colonne = 0;
  // An opening tag also receives its ">" and its closing tag. The caret lands at 4, right behind
  // "<div", where attributes can be typed.
  ASSERT_TRUE(InsererSuggestion(ligne, debut, fin, u"div", colonne));
  EXPECT_EQ(ligne, u"<div></div>");
  EXPECT_EQ(colonne, 4);

  ligne = u"x</d";
  // The range left from the previous line no longer fits, so it is computed again. In a closing
  // tag only the name is completed, with no ">" added, and the caret goes to the end, at 6.
  ASSERT_EQ(MettreAJourSuggestions(ligne, 4, Vocabulaire(), debut, fin, suggestions), TypeSuggestions::tsProposer);
  ASSERT_TRUE(InsererSuggestion(ligne, debut, fin, u"div", colonne));
  EXPECT_EQ(ligne, u"x</div");
  EXPECT_EQ(colonne, 6);

  // Outside a tag the pop-up stays as it was; no entry hides it.
  EXPECT_EQ(MettreAJourSuggestions(u"<b>d", 4, Vocabulaire(), debut, fin, suggestions), TypeSuggestions::tsInchange);
  EXPECT_EQ(MettreAJourSuggestions(u"<zzq", 4, Vocabulaire(), debut, fin, suggestions), TypeSuggestions::tsCacher);
}

TEST(SourceHtml, SmartKeysFollowTheIndentation) {
  std::vector<String> lignes{u"    <p>", u"        x", u"  ab    "};
  int32_t colonne = 8;
  // With nothing but spaces before the caret, backspace goes back to the indentation of the line
  // above: from 8 to 4, taking four spaces at once.
  ASSERT_TRUE(RetourArriereIntelligent(lignes, 1, colonne));
  EXPECT_EQ(lignes[1], u"    x");
  EXPECT_EQ(colonne, 4);
  // After text, one space stays.
  colonne = 8;
  ASSERT_TRUE(RetourArriereIntelligent(lignes, 2, colonne));
  EXPECT_EQ(lignes[2], u"  ab ");
  EXPECT_EQ(colonne, 5);
  // A single space after the text leaves nothing to shorten, so the function reports that it did
  // not act.
  colonne = 5;
  EXPECT_FALSE(RetourArriereIntelligent(lignes, 2, colonne));

  colonne = 7;
  // The caret goes to the first character that is not a space, here 4. Already being there returns
  // false.
  EXPECT_TRUE(DebutLigneIntelligent(lignes[0], colonne));
  EXPECT_EQ(colonne, 4);
  EXPECT_FALSE(DebutLigneIntelligent(lignes[0], colonne));

  lignes = {u"  <ul>", u"<li>"};
  colonne = 0;
  // The line takes over the indentation of the one above, without an extra level for the open ul,
  // and the caret moves along with its text.
  IndentationAuto(lignes, 1, colonne);
  EXPECT_EQ(lignes[1], u"  <li>");
  EXPECT_EQ(colonne, 2);
}

TEST(SourceHtml, SourceStringQuotesEachTrimmedLine) {
  // Leading spaces of the first line stay in front of its quote, while trailing ones are dropped.
  EXPECT_EQ(VersChaineSource({u"  <p>", u"x  "}), u"  '<p>'\r\n+ 'x';");
}

} // namespace
