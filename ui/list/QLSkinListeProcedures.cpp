// The grid's text and background paint procedures: the sizes they share,
// the text engine (with the searched words highlighted), and the capture
// that replaces drawing while the drawing canvas is a capturing one.  The
// columns draw their cells through these procedures, so that the same code
// serves the screen, exports and measuring.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "ui/controls/QLSmartSearchRecherche.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>

namespace Quorlin {

using namespace PeintureListe;

namespace {

// The light blue behind a searched word.
constexpr TColor KCouleurMotTrouve = 0xE6D8AD;

// Decodes the procedures' compact options: 1 asks for a single line, 2 for no ellipsis, so 3 means
// both and 0 neither.
TypeOptionsTexte OptionsTexte(uint8_t AOptions) {
  TypeOptionsTexte r;
  if (AOptions & 1) r.Inclure(otUneLigne);
  if (AOptions & 2) r.Inclure(otSansEllipse);
  return r;
}

// Blank means nothing above the space character, so tabs and line breaks count as blank, and so
// does an empty text.
bool TexteBlanc(const String& ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c <= u' '; });
}

// Every occurrence of every word, as [start, end) ranges of the text.
std::vector<std::pair<size_t, size_t>> Occurrences(const String& ATexte, const std::vector<String>& AMots) {
  std::vector<std::pair<size_t, size_t>> r;
  // The search runs on normalised text while DessinerTexte applies the ranges to the original,
  // which relies on both having the same length, character for character.
  const String texte = NormaliserPourRecherche(ATexte);
  for (const String& m : AMots) {
    const String mot = NormaliserPourRecherche(m);
    // An empty word must be skipped: it would be found at every position and the search below
    // would never move forward.
    if (mot.empty()) continue;
    // The search resumes after the end of a match, so matches of one word do not overlap: "aa" in
    // "aaa" gives the single range [0, 2). Ranges of different words may overlap.
    for (size_t p = texte.find(mot); p != String::npos; p = texte.find(mot, p + mot.size()))
      r.emplace_back(p, p + mot.size());
  }
  return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Sizes

int32_t TQuorlinListe::AuZoom(int32_t AValeur) const { return Zoomer(AValeur); }

int32_t TQuorlinListe::ADimension(int32_t AValeur) const { return ZoomerAuDPI(AValeur); }

int32_t TQuorlinListe::HauteurAvecMarges(int32_t AHauteur) {
  // The drawing font has to be in place before a line is measured.
  AppliquerPoliceDessin();
  const int32_t ligne = GetCanvasDessin()->TextHeight(u"0");
  // Content under two lines gets one margin in all, taller content gets one above and one below.
  // With a line of 20, a height of 39 grows by one Marge4 and a height of 40 by two.
  return AHauteur < 2 * ligne ? AHauteur + Marge4() : AHauteur + 2 * Marge4();
}

int32_t TQuorlinListe::TaillePictoBase() const { return TailleLignes == 0 ? 18 : TailleLignes == 1 ? 22 : 26; }

int32_t TQuorlinListe::TaillePicto() const {
  // The base size is capped at 22, so the tallest row setting, with a base of 26, starts from the
  // same size as the middle one.
  return ADimension(std::min(22, TaillePictoBase()) - ValeurPourDPI(2, CurrentPPI()));
}

int32_t TQuorlinListe::RetraitPicto(int32_t AGenre) const {
  // A kind outside 1 to 3 counts as 0, so kind 5 has only the extra pixel that row sizes other
  // than 0 add.
  const int32_t k = AGenre >= 1 && AGenre <= 3 ? AGenre : 0;
  return ValeurPourDPI(k, CurrentPPI()) + (TailleLignes != 0 ? 1 : 0);
}

// The inset is taken off twice, once for each side.
int32_t TQuorlinListe::TaillePictoInterieur(int32_t AGenre) const { return TaillePicto() - 2 * RetraitPicto(AGenre); }

TRect TQuorlinListe::RectPicto(const TRect& ARect, int32_t AGenre) const {
  const int32_t t = TaillePictoInterieur(AGenre);
  return Bounds(ARect.Left, ARect.Top + RetraitPicto(AGenre), t, t);
}

// ---------------------------------------------------------------------------
// Capture

bool TQuorlinListe::EstEnExport() { return GetCanvasDessin()->Handle() == 0; }

// The mode is read only when the drawing canvas has no handle, so an export canvas left over while
// the grid paints on screen does not count.
bool TQuorlinListe::EstCalculTaille() {
  return EstEnExport() && CanvasExport && CanvasExport->ModeExport() == TModeExport::meCalcSize;
}

bool TQuorlinListe::EstCalculInfoCell() {
  return EstEnExport() && CanvasExport && CanvasExport->ModeExport() == TModeExport::meCalcInfoCell;
}

// The gate of the text procedures. False means a real canvas, and the caller goes on to draw. True
// means the text has been captured, and the caller must return without painting.
bool TQuorlinListe::CaptureTexte(const TRect& ARect, TRect& AResultat, int32_t ADecalage, const String& ATexte,
                                 TFontStyles AStyle, TColor ACouleurTexte, TColor ACouleurFond) {
  AResultat = ARect;
  if (!EstEnExport()) return false;
  TCanvas* c = GetCanvasDessin();
  TSize t;
  if (FRetenuesExport.Actif && CanvasExport && c == CanvasExport.get()) {
    // The lines of an export read the gathered texts alone: neither the
    // colours nor a record of the text are wanted.
    t = CanvasExport->AjouterTexte(ARect.Left + ADecalage, ARect.Top, ATexte);
  } else if (CanvasExport && c == CanvasExport.get()) {
    // Recorded with its font and colours, then gathered for the cell.
    c->Font()->SetStyle(AStyle);
    c->Font()->SetColor(ACouleurTexte);
    c->Brush()->SetColor(ACouleurFond);
    // The qualified call runs the base class's TextOut even if the export canvas overrides it.
    // Blank text is not recorded, yet it is still gathered below, which also supplies the size.
    if (!TexteBlanc(ATexte)) CanvasExport->TCanvasCapture::TextOut(ARect.Left + ADecalage, ARect.Top, ATexte);
    t = CanvasExport->AjouterTexte(ARect.Left + ADecalage, ARect.Top, ATexte);
  } else {
    // A canvas without a handle that is not the export canvas: the text is written to it directly
    // and measured by the canvas itself.
    c->Font()->SetStyle(AStyle);
    c->Font()->SetColor(ACouleurTexte);
    c->Brush()->SetColor(ACouleurFond);
    c->TextOut(ARect.Left + ADecalage, ARect.Top, ATexte);
    t = c->TextExtent(ATexte);
  }
  // The result shrinks to the text: a left edge of 10, an offset of 4 and a width of 30 give 14 to
  // 44. A text without width leaves the whole cell as the result.
  if (t.cx > 0) AResultat = Rect(ARect.Left + ADecalage, ARect.Top, ARect.Left + ADecalage + t.cx, ARect.Top + t.cy);
  return true;
}

bool TQuorlinListe::CaptureTexteXY(int32_t X, int32_t Y, const String& ATexte, TFontStyles AStyle,
                                   TColor ACouleurTexte, TColor ACouleurFond) {
  TRect r;
  // The point is passed as an empty rectangle with no offset, and the area taken by the text is
  // dropped.
  return CaptureTexte(Rect(X, Y, X, Y), r, 0, ATexte, AStyle, ACouleurTexte, ACouleurFond);
}

// ---------------------------------------------------------------------------
// The text engine

void TQuorlinListe::DessinerTexte(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                  int32_t AMarge, TAlignment AHAlign, TVerticalAlignment AVAlign, TFontStyles AStyle,
                                  uint8_t AOptions) {
  TCanvas& c = *GetCanvasDessin();
  // Set before anything is measured, since the style can change both widths and line height.
  c.Font()->SetStyle(AStyle);
  if (TexteBlanc(ATexte)) {
    // A blank text yields an empty rectangle at the top left corner, and nothing is drawn.
    AOut = Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Top);
    return;
  }
  // A canvas handed in from outside (a print) shows no search marks.
  const bool surligner = !MotsRecherche.empty() && !CanvasPeinture;
  const int32_t ligne = c.TextHeight(u"0");
  const int32_t demi = Marge4() / 2;
  TRect r = ARect;
  // Half a margin is taken off above and below if a line still has room. In a tighter cell the
  // full height is kept and the text is centred, whatever alignment was asked for.
  if (HauteurSuffisante(r, demi, ligne)) {
    r.Top += demi;
    r.Bottom -= demi;
  } else {
    AVAlign = taVerticalCenter;
  }
  // AMarge is the indent of left-aligned text only. Centred and right-aligned texts get Marge4 on
  // both sides, unless AMarge is -1, which gives them the full width, as the titles ask.
  if (AHAlign == taLeftJustify) {
    r.Left += AMarge;
    r.Right -= Marge4();
  } else if (AMarge != -1) {
    r.Left += Marge4();
    r.Right -= Marge4();
  }
  // Judged on the height left after the margins: with a line of 16, a height of 31 is a single
  // line and 32 allows several.
  const bool multi = r.Height() >= 2 * ligne;
  // One line high when the cell holds one line: only a taller cell
  // measures how many lines the text takes.
  int32_t h = ligne;
  if (multi) {
    TRect mesure = r;
    c.DrawText(ATexte, mesure, DT_CALCRECT | DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    h = mesure.Height();
    // A text taller than the cell is cut to whole lines, so that no half line counts in the
    // placing: 50 pixels with a line of 16 give 48. The test on ligne avoids a division by zero.
    if (h > r.Height() && ligne > 0) h = r.Height() - r.Height() % ligne;
  }
  // For a cell from 0 to 50 and a text 16 high, the top is 34 when aligned to the bottom and 17
  // when centred.
  const int32_t haut = AVAlign == taAlignBottom    ? r.Bottom - h
                       : AVAlign == taVerticalCenter ? r.Top + (r.Height() - h) / 2
                                                     : r.Top;
  r = Rect(r.Left, haut, r.Right, r.Bottom);
  // Marks are painted character by character on one line, so a tall cell first checks whether the
  // whole text fits on a single line. If it does, it joins the one-line path below. If not, it
  // goes through HTML.
  if (multi && surligner) {
    TRect une = Rect(r.Left, r.Top, r.Right, r.Top);
    c.DrawText(ATexte, une, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (une.Width() <= r.Width()) {
      AOptions = 3;
    } else {
      // Several lines: the HTML engine marks the words.
      const String style = AHAlign == taRightJustify ? u"text-align: right;"
                           : AHAlign == taCenter     ? u"text-align: center;"
                                                     : u"";
      // Encoded before the tags are added, so that a "<" in the text is shown and not read as
      // markup.
      String texte = EncoderTexteHtml(ATexte);
      String html;
      for (size_t i = 0; i < texte.size(); ++i) {
        // A CR followed by LF is skipped and the LF alone makes the break, so the pair gives one
        // line break and not two. A lone CR or LF also gives one.
        if (texte[i] == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') continue;
        if (texte[i] == u'\n' || texte[i] == u'\r')
          html += u"<br />";
        else
          html += texte[i];
      }
      ChargerHtmlTemporaire(u"<div style=\"" + style + u"\">" + html + u"</div>");
      // The scratch document is taken after the load, then given the cell's own font, size and
      // style so that the marked text looks like the unmarked one.
      THtmlDocument& d = *FPeinture->DocumentTemporaire;
      d.SetDefaultFont(c.Font()->Name(), c.Font()->Size(), AStyle);
      d.SetLineSpacing(TypeLineSpacing::lsMemo);
      DessinerDocumentHtml(AOut, r, d, AEtat, nullptr, 2, true);
      return;
    }
  }
  if (!multi) AOptions |= 1;
  if (surligner) {
    const auto plages = Occurrences(ATexte, MotsRecherche);
    // Without a match the text takes the ordinary path at the end, with its options as they stand.
    if (!plages.empty()) {
      const int32_t largeur = c.TextWidth(ATexte);
      const int32_t x0 = AHAlign == taRightJustify ? r.Right - largeur
                         : AHAlign == taCenter     ? r.Left + (r.Width() - largeur) / 2
                                                   : r.Left;
      // The strips behind the characters are opaque, so a clear brush gives no usable colour and
      // the state's background is used. Otherwise the colour the caller filled with is kept.
      const TColor fond = c.Brush()->Style() == bsClear ? CouleurFondEtat(AEtat) : c.Brush()->Color();
      c.Brush()->SetStyle(bsSolid);
      int32_t x = x0;
      for (size_t i = 0; i < ATexte.size(); ++i) {
        const int32_t w = c.TextWidth(StringView(ATexte).substr(i, 1));
        // The end of a range is excluded: a match [2, 5) colours characters 2, 3 and 4.
        const bool trouve = std::any_of(plages.begin(), plages.end(),
                                        [i](const auto& p) { return i >= p.first && i < p.second; });
        c.Brush()->SetColor(trouve ? KCouleurMotTrouve : fond);
        // The character that reaches the right edge has its strip cut there, and the loop stops
        // since nothing further would show.
        if (x + w >= r.Right) {
          c.FillRect(Rect(std::max(x, r.Left), r.Top, r.Right, r.Top + ligne));
          break;
        }
        c.FillRect(Rect(std::max(x, r.Left), r.Top, x + w, r.Top + ligne));
        x += w;
      }
      // The text goes on in one piece after the strips, with a clear brush. Drawn earlier it would
      // be covered, and with a solid brush it would wipe the marks out.
      c.Brush()->SetStyle(bsClear);
      c.TextOut(x0, r.Top, ATexte);
      // The last strip may have left the mark's colour in the brush, so the background is put back
      // for whoever draws next.
      c.Brush()->SetColor(fond);
      AOut = Rect(x0, r.Top, x0 + largeur, r.Top + ligne);
      return;
    }
  }
  // The ordinary path, taken when there is nothing to mark: the helper places the text in the
  // rectangle already reduced and aligned above.
  AOut = DessinerTexteEnPoint(c, r.Left, r.Top, r.Width(), r.Height(), ATexte, AHAlign, AStyle,
                              OptionsTexte(AOptions), clNone);
}

// ---------------------------------------------------------------------------
// Text and background procedures

void TQuorlinListe::DrawStdCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                TAlignment AHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse,
                                TVerticalAlignment AVAlign, int32_t AMarge) {
  // A fixed cell is the fixed procedure's, which the trace names.
  if (AEtat.Contient(TOrvikDrawState::gdFixed)) {
    DrawFixedCell(AOut, ARect, ATexte, AEtat, AHAlign, AStyle, ACouleurTexte, ABrosse, AVAlign);
    return;
  }
  TProcedurePeinture trace(*this, u"DrawStdCell");
  // A margin of -1 stands for the usual one, while any other value is scaled by ADimension. The
  // same result serves the capture and the drawing, so both place the text alike.
  const int32_t m = AMarge == -1 ? Marge4() : ADimension(AMarge);
  // The selection is removed from the state, so an export does not carry the highlight of the row
  // the user happens to be on.
  if (CaptureTexte(ARect, AOut, m, ATexte, AStyle, ACouleurTexte,
                   CouleurFondEtat(Sans(AEtat, TOrvikDrawState::gdSelected))))
    return;
  TCanvas& c = *GetCanvasDessin();
  // A clear brush means the background has already been painted by someone else, so the cell is
  // not filled.
  if (ABrosse == bsClear) {
    c.Brush()->SetStyle(bsClear);
  } else {
    c.Brush()->SetStyle(ABrosse);
    c.Brush()->SetColor(CouleurFondEtat(AEtat));
    c.FillRect(ARect);
  }
  // DessinerTexte sets the font's style but not its colour, so the colour must be set before the
  // call.
  c.Font()->SetColor(CouleurTexteAdaptee(AEtat, ACouleurTexte));
  DessinerTexte(AOut, ARect, ATexte, AEtat, m, AHAlign, AVAlign, AStyle, 2);
}

void TQuorlinListe::DrawFixedCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                  TAlignment AHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse,
                                  TVerticalAlignment AVAlign) {
  TProcedurePeinture trace(*this, u"DrawFixedCell");
  const int32_t m = Marge4();
  // Captured with the background of a cell that cannot be edited and without the selection, even
  // when the cell is editable and would be drawn with its input look on screen.
  if (CaptureTexte(ARect, AOut, m, ATexte, AStyle, ACouleurTexte,
                   CouleurFondEtat(Avec(Sans(AEtat, TOrvikDrawState::gdSelected), TOrvikDrawState::gdNotEditable))))
    return;
  TCanvas& c = *GetCanvasDessin();
  c.Font()->SetColor(CouleurTexteAdaptee(AEtat, ACouleurTexte));
  const TColor fond = CouleurFondEtat(Avec(AEtat, TOrvikDrawState::gdNotEditable));
  if (ABrosse == bsClear) {
    c.Brush()->SetStyle(bsClear);
  } else {
    Remplir(c, ARect, fond);
  }
  // A fixed cell that can be edited gets the input look, with the fixed background as its bands. A
  // clear brush rules that out, because the look fills the cell and would cover what is beneath.
  if (AEtat.Contient(TOrvikDrawState::gdNotEditable) || ABrosse == bsClear)
    DessinerTexte(AOut, ARect, ATexte, AEtat, m, AHAlign, AVAlign, AStyle, 2);
  else
    DessinerAspectEditable(AOut, ARect, ATexte, AEtat, fond, AHAlign, ACouleurTexte, AStyle);
}

void TQuorlinListe::FillStdCell(const TRect& ARect, TListOrvikDrawState AEtat) {
  TProcedurePeinture trace(*this, u"FillStdCell");
  if (EstEnExport()) return;
  TCanvas& c = *GetCanvasDessin();
  // Only the brush style is given back, also when the filling raises; the colour stays that of the
  // state. Without this a caller that had set a clear brush would draw its text on an opaque one.
  const TBrushStyle avant = c.Brush()->Style();
  try {
    Remplir(c, ARect, CouleurFondEtat(AEtat));
  } catch (...) {
    c.Brush()->SetStyle(avant);
    throw;
  }
  c.Brush()->SetStyle(avant);
}

// Tells the caller whether the background is dealt with: false for a cell that is not a total,
// true for a total, even in an export where nothing is painted.
bool TQuorlinListe::DessinerFondTotal(const TypeInfosCell& ACell, const TRect& ARect, TListOrvikDrawState AEtat) {
  if (ACell.FLookCell != TypeLookCell::lcTotal) return false;
  TColor fond = ACell.FCustomBkgColor, texte = clNone;
  // A custom colour of 0 means none was given, and the total's style then decides. The text colour
  // obtained with it is not used here.
  if (fond == 0) CouleursTotal(AEtat, ACell.FTotalStyle, fond, texte);
  if (!EstEnExport()) Remplir(*GetCanvasDessin(), ARect, fond);
  return true;
}

void TQuorlinListe::DrawShadeCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                  TAlignment AHAlign, TFontStyles AStyle, int32_t AMarge) {
  TProcedurePeinture trace(*this, u"DrawShadeCell");
  TCanvas& c = *GetCanvasDessin();
  const int32_t m = AMarge == -1 ? Marge4() : ADimension(AMarge);
  // This procedure receives no colours, so the capture records those the canvas holds at the time
  // of the call.
  if (CaptureTexte(ARect, AOut, m, ATexte, AStyle, c.Font()->Color(), c.Brush()->Color())) return;
  // A selected cell keeps the selection's background and the current text colour. The repetition
  // colours apply to the others, and to all cells when goCellSelect is off.
  if (Options().Contient(TListOption::goCellSelect) && AEtat.Contient(TOrvikDrawState::gdSelected)) {
    FillStdCell(ARect, AEtat);
  } else {
    Remplir(c, ARect, FCouleurFondRepetition);
    c.Font()->SetColor(FCouleurTexteRepetition);
  }
  DessinerTexte(AOut, ARect, ATexte, AEtat, m, AHAlign, taVerticalCenter, AStyle, 2);
}

