/*
 * Tests a zone that keeps its drawing in a buffer, using a subclass that counts its drawings and
 * leaves a coloured mark. The fixture puts one such zone on a white form, and Peindre captures the
 * form and returns the running count, so a test can tell a fresh drawing from a copy of the
 * buffer. From there the tests cover what makes the drawing stale, how the buffer grows, the
 * roll-over and drag contexts, and the hint. The last one gives a plain zone a drawing handler
 * instead of a subclass.
 */
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDrawingZone.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDrawingZoneTest {

using namespace Quorlin;

// A zone that counts its drawings and paints itself blue.
class TZoneComptee : public TQLCustomDrawingZone {
public:
  using TQLCustomDrawingZone::TQLCustomDrawingZone;
  int Dessins = 0;
  TDrawContexts ContexteVu;

protected:
  // The base draws first, so the 4 by 4 mark lies on top of its background. The mark's colour
  // tells which context was drawn, and ContexteVu keeps only that of the latest drawing.
  void DoDraw() override {
    TQLCustomDrawingZone::DoDraw();
    ++Dessins;
    ContexteVu = DrawContexts;
    DrawCanvas()->Brush()->SetColor(DrawContexts.Contient(dcDrag) ? clYellow : clBlue);
    DrawCanvas()->FillRect(Rect(0, 0, 4, 4));
  }
};

class Zone : public TEssaiIhm {
protected:
  // The zone keeps its default size here, which the first test checks, and has its parent before
  // the form is shown.
  void SetUp() override {
    TEssaiIhm::SetUp();
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 200, 100);
    Forme->SetColor(clWhite);
    Z = Nouveau<TZoneComptee>(Forme);
    Z->SetLeft(10);
    Z->SetTop(10);
    Z->SetParent(Forme);
    Forme->Show();
  }
  // Returns the total since the zone was created, not the drawings made by this capture: an
  // unchanged number means the buffer was copied.
  int Peindre() {
    Image = Capturer(Forme);
    return Z->Dessins;
  }
  TForm* Forme = nullptr;
  TZoneComptee* Z = nullptr;
  std::unique_ptr<TBitmap> Image;
};

TEST_F(Zone, DessineUneFoisPuisCopie) {
  EXPECT_EQ(Z->Width(), 65);
  EXPECT_EQ(Z->Height(), 17);
  EXPECT_TRUE(Z->Buffered());
  EXPECT_TRUE(Z->DrawContexts.EstVide());
  EXPECT_FALSE(Z->DrawingValid());
  EXPECT_EQ(Peindre(), 1);
  // The zone sits at (10, 10), so this is its own pixel (1, 1), inside the mark. The next one,
  // (74, 26), is its pixel (64, 16), the last of a 65 by 17 zone, where only the background shows.
  EXPECT_EQ(Image->Pixel(11, 11), clBlue);
  EXPECT_EQ(Image->Pixel(74, 26), Z->Color() == clBtnFace ? ColorToRGB(clBtnFace) : Z->Color());
  EXPECT_EQ(Peindre(), 1);
  // Invalidate asks for a new paint but leaves the drawing valid, so the count stays at 1.
  Z->Invalidate();
  EXPECT_EQ(Peindre(), 1);
  // What makes the drawing stale.
  struct TCas {
    const char* Quoi;
    std::function<void()> Changer;
  };
  const TCas cas[] = {
      {"couleur", [&] { Z->SetColor(clRed); }},
      {"police", [&] { Z->Font()->SetSize(12); }},
      {"visibilite", [&] { Z->SetVisible(false); Z->SetVisible(true); }},
  };
  // Starts at the one drawing already made; each change must add exactly one.
  int attendus = 1;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    c.Changer();
    EXPECT_FALSE(Z->DrawingValid());
    EXPECT_EQ(Peindre(), ++attendus);
  }
  // Still the red of the first case, which the later cases leave alone.
  EXPECT_EQ(Image->Pixel(74, 26), clRed);
  // Resized over its parent once painted: drawn again at once.
  Z->SetBounds(10, 10, 80, 20);
  // Read without a capture: the resize itself has drawn.
  EXPECT_EQ(Z->Dessins, ++attendus);
  EXPECT_EQ(Z->Buffer()->Width(), 80);
  EXPECT_EQ(Z->Buffer()->Height(), 20);
  // Unlike Invalidate, Repaint draws again even though nothing has changed since the last drawing.
  Z->Repaint();
  EXPECT_EQ(Z->Dessins, ++attendus);
}

