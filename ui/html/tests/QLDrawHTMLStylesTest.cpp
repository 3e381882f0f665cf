#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/ArbreHtml.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLDrawHTMLStylesTest {

using namespace Quorlin;

class QLDrawHTMLStyles : public TEssaiIhm {
protected:
  // The nodes of a parsed text, in creation order.
  std::vector<THtmlContent*> Noeuds(const String& AHtml) {
    FDoc.SetHTMLString(AHtml);
    FDoc.PrepareDocument();
    return FDoc.FlatChildNodes().Vecteur();
  }
  // The nodes once their inherited style is resolved, parents first, as
  // the layout pass does.
  std::vector<THtmlContent*> NoeudsHerites(const String& AHtml) {
    auto r = Noeuds(AHtml);
    for (THtmlContent* n : r)
      if (!n->FAttrDecoded) {
        n->InheritStyle();
        n->FAttrDecoded = true;
      }
    return r;
  }
  THtmlDocument FDoc;
};

String Entiers(std::initializer_list<int32_t> AValeurs) {
  String r;
  for (int32_t v : AValeurs) r += (r.empty() ? u"" : u",") + IntToStr(v);
  return r;
}
String Cotes(const TBorderPixels& A) { return Entiers({A[0], A[1], A[2], A[3]}); }
String Pourcents(const TRect& A) { return Entiers({A.Left, A.Top, A.Right, A.Bottom}); }
String Couleur(TColor A) { return A == clNone ? String(u"none") : IntToHex(static_cast<uint32_t>(A), 6); }

