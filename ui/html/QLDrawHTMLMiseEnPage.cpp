// The layout pass of a document: the entry point Draw, the flow state (a
// pen that moves right along a line and down from line to line), the
// dispatch to the routine of each node kind, line breaks, fonts and
// colours, the bottom and page checks, the redrawing of one node, and the
// drawing services the node kinds share.
#include "ui/html/QLDrawHTML.h"

#include "foundation/Temps.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace QLDrawHTMLMiseEnPage {

// Nodes nested deeper than this are not laid out: each level of markup
// costs the layout a few calls on the stack.
constexpr int32_t ProfondeurMax = 200;

// The light link colour of markup written for a light background.
constexpr TColor CouleurLienClaire = 0x00D25214;

// The canvas state a pass changes and puts back.
struct TEtatCanevas {
  TColor CouleurPolice = clNone;
  TColor CouleurPinceau = clNone;
  TColor CouleurCrayon = clNone;
  TPenStyle StyleCrayon = psSolid;
  int32_t LargeurCrayon = 1;
  int32_t TaillePolice = 0;
  String NomPolice;
  TFontStyles StylePolice;

  explicit TEtatCanevas(TCanvas& ACanvas)
      : CouleurPolice(ACanvas.Font()->Color()), CouleurPinceau(ACanvas.Brush()->Color()),
        CouleurCrayon(ACanvas.Pen()->Color()), StyleCrayon(ACanvas.Pen()->Style()),
        LargeurCrayon(ACanvas.Pen()->Width()), TaillePolice(ACanvas.Font()->Size()), NomPolice(ACanvas.Font()->Name()),
        StylePolice(ACanvas.Font()->Style()) {}

  // Font and pen width are left to RestaurerPolice, because Draw still needs the font after the
  // colours are back: its last step may ask LineHeight for the height of an unfinished line.
  void RestaurerCouleurs(TCanvas& ACanvas) const {
    ACanvas.Font()->SetColor(CouleurPolice);
    ACanvas.Brush()->SetColor(CouleurPinceau);
    ACanvas.Pen()->SetColor(CouleurCrayon);
    ACanvas.Pen()->SetStyle(StyleCrayon);
  }
  void RestaurerPolice(TCanvas& ACanvas) const {
    ACanvas.Font()->SetSize(TaillePolice);
    ACanvas.Font()->SetName(NomPolice);
    ACanvas.Font()->SetStyle(StylePolice);
    ACanvas.Pen()->SetWidth(LargeurCrayon);
  }
};

bool EstBlocDeType(THtmlContent* AHC, TypeHtmlsBlock ATypes) { return THtmlDocument::TestBlockType(AHC, ATypes); }

// The flow a box is laid out from, kept while it is measured ahead of its
// drawing and given back before it is drawn.
THtmlDocument::TypeEtatFlux EtatFlux(const THtmlDocument& ADoc) {
  // The order must follow the fields of TypeEtatFlux, since the values are matched by position. A
  // flow field added there has to be added here and in RestaurerFlux too, or a box measured first
  // would be drawn from a different state.
  return {ADoc.FLineSize,    ADoc.FIncreaseLineInputTop, ADoc.FIncreaseLineInputBottom, ADoc.FFirstOfTheLine,
          ADoc.FTextHappened, ADoc.FIgnoreSpace,         ADoc.FLastBlock,               ADoc.FLiCounter};
}

void RestaurerFlux(THtmlDocument& ADoc, const THtmlDocument::TypeEtatFlux& AFlux) {
  ADoc.FLineSize = AFlux.LineSize;
  ADoc.FIncreaseLineInputTop = AFlux.IncreaseLineInputTop;
  ADoc.FIncreaseLineInputBottom = AFlux.IncreaseLineInputBottom;
  ADoc.FFirstOfTheLine = AFlux.FirstOfTheLine;
  ADoc.FTextHappened = AFlux.TextHappened;
  ADoc.FIgnoreSpace = AFlux.IgnoreSpace;
  ADoc.FLastBlock = AFlux.LastBlock;
  ADoc.FLiCounter = AFlux.LiCounter;
}

} // namespace QLDrawHTMLMiseEnPage

using namespace QLDrawHTMLMiseEnPage;

// ---------------------------------------------------------------------------
// Properties

int32_t THtmlDocument::DocMargin() { return FDocMargin == -1 ? RealDPISize(3) : RealDPISize(FDocMargin); }

// Values outside 0.25 to 8 leave the zoom as it was, and the negated test also turns NaN away. A
// value within 0.1 of a whole number snaps to it: 1.95 becomes 2, while 1.25 stays 1.25.
void THtmlDocument::SetZoomFactor(float A) {
  if (!(A >= 0.25f && A <= 8.0f)) return;
  const float entier = std::round(A);
  FZoomFactor = std::fabs(A - entier) < 0.1f ? entier : A;
}

void THtmlDocument::SetPagesHeights(const std::vector<int32_t>& A) { FPagesHeights = A; }

bool THtmlDocument::IsDrawing() const { return !FDrawOptions.Contient(TypeDrawOption::doCalcSize); }

// FGraphics exists only while Draw or ReDrawNode is at work, so outside them the drawing
// primitives fall back to the plain canvas.
bool THtmlDocument::UseGdiPlus() const { return !FDrawOptions.Contient(TypeDrawOption::doPrintMode) && FGraphics; }

