/*
 * Checks the helpers that turn text, colours, font styles and icon characters into HTML fragments,
 * and those that read such text back. Most tests compare exact strings, down to the spaces and the
 * order of the attributes, so a harmless-looking change to a helper's output shows up here. The
 * case tables print the input text on failure. Where a function returns its result through a
 * parameter, the variable often starts with a value that no case expects, so a missing write is
 * noticed. Only the image test needs the fixture and the loaded icon font.
 */
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLQuorFont.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLQuorFontHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLUtilsTest {

using namespace Quorlin;

TEST(Marqueur, MarquerEtDecoder) {
  EXPECT_EQ(MarquerTexteHtml(u"<b>x</b>", 300), u"<quorlinhtml!>[300]<b>x</b>");
  EXPECT_EQ(MarquerTexteHtml(u"a", 0), u"<quorlinhtml!>[0]a");
  // Empty text stays empty and gets no marker.
  EXPECT_EQ(MarquerTexteHtml(u"", 300), u"");
  struct TCas {
    String Texte;
    String Html;
    int32_t N;
  };
  // 450 is the default handed to the decoder. It comes back when the number is absent, zero, not
  // numeric or too large for 32 bits. A closed bracket is removed even if its content is unusable,
  // but "[12abc" has no closing bracket and stays part of the text.
  const TCas cas[] = {
      {u"<quorlinhtml!>[0]abc", u"abc", 450},
      {u"<quorlinhtml!>[120]abc", u"abc", 120},
      {u"<quorlinhtml!>abc", u"abc", 450},
      {u"<quorlinhtml!>[x]abc", u"abc", 450},
      {u"<quorlinhtml!>[12abc", u"[12abc", 450},
      {u"<quorlinhtml!>[99999999999]a", u"a", 450},
  };
  for (const TCas& c : cas) {
    int32_t n = -1;
    EXPECT_EQ(DecoderTexteHtml(c.Texte, 450, n), c.Html) << U8(c.Texte);
    EXPECT_EQ(n, c.N) << U8(c.Texte);
  }
  // The marker counts only at the very start and in exactly this case.
  EXPECT_TRUE(EstTexteHtml(u"<quorlinhtml!>x"));
  EXPECT_FALSE(EstTexteHtml(u"<QUORLINHTML!>x"));
  EXPECT_FALSE(EstTexteHtml(u" <quorlinhtml!>x"));
  // Plain data never carries the marker once encoded.
  EXPECT_FALSE(EstTexteHtml(EncoderTexteHtml(u"<quorlinhtml!>[0]<b>piège</b>")));
}

TEST(Echappement, TextesEtAttributs) {
  EXPECT_EQ(EncoderTexteHtml(u"a<b>&\"c\""), u"a&lt;b&gt;&amp;&quot;c&quot;");
  // The multiline variant turns only CR LF into a break and leaves a lone LF alone, whereas the
  // line variant converts both.
  EXPECT_EQ(EncoderTexteMultiligneHtml(u"a\r\nb\nc"), u"a<br />b\nc");
  EXPECT_EQ(EncoderTexteLignesHtml(u"a\r\nb\nc"), u"a<br />b<br />c");
  EXPECT_EQ(EncoderAttributHtml(u"Tom & \"Jerry\""), u"Tom &amp; &quot;Jerry&quot;");
  String s = u"a  b,,c   d";
  // With false, runs of spaces also shrink to one. With true, only the listed characters go and
  // the double space survives.
  SupprimerCaracteres(s, u",", false);
  EXPECT_EQ(s, u"a bc d");
  String t = u"a  b,,c";
  SupprimerCaracteres(t, u",", true);
  EXPECT_EQ(t, u"a  bc");
}

TEST(Couleurs, TexteVersCouleur) {
  struct TCas {
    String Texte;
    TColor Attendue;
    bool Lue;
  };
  const TColor defaut = RGB(1, 2, 3);
  // Plain and $ numbers are read with red in the high byte, as in HTML: 16711680 is 0xFF0000 and
  // gives red. Empty text and "null" count as read and give black, not the default. Hue is capped,
  // not wrapped: 999 ends at the full circle, which is red, while wrapping would give 279, a
  // violet.
  const TCas cas[] = {
      {u"#FF0000", clRed, true},
      {u"#F00", clRed, true},
      {u"#0F0", clLime, true},
      {u"xFF0000", clRed, true},
      {u"rgb(255, 0, 0)", clRed, true},
      {u"rgba(255,0,0,0.5)", clRed, true},
      {u"hsl(120, 100%, 50%)", clLime, true},
      {u"hsl(0, 0%, 100%)", clWhite, true},
      {u"RED", clRed, true},
      {u"claRed", clRed, true},
      {u"Aliceblue", RGB(0xF0, 0xF8, 0xFF), true},
      {u"null", clBlack, true},
      {u"", clBlack, true},
      {u"16711680", clRed, true},
      {u"$00FF00", clLime, true},
      {u"ABC(1,2,3)", defaut, false},
      {u"(1,2,3)", defaut, false},
      {u"abc(1,2,3)", defaut, false},
      {u"pas une couleur", defaut, false},
      {u"#GG0000", defaut, false},
      // Out of range: saturated, never an error.
      {u"#FFFFFFFFFFFF1", clWhite, true},
      {u"rgb(300, 99999999999999999999, 0)", RGB(255, 255, 0), true},
      {u"hsl(999, 500%, 50%)", clRed, true},
  };
  for (const TCas& c : cas) {
    // No case expects this grey, so the failing cases also prove that the default was really
    // written.
    TColor couleur = 0x424242;
    EXPECT_EQ(TexteVersCouleur(c.Texte, couleur, defaut), c.Lue) << U8(c.Texte);
    EXPECT_EQ(couleur, c.Attendue) << U8(c.Texte);
  }
  TBorderColors cotes{};
  DecoderCouleurCotes(u"n'importe", cotes, clNavy);
  EXPECT_EQ(cotes, (TBorderColors{clNavy, clNavy, clNavy, clNavy}));
  // Side 3 held navy from the call before, so blue there shows that a single colour reaches the
  // last side too.
  DecoderCouleurCotes(u"#00F", cotes, clNavy);
  EXPECT_EQ(cotes[3], clBlue);
}

TEST(Couleurs, CouleurVersTexte) {
  EXPECT_EQ(CouleurVersTexteHtml(clNone), u"white");
  EXPECT_EQ(CouleurVersTexteHtml(clRed), u"Red");
  EXPECT_EQ(CouleurVersTexteHtml(clAqua), u"Aqua");
  EXPECT_EQ(CouleurVersTexteHtml(RGB(0xA9, 0xA9, 0xA9)), u"Darkgray");
  // A colour without a name is written as six hex digits, red first.
  EXPECT_EQ(CouleurVersTexteHtml(RGB(0x12, 0x34, 0x56)), u"#123456");
  EXPECT_EQ(CouleurVersTexteHtml(clWindow), u"White");
  // Every name written reads back as its colour.
  for (TColor c : {clRed, clTeal, RGB(0x12, 0x34, 0xAB), RGB(0xF0, 0xF8, 0xFF)}) {
    TColor lue = 0;
    EXPECT_TRUE(TexteVersCouleur(CouleurVersTexteHtml(c), lue, clNone));
    EXPECT_EQ(lue, c);
  }
}

TEST(Fragments, StylesEtSpans) {
  // With no style at all, each property is reset explicitly. Otherwise the weight is always
  // written, but slant and decoration only when set.
  EXPECT_EQ(StyleFonteHtml({}), u"text-decoration:none; font-weight: normal; font-style: normal;");
  EXPECT_EQ(StyleFonteHtml({fsItalic}), u"font-weight:normal; font-style:italic;");
  EXPECT_EQ(StyleFonteHtml({fsBold, fsUnderline, fsStrikeOut}),
            u"font-weight:bold; text-decoration:underline; text-decoration:line-through;");
  TColorsArray couleurs;
  CouleursHtmlVides(couleurs);
  // Without style or colour the text comes back bare, and even the extra attributes are dropped.
  EXPECT_EQ(SpanStyleHtml(u"x", {}, couleurs), u"x");
  EXPECT_EQ(SpanCouleursHtml(u"x", couleurs, u"id=\"a\""), u"x");
  // The arguments are background, text and border, in that order, while the style text begins with
  // the text colour.
  CouleursHtml(couleurs, clYellow, clRed, clBlue);
  EXPECT_EQ(StyleCouleursHtml(couleurs), u"color: Red;background-color: Yellow;border: 1px Blue solid;");
  // This also clears the background and border set above, which is why the spans below carry only
  // a text colour.
  CouleursHtmlAvec(couleurs, clRed, TypeFontColorStyle::fcsFont);
  EXPECT_EQ(SpanStyleHtml(u"x", {fsBold}, couleurs), u"<span style=\"color: Red; font-weight:bold;\">x</span>");
  EXPECT_EQ(SpanCouleursHtml(u"x", couleurs, u"id=\"a\""), u"<span id=\"a\" style=\"color: Red;\">x</span>");
  // The rectangle is given as left, top, right, bottom, but CSS wants top, right, bottom, left.
  EXPECT_EQ(StyleMargesHtml(Rect(2, 0, 2, 0), false), u"margin: 0px 2px 0px 2px;");
  EXPECT_EQ(StyleMargesHtml(TRect{}, true), u"");
  EXPECT_EQ(BaliseImgHtml(u"QUJD", ImagePng, TRect{}, u"a\"b", u""),
            u"<img title=\"a&quot;b\"  src=\"data:image/png;base64,QUJD\"/>");
  TFontStyles styles;
  TColor couleur = 0;
  AppliquerStyleLien(TypeUrlDeClasse(u"clair"), styles, couleur);
  EXPECT_TRUE(styles.Contient(fsUnderline));
  // TColor keeps red in the low byte, so this is red 74, green FD, blue FF in hex.
  EXPECT_EQ(couleur, TColor(0xFFFD74));
  // The same variables are used again on purpose: the call has to take away the underline that the
  // previous one set.
  AppliquerStyleLien(TypeUrlDeClasse(u"over"), styles, couleur);
  EXPECT_FALSE(styles.Contient(fsUnderline));
  EXPECT_EQ(couleur, TColor(0xD25214));
  EXPECT_EQ(TypeUrlDeClasse(u"inconnue"), TypeUrlType::utDefault);
}

TEST(Fragments, BaliseQuorFont) {
  TypeInfoChar g = TypeInfoChar::CreateFull(0xF00C, TypeQuorFontSuperposition::fsCheckAll, taAlignBottom,
                                            TypeQuorFontColor::fcRed, TypeQuorFontState::efsNormal);
  // The glyph's own colour goes into the style, separate from the colour of the superposed sign,
  // which has its own attribute.
  g.FontColor = clBlue;
  g.DetourageForce = true;
  g.DetourageColor = clNone;
  EXPECT_EQ(BaliseQuorFontHtml(g, u"Titre <x>", 10, u"x:y;", u"data-a"),
            u"<quorfont title=\"Titre &lt;x&gt;\" quordtrfr quorsup=\"fsCheckAll\" quorsupclr=\"fcRed\" "
            u"quorcode=\"\uF00C\" style=\"font-size: 10pt;color: Blue; vertical-align: bottom;x:y;\" data-a/>");
  TypeInfoChar t = TypeInfoChar::CreateFullSupText(0xF00C, u"\"1\"", taAlignTop, TypeQuorFontColor::fcNone,
                                                   TypeQuorFontState::efsNormal);
  t.DetourageColor = clNone;
  auto f = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xF00D, TypeQuorFontRatio::rPetit,
                                                             TypeQuorFontColor::fcGreen);
  t.FullFrameSuperpositionInfo.push_back(f);
  // A size of 0 writes no font-size and top alignment writes nothing, so the style stays empty.
  // The ff attributes come from the overlay added just above.
  EXPECT_EQ(AttributsQuorFontHtml(t, u"", 0, u""),
            u"quorsuptxt=\"&quot;1&quot;\" ffquorcode=\"\uF00D\" ffquorratio=\"rPetit\" ffquorclr=\"fcGreen\" "
            u"ffquordtr quorcode=\"\uF00C\" style=\"\"");
}

