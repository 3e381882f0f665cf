// Inline layout on the fixed-metrics canvas: a 15-point font is 20 px high
// there, every character 10 px wide and a line of text 25 px, so a line
// advances by 28 (25 + the 3 px of the tiny spacing).  A piece of text is
// a word with the separators after it: "aa " is 30 px wide.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace QuorlinTest::QLDrawHTMLLignesTest {

using namespace Quorlin;

class QLDrawHTMLLignes : public TEssaiDocumentHtml {
protected:
  // Measured, then drawn, as every control does.
  TRect MesurerPuisDessiner(const TRect& ARect, TypeDrawOptions AOptions = {}) {
    Mesurer(ARect, AOptions);
    return Dessiner(ARect, AOptions);
  }
  std::vector<TPoint> Positions() const {
    std::vector<TPoint> p;
    for (const auto& trace : FCanvas.Traces()) p.push_back(trace.Rect.TopLeft());
    return p;
  }
  // The inline of that kind of that rank in document order.
  THtmlInLine* Inline(TypeHtmlInLine AType, int32_t ARang = 0) const {
    for (THtmlContent* n : FDoc->FlatChildNodes())
      if (THtmlInLine* i = n->AsInLine(); i && i->InLineType() == AType && ARang-- == 0) return i;
    return nullptr;
  }
};

// ---------------------------------------------------------------------------
// Pieces and white space

TEST_F(QLDrawHTMLLignes, UnTexteSeCoupeApresChaqueMotAvecSesSeparateurs) {
  Charger(u"Hello, world.");
  MesurerPuisDessiner(Rect(0, 0, 400, 200), {TypeDrawOption::doViewerMode});
  EXPECT_EQ(Textes(), (std::vector<String>{u"Hello, ", u"world."}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {70, 0}}));
  THtmlInLine* texte = Inline(TypeHtmlInLine::hiText);
  ASSERT_NE(texte, nullptr);
  EXPECT_EQ(texte->TextArray(), (std::vector<String>{u"Hello, ", u"world."}));
  // Each piece's rectangle: its own width, one text line high.
  EXPECT_EQ(texte->Rects(), (std::vector<TRect>{Rect(0, 0, 70, 25), Rect(70, 0, 130, 25)}));
}

// A point inside a word (a file's name, an address) is no place to break
// the line: the word goes whole to the next line; a point that ends a
// sentence still ends its word. The same for a command's option and the
// hyphens in it.
TEST_F(QLDrawHTMLLignes, UnPointDansUnMotNeCoupePasLaLigne) {
  struct TCas {
    const char16_t* Html;
    std::vector<String> Morceaux;
  };
  const TCas cas[] = {
      {u"aa certificat.pem", {u"aa ", u"certificat.pem"}},
      {u"aa 10.17.2.3 b", {u"aa ", u"10.17.2.3 ", u"b"}},
      {u"aa fin. Suite", {u"aa ", u"fin. ", u"Suite"}},
      {u"aa \"D/x.pem\"", {u"aa ", u"\"D/x.pem\""}},
      // A hyphen inside a word ends its first part; an option of a command,
      // its hyphen after a blank, is one word up to the next blank; a dash
      // between blanks stays with the word before it.
      {u"peut-être", {u"peut-", u"être"}},
      {u"x509 -noout -no-verify", {u"x509 ", u"-noout ", u"-no-verify"}},
      {u"aa - bb", {u"aa - ", u"bb"}},
  };
  for (const TCas& c : cas) {
    Charger(c.Html);
    // 12 characters a line: the word with its point does not fit after "aa ".
    MesurerPuisDessiner(Rect(0, 0, 120, 400), {TypeDrawOption::doViewerMode});
    EXPECT_EQ(Textes(), c.Morceaux) << ChaineVersUtf8(c.Html);
    if (String(c.Html) == u"aa certificat.pem")
      EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {0, 28}})) << "the name whole on the next line";
  }
}

TEST_F(QLDrawHTMLLignes, LesBlancsEnDebutDeLigne) {
  struct TCas {
    const char16_t* Html;
    std::vector<String> Textes;
    std::vector<TPoint> Positions;
  };
  const TCas cas[] = {
      // A single space at the start of a line is kept: the word starts one
      // space in.
      {u"<div> ab</div>", {u" ", u"ab"}, {{0, 0}, {10, 0}}},
      // A pre text keeps its leading spaces and breaks at its line breaks.
      {u"<pre>ab\r  cd</pre>", {u"ab", u"  ", u"cd"}, {{0, 0}, {0, 28}, {20, 28}}},
      // A piece that does not fit starts the next line, its blank left
      // behind with the previous word.
      {u"aaaa bbbb", {u"aaaa ", u"bbbb"}, {{0, 0}, {0, 28}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Html));
    Charger(c.Html);
    MesurerPuisDessiner(Rect(0, 0, 60, 400));
    EXPECT_FALSE(Inacheve());
    EXPECT_EQ(Textes(), c.Textes);
    EXPECT_EQ(Positions(), c.Positions);
  }
}