// The ratio is relative to 96 dots per inch: 144 gives 1.5. Printing takes the resolution of the
// canvas font, and without a canvas the former ratio is kept.
void THtmlDocument::UpdateFontRatio() {
  if (FDrawOptions.Contient(TypeDrawOption::doPrintMode)) {
    if (FCanvas) FCnvsFontRatio = static_cast<float>(FCanvas->Font()->PixelsPerInch() / 96.0);
  } else
    FCnvsFontRatio = static_cast<float>(GetDPICourant() / 96.0);
}

// The page heights go too, so a measuring pass or a single-page drawing, which both come through
// here from InitPass, drops them. They have to be set again before pages are drawn.
void THtmlDocument::ResetPages() {
  FLastPageY = 0;
  FPageIndex = 0;
  FSumTopPages = 0;
  FMPOptions = {};
  FPagesHeights.clear();
}

// ---------------------------------------------------------------------------
// The pass

TRect THtmlDocument::Draw(TCanvas* ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors) {
  TCanvas& canvas = *ACanvas;
  const TEtatCanevas etat(canvas);
  FCanvas = ACanvas;
  AErrors = {};
  const int64_t debut = TickCountMs();

  TRect resultat = ARect;
  // Until the layout has run the result has no height, which is what the caller gets when the
  // document can't be prepared.
  resultat.Bottom = resultat.Top;
  FDrawOptions = AOptions;
  FDestRect = ARect;
  FLoaded = false;
  FPageBreak = false;
  FSizeOverflow = false;
  UpdateFontRatio();

  if (!DocumentReady()) {
    try {
      PrepareDocument();
    } catch (const std::exception&) {
      // The failure is only reported: the background is still painted below, and the pass then
      // ends with an empty result.
      AErrors.Inclure(TypeDrawError::deNotFinished);
    }
  }

  if (!FDrawOptions.Contient(TypeDrawOption::doCalcSize)) {
    if (!FDrawOptions.Contient(TypeDrawOption::doDoNotEraseBkg)) {
      if (ColorBack() == clNone || canvas.Brush()->Style() == bsClear)
        SetBrushColor(GetColorWindow());
      else
        SetBrushColor(ColorBack());
      canvas.FillRect(ARect);
    }
    if (FOnBackgroundReady) FOnBackgroundReady(this, ACanvas, ARect);
    canvas.Brush()->SetStyle(bsClear);
  }

  if (!DocumentReady()) {
    etat.RestaurerCouleurs(canvas);
    etat.RestaurerPolice(canvas);
    return resultat;
  }

  // The background above was filled over the whole of ARect; from here on FDestRect is the area
  // inside the margins, and the right and bottom margins are added back to the result at the end.
  const int32_t marge = DocMargin();
  FDestRect.Left += marge;
  FDestRect.Top += marge;
  FDestRect.Right -= marge;
  FDestRect.Bottom -= marge;
  TPoint pos = FDestRect.TopLeft();
  FSuggestedCuts.clear();
  // Both rectangles start empty at the pen. After the walk the first gets the full width and
  // height of the document, the second the width and height really used.
  FRects.assign(2, TRect{pos.X, pos.Y, pos.X, pos.Y});
  FGraphics = CreerGPGraphics(canvas);
  int32_t maxX = 0;
  ResetLine();

  // The canvas is put back and the surface freed whatever ends the pass.
  auto terminer = [&] {
    // NeedsBackground switches doCalcSize on until PaintBackground removes it. An exception
    // between the two would leave it on, and the tests on FDrawOptions after the walk would then
    // take a drawing for a measure.
    FDrawOptions = AOptions;
    etat.RestaurerCouleurs(canvas);
    FGraphics.reset();
  };
  try {
    // What InitPass throws leaves Draw, since it is outside the inner try. A page break thrown
    // during the walk is the normal end of a page, and is reported as deNotFinished so that the
    // caller can ask for the next one.
    InitPass(pos);
    try {
      if (!DrawChildren(this, FDestRect, pos, maxX)) AErrors.Inclure(TypeDrawError::deNotFinished);
    } catch (const EMultiPageException&) {
      AErrors.Inclure(TypeDrawError::deNotFinished);
    }
  } catch (...) {
    terminer();
    etat.RestaurerPolice(canvas);
    throw;
  }
  terminer();

  resultat.Bottom = std::max(pos.Y, FCurrentCut) + marge;
  // A pen still to the right of the margin means that the last line was never closed by NewLine,
  // so its height is not in pos.Y yet. With pos.Y at 100, a margin of 3 and a line of 16, the
  // bottom is 119.
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages) && pos.X > FDestRect.Left) resultat.Bottom += LineHeight();
  if (maxX == 0) maxX = pos.X > FDestRect.Left && resultat.Bottom > FDestRect.Bottom ? pos.X : FDestRect.Left;
  resultat.Right = maxX + marge;

  FRects[0].Right = FDestRect.Right;
  FRects[0].Bottom = resultat.Bottom;
  FRects[1].Right = resultat.Right;
  FRects[1].Bottom = pos.Y;
  FDrawingTime = static_cast<TDateTime>(TickCountMs() - debut) / MsParJour;
  FLoaded = !FDrawOptions.Contient(TypeDrawOption::doCalcSize);
  // Kept for last because LineHeight above may apply a node's font again.
  etat.RestaurerPolice(canvas);
  return resultat;
}

