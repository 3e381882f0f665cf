#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/ArbreHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDrawHTMLNoeudsTest {

using namespace Quorlin;

class QLDrawHTMLNoeuds : public TEssaiIhm {
protected:
  std::vector<THtmlContent*> Noeuds(const String& AHtml) {
    FDoc.SetHTMLString(AHtml);
    FDoc.PrepareDocument();
    return FDoc.FlatChildNodes().Vecteur();
  }
  THtmlDocument FDoc;
};

TEST_F(QLDrawHTMLNoeuds, TailleDeBoite) {
  struct TCas {
    const char16_t* Style;
    bool Remplir;
    int32_t Largeur;
    int32_t Hauteur;
  };
  const TCas cas[] = {
      {u"width: 50%", true, 150, 200},
      {u"width: 400px", true, 300, 200},  // capped by the area
      {u"width: 100px; height: 50px", false, 100, 50},
      {u"height: 900px", false, 0, 200},
      {u"", true, 300, 200},
      {u"", false, 0, 0},
  };
  for (const TCas& c : cas) {
    const auto n = Noeuds(String(u"<div style=\"") + c.Style + u"\">x</div>");
    const TSize s = n[0]->GetBoxSize(Rect(10, 10, 310, 210), c.Remplir);
    EXPECT_EQ(s.cx, c.Largeur) << U8(c.Style);
    EXPECT_EQ(s.cy, c.Hauteur) << U8(c.Style);
  }
  // Fixed lengths follow the zoom.
  auto n = Noeuds(u"<div style=\"width: 100px\">x</div>");
  FDoc.FZoomFactor = 1.5f;
  EXPECT_EQ(n[0]->GetBoxSize(Rect(0, 0, 300, 100), false).cx, 150);
  // A text area without size is 25 by 2 "M"s, or its columns and rows.
  FDoc.FZoomFactor = 1.0f;
  TBitmap image(10, 10);
  FDoc.FCanvas = image.Canvas();
  const TSize m = FDoc.FCanvas->TextExtent(u"M");
  n = Noeuds(u"<textarea>x</textarea><textarea cols=\"4\" rows=\"3\">y</textarea>");
  FDoc.FCanvas = image.Canvas();
  EXPECT_EQ(n[0]->GetBoxSize(Rect(0, 0, 1000, 1000), true), (TSize{25 * m.cx, 2 * m.cy}));
  EXPECT_EQ(n[2]->GetBoxSize(Rect(0, 0, 1000, 1000), true), (TSize{4 * m.cx, 5 * m.cy}));
  FDoc.FCanvas = nullptr;
}

// Line height of text 20 high with a spacing of 6: the nearest block's
// line-height decides.
TEST_F(QLDrawHTMLNoeuds, HauteurDeLigne) {
  struct TCas {
    const char16_t* Html;
    int32_t Hauteur;
  };
  const TCas cas[] = {
      {u"<p style=\"line-height: 150%\"><span>x</span></p>", 30},
      {u"<p style=\"line-height: 1.5\"><span>x</span></p>", 39},
      {u"<p style=\"line-height: 20px\"><span>x</span></p>", 20},
      {u"<p><span>x</span></p>", 26},
      // Only the nearest block counts.
      {u"<div style=\"line-height: 2\"><p><span>x</span></p></div>", 26},
  };
  for (const TCas& c : cas) {
    const auto n = Noeuds(c.Html);
    THtmlContent* span = nullptr;
    for (THtmlContent* x : n)
      if (x->IsInLine() && x->AsInLine()->FInLineType == TypeHtmlInLine::hiSpan) span = x;
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->GetLineHeight(20, 6), c.Hauteur) << U8(c.Html);
  }
  // A text area keeps the text height.
  const auto n = Noeuds(u"<p style=\"line-height: 3\"><textarea>x</textarea></p>");
  EXPECT_EQ(n[1]->GetLineHeight(20, 6), 20);
}