TEST_F(QLDrawHTMLLignes, UnMotPlusLargeQueLaZoneResteEnDebutDeLigne) {
  Charger(u"abcdefghij kl");
  MesurerPuisDessiner(Rect(0, 0, 50, 400));
  EXPECT_FALSE(Inacheve());
  ASSERT_EQ(Textes(), (std::vector<String>{u"abcdefghij ", u"kl"}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {0, 28}}));
  // Cut at the area's edge (DrawText shortens it with an ellipsis), so not
  // fully shown.
  THtmlInLine* texte = Inline(TypeHtmlInLine::hiText);
  ASSERT_NE(texte, nullptr);
  ASSERT_EQ(texte->Rects().size(), 2u);
  EXPECT_EQ(texte->Rects().front().Right, 50 - 10);
  EXPECT_NE(FCanvas.Traces().front().Format & DT_WORD_ELLIPSIS, 0u);
  EXPECT_FALSE(texte->FullyVisible());
}

// With overflow-wrap: anywhere a word wider than the area (a long path)
// goes on as many lines as it needs, each piece within the area, nothing
// cut; a text that may not wrap keeps its word whole.
TEST_F(QLDrawHTMLLignes, UnMotPlusLargeQueLaZoneSeCoupeOuIlLeFaut) {
  struct TCas {
    const char16_t* Html;
    std::vector<String> Textes;
    std::vector<TPoint> Positions;
  };
  const TCas cas[] = {
      // Five characters a line; the blank after the word stays with its
      // last piece, which has room for it.
      {u"<div style=\"overflow-wrap: anywhere\">abcdefghijkl mn</div>",
       {u"abcde", u"fghij", u"kl ", u"mn"},
       {{0, 0}, {0, 28}, {0, 56}, {30, 56}}},
      // After a word, the long one starts its own line; a blank with no
      // room left after the last piece is left out.
      {u"<div style=\"overflow-wrap: anywhere\">ab cdefghijkl <b>mn</b></div>",
       {u"ab ", u"cdefg", u"hijkl", u"mn"},
       {{0, 0}, {0, 28}, {0, 56}, {0, 84}}},
      // Inherited by a span.
      {u"<div style=\"overflow-wrap: anywhere\"><span>abcdefgh</span></div>", {u"abcde", u"fgh"}, {{0, 0}, {0, 28}}},
      // No wrapping at all: the word stays whole on its line.
      {u"<div style=\"overflow-wrap: anywhere; white-space: nowrap\">abcdefghij</div>", {u"abcdefghij"}, {{0, 0}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Html));
    Charger(c.Html);
    MesurerPuisDessiner(Rect(0, 0, 50, 400));
    EXPECT_FALSE(Inacheve());
    EXPECT_EQ(Textes(), c.Textes);
    EXPECT_EQ(Positions(), c.Positions);
  }
  // Every piece drawn within the area and shown whole, also where the
  // long word follows two blanks (a message's "dossier :  /un/chemin"),
  // wherever the line before it ends.
  for (const char16_t* html : {cas[0].Html, u"<div style=\"overflow-wrap: anywhere\">aa  bcdefghijklmnop</div>",
                               u"<div style=\"overflow-wrap: anywhere\">aaa  bcdefghijklmnop</div>",
                               u"<div style=\"overflow-wrap: anywhere\">aaaa  bcdefghijklmnop</div>",
                               u"<div style=\"overflow-wrap: anywhere\">aaaaa  bcdefghijklmnop</div>"}) {
    SCOPED_TRACE(U8(html));
    Charger(html);
    MesurerPuisDessiner(Rect(0, 0, 50, 400));
    for (const auto& trace : FCanvas.Traces()) EXPECT_LE(trace.Rect.Right, 50) << U8(trace.Texte);
    std::string lignes;
    for (size_t i = 0; i < Textes().size(); ++i)
      lignes += U8(Textes()[i]) + "@" + std::to_string(Positions()[i].X) + "," + std::to_string(Positions()[i].Y) + " ";
    THtmlInLine* texte = Inline(TypeHtmlInLine::hiText);
    ASSERT_NE(texte, nullptr);
    EXPECT_TRUE(texte->FullyVisible()) << lignes;
    // No line left empty between them.
    for (size_t i = 1; i < Positions().size(); ++i) EXPECT_LE(Positions()[i].Y - Positions()[i - 1].Y, 28) << lignes;
  }
}