void THtmlDocument::InitPass(TPoint& APos) {
  ++FNumeroPasse;
  FProfondeur = 0;
  FCurrentCut = 0;
  FLiIndent = 0;
  // A zero height makes the next ApplyNodeStyle set the font and measure it again, even if the
  // canvas font already looks right.
  FCurrTxtSize.cy = 0;
  FCurrContent = nullptr;
  FLastBlock = nullptr;
  FCurrentUlOl = nullptr;
  FCurrInline = nullptr;
  FFullyVisible = true;
  // A node the pass doesn't reach is left with no rectangles, and ReDrawNode then ignores it.
  for (THtmlContent* n : FFlatChildNodes) {
    n->FRects.clear();
    n->FDrawBorderRect = TRect{};
    n->FFullyVisible = true;
  }
  // The canvas font serves as the document's default only while none is set. Once taken it is kept
  // for later passes, whatever font their canvas has.
  if (FftName.empty()) FftName = FCanvas->Font()->Name();
  if (FftSize == 0) FftSize = FCanvas->Font()->Size();

  const bool mesure = FDrawOptions.Contient(TypeDrawOption::doCalcSize);
  if (FDrawOptions.Contient(TypeDrawOption::doMultiPages) && !mesure) {
    if (FLastPageY <= 0) {
      FLastPageY = 0;
      FPageIndex = 0;
      FSumTopPages = FDestRect.Top;
      if (FPagesHeights.empty())
        throw EMultiPageException(
            u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
    } else if (FLastPageY >= 65535)
      throw EContentException(Res(QLDrawHTML_RS_ErrorPrintOverflow));
    else {
      // Each page lays the document out again from its start, with the pen raised so that the last
      // cut lands at the top. With Top at 10 and a first page cut at 900, page two starts at 10 +
      // 10 - 900 = -880: what stood at 900 is now at 10. FSumTopPages gains one Top per page
      // because every cut is counted from the canvas origin, not from Top.
      APos.Y = FDestRect.Top + FSumTopPages - FLastPageY;
      FSumTopPages += FDestRect.Top;
    }
    return;
  }
  // A multi-page measure cuts pages of the destination's height.
  if (FDrawOptions.Contient(TypeDrawOption::doMultiPages)) FPageSize = FDestRect.Height();
  // Only a multi-page drawing returned above, as it needs the page position and heights that this
  // call clears.
  ResetPages();
  if (mesure)
    FDestRect.Bottom = FDestRect.Top + 65535;
  else
    FPageSize = 0;
}

// Returns false when the content ran out of room, which stops the walk of the containers above as
// well. A clipped child is the exception: its overflow is cut off, so its siblings still follow.
bool THtmlDocument::DrawChildren(THtmlContent* AContainer, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  if (ARect.Width() <= 0) return AContainer->IsClipped();
  // The sizes measured below for the document, such as the width of an M, depend on this font
  // being in place.
  ApplyNodeStyle(AContainer);
  FIgnoreSpace = true;
  if (AContainer == this) {
    const TSize m = FCanvas->TextExtent(u"M");
    FDefaultCharHeight = m.cy;
    FMinInputWidth = 5 * m.cx;
    FMinButtonWidth = 2 * m.cx;
    // Indexed by the value of FLineSpacing, so the order of the entries must follow that
    // enumeration. The pixels are scaled to the screen afterwards.
    static constexpr int32_t Espacements[] = {3, 6, 12, 0};
    FLineSpacingPx = RealDPISize(Espacements[static_cast<int32_t>(FLineSpacing)]);
    FComponentSpace = RealDPISize(3);
    FInputPadding = RealDPISize(1);
    FButtonSpace = m.cy;
  }
  bool resultat = true;
  // A copy: a node kind never changes the list it is walked from, but the
  // walk must not depend on it.
  const std::vector<THtmlContent*> enfants = AContainer->FChildNodes.Vecteur();
  for (THtmlContent* enfant : enfants) {
    resultat = DrawNode(enfant, ARect, APos, AMaxX, false);
    AMaxX = std::max(AMaxX, APos.X);
    if (!resultat) {
      if (enfant->IsClipped()) {
        resultat = true;
        continue;
      }
      MarkNotFullyVisible(AContainer);
      return false;
    }
  }
  return resultat;
}

// Lays out one node at the pen and moves the pen past it. ANoAlign is set when a single node is
// redrawn: its saved position already includes the line offset, which must not be added twice.
bool THtmlDocument::DrawNode(THtmlContent* AHC, const TRect& ARect, TPoint& APos, int32_t& AMaxX, bool ANoAlign) {
  if (FProfondeur >= ProfondeurMax) return false;
  // The destructor brings the depth down on every way out, including the exception that ends a
  // page.
  struct TNiveau {
    int32_t& Profondeur;
    explicit TNiveau(int32_t& A) : Profondeur(++A) {}
    ~TNiveau() { --Profondeur; }
  } niveau(FProfondeur);
  // Saved for ReDrawNode. A measure must not touch these values, as its positions and flow need
  // not be those the node was last drawn with.
  if (IsDrawing()) {
    AHC->FBckUpTopLeftPos = APos;
    AHC->FBckUpDrawingRect = ARect;
    AHC->FBckUpLineSize = FLineSize;
    AHC->FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    AHC->FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    AHC->FBckUpBrushColor = FCurrentBkgColor;
    AHC->FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  // A hidden node counts as laid out, so its siblings go on.
  if (AHC->Hidden()) return true;

  if (THtmlBlock* bloc = AHC->AsBlock()) {
    // A page break thrown out of EndLineInBlock or ParagraphBreak leaves the flag set, so each
    // layout of the block clears it first.
    bloc->FEndingBlock = false;
    FIgnoreSpace = true;
    ApplyNodeStyle(bloc);
    if (CheckBottom(APos.Y, APos.Y, ARect)) return false;
    if (bloc->FDrawFunc && !ANoAlign) {
      // The aligned block whose line is interrupted by this one. That line has to be recorded when
      // measuring, and the line that resumes after this block needs an offset of its own when
      // drawing.
      THtmlBlock* blocPrecedent = FCurrInline && FCurrInline->IsHAligned() ? FCurrInline->ParentBlock() : nullptr;
      if (IsDrawing()) {
        if (bloc->IsHAligned()) {
          // Line offsets depend on the width. If it is the same as when the lines were recorded,
          // for example by a preceding measuring pass, they are only rewound to the first line;
          // otherwise the block is measured again.
          if (bloc->FBkpLinesRect.Width() == ARect.Width() && bloc->FLinesInfo) {
            bloc->ResetLinesInfo();
            bloc->FLinesIndex = 0;
            bloc->FOffsetNextInline = true;
          } else {
            bloc->InitLinesInfo();
            bloc->FBkpLinesRect = ARect;
            // Measured once first, so that the offset of every line is known
            // before it is drawn; the flow is the drawing's again after.
            const TypeDrawOptions options = FDrawOptions;
            const TypeEtatFlux flux = EtatFlux(*this);
            FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
            FCurrInline = nullptr;
            // The measure runs on copies of the pen and of the widest position, so the drawing
            // starts where the block really begins.
            TPoint posMesure = APos;
            int32_t maxMesure = AMaxX;
            try {
              // Each call goes through a local copy of the node's function: GCC 12's dynamic-type
              // instrumentation loses the node's address when the pointer is read through it.
              const TDrawHbNodeFunc dessiner = bloc->FDrawFunc;
              (this->*dessiner)(bloc, ARect, posMesure, maxMesure);
            } catch (const std::exception&) {
            }
            FDrawOptions = options;
            FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
            RestaurerFlux(*this, flux);
            ApplyNodeStyle(bloc);
          }
        }
        if (blocPrecedent) blocPrecedent->FOffsetNextInline = true;
      } else if (bloc->IsHAligned()) {
        bloc->InitLinesInfo();
        bloc->FBkpLinesRect = ARect;
      } else if (blocPrecedent)
        blocPrecedent->AddLineInfo(FCurrInline, ARect, APos);
    }
    // Otherwise a line break at the start of this block would be counted as a line of the inline
    // node that came before it.
    FCurrInline = nullptr;
    const TDrawHbNodeFunc dessinerBloc = bloc->FDrawFunc;
    const bool resultat = dessinerBloc ? (this->*dessinerBloc)(bloc, ARect, APos, AMaxX) : true;
    FLastBlock = bloc;
    // The children have left their own font and colours on the canvas. The line is reset after
    // this call because applying a style also raises FLineSize.
    ApplyNodeStyle(bloc);
    ResetLine();
    return resultat;
  }

  THtmlInLine* enLigne = AHC->AsInLine();
  // A line break or rule takes on no style here, so it neither changes the current font nor raises
  // the height of the line it ends.
  const bool sautOuRegle = enLigne->FInLineType == TypeHtmlInLine::hiBr || enLigne->FInLineType == TypeHtmlInLine::hiHr;
  FCurrInline = enLigne;
  if (!sautOuRegle) ApplyNodeStyle(enLigne);
  if (IsDrawing() && !ANoAlign && enLigne->IsHAligned()) {
    THtmlBlock* bloc = enLigne->ParentBlock();
    // The offset is added once per line, before its first inline node. FOffsetNextInline asks for
    // it at the start of a block or after a nested one; on the following lines NewLine adds it
    // itself.
    if (bloc && bloc->FLinesInfo && !bloc->FLinesInfo->empty() && bloc->FOffsetNextInline) {
      const THtmlBlock::TypeLineInfo info = bloc->NextLineInfo();
      // A rule uses up the entry of its line without being moved, so that the lines after it still
      // match their own entries.
      if (enLigne->FInLineType != TypeHtmlInLine::hiHr) SetPenX(APos, APos.X + info.LineOffsetX, AMaxX);
      bloc->FOffsetNextInline = false;
    }
  }
  if (CheckBottom(APos.Y, APos.Y, ARect)) return false;
  bool resultat = true;
  if (enLigne->FDrawFunc) {
    // Saved again because the alignment offset may have moved the pen since the first copy.
    if (IsDrawing()) enLigne->FBckUpTopLeftPos = APos;
    const TDrawHiNodeFunc dessinerEnLigne = enLigne->FDrawFunc;
    resultat = (this->*dessinerEnLigne)(enLigne, ARect, APos, AMaxX);
  }
  // Nodes drawn inside this one may have replaced it or set it to null.
  FCurrInline = enLigne;
  enLigne->DrawBordersIfAny(APos, AMaxX);
  if (!sautOuRegle) ApplyNodeStyle(enLigne);
  if (APos.X > ARect.Left) FFirstOfTheLine = false;
  return resultat;
}

// ---------------------------------------------------------------------------
// Fonts, colours and lines

void THtmlDocument::ApplyNodeStyle(THtmlContent* AHC) {
  FCurrContent = AHC;
  // The style is inherited once per node; later calls reuse it until FAttrDecoded is cleared.
  if (!AHC->FAttrDecoded) {
    AHC->InheritStyle();
    AHC->FAttrDecoded = true;
  }
  TCanvas& canvas = *FCanvas;
  canvas.Font()->SetColor(AHC->ColorFont());
  // The colour behind the node, taken before the node's own colour replaces it. ReDrawNode erases
  // with it.
  AHC->FBckUpBrushColor = FCurrentBkgColor;
  if (AHC == this)
    canvas.Brush()->SetStyle(bsClear);
  else if (AHC->ColorBack() != clNone)
    SetBrushColor(AHC->ColorBack());
  else {
    if (ColorBack() != clNone) FCurrentBkgColor = ColorBack();
    canvas.Brush()->SetStyle(bsClear);
  }
  const int32_t taille = NodeFontSize(AHC);
  TFont* police = canvas.Font();
  // The font is set and measured only when something differs, since this runs several times for a
  // node.
  if (FCurrTxtSize.cy == 0 || police->Size() != taille || police->Style() != AHC->FftStyles ||
      police->Name() != AHC->FftName) {
    police->SetStyle(AHC->FftStyles);
    police->SetName(AHC->FftName);
    police->SetSize(taille);
    FCurrTxtSize = canvas.TextExtent(u" ");
  }
  // The line takes the height of its tallest font: 16 followed by 24 gives 24, and a later 16
  // doesn't lower it.
  FLineSize = std::max(FLineSize, FCurrTxtSize.cy);
}

// The document size is the base, replaced by the node's own px or pt size unless sizes are forced
// and the node doesn't override that. The delta comes next: 12 pt with +2 gives 14. A total of 0
// falls back to the document size, a negative one becomes 1, and only then is the result scaled.
int32_t THtmlDocument::NodeFontSize(THtmlContent* AHC) {
  int32_t total = FftSize;
  if (AHC->FOverrideFtSize || !FDrawOptions.Contient(TypeDrawOption::doForceFontSize)) {
    if (AHC->FFtUnit == TypeParamUnit::puPx) {
      // The size in points of a font that many pixels high.
      TFont police = *FCanvas->Font();
      // Set on a copy, so the canvas font isn't changed by a mere calculation. The sign of the
      // size is dropped: only its magnitude counts here.
      police.SetHeight(AHC->FftSize);
      total = std::abs(police.Size());
    } else if (AHC->FFtUnit == TypeParamUnit::puPt)
      total = AHC->FftSize;
  }
  total += AHC->FDeltaFtSize;
  if (total == 0) total = FftSize;
  return RealSize(std::max(total, 1));
}

// A height of 0 means that nothing was measured on this line yet, so the current node's style is
// applied to get one. The room asked for by inputs is added: 16 with 4 above and 3 below gives 23.
int32_t THtmlDocument::LineHeight() {
  if (FLineSize == 0) {
    if (!FCurrContent) throw EContentException(u"Null content !");
    ApplyNodeStyle(FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

bool THtmlDocument::NewLine(const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  // An empty line still moves down by the height of the current font.
  if (FLineSize == 0) FLineSize = FCurrTxtSize.cy;
  const int32_t avance =
      FCurrContent ? FCurrContent->GetLineHeight(LineHeight(), FLineSpacingPx) : FLineSize + FLineSpacingPx;
  int32_t x = ARect.Left;
  if (FCurrInline && FCurrInline->IsHAligned()) {
    if (THtmlBlock* bloc = FCurrInline->ParentBlock()) {
      // A measure records one entry per line and the drawing reads them back in the same order.
      // Both must therefore break lines at the same places, or the offsets would go to the wrong
      // lines.
      if (IsDrawing())
        x += bloc->NextLineInfo().LineOffsetX;
      else
        bloc->AddLineInfo(FCurrInline, ARect, APos);
    }
  }
  if (CheckBottom(APos.Y, APos.Y + avance, ARect)) return false;
  SetPenX(APos, x, AMaxX);
  // In multi-page mode CheckBottom doesn't return true, so this test is what stops a line that
  // overflows its own box there.
  if (APos.Y + avance > ARect.Bottom) return false;
  APos.Y += avance;
  ResetLine();
  FIgnoreSpace = true;
  return true;
}

void THtmlDocument::ResetLine() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

int32_t THtmlDocument::GetOutlineLimit() { return RealDPISize(std::max(1, FLineSpacingPx)); }

// The largest demand wins rather than the sum: two inputs asking for 4 and 6 above the line make
// it grow by 6.
void THtmlDocument::GrowLineForInput(int32_t ATop, int32_t ABottom) {
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, ATop);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, ABottom);
}

void THtmlDocument::SetPenX(TPoint& APos, int32_t AX, int32_t& AMaxX) {
  APos.X = AX;
  AMaxX = std::max(AMaxX, AX);
}

// Turns a position inside a box into the width the box needs, by adding what lies between the two
// right edges. With edges at 220 and 200, content that reaches 180 counts as 200.
void THtmlDocument::GrowMaxX(const TRect& AOuter, const TRect& AInner, int32_t AX, int32_t& AMaxX) {
  AMaxX = std::max(AMaxX, AX + AOuter.Right - AInner.Right);
}

bool THtmlDocument::EndLineIfUsed(const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  return APos.X > ARect.Left ? NewLine(ARect, APos, AMaxX) : true;
}

// FEndingBlock is up only while the block's last line is closed. A pen already at the left edge
// needs no new line, so no empty one is added.
bool THtmlDocument::EndLineInBlock(THtmlBlock* ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  ABlock->FEndingBlock = true;
  const bool resultat = EndLineIfUsed(ARect, APos, AMaxX);
  ABlock->FEndingBlock = false;
  return resultat;
}

bool THtmlDocument::ParagraphBreak(THtmlBlock* ABlock, bool AOpening, const TRect& ARect, TPoint& APos,
                                   int32_t& AMaxX) {
  constexpr TypeHtmlsBlock Paragraphes{TypeHtmlBlock::hbP, TypeHtmlBlock::hbBlockquote};
  constexpr TypeHtmlsBlock Enveloppes{TypeHtmlBlock::hbP, TypeHtmlBlock::hbLi, TypeHtmlBlock::hbBlockquote};
  const bool compact = FDrawOptions.Contient(TypeDrawOption::doCompactMode);
  const bool dansParagraphe = EstBlocDeType(ABlock->Parent(), Enveloppes);
  if (AOpening) {
    if (!EndLineIfUsed(ARect, APos, AMaxX)) return false;
    // Recorded after the previous line is closed but before the blank line, so the blank line
    // belongs to the paragraph's rectangles.
    BeginBlockRects(ABlock, ARect, APos);
    // A paragraph just closed has already left its blank line, so two in a row are separated by
    // one, not two. Inside another paragraph, a list item or a quote, and in compact mode, none is
    // added.
    if (!EstBlocDeType(FLastBlock, Paragraphes) && !dansParagraphe && !compact) return NewLine(ARect, APos, AMaxX);
    return true;
  }
  // In compact mode a paragraph without text takes no height: the pen only goes back to the left
  // edge.
  if (!FTextHappened && compact) {
    APos.X = ARect.Left;
    return true;
  }
  ABlock->FEndingBlock = true;
  bool resultat = EndLineIfUsed(ARect, APos, AMaxX);
  if (resultat && !dansParagraphe && !compact) resultat = NewLine(ARect, APos, AMaxX);
  ABlock->FEndingBlock = false;
  return resultat;
}

// ---------------------------------------------------------------------------
// Boxes

void THtmlDocument::BeginBlockRects(THtmlContent* AHC, const TRect& ARect, const TPoint& APos) {
  const TRect exterieur{ARect.Left, APos.Y, ARect.Right, APos.Y};
  // The border box is the outer one less the margins: from 0 to 400 with margins of 10 and 20, it
  // runs from 10 to 380. Its bottom stays at the pen until EndBlockRects knows the height.
  const TRect bordure{ARect.Left + AHC->GetMarginLeft(ARect.Width()), APos.Y + AHC->GetMarginTop(),
                      ARect.Right - AHC->GetMarginRight(ARect.Width()), APos.Y};
  AHC->FRects = {exterieur, bordure};
  if (!IsDrawing()) AHC->FCalcRects = {exterieur};
}

void THtmlDocument::EndBlockRects(THtmlContent* AHC, const TRect& AOuter, const TRect& AContent, TPoint& APos,
                                  int32_t& AMaxX) {
  // Covers a node that comes here without BeginBlockRects having run for it.
  if (AHC->FRects.size() < 2) AHC->FRects.resize(2, TRect{AOuter.Left, APos.Y, AOuter.Right, APos.Y});
  TRect& exterieur = AHC->FRects[0];
  TRect& bordure = AHC->FRects[1];
  if (AHC->IsClipped()) {
    // The bottom of a clipped box is that of its content area, however far the pen went.
    exterieur.Bottom = AContent.Bottom;
    bordure.Bottom = AContent.Bottom;
  } else {
    int32_t fixe = -1;
    if (AHC->FHeight > 0)
      fixe = AHC->RealSize(AHC->FHeight);
    else if (AHC->FRelativeHCHeight)
      fixe = AHC->RealSize(
          static_cast<int32_t>(std::trunc(AHC->FHeightPerCent * AHC->FRelativeHCHeight->FHeight / 100.0)));
    // A set height acts as a minimum. With 100 asked and content from 50 to 90 the bottom is 150;
    // with content down to 200 it stays at 200.
    exterieur.Bottom = fixe >= 0 && APos.Y - AContent.Top < fixe ? AContent.Top + fixe : APos.Y;
    if (FSizeOverflow && exterieur.Height() == 0) exterieur.Bottom = AContent.Bottom;
    // Worked out before LostBottom is added to the outer box, since the border box must not
    // include that part. A content bottom of 150 with padding 5 and border 2 puts it at 157.
    bordure.Bottom = exterieur.Bottom + AHC->GetPaddingBottom() + AHC->GetBorderWidth();
    exterieur.Bottom += AHC->LostBottom();
  }
  const int32_t largeurBordure = AHC->GetBorderWidth();
  bordure.Right = AContent.Right + AHC->GetPaddingRight(AOuter.Width()) + largeurBordure;
  // The pen draws centred on its path, so the rectangle shrinks by half the border width to keep
  // the stroke inside the box.
  const int32_t demi = largeurBordure / 2;
  bordure.Inflate(-demi, -demi);
  SetPenX(APos, AOuter.Left, AMaxX);
  APos.Y = exterieur.Bottom;
  if (!IsDrawing()) {
    if (AHC->FCalcRects.empty())
      AHC->FCalcRects.push_back(exterieur);
    else
      AHC->FCalcRects[0] = exterieur;
  }
}

// When this returns true the pass has been switched to measuring: the caller lays out the content
// to find its height, then must call PaintBackground, which switches back and draws. During a
// measure it returns false, so boxes nested in the content don't start a second one.
bool THtmlDocument::NeedsBackground(THtmlContent* AHC) {
  if (!IsDrawing() || AHC->ColorBack() == clNone) return false;
  FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
  FFluxAvantFond = EtatFlux(*this);
  return true;
}

void THtmlDocument::PaintBackground(THtmlContent* AHC, const TRect& AContent, int32_t AFirstChild) {
  FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
  // The content is drawn from the flow it was measured from, so that it
  // lands where it was measured (and a list numbers its items again from
  // its start).
  RestaurerFlux(*this, FFluxAvantFond);
  SetBrushColor(AHC->ColorBack());
  if (AHC->FRects.size() >= 2) FCanvas->FillRect(AHC->FRects[1]);
  TPoint pos = AContent.TopLeft();
  int32_t maxX = AContent.Left;
  try {
    const std::vector<THtmlContent*> enfants = AHC->FChildNodes.Vecteur();
    // AFirstChild lets the caller leave out leading children; a negative value means from the
    // first.
    for (size_t i = static_cast<size_t>(std::max(AFirstChild, 0)); i < enfants.size(); ++i)
      if (!DrawNode(enfants[i], AContent, pos, maxX, false)) break;
  } catch (const EMultiPageException&) {
    // A new page ends the pass, under a background as anywhere.
    throw;
  } catch (const std::exception&) {
  }
}

// Returns true only in single-page mode, when ABottom is past ARect. In multi-page mode it returns
// false and cuts the page at ATop instead, so that a line which doesn't fit moves whole to the
// next page.
bool THtmlDocument::CheckBottom(int32_t ATop, int32_t ABottom, const TRect& ARect) {
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages)) {
    FSizeOverflow = ABottom > ARect.Bottom;
    return FSizeOverflow;
  }
  if (FPageBreak) return false;
  const bool mesure = !IsDrawing();
  int32_t hauteurPage = FPageSize;
  if (!mesure) {
    if (FPageIndex < 0 || FPageIndex >= static_cast<int32_t>(FPagesHeights.size()))
      throw EMultiPageException(u"Index page incorrect !");
    hauteurPage = FPagesHeights[static_cast<size_t>(FPageIndex)];
  }
  // With Top at 10 and pages of 1000, a line that ends at 1015 is 1005 down and doesn't fit.
  if (ABottom - FDestRect.Top > hauteurPage) {
    if (mesure) {
      // A measure runs on without going back to the top, so past the first page every line is
      // beyond the page height. A line still within one page of the last cut needs no new one:
      // after a cut at 990, a bottom of 1500 fits but 2000 cuts again.
      if (!FSuggestedCuts.empty() && FSuggestedCuts.back() + hauteurPage > ABottom) return false;
      FSuggestedCuts.push_back(ATop);
    }
    PageBreak(ATop);
  }
  FSizeOverflow = false;
  return false;
}

// When drawing, the exception unwinds the whole walk back to Draw, and the totals kept here let
// the next Draw start at the cut. A measure only notes the position and goes on.
void THtmlDocument::PageBreak(int32_t AY) {
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages) || FPageBreak) return;
  FCurrentCut = AY;
  if (IsDrawing()) {
    FLastPageY += AY;
    ++FPageIndex;
    FPageBreak = true;
    throw EMultiPageException(u"new page !");
  }
}

