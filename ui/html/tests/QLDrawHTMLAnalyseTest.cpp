#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/ArbreHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDrawHTMLAnalyseTest {

using namespace Quorlin;

class QLDrawHTMLAnalyse : public TEssaiIhm {};

// How markup becomes a tree: one line per node, "kind text" for text runs.
TEST_F(QLDrawHTMLAnalyse, ArbresDesCas) {
  struct TCas {
    const char16_t* Html;
    const char16_t* Arbre;
  };
  const TCas cas[] = {
      // "<" opens a tag only before a letter or "/".
      {u"a < b", u"txt a < b"},
      {u"x<3", u"txt x<3"},
      // Tag names are read without regard to case.
      {u"<B>bold</b>after", u"b\n  txt bold\ntxt after"},
      // An end tag that matches nothing open is ignored.
      {u"<p>a</p></p>b", u"p\n  txt a\ntxt b"},
      // A comment ends at "-->", not at a ">" inside it.
      {u"<!-- a > b -->x", u"txt x"},
      {u"<!DOCTYPE html><p>x</p>", u"p\n  txt x"},
      // An unterminated comment stays text.
      {u"<!-- open", u"txt <!-- open"},
      // Unknown tags create nothing; the text after them flows on.
      {u"<unrecognised attr=1>text", u"txt text"},
      {u"<quorlinhtml!>[3]", u"txt [3]"},
      {u"<html><body>t</body></html>", u"txt t"},
      // No implicit closing: a second li nests in the first.
      {u"<ul><li>a<li>b</ul>", u"ul\n  li\n    txt a\n    li\n      txt b"},
      // A block opened in an open inline goes to the enclosing block; the
      // inline stays open.
      {u"<div><b>x<p>y</p>z</b></div>", u"div\n  b\n    txt x\n    txt z\n  p\n    txt y"},
      // Stray content of a table: dropped directly in the table, moved
      // before the table from a row.
      {u"<table>junk<tr><td>1</td></tr></table>", u"table\n  tr\n    td\n      txt 1"},
      {u"<table><tr>junk<td>1</td></tr></table>", u"txt junk\ntable\n  tr\n    td\n      txt 1"},
      {u"<table><caption>c</caption><tr><th>h</th></tr></table>",
       u"table\n  caption\n    txt c\n  tr\n    th\n      txt h"},
      {u"<div><table><tr><b>x</b><td>1</td></tr></table></div>",
       u"div\n  b\n    txt x\n  table\n    tr\n      td\n        txt 1"},
      // In a table inside a table, stray content moves before the outer one.
      {u"<table><tr><td><table><p>s</p><tr><td>i</td></tr></table></td></tr></table>",
       u"p\n  txt s\ntable\n  tr\n    td\n      table\n        tr\n          td\n            txt i"},
      // White space: a run of it alone makes no node; inside text it
      // shrinks to one space, one kept at each end at most.
      {u"<b>a</b>  \r\n  <i>b</i>", u"b\n  txt a\ni\n  txt b"},
      {u"a \r\n  b", u"txt a b"},
      {u"<b> a </b>", u"b\n  txt  a "},
      // Entities are decoded; an unterminated one leaves the run empty.
      {u"&lt;tag&gt; &amp; &eacute;", u"txt <tag> & \u00e9"},
      {u"&unterminated", u"txt"},
      // Void elements are closed by their kind, "/" or not.
      {u"a<br>b<br/>c", u"txt a\nbr\ntxt b\nbr\ntxt c"},
      {u"<span/>x</span>y", u"span\n  txt x\ntxt y"},
      // A text area holds text only; options give their text to themselves.
      {u"<textarea><b>x</b>y</textarea>", u"textarea\n  txt x\n  txt y"},
      {u"<select><option>un</option><option>deux</option></select>", u"select\n  option un\n  option deux"},
      // A ">" inside a quoted value does not end the tag.
      {u"<span foo=\"a > b=c\" class=x>t</span>", u"span\n  txt t"},
      // A quote left open: the tag ends at the first ">".
      {u"<span title=\"open>t", u"span\n  txt t"},
      // Links pass their target to what they hold.
      {u"<a href=\"#x\">go</a>", u"a => @#x\n  txt => @#x go"},
  };
  THtmlDocument doc;
  for (const TCas& c : cas) EXPECT_EQ(U8(ArbreDe(doc, c.Html)), U8(c.Arbre)) << U8(c.Html);
}