// In a message (overflow-wrap: anywhere) a path is one word, blanks and
// hyphens of its folders' names included: whole on a line where it fits,
// cut after a "/" where it does not.
TEST_F(QLDrawHTMLLignes, UnCheminResteEntierOuSeCoupeApresUneBarre) {
  struct TCas {
    const char16_t* Texte;
    int32_t Largeur;
    std::vector<String> Textes;
    std::vector<TPoint> Positions;
  };
  const TCas cas[] = {
      // Twenty characters a line: the path takes the next one, whole.
      {u"Dans /q/VERSION 2026-0/FR manque.",
       200,
       {u"Dans ", u"/q/VERSION 2026-0/FR ", u"manque."},
       {{0, 0}, {0, 28}, {0, 56}}},
      // Wider than a line: as many folders as fit on each.
      {u"Voir /var/lib/quorlin/VERSION 2026-0/FR/fichier.xcfg",
       200,
       {u"Voir ", u"/var/lib/quorlin/", u"VERSION 2026-0/FR/", u"fichier.xcfg"},
       {{0, 0}, {0, 28}, {0, 56}, {0, 84}}},
      // A folder's name wider than the line is cut where it must.
      {u"/ab/cdefghijklmno/p", 100, {u"/ab/", u"cdefghijkl", u"mno/p"}, {{0, 0}, {0, 28}, {0, 56}}},
      // The path ends at the blank before a word without "/", or at its
      // closing bracket, its opening one kept with it.
      {u"/a/b est absent", 200, {u"/a/b ", u"est ", u"absent"}, {{0, 0}, {50, 0}, {90, 0}}},
      {u"(/a/b c/d) et/ou", 200, {u"(/a/b c/d) ", u"et/ou"}, {{0, 0}, {110, 0}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    Charger(String(u"<div style=\"overflow-wrap: anywhere\">") + c.Texte + u"</div>");
    MesurerPuisDessiner(Rect(0, 0, c.Largeur, 400));
    EXPECT_FALSE(Inacheve());
    EXPECT_EQ(Textes(), c.Textes);
    EXPECT_EQ(Positions(), c.Positions);
    THtmlInLine* texte = Inline(TypeHtmlInLine::hiText);
    ASSERT_NE(texte, nullptr);
    EXPECT_TRUE(texte->FullyVisible());
  }
}

TEST_F(QLDrawHTMLLignes, LaDerniereLignePossibleGardeLeMotQuiNeTientPasPuisLePassageSArrete) {
  Charger(u"aa bb cc");
  MesurerPuisDessiner(Rect(0, 0, 50, 30));
  EXPECT_TRUE(Inacheve());
  // "bb " stays on the only line, cut at the edge; "cc" would start a line
  // that does not fit.
  ASSERT_EQ(Textes(), (std::vector<String>{u"aa ", u"bb "}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {30, 0}}));
  EXPECT_EQ(FCanvas.Traces()[1].Rect.Right, 50);
}

TEST_F(QLDrawHTMLLignes, SansRetourEtDebordementCacheLeTexteSArreteAuBord) {
  Charger(u"<span style=\"white-space: nowrap; overflow: hidden\">aa bb cc dd</span>");
  MesurerPuisDessiner(Rect(0, 0, 50, 400));
  // One line only: the piece at the edge is cut, the rest of the run left
  // out, the line not broken.
  ASSERT_EQ(Textes(), (std::vector<String>{u"aa ", u"bb "}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {30, 0}}));
  EXPECT_EQ(FCanvas.Traces()[1].Rect.Right, 50);
  THtmlInLine* span = Inline(TypeHtmlInLine::hiSpan);
  ASSERT_NE(span, nullptr);
  EXPECT_FALSE(span->FullyVisible());
}