// Offsets, spacing and the extra pixels a block records at each line end.
TEST_F(QLDrawHTMLNoeuds, InformationsDeLigne) {
  struct TCas {
    const char16_t* Alignement;
    int32_t Mots;
    int32_t Libre;
    bool Derniere;
    TypeHtmlInLine Fin;
    int32_t Decalage, Espacement, Modulo;
  };
  using enum TypeHtmlInLine;
  const TCas cas[] = {
      {u"right", 3, 40, false, hiText, 40, 0, 0},
      {u"center", 3, 40, false, hiText, 20, 0, 0},
      {u"center", 3, 41, false, hiText, 20, 0, 0},
      {u"center", 3, -41, false, hiText, -20, 0, 0},
      {u"justify", 5, 23, false, hiText, 0, 5, 3},
      {u"justify", 3, 10, false, hiText, 0, 5, 0},
      {u"justify", 3, 11, false, hiText, 0, 5, 1},
      // The last line and a line ended by a break are not stretched, nor a
      // line of one word.
      {u"justify", 5, 23, true, hiText, 0, 0, 0},
      {u"justify", 5, 23, false, hiBr, 0, 0, 0},
      {u"justify", 1, 23, false, hiText, 0, 0, 0},
      {u"left", 5, 23, false, hiText, 0, 0, 0},
  };
  for (const TCas& c : cas) {
    const auto n = Noeuds(String(u"<p style=\"text-align: ") + c.Alignement + u"; margin-left: 10px\">a<br>b</p>");
    FDoc.FDrawOptions = {TypeDrawOption::doCalcSize};
    auto* p = n[0]->AsBlock();
    auto* fin = n[c.Fin == hiBr ? 2 : 1]->AsInLine();
    p->InitLinesInfo();
    p->FWordsCount = c.Mots;
    p->FEndingBlock = c.Derniere;
    const TRect zone = Rect(0, 0, 210, 500);
    // The content runs from 10 (the margin) to 210.
    p->AddLineInfo(fin, zone, Point(210 - c.Libre, 0));
    ASSERT_EQ(p->FLinesInfo->size(), 1u);
    const auto& l = p->FLinesInfo->back();
    EXPECT_EQ(l.LineOffsetX, c.Decalage) << U8(c.Alignement) << " " << c.Libre;
    EXPECT_EQ(l.WordSpacingX, c.Espacement) << U8(c.Alignement) << " " << c.Libre;
    EXPECT_EQ(l.LineModulo, c.Modulo) << U8(c.Alignement) << " " << c.Libre;
    EXPECT_EQ(l.TmpLineModulo, c.Modulo);
    EXPECT_EQ(p->FWordsCount, 0);
  }
}

TEST_F(QLDrawHTMLNoeuds, LignesRelues) {
  const auto n = Noeuds(u"<p style=\"text-align: justify\">a</p><table><tr><td style=\"text-align: right\">b</td>"
                        u"</tr></table>");
  auto* p = n[0]->AsBlock();
  FDoc.FDrawOptions = {TypeDrawOption::doCalcSize};
  p->InitLinesInfo();
  p->FWordsCount = 3;
  p->AddLineInfo(nullptr, Rect(0, 0, 100, 100), Point(91, 0));
  p->FWordsCount = 2;
  p->AddLineInfo(nullptr, Rect(0, 0, 100, 100), Point(100, 0));
  // The drawing pass reads the offsets in order and spends the modulo.
  FDoc.FDrawOptions = {};
  p->ClearLinesInfo();
  ASSERT_EQ(p->FLinesInfo->size(), 2u);
  (*p->FLinesInfo)[0].TmpLineModulo = 0;
  p->ResetLinesInfo();
  EXPECT_EQ((*p->FLinesInfo)[0].TmpLineModulo, 1);
  p->FLinesIndex = 0;
  FDoc.FFirstOfTheLine = false;
  EXPECT_EQ(p->NextLineInfo().WordSpacingX, 0);
  EXPECT_TRUE(FDoc.FFirstOfTheLine);
  EXPECT_EQ(p->FLinesIndex, 1);
  p->NextLineInfo();
  EXPECT_EQ(p->NextLineInfo().LineOffsetX, 0);
  // A cell measures its lines against the area it is given, not its box.
  auto* td = n[4]->AsBlock();
  FDoc.FDrawOptions = {TypeDrawOption::doCalcSize};
  td->InitLinesInfo();
  td->AddLineInfo(nullptr, Rect(0, 0, 50, 20), Point(30, 0));
  EXPECT_EQ(td->FLinesInfo->back().LineOffsetX, 20);
  // Without a list nothing is recorded.
  td->FLinesInfo.reset();
  td->AddLineInfo(nullptr, Rect(0, 0, 50, 20), Point(30, 0));
  EXPECT_EQ(td->FLinesInfo, nullptr);
}

