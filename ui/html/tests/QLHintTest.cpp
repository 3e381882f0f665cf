// Our hint window: where it goes, how wide it lays its text, where it cuts,
// and the application's machinery that shows it.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLHint.h"

#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLHTMLUtils.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Each word is seven characters with its space, so the text can wrap almost anywhere.
String Mots(int ANombre) {
  String s;
  for (int i = 0; i < ANombre; ++i) s += u"parole ";
  return s;
}

// The form is shown before any hint is measured, because CalcHintRect gives an empty rectangle
// when no window is active.
class Bulle : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(10, 10, 300, 200);
    FForme->Show();
    FBulle = Nouveau<TQLHintCommun>(FForme);
  }
  TForm* FForme = nullptr;
  TQLHintCommun* FBulle = nullptr;
};

// The area is passed in, so no screen is needed. In the corner case 1900 + 200 passes 1920 and
// 1090 + 50 passes 1080, so the hint ends at the anchor: left 1900 - 200 = 1700, top 1070 - 50 =
// 1020. When only the bottom overflows, the left stays at 500 and the top becomes 1060 - 50 =
// 1010.
TEST(PlacementBulle, PresDuCoinBasDroitLaBulleVaEnHautAGauche) {
  const TRect ecran = Rect(0, 0, 1920, 1080);
  struct TCas {
    TPoint Ancre;
    TRect Avant;
    bool Deplace;
    TRect Apres;
  };
  const TCas cas[] = {
      // Fits at the anchor: left where the platform put it.
      {{100, 100}, Bounds(100, 120, 200, 50), false, Bounds(100, 120, 200, 50)},
      // Bottom-right corner: above and to the left of the point.
      {{1900, 1070}, Bounds(1900, 1090, 200, 50), true, Bounds(1700, 1020, 200, 50)},
      // Bottom only: above, same left.
      {{500, 1060}, Bounds(500, 1080, 200, 50), true, Bounds(500, 1010, 200, 50)},
      // Wider than the screen: cut to its width.
      {{10, 10}, Bounds(10, 30, 2500, 50), true, Bounds(0, 10, 1920, 50)},
  };
  for (const TCas& c : cas) {
    // A copy, since the rectangle is rewritten in place while the result only tells whether it
    // changed.
    TRect r = c.Avant;
    EXPECT_EQ(TQLHintCommun::PlacerDansZone(c.Ancre, r, ecran), c.Deplace) << c.Ancre.X << "," << c.Ancre.Y;
    EXPECT_EQ(r, c.Apres) << c.Ancre.X << "," << c.Ancre.Y;
  }
}

TEST_F(Bulle, AuCoinDeLEcranLaBulleSeMontreEnHautAGaucheDuPoint) {
  // The points below are near a corner only for this work area.
  ASSERT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1920, 1080));
  // Measured first, because the expected position depends on the size: 1090 is already under the
  // area, and 1900 plus the width passes 1920 once the hint is wider than 20 pixels.
  const TRect taille = FBulle->CalcHintRect(10000, u"Une aide", nullptr);
  // At the point the data gives.
  FBulle->ActivateHintData(Bounds(1900, 1090, taille.Width(), taille.Height()), u"Une aide",
                           new TQLHintData({1900, 1070}));
  EXPECT_EQ(FBulle->BoundsRect(), Bounds(1900 - taille.Width(), 1070 - taille.Height(), taille.Width(), taille.Height()));
  // At the pointer without data; where the platform put it when it fits.
  FixerPositionCurseur({300, 200});
  FBulle->ActivateHintData(Bounds(300, 220, taille.Width(), taille.Height()), u"Une aide", nullptr);
  EXPECT_EQ(FBulle->BoundsRect(), Bounds(300, 220, taille.Width(), taille.Height()));
}

TEST_F(Bulle, UnTexteSimpleRevientALaLigneA450PixelsOuAuMaximumDonne) {
  // The maximum of 10000 is beyond the hint's own limit of 450, so 450 decides; further down, 200
  // is smaller and decides instead. The 2 * 3 is the margin on both sides.
  const TRect r = FBulle->CalcHintRect(10000, Mots(80), nullptr);
  EXPECT_LE(r.Width(), 450 + 2 * 3);
  EXPECT_GT(r.Width(), 400);
  EXPECT_GT(r.Height(), 3 * 14);
  const TRect etroit = FBulle->CalcHintRect(200, Mots(80), nullptr);
  EXPECT_LE(etroit.Width(), 200 + 2 * 3);
  EXPECT_GT(etroit.Height(), r.Height());
  // The content is that of the latest measure, not of the wider one before it.
  EXPECT_EQ(FBulle->Contenu().Width(), etroit.Width());
}

TEST_F(Bulle, LaLargeurDUneBulleHtmlSuitSaMarqueEtLeDPI) {
  struct TCas {
    int32_t Dpi;
    int32_t Marque;
    int32_t Largeur;
  };
  // The mark is in pixels at 96 DPI: 120 at 144 DPI gives 120 * 144 / 96 = 180. A mark of 0 falls
  // back to 450. Wrapping at words leaves the width a little short, hence the lower bound of three
  // quarters.
  for (const TCas& c : {TCas{96, 120, 120}, TCas{144, 120, 180}, TCas{96, 0, 450}}) {
    FixerDPI(c.Dpi);
    const TRect r = FBulle->CalcHintRect(10000, MarquerTexteHtml(Mots(120), c.Marque), nullptr);
    EXPECT_LE(r.Width(), c.Largeur) << c.Dpi << " " << c.Marque;
    EXPECT_GT(r.Width(), c.Largeur * 3 / 4) << c.Dpi << " " << c.Marque;
  }
}

