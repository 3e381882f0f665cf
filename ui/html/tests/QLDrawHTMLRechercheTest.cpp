#include "platform/rtl/Exception.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace QuorlinTest::QLDrawHTMLRechercheTest {

using namespace Quorlin;

// The texts of a node's children, a highlight span written as [text].
String EnfantsEnTexte(THtmlContent* AParent) {
  String r;
  for (THtmlContent* n : AParent->ChildNodes()) {
    THtmlInLine* inl = n->AsInLine();
    if (inl && inl->InLineType() == TypeHtmlInLine::hiSpan && inl->FInternalUse)
      r += u"[" + THtmlDocument::GetNodeText(inl) + u"]";
    else if (inl && inl->InLineType() == TypeHtmlInLine::hiText)
      r += u"'" + inl->FClearText + u"'";
    else
      r += u"<" + n->TypeToString() + u">";
  }
  return r;
}

THtmlContent* PremierDeType(THtmlDocument& ADoc, TypeHtmlBlock AType) {
  for (THtmlContent* n : ADoc.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {AType})) return n;
  return nullptr;
}

TEST(QLDrawHTMLRecherche, MotsCasseAccentsEtMorceaux) {
  const TypeSearchSensitives aucune;
  struct TCas {
    String Html;
    String Mot;
    TypeSearchSensitives Sensibilites;
    std::vector<String> Trouves;  // as written in the document
  } const cas[] = {
      {u"<p>En été comme en hiver</p>", u"ETE", aucune, {u"été"}},
      {u"<p>En été</p>", u"ETE", {TypeSearchSensitive::ssDiacriticsSensitive}, {}},
      {u"<p>En été</p>", u"ete", {TypeSearchSensitive::ssCaseSensitive}, {u"été"}},
      {u"<p>En été</p>", u"ETE", {TypeSearchSensitive::ssCaseSensitive}, {}},
      {u"<p>En été</p>", u"ÉTÉ", {TypeSearchSensitive::ssCaseSensitive, TypeSearchSensitive::ssDiacriticsSensitive}, {}},
      // Letters followed by combining accents fold to fewer characters:
      // the highlight still takes the letters with their accents.
      {u"<p>x e\u0301te\u0301 y</p>", u"ETE", aucune, {u"e\u0301te\u0301"}},
      {u"<p>e\u0301te\u0301e\u0301</p>", u"TE", aucune, {u"te\u0301"}},
      // Searched with its accents, a letter is matched code for code.
      {u"<p>e\u0301te\u0301</p>", u"e",
       {TypeSearchSensitive::ssCaseSensitive, TypeSearchSensitive::ssDiacriticsSensitive}, {u"e", u"e"}},
      // A word split by a tag is not matched across it.
      {u"<b>wo</b>rd", u"word", aucune, {}},
      // Any substring, every occurrence, several words.
      {u"abc xbcx", u"bc", aucune, {u"bc", u"bc"}},
      {u"un deux", u"", aucune, {}},
  };
  for (const TCas& c : cas) {
    THtmlDocument doc;
    doc.SetHTMLString(c.Html);
    const std::vector<THtmlContent*> trouves = doc.SearchWords({c.Mot}, c.Sensibilites);
    std::vector<String> textes;
    for (THtmlContent* n : trouves) textes.push_back(n->AsInLine()->FClearText);
    std::sort(textes.begin(), textes.end());
    EXPECT_EQ(textes, c.Trouves) << U8(c.Html) << " / " << U8(c.Mot);
    EXPECT_EQ(doc.WordsSelected(), !c.Trouves.empty()) << U8(c.Html);
  }
}