void THtmlDocument::MarkNotFullyVisible(THtmlContent* AHC) {
  if (AHC == this) {
    FFullyVisible = false;
    return;
  }
  // The containers above are marked too, since a box with a cut-off child isn't fully visible
  // either. The loop stops short of the document, which has its own case.
  for (THtmlContent* n = AHC; n && n != this; n = n->Parent()) n->FFullyVisible = false;
}

// ---------------------------------------------------------------------------
// Colours

TColor THtmlDocument::GetColorWindow() { return FCouleursAuto ? GetCouleurArrierePlan() : TColor(0xFFFFFF); }

TColor THtmlDocument::GetColorNeutral() { return FCouleursAuto ? GetCouleurFondNeutre() : TColor(0x808080); }

TColor THtmlDocument::GetColorChipBorder() {
  return FCouleursAuto && EstModeSombre() ? TColor(0xC0C0C0) : TColor(0x767679);
}

// Uses the two greys of GetColorChipBorder the other way round, so that the border stands out from
// the fill in both modes. Change them together.
TColor THtmlDocument::GetColorChipBack() {
  return FCouleursAuto && EstModeSombre() ? TColor(0x767679) : TColor(0xC0C0C0);
}

TColor THtmlDocument::GetColorDisabledText() { return FCouleursAuto ? GetCouleurTexte(false) : clGrayText; }

