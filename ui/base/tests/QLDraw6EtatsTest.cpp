/*
 * Paints state faces, check boxes, radio buttons, arrows and symbols on a 40 x 40 bitmap and
 * checks the result by reading single pixels and returned rectangles. The fixture holds the bitmap
 * and its canvas, which Effacer refills between cases, and the global dark mode option, which goes
 * back to light around each test. Pixel probes sit on both sides of an edge, so a shape one pixel
 * too large or too small fails. The last test compares a whole sheet with stored pictures instead.
 */
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/support/FeuillesUiBase.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDraw6EtatsTest {

using namespace Quorlin;

// A pixel still equal to this was not painted. Its three channels differ, so the blending checks
// can predict red and green separately.
constexpr TColor KFond = RGB(0x12, 0x34, 0x56);

class Faces : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    Effacer();
  }
  void TearDown() override {
    // The option is global and outlives the fixture: the last row of CouleursDesSixEtats leaves it
    // dark, which would change the colours of whatever test runs next.
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiIhm::TearDown();
  }
  // Only the brush colour and the pixels are reset here. Pen settings made by a test are not
  // touched, so a test that depends on the pen sets it itself.
  void Effacer() {
    B.SetSize(40, 40);
    C = B.Canvas();
    C->Brush()->SetColor(KFond);
    C->FillRect(Rect(0, 0, 40, 40));
  }
  TColor Gris(int i) const { return EchelleGris[size_t(i)]; }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(Faces, OctogoneAuxCoinsCoupes) {
  // Right and bottom are exclusive, so the last column is 19 and the last row 9. Each corner is
  // cut by 2 pixels, hence 17 = 19 - 2, and the ninth point repeats the first to close the
  // outline.
  const std::array<TPoint, 9> attendus = {Point(2, 0),  Point(17, 0), Point(19, 2), Point(19, 7), Point(17, 9),
                                          Point(2, 9), Point(0, 7),  Point(0, 2),  Point(2, 0)};
  EXPECT_EQ(PointsOctogone(Rect(0, 0, 20, 10)), attendus);
}

TEST_F(Faces, CouleursDesSixEtats) {
  struct TCas {
    EnumFBITypeImage Etat;
    bool Sombre;
    bool Bordure;
    TColor Police;
    TColor Pinceau;
    TColor Crayon;  // clNone: no outline
  };
  const TColor picto = RGB(0x4B, 0x4B, 0x4B);
  // The border flag changes more than the outline: a normal light face goes from grey 0 to grey 2,
  // and a disabled dark one gets another font colour.
  const TCas cas[] = {
      {FBITI_Normal, false, false, picto, Gris(0), clNone},
      {FBITI_Normal, true, false, clWhite, Gris(0), clNone},
      {FBITI_Normal, false, true, picto, Gris(2), Gris(7)},
      {FBITI_Disabled, false, true, Gris(5), Gris(1), Gris(4)},
      {FBITI_Disabled, true, false, Gris(7), Gris(2), clNone},
      {FBITI_Click, false, true, clWhite, Gris(5), clBlack},
      {FBITI_Down, true, true, clWhite, Gris(7), Gris(0)},
      {FBITI_MouseOn, false, false, picto, Gris(3), clNone},
      {FBITI_MouseOn, true, true, clWhite, Gris(7), Gris(3)},
      {FBITI_DownMouseOn, false, true, clWhite, Gris(3), Gris(8)},
      {FBITI_DownMouseOn, true, false, clWhite, Gris(8), clNone},
      {FBITI_Disabled, true, true, RGB(0x6B, 0x6E, 0x77), Gris(2), clWhite},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Etat) << (c.Sombre ? " dark" : " light") << (c.Bordure ? " border" : ""));
    // The mode is not an argument of DessinerFondEtat, so it has to be set before the call.
    OptionsLibrairies.GestionThemesVCL.ModeSombre = c.Sombre;
    Effacer();
    DessinerFondEtat(*C, Rect(0, 0, 20, 10), c.Etat, c.Bordure, false, clNone, clNone, clNone);
    EXPECT_EQ(C->Font()->Color(), c.Police);
    EXPECT_EQ(B.Pixel(10, 5), c.Pinceau);
    if (c.Crayon == clNone) {
      // Without an outline the face is a full rectangle, so the brush reaches the very corner.
      EXPECT_EQ(B.Pixel(0, 0), c.Pinceau);
    } else {
      // The octagon: its edges in the pen, the corners left alone.
      EXPECT_EQ(B.Pixel(10, 0), c.Crayon);
      EXPECT_EQ(B.Pixel(19, 5), c.Crayon);
      EXPECT_EQ(B.Pixel(0, 0), KFond);
      EXPECT_EQ(B.Pixel(19, 9), KFond);
      // Column 20 is the exclusive right bound and must keep the background.
      EXPECT_EQ(B.Pixel(20, 5), KFond);
    }
  }
}

