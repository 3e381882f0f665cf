#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDessinMarquesTest {

using namespace Quorlin;

constexpr TColor KFond = RGB(0x20, 0x60, 0x20);

class Marques : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    B.SetSize(60, 40);
    C = B.Canvas();
    C->Brush()->SetColor(KFond);
    C->FillRect(Rect(0, 0, 60, 40));
    G = CreerGPGraphics(*C);
  }
  bool Proche(TColor A, TColor B2, int ATolerance = 60) const {
    return std::abs(GetRValue(A) - GetRValue(B2)) <= ATolerance && std::abs(GetGValue(A) - GetGValue(B2)) <= ATolerance &&
           std::abs(GetBValue(A) - GetBValue(B2)) <= ATolerance;
  }
  TBitmap B;
  TCanvas* C = nullptr;
  std::unique_ptr<TGPGraphics> G;
};

TEST_F(Marques, CouleursParEtat) {
  struct TCas {
    TypeEtatDessinCase Etat;
    TColor Bordure, Marque, Fond;
  };
  const TColor g2 = EchelleGris[2], g5 = EchelleGris[5], g7 = EchelleGris[7];
  const TCas cas[] = {
      {{false, false, true, false, false, false}, 0xB0B0B0, clBlack, clWhite},
      {{false, false, true, false, false, true}, g7, clBlack, clWhite},
      {{true, false, true, true, false, false}, 0xE47501, clBlack, clWhite},
      {{true, false, true, true, true, false}, clBlack, clBlack, clWhite},
      {{true, true, true, false, false, false}, 0xB0B0B0, 0x999999, clWhite},
      {{true, false, false, false, false, true}, g5, g7, g2},
      {{true, true, false, false, false, false}, g5, g5, g2},
  };
  for (const TCas& c : cas) {
    const TypeCouleursEtatCase r = CouleursEtatCase(c.Etat);
    EXPECT_EQ(r.Bordure, c.Bordure);
    EXPECT_EQ(r.Marque, c.Marque);
    EXPECT_EQ(r.Fond, c.Fond);
  }
}

// A 20 x 16 rectangle gives the 16 x 16 square at its left; the tick goes
// through (L+3, B-8), (L+6, B-4), (L+13, T+3).
TEST_F(Marques, CocheDansLeCarre) {
  const TRect r = Bounds(10, 10, 20, 16);
  DessinerCaseACocher(*G, *C, r, {true, false, true, false, false, false});
  const int L = 10, T = 10, Bas = 26;
  EXPECT_EQ(B.Pixel(L, T), TColor(0xB0B0B0));
  EXPECT_EQ(B.Pixel(L + 15, T + 15), TColor(0xB0B0B0));
  EXPECT_EQ(B.Pixel(L + 16, T + 8), KFond);  // the square stops at 16
  // The ends of an anti-aliased line with flat caps cover half a pixel.
  for (TPoint p : {Point(L + 3, Bas - 8), Point(L + 6, Bas - 4), Point(L + 13, T + 3)})
    EXPECT_TRUE(Proche(B.Pixel(p.X, p.Y), clBlack, 0x90)) << p.X << "," << p.Y << " " << std::hex << B.Pixel(p.X, p.Y);
  EXPECT_TRUE(Proche(B.Pixel(L + 5, Bas - 5), clBlack, 0x40));
  EXPECT_EQ(B.Pixel(L + 3, T + 3), clWhite);
  EXPECT_EQ(C->Brush()->Color(), KFond);
}

TEST_F(Marques, IndetermineHachureJamaisCoche) {
  DessinerCaseACocher(*G, *C, Bounds(10, 10, 16, 16), {true, true, true, false, false, false});
  // The tick's points stay clear of the mark colour; dark hatching fills
  // the inside.
  int sombres = 0;
  for (int y = 13; y < 22; ++y)
    for (int x = 13; x < 22; ++x)
      if (GetRValue(B.Pixel(x, y)) < 0xE0) ++sombres;
  EXPECT_GT(sombres, 15);
  EXPECT_LT(sombres, 70);
  EXPECT_FALSE(Proche(B.Pixel(10 + 13, 10 + 3), clBlack, 30));
}