TEST(QLDrawHTMLRecherche, MotsSurlignesALaPlaceDuTexte) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<p>abab</p><div>xaby</div>");
  const int32_t avant = [&] {
    doc.PrepareDocument();
    return doc.FlatChildNodes().Count();
  }();
  const std::vector<THtmlContent*> trouves = doc.SearchWords({u"ab"}, {});
  ASSERT_EQ(trouves.size(), 3u);
  // Two spans then the searched inline, now empty; a text before a match
  // keeps its place and the rest follows the span.
  EXPECT_EQ(EnfantsEnTexte(PremierDeType(doc, TypeHtmlBlock::hbP)), u"[ab][ab]''");
  EXPECT_EQ(EnfantsEnTexte(PremierDeType(doc, TypeHtmlBlock::hbDiv)), u"'x'[ab]'y'");
  // Spans and their texts are the document's own, at the end of the flat
  // list, coloured as highlights.
  EXPECT_EQ(doc.FlatChildNodes().Count(), avant + 7);
  for (THtmlContent* t : trouves) {
    THtmlContent* span = t->Parent();
    EXPECT_TRUE(t->FInternalUse && span->FInternalUse);
    EXPECT_GT(doc.FlatChildNodes().IndexOf(span), avant - 1);
    EXPECT_EQ(span->ColorBack(), GetCouleurSurlignage());
    EXPECT_EQ(span->FColors[1], GetCouleurTexteSurligne());
    EXPECT_EQ(span->FColors[2], clNone);
    EXPECT_EQ(span->FState, TypeBlockState::closed);
  }
  // The plain text read after a search is the document's, words in place.
  EXPECT_EQ(doc.ToPlainText(false, false), u"ababxaby");
  // A new search parses again: the earlier highlights are gone.
  EXPECT_TRUE(doc.SearchWords({u"zz"}, {}).empty());
  EXPECT_FALSE(doc.WordsSelected());
  EXPECT_EQ(EnfantsEnTexte(PremierDeType(doc, TypeHtmlBlock::hbP)), u"'abab'");
}

TEST(QLDrawHTMLRecherche, UnSecondMotCherchePartoutMemeDansLesSurlignages) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<p>abc</p>");
  const std::vector<THtmlContent*> trouves = doc.SearchWords({u"abc", u"b"}, {});
  ASSERT_EQ(trouves.size(), 2u);
  EXPECT_EQ(EnfantsEnTexte(trouves[0]->Parent()), u"'a'[b]'c'");
}

TEST(QLDrawHTMLRecherche, TexteBrutExemplesEtFiltre) {
  struct TCas {
    String Html;
    bool Decoder;
    bool Filtrer;
    String Attendu;
  } const cas[] = {
      // The parser drops the line break between the paragraphs and squeezes
      // the two leading spaces to one, which the filter removes.
      {u"<p>  Hello</p>\r\n<p>World</p>", true, true, u"HelloWorld"},
      {u"<p>  Hello</p>\r\n<p>World</p>", true, false, u" HelloWorld"},
      // Not parsed: each tag becomes a space, entities are decoded.
      {u"a<br>b", false, false, u"a b"},
      {u"x &lt;&eacute;&gt;<i>y</i>", false, false, u"x <é> y "},
      {u"", false, true, u""},
      // Runs shortened to their last character, leading ones removed; only
      // white space is kept as it is.
      {u"\r\n  a\r\nb \u00A0", false, true, u"a\nb\u00A0"},
      {u"a \t b  ", false, true, u"a b "},
      {u" \r\n\t ", false, true, u" \r\n\t "},
  };
  for (const TCas& c : cas) {
    THtmlDocument doc;
    doc.SetHTMLString(c.Html);
    EXPECT_EQ(doc.ToPlainText(c.Decoder, c.Filtrer), c.Attendu) << U8(c.Html);
  }
}

TEST(QLDrawHTMLRecherche, TexteBrutCalculeUneFoisJusquAuProchainTexte) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<p>  a  </p>");
  EXPECT_EQ(doc.ToPlainText(true, false), u" a ");
  EXPECT_EQ(doc.ToPlainText(true, true), u" a ");
  doc.SetHTMLString(u"b&amp;c");
  EXPECT_EQ(doc.ToPlainText(false, false), u"b&c");
  // An entity left open in a source that is not parsed reaches the caller.
  doc.SetHTMLString(u"a &unterminated");
  EXPECT_THROW(doc.ToPlainText(false, false), Exception);
}

TEST(QLDrawHTMLRecherche, TexteDUnNoeudDansLOrdreDuDocument) {
  THtmlDocument doc;
  doc.SetHTMLString(u"<p>a<b>b<i>c</i></b>d</p>e<div><b>x<p>y</p>z</b></div>");
  ASSERT_TRUE(doc.PrepareDocument());
  EXPECT_EQ(THtmlDocument::GetNodeText(PremierDeType(doc, TypeHtmlBlock::hbP)), u"abcd");
  EXPECT_EQ(THtmlDocument::GetNodeText(PremierDeType(doc, TypeHtmlBlock::hbDiv)), u"xzy");
  EXPECT_EQ(THtmlDocument::GetNodeText(nullptr), u"");
}

