/*
 * Checks that glyphs, their marks and plain text are drawn at the right place, size and colour.
 * The fixture loads the glyph font and prepares a white 60 x 60 bitmap; a typical test builds a
 * TypeInfoChar, draws it with DessinerInfoChar or a related function, then examines the ink box or
 * sampled pixels. Some tests stop at the computed rectangles and colours without looking at
 * pixels. The final ones compare a sheet with reference pictures and capture a real control on a
 * form.
 */
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Polices.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontImage.h"
#include "platform/ihm/Form.h"
#include "ui/base/tests/support/FeuillesUiBase.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLQuorFontTest {

using namespace Quorlin;
using enum TypeQuorFontSuperposition;
using enum TypeQuorFontColor;
using enum TypeQuorFontRatio;
using enum TypeQuorFontState;

class Glyphes : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // Dark mode is a library-wide option, so it is forced off before a test and again in TearDown,
    // whatever the test did with it.
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    // The static loads the font on the first SetUp and reuses the handle afterwards. If it is 0,
    // the fatal assertion makes the framework skip the test body.
    static const uintptr_t police = ChargerPoliceQuorFont();
    ASSERT_NE(police, 0u);
    B.SetSize(60, 60);
    // C is borrowed from B and is valid only as long as B lives; it must not be deleted.
    C = B.Canvas();
    Effacer();
  }
  void TearDown() override {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiIhm::TearDown();
  }
  void Effacer() {
    C->Brush()->SetColor(clWhite);
    C->FillRect(Rect(0, 0, 60, 60));
  }
  // Pixels of the colour (within a tolerance) inside the rectangle.
  int Compter(const TRect& R, TColor ACouleur, int ATolerance = 40) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) {
        const TColor p = B.Pixel(x, y);
        // The tolerance applies to the three channels separately. It lets in edge pixels that
        // antialiasing has blended slightly with the background, while strongly blended ones are
        // left out.
        if (std::abs(GetRValue(p) - GetRValue(ACouleur)) <= ATolerance &&
            std::abs(GetGValue(p) - GetGValue(ACouleur)) <= ATolerance &&
            std::abs(GetBValue(p) - GetBValue(ACouleur)) <= ATolerance)
          ++n;
      }
    return n;
  }
  TBitmap B;
  TCanvas* C = nullptr;
};

TEST_F(Glyphes, PoliceInscriteSousSonNom) {
  const uintptr_t handle = ChargerPoliceQuorFont();
  ASSERT_NE(handle, 0u);
  const auto familles = FamillesPoliceMemoire(handle);
  ASSERT_EQ(familles.size(), 1u);
  EXPECT_EQ(familles[0], u"Quor-Font");
  // A missing resource gives 0, and drawing goes on with another font.
  EXPECT_EQ(ChargerPoliceRessource(u"PoliceAbsente"), 0u);
}

// The ink of a glyph lies inside its frame, centred within a pixel.
TEST_F(Glyphes, EncreDansLeCadreEtCentree) {
  for (TypeCodeChar code : {C_icon_ok, C_icon_bug, C_icon_lock, C_icon_glass}) {
    SCOPED_TRACE(int(code));
    Effacer();
    // The frame covers 20 to 40 both ways. The 20 pixels left around it let ink that overflows
    // show up in the ink box instead of being clipped by the bitmap.
    const TRect cadre = Bounds(20, 20, 20, 20);
    DessinerInfoChar(*C, cadre, TypeInfoChar::CreateBasic(code, clBlack, efsNormal, rNormal), taCenter,
                     taVerticalCenter, clNone);
    const TRect encre = BoiteEncre(B, clWhite);
    // An empty box means that nothing was drawn, and the comparisons below would say nothing
    // useful about it.
    ASSERT_FALSE(encre.IsEmpty());
    EXPECT_GE(encre.Left, cadre.Left);
    EXPECT_GE(encre.Top, cadre.Top);
    EXPECT_LE(encre.Right, cadre.Right);
    EXPECT_LE(encre.Bottom, cadre.Bottom);
    EXPECT_NEAR((encre.Left + encre.Right) / 2.0, (cadre.Left + cadre.Right) / 2.0, 1.0);
    EXPECT_NEAR((encre.Top + encre.Bottom) / 2.0, (cadre.Top + cadre.Bottom) / 2.0, 1.0);
  }
}

