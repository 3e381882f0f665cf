// Tables on the fixed-metrics canvas (see EssaiDocumentHtml.h): a cell's
// natural width is its text's length times ten plus its paddings.  Without
// a border the grid is 1 px wide.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace QuorlinTest::QLDrawHTMLTablesTest {

using namespace Quorlin;

class QLDrawHTMLTables : public TEssaiDocumentHtml {
protected:
  // Measured, then drawn into a rectangle of that width.
  void Poser(const String& AHtml, int32_t ALargeur) {
    Charger(AHtml);
    Mesurer(Rect(0, 0, ALargeur, 2000));
    Dessiner(Rect(0, 0, ALargeur, 2000));
  }
  THtmlBlock* Table() const { return Blocs(TypeHtmlBlock::hbTable).at(0); }
  TTableManager& Grille() const {
    if (!Table()->FTM) throw std::runtime_error("the table has no grid");
    return *Table()->FTM;
  }
  // Widths of the drawn cells, in document order.
  std::vector<int32_t> LargeursCellules() const {
    std::vector<int32_t> v;
    for (THtmlBlock* b : Blocs(TypeHtmlBlock::hbTd)) v.push_back(b->FRects.empty() ? -1 : b->FRects.at(0).Width());
    return v;
  }
};

TEST_F(QLDrawHTMLTables, UnEtalementPlusLargeQueLaGrilleSeLimiteAuxColonnesRestantes) {
  Poser(u"<table><tr><td>aa</td><td>bbb</td></tr><tr><td colspan=\"3\">c</td></tr></table>", 400);
  ASSERT_FALSE(Inacheve());
  TTableManager& g = Grille();
  EXPECT_EQ(g.MaxCols, 2);
  EXPECT_EQ(g.Cells.at(1).size(), 2u);
  THtmlBlock* c = Blocs(TypeHtmlBlock::hbTd).at(2);
  EXPECT_EQ(c->FColSpan, 2);
  // Columns of 22 and 32 (text plus 1 px of padding each side), one grid
  // line between them.
  EXPECT_EQ(LargeursCellules(), (std::vector<int32_t>{22, 32, 22 + 1 + 32}));
  EXPECT_EQ(g.WidthFinal, 22 + 32 + 2);
}

TEST_F(QLDrawHTMLTables, UneColonneFaiteDePlacesCouvertesDisparait) {
  Poser(u"<table><tr><td colspan=\"2\">a</td><td>b</td></tr><tr><td colspan=\"2\">c</td><td>d</td></tr></table>", 400);
  ASSERT_FALSE(Inacheve());
  EXPECT_EQ(Grille().MaxCols, 2);
  for (THtmlBlock* b : Blocs(TypeHtmlBlock::hbTd)) EXPECT_EQ(b->FColSpan, 0);
  EXPECT_EQ(LargeursCellules(), (std::vector<int32_t>{12, 12, 12, 12}));
}

TEST_F(QLDrawHTMLTables, UnEtalementVerticalCouvreLesLignesSuivantes) {
  Poser(u"<table><tr><td rowspan=\"2\">a<br>b<br>c</td><td>x</td></tr><tr><td>y</td></tr></table>", 400);
  ASSERT_FALSE(Inacheve());
  const auto cellules = Blocs(TypeHtmlBlock::hbTd);
  ASSERT_EQ(cellules.size(), 3u);
  // "y" sits in the second column, under "x".
  EXPECT_EQ(cellules[2]->FRects.at(0).Left, cellules[1]->FRects.at(0).Left);
  EXPECT_GT(cellules[2]->FRects.at(0).Top, cellules[1]->FRects.at(0).Top);
  // The spanning cell covers both rows and the grid line between them.
  EXPECT_EQ(cellules[0]->FRects.at(0).Bottom, cellules[2]->FRects.at(0).Bottom);
  // The table ends under its last row as a table without spans does: the
  // spanning cell does not make its first row taller too.
  const int32_t sous = Table()->FRects.at(0).Bottom - cellules[2]->FRects.at(0).Bottom;
  Poser(u"<table><tr><td>x</td></tr><tr><td>y</td></tr></table>", 400);
  EXPECT_EQ(sous, Table()->FRects.at(0).Bottom - Blocs(TypeHtmlBlock::hbTd).at(1)->FRects.at(0).Bottom);
}

