/*
 * Draws smoothed shapes on a small white bitmap and reads single pixels back, so each check
 * depends on what was drawn before it in the same test. The drawing helpers take their outline
 * from the canvas's pen and their fill from its brush; some also need a graphics object made from
 * that canvas. Conversions of rectangles, colours, pens and brushes are checked without drawing,
 * and the point-in-polygon test needs no bitmap at all.
 */
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGDIPlus.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLGDIPlusTest {

using namespace Quorlin;

class FormesLisses : public TEssaiIhm {
protected:
  // The white fill has to come before the brush turns red, since FillRect paints with the current
  // brush. Pen width is not set here, which matters to a test that calls this again midway.
  void SetUp() override {
    TEssaiIhm::SetUp();
    B.SetSize(40, 40);
    C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(Rect(0, 0, 40, 40));
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(clRed);
  }
  // Exact comparison: a pixel only faintly tinted by a smoothed edge already counts as drawn.
  bool Blanc(int32_t X, int32_t Y) const { return B.Pixel(X, Y) == clWhite; }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(FormesLisses, RetraitDuContourSelonLeCrayon) {
  struct TCas {
    int32_t Largeur;
    TGPRect Attendu;
  };
  // The inset is (width + 1) div 2 on every side. Width 3 gives 2, so 10 becomes 12 and the size
  // 10 - 2 x 2 = 6; width 0 leaves the rectangle alone.
  const TCas cas[] = {{1, {11, 21, 8, 8}}, {2, {11, 21, 8, 8}}, {3, {12, 22, 6, 6}}, {0, {10, 20, 10, 10}}, {4, {12, 22, 6, 6}}};
  for (const TCas& c : cas) {
    C->Pen()->SetWidth(c.Largeur);
    EXPECT_EQ(RectGPInterieur(*C, Bounds(10, 20, 10, 10)), c.Attendu) << c.Largeur;
  }
  // One form holds right and bottom, the other width and height: 11 - 1 = 10 and 22 - 2 = 20.
  EXPECT_EQ(RectVersGPRect(Rect(1, 2, 11, 22)), (TGPRect{1, 2, 10, 20}));
  EXPECT_EQ(GPRectVersRect({1, 2, 10, 20}), Rect(1, 2, 11, 22));
}

TEST_F(FormesLisses, CouleursStylosEtPinceaux) {
  EXPECT_EQ(CouleurVersARGB(clRed, 0), 0xFFFF0000u);
  EXPECT_EQ(CouleurVersARGB(clRed, 128), 0x80FF0000u);
  // Red sits in the low byte of a TColor but above green and blue in ARGB, so the bytes swap
  // places: 0x030201 becomes 0x010203 under the alpha.
  EXPECT_EQ(CouleurVersARGB(RGB(1, 2, 3), 0), 0xFF010203u);
  EXPECT_EQ(CouleurVersARGB(clWindowText, 0), 0xFF000000u);
  EXPECT_EQ(CouleurVersARGB(clNone, 0), 0xFFFFFFFFu);
  TPen p;
  p.SetWidth(3);
  p.SetColor(clBlue);
  struct TCas {
    TPenStyle Style;
    int32_t Tirets;
  };
  // A clear pen comes out solid and its colour stays opaque, so the dash style does not tell that
  // the pen is invisible.
  const TCas cas[] = {{psSolid, DashStyleSolid},     {psDash, DashStyleDash},       {psDot, DashStyleDot},
                      {psDashDot, DashStyleDashDot}, {psDashDotDot, DashStyleDashDotDot}, {psClear, DashStyleSolid},
                      {psInsideFrame, DashStyleSolid}, {psUserStyle, DashStyleCustom}, {psAlternate, DashStyleSolid}};
  for (const TCas& c : cas) {
    p.SetStyle(c.Style);
    const TGPPen g = CreerGPPen(p);
    EXPECT_EQ(g.StyleTirets, c.Tirets) << int(c.Style);
    EXPECT_EQ(g.Largeur, 3.0f);
    EXPECT_EQ(g.Couleur, 0xFF0000FFu);
  }
  const TGPBrush uni = CreerGPBrush(*C, HachureUnie, 0);
  EXPECT_FALSE(uni.EstHachure());
  EXPECT_EQ(uni.CouleurFond(), 0xFFFF0000u);
  // With a hatch the pen gives the foreground and the brush the background; the alpha of 128
  // reaches the background only.
  const TGPBrush hachure = CreerGPBrush(*C, HatchStyleDarkUpwardDiagonal, 128);
  EXPECT_EQ(hachure.StyleHachure(), 21);
  EXPECT_EQ(hachure.CouleurAvant(), 0xFF000000u);
  EXPECT_EQ(hachure.CouleurFond(), 0x80FF0000u);
  const TPoint points[] = {{1, 2}, {3, 4}, {5, 6}};
  // The second argument is the last index, not the count: 1 takes points 0 and 1. The polygon
  // calls further down pass 2 for three points in the same way.
  EXPECT_EQ(PointsVersGPPoints(points, 1).size(), 2u);
}

TEST_F(FormesLisses, AlphaEtHachures) {
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(*C);
  EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeAntiAlias8x8);
  EXPECT_EQ(g->GetCompositingQuality(), CompositingQualityHighQuality);
  C->Pen()->SetStyle(psClear);
  // Alpha 0 is opaque, 128 half transparent.
  RectangleGDIPlus(*g, *C, Rect(0, 0, 10, 10), 0, HachureUnie);
  EXPECT_EQ(B.Pixel(5, 5), clRed);
  RectangleGDIPlus(*g, *C, Rect(20, 0, 30, 10), 128, HachureUnie);
  // Half of red over white: green falls to about 255 - 128 = 127, while red is 255 in both colours
  // and stays.
  EXPECT_NEAR(GetGValue(B.Pixel(25, 5)), 127, 2);
  EXPECT_EQ(GetRValue(B.Pixel(25, 5)), 255);
  // Hatch 21: diagonals in the pen colour over the brush colour.
  C->Pen()->SetColor(clBlue);
  // The pen is still clear, so no outline is drawn, yet its blue colour is used for the hatch
  // lines.
  RectangleGDIPlus(*g, *C, Rect(0, 20, 8, 28), 0, HatchStyleDarkUpwardDiagonal);
  int bleus = 0;
  int rouges = 0;
  // Inside the rectangle's smoothed edges.
  for (int32_t y = 21; y < 27; ++y)
    for (int32_t x = 1; x < 7; ++x) {
      bleus += B.Pixel(x, y) == clBlue;
      rouges += B.Pixel(x, y) == clRed;
    }
  EXPECT_GT(bleus, 9);
  EXPECT_GT(rouges, 9);
  // The block is 6 x 6 = 36 pixels; reaching that sum means no pixel holds a blend of the two
  // colours.
  EXPECT_EQ(bleus + rouges, 36);
  // The canvas's pen and brush are read, never changed; the device is as it was.
  EXPECT_EQ(C->Pen()->Style(), psClear);
  EXPECT_EQ(C->Brush()->Color(), clRed);
}

TEST_F(FormesLisses, PinceauEtCrayonTransparentsSupprimentRemplissageEtContour) {
  C->Pen()->SetWidth(2);
  auto rienDessine = [&] {
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 40; ++x)
        if (!Blanc(x, y)) return false;
    return true;
  };
  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetStyle(psClear);
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(*C);
  RectangleGDIPlus(*g, *C, Rect(2, 2, 30, 30), 0, HachureUnie);
  CapsuleGDIPlus(*C, Rect(2, 2, 30, 14), 0);
  RoundRectangleGDIPlus(*C, Rect(2, 2, 30, 30), 0, 6);
  FillPieGDIPlus(*g, *C, Rect(2, 2, 30, 30), 0, 90, 0, HachureUnie);
  FillEllipseGDIPlus(*g, *C, Rect(2, 2, 30, 30), 0, HachureUnie);
  // The five shapes share one bitmap with no wipe between them, so a failure here does not tell
  // which one left ink.
  EXPECT_TRUE(rienDessine());
  // The rounded side of a tab fills whatever the brush style.
  C->Brush()->SetColor(clRed);
  C->Brush()->SetStyle(bsClear);
  RoundSideRectangleGDIPlus(*C, Rect(2, 2, 30, 30), 3, 8, 0);
  EXPECT_EQ(B.Pixel(16, 16), clRed);
  // In this call the top left corner is cut round, while the fill reaches the top right one.
  EXPECT_TRUE(Blanc(2, 2));
  EXPECT_EQ(B.Pixel(28, 3), clRed);
}