void TQuorlinListe::DrawStdCumul(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                 int32_t ANiveau, int32_t ANombreNiveaux, TAlignment AHAlign, TFontStyles AStyle,
                                 TColor ACouleurTexte) {
  TProcedurePeinture trace(*this, u"DrawStdCumul");
  // The capture uses the level's colours without the selection, while the drawing below keeps it.
  const TListOrvikDrawState sansSelection = Sans(AEtat, TOrvikDrawState::gdSelected);
  if (CaptureTexte(ARect, AOut, 0, ATexte, AStyle, CouleurTexteNiveau(sansSelection, ANiveau, ANombreNiveaux),
                   CouleurNiveau(sansSelection, ANiveau, ANombreNiveaux)))
    return;
  TCanvas& c = *GetCanvasDessin();
  const TColor fond = CouleurNiveau(AEtat, ANiveau, ANombreNiveaux);
  Remplir(c, ARect, fond);
  // Here 0 means no colour was given and the level chooses, whereas the total procedures use
  // clNone for that.
  c.Font()->SetColor(ACouleurTexte != 0 ? ACouleurTexte : CouleurTexteNiveau(AEtat, ANiveau, ANombreNiveaux));
  c.Font()->SetStyle(AStyle);
  // The background is already filled at this point, so an empty text still shows its level. The
  // result has no width but keeps the cell's height.
  if (ATexte.empty()) {
    AOut = VideAGauche(ARect);
    return;
  }
  // The background is painted, so the text is laid over it with a clear brush. The level's colour
  // is put back in the brush afterwards.
  c.Brush()->SetStyle(bsClear);
  DessinerTexte(AOut, ARect, ATexte, {}, Marge4(), AHAlign, taVerticalCenter, AStyle, 3);
  c.Brush()->SetColor(fond);
}