TEST_F(QLDrawHTMLNoeuds, RectangleDeContenu) {
  const auto n = Noeuds(u"<div style=\"margin: 2px 3px 4px 5px; padding: 6px 7px 8px 9px; border: 1px solid; "
                        u"width: 100px\">x</div><div style=\"height: 30px; overflow: hidden; padding-top: 2px\">y</div>"
                        u"<span style=\"padding: 1px 2px 3px 4px; width: 50px; height: 10px\">z</span>");
  // left = 5 + 9 + 1, top = pen + 2 + 6 + 1, right = min(left + 100, 300 - 3 - 7) - 1.
  EXPECT_EQ(n[0]->GetContentRect(Rect(0, 0, 300, 400), Point(0, 20)), Rect(15, 29, 114, 400));
  // A clipped box ends at its height.
  EXPECT_EQ(n[2]->GetContentRect(Rect(0, 0, 300, 400), Point(0, 20)), Rect(0, 22, 300, 52));
  EXPECT_EQ(n[2]->GetContentRect(Rect(0, 0, 300, 40), Point(0, 20)), Rect(0, 22, 300, 40));
  // Inlines count their paddings only, from the pen.
  EXPECT_EQ(n[4]->GetContentRect(Rect(0, 0, 300, 400), Point(40, 20)), Rect(44, 21, 92, 28));
}

TEST_F(QLDrawHTMLNoeuds, BorduresEtEspacementDesCellules) {
  const auto n = Noeuds(u"<table border=\"5\" cellpadding=\"4\"><tr><td style=\"border: 4px solid\">a</td></tr>"
                        u"</table><fieldset><legend>l</legend>x</fieldset>");
  auto* td = n[2]->AsBlock();
  // A cell's paddings add its cell padding (taken from the table).
  td->InheritStyle();
  EXPECT_EQ(td->GetPaddingLeft(100), 4);
  EXPECT_EQ(td->GetPaddingTop(), 4);
  // A cell in a row is not capped by the table's border...
  EXPECT_EQ(td->GetBorderWidth(), 4);
  // ...a cell directly in the table is, at half the table's.
  td->FParent = n[0];
  EXPECT_EQ(td->GetBorderWidth(), 2);
  td->FParent = n[1];
  // A field set is framed and padded by default.
  auto* fieldset = n[4]->AsBlock();
  EXPECT_EQ(fieldset->GetBorderWidth(), 1);
  EXPECT_EQ(fieldset->GetPaddingTop(), 7);
  EXPECT_EQ(fieldset->GetPaddingLeft(100), 7);
  EXPECT_EQ(fieldset->GetPaddingRight(100), 0);
  EXPECT_TRUE(fieldset->HasBorders());
  // Inlines of most kinds never have borders, whatever their style.
  const auto m = Noeuds(u"<span style=\"border: 1px solid\">a</span><input type=\"text\"><b>x</b>");
  EXPECT_TRUE(m[0]->HasBorders());
  EXPECT_FALSE(m[2]->HasBorders());
}

TEST_F(QLDrawHTMLNoeuds, RectanglesDeBordure) {
  const auto n = Noeuds(u"<p>t</p><table><tr><td>c</td></tr></table><span style=\"border: 2px solid\">a<b>b</b><br>"
                        u"c</span><span style=\"border: 2px solid\"></span>");
  std::vector<TRect> r;
  // Inline borders are limited by the line spacing of the pass.
  FDoc.FLineSpacingPx = 3;
  // A block frames its border box, a table part its outer box.
  EXPECT_FALSE(n[0]->GetBorderRects(r));
  n[0]->FRects = {Rect(0, 0, 100, 30), Rect(2, 2, 98, 28)};
  ASSERT_TRUE(n[0]->GetBorderRects(r));
  EXPECT_EQ(r, std::vector<TRect>{Rect(2, 2, 98, 28)});
  n[0]->FDrawBorderRect = Rect(1, 1, 5, 5);
  ASSERT_TRUE(n[0]->GetBorderRects(r));
  EXPECT_EQ(r, std::vector<TRect>{Rect(1, 1, 5, 5)});
  n[4]->FRects = {Rect(0, 0, 50, 20)};
  ASSERT_TRUE(n[4]->GetBorderRects(r));
  EXPECT_EQ(r, std::vector<TRect>{Rect(0, 0, 50, 20)});
  // An inline frames one rectangle per line of what it holds, breaks left
  // out, grown by half its border and one pixel.
  n[7]->FRects = {Rect(10, 0, 20, 12)};
  n[9]->FRects = {Rect(20, 0, 30, 14)};
  n[10]->FRects = {Rect(30, 0, 31, 40)};
  n[11]->FRects = {Rect(0, 14, 8, 26)};
  ASSERT_TRUE(n[6]->GetBorderRects(r));
  EXPECT_EQ(r, (std::vector<TRect>{Rect(8, -2, 32, 16), Rect(-2, 12, 10, 28)}));
  // An empty one frames where its border began.
  EXPECT_FALSE(n[12]->GetBorderRects(r));
  n[12]->FDrawBorderRect = Rect(5, 5, 5, 17);
  ASSERT_TRUE(n[12]->GetBorderRects(r));
  EXPECT_EQ(r, std::vector<TRect>{Rect(3, 3, 7, 19)});
}

