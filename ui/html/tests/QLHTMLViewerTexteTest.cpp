/*
 * Turns laid-out text back into strings, either from a selection between two points or from a
 * whole document. The fixture draws a document and looks up the rectangles of its texts, so the
 * selection points follow the layout instead of being fixed numbers. The selected pieces land in
 * one list held by the fixture, and the string is built from that list, so a test must draw before
 * it selects. The other tests do without layout: one fills a list by hand, the other only parses
 * its documents.
 */
#include "ui/html/QLHTMLViewerTexte.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLViewerTexteTest {

using namespace Quorlin;

// Documents laid out, as the viewer lays them out, on the fixed-metrics canvas: 10 px a character, a line
// of text 25 px high.
class QLHTMLViewerSelection : public TEssaiDocumentHtml {
protected:
  // The assertion leaves this helper only; a test goes on after a failed drawing.
  void Dessiner(const String& AHtml, int32_t AMarge = 0) {
    Charger(AHtml, AMarge);
    // As the viewer draws: the pieces of text are kept with their rectangles.
    Mesurer(Rect(0, 0, 300, 400), {TypeDrawOption::doViewerMode});
    TEssaiDocumentHtml::Dessiner(Rect(0, 0, 300, 400), {TypeDrawOption::doViewerMode});
    ASSERT_FALSE(Inacheve());
  }
  // Gives the first rectangle only, which is enough for texts that stay on one line. The text must
  // match its node exactly, spaces included, as in "un " and " trois".
  TRect Ou(const String& ATexte) {
    THtmlInLine* n = TexteNoeud(ATexte);
    if (n && !n->Rects().empty()) return n->Rects()[0];
    ADD_FAILURE() << "not laid out: " << U8(ATexte);
    return {};
  }
  String Selection(TPoint A, TPoint B) {
    CalculerSelection(*FDoc, A, B, 300, FListe);
    return TexteSelection(FListe);
  }
  TListTxtInfo FListe = TListTxtInfo::CreateSort();
};

TEST_F(QLHTMLViewerSelection, TroisLignesJointesParCRLF) {
  for (int32_t marge : {0, 8}) {
    SCOPED_TRACE(marge);
    Dessiner(u"<p>aaa<br>bbb<br>ccc</p>", marge);
    const TRect a = Ou(u"aaa"), c = Ou(u"ccc");
    ASSERT_LT(a.Top, c.Top);
    // From inside the first line to inside the last, in either direction.
    EXPECT_EQ(Selection(Point(a.Left + 5, a.Top + 5), Point(c.Left + 5, c.Top + 5)), u"aaa\r\nbbb\r\nccc");
    EXPECT_EQ(Selection(Point(c.Left + 5, c.Top + 5), Point(a.Left + 5, a.Top + 5)), u"aaa\r\nbbb\r\nccc");
    // Still three after several selections into the same list: the pieces of an earlier selection
    // do not pile up.
    ASSERT_EQ(FListe.Count(), 3);
    EXPECT_LT(FListe[0].FTxtRect.Top, FListe[1].FTxtRect.Top);
  }
}

TEST_F(QLHTMLViewerSelection, UneLigneSeulementLesMorceauxTouches) {
  Dessiner(u"<p>un <b>deux</b> trois</p>");
  const TRect un = Ou(u"un "), deux = Ou(u"deux"), trois = Ou(u" trois");
  ASSERT_EQ(un.Top, trois.Top);
  // Both ends on "deux": only it.
  EXPECT_EQ(Selection(Point(deux.Left + 1, deux.Top + 5), Point(deux.Right - 2, deux.Top + 5)), u"deux");
  // From "un" to "deux", right to left.
  EXPECT_EQ(Selection(Point(deux.Left + 1, deux.Top + 5), Point(un.Left, un.Top + 5)), u"un deux");
  // Outside any text: nothing.
  EXPECT_EQ(Selection(Point(trois.Right + 20, 300), Point(trois.Right + 40, 300)), u"");
}

TEST_F(QLHTMLViewerSelection, TexteEnAngleJamaisPris) {
  Dessiner(u"<p>aaa<br>bbb</p>");
  // The angle is set after the drawing, so the selection has to look at the node itself. The two
  // points span both lines.
  for (THtmlContent* n : FDoc->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText}) && n->AsInLine()->FClearText == u"bbb")
      n->FTextAngle = 90;
  EXPECT_EQ(Selection(Point(1, 1), Point(250, 100)), u"aaa");
}

TEST(QLHTMLViewerTexte, SelectionSansTexteNiMorceauxVides) {
  TListTxtInfo l = TListTxtInfo::CreateSort();
  EXPECT_EQ(TexteSelection(l), u"");
  l.Ajouter({u"a", Rect(0, 0, 10, 10)});
  l.Ajouter({u"", Rect(10, 0, 20, 10)});
  l.Ajouter({u"b", Rect(20, 0, 30, 10)});
  l.Ajouter({u"c", Rect(0, 10, 10, 20)});
  // "a" and "b" share top 0 and are joined directly; "c" at top 10 starts a new line. The empty
  // piece adds nothing.
  EXPECT_EQ(TexteSelection(l), u"ab\r\nc");
}

TEST(QLHTMLViewerTexte, TexteBrut) {
  // 49 dashes and two corners make 51 characters, the length of the line drawn for hr.
  const String haut = u"┌" + String(49, u'─') + u"┐\r\n";
  const String bas = u"└" + String(49, u'─') + u"┘\r\n";
  struct TCas {
    String Html;
    String Attendu;
  };
  const TCas cas[] = {
      {u"<table><tr><td>a</td><td>b</td></tr></table>", haut + u"│  a│  b│ \r\n" + bas},
      {u"<p>un</p><p>deux</p>", u" un\r\n deux"},
      {u"<ul><li>x</li><li>y</li></ul>", u"●  x\r\n●  y"},
      {u"a<br>b<hr>c", u" a\r\n b" + String(51, u'─') + u"\r\n c"},
      {u"<p>   </p><p>z</p>", u" z"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Html));
    THtmlDocument doc;
    doc.SetHTMLString(c.Html);
    EXPECT_EQ(U8(TexteBrutDocument(doc)), U8(c.Attendu));
  }
}

} // namespace QuorlinTest::QLHTMLViewerTexteTest
