#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/GPGraphics.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::CanvasTest {

using namespace Quorlin;

constexpr TColor KFond = RGB(0x10, 0x20, 0x30);
constexpr TColor KCrayon = RGB(0xE0, 0x00, 0x00);
constexpr TColor KPinceau = RGB(0x00, 0xC0, 0x00);

class Canvas : public TEssaiIhm {
protected:
  // A 20 x 20 bitmap filled with KFond, pen KCrayon, brush KPinceau.
  void SetUp() override {
    TEssaiIhm::SetUp();
    B.SetSize(20, 20);
    C = B.Canvas();
    C->Brush()->SetColor(KFond);
    C->FillRect(Rect(0, 0, 20, 20));
    C->Pen()->SetColor(KCrayon);
    C->Brush()->SetColor(KPinceau);
  }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(Canvas, RectangleGardeSonCrayonADInterieurEtExclutDroiteEtBas) {
  C->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(B.Pixel(0, 0), KCrayon);
  EXPECT_EQ(B.Pixel(9, 9), KCrayon);
  EXPECT_EQ(B.Pixel(9, 0), KCrayon);
  EXPECT_EQ(B.Pixel(10, 10), KFond);
  EXPECT_EQ(B.Pixel(10, 5), KFond);
  EXPECT_EQ(B.Pixel(1, 1), KPinceau);
  EXPECT_EQ(B.Pixel(8, 8), KPinceau);
}

TEST_F(Canvas, CrayonLargeResteDansLeRectangle) {
  C->Pen()->SetWidth(3);
  C->Rectangle(2, 2, 12, 12);
  EXPECT_EQ(B.Pixel(2, 2), KCrayon);
  EXPECT_EQ(B.Pixel(4, 4), KCrayon);
  EXPECT_EQ(B.Pixel(5, 5), KPinceau);
  EXPECT_EQ(B.Pixel(11, 11), KCrayon);
  EXPECT_EQ(B.Pixel(9, 9), KCrayon);
  EXPECT_EQ(B.Pixel(8, 8), KPinceau);
  EXPECT_EQ(B.Pixel(1, 1), KFond);
  EXPECT_EQ(B.Pixel(12, 12), KFond);
}

TEST_F(Canvas, FillRectExclutDroiteEtBas) {
  C->FillRect(Rect(2, 3, 5, 7));
  EXPECT_EQ(B.Pixel(2, 3), KPinceau);
  EXPECT_EQ(B.Pixel(4, 6), KPinceau);
  EXPECT_EQ(B.Pixel(5, 6), KFond);
  EXPECT_EQ(B.Pixel(4, 7), KFond);
  EXPECT_EQ(B.Pixel(1, 3), KFond);
}

TEST_F(Canvas, PinceauEtCrayonTransparentsSupprimentRemplissageEtContour) {
  C->Brush()->SetStyle(bsClear);
  C->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(B.Pixel(0, 0), KCrayon);
  EXPECT_EQ(B.Pixel(5, 5), KFond);
  C->FillRect(Rect(12, 12, 18, 18));
  EXPECT_EQ(B.Pixel(14, 14), KFond);

  // No pen: the fill alone, one column and row short as on the original
  // platform.
  C->Brush()->SetColor(KPinceau);
  EXPECT_EQ(C->Brush()->Style(), bsSolid);
  C->Pen()->SetStyle(psClear);
  C->Rectangle(10, 10, 20, 20);
  EXPECT_EQ(B.Pixel(10, 10), KPinceau);
  EXPECT_EQ(B.Pixel(18, 18), KPinceau);
  EXPECT_EQ(B.Pixel(19, 19), KFond);
}

TEST_F(Canvas, LigneSansSonDernierPoint) {
  C->MoveTo(0, 0);
  C->LineTo(10, 0);
  EXPECT_EQ(B.Pixel(0, 0), KCrayon);
  EXPECT_EQ(B.Pixel(9, 0), KCrayon);
  EXPECT_EQ(B.Pixel(10, 0), KFond);
  EXPECT_EQ(C->PenPos(), Point(10, 0));
  // A polyline leaves out only its last point.
  const TPoint points[] = {{0, 5}, {5, 5}, {5, 10}};
  C->Polyline(points);
  EXPECT_EQ(B.Pixel(5, 5), KCrayon);
  EXPECT_EQ(B.Pixel(5, 9), KCrayon);
  EXPECT_EQ(B.Pixel(5, 10), KFond);
}

TEST_F(Canvas, EllipseEtPolygoneDansLeursBornes) {
  C->Ellipse(0, 0, 11, 11);
  EXPECT_EQ(B.Pixel(5, 0), KCrayon);
  EXPECT_EQ(B.Pixel(5, 10), KCrayon);
  EXPECT_EQ(B.Pixel(5, 11), KFond);
  EXPECT_EQ(B.Pixel(0, 0), KFond);
  EXPECT_EQ(B.Pixel(5, 5), KPinceau);

  const TPoint triangle[] = {{12, 12}, {19, 12}, {12, 19}};
  C->Polygon(triangle);
  EXPECT_EQ(B.Pixel(12, 12), KCrayon);
  EXPECT_EQ(B.Pixel(19, 12), KCrayon);
  EXPECT_EQ(B.Pixel(14, 14), KPinceau);
  EXPECT_EQ(B.Pixel(19, 19), KFond);
}

// Counter-clockwise from the ray through the first point to the ray through
// the second: east to north is the upper right quarter, north to east the
// three others.
TEST_F(Canvas, ArcEtSecteurDuPremierRayonAuSecondDansLeSensDirect) {
  const auto quartsAtteints = [&](TColor ACouleur) {
    // Upper right, upper left, lower left, lower right.
    const TPoint centres[] = {{14, 5}, {5, 5}, {5, 14}, {14, 14}};
    String r;
    for (TPoint p : centres) r += B.Pixel(p.X, p.Y) == ACouleur ? u'x' : u'.';
    return r;
  };
  const TPoint est{20, 10}, nord{10, 0};
  C->Pen()->SetStyle(psClear);
  C->Pie(Rect(0, 0, 20, 20), est, nord);
  EXPECT_EQ(quartsAtteints(KPinceau), u"x...");
  SetUp();
  C->Pen()->SetStyle(psClear);
  C->Pie(Rect(0, 0, 20, 20), nord, est);
  EXPECT_EQ(quartsAtteints(KPinceau), u".xxx");

  // The arc's pen only where the quarter lies.
  SetUp();
  C->Pen()->SetStyle(psSolid);
  C->Arc(Rect(0, 0, 20, 20), est, nord);
  int32_t dedans = 0, dehors = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x)
      if (B.Pixel(x, y) == KCrayon) ++(x >= 9 && y <= 10 ? dedans : dehors);
  EXPECT_GT(dedans, 8);
  EXPECT_EQ(dehors, 0);
}