TEST_F(QLDrawHTMLLignes, LeFormatDuTexteSuitSesModesDeRetourEtDeDebordement) {
  struct TCas {
    const char16_t* Style;
    uint32_t Format;
  };
  // The document's own text overflow is the ellipsis.
  const TCas cas[] = {
      {u"", DT_NOCLIP | DT_NOPREFIX | DT_WORD_ELLIPSIS},
      {u"text-overflow: clip", DT_WORDBREAK | DT_NOPREFIX},
      {u"white-space: nowrap", DT_NOCLIP | DT_NOPREFIX},
      {u"white-space: nowrap; overflow: hidden", DT_NOCLIP | DT_NOPREFIX | DT_WORD_ELLIPSIS},
      {u"white-space: nowrap; overflow: hidden; text-overflow: clip", DT_WORDBREAK | DT_NOPREFIX},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Style));
    Charger(String(u"<span style=\"") + c.Style + u"\">ab</span>");
    MesurerPuisDessiner(Rect(0, 0, 400, 400));
    ASSERT_NE(Trace(u"ab"), nullptr);
    EXPECT_EQ(Trace(u"ab")->Format, c.Format);
  }
}

TEST_F(QLDrawHTMLLignes, LeCanevasDeCaptureRecoitLeTexteBrutDeChaqueTexte) {
  TCanvasCapture capture;
  Charger(u"<p>Hello   <b>big</b> world, <i>again</i></p>");
  FDoc->Draw(&capture, Rect(0, 0, 40, 400), {TypeDrawOption::doCalcSize}, FErreurs);
  EXPECT_TRUE(capture.Textes().empty());
  FDoc->Draw(&capture, Rect(0, 0, 40, 400), {}, FErreurs);
  std::vector<String> textes;
  for (const auto& t : capture.Textes()) {
    textes.push_back(t.Texte);
    EXPECT_EQ(t.X, 0);
    EXPECT_EQ(t.Y, 0);
  }
  // Whole runs, not pieces, however narrow the area.
  EXPECT_EQ(textes, (std::vector<String>{u"Hello ", u"big", u" world, ", u"again"}));
}

// ---------------------------------------------------------------------------
// Justification

TEST_F(QLDrawHTMLLignes, UneLigneJustifieeRepartitLEspaceLibreEntreSesMots) {
  struct TCas {
    int32_t Largeur;
    const char16_t* Texte;
    std::vector<int32_t> Gauches;
  };
  const TCas cas[] = {
      // Five words on the first line, 23 px free: 5 px after each word and
      // one more after the first three.  The last line is not spread.
      {173, u"aa bb cc dd ee ff gg", {0, 36, 72, 108, 143, 0, 30}},
      // Three words, 10 px free: 5 and 5; 11 px free: 6 and 5.
      {100, u"aa bb cc dd", {0, 35, 70, 0}},
      {101, u"aa bb cc dd", {0, 36, 71, 0}},
      // A line ended by a break is not spread.
      {173, u"aa bb cc dd<br>ee", {0, 30, 60, 90, 0}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Texte) + " in " + std::to_string(c.Largeur));
    Charger(String(u"<p style=\"text-align: justify\">") + c.Texte + u"</p>");
    MesurerPuisDessiner(Rect(0, 0, c.Largeur, 400));
    EXPECT_FALSE(Inacheve());
    std::vector<int32_t> gauches;
    for (const TPoint& p : Positions()) gauches.push_back(p.X);
    EXPECT_EQ(gauches, c.Gauches);
  }
}

TEST_F(QLDrawHTMLLignes, UneLigneJustifieeSeRedessineALIdentique) {
  Charger(u"<p style=\"text-align: justify\">aa bb cc dd ee ff gg</p>");
  MesurerPuisDessiner(Rect(0, 0, 173, 400));
  const std::vector<TPoint> premiere = Positions();
  FCanvas.Vider();
  FDoc->Draw(&FCanvas, Rect(0, 0, 173, 400), {}, FErreurs);
  EXPECT_EQ(Positions(), premiere);
}

// ---------------------------------------------------------------------------
// Raised, lowered and turned text

TEST_F(QLDrawHTMLLignes, ExposantEtIndiceSeDeplacentDeLInterligneInterne) {
  // In sup and sub the font is one point smaller: 14 points are 19 px, and
  // |font height + text height| = |-19 + 25| = 6.
  Charger(u"a<sup>b</sup>c<br>d");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  ASSERT_NE(Trace(u"b"), nullptr);
  EXPECT_EQ(Trace(u"b")->Police.Height(), -19);
  EXPECT_EQ(Trace(u"b")->Rect.Top, -3);
  EXPECT_EQ(Trace(u"b")->Rect.Height(), 25);
  EXPECT_EQ(Trace(u"d")->Rect.Top, 28);

  Charger(u"a<sub>b</sub>c<br>d");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  ASSERT_NE(Trace(u"b"), nullptr);
  EXPECT_EQ(Trace(u"b")->Rect.Top, 6);
  // The line grows by what the subscript went down.
  EXPECT_EQ(Trace(u"d")->Rect.Top, 31 + 3);
}

