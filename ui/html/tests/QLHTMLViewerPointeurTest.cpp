#include "ui/html/QLHTMLViewerPointeur.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLViewerPointeurTest {

using namespace Quorlin;

class QLHTMLViewerPointeur : public TEssaiDocumentHtml {
protected:
  void Dessiner(const String& AHtml) {
    Charger(AHtml);
    Mesurer(Rect(0, 0, 300, 400), {TypeDrawOption::doViewerMode});
    TEssaiDocumentHtml::Dessiner(Rect(0, 0, 300, 400), {TypeDrawOption::doViewerMode});
  }
  THtmlContent* ParId(const String& AId) {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (n->FId == AId) return n;
    ADD_FAILURE() << "no id " << U8(AId);
    return nullptr;
  }
  THtmlInLine* Texte(const String& ATexte) { return TexteNoeud(ATexte); }
};

TEST_F(QLHTMLViewerPointeur, LePlusProcheAvecLeGestionnaire) {
  Dessiner(u"<div id=\"d\" onclick=\"c\" onmouseout=\"o\"><span id=\"s\" onmouseover=\"v\">x</span></div>y");
  THtmlContent* x = Texte(u"x");
  EXPECT_EQ(ChercherNoeudAvecEvenement(x, TypeEvenementNoeud::enClic), ParId(u"d"));
  EXPECT_EQ(ChercherNoeudAvecEvenement(x, TypeEvenementNoeud::enSurvol), ParId(u"s"));
  EXPECT_EQ(ChercherNoeudAvecEvenement(x, TypeEvenementNoeud::enSortie), ParId(u"d"));
  EXPECT_EQ(ChercherNoeudAvecEvenement(Texte(u"y"), TypeEvenementNoeud::enClic), nullptr);
  EXPECT_EQ(ChercherNoeudAvecEvenement(nullptr, TypeEvenementNoeud::enClic), nullptr);
}

TEST_F(QLHTMLViewerPointeur, HintDuPlusInterieurAvecTitre) {
  Dessiner(u"<div title=\"ext\"><span title=\"int\">ab</span> cd</div>");
  std::vector<THtmlContent*> noeuds;
  const TRect ab = Texte(u"ab")->Rects()[0];
  EXPECT_EQ(HintSousPoint(*FDoc, Point(ab.Left + 1, ab.Top + 1), noeuds), u"int");
  ASSERT_GE(noeuds.size(), 3u);
  EXPECT_EQ(noeuds[0], Texte(u"ab"));
  const TRect cd = Texte(u" cd")->Rects()[0];
  EXPECT_EQ(HintSousPoint(*FDoc, Point(cd.Right - 2, cd.Top + 1), noeuds), u"ext");
  EXPECT_EQ(HintSousPoint(*FDoc, Point(299, 399), noeuds), u"");
}

TEST_F(QLHTMLViewerPointeur, RadiosDuMemeNomPartoutDansLeDocument) {
  Dessiner(u"<p><input type=\"radio\" name=\"g\" id=\"a\" checked></p>"
           u"<table><tr><td><input type=\"radio\" name=\"g\" id=\"b\"></td></tr></table>"
           u"<input type=\"radio\" name=\"G\" id=\"c\" checked>");
  std::vector<THtmlInLine*> modifies;
  DecocherMemeNom(*FDoc, u"g", modifies);
  EXPECT_FALSE(ParId(u"a")->AsInLine()->Checked());
  // The name is compared exactly.
  EXPECT_TRUE(ParId(u"c")->AsInLine()->Checked());
  ASSERT_EQ(modifies.size(), 1u);
  EXPECT_EQ(modifies[0], ParId(u"a"));
}

TEST(QLHTMLViewerPointeurPolice, CelleDeLaSaisieSinonCelleDuViewerAuZoom) {
  TFont viewer;
  viewer.SetName(u"Arial");
  viewer.SetSize(10);
  viewer.SetStyle({fsItalic});
  THtmlInLine sans;
  TPoliceEditeur p = PoliceEditeur(&sans, viewer, 1.5);
  EXPECT_EQ(p.Nom, u"Arial");
  EXPECT_EQ(p.Taille, 15);
  EXPECT_EQ(p.Style, TFontStyles({fsItalic}));
  THtmlInLine avec;
  avec.SetFontName(u"Courier");
  avec.SetFontSize(9);
  avec.SetFontStyles({fsBold});
  p = PoliceEditeur(&avec, viewer, 0.5);
  EXPECT_EQ(p.Nom, u"Courier");
  EXPECT_EQ(p.Taille, 4);  // truncated
  EXPECT_EQ(p.Style, TFontStyles({fsBold}));
}

} // namespace QuorlinTest::QLHTMLViewerPointeurTest

namespace QuorlinTest::QLHTMLViewerPointeurTest {

TEST(QLHTMLViewerPointeurEditeur, PlaceSelonLeGenreLeDefilementEtLaLargeur) {
  THtmlInLine input;
  TRect r = Rect(-1, -1, -1, -1);
  EXPECT_FALSE(RectEditeur(TypeEditeurEnPlace::eeLigne, &input, 0, {}, 300, 1, r));
  EXPECT_EQ(r, Rect(-1, -1, -1, -1));
  input.FRects = {Rect(10, 100, 110, 125), Rect(13, 103, 107, 122)};
  struct TCas {
    TypeEditeurEnPlace Genre;
    int32_t Position;
    TSize Liste;
    int32_t Client;
    int32_t Unite;
    TRect Attendu;
  };
  const TCas cas[] = {
      // The inner box of a text input, the outer box of a text area.
      {TypeEditeurEnPlace::eeLigne, 40, {}, 300, 1, Rect(13, 63, 107, 82)},
      {TypeEditeurEnPlace::eeMemo, 40, {}, 300, 1, Rect(10, 60, 110, 85)},
      // Under the caption, as wide as the caption or the list's items.
      {TypeEditeurEnPlace::eeListe, 40, {60, 90}, 300, 1, Rect(10, 85, 110, 175)},
      {TypeEditeurEnPlace::eeListe, 0, {180, 90}, 300, 1, Rect(10, 125, 190, 215)},
      // Within the client width, less 2 units at the right.
      {TypeEditeurEnPlace::eeListe, 0, {400, 90}, 200, 2, Rect(10, 125, 196, 215)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    ASSERT_TRUE(RectEditeur(c.Genre, &input, c.Position, c.Liste, c.Client, c.Unite, r));
    EXPECT_EQ(r, c.Attendu);
  }
  // A text input drawn without its inner box: its only rectangle.
  input.FRects = {Rect(10, 100, 110, 125)};
  ASSERT_TRUE(RectEditeur(TypeEditeurEnPlace::eeLigne, &input, 0, {}, 300, 1, r));
  EXPECT_EQ(r, Rect(10, 100, 110, 125));
}

} // namespace QuorlinTest::QLHTMLViewerPointeurTest