TEST_F(Canvas, FrameRectALaCouleurDuPinceau) {
  C->FrameRect(Rect(2, 2, 8, 8));
  EXPECT_EQ(B.Pixel(2, 2), KPinceau);
  EXPECT_EQ(B.Pixel(7, 7), KPinceau);
  EXPECT_EQ(B.Pixel(4, 4), KFond);
  EXPECT_EQ(B.Pixel(8, 8), KFond);
}

TEST_F(Canvas, FondDuTexteSuitLePinceau) {
  C->Font()->SetName(u"Arial");
  C->Font()->SetHeight(-12);
  C->Font()->SetColor(clBlack);
  // A solid brush makes the text opaque...
  C->TextOut(0, 0, u"_");
  EXPECT_EQ(B.Pixel(1, 1), KPinceau);
  // ...a clear one transparent; SetBkMode overrides until the brush changes.
  C->Brush()->SetStyle(bsClear);
  EXPECT_EQ(C->GetBkMode(), TRANSPARENT);
  C->TextOut(0, 14, u"_");
  EXPECT_EQ(B.Pixel(1, 15), KFond);
  C->Brush()->SetColor(KPinceau);
  EXPECT_EQ(C->SetBkMode(TRANSPARENT), OPAQUE);
  C->TextOut(10, 14, u"_");
  EXPECT_EQ(B.Pixel(11, 15), KFond);
  // TextOut moves the pen past its text.
  EXPECT_EQ(C->PenPos(), Point(10 + C->TextWidth(u"_"), 14));
}

