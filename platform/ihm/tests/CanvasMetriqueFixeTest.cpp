/*
 * Checks the text measures, the DrawText layout and the text records of a canvas whose metrics
 * come from the font height alone. Most cases set the height to -20, which gives an em of 20, an
 * advance of 10 and a line of 25, so the expected sizes are multiples of those. Measuring leaves
 * no record, while drawing text adds one to Traces().
 */
#include "platform/ihm/CanvasMetriqueFixe.h"

#include <gtest/gtest.h>

namespace QuorlinTest::CanvasMetriqueFixeTest {

using namespace Quorlin;

TEST(CanvasMetriqueFixe, MesuresDeduitesDeLEm) {
  struct TCas {
    int32_t Hauteur;
    int32_t Ppp;
    int32_t Em;
  };
  // Negative: the em; positive: the whole cell; 0: eight points.
  const TCas cas[] = {{-20, 96, 20}, {-11, 96, 11}, {25, 96, 20}, {0, 96, 11}, {0, 144, 16}, {-1, 96, 1}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Hauteur);
    TCanvasMetriqueFixe canvas;
    canvas.Font()->SetPixelsPerInch(c.Ppp);
    canvas.Font()->SetHeight(c.Hauteur);
    // Half the em, rounded down but at least 1: an em of 11 gives 5, an em of 1 gives 1.
    const int32_t avance = std::max(1, c.Em / 2);
    // The line is the em plus a quarter, rounded down: 20 gives 25, 11 gives 13.
    EXPECT_EQ(canvas.TextExtent(u"abc"), (TSize{3 * avance, c.Em + c.Em / 4}));
    const TTextMetric t = canvas.GetTextMetrics();
    EXPECT_EQ(t.Ascent, c.Em);
    EXPECT_EQ(t.Descent, c.Em / 4);
    EXPECT_EQ(t.Height, canvas.TextHeight(u"x"));
    // |font height + text height|, the raise of a superscript, is the
    // internal leading.
    if (c.Hauteur < 0) EXPECT_EQ(t.InternalLeading, c.Hauteur + canvas.TextHeight(u"x"));
    EXPECT_EQ(t.AveCharWidth, avance);
  }
  TCanvasMetriqueFixe canvas;
  canvas.Font()->SetHeight(-20);
  // Style changes nothing; a surrogate pair is one character; empty is 0 wide.
  canvas.Font()->SetStyle(TFontStyles{fsBold});
  // Seven characters of 10, in bold as in regular.
  EXPECT_EQ(canvas.TextWidth(u"Hello, "), 70);
  EXPECT_EQ(canvas.TextWidth(u"a\U0001F600"), 20);
  EXPECT_EQ(canvas.TextExtent(u""), (TSize{0, 25}));
}

TEST(CanvasMetriqueFixe, CaracteresQuiTiennent) {
  TCanvasMetriqueFixe canvas;
  canvas.Font()->SetHeight(-20);
  std::vector<int32_t> avances;
  int32_t n = -1;
  // The extent covers the whole text, four characters, whatever the limit. The count and the
  // running widths go by UTF-16 unit: "ab" ends at 20, the pair would end at 30, past 29, so 2
  // units fit, and both halves of the pair carry 30.
  EXPECT_EQ(canvas.TextExtentEx(u"ab\U0001F600c", 29, n, &avances), (TSize{40, 25}));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(avances, (std::vector<int32_t>{10, 20, 30, 30, 40}));
  canvas.TextExtentEx(u"ab\U0001F600c", 30, n);
  EXPECT_EQ(n, 4);  // never half a pair
  // The first character already needs 10, so none fits in 5.
  canvas.TextExtentEx(u"ab", 5, n);
  EXPECT_EQ(n, 0);
}