TEST_F(QLDrawHTMLTables, LesLargeursEnPourcentageSontRameneesACent) {
  Poser(u"<table style=\"width: 100%\"><tr><td style=\"width: 60%\">a</td><td style=\"width: 60%\">b</td></tr>"
        u"</table>",
        203);
  ASSERT_FALSE(Inacheve());
  for (THtmlBlock* b : Blocs(TypeHtmlBlock::hbTd)) EXPECT_EQ(b->FWidthPerCent, 50);
  // 201 px for the cells: half each, the odd pixel to the first.
  EXPECT_EQ(LargeursCellules(), (std::vector<int32_t>{101, 100}));
  EXPECT_EQ(Grille().Layout, TTableManager::TypeTableLayout::tlExpanded);
}

TEST_F(QLDrawHTMLTables, LaLargeurDeLaTableVaAuxColonnesLibresEtDiminueLesTropLarges) {
  struct TCas {
    const char16_t* Html;
    int32_t Largeur;
    TTableManager::TypeTableLayout Disposition;
    std::vector<int32_t> Cellules;
  };
  const TCas cas[] = {
      // 320 px for two free columns of 50 and 70: 100 more each.
      {u"<table style=\"width: 100%\" cellpadding=\"0\"><tr><td>abcde</td><td>abcdefg</td></tr></table>", 322,
       TTableManager::TypeTableLayout::tlExpanded, {150, 170}},
      // One extra pixel goes to the first column.
      {u"<table style=\"width: 100%\" cellpadding=\"0\"><tr><td>abcde</td><td>abcdefg</td></tr></table>", 323,
       TTableManager::TypeTableLayout::tlExpanded, {151, 170}},
      // Without a width asked for, the table keeps its natural width.
      {u"<table cellpadding=\"0\"><tr><td>abcde</td><td>abcdefg</td></tr></table>", 322,
       TTableManager::TypeTableLayout::tlFixed, {50, 70}},
      // A spanning cell wider than its columns widens them in proportion.
      {u"<table cellpadding=\"0\"><tr><td>a</td><td>b</td></tr><tr><td colspan=\"2\">abcdefghij</td></tr></table>",
       400, TTableManager::TypeTableLayout::tlFixed, {49, 50, 100}},
      // Too wide: the columns wider than an even share shrink into the rest.
      {u"<table cellpadding=\"0\"><tr><td>aaaaaaaaaa</td><td>bb</td></tr></table>", 62,
       TTableManager::TypeTableLayout::tlCollapsed, {40, 20}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(String(c.Html) + u" in " + IntToStr(c.Largeur)));
    Poser(c.Html, c.Largeur);
    EXPECT_EQ(Grille().Layout, c.Disposition);
    EXPECT_EQ(LargeursCellules(), c.Cellules);
  }
}

TEST_F(QLDrawHTMLTables, UneTableSansLigneNePoseRienEtLaSuiteSePoseQuandMeme) {
  Poser(u"<table></table>after", 400);
  TTableManager& g = Grille();
  EXPECT_EQ(g.MaxRows, 0);
  TPoint pos{0, 0};
  EXPECT_FALSE(g.Measure(Rect(0, 0, 400, 2000), pos));
  EXPECT_FALSE(g.Draw(Rect(0, 0, 400, 2000), pos));
  EXPECT_EQ(pos, (TPoint{0, 0}));
  EXPECT_EQ(Table()->FRects.at(0).Width(), 0);
  // What follows the empty table is laid out.
  EXPECT_FALSE(Inacheve());
  EXPECT_EQ(Textes(), std::vector<String>{u"after"});
}

TEST_F(QLDrawHTMLTables, UneCelluleAvecSonPropreFondGardeSonEspacementInterieur) {
  Poser(u"<table cellpadding=\"5\"><tr><td>a</td><td style=\"background-color: #FFFF00\">b</td></tr>"
        u"<tr style=\"background-color: #00FFFF\"><td>c</td></tr></table>",
        400);
  ASSERT_FALSE(Inacheve());
  std::vector<int32_t> retraits;
  for (THtmlBlock* b : Blocs(TypeHtmlBlock::hbTd)) retraits.push_back(b->FRects.at(1).Left - b->FRects.at(0).Left);
  EXPECT_EQ(retraits, (std::vector<int32_t>{5, 1, 1}));
}