// Gives a cell the look of an input field: the input colour in the middle and a band of the
// caller's colour above and below. It does its own capture, so a procedure that only computes
// colours can call it directly.
void TQuorlinListe::DessinerAspectEditable(TRect& AOut, const TRect& ARect, const String& ATexte,
                                           TListOrvikDrawState AEtat, TColor ABande, TAlignment AHAlign,
                                           TColor ACouleurTexte, TFontStyles AStyle) {
  const int32_t m = Marge4();
  if (CaptureTexte(ARect, AOut, m, ATexte, AStyle, ACouleurTexte, ABande)) return;
  TCanvas& c = *GetCanvasDessin();
  if (AEtat.Contient(TOrvikDrawState::gdSelected)) {
    Remplir(c, ARect, FCouleurSelection);
  } else {
    // The whole cell is filled first and the bands are laid on top. With a margin of 4, a cell
    // from 0 to 24 keeps the input colour from 4 to 20. A selected cell is filled in one colour
    // and has no bands.
    Remplir(c, ARect, GetCouleurFondSaisie(false));
    Remplir(c, Rect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + m), ABande);
    Remplir(c, Rect(ARect.Left, ARect.Bottom - m, ARect.Right, ARect.Bottom), ABande);
  }
  if (ATexte.empty()) {
    AOut = VideAGauche(ARect);
    return;
  }
  c.Font()->SetColor(CouleurTexteAdaptee(AEtat, ACouleurTexte));
  c.Brush()->SetStyle(bsClear);
  DessinerTexte(AOut, ARect, ATexte, AEtat, m, AHAlign, taVerticalCenter, AStyle, 2);
}