// One declaration (or attribute) of the first node, read back as text.
TEST_F(QLDrawHTMLStyles, Declarations) {
  using TLecture = std::function<String(THtmlContent*)>;
  const TLecture marges = [](THtmlContent* n) { return Cotes(n->FMarginPixels) + u"|" + Pourcents(n->FMarginPerCent); };
  const TLecture paddings = [](THtmlContent* n) {
    return Cotes(n->FPaddingPixels) + u"|" + Pourcents(n->FPaddingPerCent);
  };
  const TLecture police = [](THtmlContent* n) {
    return IntToStr(n->FftSize) + u" " + NomValeur(n->FFtUnit) + u" " + IntToStr(n->FDeltaFtSize);
  };
  const TLecture poids = [](THtmlContent* n) {
    return NomValeur(n->FFontWeight) + (n->FftStyles.Contient(fsBold) ? u" gras" : u"");
  };
  const TLecture bordures = [](THtmlContent* n) {
    String r = Cotes(n->FBorderPixels) + u"|";
    for (TPenStyle s : n->FBorderStyles) r += IntToStr(s);
    r += u"|";
    for (TColor c : n->FBorderColors) r += Couleur(c) + u" ";
    return r;
  };
  const TLecture decoration = [](THtmlContent* n) {
    return String(n->FftStyles.Contient(fsUnderline) ? u"u" : u"") + (n->FftStyles.Contient(fsStrikeOut) ? u"s" : u"") +
           u"|" + (n->FTextDeco.Contient(TypeTextDeco::tdInherit) ? u"inherit" : u"");
  };
  const TLecture largeur = [](THtmlContent* n) {
    return Entiers({n->FWidth, n->FWidthPerCent, n->FHeight, n->FHeightPerCent});
  };
  const TLecture ligne = [](THtmlContent* n) {
    return Entiers({n->FLineHeight, n->FLineHPerCent}) + u"|" + FloatToStr(n->FLineHFactor);
  };
  const TLecture angle = [](THtmlContent* n) { return IntToStr(n->FTextAngle); };
  const TLecture ombre = [](THtmlContent* n) {
    return NomValeur(n->FShadowText) + u" " + Entiers({n->FShadowSize.cx, n->FShadowSize.cy}) + u" " +
           Couleur(n->FShadowClr);
  };
  const TLecture couleurs = [](THtmlContent* n) {
    return Couleur(n->FColors[0]) + u" " + Couleur(n->FColors[1]);
  };
  const TLecture attributs = [](THtmlContent* n) {
    return n->FId + u"|" + n->FClass + u"|" + n->FTitle + u"|" + n->FOnClick;
  };
  const String gris = Couleur(GetCouleurBordure());
  struct TCas {
    const char16_t* Html;
    const TLecture* Lecture;
    String Attendu;
  };
  const TCas cas[] = {
      // Sides: top, right, bottom, left, no CSS repetition.
      {u"<div style=\"margin: 5px 10px\">", &marges, u"5,10,0,0|0,0,0,0"},
      {u"<div style=\"margin: 7px\">", &marges, u"7,7,7,7|0,0,0,0"},
      {u"<div style=\"margin: 1px 2px 3px 4px 5px\">", &marges, u"1,2,3,4|0,0,0,0"},
      {u"<div style=\"margin: 10% 3\">", &marges, u"0,3,0,0|0,10,0,0"},
      {u"<div style=\"margin-left: 10%; margin-top: 4px\">", &marges, u"4,0,0,0|10,0,0,0"},
      {u"<div style=\"padding: 1 2\">", &paddings, u"1,2,0,0|0,0,0,0"},
      {u"<div style=\"padding-bottom: 6pt\">", &paddings, u"0,0,8,0|0,0,0,0"},
      // Font sizes: the keyword steps, points, pixels, other units.
      {u"<div style=\"font-size: 12pt\">", &police, u"12 puPt 0"},
      {u"<div style=\"font-size: 16px\">", &police, u"16 puPx 0"},
      {u"<div style=\"font-size: 2em\">", &police, u"8 puNotDefined 0"},
      {u"<div style=\"font-size: x-large\">", &police, u"8 puNotDefined 3"},
      // Weights: keywords, numbers above 400, anything else left alone.
      {u"<span style=\"font-weight: 500\">", &poids, u"fwBold gras"},
      {u"<span style=\"font-weight: 400\">", &poids, u"fwNormal"},
      {u"<span style=\"font-weight: bolder\">", &poids, u"fwBolder gras"},
      {u"<span style=\"font-weight: heavy\">", &poids, u"fwInherit"},
      // Borders: a width is needed, the style and colour have defaults.
      {u"<div style=\"border: 1px dashed\">", &bordures, u"1,1,1,1|1111|" + gris + u" " + gris + u" " + gris + u" " + gris + u" "},
      {u"<div style=\"border: solid red\">", &bordures, u"0,0,0,0|5555|none none none none "},
      {u"<div style=\"border: 2px dotted blue\">", &bordures,
       u"2,2,2,2|2222|FF0000 FF0000 FF0000 FF0000 "},
      {u"<div style=\"border-left: 3px solid #00FF00; border-top: bad\">", &bordures,
       u"0,0,0,3|5550|none none none 00FF00 "},
      {u"<div border=\"2\">", &bordures, u"2,2,2,2|0000|" + gris + u" " + gris + u" " + gris + u" " + gris + u" "},
      {u"<div style=\"border-width: 1px 2px; border-style: dotted\">", &bordures,
       u"1,2,0,0|2222|none none none none "},
      {u"<div style=\"text-decoration: underline\">", &decoration, u"u|"},
      {u"<div style=\"text-decoration: line-through; text-decoration: none\">", &decoration, u"|"},
      {u"<div style=\"text-decoration: inherit\">", &decoration, u"|inherit"},
      // An unknown property is skipped, the next one applies.
      {u"<div style=\"colour: red; margin: 3px\">", &marges, u"3,3,3,3|0,0,0,0"},
      {u"<div style=\"width: 50%; height: 20px\">", &largeur, u"0,50,20,0"},
      {u"<div style=\"width: -20px; height: 12\">", &largeur, u"0,0,0,0"},
      {u"<p style=\"line-height: 1.5\">", &ligne, u"0,0|1.5"},
      {u"<p style=\"line-height: 20px\">", &ligne, u"20,0|0"},
      {u"<p style=\"line-height: 150%\">", &ligne, u"0,150|0"},
      // Rotation reads the whole number, within one turn.
      {u"<div style=\"transform: rotate(90deg)\">", &angle, u"90"},
      {u"<div style=\"transform: rotate(-45deg)\">", &angle, u"-45"},
      {u"<div style=\"transform: rotate(450deg)\">", &angle, u"90"},
      {u"<div style=\"transform: rotate(1080deg)\">", &angle, u"0"},
      {u"<span style=\"transform: rotate(90deg)\">", &angle, u"0"},
      {u"<span style=\"text-shadow: 2px 3px red\">", &ombre, u"SetOn 2,3 0000FF"},
      {u"<span style=\"text-shadow: none\">", &ombre, u"SetOff 0,0 none"},
      {u"<span style=\"color: #FF0000; background-color: rgb(0, 0, 255)\">", &couleurs, u"FF0000 0000FF"},
      {u"<span style=\"background-color: nonsense\">", &couleurs, u"none none"},
      // A style attribute on b is ignored.
      {u"<b style=\"color: red\">", &couleurs, u"none none"},
      // Attribute text: an unknown attribute's quoted value is skipped whole;
      // a single quote ends the tag's attributes; of two values, an empty
      // second one leaves the first.
      {u"<span foo=\"a > b=c\" class=\"x\">", &attributs, u"|x||"},
      {u"<span foo=\"a > b=c\" class=x>", &attributs, u"|x||"},
      {u"<span foo=\"id=&quot;\" title=\"t\" onclick=\"go\">", &attributs, u"||t|go"},
      {u"<span class=\"a\" title='t' id=\"z\">", &attributs, u"|a||"},
      {u"<span id=\"k\" id=\"\">", &attributs, u"k|||"},
      {u"<span ID=\"k\" Class=x>", &attributs, u"k|x||"},
      {u"<span id= \"k\" class=\"x\">", &attributs, u"|||"},
  };
  for (const TCas& c : cas) {
    if (!c.Lecture) continue;
    const auto noeuds = Noeuds(c.Html);
    ASSERT_FALSE(noeuds.empty()) << U8(c.Html);
    EXPECT_EQ(U8((*c.Lecture)(noeuds[0])), U8(c.Attendu)) << U8(c.Html);
  }
}