TEST_F(QLDrawHTMLNoeuds, ZoneDUnNoeud) {
  const auto n = Noeuds(u"<span><b>a</b>b</span>");
  EXPECT_EQ(n[0]->ZoneRect(), TRect{});
  n[2]->FRects = {Rect(0, 0, 10, 10)};
  n[3]->FRects = {Rect(10, 0, 20, 10), Rect(0, 10, 5, 20)};
  EXPECT_EQ(n[0]->ZoneRect(), Rect(0, 0, 20, 20));
  n[0]->FRects = {Rect(1, 1, 2, 2)};
  EXPECT_EQ(n[0]->ZoneRect(), Rect(1, 1, 2, 2));
}

// What a node may receive, and the two refusals.
TEST_F(QLDrawHTMLNoeuds, AjoutsRefuses) {
  THtmlDocument doc;
  const auto message = [](const std::function<void()>& AAjout) {
    try {
      AAjout();
    } catch (const Exception& e) {
      return U8(e.Message());
    }
    return std::string("aucune erreur");
  };
  // A document that never parsed is no one's document yet.
  EXPECT_EQ(message([&] { doc.AddBlockChild(TypeHtmlBlock::hbDiv); }), "Impossible d'affecter un document !");
  doc.SetHTMLString(u"<div>a</div><textarea>t</textarea><input type=\"text\">");
  ASSERT_TRUE(doc.PrepareDocument());
  const auto& n = doc.FlatChildNodes();
  // Parsed and closed: nothing more goes in.
  EXPECT_EQ(message([&] { doc.AddInlineChild(TypeHtmlInLine::hiSpan); }), "Ajout noeud interdit !");
  EXPECT_EQ(message([&] { n[0]->AsBlock()->AddBlockChild(TypeHtmlBlock::hbP); }), "Ajout noeud interdit !");
  // A text run never takes children, even open.
  n[1]->FState = TypeBlockState::opened;
  EXPECT_EQ(message([&] { n[1]->AddInlineChild(TypeHtmlInLine::hiB); }), "Ajout noeud interdit !");
  // A text area takes text only, and says so without raising.
  n[2]->FState = TypeBlockState::opened;
  EXPECT_EQ(n[2]->AddInlineChild(TypeHtmlInLine::hiB), nullptr);
  THtmlInLine* texte = n[2]->AddInlineChild(TypeHtmlInLine::hiText);
  ASSERT_NE(texte, nullptr);
  EXPECT_EQ(texte->Document(), &doc);
  EXPECT_EQ(texte->Parent(), n[2]);
  EXPECT_EQ(doc.FlatChildNodes().Last(), texte);
  EXPECT_EQ(texte->FState, TypeBlockState::closed);
  // A node outside any document.
  THtmlBlock orphelin;
  EXPECT_EQ(message([&] { orphelin.AddInlineChild(TypeHtmlInLine::hiSpan); }), "Impossible d'affecter un document !");
}

TEST_F(QLDrawHTMLNoeuds, DefautsParGenre) {
  const auto n = Noeuds(u"<h1>a</h1><h6>b</h6><th></th><caption></caption><sup>s</sup><strong>g</strong>"
                        u"<del>d</del><code>c</code><hr><input><a>l</a>");
  EXPECT_EQ(n[0]->FDeltaFtSize, 8);
  EXPECT_TRUE(n[0]->FftStyles.Contient(fsBold));
  EXPECT_EQ(n[2]->FDeltaFtSize, 0);
  EXPECT_EQ(n[4]->FHAlign, TypeHAlignment::haCenter);
  EXPECT_EQ(n[5]->FHAlign, TypeHAlignment::haCenter);
  EXPECT_EQ(n[6]->FVAlign, TypeVAlignment::vaAlignTop);
  EXPECT_EQ(n[8]->FFontWeight, TypeFontWeight::fwBold);
  EXPECT_EQ(n[10]->FftStyles, TFontStyles{fsStrikeOut});
  EXPECT_EQ(U8(n[12]->FftName), "Courier New");
  EXPECT_EQ(n[14]->FColors[2], cl3DDkShadow);
  EXPECT_EQ(n[15]->FBorderPixels, (TBorderPixels{1, 1, 1, 1}));
  EXPECT_EQ(n[16]->AsInLine()->UrlType(), TypeUrlType::utDefault);
  // Drawing routines by kind.
  EXPECT_EQ(n[0]->AsBlock()->FDrawFunc, &THtmlDocument::DrawHeading);
  EXPECT_EQ(n[4]->AsBlock()->FDrawFunc, nullptr);
  EXPECT_EQ(n[14]->AsInLine()->FDrawFunc, &THtmlDocument::DrawRule);
  EXPECT_EQ(n[16]->AsInLine()->FDrawFunc, &THtmlDocument::DrawInlineContainer);
  // An input given a type is right-aligned unless aligned otherwise.
  const auto m = Noeuds(u"<input type=\"button\"><input type=\"bogus\"><p style=\"text-align: center\">"
                        u"<input type=\"checkbox\"></p>");
  EXPECT_EQ(m[0]->AsInLine()->InputType(), TypeInputAttribute::iaButton);
  EXPECT_EQ(m[0]->FHAlign, TypeHAlignment::haRight);
  EXPECT_EQ(m[1]->AsInLine()->InputType(), TypeInputAttribute::iaText);
  EXPECT_EQ(m[1]->FHAlign, TypeHAlignment::haInherit);
  EXPECT_EQ(m[3]->FHAlign, TypeHAlignment::haCenter);
}