void TQuorlinListe::DrawEditableCumul(TRect& AOut, const TRect& ARect, const String& ATexte,
                                      TListOrvikDrawState AEtat, TAlignment AHAlign, int32_t ANiveau,
                                      int32_t ANombreNiveaux, TFontStyles AStyle) {
  TProcedurePeinture trace(*this, u"DrawEditableCumul");
  // The level's colour becomes the two bands. The capture takes place inside the call, while this
  // procedure's name is still in the trace.
  DessinerAspectEditable(AOut, ARect, ATexte, AEtat, CouleurNiveau(AEtat, ANiveau, ANombreNiveaux), AHAlign,
                         CouleurTexteAdaptee(AEtat, clBlack), AStyle);
}

void TQuorlinListe::DrawTotalCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                                  TAlignment AHAlign, TypeTotalStyle ATotal, TFontStyles AStyle, TColor ACouleurTexte,
                                  TVerticalAlignment AVAlign) {
  TProcedurePeinture trace(*this, u"DrawTotalCell");
  const int32_t m = Marge4();
  TColor fond = clNone, texte = clNone;
  // The colours are settled before the capture, so an export records the same ones as the screen.
  // A caller's text colour replaces the style's unless it is clNone.
  CouleursTotal(AEtat, ATotal, fond, texte);
  if (ACouleurTexte != clNone) texte = ACouleurTexte;
  if (CaptureTexte(ARect, AOut, m, ATexte, AStyle, texte, fond)) return;
  TCanvas& c = *GetCanvasDessin();
  Remplir(c, ARect, fond);
  c.Font()->SetColor(texte);
  DessinerTexte(AOut, ARect, ATexte, AEtat, m, AHAlign, AVAlign, AStyle, 2);
}