TEST_F(Canvas, MesuresDuTexte) {
  C->Font()->SetName(u"Arial");
  C->Font()->SetHeight(-11);
  const TSize m = C->TextExtent(u"MMM");
  EXPECT_GT(m.cx, 0);
  EXPECT_EQ(C->TextWidth(u"MMMMMM"), 2 * m.cx);  // glyph advances add up
  EXPECT_EQ(C->TextHeight(u"x"), m.cy);
  EXPECT_GE(m.cy, 11);
  // The size in points follows the pixels per inch of the font.
  TFont f;
  f.SetPixelsPerInch(120);
  f.SetSize(8);
  EXPECT_EQ(f.Height(), -13);
  EXPECT_EQ(f.Size(), 8);
}

TEST_F(Canvas, UnTexteMesureDeNouveauGardeLaMesureDeSaPolice) {
  // One canvas measures the same words in fonts that come and go, as a
  // layout does; each measure is the one a new canvas gives.
  struct TCas {
    const char16_t* Nom;
    int32_t Hauteur;
    TFontStyles Style;
    TColor Couleur;
  };
  const TCas cas[] = {{u"Arial", -11, {}, clBlack},          {u"Arial", -11, {fsBold}, clBlack},
                      {u"Arial", -11, {}, clRed},            {u"Arial", -16, {}, clRed},
                      {u"Courier New", -11, {}, clBlack},    {u"Arial", -11, {fsItalic}, clBlack},
                      {u"Arial", -11, {fsBold}, clBlue},     {u"Arial", -11, {}, clBlack}};
  for (int tour = 0; tour < 2; ++tour) {
    for (const TCas& c : cas) {
      TBitmap neuve(4, 4);
      for (TCanvas* canvas : {C, neuve.Canvas()}) {
        canvas->Font()->SetName(c.Nom);
        canvas->Font()->SetHeight(c.Hauteur);
        canvas->Font()->SetStyle(c.Style);
        canvas->Font()->SetColor(c.Couleur);
      }
      for (const char16_t* texte : {u"Wim", u"llll", u"Wim llll"})
        EXPECT_EQ(C->TextExtent(texte), neuve.Canvas()->TextExtent(texte)) << U8(String(c.Nom)) << c.Hauteur;
    }
  }
}

TEST_F(Canvas, MetriquesDeLaPoliceEtAvancesCumulees) {
  C->Font()->SetName(u"Arial");
  C->Font()->SetHeight(-20);
  const TTextMetric t = C->GetTextMetrics();
  EXPECT_EQ(t.Ascent + t.Descent, C->TextHeight(u"x"));
  EXPECT_EQ(t.Height, C->TextHeight(u"x"));
  // The cell less the em: what sup and sub move by.
  EXPECT_EQ(t.InternalLeading, C->TextHeight(u"x") - 20);
  EXPECT_GT(t.InternalLeading, 0);
  EXPECT_GT(t.AveCharWidth, 0);
  EXPECT_GE(t.MaxCharWidth, C->TextWidth(u"W"));

  const String texte = u"Il😀ab";
  std::vector<int32_t> avances;
  int32_t n = -1;
  const TSize tout = C->TextExtentEx(texte, C->TextWidth(u"Il"), n, &avances);
  EXPECT_EQ(tout, C->TextExtent(texte));
  EXPECT_EQ(n, 2);
  ASSERT_EQ(avances.size(), texte.size());
  for (size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_EQ(avances[i], C->TextWidth(StringView(texte).substr(0, i + 1))) << i;
  // The two halves of a pair share the advance of the whole character.
  EXPECT_EQ(avances[2], avances[3]);
  C->TextExtentEx(texte, 0, n);
  EXPECT_EQ(n, 0);
}

TEST_F(Canvas, TexteTourneAutourDeSonPoint) {
  TBitmap b(60, 60);
  TCanvas& c = *b.Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, 60, 60));
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetName(u"Arial");
  c.Font()->SetHeight(-14);
  c.Font()->SetColor(clBlack);
  c.Font()->SetOrientation(900);
  const TSize t = c.TextExtent(u"MMM");
  c.TextOut(20, 50, u"MMM");
  // A quarter turn counter-clockwise: the text rises from the point and its
  // cell lies to the right of it.
  int32_t encreDedans = 0;
  int32_t encreDehors = 0;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 60; ++x) {
      if (b.Pixel(x, y) == clWhite) continue;
      const bool dedans = x >= 19 && x <= 20 + t.cy && y >= 49 - t.cx && y <= 51;
      (dedans ? encreDedans : encreDehors)++;
    }
  EXPECT_GT(encreDedans, 20);
  EXPECT_EQ(encreDehors, 0);
  // The orientation is part of the font: a copy carries it; whole turns drop.
  TFont copie(*c.Font());
  EXPECT_EQ(copie.Orientation(), 900);
  copie.SetOrientation(3600 + 450);
  EXPECT_EQ(copie.Orientation(), 450);
}