TEST_F(QLDrawHTMLNoeuds, EtatDesSaisies) {
  const auto n = Noeuds(u"<input type=\"text\" maxlength=\"3\" value=\"abcdef\"><span>s</span>"
                        u"<input type=\"checkbox\" checked disabled name=\"c\">");
  auto* saisie = n[0]->AsInLine();
  EXPECT_EQ(U8(saisie->Value()), "abc");
  saisie->SetValue(u"abcdef");
  EXPECT_FALSE(saisie->Updated());
  saisie->SetValue(u"xy");
  EXPECT_TRUE(saisie->Updated());
  EXPECT_EQ(U8(saisie->Value()), "xy");
  // Only inputs take a state.
  auto* span = n[1]->AsInLine();
  span->SetChecked(true);
  EXPECT_FALSE(span->Checked());
  EXPECT_FALSE(span->Updated());
  auto* coche = n[3]->AsInLine();
  EXPECT_TRUE(coche->Checked());
  EXPECT_TRUE(coche->Disabled());
  EXPECT_EQ(U8(coche->InfosToString()), "BordPx[1,1,1,1], align: right, name=c, checked=1, disabled=1");
  coche->SetDisabled(false);
  EXPECT_TRUE(coche->Updated());
  // A disabled document disables every input.
  FDoc.SetVCLEnabled(false);
  EXPECT_TRUE(coche->Disabled());
}

TEST_F(QLDrawHTMLNoeuds, TextesClairs) {
  const auto n = Noeuds(u"<span>a<b>b<p>p</p></b>c</span><textarea>t</textarea><input type=\"text\">");
  auto* span = n[0]->AsInLine();
  EXPECT_EQ(U8(span->ClearText()), "abc");
  span->SetClearText(u"z");
  EXPECT_EQ(U8(n[1]->AsInLine()->FClearText), "z");
  auto* zone = n[7]->AsInLine();
  ASSERT_EQ(FDoc.FlatChildNodes().Count(), 10);
  zone->SetClearText(u"a\tb\r\nc");
  ASSERT_EQ(zone->FChildNodes.Count(), 1);
  EXPECT_EQ(U8(zone->FChildNodes[0]->AsInLine()->FClearText), "ab\rc");
  EXPECT_EQ(U8(zone->ClearText()), "ab\r\nc");
  EXPECT_EQ(zone->FState, TypeBlockState::closed);
  // The old text left the document with its node; the new one is listed.
  EXPECT_EQ(FDoc.FlatChildNodes().Count(), 10);
  EXPECT_EQ(FDoc.FlatChildNodes().Last(), zone->FChildNodes[0]);
  zone->SetClearText(u"\t\n");
  EXPECT_EQ(zone->FChildNodes.Count(), 0);
  EXPECT_EQ(FDoc.FlatChildNodes().Count(), 9);
  auto* saisie = n[9]->AsInLine();
  saisie->SetClearText(u"a  b\r\n");
  EXPECT_EQ(U8(saisie->FValue), "a  b");
  EXPECT_FALSE(saisie->Updated());
  auto* texte = n[1]->AsInLine();
  texte->SetClearText(u"x \t  y\r\n");
  EXPECT_EQ(U8(texte->ClearText()), "x y");
}