TEST_F(Bulle, UneBulleHtmlPlusHauteQueLEcranEstCoupeeEtMarquee) {
  const TRect zone = Screen->WorkAreaRect();
  String html;
  for (int i = 0; i < 200; ++i) html += Mots(8) + u"<br>";
  const TRect r = FBulle->CalcHintRect(10000, MarquerTexteHtml(html, 200), nullptr);
  // A cut hint stops one line spacing short of the work area, unlike the plain text hint, which
  // may fill it.
  EXPECT_EQ(r.Height(), zone.Height() - FBulle->Document().LineSpacingPx());
  const TBitmap& b = FBulle->Contenu();
  const int32_t h = b.Height();
  // Keeps the pixels read below inside the picture.
  ASSERT_GT(b.Width(), 120);
  // The three points frame the bar: red at column 55, background to its left at column 45 and
  // background under it.
  EXPECT_EQ(b.Pixel(55, h - 4), clRed);
  EXPECT_EQ(b.Pixel(55, h - 2), GetCouleurArrierePlan());
  EXPECT_EQ(b.Pixel(45, h - 4), GetCouleurArrierePlan());
  // A hint that fits carries no mark.
  FBulle->CalcHintRect(10000, MarquerTexteHtml(u"court", 200), nullptr);
  const TBitmap& petit = FBulle->Contenu();
  for (int32_t x = 0; x < petit.Width(); ++x)
    for (int32_t y = 0; y < petit.Height(); ++y) ASSERT_NE(petit.Pixel(x, y), clRed) << x << "," << y;
}

// Whether the last content carries the red bar of a cut height.
bool BarreDeCoupe(const TBitmap& B) { return B.Width() > 110 && B.Pixel(55, B.Height() - 4) == clRed; }

TEST_F(Bulle, UneBulleExactementAussiHauteQueLaZoneCompteCommeCoupee) {
  const String ligne = u"Une ligne assez longue pour la barre";
  // Taking off the one-pixel margins at top and bottom leaves the height of a single line. It must
  // be known before the screen is resized to fit forty of them.
  const int32_t hauteurLigne = FBulle->CalcHintRect(10000, ligne, nullptr).Height() - 2 * 1;
  auto lignes = [&](int n) {
    String s;
    for (int i = 0; i < n; ++i) s += (i ? u"\r\n" : u"") + ligne;
    return s;
  };
  // A work area exactly as tall as forty lines and the margins.
  FixerEcran(1920, 40 * hauteurLigne + 2);
  // Nothing is lost at this height, yet reaching the limit is enough to draw the bar; with 39
  // lines the hint stays below it.
  EXPECT_EQ(FBulle->CalcHintRect(10000, lignes(40), nullptr).Height(), 40 * hauteurLigne + 2);
  EXPECT_TRUE(BarreDeCoupe(FBulle->Contenu()));
  FBulle->CalcHintRect(10000, lignes(39), nullptr);
  EXPECT_FALSE(BarreDeCoupe(FBulle->Contenu()));
}

TEST_F(Bulle, UneBulleSimpleObligeLaBulleHtmlSuivanteAEtreRefaite) {
  const String html = MarquerTexteHtml(u"<b>gras</b>", 0);
  FBulle->CalcHintRect(10000, html, nullptr);
  EXPECT_EQ(FBulle->Document().HTMLString(), u"<b>gras</b>");
  // The plain hint empties the document. Asking again for the very same html must then fill it
  // anew, even though that text was already measured once.
  FBulle->CalcHintRect(10000, u"simple", nullptr);
  FBulle->CalcHintRect(10000, u"autre", nullptr);
  EXPECT_TRUE(FBulle->Document().HTMLString().empty());
  const TRect r = FBulle->CalcHintRect(10000, html, nullptr);
  EXPECT_EQ(FBulle->Document().HTMLString(), u"<b>gras</b>");
  EXPECT_GT(r.Width(), 0);
}

TEST_F(Bulle, SansFenetreActiveRienNEstMesure) {
  FForme->Hide();
  // Hiding the form is followed by an explicit deactivation so that no window is left active for
  // the measure.
  FForme->Desactiver();
  EXPECT_EQ(FBulle->CalcHintRect(10000, u"texte", nullptr), TRect());
}

TEST_F(Bulle, LaBulleSAfficheApresLaPauseEtDisparaitApresLeDelai) {
  THintManager gestion;
  // The handler is shared by the whole application and holds a reference to a local object, so it
  // has to be cleared before the test returns.
  TGestionBulles::OnShowHint = [&](String& S, bool& C, THintInfo& I) { gestion.OnShowHint(S, C, I); };
  TCustomControl* zone = Nouveau<TCustomControl>(FForme);
  zone->SetParent(FForme);
  zone->SetBounds(0, 0, 100, 100);
  zone->SetHint(u"Une aide");
  zone->SetShowHint(true);
  TGestionBulles::SourisSur(zone, zone->ClientToScreen({5, 5}));
  // The hint appears at 500 ms exactly: nothing at 499, the window one millisecond later. It is
  // gone 2500 ms after that.
  THorlogeIhm::Avancer(499);
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  THorlogeIhm::Avancer(1);
  THintWindow* f = TGestionBulles::FenetreAffichee();
  ASSERT_NE(f, nullptr);
  // The application's machinery must create our hint class, not the platform's plain window.
  EXPECT_NE(dynamic_cast<TQLHintCommun*>(f), nullptr);
  EXPECT_EQ(f->Color(), clWhite);
  THorlogeIhm::Avancer(2500);
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  // Tells the machinery that the pointer has left the control before the handler is removed.
  TGestionBulles::SourisSur(nullptr, {0, 0});
  TGestionBulles::OnShowHint = nullptr;
}

} // namespace