TEST_F(Canvas, SauvegardeEtRestaurationDuDecoupage) {
  const int32_t etat = C->SaveDC();
  C->IntersectClipRect(Rect(0, 0, 5, 5));
  C->FillRect(Rect(0, 0, 10, 10));
  C->RestoreDC(etat);
  C->FillRect(Rect(10, 10, 12, 12));
  EXPECT_EQ(B.Pixel(4, 4), KPinceau);
  EXPECT_EQ(B.Pixel(6, 6), KFond);
  EXPECT_EQ(B.Pixel(11, 11), KPinceau);
}

// Saved states nest: each RestoreDC gives back the clip of its own SaveDC,
// whether anything changed between two of them or not.  (Reading a pixel
// closes the bitmap's device: the pixels are read at the end.)
TEST_F(Canvas, EtatsSauvesImbriquesRendentChacunLeurDecoupage) {
  constexpr TColor KAutre = RGB(0x00, 0x00, 0xC0);
  constexpr TColor KTroisieme = RGB(0xC0, 0xC0, 0x00);
  const int32_t un = C->SaveDC();
  C->IntersectClipRect(Rect(0, 0, 15, 15));
  const int32_t deux = C->SaveDC();
  C->IntersectClipRect(Rect(0, 0, 5, 5));
  const int32_t trois = C->SaveDC();
  const int32_t quatre = C->SaveDC();
  C->IntersectClipRect(Rect(0, 0, 2, 2));
  C->RestoreDC(quatre);
  C->RestoreDC(trois);
  C->FillRect(Rect(0, 0, 20, 20));
  C->RestoreDC(deux);
  C->Brush()->SetColor(KAutre);
  C->FillRect(Rect(5, 5, 20, 20));
  C->RestoreDC(un);
  C->Brush()->SetColor(KTroisieme);
  C->FillRect(Rect(16, 16, 20, 20));
  // A level already given back changes nothing.
  C->RestoreDC(deux);
  C->FillRect(Rect(18, 0, 20, 2));
  const struct {
    int32_t X, Y;
    TColor Attendu;
  } points[] = {{4, 4, KPinceau},  {1, 1, KPinceau},     {10, 10, KAutre},
                {15, 15, KFond},   {17, 17, KTroisieme}, {19, 1, KTroisieme}};
  for (const auto& p : points) EXPECT_EQ(B.Pixel(p.X, p.Y), p.Attendu) << p.X << ", " << p.Y;
}