// Digits and letters are plain text: written in their fonts, fitted by
// their ink and centred.
TEST_F(Glyphes, TexteSimpleDansSaPolice) {
  struct TCas {
    String Texte;
    String Police;
  };
  // The text decides the font: the digits are set in Calibri and the letters in Tahoma.
  for (const TCas& c : {TCas{u"42", u"Calibri"}, TCas{u"AB", u"Tahoma"}}) {
    SCOPED_TRACE(U8(c.Texte));
    EXPECT_FALSE(EstTexteQuorFont(c.Texte));
    EXPECT_EQ(NomPoliceTexte(c.Texte), c.Police);
    TypeDrawInfo info;
    info.Texte = c.Texte;
    // Texte has to be set before the call, which then fills in the font name and a size that fits
    // within 20 x 20.
    MesurerTexteSimple(*C, {20, 20}, info);
    EXPECT_EQ(info.FontName, c.Police);
    EXPECT_LE(info.Size.cx, 20);
    EXPECT_LE(info.Size.cy, 20);
    Effacer();
    DessinerInfoChar(*C, Bounds(20, 20, 20, 20), TypeInfoChar::CreateBaseString(c.Texte, clBlack, efsNormal),
                     taCenter, taVerticalCenter, clNone);
    const TRect encre = BoiteEncre(B, clWhite);
    // The frame runs from 20 to 40, so its centre is 30.
    EXPECT_NEAR((encre.Left + encre.Right) / 2.0, 30.0, 1.5);
    EXPECT_NEAR((encre.Top + encre.Bottom) / 2.0, 30.0, 1.5);
  }
  // One glyph character is enough to make the whole text a glyph text. Lying in the private use
  // area is not: U+E000 is refused.
  EXPECT_TRUE(EstTexteQuorFont(u"a\uF00C"));
  EXPECT_FALSE(EstTexteQuorFont(u"\uE000"));
}

// The colour a mark takes, by kind, chosen colour and state.
TEST_F(Glyphes, CouleursDesMarques) {
  struct TCas {
    TypeQuorFontSuperposition Marque;
    TypeQuorFontColor Choisie;
    TypeQuorFontState Etat;
    TColor Attendue;
  };
  // The check mark stays green and the delete mark stays red whatever colour is chosen. The lock
  // is red by default but accepts blue, and the question mark takes the chosen colour or else the
  // pictogram colour. In the disabled row the pictogram colour replaces the green.
  const TCas cas[] = {
      {fsCheckAll, fcNone, efsNormal, GetCouleurVerte(false)},
      {fsCheckAll, fcRed, efsNormal, GetCouleurVerte(false)},
      {fsCheckAll, fcRed, efsDown, GetCouleurVerte(true)},
      {fsLock, fcNone, efsNormal, GetCouleurRouge(false)},
      {fsLock, fcBlue, efsNormal, GetCouleurBleue(false)},
      {fsDelete, fcGreen, efsNormal, GetCouleurRouge(false)},
      {fsQuestion, fcOrange, efsNormal, GetCouleurOrange(false)},
      {fsQuestion, fcNone, efsNormal, GetCouleurPictogramme(true)},
      {fsCheckAll, fcNone, efsDisabled, GetCouleurPictogramme(false)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(NomValeur(c.Marque)) + " " + U8(NomValeur(c.Choisie)));
    TypeInfoSuperposition s;
    s.Superposition = c.Marque;
    s.SuperposClr = c.Choisie;
    // PreparerSuperposition resolves the colour and the fill mode in its result, so no pixels need
    // to be read here.
    EXPECT_EQ(PreparerSuperposition(*C, s, c.Etat).SuperposTColor, c.Attendue);
  }
  TypeInfoSuperposition info;
  info.Superposition = fsInformation;
  EXPECT_EQ(PreparerSuperposition(*C, info, efsNormal).FillMode, TypeQuorFillMode::fmRect);
  info.Superposition = fsQuestion;
  EXPECT_EQ(PreparerSuperposition(*C, info, efsNormal).FillMode, TypeQuorFillMode::fmDetoure);
}