TEST_F(QLDrawHTMLStyles, LongueursAuRatioDeLaPolice) {
  FixerDPI(144);
  auto n = Noeuds(u"<div style=\"margin: 5px 10px; padding-left: 3pt\" border=\"3\">x</div>");
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(FDoc.FCnvsFontRatio, 1.5f);
  EXPECT_EQ(U8(Cotes(n[0]->FMarginPixels)), "7,15,0,0");
  EXPECT_EQ(n[0]->FPaddingPixels[cCoteGauche], 6);
  EXPECT_EQ(n[0]->FBorderPixels[0], 4);
  n = Noeuds(u"<div style=\"font-size: 16px; border: 1px dashed; margin: 4\">x</div>");
  EXPECT_EQ(n[0]->FftSize, 24);
  EXPECT_EQ(n[0]->FBorderPixels[0], 1);
  // Numbers without unit are not scaled.
  EXPECT_EQ(n[0]->FMarginPixels[0], 4);
}

TEST_F(QLDrawHTMLStyles, Heritage) {
  // Bold passes through a span whose own weight is normal.
  auto n = NoeudsHerites(u"<b><span style=\"font-weight: normal\">x</span></b>");
  EXPECT_FALSE(n[1]->FftStyles.Contient(fsBold));
  EXPECT_TRUE(n[2]->FftStyles.Contient(fsBold));
  // Relative sizes start from the nearest step; keywords are absolute.
  n = NoeudsHerites(u"<h4><span style=\"font-size: smaller\">x</span><span style=\"font-size: large\">y</span></h4>");
  EXPECT_EQ(n[1]->FDeltaFtSize, 1);
  EXPECT_EQ(n[3]->FDeltaFtSize, 2);
  // Text in sub is one step smaller and flagged.
  n = NoeudsHerites(u"<sub>x</sub>");
  EXPECT_EQ(n[1]->FDeltaFtSize, -1);
  EXPECT_TRUE(n[1]->FCumulDeltaFtSize);
  EXPECT_EQ(n[0]->FVAlign, TypeVAlignment::vaAlignBottom);
  EXPECT_EQ(n[1]->FVAlign, TypeVAlignment::vaAlignBottom);
  // Colour, name and size come from the nearest ancestor that has them.
  n = NoeudsHerites(u"<span style=\"color: red; font-family: 'Tahoma', sans\"><span style=\"color: blue\">"
                    u"<i>x</i></span></span>");
  EXPECT_EQ(n[3]->FColors[1], clBlue);
  // Declaration values are read lower-cased, font names too.
  EXPECT_EQ(U8(n[3]->FftName), "tahoma");
  EXPECT_EQ(n[3]->FftSize, 8);
  EXPECT_TRUE(n[3]->FftStyles.Contient(fsItalic));
  // Inputs keep their own text colour.
  n = NoeudsHerites(u"<span style=\"color: red\"><input type=\"text\" value=\"v\"></span>");
  EXPECT_EQ(n[1]->FColors[1], clNone);
  // Text in pre knows it.
  n = NoeudsHerites(u"<pre><b>x</b></pre>");
  EXPECT_TRUE(n[2]->FPreStyle);
  EXPECT_EQ(U8(n[2]->FftName), "Courier New");
}