TEST_F(QLDrawHTMLLignes, UnTexteTourneDeQuatreVingtDixDegresAvanceDeSaHauteur) {
  Charger(u"<div style=\"transform: rotate(90deg)\">abc</div>");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  const auto* t = Trace(u"abc");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->ParTextOut);
  // Clockwise on screen, from the top right corner of its 25 x 30 box.
  EXPECT_EQ(t->Police.Orientation(), -900);
  EXPECT_EQ(t->Rect.TopLeft(), Point(25, 0));
  THtmlInLine* texte = Inline(TypeHtmlInLine::hiText);
  ASSERT_NE(texte, nullptr);
  EXPECT_EQ(texte->Rects(), (std::vector<TRect>{Rect(0, 0, 25, 30)}));
  // The font is given back unturned.
  EXPECT_EQ(FCanvas.Font()->Orientation(), 0);
}

TEST_F(QLDrawHTMLLignes, UnTexteTourneDansLAutreSensResteDansSaBoite) {
  // -90 degrees is 270: the text rises from the bottom left corner of its
  // 25 x 30 box, never above it.
  for (const char16_t* angle : {u"-90", u"270"}) {
    SCOPED_TRACE(U8(angle));
    Charger(String(u"x<div style=\"transform: rotate(") + angle + u"deg)\">abc</div>");
    MesurerPuisDessiner(Rect(0, 0, 400, 400));
    const auto* t = Trace(u"abc");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Police.Orientation(), -2700);
    EXPECT_EQ(t->Rect.TopLeft(), Point(0, 28 + 30));
    THtmlInLine* texte = Inline(TypeHtmlInLine::hiText, 1);
    ASSERT_NE(texte, nullptr);
    EXPECT_EQ(texte->Rects(), (std::vector<TRect>{Rect(0, 28, 25, 58)}));
  }
}

// ---------------------------------------------------------------------------
// Widgets, pictures and glyphs

TEST_F(QLDrawHTMLLignes, LaLargeurDUnChampSuitSaValeurEtSonMinimum) {
  struct TCas {
    const char16_t* Html;
    int32_t Largeur;
    int32_t Hauteur;
  };
  // "M" is 10 x 25: the smallest field is 50 wide, the smallest button 20;
  // a field is its text + 2 x 3 px, and every box grows by the 1 px pen on
  // each side.
  const TCas cas[] = {
      {u"<input type=\"text\" value=\"abcdefgh\">", 80 + 6 + 2, 27 + 2},
      {u"<input type=\"text\" value=\"abc\">", 50 + 2, 27 + 2},
      {u"<input type=\"text\" size=\"7\">", 70 + 6 + 2, 27 + 2},
      {u"<input type=\"button\" value=\"ok\">", 20 + 6 + 2, 27 + 2},
      // Without caption, a button with a glyph is square.
      {u"<input type=\"button\" quorcode=\"\uE001\">", 27 + 2, 27 + 2},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Html));
    Charger(c.Html);
    MesurerPuisDessiner(Rect(0, 0, 400, 400));
    EXPECT_FALSE(Inacheve());
    THtmlInLine* champ = Inline(TypeHtmlInLine::hiInput);
    ASSERT_NE(champ, nullptr);
    ASSERT_EQ(champ->Rects().size(), 2u);
    EXPECT_EQ(champ->Rects()[0].Width(), c.Largeur);
    EXPECT_EQ(champ->Rects()[0].Height(), c.Hauteur);
  }
}

TEST_F(QLDrawHTMLLignes, CasesBoutonsRadioEtInterrupteursCentresSurLaLigne) {
  struct TCas {
    const char16_t* Type;
    TRect Boite;
  };
  // Centred on the height of "M" (25 px); the switch is that high and
  // twice as wide.
  const TCas cas[] = {
      {u"checkbox", Rect(0, 7, 11, 18)},
      {u"radio", Rect(0, 6, 13, 19)},
      {u"toggleswitch", Rect(0, 0, 50, 25)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Type));
    Charger(String(u"<input type=\"") + c.Type + u"\" checked>ab");
    MesurerPuisDessiner(Rect(0, 0, 400, 400));
    EXPECT_FALSE(Inacheve());
    THtmlInLine* champ = Inline(TypeHtmlInLine::hiInput);
    ASSERT_NE(champ, nullptr);
    ASSERT_EQ(champ->Rects().size(), 2u);
    EXPECT_EQ(champ->Rects()[0], c.Boite);
    // The text follows after the 3 px between components.
    ASSERT_NE(Trace(u"ab"), nullptr);
    EXPECT_EQ(Trace(u"ab")->Rect.Left, c.Boite.Right + 3);
  }
}

