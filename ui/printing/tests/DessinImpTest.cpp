#include "ui/printing/DessinImp.h"
#include "ui/printing/FontSauvegarde.h"
#include "ui/printing/TraceDebug.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::DessinImpTest {

using namespace Quorlin;

// Texts measured in a monospaced face (Courier New stands for Liberation
// Mono), so that widths count characters; the capturing canvas records
// what is written.
class DessinImp : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    C.Font()->SetName(u"Courier New");
    C.Font()->SetHeight(-20);
    W = C.TextWidth(u"a");
    ASSERT_GT(W, 0);
    ASSERT_EQ(C.TextWidth(u"abcdefghij"), 10 * W);
  }
  std::vector<String> Decomposer(const String& ATexte, int32_t ANbCaracteres, bool ACouper = true,
                                 bool* AResultat = nullptr) {
    std::vector<String> lignes;
    const bool r = TDessinImp::DecomposerTexte(C, ATexte, ANbCaracteres * W, u" ", &lignes, ACouper);
    if (AResultat) *AResultat = r;
    return lignes;
  }
  std::vector<String> Ecrits() const {
    std::vector<String> r;
    for (const auto& t : C.Textes()) r.push_back(t.Texte);
    return r;
  }
  TCanvasCapture C;
  int32_t W = 0;
};

TEST_F(DessinImp, CouperTexteGardeLePlusLongDebutQuiTientAvecLaMarque) {
  const String texte = u"Bonjour le monde";
  struct Cas {
    int32_t Largeur;
    String Attendu;
  };
  const Cas cas[] = {
      {16 * W, texte},            // fits
      {40 * W, texte},
      {15 * W, u"Bonjour le mon."}, // 14 characters and the marker
      {11 * W, u"Bonjour le."},
      {2 * W, u"B."},
      {W, u"."},                  // room for the marker alone
      {W - 1, u"."},              // narrower than the marker
      {0, u"."},
  };
  for (const Cas& k : cas) EXPECT_EQ(TDessinImp::CouperTexte(C, k.Largeur, texte, u"."), k.Attendu) << k.Largeur;
}

TEST_F(DessinImp, DecomposerTexteCoupeAuxSeparateurs) {
  bool r = false;
  EXPECT_EQ(Decomposer(u"un deux trois", 7, true, &r), (std::vector<String>{u"un deux", u"trois"}));
  EXPECT_TRUE(r);
  // A separator ending the paragraph stays with its word.
  std::vector<String> lignes;
  EXPECT_TRUE(TDessinImp::DecomposerTexte(C, u"un deux trois.", 7 * W, u" .", &lignes, true));
  EXPECT_EQ(lignes, (std::vector<String>{u"un deux", u"trois."}));
  // Blanks around the paragraph go; an empty one is one empty line.
  EXPECT_EQ(Decomposer(u"  un deux  ", 20), (std::vector<String>{u"un deux"}));
  EXPECT_EQ(Decomposer(u"", 5, true, &r), (std::vector<String>{u""}));
  EXPECT_TRUE(r);
  EXPECT_EQ(Decomposer(u"   ", 5), (std::vector<String>{u""}));
  EXPECT_FALSE(TDessinImp::DecomposerTexte(C, u"un", 10 * W, u" ", nullptr, true));
}

TEST_F(DessinImp, DecomposerTexteCoupeUnMotTropLong) {
  bool r = false;
  // Cutting words: the rest of the word goes on.
  EXPECT_EQ(Decomposer(u"abcdefghij", 5, true, &r), (std::vector<String>{u"abcde", u"fghij"}));
  EXPECT_TRUE(r);
  // Without cutting: the line keeps one more character, so that drawn cut
  // it shows the marker, and the rest of the word is dropped.
  EXPECT_EQ(Decomposer(u"abcdefghij", 5, false), (std::vector<String>{u"abcdef"}));
  // A word too long after others.
  EXPECT_EQ(Decomposer(u"ab abcdefgh", 5), (std::vector<String>{u"ab", u"abcde", u"fgh"}));
}

TEST_F(DessinImp, DecomposerUnTexteTresLongNePerdRien) {
  // Far wider than four lines, without a separator that splits it: every
  // character comes out, in order.
  const String texte = u"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN";
  const std::vector<String> lignes = Decomposer(texte, 5);
  String rejoint;
  for (const String& l : lignes) {
    EXPECT_LE(C.TextWidth(l), 5 * W) << ChaineVersUtf8(l);
    rejoint += l;
  }
  EXPECT_EQ(rejoint, texte);
  // With words, the spaces between them stay where they were.
  const String phrase = u"un deux trois quatre cinq six sept huit neuf dix onze";
  std::vector<String> mots;
  EXPECT_TRUE(TDessinImp::DecomposerTexte(C, phrase, 6 * W, u",", &mots, true));
  String joint;
  for (const String& l : mots) joint += (joint.empty() ? u"" : u" ") + l;
  EXPECT_EQ(joint, phrase);
}