TEST_F(QLDrawHTMLStyles, HauteurEnPourcent) {
  struct TCas {
    const char16_t* Html;
    int32_t Pourcent;
    int32_t Reference;  // index of the reference node, -1 for none
  };
  const TCas cas[] = {
      // Dropped when the walk reaches the document without a fixed height.
      {u"<div style=\"height: 50%\">x</div>", 0, -1},
      {u"<div style=\"height: 100px\"><div style=\"height: 50%\">x</div></div>", 50, 0},
      // Dropped at a table without height, whatever lies above it.
      {u"<div style=\"height: 100px\"><table><tr><td><div style=\"height: 50%\">x</div></td></tr></table></div>",
       0, -1},
  };
  for (const TCas& c : cas) {
    const auto n = NoeudsHerites(c.Html);
    THtmlContent* cible = nullptr;
    for (THtmlContent* x : n)
      if (x->IsBlock() && x->FHeight == 0 && x->AsBlock()->FBlockType == TypeHtmlBlock::hbDiv) cible = x;
    ASSERT_NE(cible, nullptr) << U8(c.Html);
    EXPECT_EQ(cible->FHeightPerCent, c.Pourcent) << U8(c.Html);
    EXPECT_EQ(cible->FRelativeHCHeight, c.Reference < 0 ? nullptr : n[static_cast<size_t>(c.Reference)]) << U8(c.Html);
  }
  // The reference gives the box its height.
  const auto n = NoeudsHerites(u"<div style=\"height: 120px\"><div style=\"height: 25%\">x</div></div>");
  EXPECT_EQ(n[1]->GetBoxSize(Rect(0, 0, 300, 500), false).cy, 30);
}

// Cells take their background and padding from the nearest of themselves,
// their row and their table; header cells fall back on the neutral colours.
TEST_F(QLDrawHTMLStyles, CouleursEtEspacementDesCellules) {
  const auto n = NoeudsHerites(
      u"<table cellpadding=\"5\"><tr><td style=\"background-color: red\">a</td><td>b</td><th>c</th></tr>"
      u"<tr style=\"background-color: blue\"><th>d</th><td>e</td></tr></table>");
  struct TCas {
    size_t Indice;
    TColor Fond;
    int32_t Espacement;
  };
  const TCas cas[] = {{2, clRed, 1}, {4, clNone, 5}, {6, GetCouleurFondNeutre(), 5}, {9, clBlue, 1}, {11, clBlue, 1}};
  for (const TCas& c : cas) {
    auto* cellule = n[c.Indice]->AsBlock();
    ASSERT_NE(cellule, nullptr) << c.Indice;
    EXPECT_EQ(cellule->FColors[0], c.Fond) << c.Indice;
    EXPECT_EQ(cellule->FCellPadding, c.Espacement) << c.Indice;
  }
  EXPECT_EQ(n[6]->FColors[1], GetCouleurTexte(true));
  EXPECT_TRUE(n[7]->FftStyles.Contient(fsBold));
  // With its table's background a header cell takes that.
  const auto m = NoeudsHerites(u"<table style=\"background-color: yellow\"><tr><th>t</th></tr></table>");
  EXPECT_EQ(m[2]->FColors[0], clYellow);
}