// Drawn: the mark in the right part of the frame, in its colour.
TEST_F(Glyphes, MarqueDessineeDansSaCouleur) {
  struct TCas {
    TypeQuorFontSuperposition Marque;
    TypeQuorFontColor Choisie;
    TColor Attendue;
  };
  for (const TCas& c : {TCas{fsCheckAll, fcRed, GetCouleurVerte(false)}, TCas{fsLock, fcNone, GetCouleurRouge(false)}}) {
    SCOPED_TRACE(U8(NomValeur(c.Marque)));
    Effacer();
    TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_glass, c.Marque, taAlignBottom, c.Choisie, efsNormal);
    // The main glyph is black so that its ink cannot be counted as the red or green of the mark.
    i.FontColor = clBlack;
    DessinerInfoChar(*C, Bounds(10, 10, 40, 40), i, taCenter, taVerticalCenter, clWhite);
    // The frame runs from 10 to 50, so this is its lower right quarter. The upper left quarter
    // must hold no pixel of the mark's colour.
    EXPECT_GT(Compter(Rect(30, 30, 50, 50), c.Attendue), 10);
    EXPECT_EQ(Compter(Rect(10, 10, 30, 30), c.Attendue), 0);
  }
}

TEST_F(Glyphes, PlacementDesZones) {
  TypeDrawInfo d;
  d.ZoneRect = Rect(0, 0, 20, 20);
  d.Size = {6, 5};
  d.VAlign(taVerticalCenter);
  EXPECT_EQ(d.ZoneRect.Top, 8);  // Round(7.5) to even
  // (20 - 6) / 2 = 7, so the zone runs from 7 to 13.
  d.HAlign(taCenter, TypeQuorFontHorsCadre::hcNone);
  EXPECT_EQ(d.ZoneRect.Left, 7);
  EXPECT_EQ(d.ZoneRect.Right, 13);
  // The alignment methods change ZoneRect in place, so this case starts from a new record.
  TypeDrawInfo cote;
  cote.ZoneRect = Rect(0, 0, 20, 20);
  cote.Size = {6, 5};
  cote.HAlign(taRightJustify, TypeQuorFontHorsCadre::hcACote);
  // Beside the frame, the zone starts at the frame's right edge, 20, and is as wide as the text,
  // 6. Top and bottom are untouched.
  EXPECT_EQ(cote.ZoneRect, Rect(20, 0, 26, 20));
  // A mark text beside the frame widens what the glyph occupies.
  TypeInfoChar i = TypeInfoChar::CreateFullSupText(C_icon_glass, u"3", taAlignTop, fcRed, efsNormal);
  i.InfoSuperposition.SuperposHorsCadre = TypeQuorFontHorsCadre::hcACote;
  const TRect r = DessinerInfoChar(*C, Rect(0, 0, 20, 20), i, taLeftJustify, taAlignTop, clWhite);
  EXPECT_GT(r.Right, 20);
}

TEST_F(Glyphes, DisqueBlancEtPleinCadre) {
  // A white disc clears the mark's background in white whatever the surface.
  C->Brush()->SetColor(clBlack);
  C->FillRect(Rect(0, 0, 60, 60));
  TypeInfoChar i = TypeInfoChar::CreateBasic(C_icon_rond, clBlue, efsNormal, rNormal);
  i.AvecRondBlancDessous = true;
  DessinerInfoChar(*C, Bounds(10, 10, 40, 40), i, taCenter, taVerticalCenter, clBlack);
  // This pixel is in the middle column, one row below the top of the frame: the disc reaches it
  // but the blue glyph does not. The pixel at (5, 5) is outside the frame and keeps the black
  // surface.
  EXPECT_EQ(B.Pixel(30, 11), clWhite);
  EXPECT_EQ(B.Pixel(5, 5), clBlack);
  // A small full-frame glyph is centred at 0.6 of the height.
  Effacer();
  TypeInfoChar p = TypeInfoChar::CreateBasic(C_icon_rond, clNone, efsNormal, rNormal);
  // The code is cleared and the glyph given as a string instead.
  p.FCodeChar = 0;
  p.FQuorString = String(1, C_icon_rond);
  // White on white hides the base glyph, so the ink box measures the black full-frame glyph alone.
  p.FontColor = clWhite;
  auto f = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_rond, rPetit, fcBlack);
  f.Detoure = false;
  p.FullFrameSuperpositionInfo.push_back(f);
  DessinerInfoChar(*C, Bounds(10, 10, 40, 40), p, taCenter, taVerticalCenter, clWhite);
  const TRect encre = BoiteEncre(B, clWhite);
  // 0.6 * 40 = 24, and 24 * 820 / 1024 is about 19.2, so heights from about 16.2 to 22.2 pass.
  EXPECT_NEAR(encre.Height(), 0.6 * 40 * 820 / 1024, 3);
  EXPECT_NEAR((encre.Top + encre.Bottom) / 2.0, 30, 1.5);
}