TColor THtmlDocument::GetColorText() { return FCouleursAuto ? GetCouleurPremierPlan() : clBlack; }

// The order matters: red, green and blue keep a selected variant of their own, while any other
// colour in a selection, links included, gives way to the highlighted text colour. Colours not
// listed pass through unchanged.
TColor THtmlDocument::MapColor(TColor AColor) {
  if (!FCouleursAuto) return AColor;
  if (AColor == clRed) return GetCouleurRouge(Selected());
  if (AColor == clGreen) return GetCouleurVerte(Selected());
  if (AColor == clBlue) return GetCouleurBleue(Selected());
  if (Selected()) return GetCouleurTexteSurligne();
  if (AColor == clBlack || AColor == clNone || AColor == clWindowText) return GetCouleurTexte(true);
  if (AColor == CouleurLienClaire) return GetCouleurLien();
  if (AColor == clGrayText) return GetCouleurFondNeutre();
  return AColor;
}

// Keeps the brush and the remembered background in step. Setting the brush directly would make the
// nodes save a wrong colour to be erased with later.
void THtmlDocument::SetBrushColor(TColor AColor) {
  FCurrentBkgColor = AColor;
  FCanvas->Brush()->SetColor(AColor);
}

// ---------------------------------------------------------------------------
// Drawing primitives

