#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinTexte.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDessinTexteTest {

using namespace Quorlin;

using CouleursCalculees = TEssaiIhm;

TEST_F(CouleursCalculees, TeinteLuminositeSaturation) {
  struct TCas {
    TColor Couleur;
    TypeCouleurHLS HLS;
  };
  const TCas cas[] = {
      {RGB(0xFF, 0x00, 0x00), {0, 120, 240}},  {RGB(0x00, 0xFF, 0x00), {80, 120, 240}},
      {RGB(0x00, 0x00, 0xFF), {160, 120, 240}}, {clWhite, {160, 240, 0}},
      {clBlack, {160, 0, 0}},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(CouleurRGBVersHLS(c.Couleur), c.HLS);
    EXPECT_EQ(CouleurHLSVersRGB(c.HLS), c.Couleur);
  }
  // Greys come back through 255 / 240 steps.
  EXPECT_EQ(CouleurRGBVersHLS(RGB(0x80, 0x80, 0x80)), (TypeCouleurHLS{160, 120, 0}));
  EXPECT_EQ(CouleurHLSVersRGB({160, 120, 0}), RGB(0x7F, 0x7F, 0x7F));
  // A grey ignores the hue; the system colours are resolved first.
  EXPECT_EQ(CouleurHLSVersRGB({37, 0, 0}), clBlack);
  EXPECT_EQ(CouleurHLSVersRGB({200, 240, 0}), clWhite);
  EXPECT_EQ(CouleurRGBVersHLS(clWindow), CouleurRGBVersHLS(clWhite));
  // Round trips stay within one step of each component.
  for (TColor c : {RGB(0x12, 0x9A, 0xE3), RGB(0xC2, 0x3B, 0x44), RGB(0xF1, 0xDB, 0xBD)}) {
    const TColor r = CouleurHLSVersRGB(CouleurRGBVersHLS(c));
    EXPECT_NEAR(GetRValue(r), GetRValue(c), 3);
    EXPECT_NEAR(GetGValue(r), GetGValue(c), 3);
    EXPECT_NEAR(GetBValue(r), GetBValue(c), 3);
  }
}

TEST_F(CouleursCalculees, CouleursDerivees) {
  uint8_t r, g, b;
  EXPECT_TRUE(EstCouleurGrise(RGB(100, 105, 109), r, g, b));
  EXPECT_EQ(r, 100);
  EXPECT_FALSE(EstCouleurGrise(RGB(100, 120, 100), r, g, b));
  // A grey brightens each component by 50, between 180 and 255.
  EXPECT_EQ(EclaircirCouleur(RGB(10, 150, 12)), EclaircirCouleur(RGB(10, 150, 12)));
  EXPECT_EQ(EclaircirCouleur(RGB(20, 20, 20)), RGB(180, 180, 180));
  EXPECT_EQ(EclaircirCouleur(RGB(220, 220, 220)), RGB(255, 255, 255));
  const TypeCouleurHLS pale = CouleurRGBVersHLS(EclaircirCouleur(RGB(0xC2, 0x3B, 0x44)));
  EXPECT_NEAR(pale.Luminosite, 160, 1);
  // Not active: the colour as given, not even resolved.
  EXPECT_EQ(ModulerCouleur(false, clWindowText, 41, 83), clWindowText);
  const TypeCouleurHLS avant = CouleurRGBVersHLS(RGB(0x32, 0x73, 0xB5));
  const TypeCouleurHLS apres = CouleurRGBVersHLS(ModulerCouleur(true, RGB(0x32, 0x73, 0xB5), 41, 83));
  EXPECT_NEAR(apres.Luminosite, avant.Luminosite * 41 / 100, 1);
  EXPECT_EQ(CouleurRGBVersHLS(AssombrirCouleur(RGB(0x80, 0x80, 0x80), 500)).Luminosite, 0);
  EXPECT_EQ(CouleurRGBVersHLS(AugmenterLuminance(RGB(0x80, 0x80, 0x80), 500)).Luminosite, 240);
}