TEST_F(QLDrawHTMLAnalyse, PreGardeLesRetoursChariot) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<pre>a\r\n  b\tc</pre>");
  ASSERT_TRUE(doc.PrepareDocument());
  ASSERT_EQ(doc.FlatChildNodes().Count(), 2);
  auto* texte = doc.FlatChildNodes()[1]->AsInLine();
  EXPECT_EQ(U8(texte->FClearText), "a\r  b\tc");
  // Inside a text area tabs and line feeds go, spaces and CR stay.
  doc.SetHTMLString(u"<textarea>a\r\n  b\tc</textarea>");
  ASSERT_TRUE(doc.PrepareDocument());
  EXPECT_EQ(U8(doc.FlatChildNodes()[1]->AsInLine()->FClearText), "a\r  bc");
}

TEST_F(QLDrawHTMLAnalyse, CommentairesRetiresDuSource) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<!-- note --><p>x</p><!-- a > b -->");
  EXPECT_TRUE(doc.PrepareDocument());
  EXPECT_EQ(U8(doc.HTMLString()), "<p>x</p>");
  EXPECT_EQ(doc.FlatChildNodes().Count(), 2);
}

TEST_F(QLDrawHTMLAnalyse, EtatsDesNoeuds) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<div><span>a</span><i>b<br>");
  ASSERT_TRUE(doc.PrepareDocument());
  const auto& noeuds = doc.FlatChildNodes();
  ASSERT_EQ(noeuds.Count(), 6);
  const auto etat = [&](int32_t i) { return noeuds[i]->FState; };
  EXPECT_EQ(etat(0), TypeBlockState::opened);  // div never closed
  EXPECT_EQ(etat(1), TypeBlockState::closed);  // span
  EXPECT_EQ(etat(2), TypeBlockState::closed);  // text
  EXPECT_EQ(etat(3), TypeBlockState::opened);  // i
  EXPECT_EQ(etat(5), TypeBlockState::closed);  // br
  EXPECT_EQ(doc.FState, TypeBlockState::closed);
  // Every node knows its document; the flat list is in creation order.
  for (THtmlContent* n : noeuds) EXPECT_EQ(n->Document(), &doc);
  EXPECT_EQ(noeuds[4]->Parent(), noeuds[3]);
}

TEST_F(QLDrawHTMLAnalyse, DocumentVideEtReinitialisation) {
  THtmlDocument doc;
  // A new document: the neutral colour set, automatic colours, unit zoom,
  // the default margin.
  EXPECT_EQ(U8(doc.JeuCouleur().Nom), "NEUTRE");
  EXPECT_TRUE(doc.CouleursAuto());
  EXPECT_EQ(doc.ZoomFactor(), 1.0f);
  EXPECT_EQ(doc.FDocMargin, -1);
  EXPECT_EQ(doc.FTxtOverflowAttribute, TypeTxtOverflowAttr::toaEllipsis);
  EXPECT_EQ(doc.FWhiteSpace, TypeWhiteSpace::whsNormal);
  EXPECT_FALSE(doc.PrepareDocument());
  EXPECT_FALSE(doc.DocumentReady());
  doc.SetHTMLString(u"   ");
  EXPECT_FALSE(doc.PrepareDocument());
  doc.SetHTMLString(u"<b>x</b>");
  doc.SetDefaultFont(u"Tahoma", 11, TFontStyles{fsItalic});
  ASSERT_TRUE(doc.PrepareDocument());
  EXPECT_TRUE(doc.DocumentReady());
  // A new text resets the default font and the tree.
  doc.SetHTMLString(u"y");
  EXPECT_EQ(U8(doc.FontName()), "Arial");
  EXPECT_EQ(doc.FontSize(), 8);
  EXPECT_TRUE(doc.FontStyles().EstVide());
  EXPECT_FALSE(doc.DocumentReady());
}