TEST_F(DessinImp, DecomposerAvecRetourChariotDonneUnParagrapheParLigne) {
  std::vector<String> lignes;
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(C, u"un deux\r\n\r\ntrois quatre", 20 * W, u" ", &lignes,
                                                           true));
  EXPECT_EQ(lignes, (std::vector<String>{u"un deux", u"", u"trois quatre"}));
}

TEST_F(DessinImp, EcrireTexteMultiligneRienQuandUneLigneNeTientPas) {
  const int32_t h = 20;
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(C, Rect(0, 0, 100, h - 1), u"un deux", taLeftJustify,
                                                  taAlignTop, 0, u" ", u".", true));
  EXPECT_TRUE(C.Textes().empty());
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(C, Rect(0, 0, 100, 100), u"  ", taLeftJustify, taAlignTop, 0,
                                                  u" ", u".", true));
  EXPECT_TRUE(C.Textes().empty());
}

TEST_F(DessinImp, EcrireTexteMultiligneJointLaPremiereLigneCacheeALaDerniereVisible) {
  // Two lines of 20 px fit in 50 px; the text makes three of five columns.
  const TRect r = Rect(10, 100, 10 + 5 * W, 150);
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(C, r, u"aaaa bbbb cccc", taLeftJustify, taAlignTop, 0, u" ", u".",
                                                 true));
  EXPECT_EQ(Ecrits(), (std::vector<String>{u"aaaa", u"bbbb."}));
  const int32_t cy = C.TextHeight(u"a");
  ASSERT_EQ(C.Textes().size(), 2u);
  EXPECT_EQ(C.Textes()[0].Y, (100 + 120 - cy) / 2);
  EXPECT_EQ(C.Textes()[1].Y, (120 + 140 - cy) / 2);
  EXPECT_EQ(C.Textes()[1].X, 10);
  // From the bottom, the lines end at the rectangle's bottom.
  C.Vider();
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(C, r, u"aaaa bbbb", taLeftJustify, taAlignBottom, 0, u" ", u".",
                                                 true));
  ASSERT_EQ(C.Textes().size(), 2u);
  EXPECT_EQ(C.Textes()[1].Y, (130 + 150 - cy) / 2);
}

TEST_F(DessinImp, EcrireTextePlaceSelonLesAlignements) {
  const TRect r = Rect(10, 20, 210, 120);
  const TSize e = C.TextExtent(u"abc");
  struct Cas {
    TAlignment H;
    TVerticalAlignment V;
    TPoint Attendu;
  };
  const Cas cas[] = {
      {taLeftJustify, taAlignTop, {10, 20}},
      {taRightJustify, taAlignBottom, {210 - e.cx, 120 - e.cy}},
      {taCenter, taVerticalCenter, {(10 + 210 - e.cx) / 2, (20 + 120 - e.cy) / 2}},
  };
  for (const Cas& k : cas) {
    C.Vider();
    TDessinImp::EcrireTexte(C, r, u"abc", k.H, k.V, true, u".");
    ASSERT_EQ(C.Textes().size(), 1u);
    EXPECT_EQ((TPoint{C.Textes()[0].X, C.Textes()[0].Y}), k.Attendu) << int(k.H) << int(k.V);
  }
  // A rising text is centred by its turned extent.
  C.Font()->SetOrientation(900);
  C.Vider();
  TDessinImp::EcrireTexte(C, r, u"abc", taCenter, taVerticalCenter, true, u".");
  EXPECT_EQ((TPoint{C.Textes()[0].X, C.Textes()[0].Y}),
            (TPoint{(10 + 210 - e.cy) / 2, (20 + 120 + e.cx) / 2}));
}

TEST_F(DessinImp, CalculerTaillePoliceFaitTenirLeTexte) {
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(C, Rect(0, 0, 0, 10), u"abc"), 0);
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(C, Rect(0, 0, 100, 100), u"abc"), 20);
  const TRect etroit = Rect(0, 0, 5 * W, 100);
  const int32_t h = TDessinImp::CalculerTaillePolice(C, etroit, u"abcdefghij");
  EXPECT_EQ(C.Font()->Height(), -20);  // restored
  EXPECT_LT(h, 20);
  C.Font()->SetHeight(-h);
  EXPECT_LE(C.TextWidth(u"abcdefghij"), etroit.Width());
}