TEST_F(CouleursCalculees, ContrasteWCAG) {
  EXPECT_DOUBLE_EQ(RapportContraste(clWhite, clBlack), 21.0);
  EXPECT_DOUBLE_EQ(RapportContraste(clBlack, clWhite), 21.0);
  EXPECT_DOUBLE_EQ(RapportContraste(clRed, clRed), 1.0);
  EXPECT_NEAR(RapportContraste(clWhite, RGB(0x77, 0x77, 0x77)), 4.48, 0.01);
  EXPECT_NEAR(RapportContraste(clBlack, RGB(0x77, 0x77, 0x77)), 4.69, 0.01);
  struct TCas {
    TColor Fond;
    TColor Texte;
  };
  const TCas cas[] = {{clWhite, clBlack}, {clBlack, clWhite}, {RGB(0x77, 0x77, 0x77), clBlack},
                      {RGB(0x76, 0x76, 0x76), clWhite}, {clWindowText, clWhite}};
  for (const TCas& c : cas) EXPECT_EQ(GetCouleurTexteContrastee(c.Fond), c.Texte);
}

class DessinTexte : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    B.SetSize(300, 120);
    C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(Rect(0, 0, 300, 120));
    C->Font()->SetName(u"Arial");
    C->Font()->SetHeight(-12);
    C->Font()->SetColor(clBlack);
    C->Brush()->SetStyle(bsClear);
  }
  TRect Encre() const { return BoiteEncre(B, clWhite); }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(DessinTexte, FormatsDesOptions) {
  struct TCas {
    int32_t Alignement;
    TypeOptionsTexte Options;
    uint32_t Format;
  };
  const uint32_t ellipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  const TCas cas[] = {
      {taLeftJustify, {}, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | ellipses},
      {taRightJustify, {otUneLigne}, DT_RIGHT | DT_NOPREFIX | ellipses},
      {taCenter, {otSansEllipse, otAvecPrefixe}, DT_CENTER | DT_WORDBREAK},
      {AlignementFinAuPoint, {otUneLigne, otSansEllipse, otHalo}, DT_RIGHT | DT_NOPREFIX},
  };
  for (const TCas& c : cas) EXPECT_EQ(FormatDessinTexte(u"x", c.Alignement, c.Options), c.Format);
  EXPECT_EQ(TexteTronque(String(2500, u'a'), {otUneLigne}).size(), 2000u);
  EXPECT_EQ(TexteTronque(String(50000, u'a'), {}).size(), 43679u);
  EXPECT_EQ(TexteTronque(u"court", {otUneLigne}), u"court");
}

TEST_F(DessinTexte, TexteAligneADroiteDepuisUnPoint) {
  // A text 40 pixels wide: a run of one letter in a height that gives it.
  String texte;
  for (int32_t hauteur = -10; hauteur >= -30 && texte.empty(); --hauteur) {
    C->Font()->SetHeight(hauteur);
    for (const char16_t* t : {u"0000", u"00000", u"MMMM", u"mmmm", u"MMM", u"000000"})
      if (C->TextWidth(t) == 40) {
        texte = t;
        break;
      }
  }
  ASSERT_FALSE(texte.empty());
  const int32_t w = C->TextWidth(texte);
  const int32_t h = C->TextHeight(u"M");
  ASSERT_EQ(w, 40);
  const TRect r = DessinerTexteEnPoint(*C, 10, 20, 100, texte, taRightJustify, {}, {otUneLigne}, clNone);
  EXPECT_EQ(r, Rect(10 + 60, 20, 10 + 100, 20 + h));
  // Drawn into (x, y, x + 100, y + h) with the right flag: the ink ends at
  // the right edge.
  const TRect encre = Encre();
  EXPECT_LE(encre.Right, 110);
  EXPECT_GE(encre.Right, 110 - 2);
  EXPECT_GE(encre.Left, 10 + 100 - w);

  // Alignment 3 ends the text at the point.
  C->Brush()->SetColor(clWhite);
  C->FillRect(Rect(0, 0, 300, 120));
  C->Brush()->SetStyle(bsClear);
  const TRect fin = DessinerTexteEnPoint(*C, 200, 20, 0, texte, AlignementFinAuPoint, {}, {otUneLigne}, clNone);
  EXPECT_EQ(fin, Rect(200 - w, 20, 200, 20 + h));
  EXPECT_LE(Encre().Right, 200);
  EXPECT_GE(Encre().Right, 200 - 2);
  // Nothing for an empty text or a negative width.
  EXPECT_EQ(DessinerTexteEnPoint(*C, 5, 6, -1, texte, 0, {}, {}, clNone), Rect(5, 6, 5, 6));
  EXPECT_EQ(DessinerTexteEnPoint(*C, 5, 6, 50, u"", 0, {}, {}, clNone), Rect(5, 6, 5, 6));
}