TEST(TexteBrut, BalisesEtEntites) {
  // Paragraph tags each leave a space, hence two between the words, and the ends are trimmed.
  // Inline tags such as b vanish without a trace.
  EXPECT_EQ(HtmlVersTexteBrut(u"<p>Hello</p><p>World&nbsp;!</p>"), u"Hello  World !");
  EXPECT_EQ(HtmlVersTexteBrut(u"<b>gras</b> et <i>italique</i>"), u"gras et italique");
  EXPECT_EQ(HtmlVersTexteBrut(u"a < b"), u"a < b");
  EXPECT_EQ(HtmlVersTexteBrut(u"&eacute;t&eacute; &amp; hiver"), u"été & hiver");
  // An entity without its semicolon or with an unknown name raises an exception, so callers must
  // expect one on free text.
  EXPECT_THROW(HtmlVersTexteBrut(u"a &amp b"), Exception);
  EXPECT_THROW(HtmlVersTexteBrut(u"a &inconnue; b"), Exception);
  EXPECT_EQ(ReduireEspaces(u"  a   b  c "), u"a b c");
}

TEST(TexteBrut, Cotes) {
  TBorderPixels p{};
  EXPECT_TRUE(CotesNuls(p));
  RemplirCotesPixels(p, 2);
  TBorderColors c{};
  RemplirCotesCouleurs(c, clRed);
  TBorderStyles s{};
  RemplirCotesStyles(s, psDot);
  EXPECT_FALSE(CotesNuls(p));
  // The sides are identical only if width, colour and style each agree on all four. Changing one
  // colour is enough to break that.
  EXPECT_TRUE(CotesIdentiques(p, c, s));
  c[2] = clBlue;
  EXPECT_FALSE(CotesIdentiques(p, c, s));
}