// "tobject" names an object the owner registered, by number; anything else
// gives no object and no error, and the rest of the tag still decodes.
TEST_F(QLDrawHTMLAnalyse, ObjetsParNumero) {
  TObjet objet;
  THtmlDocument doc;
  doc.InscrireObjet(7, &objet);
  doc.SetHTMLString(u"<span tobject=\"7\">a</span><span tobject=\"12\" id=\"b\">b</span>"
                    u"<span tobject=\"7abc\" id=\"c\">c</span><span tag=\"zz\" id=\"d\">d</span>"
                    u"<span tag=\"$1F\">e</span><span tag=\"-5\">f</span>");
  ASSERT_TRUE(doc.PrepareDocument());
  const auto& n = doc.FlatChildNodes();
  EXPECT_EQ(n[0]->NodeData(), &objet);
  EXPECT_EQ(n[2]->NodeData(), nullptr);
  EXPECT_EQ(U8(n[2]->FId), "b");
  EXPECT_EQ(n[4]->NodeData(), nullptr);
  EXPECT_EQ(U8(n[4]->FId), "c");
  EXPECT_EQ(n[6]->NodeTag(), 0);
  EXPECT_EQ(U8(n[6]->FId), "d");
  EXPECT_EQ(n[8]->NodeTag(), 31);
  EXPECT_EQ(n[10]->NodeTag(), -5);
}

// A bad value in a glyph attribute is ignored: the rest of the text still
// parses.
TEST_F(QLDrawHTMLAnalyse, ValeurDeGlypheInconnueIgnoree) {
  THtmlDocument doc;
  EXPECT_EQ(U8(ArbreDe(doc, u"<quorfont quorcode=\"A\" quorsup=\"nope\" quorsupclr=\"fcRed\"/>after")),
            "quorfont\ntxt after");
  auto* glyphe = doc.FlatChildNodes()[0]->AsInLine();
  EXPECT_EQ(glyphe->FQuorCode, u'A');
  EXPECT_EQ(glyphe->FQuorSuperPos, TypeQuorFontSuperposition::fsNone);
  EXPECT_EQ(glyphe->FQuorSupClr, TypeQuorFontColor::fcRed);
}

TEST_F(QLDrawHTMLAnalyse, AjoutDeDocument) {
  THtmlDocument doc;
  // Before any parse the appended text replaces the source.
  doc.SetHTMLString(u"<b>old</b>");
  EXPECT_TRUE(doc.AppendDocument(u"<i>new</i>"));
  EXPECT_EQ(U8(ArbreHtml(&doc)), "i\n  txt new");
  // After a parse it follows the existing nodes.
  int32_t classes = 0;
  doc.SetOnDecodeClass([&](const String&, THtmlContent*) { ++classes; });
  doc.SetHTMLString(u"<p>a</p>");
  ASSERT_TRUE(doc.PrepareDocument());
  EXPECT_TRUE(doc.AppendDocument(u"<span class=\"k\">b</span>"));
  EXPECT_EQ(U8(ArbreHtml(&doc)), "p\n  txt a\nspan\n  txt b");
  EXPECT_EQ(U8(doc.HTMLString()), "<p>a</p><span class=\"k\">b</span>");
  EXPECT_EQ(classes, 0);
  ASSERT_EQ(doc.FlatChildNodes().Count(), 4);
  for (THtmlContent* n : doc.FlatChildNodes()) EXPECT_EQ(n->Document(), &doc);
  EXPECT_EQ(doc.FlatChildNodes()[2]->Parent(), &doc);
  EXPECT_FALSE(doc.AppendDocument(u""));
  EXPECT_EQ(doc.FlatChildNodes().Count(), 4);
}