TEST_F(Glyphes, GlypheDansUneForme) {
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, clBlue, clBlue, 0);
  TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_glass, fsLock, taAlignBottom, fcNone, efsNormal);
  // Any known name would do: it is set so that the last check can tell whether drawing put the
  // caller's font back.
  C->Font()->SetName(u"Arial");
  // Measuring a record with a mark draws nothing.
  const auto mesure =
      DessinerInfoCharDansForme(*C, Bounds(10, 10, 30, 30), i, TypeCharShape::csCircle, couleurs, TypePerimetre::pSans,
                                true, true);
  // The first of the two final flags asks for measuring alone. The shape's rectangle is still
  // returned, so a caller can lay things out before drawing.
  EXPECT_TRUE(BoiteEncre(B, clWhite).IsEmpty());
  EXPECT_EQ(mesure.RectForme, Bounds(10, 10, 30, 30));
  const auto dessin =
      DessinerInfoCharDansForme(*C, Bounds(10, 10, 30, 30), i, TypeCharShape::csCircle, couleurs, TypePerimetre::pSans,
                                false, true);
  // The circle is centred on (25, 25) with radius 15, so this point is just inside its left edge,
  // where the blue fill shows.
  EXPECT_EQ(B.Pixel(12, 25), clBlue);
  EXPECT_EQ(dessin.RectTexte.Width(), dessin.RectTexte.Height());
  EXPECT_GT(Compter(Rect(10, 10, 40, 40), GetCouleurRouge(false)), 3);
  EXPECT_EQ(C->Font()->Name(), u"Arial");
}

TEST_F(Glyphes, ImagesDUnGlyphe) {
  // A record without a glyph gives a null pointer instead of a blank picture, so callers have to
  // test the result.
  EXPECT_EQ(InfoCharEnPng({16, 16}, TypeInfoChar::Empty(), true, clBlack), nullptr);
  const auto png = InfoCharEnPng({16, 16}, TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), true,
                                 clBlack);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 16);
  EXPECT_EQ(png->Height(), 16);
  EXPECT_FALSE(BoiteEncre(*png, clWhite).IsEmpty());
  EXPECT_EQ(png->PixelARGB(0, 0) >> 24, 0u);
  const auto opaque = InfoCharEnPng({16, 16}, TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), false,
                                    clBlack);
  // With the flag off, the corner is opaque white instead of having alpha 0.
  EXPECT_EQ(opaque->PixelARGB(0, 0), 0xFFFFFFFFu);
  const auto bitmap = CreerBitmapInfoChar(TypeInfoChar::CreateBasic(C_icon_ok, clBlack, efsNormal, rNormal), {20, 20},
                                          clFuchsia);
  EXPECT_TRUE(bitmap->Transparent());
  // The bottom left pixel must keep the background colour, since it is what marks the transparent
  // area of the bitmap.
  EXPECT_EQ(bitmap->Pixel(0, 19), clFuchsia);
  EXPECT_FALSE(BoiteEncre(*bitmap, clFuchsia).IsEmpty());
}