void TQuorlinListe::DrawEditableTotalCell(TRect& AOut, const TRect& ARect, const String& ATexte,
                                          TListOrvikDrawState AEtat, TAlignment AHAlign, TypeTotalStyle ATotal,
                                          TFontStyles AStyle, TColor ACouleurTexte) {
  TProcedurePeinture trace(*this, u"DrawEditableTotalCell");
  // The total's background is used for the bands alone.
  TColor bande = clNone, texte = clNone;
  CouleursTotal(AEtat, ATotal, bande, texte);
  // The middle is light whatever the total's style: its own text colour
  // would not read there.
  const TColor couleur = ACouleurTexte == clNone ? CouleurTexteAdaptee(AEtat, clNone) : ACouleurTexte;
  DessinerAspectEditable(AOut, ARect, ATexte, AEtat, bande, AHAlign, couleur, AStyle);
}

void TQuorlinListe::DrawDeactivatedCell(const TRect& ARect) {
  TProcedurePeinture trace(*this, u"DrawDeactivatedCell");
  if (EstEnExport()) return;
  TCanvas& c = *GetCanvasDessin();
  Remplir(c, ARect, CouleurFondEtat({TOrvikDrawState::gdDeactivate}));
  c.Pen()->SetColor(FCouleurLignes);
  c.Pen()->SetWidth(1);
  const int32_t cx = ARect.Left + ARect.Width() / 2, cy = ARect.Top + ARect.Height() / 2;
  c.MoveTo(cx - 4, cy);
  // LineTo leaves its end point undrawn, so the dash is 8 pixels long in an even width and 9 in an
  // odd one, which centres it exactly. A width of 20 draws pixels 6 to 13, and 21 draws 6 to 14,
  // with 6 free on each side.
  c.LineTo(ARect.Width() % 2 == 0 ? cx + 4 : cx + 5, cy);
}