void THtmlDocument::Ellipse(const TRect& ARect, uint8_t AAlpha) {
  if (UseGdiPlus()) {
    // The transparency applies only on this path; the plain canvas ellipse ignores AAlpha.
    if (FCanvas->Brush()->Style() != bsClear) FillEllipseGDIPlus(*FGraphics, *FCanvas, ARect, AAlpha, HachureUnie);
    if (FCanvas->Pen()->Style() != psClear) EllipseGDIPlus(*FGraphics, *FCanvas, ARect);
  } else
    FCanvas->Ellipse(ARect);
}

void THtmlDocument::Line(TPoint APt1, TPoint APt2) {
  if (UseGdiPlus())
    LineGDIPlus(*FGraphics, *FCanvas, APt1, APt2);
  else {
    FCanvas->MoveTo(APt1.X, APt1.Y);
    FCanvas->LineTo(APt2.X, APt2.Y);
  }
}

void THtmlDocument::Rectangle(const TRect& ARect) { FCanvas->Rectangle(ARect); }

void THtmlDocument::RoundRectangle(const TRect& ARect, int32_t ARadius) {
  if (UseGdiPlus())
    RoundRectangleGDIPlus(*FCanvas, ARect, 0, RealDPISize(10));
  else
    FCanvas->RoundRect(ARect, ARadius, ARadius);
}