TEST_F(Glyphes, PictogrammeEtLegende) {
  // Both left, picture first, spacing 2: the picture at the left, the
  // caption 2 pixels after it; the other way round without picture first.
  TBitmap image(12, 12);
  const TRect r = Rect(0, 0, 100, 20);
  // The record is empty, so the picture comes from the bitmap. The caption is given as 40 x 14,
  // and the last argument puts the picture first.
  const auto d = CalculerZonesPictoTexte(*C, r, u"Texte", TypeInfoChar::Empty(), &image, 2, {40, 14}, false, true, 0,
                                         taLeftJustify, taLeftJustify, true);
  EXPECT_EQ(d.RectPicto.Left, 0);
  EXPECT_EQ(d.RectTexte.Left, d.RectPicto.Right + 2);
  const auto g = CalculerZonesPictoTexte(*C, r, u"Texte", TypeInfoChar::Empty(), &image, 2, {40, 14}, false, true, 0,
                                         taLeftJustify, taLeftJustify, false);
  EXPECT_EQ(g.RectTexte.Left, 0);
  EXPECT_EQ(g.RectPicto.Left, g.RectTexte.Right + 2);
}

TEST_F(Glyphes, FeuillePictogrammes) {
  for (bool sombre : {false, true}) {
    const std::unique_ptr<TBitmap> feuille = DessinerFeuillePictogrammes(sombre);
    // The light and dark sheets have their own reference files, pictogrammes-clair.png and
    // pictogrammes-sombre.png. A deliberate change to the drawing means that both have to be
    // renewed.
    EXPECT_TRUE(ConformeAReference(*feuille, DossierReferences() /
                                                 (std::string("pictogrammes-") + (sombre ? "sombre" : "clair") + ".png")));
  }
}

} // namespace QuorlinTest::QLQuorFontTest

namespace QuorlinTest::QLQuorFontTest {

// The empty class gives this test its own suite name while reusing the font loading and dark mode
// handling of Glyphes.
class ImageGlyphe : public Glyphes {};

// 40 x 20 with GlyphSize 0: the glyph in a 20 x 20 square centred
// horizontally; disabled, its mark in the disabled colour.
TEST_F(ImageGlyphe, CarreCentreEtEtatDesactive) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 100, 60);
  forme->SetColor(clWhite);
  auto* image = Nouveau<TQLQuorFontImage>(forme);
  image->SetParent(forme);
  // The control covers x 10 to 50 and y 10 to 30. The square takes its side from the height, 20,
  // and starts at 10 + (40 - 20) / 2 = 20, hence the ink limits 20 and 40 below.
  image->SetBounds(10, 10, 40, 20);
  image->SetColor(clWhite);
  EXPECT_EQ(image->InfoChar().FCodeChar, C_icon_bug);
  TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_glass, fsCheckAll, taAlignBottom, fcNone, efsNormal);
  i.FontColor = clBlack;
  image->SetInfoChar(i);
  forme->Show();
  std::unique_ptr<TBitmap> capture = Capturer(forme);
  const TRect encre = BoiteEncre(*capture, clWhite);
  EXPECT_GE(encre.Left, 20);
  EXPECT_LE(encre.Right, 40);
  EXPECT_GE(encre.Top, 10);
  EXPECT_LE(encre.Bottom, 30);
  // The lambda captures the pointer by reference, so after capture is replaced the same call
  // counts in the new picture.
  auto compter = [&](TColor ACouleur) {
    int n = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 50; ++x)
        if (const TColor p = capture->Pixel(x, y); std::abs(GetRValue(p) - GetRValue(ACouleur)) < 30 &&
                                                   std::abs(GetGValue(p) - GetGValue(ACouleur)) < 30 &&
                                                   std::abs(GetBValue(p) - GetBValue(ACouleur)) < 30)
          ++n;
    return n;
  };
  EXPECT_GT(compter(GetCouleurVerte(false)), 3);
  image->SetEnabled(false);
  // The control is repainted before the second capture so that the picture shows the disabled
  // state.
  image->Repaint();
  capture = Capturer(forme);
  EXPECT_EQ(compter(GetCouleurVerte(false)), 0);
  EXPECT_GT(compter(GetCouleurPictogramme(false)), 3);
  // Disabling changes how the glyph is painted, not the stored record, whose state must still be
  // normal when the control is enabled again.
  EXPECT_EQ(image->InfoChar().PictoState, efsNormal);
}

} // namespace QuorlinTest::QLQuorFontTest