TEST_F(Faces, CouleursDonneesEtSansContraste) {
  DessinerFondEtat(*C, Rect(0, 0, 20, 10), FBITI_Normal, true, false, clRed, clBlue, clNone);
  EXPECT_EQ(C->Font()->Color(), clBlue);
  EXPECT_EQ(B.Pixel(10, 5), clRed);
  // Pressed without contrast: the pen the canvas had, the brush of grey 7.
  C->Pen()->SetColor(clLime);
  // The third colour replaces the font colour of the pressed face, where the normal face above
  // took the second.
  DessinerFondEtat(*C, Rect(0, 20, 20, 30), FBITI_Down, true, true, clNone, clNone, clYellow);
  EXPECT_EQ(C->Font()->Color(), clYellow);
  EXPECT_EQ(B.Pixel(10, 25), Gris(7));
  EXPECT_EQ(B.Pixel(10, 20), clLime);
}

TEST_F(Faces, CrayonEtPinceauSauves) {
  C->Pen()->SetColor(clRed);
  C->Pen()->SetStyle(psDot);
  C->Brush()->SetColor(clBlue);
  C->Brush()->SetStyle(bsCross);
  // The state is taken by value before the changes, and must be given back to the same canvas.
  const TypeEtatCrayonPinceau e = SauverCrayonPinceau(*C);
  C->Pen()->SetColor(clLime);
  C->Pen()->SetStyle(psSolid);
  C->Brush()->SetColor(clWhite);
  RestaurerCrayonPinceau(*C, e);
  EXPECT_EQ(C->Pen()->Color(), clRed);
  EXPECT_EQ(C->Pen()->Style(), psDot);
  EXPECT_EQ(C->Brush()->Color(), clBlue);
  EXPECT_EQ(C->Brush()->Style(), bsCross);
}

TEST_F(Faces, RemplissageTranslucide) {
  RemplirRectTransparent(*C, 255, Rect(0, 0, 10, 10), clNone, clRed);
  EXPECT_EQ(B.Pixel(0, 0), clRed);
  EXPECT_EQ(B.Pixel(9, 9), clRed);
  EXPECT_EQ(B.Pixel(10, 10), KFond);
  // Empty: nothing, not even the frame.
  C->Brush()->SetColor(clWhite);
  // Left equals right, so the width is 0. The brush must stay white, which shows that the call
  // leaves before preparing the frame.
  RemplirRectTransparent(*C, 255, Rect(20, 20, 20, 30), clLime, clRed);
  EXPECT_EQ(B.Pixel(20, 25), KFond);
  EXPECT_EQ(C->Brush()->Color(), clWhite);
  RemplirRectTransparent(*C, 128, Rect(20, 20, 30, 30), clLime, clRed);
  EXPECT_EQ(B.Pixel(20, 20), clLime);
  // The brush is not given back: after a framed fill it holds the frame colour, and a caller that
  // goes on painting must set its own.
  EXPECT_EQ(C->Brush()->Color(), clLime);
  EXPECT_NEAR(GetRValue(B.Pixel(25, 25)), (0xFF + 0x12) / 2, 2);
  // A drop target: green at opacity 80.
  Effacer();
  MarquerZoneDepot(*C, Rect(0, 0, 10, 10), true);
  const TColor vert = B.Pixel(5, 5);
  // The background keeps 255 - 80 = 175 parts: green is (128 x 80 + 52 x 175) / 255 = 75, and red,
  // absent from the fill, is 18 x 175 / 255 = 12. The tolerance of 2 absorbs rounding.
  EXPECT_NEAR(GetGValue(vert), (0x80 * 80 + 0x34 * 175) / 255, 2);
  EXPECT_NEAR(GetRValue(vert), (0x12 * 175) / 255, 2);
}