// The anti-aliased drawing leaves its own pen and brush on the device: the
// canvas draws next with its own, also when its pen goes back to an earlier
// colour and when a saved state brackets the drawing.
TEST_F(Canvas, CrayonEtPinceauDuCanvasApresUnTraceLisse) {
  constexpr TColor KBleu = RGB(0x00, 0x00, 0xFF);
  TGPGraphics g(*C);
  g.SetSmoothingMode(SmoothingModeNone);
  auto ligneCanvas = [&](int32_t Y) {
    C->MoveTo(0, Y);
    C->LineTo(20, Y);
  };
  for (const bool sauve : {false, true}) {
    SCOPED_TRACE(sauve ? "saved state" : "no saved state");
    // The canvas's pen and brush on the device first.
    ligneCanvas(1);
    C->Rectangle(14, 16, 18, 19);
    const int32_t etat = sauve ? C->SaveDC() : 0;
    g.DrawLine(TGPPen(0xFF0000FF, 1), 0, 3, 20, 3);
    g.FillRectangle(TGPBrush::Uni(0xFF0000FF), {0, 10, 20, 4});
    if (sauve) C->RestoreDC(etat);
    ligneCanvas(5);
    C->Rectangle(2, 11, 8, 14);
    EXPECT_EQ(B.Pixel(10, 3), KBleu);
    EXPECT_EQ(B.Pixel(10, 5), KCrayon);
    EXPECT_EQ(B.Pixel(2, 11), KCrayon);
    EXPECT_EQ(B.Pixel(4, 12), KPinceau);
    EXPECT_EQ(B.Pixel(12, 12), KBleu);
  }
  // Back and forth between two colours: each line in its own.
  C->Pen()->SetColor(KBleu);
  ligneCanvas(7);
  C->Pen()->SetColor(KCrayon);
  ligneCanvas(8);
  EXPECT_EQ(B.Pixel(10, 7), KBleu);
  EXPECT_EQ(B.Pixel(10, 8), KCrayon);
  EXPECT_EQ(B.Pixel(10, 1), KCrayon);
}

// Text written after a rule takes the font's colour, whatever pen drew the
// rule: the same pixels as the text written alone when the pen's colour is
// the font's (whatever its width), the font's colour when it is not.
TEST_F(Canvas, UnTexteApresUnTraitGardeLaCouleurDeSaPolice) {
  struct TCas {
    const char* Nom;
    TColor Crayon;
    int32_t Largeur;
    TPenStyle Style;
  };
  const TCas cas[] = {{"same colour, thin", clBlack, 1, psSolid},
                      {"same colour, wide", clBlack, 4, psSolid},
                      {"same colour, dashed", clBlack, 1, psDash},
                      {"other colour", clRed, 1, psSolid}};
  auto ecrire = [](TCanvas& c) {
    c.Font()->SetName(u"Arial");
    c.Font()->SetHeight(-16);
    c.Font()->SetColor(clBlack);
    c.Font()->SetStyle(TFontStyles{fsUnderline});
    c.SetBkMode(TRANSPARENT);
    c.TextOut(2, 2, u"Règle");
  };
  auto blanche = [] {
    auto b = std::make_unique<TBitmap>(80, 40);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, 80, 40));
    return b;
  };
  auto seul = blanche();
  ecrire(*seul->Canvas());
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.Nom);
    auto b = blanche();
    TCanvas& c = *b->Canvas();
    c.Pen()->SetColor(k.Crayon);
    c.Pen()->SetWidth(k.Largeur);
    c.Pen()->SetStyle(k.Style);
    c.MoveTo(0, 36);
    c.LineTo(80, 36);
    ecrire(c);
    int differents = 0;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 80; ++x) differents += b->Pixel(x, y) != seul->Pixel(x, y);
    EXPECT_EQ(0, differents);
  }
}

TEST_F(Canvas, MelangeConstantEtDessinDUneImage) {
  TBitmap rouge(4, 4);
  rouge.Canvas()->Brush()->SetColor(clRed);
  rouge.Canvas()->FillRect(Rect(0, 0, 4, 4));
  C->Draw(0, 0, rouge);
  EXPECT_EQ(B.Pixel(3, 3), clRed);
  EXPECT_EQ(B.Pixel(4, 4), KFond);
  C->AlphaBlend(10, 10, rouge, 255);
  EXPECT_EQ(B.Pixel(11, 11), clRed);
  C->AlphaBlend(15, 15, rouge, 0);
  EXPECT_EQ(B.Pixel(16, 16), KFond);
  C->AlphaBlend(5, 5, rouge, 128);
  const TColor moitie = B.Pixel(6, 6);
  EXPECT_NEAR(GetRValue(moitie), (0xFF + 0x10) / 2, 2);
  EXPECT_NEAR(GetBValue(moitie), 0x30 / 2, 2);
}