TEST_F(QLDrawHTMLNoeuds, CouleursCalculees) {
  const auto n = Noeuds(u"<span style=\"color: #123456; border: 1px solid\">a</span>");
  auto* span = n[0];
  const TColor propre = span->FColors[1];
  EXPECT_EQ(span->ColorFont(), FDoc.MapColor(propre));
  FDoc.SetOverrideFontColor(clMaroon);
  EXPECT_EQ(span->ColorFont(), FDoc.MapColor(clMaroon));
  span->SetSelected(true);
  EXPECT_EQ(span->ColorFont(), clHighlightText);
  EXPECT_EQ(span->ColorFrame(), clHighlightText);
  FDoc.SetVCLEnabled(false);
  EXPECT_EQ(span->ColorFont(), FDoc.GetColorDisabledText());
  EXPECT_EQ(span->ColorFrame(), FDoc.GetColorNeutral());
  // Without a colour of its own a node takes the document's.
  FDoc.SetVCLEnabled(true);
  FDoc.SetOverrideFontColor(0);
  span->SetSelected(false);
  span->FColors[1] = clNone;
  EXPECT_EQ(span->ColorFont(), FDoc.MapColor(FDoc.FColors[1]));
}

TEST_F(QLDrawHTMLNoeuds, TitreEtChainesDeDebogage) {
  const auto n = Noeuds(u"<div id=\"k\" style=\"width: 50%; margin: 1px 2px; text-align: right; background-color: "
                        u"red; overflow: hidden\"><span title=\"a &quot;b&quot; &lt;c&gt;\">x</span></div>");
  auto* div = n[0];
  EXPECT_EQ(U8(div->InfosToString()), "Bkg Red, width:50%, MargPx[0,1,2,0], align: right");
  EXPECT_EQ(U8(div->DebugLine(false)), " ID: k  OVERFLW! Overflow: hidden");
  auto* span = n[1];
  EXPECT_EQ(U8(span->GetDepth()), "<html>\r\n   <div>\r\n      <span>\r\n         ");
  EXPECT_EQ(U8(span->DebugLine(true)), U8(span->GetDepth()) + "  OVERFLW!");
  EXPECT_EQ(U8(span->Title()), "a \"b\" <c>");
  span->SetTitle(u"x < \"y\"");
  EXPECT_EQ(U8(span->FTitle), "x &lt; &quot;y&quot;");
  EXPECT_EQ(U8(span->Title()), "x < \"y\"");
}

// Pictures come from data URIs of the four readable formats only.
TEST_F(QLDrawHTMLNoeuds, ImagesDesSources) {
  TBitmap image(3, 2);
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(Rect(0, 0, 3, 2));
  // Lines broken every 76 characters, as the builder writes them.
  const String base64 = EncoderBase64Lignes(image.EnregistrerPng());
  ASSERT_NE(base64.find(u"\r\n"), String::npos);
  const String png = u"data:image/png;base64," + base64;
  const auto n = Noeuds(u"<img src=\"" + png + u"\"><img src=\"picture.png\"><img src=\"data:image/x-wmf;base64," +
                        base64 + u"\"><img src=\"data:image/png;base64,not*base64\"><img src=\"data:image/bmp;base64," +
                        base64 + u"\"><span src=\"" + png + u"\">s</span>");
  ASSERT_EQ(n.size(), 7u);
  auto* lue = n[0]->AsInLine();
  ASSERT_NE(lue->FWicImg, nullptr);
  EXPECT_EQ(lue->FWicImg->Width(), 3);
  EXPECT_EQ(lue->FWicImg->Height(), 2);
  for (size_t i : {1u, 2u, 3u, 5u}) {
    EXPECT_EQ(n[i]->AsInLine()->FWicImg, nullptr) << i;
    EXPECT_EQ(n[i]->AsInLine()->FBmp, nullptr) << i;
  }
  // A bitmap source goes to the bitmap slot, whatever its bytes hold.
  auto* bmp = n[4]->AsInLine();
  ASSERT_NE(bmp->FBmp, nullptr);
  EXPECT_TRUE(bmp->FBmp->Transparent());
}