TEST_F(Zone, JamaisPeinteSeulementMarquee) {
  auto* autre = Nouveau<TZoneComptee>(Forme);
  autre->SetParent(Forme);
  // The same kind of resize as in the test above, but on a zone not painted yet: nothing is drawn
  // and the drawing stays invalid.
  autre->SetBounds(0, 50, 30, 30);
  EXPECT_EQ(autre->Dessins, 0);
  EXPECT_FALSE(autre->DrawingValid());
}

TEST_F(Zone, TamponQuiGrandit) {
  Z->Buffer()->SetSize(100, 50);
  TCanvas* c = Z->Buffer()->Canvas();
  c->Brush()->SetColor(clGreen);
  c->FillRect(Rect(0, 0, 100, 50));
  c->Brush()->SetColor(clFuchsia);
  const TPen crayon = *c->Pen();
  // Neither call has a positive growth, and the width stays 100. Further down, -10 passed together
  // with +20 does apply: 100 + 20 = 120 wide, 50 - 10 = 40 high.
  Z->GrowBuffer(0, 0);
  Z->GrowBuffer(-3, 0);
  EXPECT_EQ(Z->Buffer()->Width(), 100);
  EXPECT_EQ(c->Brush()->Color(), clFuchsia);
  Z->GrowBuffer(20, -10);
  EXPECT_EQ(Z->Buffer()->Width(), 120);
  EXPECT_EQ(Z->Buffer()->Height(), 40);
  // Column 99 is the last old one and keeps its green; column 100 is the first new one, filled
  // with the brush colour in force at the time of the call.
  EXPECT_EQ(Z->Buffer()->Pixel(99, 20), clGreen);
  EXPECT_EQ(Z->Buffer()->Pixel(100, 20), clFuchsia);
  EXPECT_EQ(Z->Buffer()->Pixel(119, 39), clFuchsia);
  EXPECT_EQ(c->Brush()->Color(), clFuchsia);
  // Sizes are clamped to 0..65535 rather than refused.
  Z->SizeBuffer(70000, 30);
  EXPECT_EQ(Z->Buffer()->Width(), 65535);
  Z->SizeBuffer(-5, 30);
  EXPECT_EQ(Z->Buffer()->Width(), 0);
  // A target canvas wins over the buffer.
  TBitmap cible(5, 5);
  Z->SetTargetCanvas(cible.Canvas());
  EXPECT_EQ(Z->DrawCanvas(), cible.Canvas());
  // The bitmap is local to this test while the zone outlives it, so the target is taken back
  // before the end.
  Z->SetTargetCanvas(nullptr);
  EXPECT_EQ(Z->DrawCanvas(), Z->Buffer()->Canvas());
}