TEST_F(QLDrawHTMLLignes, UnChampQuiNePeutPasPasserALaLigneArreteLePassage) {
  Charger(u"abcd<input type=\"text\" value=\"abcdefgh\" style=\"overflow: hidden\">");
  MesurerPuisDessiner(Rect(0, 0, 100, 400));
  EXPECT_TRUE(Inacheve());
  THtmlInLine* champ = Inline(TypeHtmlInLine::hiInput);
  ASSERT_NE(champ, nullptr);
  EXPECT_FALSE(champ->FullyVisible());

  Charger(u"abcd<input type=\"text\" value=\"abcdefgh\">");
  MesurerPuisDessiner(Rect(0, 0, 100, 400));
  EXPECT_FALSE(Inacheve());
  champ = Inline(TypeHtmlInLine::hiInput);
  ASSERT_NE(champ, nullptr);
  // On the next line, at its left edge.
  EXPECT_EQ(champ->Rects()[0].Left, -1);
  EXPECT_GT(champ->Rects()[0].Top, 25);
}

TEST_F(QLDrawHTMLLignes, UneListeDeroulanteNeMontreQueSonTexteEtUneFleche) {
  Charger(u"<select><option>premier</option><option>second</option></select>");
  ASSERT_TRUE(FDoc->PrepareDocument());
  THtmlInLine* liste = Inline(TypeHtmlInLine::hiSelect);
  ASSERT_NE(liste, nullptr);
  liste->SetClearText(u"choix");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  EXPECT_EQ(Textes(), (std::vector<String>{u"choix"}));
  ASSERT_EQ(liste->Rects().size(), 2u);
  // The arrow part is the text height + 2 px wide; the caption part holds
  // the widest option with room for the arrow.
  EXPECT_EQ(liste->Rects()[1].Width(), 25 + 2);
  EXPECT_EQ(liste->Rects()[0].Width(), 1 + 70 + 25);
}

TEST_F(QLDrawHTMLLignes, UneZoneDeTexteEncadreSonTexte) {
  // 5 columns of "M" and 1 row + 2: 50 x 75; the text inside, 6 px and 3 px
  // in.  Its blanks are kept by the parser, and a run of two at the start
  // of its line is dropped.
  Charger(u"<textarea cols=\"5\" rows=\"1\">  ab</textarea>cd");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  EXPECT_FALSE(Inacheve());
  THtmlInLine* zone = Inline(TypeHtmlInLine::hiTextArea);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->Rects(), (std::vector<TRect>{Rect(0, 0, 50, 75)}));
  ASSERT_EQ(Textes(), (std::vector<String>{u"ab", u"cd"}));
  EXPECT_EQ(Positions()[0], Point(6, 3));
  // What follows starts after the box, below its top.
  EXPECT_EQ(Positions()[1], Point(50, 75));
}

TEST_F(QLDrawHTMLLignes, UnGlypheEstUnCarreDeLaHauteurDuTexte) {
  Charger(u"a<quorfont quorcode=\"\uE001\" style=\"margin-left: 4px\">b");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  EXPECT_FALSE(Inacheve());
  THtmlInLine* glyphe = Inline(TypeHtmlInLine::hiQuorFont);
  ASSERT_NE(glyphe, nullptr);
  EXPECT_EQ(glyphe->Rects(), (std::vector<TRect>{Rect(14, 0, 39, 25)}));
  ASSERT_NE(Trace(u"b"), nullptr);
  EXPECT_EQ(Trace(u"b")->Rect.Left, 39);
  // Too narrow for its square: the pass stops there.
  Charger(u"<quorfont quorcode=\"\uE001\">");
  MesurerPuisDessiner(Rect(0, 0, 20, 400));
  EXPECT_TRUE(Inacheve());
}

TEST_F(QLDrawHTMLLignes, UnConteneurReserveSesMargesEtSesRetraits) {
  Charger(u"x<span style=\"margin-left: 10px; padding-left: 5px; padding-right: 7px\">ab</span>cd");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  ASSERT_EQ(Textes(), (std::vector<String>{u"x", u"ab", u"cd"}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{0, 0}, {25, 0}, {52, 0}}));
  // A bordered one records where its frame begins, one line high, and
  // moves the pen 2 px further for its frame.
  Charger(u"x<span style=\"border: 1px solid red\">ab</span>cd");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  THtmlInLine* span = Inline(TypeHtmlInLine::hiSpan);
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(span->FDrawBorderRect, Rect(11, 0, 11, 25));
  ASSERT_NE(Trace(u"cd"), nullptr);
  EXPECT_EQ(Trace(u"cd")->Rect.Left, 11 + 20 + 1 + 2);
}

