// The capturing canvas: what the paint procedures send it in each mode
// (texts gathered or measured, HTML, pictures as elements), the room the
// content takes, the font texts are measured in, and no pixel painted.
// Texts are measured on the fixed-metrics canvas: with a font 12 px high,
// every character is 6 px wide and "0" is 15 px high.
#include "ui/listvalues/CanvasExportCSV.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLPNGImage.h"
#include "ui/html/QLHTMLUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest::CanvasExportCSVTest {

using namespace Quorlin;
using M = TModeExport;

class CanevasDeCapture : public ::testing::Test {
protected:
  void SetUp() override { Mesure.Font()->SetHeight(-12); }
  std::unique_ptr<TCanvasExportCSV> Capture(M AMode) {
    auto c = std::make_unique<TCanvasExportCSV>(Mesure, 3, 4, AMode);
    c->PrepareNextCellExportCSV(Rect(10, 0, 300, 20));
    return c;
  }
  static std::unique_ptr<TQLPngImage> Png(const String& ANom) {
    auto png = std::make_unique<TQLPngImage>();
    png->SetSize(16, 16);
    png->FNomRessource = ANom;
    return png;
  }
  TCanvasMetriqueFixe Mesure;
};

TEST_F(CanevasDeCapture, TextesRassemblesEnCSV) {
  for (M mode : {M::meCSV, M::meInfosCell}) {
    auto c = Capture(mode);
    EXPECT_EQ(c->AjouterTexte(10, 0, u" a "), (TSize{0, 0}));
    c->TextOut(10, 0, u"   ");
    c->TextOut(40, 0, u"b");
    EXPECT_EQ(c->GetTexte(), u"a b");
    // Nothing measured, HTML ignored, pictures only remembered.
    c->AjouterHtml(u"<b>x</b>");
    auto png = Png(u"ImageEssai");
    c->Draw(10, 0, *png);
    EXPECT_EQ(c->GetTexte(), u"a b");
    EXPECT_EQ(c->Graphic(), png.get());
    EXPECT_FALSE(c->InfoCell().Initialized());
    // The next cell starts afresh.
    c->PrepareNextCellExportCSV(Rect(0, 20, 100, 40));
    EXPECT_EQ(c->GetTexte(), u"");
    EXPECT_EQ(c->Graphic(), nullptr);
    EXPECT_TRUE(c->Textes().empty());
  }
}

TEST_F(CanevasDeCapture, HtmlRencontreEnReconstruisantLaCellule) {
  auto c = Capture(M::meCalcInfoCell);
  EXPECT_EQ(c->AjouterTexte(10, 0, u"x & y"), (TSize{30, 15}));
  c->AjouterHtml(u"<b>z</b>");
  // Once HTML was met, texts are escaped and no longer measured.
  EXPECT_EQ(c->AjouterTexte(100, 0, u"w < v"), (TSize{0, 0}));
  EXPECT_EQ(c->GetTexte(), MarquerTexteHtml(u"x &amp; y <b>z</b> w &lt; v", 30));
  EXPECT_EQ(c->InfoCell().FDrawCell, TypeDrawCell::dwHtml);
  EXPECT_EQ(c->InfoCell().FTexte, u"<b>z</b>");
  EXPECT_EQ(c->GetWidth(), 30);
  // Plain texts alone are neither escaped nor marked.
  auto simple = Capture(M::meCalcInfoCell);
  simple->AjouterTexte(10, 0, u"x & y");
  EXPECT_EQ(simple->GetTexte(), u"x & y");
}

TEST_F(CanevasDeCapture, ImagesGaucheOuDroiteDuTexte) {
  auto c = Capture(M::meCalcInfoCell);
  auto avant = Png(u"Avant");
  auto apres = Png(u"Apres");
  c->Draw(10, 2, *avant);
  c->AjouterTexte(30, 0, u"texte");
  c->StretchDraw(Rect(70, 2, 86, 18), *apres);
  // A picture that is not a resource's is only remembered and measured.
  TBitmap simple(8, 8);
  c->Draw(90, 2, simple);
  const TypeInfosCell& cellule = c->InfoCell();
  ASSERT_EQ(cellule.FLeftElementInfos.size(), 1u);
  EXPECT_EQ(cellule.FLeftElementInfos[0].FKind, TElementInfoKind::pkPng);
  EXPECT_EQ(cellule.FLeftElementInfos[0].FText, u"Avant");
  EXPECT_EQ(cellule.FLeftElementInfos[0].FVAlign, taVerticalCenter);
  ASSERT_EQ(cellule.FRightElementInfos.size(), 1u);
  EXPECT_EQ(cellule.FRightElementInfos[0].FText, u"Apres");
  EXPECT_EQ(cellule.FDrawCell, TypeDrawCell::dwCustom);
  EXPECT_EQ(c->Graphic(), &simple);
  // The picture with its padding (10..30), the text (30..60), the stretched
  // picture (70..86), the last one with its padding (90..102).
  EXPECT_EQ(c->GetWidth(), 92);
}