TEST_F(QLDrawHTMLAnalyse, ClassesSignaleesAuProprietaire) {
  THtmlDocument doc;
  std::vector<String> vues;
  doc.SetHTMLString(u"<span class=\"titre\">a</span><span class=\"\">b</span><b class=\"gras\">c</b>");
  doc.SetOnDecodeClass([&](const String& AClasse, THtmlContent* ANoeud) {
    vues.push_back(AClasse + u"@" + ANoeud->TypeToString());
  });
  ASSERT_TRUE(doc.PrepareDocument());
  // An empty value never reaches the owner.
  ASSERT_EQ(vues.size(), 2u);
  EXPECT_EQ(U8(vues[0]), "titre@span");
  EXPECT_EQ(U8(vues[1]), "gras@b");
}

// A large unclosed document parses in one forward pass and keeps every run.
TEST_F(QLDrawHTMLAnalyse, GrandDocumentNonFerme) {
  String html;
  for (int i = 0; i < 5000; ++i) html += u"<p>para<b>gras<i>x";
  THtmlDocument doc;
  doc.SetHTMLString(html);
  ASSERT_TRUE(doc.PrepareDocument());
  EXPECT_EQ(doc.FlatChildNodes().Count(), 5000 * 6);
  // Each p opens in the last open block, so they nest.
  THtmlContent* dernier = doc.FlatChildNodes()[doc.FlatChildNodes().Count() - 6];
  int32_t profondeur = 0;
  for (THtmlContent* n = dernier; n != &doc; n = n->Parent()) ++profondeur;
  EXPECT_EQ(profondeur, 5000);
}

// Markup nested far deeper than any stack allows recursion for parses,
// closes and frees.
TEST_F(QLDrawHTMLAnalyse, ImbricationProfonde) {
  String html;
  for (int i = 0; i < 100000; ++i) html += u"<b>";
  html += u"x";
  for (int i = 0; i < 100000; ++i) html += u"</b>";
  auto doc = std::make_unique<THtmlDocument>();
  doc->SetHTMLString(html);
  ASSERT_TRUE(doc->PrepareDocument());
  EXPECT_EQ(doc->FlatChildNodes().Count(), 100001);
  EXPECT_EQ(doc->FlatChildNodes()[0]->FState, TypeBlockState::closed);
  // End tags of a kind no longer open, behind many open blocks, cost
  // nothing each.
  html = u"<b>";
  for (int i = 0; i < 50000; ++i) html += u"<p>";
  for (int i = 0; i < 50000; ++i) html += u"</b>";
  doc->SetHTMLString(html + u"y");
  ASSERT_TRUE(doc->PrepareDocument());
  EXPECT_EQ(doc->FlatChildNodes()[0]->FState, TypeBlockState::closed);
  EXPECT_EQ(doc->FlatChildNodes().Last()->Parent(), doc->FlatChildNodes()[50000]);
  doc.reset();
}

TEST_F(QLDrawHTMLAnalyse, TestsDeGenre) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<p><b>x</b></p>");
  ASSERT_TRUE(doc.PrepareDocument());
  THtmlContent* p = doc.FlatChildNodes()[0];
  THtmlContent* b = doc.FlatChildNodes()[1];
  EXPECT_TRUE(THtmlDocument::TestBlockType(p, {TypeHtmlBlock::hbDiv, TypeHtmlBlock::hbP}));
  EXPECT_FALSE(THtmlDocument::TestBlockType(p, {TypeHtmlBlock::hbDiv}));
  EXPECT_FALSE(THtmlDocument::TestBlockType(b, {TypeHtmlBlock::hbP}));
  EXPECT_TRUE(THtmlDocument::TestInLineType(b, {TypeHtmlInLine::hiB}));
  EXPECT_FALSE(THtmlDocument::TestInLineType(nullptr, {TypeHtmlInLine::hiB}));
}

} // namespace QuorlinTest::QLDrawHTMLAnalyseTest