// ---------------------------------------------------------------------------
// Redrawing one node and the debug outlines

void THtmlDocument::ReDrawNode(THtmlContent* AHC) {
  // Works on the canvas of the last Draw, which must still exist. A node without rectangles, or
  // whose saved position is outside the destination, is left alone.
  if (!AHC || !FCanvas || AHC->FRects.empty() || !FDestRect.Contains(AHC->FBckUpTopLeftPos)) return;
  FLineSize = AHC->FBckUpLineSize;
  FIncreaseLineInputTop = AHC->FBckUpIncreaseLineInputTop;
  FIncreaseLineInputBottom = AHC->FBckUpIncreaseLineInputBottom;
  FFirstOfTheLine = AHC->FBckUpFirstOfTheLine;
  FCurrTxtSize.cy = 0;
  const TColor fond = AHC->FBckUpBrushColor;
  FCurrentBkgColor = fond;
  ApplyNodeStyle(AHC);
  // ApplyNodeStyle may have put the node's own colour on the brush, whereas the old drawing has to
  // be erased with the colour behind it.
  SetBrushColor(fond);
  THtmlInLine* enLigne = AHC->AsInLine();
  if (enLigne && enLigne->FInLineType == TypeHtmlInLine::hiInput &&
      enLigne->FInputAttribute == TypeInputAttribute::iaRadio) {
    TRect r = AHC->FRects[0];
    // A radio button is erased one pixel wider on each side than its recorded rectangle.
    r.Inflate(1, 1);
    FCanvas->FillRect(r);
  } else
    for (const TRect& r : AHC->FRects) FCanvas->FillRect(r);
  FGraphics = CreerGPGraphics(*FCanvas);
  TPoint pos = AHC->FBckUpTopLeftPos;
  int32_t maxX = 0;
  try {
    DrawNode(AHC, AHC->FBckUpDrawingRect, pos, maxX, true);
  } catch (...) {
    FGraphics.reset();
    throw;
  }
  FGraphics.reset();
}