TEST_F(QLDrawHTMLTables, ChaqueCelluleSePoseCommeElleAEteMesuree) {
  // Cells that begin with a paragraph all start from the block before the
  // table, whether measured or drawn.
  Poser(u"<div>intro</div><table><tr><td><p>a</p></td><td><p>b</p></td></tr></table>", 400);
  ASSERT_FALSE(Inacheve());
  EXPECT_EQ(Ou(u"a").Top, Ou(u"b").Top);
  for (THtmlBlock* cellule : Blocs(TypeHtmlBlock::hbTd)) EXPECT_GE(cellule->FRects.at(1).Bottom, Ou(u"a").Top + 25);
}

TEST_F(QLDrawHTMLTables, UneLigneQuiPasseLeBasArreteLaTable) {
  Charger(u"<table><tr><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>");
  // Rows of 27 (25 + 2 px of padding): the second crosses the bottom at 55
  // and is the last one drawn.
  Dessiner(Rect(0, 0, 200, 50));
  EXPECT_TRUE(Inacheve());
  EXPECT_EQ(Textes(), (std::vector<String>{u"a", u"b"}));
  EXPECT_FALSE(FDoc->FullyVisible());
}

// Frames are drawn lines: seen on a real bitmap, one pixel outside each cell.
TEST_F(QLDrawHTMLTables, UneTableBordeeEncadreChaqueCellule) {
  for (bool bordee : {true, false}) {
    SCOPED_TRACE(bordee);
    THtmlDocument doc;
    doc.SetHTMLString(String(u"<table") + (bordee ? u" border=\"1\" style=\"border-color: #FF0000\"" : u"") +
                      u"><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    doc.SetDocMargin(10);
    TBitmap image(200, 200);
    TypeDrawErrors erreurs;
    doc.Draw(image.Canvas(), Rect(0, 0, 200, 200), {TypeDrawOption::doCalcSize}, erreurs);
    doc.Draw(image.Canvas(), Rect(0, 0, 200, 200), {}, erreurs);
    ASSERT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));
    auto rouge = [&](int32_t X, int32_t Y) { return image.Pixel(X, Y) == TColor(0x0000FF); };
    int32_t cellules = 0;
    for (THtmlContent* n : doc.FlatChildNodes()) {
      if (!THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTd})) continue;
      ++cellules;
      const TRect r = n->FRects.at(0);
      const int32_t milieu = (r.Top + r.Bottom) / 2;
      EXPECT_EQ(rouge(r.Left - 1, milieu), bordee);
      EXPECT_EQ(rouge(r.Right, milieu), bordee);
      EXPECT_EQ(rouge((r.Left + r.Right) / 2, r.Top - 1), bordee);
      // Inside the cell, in its padding: no frame.
      EXPECT_FALSE(rouge(r.Left, milieu));
    }
    EXPECT_EQ(cellules, 3);
    // The row with one cell leaves the second column unframed.
    THtmlContent* c = doc.FlatChildNodes()[doc.FlatChildNodes().Count() - 2];
    const TRect rc = c->FRects.at(0);
    EXPECT_FALSE(rouge(rc.Right + 3, (rc.Top + rc.Bottom) / 2));
  }
}

TEST_F(QLDrawHTMLTables, LesBordsDeDebogageMontrentLaDispositionDeLaTable) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<table><tr><td>a</td></tr></table>");
  doc.SetDocMargin(10);
  TBitmap image(200, 200);
  TypeDrawErrors erreurs;
  doc.Draw(image.Canvas(), Rect(0, 0, 200, 200), {}, erreurs);
  doc.ShowDebugBorders(image.Canvas(), true, false);
  THtmlContent* table = doc.FlatChildNodes()[0];
  THtmlContent* cellule = doc.FlatChildNodes()[2];
  // The table's box reaches below its cell (the spacing after a table).
  const TRect t = table->FRects.at(0);
  EXPECT_EQ(image.Pixel((t.Left + t.Right) / 2, t.Bottom - 1), clGreen);
  EXPECT_EQ(image.Pixel((cellule->FRects.at(0).Left + cellule->FRects.at(0).Right) / 2, cellule->FRects.at(0).Top),
            clNavy);
}

} // namespace QuorlinTest::QLDrawHTMLTablesTest