TEST_F(FormesLisses, CapsuleRemplieEtBordee) {
  CapsuleGDIPlus(*C, Rect(0, 0, 40, 20), 0);
  EXPECT_EQ(B.Pixel(20, 10), clRed);
  // Round ends: the corners stay, the middle of the top edge is the outline.
  EXPECT_TRUE(Blanc(0, 0));
  EXPECT_TRUE(Blanc(39, 19));
  // Red and white both have a red channel of 255, so a low value can only come from the black
  // outline.
  EXPECT_LT(GetRValue(B.Pixel(20, 1)), 0x90);
  EXPECT_TRUE(Blanc(20, 21));
}

TEST_F(FormesLisses, RectangleArrondiAvecUnCrayonLarge) {
  // Pen 3: five outlines, the last 2 pixels inside on every side.
  auto contours = [&](int32_t ALargeur) {
    SetUp();
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetWidth(ALargeur);
    RoundRectangleGDIPlus(*C, Rect(5, 5, 35, 35), 0, 4);
    // Counts inked pixels from the left edge along the middle row. The clear brush keeps the
    // inside white, which ends the walk; x < 20 bounds it otherwise.
    int32_t x = 5;
    while (x < 20 && !Blanc(x, 20)) ++x;
    return x - 5;
  };
  const int32_t un = contours(1);
  const int32_t trois = contours(3);
  // Comparing two widths rather than fixed counts cancels whatever smoothing adds to both.
  EXPECT_EQ(trois, un + 2);
  // Filled: inside the outlines, the brush.
  SetUp();
  RoundRectangleGDIPlus(*C, Rect(5, 5, 35, 35), 0, 12);
  EXPECT_EQ(B.Pixel(20, 20), clRed);
  EXPECT_TRUE(Blanc(5, 5));
}