TEST(QLDrawHTMLRecherche, EnregistrementUtf8EtLignesCRLF) {
  const std::filesystem::path chemin = std::filesystem::temp_directory_path() / "QLDrawHTMLRechercheTest.html";
  {
    std::ofstream ancien(chemin);
    ancien << "un ancien contenu bien plus long que le nouveau";
  }
  THtmlDocument doc;
  doc.SetHTMLString(u"<p>été</p>\r\nb\nc\rd\n\re");
  doc.SaveToFile(U(chemin.string()));
  std::ifstream lu(chemin, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_EQ(octets, "<meta charset=\"utf-8\">\r\n<p>\xC3\xA9t\xC3\xA9</p>\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  std::filesystem::remove(chemin);
  EXPECT_THROW(doc.SaveToFile(u"/dossier/qui/n/existe/pas/x.html"), Exception);
}

// ---------------------------------------------------------------------------
// Hit tests, on the fixed-metrics canvas: a 15-point font has advances of
// 10 px and lines of 25 px.

class QLDrawHTMLPosition : public TEssaiDocumentHtml {
protected:
  // Measured, then drawn, in an area large enough for all of it.
  void Dessiner(const String& AHtml, int32_t AMarge = 0) {
    Charger(AHtml, AMarge);
    Mesurer(Rect(0, 0, 300, 400));
    TEssaiDocumentHtml::Dessiner(Rect(0, 0, 300, 400));
    ASSERT_FALSE(Inacheve());
  }
  THtmlInLine* Texte(const String& ATexte) {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText}) && n->AsInLine()->FClearText == ATexte)
        return n->AsInLine();
    ADD_FAILURE() << "no text " << U8(ATexte);
    return nullptr;
  }
  THtmlContent* Premier(TypeHtmlsInLine ATypes) {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, ATypes)) return n;
    return nullptr;
  }
  THtmlContent* Sous(int32_t X, int32_t Y) {
    THtmlContent* n = reinterpret_cast<THtmlContent*>(&FCanvas);  // overwritten by every answer
    const bool trouve = FDoc->HitTest(X, Y, n);
    EXPECT_EQ(trouve, n != nullptr) << X << "," << Y;
    return n;
  }
  static TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
};

TEST_F(QLDrawHTMLPosition, BordsDroitEtBasHorsDuRectangle) {
  Dessiner(u"<p>ab<b>cd</b></p>");
  THtmlInLine* ab = Texte(u"ab");
  THtmlInLine* cd = Texte(u"cd");
  ASSERT_TRUE(ab && cd);
  ASSERT_EQ(ab->Rects().size(), 1u);
  const TRect r = ab->Rects()[0];
  ASSERT_EQ(cd->Rects()[0].Left, r.Right);
  EXPECT_EQ(Sous(r.Left, r.Top), ab);
  EXPECT_EQ(Sous(r.Right - 1, r.Bottom - 1), ab);
  // The right edge is the next text's, the bottom edge below every text.
  EXPECT_EQ(Sous(r.Right, r.Top), cd);
  THtmlContent* dessous = Sous(r.Left, r.Bottom);
  EXPECT_NE(dessous, ab);
  EXPECT_TRUE(dessous == nullptr || dessous->IsBlock());
}