TEST(CanvasMetriqueFixe, DrawTextMesure) {
  struct TCas {
    const char16_t* Texte;
    int32_t Largeur;
    uint32_t Format;
    TRect Attendu;
  };
  // Advance 10, lines of 25.
  const TCas cas[] = {
      {u"aa bb cc", 50, DT_WORDBREAK, Rect(0, 0, 50, 50)},
      {u"aa bb cc", 49, DT_WORDBREAK, Rect(0, 0, 20, 75)},
      {u"aa bb cc", 20, DT_SINGLELINE, Rect(0, 0, 80, 25)},
      {u"abcdefgh", 30, DT_WORDBREAK, Rect(0, 0, 80, 25)},  // a word wider than the line keeps it
      {u"abcdefgh", 50, DT_WORD_ELLIPSIS, Rect(0, 0, 50, 25)},
      {u"abcdefgh", 20, DT_END_ELLIPSIS, Rect(0, 0, 20, 25)},
      {u"a\r\nbcd\re", 100, 0, Rect(0, 0, 30, 75)},
      {u"a\r\nb", 100, DT_SINGLELINE, Rect(0, 0, 30, 25)},
      {u"&&a&b&", 100, 0, Rect(0, 0, 30, 25)},
      {u"&&a&b&", 100, DT_NOPREFIX, Rect(0, 0, 60, 25)},
      {u"", 100, DT_SINGLELINE, Rect(0, 0, 0, 25)},
      {u"", 100, 0, Rect(0, 0, 0, 0)},
  };
  // At width 50, "aa bb" takes exactly 50 and "cc" wraps, giving two lines; at 49 each word gets
  // its own line, 20 wide and 75 high in all. In "&&a&b&" the double mark counts as one character
  // and the other two as none, hence 30, against 60 with DT_NOPREFIX.
  TCanvasMetriqueFixe canvas;
  canvas.Font()->SetHeight(-20);
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << std::u16string_view(c.Texte).size() << " " << c.Largeur);
    // The width is the limit for the layout; the height of 10 is a filler that DT_CALCRECT must
    // replace.
    TRect r = Rect(0, 0, c.Largeur, 10);
    EXPECT_EQ(canvas.DrawText(c.Texte, r, c.Format | DT_CALCRECT), c.Attendu.Height());
    EXPECT_EQ(r, c.Attendu);
  }
  EXPECT_TRUE(canvas.Traces().empty());  // measuring writes nothing
}

TEST(CanvasMetriqueFixe, DessineSansPeripheriqueEtEnregistreLesTextes) {
  TCanvasMetriqueFixe canvas;
  // Not the capturing canvas: a drawing pass lays text out on it.
  EXPECT_NE(canvas.Handle(), 0u);
  canvas.Font()->SetHeight(-20);
  canvas.Font()->SetOrientation(-900);
  canvas.TextOut(5, 6, u"abc");
  // Reset before the records are read: the first one must still show -900, the orientation at the
  // time of its TextOut.
  canvas.Font()->SetOrientation(0);
  TRect r = Rect(10, 20, 200, 60);
  EXPECT_EQ(canvas.DrawText(u"xy", r, DT_NOCLIP), 25);
  // Without DT_CALCRECT the rectangle is left as given, and only the returned height tells the
  // size of the text.
  EXPECT_EQ(r, Rect(10, 20, 200, 60));
  // Shapes, pictures and clips reach nothing and do not fail.
  canvas.Rectangle(0, 0, 10, 10);
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.Ellipse(0, 0, 10, 10);
  canvas.IntersectClipRect(Rect(0, 0, 5, 5));
  ASSERT_EQ(canvas.Traces().size(), 2u);
  EXPECT_TRUE(canvas.Traces()[0].ParTextOut);
  // From (5, 6), three advances of 10 and a line of 25 end at (35, 31); the orientation does not
  // turn this rectangle.
  EXPECT_EQ(canvas.Traces()[0].Rect, Rect(5, 6, 35, 31));
  EXPECT_EQ(canvas.Traces()[0].Police.Orientation(), -900);
  EXPECT_EQ(canvas.Traces()[1].Texte, u"xy");
  EXPECT_EQ(canvas.Traces()[1].Format, DT_NOCLIP);
  EXPECT_EQ(canvas.Traces()[1].Rect, Rect(10, 20, 200, 60));
  // The two earlier records must go first, or the empty list below would not show that recording
  // is off.
  canvas.Vider();
  canvas.SetEnregistrer(false);
  canvas.TextOut(0, 0, u"a");
  EXPECT_TRUE(canvas.Traces().empty());
}

} // namespace QuorlinTest::CanvasMetriqueFixeTest