void TQuorlinListe::DrawTitleExt(TRect& AOut, const TRect& ARect, const String& ATexte, TColor ACadre,
                                 TAlignment AHAlign, TVerticalAlignment AVAlign, bool ARempli, TColor ACouleurTexte,
                                 TColor ACouleurFond, TFontStyles AStyle) {
  TProcedurePeinture trace(*this, u"DrawTitleExt");
  // The title font must be set first, since both the capture and the drawing measure with the
  // canvas's current font.
  AppliquerPoliceTitre();
  // An export receives titles in bold and in the grid's title colours, whatever colours and style
  // the caller passed.
  if (CaptureTexte(ARect, AOut, Marge4(), ATexte, {fsBold}, FCouleurTexteTitre, FCouleurFondTitre)) return;
  TCanvas& c = *GetCanvasDessin();
  TRect r = ARect;
  if (ARempli) {
    const TColor fond = ACouleurFond == clNone ? FCouleurFondTitre : ACouleurFond;
    Remplir(c, r, fond);
    if (ACadre != clNone) {
      // The frame stands 2 pixels inside the filled cell and the text 2 pixels further in: for a
      // width of 100, the frame runs from 2 to 98 and the text area from 4 to 96.
      r.Inflate(-2, -2);
      c.Pen()->SetColor(ACadre);
      c.Pen()->SetWidth(1);
      c.Rectangle(r);
      r.Inflate(-2, -2);
    }
    if (!ATexte.empty()) {
      c.Font()->SetColor(ACouleurTexte == clNone ? FCouleurTexteTitre : ACouleurTexte);
      DessinerTexte(AOut, r, ATexte, {TOrvikDrawState::gdFixed}, -1, AHAlign, AVAlign, AStyle, 0);
      return;
    }
  } else {
    // The frame is built by nested fills: the outer pixel in ACadre, the next in the title frame's
    // colour, and the title background over the rest. Each fill covers the inside of the one
    // before, so the order matters.
    if (ACadre != clNone) {
      c.Pen()->SetColor(ACadre);
      c.Pen()->SetWidth(1);
      c.Brush()->SetStyle(bsSolid);
      c.Brush()->SetColor(ACadre);
      c.Rectangle(r);
      r.Inflate(-1, -1);
      Remplir(c, r, FCouleurCadreTitre);
      r.Inflate(-1, -1);
    }
    Remplir(c, r, FCouleurFondTitre);
    if (!ATexte.empty()) {
      // Without the filled look, the caller's colours and style are set aside for the grid's title
      // colour and bold.
      c.Font()->SetColor(FCouleurTexteTitre);
      DessinerTexte(AOut, r, ATexte, {TOrvikDrawState::gdFixed}, -1, AHAlign, AVAlign, {fsBold}, 0);
      return;
    }
  }
  // Reached when the title has no text: the background and frame are drawn, and the result is an
  // empty rectangle on the left.
  AOut = VideAGauche(ARect);
}