TEST_F(Marques, InterrupteurEtBouton) {
  // 40 x 20 with a 1-pixel pen: h = 18, a knob of 12 offset by 3.
  C->Pen()->SetWidth(1);
  DessinerInterrupteur(*G, *C, Bounds(0, 0, 40, 20), {true, false, true, false, false, false}, 1);
  // Checked: the knob at the right, x from 1 + 38 - 18 + 3 = 24 to 36.
  EXPECT_TRUE(Proche(B.Pixel(30, 10), clBlack, 30));
  EXPECT_TRUE(Proche(B.Pixel(8, 10), clWhite, 30));
  EXPECT_FALSE(Proche(B.Pixel(22, 10), clBlack, 60));
  C->Brush()->SetColor(KFond);
  C->FillRect(Rect(0, 0, 60, 40));
  DessinerInterrupteur(*G, *C, Bounds(0, 0, 40, 20), {false, false, true, false, false, false}, 1);
  EXPECT_TRUE(Proche(B.Pixel(10, 10), clBlack, 30));
  EXPECT_TRUE(Proche(B.Pixel(30, 10), clWhite, 30));
  // A disabled checked radio button: G2 fill, G7 disc.
  DessinerBoutonRadio(*G, *C, Bounds(40, 0, 20, 20), {true, false, false, false, false, false});
  EXPECT_TRUE(Proche(B.Pixel(50, 10), EchelleGris[7], 10));
  EXPECT_TRUE(Proche(B.Pixel(44, 10), EchelleGris[2], 10));
}

TEST_F(Marques, TexteDansForme) {
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, clBlue, clRed, 0);
  const TFont avant = *C->Font();
  // csInvalid draws nothing, and still measures.
  const auto invalide = DessinerTexteDansForme(*C, TypeCharShape::csInvalid, Bounds(5, 5, 20, 20), couleurs, u"A",
                                               TypePerimetre::pFin, false, true);
  EXPECT_TRUE(BoiteEncre(B, KFond).IsEmpty());
  EXPECT_FALSE(invalide.RectTexte.IsEmpty());
  // Measuring leaves the canvas alone; a rectangle widens to its text.
  const auto mesure = DessinerTexteDansForme(*C, TypeCharShape::csRect, Bounds(5, 5, 20, 20), couleurs, u"WWW",
                                             TypePerimetre::pFin, true, true);
  EXPECT_TRUE(BoiteEncre(B, KFond).IsEmpty());
  EXPECT_GT(mesure.RectForme.Width(), 20);
  EXPECT_EQ(C->Font()->Name(), avant.Name());
  EXPECT_EQ(C->Font()->Height(), avant.Height());
  // A circle: the shape in the client colour, the text centred by its ink.
  const auto cercle = DessinerTexteDansForme(*C, TypeCharShape::csCircle, Bounds(20, 10, 20, 20), couleurs, u"8",
                                             TypePerimetre::pSans, false, true);
  EXPECT_EQ(cercle.CouleurPinceau, clBlue);
  EXPECT_EQ(cercle.CouleurCrayon, clBlue);
  EXPECT_TRUE(Proche(B.Pixel(22, 20), clBlue, 10));
  const TRect encre = BoiteEncre(B, KFond);
  EXPECT_EQ(encre, Rect(20, 10, 40, 30));
  // The text is written where its ink is centred in the shape.
  TRect blanc;
  for (int y = 10; y < 30; ++y)
    for (int x = 20; x < 40; ++x)
      if (Proche(B.Pixel(x, y), clWhite, 90)) blanc = blanc.IsEmpty() ? Bounds(x, y, 1, 1) : UnionRect(blanc, Bounds(x, y, 1, 1));
  ASSERT_FALSE(blanc.IsEmpty());
  EXPECT_NEAR((blanc.Left + blanc.Right) / 2.0, 30, 1.5);
  EXPECT_NEAR((blanc.Top + blanc.Bottom) / 2.0, 20, 1.5);
  EXPECT_EQ(C->Font()->Height(), avant.Height());
}

TEST_F(Marques, PolygonesEtCapsule) {
  const auto losange = PointsPolygoneRegulier(Rect(0, 0, 20, 20), 4, 0);
  const std::vector<TPoint> attendus = {Point(20, 10), Point(10, 20), Point(0, 10), Point(10, 0), Point(20, 10)};
  EXPECT_EQ(losange, attendus);
  DessinerBoutonCapsule(*C, Bounds(0, 0, 60, 20), u"Rien", nullptr, taCenter);
  EXPECT_TRUE(BoiteEncre(B, KFond).IsEmpty());
}

} // namespace QuorlinTest::QLDessinMarquesTest
