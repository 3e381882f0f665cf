// The window canvas of a control: what is drawn on it outside the painting
// stays on the window; a painting draws again only when the window was
// invalidated or resized, and otherwise shows what the window holds.
#include "platform/ihm/CanvasFenetre.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::CanvasFenetreTest {

using namespace Quorlin;

constexpr TColor KPeint = RGB(0x20, 0x40, 0x80);
constexpr TColor KDirect = RGB(0xD0, 0x10, 0x10);

// Paints itself in KPeint through its window canvas.
class TControleFenetre : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  TCanvasFenetre Fenetre{this};
  int32_t Peintures = 0;

protected:
  void PaintWindow(TCanvas& ACanvas) override {
    Fenetre.Peindre(ACanvas, [this] {
      ++Peintures;
      Fenetre.Brush()->SetColor(KPeint);
      Fenetre.FillRect(ClientRect());
    });
  }
};

class CanvasFenetre : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 300, 200);
    FControle = Nouveau<TControleFenetre>(FForme);
    FControle->SetParent(FForme);
    FControle->SetBounds(10, 10, 100, 50);
  }
  TForm* FForme = nullptr;
  TControleFenetre* FControle = nullptr;
};

TEST_F(CanvasFenetre, CeQuiEstDessineHorsPeintureResteSurLaFenetre) {
  // Without a window, nothing to draw on.
  EXPECT_EQ(FControle->Fenetre.Handle(), 0u);
  FForme->Show();
  std::unique_ptr<TBitmap> image = Capturer(FControle);
  EXPECT_EQ(FControle->Peintures, 1);
  EXPECT_NE(FControle->Fenetre.Handle(), 0u);
  EXPECT_EQ(image->Pixel(50, 25), KPeint);

  FControle->Fenetre.Brush()->SetColor(KDirect);
  FControle->Fenetre.FillRect(Rect(20, 10, 40, 30));
  image = Capturer(FControle);
  EXPECT_EQ(FControle->Peintures, 1);
  EXPECT_EQ(image->Pixel(25, 15), KDirect);
  EXPECT_EQ(image->Pixel(50, 35), KPeint);
  EXPECT_FALSE(FControle->Fenetre.Invalide());

  // Invalidated, the window is painted again.
  FControle->Fenetre.Invalider();
  image = Capturer(FControle);
  EXPECT_EQ(FControle->Peintures, 2);
  EXPECT_EQ(image->Pixel(25, 15), KPeint);

  // Resized, too.
  FControle->SetBounds(10, 10, 140, 60);
  EXPECT_TRUE(FControle->Fenetre.Invalide());
  image = Capturer(FControle);
  EXPECT_EQ(FControle->Peintures, 3);
  EXPECT_EQ(image->Width(), 140);
  EXPECT_EQ(image->Pixel(130, 55), KPeint);
}

} // namespace QuorlinTest::CanvasFenetreTest