TEST_F(Faces, CasesEtBoutonsRadio) {
  struct TCas {
    TypeEtatDessinCase Etat;
    TColor Crayon;
    TColor Pinceau;
    TColor Marque;
  };
  // Rows 1 and 3 differ only in the fifth flag, rows 2 and 3 only in the fourth, so each pen
  // colour is tied to one flag. In the last row the third flag is off and the greys win although
  // both others are set.
  const TCas cas[] = {
      {{true, false, true, false, true, false}, clBlack, clWhite, clBlack},
      {{true, false, true, true, false, false}, RGB(0x01, 0x75, 0xE4), clWhite, Gris(8)},
      {{true, false, true, false, false, false}, Gris(8), clWhite, Gris(8)},
      {{true, false, false, true, true, false}, Gris(7), Gris(2), Gris(7)},
  };
  for (const TCas& c : cas) {
    Effacer();
    TColor marque = clNone;
    // The mark colour comes back through the last argument, for the caller to draw the mark with.
    const TRect r = DessinerCadreCase(*C, 2, 2, 13, TypeFormeDessin::fdRectangle, c.Etat, marque);
    EXPECT_EQ(r, Rect(2, 2, 15, 15));
    EXPECT_EQ(marque, c.Marque);
    EXPECT_EQ(B.Pixel(2, 2), c.Crayon);
    EXPECT_EQ(B.Pixel(8, 8), c.Pinceau);
    // The box with its mark inset, pen and brush given back.
    Effacer();
    C->Pen()->SetColor(clRed);
    DessinerCase(*C, 2, 2, 13, 3, TypeFormeDessin::fdRectangle, c.Etat);
    EXPECT_EQ(B.Pixel(8, 8), c.Marque);
    // With an inset of 3 the mark starts further in, so the pixel just inside the frame still
    // shows the brush.
    EXPECT_EQ(B.Pixel(3, 3), c.Pinceau);
    EXPECT_EQ(C->Pen()->Color(), clRed);
  }
  // An even radio size becomes the next odd one.
  const TRect radio = DessinerBoutonRadioCanevas(*C, 0, 0, 12, {true, false, true});
  EXPECT_EQ(radio, Rect(0, 0, 13, 13));
}

TEST_F(Faces, CocheEpaisseDeDeuxPassagesParPixelDeCrayon) {
  C->Pen()->SetColor(clRed);
  DessinerCaseACocherCanevas(*C, 0, 0, 13, {true, false, true});
  // m = 2: the passes start at (2, 6) and (2, 7), one pixel apart.
  EXPECT_EQ(B.Pixel(2, 6), Gris(8));
  EXPECT_EQ(B.Pixel(2, 7), Gris(8));
  EXPECT_EQ(B.Pixel(2, 5), clWhite);
  EXPECT_EQ(C->Pen()->Color(), clRed);
  EXPECT_EQ(C->Pen()->Width(), 1);
  // A pen two pixels wide: four passes from (3, 6) to (3, 9), and width 1
  // afterwards.
  Effacer();
  C->Pen()->SetWidth(2);
  DessinerCaseACocherCanevas(*C, 0, 0, 13, {true, false, true});
  // The colour is restored but the width is not: it ends at 1, not at the 2 set above.
  EXPECT_EQ(C->Pen()->Width(), 1);
  for (int32_t y = 6; y <= 9; ++y) EXPECT_EQ(B.Pixel(3, y), Gris(8)) << y;
  EXPECT_EQ(B.Pixel(3, 5), clWhite);
}