void TQuorlinListe::DrawTitle(TRect& AOut, const TRect& ARect, const String& ALong, const String& ACourt,
                              bool ARempli, TColor ACadre, TColor ACouleurTexte, TColor ACouleurFond,
                              TFontStyles AStyle) {
  TProcedurePeinture trace(*this, u"DrawTitle");
  String titre = ALong;
  if (!ACourt.empty()) {
    // The long title has to be measured in the title font to know whether it fits.
    AppliquerPoliceTitre();
    TCanvas& c = *GetCanvasDessin();
    const TSize t = c.TextExtent(ALong);
    const bool calcul = EstCalculTaille();
    // While sizes are being computed, a grid whose columns cannot be resized counts the long
    // title, as the user could not widen the column later. A resizable one counts the short title.
    // When painting, a long title 120 wide in a cell of 80 gives way to the short one.
    if (calcul && !Options().Contient(TListOption::goColSizing) && !ALong.empty())
      titre = ALong;
    else if (t.cy > ARect.Height() || t.cx > ARect.Width() || calcul)
      titre = ACourt;
  }
  DrawTitleExt(AOut, ARect, titre, ACadre, taCenter, taVerticalCenter, ARempli, ACouleurTexte, ACouleurFond, AStyle);
}

} // namespace Quorlin