TEST_F(QLDrawHTMLLignes, LOmbreEstEcriteDecaleeSousLeTexte) {
  Charger(u"<span style=\"text-shadow: 2 3 red\">ab</span>");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  ASSERT_EQ(Textes(), (std::vector<String>{u"ab", u"ab"}));
  EXPECT_EQ(Positions(), (std::vector<TPoint>{{2, 3}, {0, 0}}));
  EXPECT_EQ(FCanvas.Traces()[0].Police.Color(), clRed);
  EXPECT_NE(FCanvas.Traces()[1].Police.Color(), clRed);
}

TEST_F(QLDrawHTMLLignes, UneImage) {
  TBitmap b(40, 30);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(Rect(0, 0, 40, 30));
  const String balise = BaliseImgGraphiqueHtml(&b, ImagePng, Rect(0, 0, 0, 0), u"", u"");
  ASSERT_FALSE(balise.empty());

  Charger(u"ab" + balise + u"cd");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  EXPECT_FALSE(Inacheve());
  THtmlInLine* image = Inline(TypeHtmlInLine::hiImg);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Rects(), (std::vector<TRect>{Rect(20, 0, 60, 30)}));
  // The line is as high as the picture.
  ASSERT_NE(Trace(u"cd"), nullptr);
  EXPECT_EQ(Trace(u"cd")->Rect.Left, 60);

  // Larger than the area: the pass stops before it.
  Charger(u"ab" + balise);
  MesurerPuisDessiner(Rect(0, 0, 30, 400));
  EXPECT_TRUE(Inacheve());
  image = Inline(TypeHtmlInLine::hiImg);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->Rects().empty());

  // A source that names a file shows nothing and takes no room.
  Charger(u"ab<img src=\"image.png\">cd");
  MesurerPuisDessiner(Rect(0, 0, 400, 400));
  EXPECT_FALSE(Inacheve());
  ASSERT_NE(Trace(u"cd"), nullptr);
  EXPECT_EQ(Trace(u"cd")->Rect.Left, 20);
}

TEST_F(QLDrawHTMLLignes, LaRegleCommenceApresUneLigneVide) {
  Charger(u"a<hr>b");
  MesurerPuisDessiner(Rect(0, 0, 200, 400));
  EXPECT_FALSE(Inacheve());
  THtmlInLine* regle = Inline(TypeHtmlInLine::hiHr);
  ASSERT_NE(regle, nullptr);
  ASSERT_EQ(regle->Rects().size(), 1u);
  // Across the area, over the empty line that follows the line of "a".
  EXPECT_EQ(regle->Rects()[0].Left, 0);
  EXPECT_EQ(regle->Rects()[0].Right, 200);
  EXPECT_EQ(regle->Rects()[0].Top, 2 * 28 - 25);
  ASSERT_NE(Trace(u"b"), nullptr);
  EXPECT_GE(Trace(u"b")->Rect.Top, regle->Rects()[0].Bottom);
}

// ---------------------------------------------------------------------------
// On a real canvas

// Where the pixels of a colour lie on one row: first and last column, -1
// when none.
std::pair<int32_t, int32_t> Etendue(const TBitmap& ABitmap, int32_t AY, TColor ACouleur) {
  std::pair<int32_t, int32_t> e{-1, -1};
  for (int32_t x = 0; x < ABitmap.Width(); ++x)
    if (ABitmap.Pixel(x, AY) == ACouleur) {
      if (e.first < 0) e.first = x;
      e.second = x;
    }
  return e;
}

TEST_F(QLDrawHTMLLignes, LaRegleGraveeSEtendSelonSaLargeurEtSesMarges) {
  struct TCas {
    const char16_t* Style;
    int32_t Debut;
    int32_t Fin;
  };
  const TCas cas[] = {
      {u"", 0, 199},
      {u"width: 50px", 75, 124},
      {u"margin-left: 10px", 10, 199},
      {u"margin-right: 20px", 0, 179},
      {u"width: 50px; margin-left: 10px", 10, 59},
      {u"width: 50px; margin-right: 20px", 130, 179},
  };
  const TColor sombre = ColorToRGB(cl3DDkShadow);
  const TColor claire = ColorToRGB(cl3DLight);
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Style));
    TBitmap b(200, 80);
    Charger(String(u"<hr style=\"") + c.Style + u"\">");
    FDoc->Draw(b.Canvas(), Rect(0, 0, 200, 80), {}, FErreurs);
    THtmlInLine* regle = Inline(TypeHtmlInLine::hiHr);
    ASSERT_NE(regle, nullptr);
    ASSERT_EQ(regle->Rects().size(), 1u);
    const TRect r = regle->Rects()[0];
    const int32_t y = r.Top + r.Height() / 2;
    EXPECT_EQ(Etendue(b, y, sombre), std::make_pair(c.Debut, c.Fin));
    // Engraved: a light line under the dark one, after its first pixel.
    EXPECT_EQ(Etendue(b, y + 1, claire), std::make_pair(c.Debut + 1, c.Fin));
  }
}