TEST_F(Faces, FlechesEtSymboles) {
  struct TCas {
    int32_t Taille;
    uint8_t Direction;
    TSize Dimensions;
  };
  // Direction 9 is unknown and gives an empty size rather than an error.
  const TCas cas[] = {{8, FlecheGauche, {5, 10}}, {8, FlecheDroite, {5, 10}}, {8, FlecheHaut, {10, 5}},
                      {7, FlecheBas, {8, 4}},     {8, FlecheCoin, {7, 7}},    {8, 9, {0, 0}}};
  for (const TCas& c : cas) EXPECT_EQ(TailleFleche(c.Taille, c.Direction), c.Dimensions);

  EXPECT_EQ(DessinerFleche(*C, 3, 4, 8, FlecheDroite, clRed, clRed), Rect(3, 4, 8, 14));
  EXPECT_EQ(B.Pixel(3, 4), clRed);
  // The tip: last column 3 + 5 - 1 = 7, middle row 4 + 5 = 9.
  EXPECT_EQ(B.Pixel(7, 9), clRed);
  // The rectangle returned for the corner arrow is one pixel larger each way than the 7 x 7 of
  // TailleFleche.
  EXPECT_EQ(DessinerFleche(*C, 0, 0, 8, FlecheCoin, clRed, clRed), Rect(0, 0, 8, 8));
  EXPECT_EQ(DessinerFleche(*C, 0, 0, 8, FlecheBas, clRed, clRed), Rect(0, 0, 11, 6));
  EXPECT_EQ(DessinerFleche(*C, 0, 0, 8, 7, clRed, clRed), TRect{});
  // Placed in a container: right and middle.
  Effacer();
  // The arrow is 5 x 10, so it starts at 40 - 5 = 35 across and (20 - 10) / 2 = 5 down.
  EXPECT_EQ(DessinerFlecheDansRect(*C, Rect(0, 0, 40, 20), 8, FlecheDroite, 1, 2, clRed, clRed), Rect(35, 5, 40, 15));
  EXPECT_EQ(DessinerFlecheEpaisse(*C, 0, 0, 10, FlecheDroite, clRed, clBlue), Rect(0, 0, 11, 12));
  // The corner direction has no thick form and returns an empty rectangle.
  EXPECT_EQ(DessinerFlecheEpaisse(*C, 0, 0, 10, FlecheCoin, clRed, clBlue), TRect{});

  Effacer();
  C->Pen()->SetColor(clLime);
  EXPECT_EQ(DessinerSymbole(*C, 5, 5, 10, SymboleLigne, clRed, clBlue), Rect(5, 5, 15, 6));
  EXPECT_EQ(B.Pixel(9, 5), clRed);
  EXPECT_EQ(B.Pixel(9, 6), KFond);
  EXPECT_EQ(C->Pen()->Color(), clLime);
  EXPECT_EQ(DessinerSymbole(*C, 5, 10, 10, SymboleBarre, clRed, clBlue), Rect(5, 10, 15, 12));
  EXPECT_EQ(DessinerSymbole(*C, 5, 20, 10, 9, clRed, clBlue), TRect{});
}

// The sheet of faces, boxes, radio buttons and arrows in light and dark
// mode, compared with its reference picture at 96 and 144 dpi.
TEST_F(Faces, FeuilleDeReference) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    std::unique_ptr<TBitmap> feuille = DessinerFeuilleFacesEtats(dpi);
    // The half width is scaled first and then doubled, so any rounding counts twice.
    EXPECT_EQ(feuille->Width(), 2 * ValeurPourDPI(296, dpi));
    EXPECT_TRUE(ConformeAReference(*feuille, DossierReferences() / ("faces-etats-" + std::to_string(dpi) + ".png")));
  }
}

} // namespace QuorlinTest::QLDraw6EtatsTest