// The whole picture read at once gives each pixel as it reads alone, the
// last drawing on the canvas in it, the alpha kept where the format keeps
// it: opaque and with an alpha channel.
TEST_F(Canvas, LesPixelsLusDUnCoupSontCeuxLusUnAUn) {
  for (const TPixelFormat format : {pf24bit, pf32bit}) {
    TBitmap b(7, 3);
    b.SetPixelFormat(format);
    b.Canvas()->Brush()->SetColor(KPinceau);
    b.Canvas()->FillRect(Rect(1, 1, 5, 3));
    b.SetPixelARGB(6, 0, 0x80FF0000u);
    const std::vector<uint32_t> pixels = b.PixelsARGB();
    ASSERT_EQ(pixels.size(), 21u) << format;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(pixels[size_t(y) * 7 + size_t(x)], b.PixelARGB(x, y)) << format << " " << x << "," << y;
    EXPECT_EQ(pixels[6] >> 24, format == pf32bit ? 0x80u : 0xFFu);
    EXPECT_EQ(pixels[7 + 2] & 0xFFFFFFu, 0x00C000u);
  }
  EXPECT_TRUE(TBitmap().PixelsARGB().empty());
}

TEST_F(Canvas, LeCanevasDeCaptureEnregistreLesTextesSansRienPeindre) {
  TCanvasCapture capture;
  EXPECT_EQ(capture.Handle(), 0u);
  capture.Font()->SetColor(clRed);
  capture.TextOut(3, 4, u"abc");
  capture.FillRect(Rect(0, 0, 10, 10));
  TRect r = Rect(0, 0, 100, 20);
  EXPECT_EQ(capture.DrawText(u"x", r, DT_CALCRECT), 0);
  EXPECT_EQ(r, Rect(0, 0, 100, 20));
  ASSERT_EQ(capture.Textes().size(), 1u);
  EXPECT_EQ(capture.Textes()[0].X, 3);
  EXPECT_EQ(capture.Textes()[0].Y, 4);
  EXPECT_EQ(capture.Textes()[0].Texte, u"abc");
  EXPECT_EQ(capture.Textes()[0].Police.Color(), clRed);
  // It still measures.
  EXPECT_GT(capture.TextWidth(u"abc"), 0);

  // Emptied, it records the next texts as written, in their own font,
  // whatever the records of the earlier ones held.
  capture.Font()->SetStyle({fsBold});
  capture.TextOut(0, 0, u"long texte d'avant");
  capture.Vider();
  EXPECT_TRUE(capture.Textes().empty());
  capture.Font()->SetStyle({});
  capture.Font()->SetColor(clBlue);
  capture.TextOut(7, 8, u"un");
  capture.TextOut(9, 10, u"deux");
  ASSERT_EQ(capture.Textes().size(), 2u);
  EXPECT_EQ(capture.Textes()[0].Texte, u"un");
  EXPECT_EQ(capture.Textes()[0].X, 7);
  EXPECT_FALSE(capture.Textes()[0].Police.Style().Contient(fsBold));
  EXPECT_EQ(capture.Textes()[0].Police.Color(), clBlue);
  EXPECT_EQ(capture.Textes()[1].Texte, u"deux");
}

TEST_F(Canvas, CouleursSystemeDUneTableFixe) {
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x00, 0x78, 0xD7));
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(ColorToString(clBlack), u"clBlack");
  EXPECT_EQ(ColorToString(clWindowText), u"clWindowText");
  EXPECT_EQ(ColorToString(RGB(0xFF, 0xB5, 0xB9)), u"$00B9B5FF");
}