TEST_F(QLDrawHTMLLignes, UnFondOpaqueNeCouvreQueLeTexte) {
  TBitmap b(200, 40);
  Charger(u"<span style=\"background-color: lime\">ab</span>");
  FDoc->Draw(b.Canvas(), Rect(0, 0, 200, 40), {}, FErreurs);
  TBitmap etalon(1, 1);
  etalon.Canvas()->Font()->SetName(u"Arial");
  etalon.Canvas()->Font()->SetSize(15);
  const int32_t largeur = etalon.Canvas()->TextWidth(u"ab");
  // Over the text's own extent, not the space the piece keeps after it.
  EXPECT_EQ(Etendue(b, 1, clLime), std::make_pair(0, largeur - 1));
}

TEST_F(QLDrawHTMLLignes, ChaqueGenreDeChampSePeintDansSaBoite) {
  struct TCas {
    const char16_t* Genre;
    bool EnImpression;
  };
  // Printing draws without the anti-aliased surface: switches and chips are
  // only painted with it, boxes and buttons by the canvas alone.
  const TCas cas[] = {{u"text", true},  {u"submit", true},        {u"button", true}, {u"checkbox", true},
                      {u"radio", true}, {u"toggleswitch", false}, {u"chips", false}, {u"flat", true}};
  for (const TCas& c : cas)
    for (bool impression : {false, true}) {
      SCOPED_TRACE(U8(c.Genre) + (impression ? " printed" : " on screen"));
      TBitmap b(300, 80);
      Charger(String(u"<input type=\"") + c.Genre + u"\" value=\"Valeur\" checked>");
      FDoc->Draw(b.Canvas(), Rect(0, 0, 300, 80),
                 impression ? TypeDrawOptions{TypeDrawOption::doPrintMode} : TypeDrawOptions{}, FErreurs);
      EXPECT_FALSE(Inacheve());
      THtmlInLine* champ = Inline(TypeHtmlInLine::hiInput);
      ASSERT_NE(champ, nullptr);
      ASSERT_EQ(champ->Rects().size(), 2u);
      const TRect boite = champ->Rects()[0];
      const TColor fond = b.Pixel(299, 79);
      int32_t encre = 0;
      for (int32_t y = std::max(0, boite.Top); y < boite.Bottom; ++y)
        for (int32_t x = std::max(0, boite.Left); x < boite.Right; ++x) encre += b.Pixel(x, y) != fond;
      if (!impression || c.EnImpression) EXPECT_GT(encre, 10);
      else EXPECT_EQ(encre, 0);
    }
}

TEST_F(QLDrawHTMLLignes, UnBoutonSurvoleSeRedessineALaMemePlace) {
  TBitmap b(300, 80);
  Charger(u"ab<input type=\"button\" value=\"ok\">cd");
  FDoc->Draw(b.Canvas(), Rect(0, 0, 300, 80), {}, FErreurs);
  THtmlInLine* bouton = Inline(TypeHtmlInLine::hiInput);
  ASSERT_NE(bouton, nullptr);
  const std::vector<TRect> avant = bouton->Rects();
  ASSERT_EQ(avant.size(), 2u);
  auto pixels = [&]() {
    std::vector<TColor> p;
    for (int32_t y = avant[0].Top; y < avant[0].Bottom; ++y)
      for (int32_t x = avant[0].Left; x < avant[0].Right; ++x) p.push_back(b.Pixel(x, y));
    return p;
  };
  const std::vector<TColor> normal = pixels();
  bouton->Over = true;
  FDoc->ReDrawNode(bouton);
  EXPECT_EQ(bouton->Rects(), avant);
  EXPECT_NE(pixels(), normal);
  bouton->Over = false;
  FDoc->ReDrawNode(bouton);
  EXPECT_EQ(pixels(), normal);
}

} // namespace QuorlinTest::QLDrawHTMLLignesTest