TEST_F(CanevasDeCapture, LargeurDuContenu) {
  struct TCas {
    const char* Nom;
    int32_t X1, X2, Largeur;
  };
  // Over one another they count side by side, with the height of "0"
  // between; apart, the box round both.
  for (const TCas& cas : {TCas{"au même endroit", 10, 10, 30 + 30 + 15}, TCas{"à 100 px", 10, 140, 160},
                          TCas{"le second à gauche", 40, 10, 60}}) {
    auto c = Capture(M::meCalcSize);
    EXPECT_EQ(c->AjouterTexte(cas.X1, 2, u"aaaaa"), (TSize{30, 15})) << cas.Nom;
    c->AjouterTexte(cas.X2, 2, u"aaaaa");
    EXPECT_EQ(c->GetWidth(), cas.Largeur) << cas.Nom;
  }
  // From the cell's left edge.
  auto c = Capture(M::meCalcSize);
  c->AjouterTexte(25, 2, u"aaaaa");
  EXPECT_EQ(c->GetWidth(), 45);
}

TEST_F(CanevasDeCapture, MesureDansLaPoliceDeCreation) {
  auto c = Capture(M::meCalcSize);
  c->Font()->SetStyle({fsBold});
  c->Font()->SetHeight(-40);
  Mesure.Font()->SetHeight(-20);
  EXPECT_EQ(c->AjouterTexte(10, 0, u"aaaaa"), (TSize{30, 15}));
  EXPECT_EQ(c->TextWidth(u"aa"), 12);
  // The text is still recorded in the font it was written in.
  c->TextOut(10, 0, u"b");
  ASSERT_EQ(c->Textes().size(), 1u);
  EXPECT_EQ(c->Textes()[0].Police.Height(), -40);
  EXPECT_TRUE(c->Textes()[0].Police.Style().Contient(fsBold));
  // Each cell starts in the creation font.
  c->PrepareNextCellExportCSV(Rect(0, 0, 10, 10));
  EXPECT_EQ(c->Font()->Height(), -12);
  EXPECT_FALSE(c->Font()->Style().Contient(fsBold));
}

using CanevasDeCaptureSurBitmap = TEssaiIhm;

// The paint code of a cell runs on it as on the screen: the measuring
// bitmap keeps every pixel, what was written is recorded.
TEST_F(CanevasDeCaptureSurBitmap, LaPeintureNeDessineRienEtSeRetrouve) {
  TBitmap bitmap(120, 40);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, 120, 40));
  TCanvasExportCSV c(*bitmap.Canvas(), 3, 0, M::meCalcInfoCell);
  auto png = std::make_unique<TQLPngImage>();
  png->SetSize(12, 12);
  png->FNomRessource = u"Coche";
  const TRect cellule = Rect(0, 0, 120, 40);
  c.PrepareNextCellExportCSV(cellule);
  c.Brush()->SetColor(clRed);
  c.FillRect(cellule);
  c.Pen()->SetColor(clBlue);
  c.Rectangle(Rect(2, 2, 50, 30));
  TextRectAvecFond(c, Rect(4, 4, 100, 30), u"Dupont & fils", DT_LEFT, 2, 1);
  DessinerImageAlignee(c, Rect(100, 0, 120, 40), png.get(), taLeftJustify, taVerticalCenter);

  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 120; ++x) ASSERT_EQ(bitmap.Pixel(x, y), clWhite) << x << "," << y;
  ASSERT_EQ(c.Textes().size(), 1u);
  EXPECT_EQ(c.Textes()[0].Texte, u"Dupont & fils");
  EXPECT_EQ(c.Textes()[0].X, 6);
  EXPECT_EQ(c.Textes()[0].Y, 5);
  EXPECT_EQ(c.GetTexte(), u"Dupont & fils");
  EXPECT_EQ(c.Graphic(), png.get());
  ASSERT_EQ(c.InfoCell().FRightElementInfos.size(), 1u);
  EXPECT_EQ(c.InfoCell().FRightElementInfos[0].FText, u"Coche");
  // Measured on the bitmap, in the font it had: from the text's left to
  // the picture's right.
  const int32_t largeurTexte = bitmap.Canvas()->TextWidth(u"Dupont & fils");
  ASSERT_GT(largeurTexte, 0);
  ASSERT_LT(6 + largeurTexte, 100);
  EXPECT_EQ(c.GetWidth(), 112);
}

} // namespace QuorlinTest::CanvasExportCSVTest