TEST_F(FormesLisses, LignesEtRectanglesRendentLeDecalage) {
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(*C);
  EXPECT_EQ(g->GetPixelOffsetMode(), PixelOffsetModeHalf);
  LineGDIPlus(*g, *C, Point(0, 5), Point(30, 5));
  // Read again after each call because the graphics object is reused: a mode left changed would
  // shift the next shape by half a pixel.
  EXPECT_EQ(g->GetPixelOffsetMode(), PixelOffsetModeHalf);
  RectangleGDIPlus(*g, *C, Rect(0, 10, 10, 20), 0, HachureUnie);
  EXPECT_EQ(g->GetPixelOffsetMode(), PixelOffsetModeHalf);
  // Drawn at pixel centres: a one-pixel line at y = 5 is row 5.
  EXPECT_LT(GetRValue(B.Pixel(15, 5)), 0x40);
  EXPECT_TRUE(Blanc(15, 4));
  EXPECT_TRUE(Blanc(15, 6));
}

TEST_F(FormesLisses, ArcsPartsEtPolygones) {
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(*C);
  // A quarter from 0° clockwise: the bottom-right quarter of the disc.
  FillPieGDIPlus(*g, *C, Rect(0, 0, 40, 40), 0, 90, 0, HachureUnie);
  EXPECT_EQ(B.Pixel(28, 28), clRed);
  EXPECT_TRUE(Blanc(12, 12));
  EXPECT_TRUE(Blanc(28, 12));
  const TPoint triangle[] = {{0, 39}, {10, 30}, {20, 39}};
  C->Brush()->SetColor(clBlue);
  FillPolygonGDIPlus(*g, *C, triangle, 2, 0, HachureUnie);
  EXPECT_EQ(B.Pixel(10, 37), clBlue);
  PolylineGDIPlus(*g, *C, triangle, 2);
  ArcGDIPlus(*g, *C, Rect(0, 0, 40, 40), 180, 90);
  // From the left (180°) clockwise up to the top.
  EXPECT_LT(GetRValue(B.Pixel(1, 14)), 0xC0);
  EXPECT_LT(GetRValue(B.Pixel(14, 1)), 0xC0);
  // This pixel lies on the same circle just below the starting point, so white shows that the arc
  // did not run the other way.
  EXPECT_TRUE(Blanc(1, 26));
}

TEST(PointInPolygon, RegleParEtPairLesBordsHorizontauxNeComptentPas) {
  const std::vector<TPoint> carre = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TPoint> triangle = {{0, 0}, {10, 0}, {5, 10}};
  struct TCas {
    const std::vector<TPoint>* Polygone;
    int32_t X, Y;
    bool Dedans;
  };
  // The results fit a count of the sides strictly to the right of the point, odd meaning inside.
  // On the square at y = 5, x = 0 sees one side, x = 10 none and x = -1 two. On the triangle at y
  // = 8 the sides are at 4 and 6, so x = 2 sees both and is out.
  const TCas cas[] = {
      {&carre, 5, 5, true},
      {&carre, 0, 5, true},     // the left edge is in
      {&carre, 10, 5, false},   // the right edge is out
      {&carre, -1, 5, false},
      {&carre, 11, 5, false},
      {&carre, 5, 0, true},     // on a horizontal edge, only the sides count
      {&carre, 5, 10, true},
      {&carre, 5, 11, false},
      {&carre, -1, 0, false},   // level with a corner: both sides count
      {&triangle, 5, 5, true},
      {&triangle, 2, 8, false},
      {&triangle, 7, 2, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Polygone->size() << " sommets, (" << c.X << ", " << c.Y << ")");
    EXPECT_EQ(PointInPolygon(c.X, c.Y, *c.Polygone), c.Dedans);
  }
  // Without points there is no side to cross, so the answer is false.
  EXPECT_FALSE(PointInPolygon(0, 0, {}));
}

} // namespace QuorlinTest::QLGDIPlusTest