TEST_F(DessinImp, ReduireRectAutourDuCentre) {
  struct Cas {
    TRect R;
    double Taux;
    TRect Attendu;
  };
  const Cas cas[] = {
      {Rect(0, 0, 100, 50), 0.5, Rect(25, 12, 75, 38)},  // 12.5 rounds to 12
      {Rect(0, 0, 10, 10), 0.5, Rect(2, 2, 8, 8)},       // 2.5 to 2
      {Rect(10, 10, 20, 20), 0.0, Rect(15, 15, 15, 15)},
      {Rect(0, 0, 100, 50), 1.0, Rect(0, 0, 100, 50)},
  };
  for (const Cas& k : cas) EXPECT_EQ(TDessinImp::ReduireRect(k.R, k.Taux), k.Attendu) << k.Taux;
}

TEST_F(DessinImp, EcrireTexteAjusteReduitLaPoliceSansDescendreSousLeMinimum) {
  const TRect etroit = Rect(0, 0, 5 * W, 40);
  const int32_t ajustee = TDessinImp::CalculerTaillePolice(C, etroit, u"abcdefghij");
  ASSERT_LT(ajustee, 12);
  struct Cas {
    int32_t Minimum;
    int32_t Hauteur;  // of the font the text is drawn in
  };
  const Cas cas[] = {{0, -20}, {1, -ajustee}, {12, -12}};
  for (const Cas& k : cas) {
    C.Vider();
    TDessinImp::EcrireTexteAjuste(C, etroit, u"abcdefghij", k.Minimum, taLeftJustify, taAlignTop, false, u".");
    ASSERT_EQ(C.Textes().size(), 1u);
    EXPECT_EQ(C.Textes()[0].Police.Height(), k.Hauteur) << k.Minimum;
    EXPECT_EQ(C.Font()->Height(), -20);
  }
}

TEST_F(DessinImp, TextesDroiteEtGaucheRetrecisEnsemble) {
  // 7 + 1 + 5 characters in room for 10: the font goes down to 20 / 1.3.
  const TRect r = Rect(0, 0, 10 * W, 40);
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(C, r, u"droit", u"gauche!", 5, taAlignTop);
  EXPECT_EQ(C.Font()->Height(), -15);
  ASSERT_EQ(C.Textes().size(), 2u);
  EXPECT_EQ(C.Textes()[0].X, 0);
  EXPECT_EQ(C.Textes()[1].Texte, u"droit");
  EXPECT_EQ(C.Textes()[1].X, r.Right - C.TextWidth(u"droit"));
  // Not below the minimum.
  C.Font()->SetHeight(-20);
  C.Vider();
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(C, r, u"droit", u"gauche!", -18, taAlignTop);
  EXPECT_EQ(C.Font()->Height(), -18);
  // When they fit, nothing changes.
  C.Font()->SetHeight(-20);
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(C, Rect(0, 0, 40 * W, 40), u"d", u"g", 5, taAlignTop);
  EXPECT_EQ(C.Font()->Height(), -20);
}

TEST_F(DessinImp, PolicesResolutionInclinaisonSauvegarde) {
  TFont f;
  f.SetName(u"Arial");
  f.SetPixelsPerInch(96);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, f));
  EXPECT_EQ(f.Size(), 12);
  EXPECT_EQ(f.Height(), -100);
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, f));

  f.SetColor(clRed);
  f.SetStyle({fsBold, fsItalic});
  const TFont inclinee = TDessinImp::CreerPoliceInclinee(f, 900);
  EXPECT_EQ(inclinee.Orientation(), 900);
  EXPECT_EQ(inclinee.Name(), u"Arial");
  EXPECT_EQ(inclinee.Height(), -100);
  EXPECT_EQ(inclinee.PixelsPerInch(), 600);
  EXPECT_EQ(inclinee.Color(), clRed);
  EXPECT_TRUE(inclinee.Style() == (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(f.Orientation(), 0);

  // Points through the converter of the generation: 600 px/in without one.
  TDessinImp::FixerPolice(f, u"Courier New", 12);
  EXPECT_EQ(f.Name(), u"Courier New");
  EXPECT_EQ(f.Height(), -100);

  {
    TFontSauvegarde sauvegarde(&f);
    f.SetName(u"Arial");
    f.SetHeight(-7);
    f.SetOrientation(450);
  }
  EXPECT_EQ(f.Name(), u"Courier New");
  EXPECT_EQ(f.Height(), -100);
  EXPECT_EQ(f.Orientation(), 0);
  EXPECT_EQ(f.PixelsPerInch(), 600);
}

TEST_F(DessinImp, LaTraceDeDebogageEcritDansSaCouleurPuisRendLaPolice) {
  const TPen crayon = *C.Pen();
  TTraceDebug::TraceZone(C, Rect(0, 0, 400, 100), clRed, u"Pied");
  ASSERT_EQ(C.Textes().size(), 1u);
  EXPECT_EQ(C.Textes()[0].Police.Color(), clRed);
  EXPECT_EQ(C.Font()->Height(), -20);
  EXPECT_EQ(C.Font()->Color(), clWindowText);
  EXPECT_EQ(C.Pen()->Style(), crayon.Style());
  EXPECT_EQ(C.Pen()->Color(), crayon.Color());
}

TEST_F(DessinImp, LesTextesSontEcritsTelsQuels) {
  // Nothing in a text is read as markup or as an accelerator prefix.
  const String texte = u"Durand & fils <b>x</b>";
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(C, Rect(0, 0, 40 * W, 40), texte, taLeftJustify, taAlignTop, 0, u" ",
                                                 u".", true));
  EXPECT_EQ(Ecrits(), (std::vector<String>{texte}));
}