TEST_F(Canvas, GraphiqueLisseSansPeripheriqueNeDessineRien) {
  TCanvasCapture capture;
  TGPGraphics g(capture);
  g.FillRectangle(TGPBrush::Uni(0xFF000000), {0, 0, 10, 10});
  EXPECT_TRUE(capture.Textes().empty());
}

TEST_F(Canvas, DecalageDesPixelsDuGraphiqueLisse) {
  // Without antialiasing a one-pixel line at y = 5 covers row 5 whatever
  // the offset mode; with Half the same coordinates are pixel edges.
  TGPGraphics g(*C);
  g.SetSmoothingMode(SmoothingModeNone);
  g.FillRectangle(TGPBrush::Uni(0xFF0000FF), {2, 2, 3, 3});
  EXPECT_EQ(B.Pixel(2, 2), clBlue);
  EXPECT_EQ(B.Pixel(4, 4), clBlue);
  EXPECT_EQ(B.Pixel(5, 5), KFond);
  g.SetSmoothingMode(SmoothingModeAntiAlias8x8);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(TGPBrush::Uni(0x80FF0000), {10, 10, 4, 4});
  const TColor moitie = B.Pixel(11, 11);
  EXPECT_NEAR(GetRValue(moitie), (0xFF + 0x10) / 2, 3);
  EXPECT_EQ(B.Pixel(14, 14), KFond);
}

TEST_F(Canvas, HachureDansLaCouleurDuCrayonSurLeFond) {
  TGPGraphics g(*C);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  g.FillRectangle(TGPBrush::Hachure(HatchStyleDarkUpwardDiagonal, 0xFF000000, 0xFFFFFFFF), {0, 0, 8, 8});
  int noirs = 0;
  int blancs = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) (B.Pixel(x, y) == clBlack ? noirs : blancs) += 1;
  EXPECT_EQ(noirs, 32);
  EXPECT_EQ(blancs, 32);
  // Lines going up to the right: a pixel and the one above-right match.
  EXPECT_EQ(B.Pixel(2, 5), B.Pixel(3, 4));
}

// A text drawn in a box exactly its line high shows as it does unclipped:
// at some sizes an accented capital's accent rises a row above the font's
// ascent, which the box's clip took off (a faint "É" at 144 dpi).
TEST_F(Canvas, UnTexteDansSaBoiteGardeLesAccentsDesCapitales) {
  bool depasse = false;
  for (const char16_t* police : {u"Arial", u"Tahoma"})
    for (int32_t taille = 10; taille <= 40; ++taille) {
      SCOPED_TRACE(U8(police) + " " + std::to_string(taille));
      // The texts' pixels, drawn by DrawText with AFormat, or by TextRect.
      const auto dessiner = [&](uint32_t AFormat, bool ATextRect) {
        TBitmap b;
        b.SetSize(100, 80);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 100, 80));
        c->Font()->SetName(police);
        c->Font()->SetHeight(-taille);
        c->Font()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        const TSize t = c->TextExtent(u"ÉÈ");
        TRect r = Bounds(10, 20, t.cx, t.cy);
        if (ATextRect) c->TextRect(r, 10, 20, u"ÉÈ");
        else c->DrawText(u"ÉÈ", r, AFormat);
        std::vector<TColor> pixels;
        for (int32_t y = 0; y < 80; ++y)
          for (int32_t x = 0; x < 100; ++x) pixels.push_back(b.Pixel(x, y));
        return pixels;
      };
      const std::vector<TColor> libre = dessiner(DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX, false);
      for (int32_t x = 0; x < 100; ++x) depasse = depasse || libre[size_t(19 * 100 + x)] != libre[0];
      EXPECT_EQ(dessiner(DT_SINGLELINE | DT_NOPREFIX, false), libre);
      EXPECT_EQ(dessiner(DT_WORDBREAK | DT_NOPREFIX, false), libre);
      EXPECT_EQ(dessiner(0, true), libre);
    }
  EXPECT_TRUE(depasse) << "no size where an accent rises above the ascent: the check would show nothing";
}

} // namespace QuorlinTest::CanvasTest