TEST_F(QLDrawHTMLPosition, BoutonDansUnLien) {
  Dessiner(u"<a href=\"u\">lien <input type=\"submit\" value=\"OK\"></a><a href=\"v\"><div><input type=\"button\" value=\"b\"></div></a>");
  THtmlContent* lien = Premier({TypeHtmlInLine::hiA});
  THtmlContent* bouton = Premier({TypeHtmlInLine::hiInput});
  ASSERT_TRUE(lien && bouton);
  ASSERT_FALSE(bouton->Rects().empty());
  // The widget wins over the link around it and the text beside it.
  EXPECT_EQ(Sous(Centre(bouton->Rects()[0]).X, Centre(bouton->Rects()[0]).Y), bouton);
  EXPECT_EQ(Sous(Centre(Texte(u"lien ")->Rects()[0]).X, Centre(Texte(u"lien ")->Rects()[0]).Y), Texte(u"lien "));
  EXPECT_EQ(THtmlDocument::GetAHrefParent(bouton), lien);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(Texte(u"lien ")), lien);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(lien), lien);
  // A block between the button and the link: no link.
  THtmlContent* second = nullptr;
  for (THtmlContent* n : FDoc->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput})) second = n;
  ASSERT_NE(second, bouton);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(second), nullptr);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(nullptr), nullptr);
}

TEST_F(QLDrawHTMLPosition, MargeDUnParagraphe) {
  Dessiner(u"<p style=\"margin: 20px\">abc</p>", 3);
  ASSERT_EQ(Blocs(TypeHtmlBlock::hbP).size(), 1u);
  THtmlContent* p = Blocs(TypeHtmlBlock::hbP)[0];
  const TRect externe = p->Rects()[0];
  const TRect texte = Texte(u"abc")->Rects()[0];
  ASSERT_EQ(texte.Left, externe.Left + 20);
  // In the paragraph's margin, inside its outer box: the paragraph.
  EXPECT_EQ(Sous(externe.Left + 5, texte.Top), p);
  EXPECT_EQ(Sous(texte.Left, externe.Top), p);
  EXPECT_EQ(Sous(externe.Right - 1, texte.Top), p);
  // Below its outer box, still in the document's: the document; in the
  // document's own margin: nothing.
  ASSERT_GT(FDoc->Rects()[0].Bottom, externe.Bottom);
  EXPECT_EQ(Sous(texte.Left, externe.Bottom), FDoc.get());
  EXPECT_EQ(Sous(1, 1), nullptr);
  // After a new parse, before a pass, there is nothing to find.
  FDoc->SetHTMLString(u"<p>abc</p>");
  FDoc->PrepareDocument();
  EXPECT_EQ(Sous(texte.Left, texte.Top), nullptr);
}

TEST_F(QLDrawHTMLPosition, BlocsEtInlinesSousUnPoint) {
  Dessiner(u"<div><p>ab <span>cd</span></p></div><p>ef</p>");
  THtmlInLine* cd = Texte(u"cd");
  ASSERT_TRUE(cd);
  const TPoint pt = Centre(cd->Rects()[0]);
  THtmlContent* span = cd->Parent();
  THtmlContent* p = span->Parent();
  THtmlContent* div = p->Parent();
  THtmlBlock* bloc = nullptr;
  EXPECT_TRUE(FDoc->HitTestBlock(pt.X, pt.Y, {TypeHtmlBlock::hbDiv, TypeHtmlBlock::hbP}, bloc));
  EXPECT_EQ(bloc, p);
  EXPECT_TRUE(FDoc->HitTestBlock(pt.X, pt.Y, {TypeHtmlBlock::hbDiv}, bloc));
  EXPECT_EQ(bloc, div);
  // Nothing found leaves the answer as it was.
  EXPECT_FALSE(FDoc->HitTestBlock(pt.X, pt.Y, {TypeHtmlBlock::hbTable}, bloc));
  EXPECT_EQ(bloc, div);
  THtmlInLine* inl = nullptr;
  EXPECT_TRUE(FDoc->HitTestInline(pt.X, pt.Y, {TypeHtmlInLine::hiSpan}, inl));
  EXPECT_EQ(inl, span);
  EXPECT_FALSE(FDoc->HitTestInline(pt.X, pt.Y, {TypeHtmlInLine::hiA}, inl));
  EXPECT_EQ(inl, span);
  std::vector<THtmlBlock*> blocs{nullptr};
  std::vector<THtmlInLine*> inlines;
  FDoc->GetContentsAt(pt, blocs, inlines);
  EXPECT_EQ(blocs, (std::vector<THtmlBlock*>{div->AsBlock(), p->AsBlock()}));
  EXPECT_EQ(inlines, (std::vector<THtmlInLine*>{span->AsInLine(), cd}));
}

} // namespace QuorlinTest::QLDrawHTMLRechercheTest