class DessinImpBitmap : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    B.SetSize(20, 20);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(Rect(0, 0, 20, 20));
    B.Canvas()->Pen()->SetColor(clBlack);
  }
  TBitmap B;
};

TEST_F(DessinImpBitmap, EncadrerRectTraceLesBordsDemandes) {
  TDessinImp::EncadrerRect(*B.Canvas(), Rect(2, 2, 12, 12), {impTraitHaut, impTraitGauche});
  EXPECT_EQ(B.Pixel(7, 2), clBlack);
  EXPECT_EQ(B.Pixel(2, 7), clBlack);
  EXPECT_EQ(B.Pixel(12, 7), clWhite);
  EXPECT_EQ(B.Pixel(7, 12), clWhite);
  TDessinImp::EncadrerRect(*B.Canvas(), Rect(2, 2, 12, 12), {impTraitCadre, impTraitHaut});
  EXPECT_EQ(B.Pixel(12, 7), clBlack);
  EXPECT_EQ(B.Pixel(7, 12), clBlack);
  EXPECT_EQ(B.Pixel(7, 7), clWhite);
}

TEST_F(DessinImpBitmap, UneImageEnGrisGardeSaGeometrie) {
  TBitmap image(2, 1);
  image.Canvas()->SetPixel(0, 0, clRed);
  image.Canvas()->SetPixel(1, 0, clBlue);
  TDessinImp::DessinerImageSurCanvas(*B.Canvas(), Rect(0, 0, 8, 4), &image, true, clNone);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const TColor c = B.Pixel(x, y);
      EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
    }
  EXPECT_EQ(B.Pixel(0, 0), RGB(76, 76, 76));   // 0.3 x 255
  EXPECT_EQ(B.Pixel(7, 3), RGB(28, 28, 28));   // 0.11 x 255
  EXPECT_EQ(B.Pixel(8, 0), clWhite);           // nothing outside the rectangle
  // In colour the picture is as it was.
  TDessinImp::DessinerImageSurCanvas(*B.Canvas(), Rect(0, 0, 8, 4), &image, false, clNone);
  EXPECT_EQ(B.Pixel(0, 0), clRed);
  EXPECT_EQ(B.Pixel(7, 3), clBlue);
  // No picture, nothing drawn.
  TDessinImp::DessinerImageSurCanvas(*B.Canvas(), Rect(10, 10, 12, 12), nullptr, true, clNone);
  EXPECT_EQ(B.Pixel(10, 10), clWhite);
}

TEST_F(DessinImpBitmap, UnTexteMontantSEcritVersLeHaut) {
  TCanvas& c = *B.Canvas();
  B.SetSize(100, 100);
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, 100, 100));
  c.Font()->SetName(u"Arial");
  c.Font()->SetHeight(-14);
  c.Font()->SetColor(clBlack);
  const TSize e = c.TextExtent(u"HHHH");
  c.Font()->SetOrientation(900);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(40, 90, u"HHHH");
  int32_t encre = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      if (GetRValue(B.Pixel(x, y)) > 128) continue;
      ++encre;
      // Turned about the top-left corner of the cell: above the point and
      // to its right.
      EXPECT_TRUE(x >= 40 && x <= 40 + e.cy && y <= 90 && y >= 90 - e.cx - 1) << x << "," << y;
    }
  EXPECT_GT(encre, 20);
}

} // namespace QuorlinTest::DessinImpTest