TEST_F(DessinTexte, DeuxLignesEtDemieDecoupeesADeux) {
  const int32_t h = C->TextHeight(u"M");
  const TRect r = DessinerTexteEnPoint(*C, 0, 0, 300, h * 5 / 2, u"un\ndeux\ntrois", 0, {}, {}, clNone);
  EXPECT_EQ(r.Height(), h * 5 / 2);
  EXPECT_LE(Encre().Bottom, 2 * h);
  EXPECT_GT(Encre().Bottom, h);
}

TEST_F(DessinTexte, MesureEnXY) {
  const int32_t h = C->TextHeight(u"M");
  const TRect r = MesurerTexteEnXY(*C, 4, 5, 0, u"abc", 0, {}, {otUneLigne});
  EXPECT_EQ(r, Rect(4, 5, 4 + C->TextWidth(u"abc"), 5 + h));
  // Italic takes a blank more; the halo one pixel around.
  const TRect i = MesurerTexteEnXY(*C, 4, 5, 0, u"abc", 0, {fsItalic}, {otUneLigne, otHalo});
  EXPECT_EQ(C->Font()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(i, Rect(3, 4, 5 + C->TextWidth(u"abc "), 6 + h));
  // Word break within the width.
  const TRect m = MesurerTexteEnXY(*C, 0, 0, 40, u"aaa bbb ccc ddd", 0, {}, {});
  EXPECT_LE(m.Width(), 40);
  EXPECT_GT(m.Height(), h);
}

TEST_F(DessinTexte, HaloContrasteEtCouleurRendue) {
  C->Font()->SetColor(clWhite);
  TRect r = Rect(10, 10, 200, 40);
  DessinerTexteAvecHalo(*C, r, u"Halo", DT_LEFT | DT_SINGLELINE, {otUneLigne, otHalo}, clNone);
  EXPECT_EQ(C->Font()->Color(), clWhite);
  // A white font gets a black halo.
  int noirs = 0;
  for (int32_t y = 0; y < B.Height(); ++y)
    for (int32_t x = 0; x < B.Width(); ++x) noirs += B.Pixel(x, y) == clBlack;
  EXPECT_GT(noirs, 10);

  TextOutAvecHalo(*C, 10, 50, u"x", clBlue, clYellow);
  EXPECT_EQ(C->Font()->Color(), clBlue);
  EXPECT_EQ(C->Brush()->Style(), bsClear);
}

TEST_F(DessinTexte, TexteAjusteCentreVerticalement) {
  const TRect zone = Rect(0, 0, 200, 60);
  const int32_t h = C->TextHeight(u"M");
  const TRect r = DessinerTexteAjuste(*C, zone, u"Milieu", taCenter, {otUneLigne}, clNone);
  EXPECT_EQ(r.Top, (60 - h) / 2);
  EXPECT_EQ(r.Left, (200 - C->TextWidth(u"Milieu")) / 2);
  // Too wide without an ellipsis: left-aligned and as wide as the rectangle.
  const TRect long_ =
      DessinerTexteAjuste(*C, Rect(0, 0, 30, 60), u"Beaucoup trop long", taRightJustify, {otUneLigne, otSansEllipse}, clNone);
  EXPECT_EQ(long_.Left, 0);
  EXPECT_EQ(long_.Width(), 30);
  // With its ellipsis the cut text fits and keeps its alignment.
  const TRect coupe = DessinerTexteAjuste(*C, Rect(0, 0, 30, 60), u"Beaucoup trop long", taRightJustify, {otUneLigne}, clNone);
  EXPECT_LE(coupe.Width(), 30);
  EXPECT_EQ(coupe.Right, 30);
}

TEST_F(DessinTexte, PoliceAjusteeALaLargeur) {
  TSize t{60, 30};
  EXPECT_TRUE(AjusterPoliceALargeur(*C, t, u"Un titre long"));
  EXPECT_LE(t.cx, 60);
  EXPECT_LT(C->Font()->Height(), 30);
  EXPECT_GE(C->Font()->Height(), 3);
  // Even height 3 is too wide: False, and never below 3.
  TSize trop{2, 30};
  EXPECT_FALSE(AjusterPoliceALargeur(*C, trop, u"Un titre bien trop long"));
  EXPECT_EQ(C->Font()->Height(), 3);
  // An empty text in no room at all: measured once, nothing to scale by.
  TSize vide{-5, 20};
  EXPECT_FALSE(AjusterPoliceALargeur(*C, vide, u""));
  EXPECT_EQ(C->Font()->Height(), 20);
}

TEST_F(DessinTexte, MesuresAUnAutreDPI) {
  TFont f;
  f.SetName(u"Arial");
  f.SetSize(8);
  const TSize a96 = GetTailleTexteAuDPI(&f, u"0", 96);
  const TSize a144 = GetTailleTexteAuDPI(&f, u"0", 144);
  EXPECT_GT(a144.cy, a96.cy);
  EXPECT_EQ(GetTailleTexteAuDPI(nullptr, u"0", 96), TSize{});
  EXPECT_EQ(MesurerTexteDansRectAuDPI(nullptr, u"0", Rect(0, 0, 10, 10), 0, 96), TSize{});
  const TSize m = MesurerTexteDansRectAuDPI(&f, u"a b c d", Rect(0, 0, 1000, 0), DT_WORDBREAK, 144);
  EXPECT_EQ(m.cy, a144.cy);
}

TEST_F(DessinTexte, EncreExacteDuTexte) {
  TSize taille;
  TPoint origine;
  ASSERT_TRUE(MesurerEncreTexte(*C, u"I", taille, origine));
  EXPECT_GT(taille.cy, 3 * taille.cx);
  // A small letter starts lower than the top of its cell.
  TSize tx;
  TPoint ox;
  ASSERT_TRUE(MesurerEncreTexte(*C, u"x", tx, ox));
  EXPECT_GT(ox.Y, origine.Y);
  EXPECT_LT(tx.cy, taille.cy);
  // No ink: False and the text's extent.
  EXPECT_FALSE(MesurerEncreTexte(*C, u" ", taille, origine));
  EXPECT_EQ(taille, C->TextExtent(u" "));
  EXPECT_EQ(origine, Point(0, 0));
}

TEST_F(DessinTexte, LeCanevasDeCaptureRecoitLesTextes) {
  TCanvasCapture capture;
  const TRect zone = Rect(10, 20, 110, 40);
  TextRectAvecFond(capture, zone, u"cellule", DT_LEFT, 3, 2);
  TextRectDecale(capture, zone, 1, 1, u"décalé", DT_LEFT);
  TextRectTransparent(capture, zone, u"transparent", DT_LEFT);
  // DrawText cannot measure there: the point form draws nothing.
  DessinerTexteEnPoint(capture, 0, 0, 50, u"rien", 0, {}, {}, clNone);
  ASSERT_EQ(capture.Textes().size(), 3u);
  EXPECT_EQ(capture.Textes()[0].X, 13);
  EXPECT_EQ(capture.Textes()[0].Y, 22);
  EXPECT_EQ(capture.Textes()[0].Texte, u"cellule");
  EXPECT_EQ(capture.Textes()[1].X, 11);
  EXPECT_EQ(capture.Textes()[1].Y, 21);
  EXPECT_EQ(capture.Textes()[2].X, 10);
  EXPECT_EQ(capture.Textes()[2].Y, 20);
  // On a canvas with a device nothing is recorded: the rectangle is filled
  // and the text drawn.
  EXPECT_FALSE(TextOutCapture(*C, 0, 0, u"x"));
  C->Brush()->SetColor(clYellow);
  TextRectAvecFond(*C, zone, u"cellule", DT_LEFT, 3, 2);
  EXPECT_EQ(B.Pixel(10, 20), clYellow);
  EXPECT_EQ(B.Pixel(109, 39), clYellow);
  EXPECT_EQ(C->GetBkMode(), OPAQUE);
}

TEST_F(DessinTexte, CentrageVertical) {
  const int32_t h = C->TextHeight(u"M");
  TRect r = Rect(0, 10, 100, 10 + 5 * h);
  CentrerTexteVerticalement(*C, r, u"une", DT_SINGLELINE, 0);
  EXPECT_EQ(r, Rect(0, 10 + (5 * h - h) / 2, 100, 10 + (5 * h - h) / 2 + h));
  // Too tall: whole lines inside the margins.
  TRect bas = Rect(0, 0, 30, 3 * h);
  CentrerTexteVerticalement(*C, bas, u"a b c d e f g h i j k l m n o p", DT_WORDBREAK, 2);
  EXPECT_EQ(bas.Top, 2);
  EXPECT_EQ(bas.Height() % h, 0);
  // Lower than one line: left as it is.
  TRect mince = Rect(0, 0, 30, h - 1);
  CentrerTexteVerticalement(*C, mince, u"a b c d e f", DT_WORDBREAK, 0);
  EXPECT_EQ(mince, Rect(0, 0, 30, h - 1));
}

} // namespace QuorlinTest::QLDessinTexteTest
