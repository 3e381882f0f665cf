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
  THtmlInLine* Texte(const String& ATexte) {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText}) && n->AsInLine()->FClearText == ATexte)
        return n->AsInLine();
    ADD_FAILURE() << "no text " << U8(ATexte);
    return nullptr;
  }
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