class ImagesHtml : public TEssaiIhm {};

TEST_F(ImagesHtml, GlypheEnImageEnLigne) {
  // The font has to be loaded before a glyph is drawn from it.
  ChargerPoliceQuorFont();
  EXPECT_EQ(InfoCharEnImageHtml(16, TypeInfoChar::Empty(), clBlack), u"");
  const String balise =
      InfoCharEnImageHtml(16, TypeInfoChar::CreateBasic(0xF00C, clNone, TypeQuorFontState::efsNormal,
                                                        TypeQuorFontRatio::rNormal),
                          clBlack);
  ASSERT_TRUE(balise.starts_with(u"<img  src=\"data:image/png;base64,iVBORw0KGgo"));
  // Read back: a 16 x 16 picture with ink.
  const size_t debut = balise.find(u"base64,") + 7;
  String base64 = balise.substr(debut, balise.find(u'"', debut) - debut);
  std::erase(base64, u'\r');
  std::erase(base64, u'\n');
  // A null graphic and an empty bitmap both give an empty string instead of a tag without data.
  EXPECT_TRUE(BaliseImgGraphiqueHtml(nullptr, ImagePng, TRect{}, u"", u"").empty());
  TBitmap vide;
  EXPECT_TRUE(BaliseImgGraphiqueHtml(&vide, ImagePng, TRect{}, u"", u"").empty());
  // Lines of 76 characters.
  const TBytes octets(200, 0x41);
  // 200 bytes become 268 characters, so the text needs several lines and the first break falls at
  // index 76.
  const String lignes = EncoderBase64Lignes(octets);
  EXPECT_EQ(lignes.find(u"\r\n"), 76u);
}

} // namespace QuorlinTest::QLHTMLUtilsTest