TEST_F(QLDrawHTMLNoeuds, Glyphes) {
  const auto n = Noeuds(u"<quorfont quorcode=\"AB\" quorsup=\"fsCheckAll\" quorsupclr=\"fcRed\" quordtrfr "
                        u"quordtrclr=\"#00FF00\" ffquorcode=\"Z\" ffquorratio=\"rPetit\" ffquorclr=\"fcBlue\" "
                        u"style=\"color: blue; background-color: yellow; vertical-align: bottom\"/>"
                        u"<quorfont quorcode=\"C\" quorsuptxt=\"3\" ffquordtr quorblcds/>");
  auto* g = n[0]->AsInLine();
  TypeInfoChar c = g->GetInfoChar(TypeQuorFontState::efsNormal);
  EXPECT_EQ(c.FCodeChar, u'A');
  EXPECT_EQ(c.InfoSuperposition.Superposition, TypeQuorFontSuperposition::fsCheckAll);
  EXPECT_EQ(c.InfoSuperposition.SuperposClr, TypeQuorFontColor::fcRed);
  EXPECT_EQ(c.InfoSuperposition.SuperposVAlign, taAlignBottom);
  EXPECT_EQ(c.PictoState, TypeQuorFontState::efsNormal);
  EXPECT_TRUE(c.DetourageForce);
  EXPECT_EQ(c.DetourageColor, clLime);
  EXPECT_EQ(c.FontColor, clBlue);
  EXPECT_EQ(c.BkgColor, clYellow);
  ASSERT_EQ(c.FullFrameSuperpositionInfo.size(), 1u);
  EXPECT_EQ(c.FullFrameSuperpositionInfo[0].FFFCodeChar, u'Z');
  EXPECT_EQ(c.FullFrameSuperpositionInfo[0].Ratio, TypeQuorFontRatio::rPetit);
  EXPECT_EQ(c.FullFrameSuperpositionInfo[0].QuorFontColor, TypeQuorFontColor::fcBlue);
  EXPECT_FALSE(c.FullFrameSuperpositionInfo[0].Detoure);
  // Pressed or disabled: the mark takes the base colour, no background.
  c = g->GetInfoChar(TypeQuorFontState::efsDown);
  EXPECT_EQ(c.InfoSuperposition.SuperposClr, TypeQuorFontColor::fcBaseColor);
  EXPECT_EQ(c.PictoState, TypeQuorFontState::efsNormal);
  EXPECT_NE(c.BkgColor, clYellow);
  auto* h = n[1]->AsInLine();
  c = h->GetInfoChar(TypeQuorFontState::efsNormal);
  EXPECT_EQ(c.InfoSuperposition.SuperposText, u"3");
  EXPECT_TRUE(c.AvecRondBlancDessous);
  EXPECT_TRUE(c.FullFrameSuperpositionInfo.empty());
  EXPECT_EQ(c.InfoSuperposition.SuperposVAlign, taAlignTop);
}

// Equal sides make one frame; otherwise each side with a width is its own
// line, on the box narrowed by a pixel at right and bottom.  The outline
// goes round, half its width outside.
TEST_F(QLDrawHTMLNoeuds, TraceDesBordures) {
  struct TCas {
    const char16_t* Style;
    std::vector<std::pair<TPoint, TColor>> Pixels;
  };
  const TColor fond = clWhite;
  const TCas cas[] = {
      {u"border: 1px solid red", {{{10, 10}, clRed}, {{29, 19}, clRed}, {{29, 10}, clRed}, {{20, 15}, fond}, {{30, 20}, fond}}},
      {u"border-left: 2px solid red; border-right: 1px solid blue",
       {{{10, 15}, clRed}, {{29, 15}, clBlue}, {{28, 15}, fond}, {{20, 10}, fond}, {{20, 19}, fond}}},
      {u"border: 1px solid red; border-radius: 6px", {{{10, 10}, fond}, {{20, 10}, clRed}, {{10, 15}, clRed}}},
      {u"outline: 4px solid lime", {{{8, 8}, clLime}, {{31, 21}, clLime}, {{10, 10}, clLime}, {{20, 15}, fond}}},
  };
  for (const TCas& c : cas) {
    TBitmap image(40, 30);
    image.Canvas()->Brush()->SetColor(fond);
    image.Canvas()->FillRect(Rect(0, 0, 40, 30));
    const auto n = Noeuds(String(u"<div style=\"") + c.Style + u"\">x</div>");
    FDoc.FCanvas = image.Canvas();
    n[0]->FRects = {Rect(0, 0, 40, 30), Rect(10, 10, 30, 20)};
    n[0]->DrawBorders();
    FDoc.FCanvas = nullptr;
    for (const auto& [point, couleur] : c.Pixels)
      EXPECT_EQ(image.Pixel(point.X, point.Y), couleur) << U8(c.Style) << " @" << point.X << "," << point.Y;
  }
}