TEST_F(Zone, SurvolImageDeGlisserEtBulle) {
  Peindre();
  const int avant = Z->Dessins;
  // With RollOver off, entering neither sets the context nor draws.
  Z->MouseEnter();
  EXPECT_TRUE(Z->DrawContexts.EstVide());
  EXPECT_EQ(Z->Dessins, avant);
  Z->RollOver = true;
  Z->MouseEnter();
  EXPECT_TRUE(Z->DrawContexts.Contient(dcRollOver));
  EXPECT_EQ(Z->Dessins, avant + 1);
  Z->MouseLeave();
  EXPECT_FALSE(Z->DrawContexts.Contient(dcRollOver));

  const TBitmap* glisser = Z->GetDragImages();
  EXPECT_EQ(glisser->Pixel(1, 1), clYellow);
  // The image is yellow, so one drawing ran with dcDrag; the last context seen lacks it, so a
  // normal drawing followed and the buffer is blue again.
  EXPECT_FALSE(Z->ContexteVu.Contient(dcDrag));
  EXPECT_EQ(Z->Buffer()->Pixel(1, 1), clBlue);

  struct TCas {
    String Rendu;
    bool AvecEvenement;
    String Attendu;
    TColor Couleur;
    int32_t Reaffichage;
  };
  // An empty answer from the handler shows nothing and leaves both timeouts at 0. Without a
  // handler, the zone's own hint is used, on clInfoBk.
  const TCas cas[] = {
      {u"", true, u"", clWhite, 0},
      {u"Ici", true, u"Ici", clWhite, 300},
      {u"", false, u"Aide", clInfoBk, 300},
  };
  for (const TCas& c : cas) {
    Z->SetHint(u"Aide");
    Z->OnGetHint = nullptr;
    if (c.AvecEvenement)
      Z->OnGetHint = [&](TObjet*, int32_t X, int32_t Y, String& H) {
        // The handler receives the zone's hint as its starting text and may replace it.
        EXPECT_EQ(H, u"Aide");
        EXPECT_EQ(X, 3);
        EXPECT_EQ(Y, 4);
        H = c.Rendu;
      };
    THintInfoZone info;
    info.CursorPos = Point(3, 4);
    EXPECT_EQ(Z->CMHintShow(info), 0);
    EXPECT_EQ(info.HintStr, c.Attendu);
    EXPECT_EQ(info.HintColor, c.Couleur);
    EXPECT_EQ(info.ReshowTimeout, c.Reaffichage);
    EXPECT_EQ(info.HideTimeout, c.Reaffichage ? 5000 : 0);
  }
}

// The pointer resting on a zone without a hint of its own: the
// application's hints show what OnGetHint gives at the pointer, asked again
// while the pointer stays, so that a changed answer shows.
TEST_F(Zone, LaBulleDuSurvolVientDeOnGetHint) {
  Z->SetBounds(10, 10, 100, 40);
  Z->SetShowHint(true);
  String reponse = u"Première";
  TPoint vu{-1, -1};
  Z->OnGetHint = [&](TObjet*, int32_t X, int32_t Y, String& H) {
    vu = Point(X, Y);
    H = reponse;
  };
  TGestionBulles::SourisSur(Z, Z->ClientToScreen({7, 8}));
  // The test clock is moved by hand, so the hint's pause passes without waiting.
  THorlogeIhm::Avancer(TGestionBulles::HintPause());
  THintWindow* bulle = TGestionBulles::FenetreAffichee();
  ASSERT_NE(bulle, nullptr);
  EXPECT_EQ(bulle->Caption(), u"Première");
  EXPECT_EQ(vu.X, 7);
  EXPECT_EQ(vu.Y, 8);
  reponse = u"Seconde";
  THorlogeIhm::Avancer(300);
  ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
  EXPECT_EQ(TGestionBulles::FenetreAffichee()->Caption(), u"Seconde");
  // The handler refers to this test's locals, so the hover is ended while they still exist.
  TGestionBulles::SourisSur(nullptr, {0, 0});
}

TEST_F(Zone, ZoneSansGestionnaireMontreSonFond) {
  auto* zone = Nouveau<TQLDrawingZone>(Forme);
  zone->SetBounds(100, 50, 40, 20);
  zone->SetColor(clTeal);
  zone->SetParent(Forme);
  std::unique_ptr<TBitmap> image = Capturer(Forme);
  EXPECT_EQ(image->Pixel(101, 51), clTeal);
  // The zone's last pixel: 100 + 40 - 1 and 50 + 20 - 1.
  EXPECT_EQ(image->Pixel(139, 69), clTeal);
  TDrawContexts vus;
  // Set before Repaint, so that the handler is given it.
  zone->DrawContexts.Inclure(dcSelected);
  zone->OnCustomDraw = [&](TQLDrawingZone*, TCanvas* C, TDrawContexts D) {
    vus = D;
    C->Brush()->SetColor(clMaroon);
    C->FillRect(Rect(0, 0, 5, 5));
  };
  zone->Repaint();
  image = Capturer(Forme);
  EXPECT_TRUE(vus.Contient(dcSelected));
  EXPECT_EQ(image->Pixel(101, 51), clMaroon);
}

} // namespace QuorlinTest::QLDrawingZoneTest