TEST_F(QLDrawHTMLStyles, FondsDesInlines) {
  auto n = NoeudsHerites(u"<span style=\"background-color: yellow\">a<b>b</b></span><div style=\"background-color: "
                         u"red\">x<quorfont quorcode=\"A\"/></div>");
  EXPECT_EQ(n[1]->FColors[0], clYellow);
  EXPECT_EQ(n[3]->FColors[0], clYellow);
  // The block paints its own background; only glyphs look through blocks.
  EXPECT_EQ(n[5]->FColors[0], clNone);
  EXPECT_EQ(n[6]->FColors[0], clRed);
  n = NoeudsHerites(u"<mark>m</mark>");
  EXPECT_EQ(n[1]->FColors[0], 0x00FFFF);
}

TEST_F(QLDrawHTMLStyles, Liens) {
  auto n = NoeudsHerites(u"<a href=\"#ici\">a</a><a class=\"over\" href=\"u\">b</a><a href=\"u\" class=\"over\">c</a>"
                         u"<a href=\"x?a=1&amp;b=2\">d</a>");
  EXPECT_TRUE(n[0]->FftStyles.Contient(fsUnderline));
  EXPECT_EQ(n[0]->FColors[1], FDoc.GetColorDisabledText());
  EXPECT_FALSE(n[2]->FftStyles.Contient(fsUnderline));
  EXPECT_FALSE(n[4]->FftStyles.Contient(fsUnderline));
  EXPECT_EQ(n[4]->AsInLine()->UrlType(), TypeUrlType::utRollOver);
  EXPECT_EQ(n[2]->FColors[1], 0xD25214);
  EXPECT_EQ(U8(n[6]->URL()), "x?a=1&b=2");
  EXPECT_EQ(U8(n[7]->URL()), "x?a=1&b=2");
}

TEST_F(QLDrawHTMLStyles, AttributsDesBlocs) {
  const auto n = Noeuds(u"<ul type=\"square\"><li>a</li></ul><ol type=\"i\"><li>b</li></ol><ol type=\"x\"></ol>"
                        u"<ul style=\"list-style-type: circle\"></ul><table><tr><td colspan=\"3\" rowspan=\"1\">"
                        u"</td></tr></table>");
  EXPECT_EQ(n[0]->FUlAttribute, TypeUlAttribute::Square);
  EXPECT_EQ(n[3]->FOlAttribute, TypeOlAttribute::RomanLower);
  EXPECT_EQ(n[6]->FOlAttribute, TypeOlAttribute::Numeric);
  EXPECT_EQ(n[7]->FUlAttribute, TypeUlAttribute::Circle);
  auto* td = n[10]->AsBlock();
  EXPECT_EQ(td->FColSpan, 3);
  EXPECT_EQ(td->FRowSpan, 0);
}

TEST_F(QLDrawHTMLStyles, LecteursDeLongueur) {
  struct TCas {
    const char16_t* Texte;
    int32_t Entier;
    TypeParamUnit Unite;
  };
  const TCas cas[] = {
      {u"12px", 12, TypeParamUnit::puPx},     {u" -5pt", -5, TypeParamUnit::puPt},
      {u"50%", 50, TypeParamUnit::puPerCent}, {u"$1F", 31, TypeParamUnit::puNotDefined},
      {u"0x10", 16, TypeParamUnit::puNotDefined}, {u"1.5em", 1, TypeParamUnit::puNotDefined},
      {u"12 cm", 12, TypeParamUnit::puNotDefined}, {u"abc", 0, TypeParamUnit::puNotDefined},
      {u"99999999999999px", 1000000, TypeParamUnit::puPx}, {u"12 PX ", 12, TypeParamUnit::puPx},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(THtmlContent::DecodeInteger(c.Texte, 100), c.Entier) << U8(c.Texte);
    EXPECT_EQ(THtmlContent::DecodeUnit(c.Texte), c.Unite) << U8(c.Texte);
  }
  // A percentage is taken of the base, rounded.
  EXPECT_EQ(THtmlContent::DecodeInteger(u"33%", 50), 16);
  EXPECT_EQ(THtmlContent::DecodeAbsInteger(u"-7"), 7);
  EXPECT_EQ(THtmlContent::DecodeAbsInteger(u"50%"), 0);
  EXPECT_EQ(THtmlContent::DecodeFloat(u"1,25"), 1.25);
  EXPECT_EQ(THtmlContent::DecodeFloat(u"1.5em"), 0);
}

} // namespace QuorlinTest::QLDrawHTMLStylesTest