void THtmlDocument::ShowDebugBorders(TCanvas* ACanvas, bool ABlocks, bool AInlines) {
  // FLoaded is set only by a pass that really drew, so nothing is outlined after a mere measure.
  if (!FLoaded || !ACanvas || (!ABlocks && !AInlines)) return;
  TCanvas& canvas = *ACanvas;
  canvas.Pen()->SetWidth(1);
  canvas.Brush()->SetStyle(bsClear);
  for (THtmlContent* n : FFlatChildNodes) {
    if (THtmlBlock* bloc = n->AsBlock()) {
      if (!ABlocks) continue;
      canvas.Pen()->SetStyle(psSolid);
      canvas.Pen()->SetWidth(1);
      if (bloc->FBlockType == TypeHtmlBlock::hbTable) {
        // Tables get a thicker line, coloured by the layout that was chosen: red for collapsed,
        // blue for expanded, green for the others.
        canvas.Pen()->SetWidth(2);
        switch (bloc->TableLayout()) {
        case TTableManager::TypeTableLayout::tlCollapsed: canvas.Pen()->SetColor(clRed); break;
        case TTableManager::TypeTableLayout::tlExpanded: canvas.Pen()->SetColor(clBlue); break;
        default: canvas.Pen()->SetColor(clGreen); break;
        }
      } else if (bloc->FBlockType == TypeHtmlBlock::hbTd || bloc->FBlockType == TypeHtmlBlock::hbTh)
        canvas.Pen()->SetColor(clNavy);
      else
        canvas.Pen()->SetColor(clAqua);
      for (const TRect& r : bloc->FRects) canvas.Rectangle(r);
      // Back to one pixel before the dotted style, because GDI draws wider pens of this kind as
      // solid. The dotted outlines are the measured rectangles, to compare with the solid drawn
      // ones.
      canvas.Pen()->SetWidth(1);
      canvas.Pen()->SetStyle(psDot);
      canvas.Pen()->SetColor(clLime);
      for (const TRect& r : bloc->FCalcRects) canvas.Rectangle(r);
    } else if (AInlines) {
      canvas.Pen()->SetWidth(1);
      canvas.Pen()->SetStyle(psSolid);
      canvas.Pen()->SetColor(clLime);
      for (const TRect& r : n->FRects) canvas.Rectangle(r);
    }
  }
  canvas.Pen()->SetStyle(psSolid);
}

} // namespace Quorlin
