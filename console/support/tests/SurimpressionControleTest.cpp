// The overlay the structure spy lays over a control: where it stands, how
// big its picture is, and what it draws there.
#include "console/support/SurimpressionControle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include "platform/ihm/Panneaux.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace SurimpressionControleTest {

class Surimpression : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 50, 400, 300);
    FCadre = Nouveau<TWCtrlFrameRect>(nullptr);
  }
  void TearDown() override {
    delete FCadre;
    TEssaiIhm::TearDown();
  }
  template <class T> T* Placer(TWinControl* AParent, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
    auto* controle = Nouveau<T>(FForme);
    controle->SetParent(AParent);
    controle->SetBounds(AX, AY, ALargeur, AHauteur);
    return controle;
  }
  TColor Pixel(int32_t X, int32_t Y) const { return FCadre->Bitmap().Pixel(X, Y); }
  TForm* FForme = nullptr;
  TWCtrlFrameRect* FCadre = nullptr;
};

TEST_F(Surimpression, TakesNoInputAndIsTranslucentWithoutFrame) {
  EXPECT_FALSE(FCadre->Enabled());
  EXPECT_TRUE(FCadre->TransparentALaSaisie());
  EXPECT_EQ(FCadre->AlphaBlendValue(), 150);
  EXPECT_EQ(FCadre->BorderStyle(), bsNone);
}

TEST_F(Surimpression, AnEmptyControlStillGetsOnePixel) {
  FForme->Show();
  auto* vide = Placer<TCustomPanel>(FForme, 10, 20, 0, 0);
  FCadre->DessinerControle(vide, TWCtrlFrameRect::dtControl);
  EXPECT_EQ(FCadre->BoundsRect(), Bounds(110, 70, 1, 1));
  EXPECT_EQ(FCadre->Bitmap().Width(), 1);
  EXPECT_EQ(FCadre->Bitmap().Height(), 1);
}

TEST_F(Surimpression, ChildrenStickingOutGrowThePictureAndMoveEveryOutlineByTheSameOffset) {
  FForme->Show();
  auto* panneau = Placer<TCustomPanel>(FForme, 50, 40, 100, 80);
  Placer<TCustomPanel>(panneau, -10, -5, 30, 20);
  FCadre->DessinerControle(panneau, TWCtrlFrameRect::dtControls);
  // The panel at (150, 90) on screen, its child 10 left and 5 above.
  EXPECT_EQ(FCadre->BoundsRect(), Rect(140, 85, 250, 170));
  // The control's black outline starts at the offset.
  EXPECT_EQ(Pixel(10, 30), clBlack);
  EXPECT_EQ(Pixel(60, 5), clBlack);
  // The child's green frame from (0, 0), under white dots.
  EXPECT_TRUE(Pixel(0, 10) == clGreen || Pixel(0, 10) == clWhite);
  EXPECT_EQ(Pixel(2, 10), clSkyBlue);
}

TEST_F(Surimpression, AControlNotOnScreenIsTintedOrange) {
  auto* panneau = Placer<TCustomPanel>(FForme, 50, 40, 100, 80);
  FCadre->DessinerControle(panneau, TWCtrlFrameRect::dtControl);
  EXPECT_EQ(FCadre->Color(), TColor(0x008CFF));
  EXPECT_EQ(Pixel(50, 40), TColor(0x008CFF));
  FForme->Show();
  FCadre->DessinerControle(panneau, TWCtrlFrameRect::dtControl);
  EXPECT_EQ(Pixel(50, 40), clSkyBlue);
}

TEST_F(Surimpression, ArrowsAndARedParentFrameOnlyForAControlOutsideItsParent) {
  FForme->Show();
  auto* parent = Placer<TCustomPanel>(FForme, 0, 0, 200, 150);
  auto* dedans = Placer<TCustomPanel>(parent, 10, 10, 100, 100);
  const TColor rouge = GetCouleurRouge(false);
  auto rougesDans = [&] {
    int32_t n = 0;
    for (int32_t y = 0; y < FCadre->Bitmap().Height(); ++y)
      for (int32_t x = 0; x < FCadre->Bitmap().Width(); ++x) n += Pixel(x, y) == rouge;
    return n;
  };
  FCadre->DessinerControle(dedans, TWCtrlFrameRect::dtControl);
  EXPECT_EQ(rougesDans(), 0);
  dedans->SetLeft(150);
  FCadre->DessinerControle(dedans, TWCtrlFrameRect::dtControl);
  EXPECT_GT(rougesDans(), 0);
}

TEST_F(Surimpression, MarginsFrameTheWholeOverlayOnlyWhenTheyAddToTheSize) {
  FForme->Show();
  auto* panneau = Placer<TCustomPanel>(FForme, 50, 40, 100, 80);
  panneau->SetAlignWithMargins(true);
  panneau->Margins().SetBounds(0, 0, 0, 0);
  FCadre->DessinerControle(panneau, TWCtrlFrameRect::dtMargins);
  EXPECT_EQ(FCadre->BoundsRect(), Bounds(150, 90, 100, 80));
  EXPECT_NE(Pixel(0, 40), GetCouleurRouge(false));
  panneau->Margins().SetBounds(5, 6, 7, 8);
  FCadre->DessinerControle(panneau, TWCtrlFrameRect::dtMargins);
  EXPECT_EQ(FCadre->BoundsRect(), Rect(145, 84, 257, 178));
  EXPECT_TRUE(Pixel(0, 40) == GetCouleurRouge(false) || Pixel(0, 40) == clWhite);
}

} // namespace SurimpressionControleTest