// A field set's frame leaves its legend's width open at mid-height of the
// legend; without a legend it is a plain frame.
TEST_F(QLDrawHTMLNoeuds, CadreDUnGroupe) {
  const TColor fond = clYellow;
  for (const bool avecLegende : {true, false}) {
    TBitmap image(70, 60);
    image.Canvas()->Brush()->SetColor(fond);
    image.Canvas()->FillRect(Rect(0, 0, 70, 60));
    const auto n = Noeuds(avecLegende ? u"<fieldset><legend>l</legend>x</fieldset>" : u"<fieldset>x</fieldset>");
    auto* groupe = n[0]->AsBlock();
    FDoc.FCanvas = image.Canvas();
    groupe->FRects = {Rect(0, 0, 70, 60), Rect(10, 10, 60, 50)};
    if (avecLegende) n[1]->FRects = {Rect(20, 5, 40, 15)};
    groupe->DrawBorders();
    FDoc.FCanvas = nullptr;
    const TColor cadre = groupe->FBorderColors[0];
    const TColor fenetre = FDoc.GetColorWindow();
    std::vector<std::pair<TPoint, TColor>> attendus;
    if (avecLegende)
      attendus = {{{15, 9}, cadre}, {{30, 9}, fond}, {{10, 30}, cadre}, {{60, 30}, cadre}, {{35, 50}, cadre},
                  {{15, 10}, fenetre}, {{50, 10}, fenetre}, {{30, 10}, fond}};
    else
      attendus = {{{10, 10}, cadre}, {{30, 10}, cadre}, {{59, 30}, cadre}, {{30, 11}, fenetre}, {{30, 30}, fond}};
    for (const auto& [point, couleur] : attendus)
      EXPECT_EQ(image.Pixel(point.X, point.Y), couleur) << avecLegende << " @" << point.X << "," << point.Y;
  }
}

// Lengths out of all measure saturate instead of overflowing the sums the
// layout makes of them.
TEST_F(QLDrawHTMLNoeuds, LongueursDemesurees) {
  const auto n = Noeuds(u"<div style=\"margin: 99999999999px; padding: 99999999999pt; width: 99999999999%; "
                        u"line-height: 1e308\" cellpadding=\"99999999999\" border=\"99999999999\">x</div>");
  FDoc.FZoomFactor = 8.0f;
  FDoc.FCnvsFontRatio = 2.0f;
  auto* div = n[0]->AsBlock();
  EXPECT_EQ(div->FMarginPixels[cCoteHaut], cLongueurMax);
  EXPECT_EQ(div->GetLineHeight(20, 6), cLongueurMax);
  EXPECT_EQ(div->GetBoxSize(Rect(0, 0, 300, 200), true).cx, cLongueurMax);
  EXPECT_EQ(div->RealDPISize(div->FCellPadding), cLongueurMax);
  const TRect r = div->GetContentRect(Rect(0, 0, 300, 200), Point(0, 0));
  EXPECT_GT(r.Left, 0);
  EXPECT_GT(r.Top, 0);
}

TEST_F(QLDrawHTMLNoeuds, RechercheDesNomsDeBalise) {
  TypeHtmlBlock b;
  TypeHtmlInLine i;
  EXPECT_TRUE(TagToBlockType(u"blockquote", b));
  EXPECT_EQ(b, TypeHtmlBlock::hbBlockquote);
  EXPECT_FALSE(TagToBlockType(u"DIV", b));
  EXPECT_TRUE(TagToInLineType(u"quorfont", i));
  EXPECT_EQ(i, TypeHtmlInLine::hiQuorFont);
  EXPECT_FALSE(TagToInLineType(u"Span", i));
  EXPECT_FALSE(TagToInLineType(u"body", i));
  EXPECT_FALSE(TagToBlockType(u"body", b));
}

TEST_F(QLDrawHTMLNoeuds, TaillesAuZoomEtAuxPoints) {
  const auto n = Noeuds(u"<div>x</div>");
  auto* div = n[0];
  FDoc.FZoomFactor = 1.5f;
  FDoc.FCnvsFontRatio = 1.0f;
  EXPECT_EQ(div->RealSize(3), 4);
  EXPECT_EQ(div->RealDPISize(3), 4);
  FDoc.FCnvsFontRatio = 1.5f;
  EXPECT_EQ(div->RealDPISize(3), 6);
  EXPECT_EQ(div->SizeOrPercent(0, 50, 301), 150);
  EXPECT_EQ(div->SizeOrPercent(10, 50, 301), 15);
  EXPECT_EQ(div->SizeOrPercent(0, 0, 301), 0);
  THtmlBlock seul;
  EXPECT_EQ(seul.RealSize(7), 7);
}

} // namespace QuorlinTest::QLDrawHTMLNoeudsTest
