/*
 * Containers here place their children by overriding AlignControls, which first shrinks the
 * rectangle through AdjustClientRect so that children stay inside the panel's bevels and borders.
 * The flow panel lays them in lines; the grid panel first sizes its columns and rows, then puts
 * each control in its cell. A splitter resizes the neighbour it touches while the mouse drags it,
 * and a bevel only draws lines. Setters realign when the space for the children changes and just
 * repaint otherwise.
 */
#include "platform/ihm/Panneaux.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Frames

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  TControlStyle s = ControlStyle();
  s.Inclure(csAcceptsControls);
  SetControlStyle(s);
  SetBounds(0, 0, 320, 240);
}

// ---------------------------------------------------------------------------
// Panels

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle s = ControlStyle();
  s.Inclure(csAcceptsControls);
  s.Inclure(csSetCaption);
  s.Inclure(csOpaque);
  // This last style can be switched later with SetParentBackground; the other three are only set
  // here.
  s.Inclure(csParentBackground);
  SetControlStyle(s);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment A) {
  FAlignment = A;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment A) {
  FVerticalAlignment = A;
  Invalidate();
}

// The bevel and border setters realign as well as repaint, because each of them changes
// EpaisseurCadre and with it the room left for the children.
void TCustomPanel::SetBevelOuter(TBevelCut A) {
  FBevelOuter = A;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut A) {
  FBevelInner = A;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int32_t A) {
  // At least 1: a bevel is removed with bvNone, not with a width of 0.
  FBevelWidth = std::max(1, A);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle A) {
  FBorderStyle = A;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int32_t A) {
  FBorderWidth = std::max(0, A);
  Realign();
  Invalidate();
}

void TCustomPanel::SetShowCaption(bool A) {
  FShowCaption = A;
  Invalidate();
}

void TCustomPanel::SetParentBackground(bool A) {
  TControlStyle s = ControlStyle();
  if (A) s.Inclure(csParentBackground);
  else s.Exclure(csParentBackground);
  SetControlStyle(s);
  Invalidate();
}

// Must add up to what Paint takes off its rectangle, or children would cover the frame or leave a
// gap. A border width of 3, an outer bevel of width 2, no inner bevel and a single border give 3 +
// 2 + 1 = 6. A bvSpace bevel counts like a drawn one.
int32_t TCustomPanel::EpaisseurCadre() const {
  int32_t e = FBorderWidth;
  if (FBevelOuter != bvNone) e += FBevelWidth;
  if (FBevelInner != bvNone) e += FBevelWidth;
  if (FBorderStyle == bsSingle) e += 1;
  return e;
}

void TCustomPanel::AdjustClientRect(TRect& ARect) const {
  TCustomControl::AdjustClientRect(ARect);
  const int32_t e = EpaisseurCadre();
  ARect.Inflate(-e, -e);
}

namespace {

// Draws one ring per pixel of width and shrinks ARect each time, so that the caller goes on inside
// the bevel. bvSpace draws nothing but still takes its width; bvNone leaves ARect alone. Swapping
// the light and dark colours is what makes the bevel look sunken or raised.
void DessinerBiseau(TCanvas& ACanvas, TRect& ARect, TBevelCut ACoupe, int32_t ALargeur) {
  if (ACoupe == bvNone) return;
  const TColor haut = ACoupe == bvLowered ? clBtnShadow : clBtnHighlight;
  const TColor bas = ACoupe == bvLowered ? clBtnHighlight : clBtnShadow;
  for (int32_t i = 0; i < ALargeur; ++i) {
    if (ACoupe != bvSpace) {
      ACanvas.Pen()->SetColor(haut);
      ACanvas.MoveTo(ARect.Left, ARect.Bottom - 1);
      ACanvas.LineTo(ARect.Left, ARect.Top);
      ACanvas.LineTo(ARect.Right - 1, ARect.Top);
      ACanvas.Pen()->SetColor(bas);
      ACanvas.LineTo(ARect.Right - 1, ARect.Bottom - 1);
      ACanvas.LineTo(ARect.Left - 1, ARect.Bottom - 1);
    }
    ARect.Inflate(-1, -1);
  }
}

} // namespace

void TCustomPanel::Paint() {
  TCanvas& c = *Canvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(r);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  // From the outside in: single border, outer bevel, border width, inner bevel. The caption is
  // then set in what is left of r, so it never needs the frame's thickness.
  if (FBorderStyle == bsSingle) {
    c.Brush()->SetColor(clWindowFrame);
    c.FrameRect(r);
    r.Inflate(-1, -1);
  }
  DessinerBiseau(c, r, FBevelOuter, FBevelWidth);
  r.Inflate(-FBorderWidth, -FBorderWidth);
  DessinerBiseau(c, r, FBevelInner, FBevelWidth);
  if (FShowCaption && !Caption().empty()) {
    c.SetFont(*Font());
    c.Brush()->SetStyle(bsClear);
    uint32_t format = DT_SINGLELINE | DT_EXPANDTABS;
    format |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    format |= FVerticalAlignment == taVerticalCenter ? DT_VCENTER
              : FVerticalAlignment == taAlignBottom  ? DT_BOTTOM
                                                     : DT_TOP;
    String texte = Caption();
    c.DrawText(texte, r, format);
  }
}

// ---------------------------------------------------------------------------
// Flow panel

TCustomFlowPanel::TCustomFlowPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

void TCustomFlowPanel::SetFlowStyle(TFlowStyle A) {
  FFlowStyle = A;
  Realign();
}

void TCustomFlowPanel::SetAutoWrap(bool A) {
  FAutoWrap = A;
  Realign();
}

// The child that caused the call is ignored: every visible child is placed again, in the order of
// Controls, and keeps its own size. Hidden ones take no room.
void TCustomFlowPanel::AlignControls(TControl*, TRect& ARect) {
  AdjustClientRect(ARect);
  // Relies on the order of the enumeration: the styles up to this one run along rows, those after
  // it along columns.
  const bool horizontal = FFlowStyle <= fsRightLeftBottomTop;
  const bool inverseH = FFlowStyle == fsRightLeftTopBottom || FFlowStyle == fsRightLeftBottomTop ||
                        FFlowStyle == fsTopBottomRightLeft || FFlowStyle == fsBottomTopRightLeft;
  const bool inverseV = FFlowStyle == fsLeftRightBottomTop || FFlowStyle == fsRightLeftBottomTop ||
                        FFlowStyle == fsBottomTopLeftRight || FFlowStyle == fsBottomTopRightLeft;
  // Placed in a frame where the flow runs along X, then mirrored.
  const int32_t etendue = horizontal ? ARect.Width() : ARect.Height();
  int32_t x = 0, y = 0, epaisseurLigne = 0;
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // l is the room taken along the flow and h the room across it, so one loop serves rows and
    // columns.
    const int32_t l = horizontal ? c->Margins().ControlWidth() : c->Margins().ControlHeight();
    const int32_t h = horizontal ? c->Margins().ControlHeight() : c->Margins().ControlWidth();
    // Without x > 0, a control longer than the panel would wrap even at the start of a line and
    // leave an empty line above it. In a width of 100, controls of 40, 40 and 30 put the third on
    // a new line, since 80 + 30 > 100; that line starts below the tallest control of the first.
    if (FAutoWrap && x > 0 && x + l > etendue) {
      x = 0;
      y += epaisseurLigne;
      epaisseurLigne = 0;
    }
    int32_t px = horizontal ? x : y;
    int32_t py = horizontal ? y : x;
    const int32_t w = c->Margins().ControlWidth();
    const int32_t ht = c->Margins().ControlHeight();
    // In a width of 100, two controls 40 wide placed at 0 and 40 move to 60 and 20, so the first
    // ends up at the right edge.
    if (inverseH) px = ARect.Width() - px - w;
    if (inverseV) py = ARect.Height() - py - ht;
    // The place computed includes the margins; the control itself starts after its left and top
    // ones, when it uses them.
    const int32_t ml = c->AlignWithMargins() ? c->Margins().Left() : 0;
    const int32_t mt = c->AlignWithMargins() ? c->Margins().Top() : 0;
    c->SetBounds(ARect.Left + px + ml, ARect.Top + py + mt, c->Width(), c->Height());
    x += l;
    epaisseurLigne = std::max(epaisseurLigne, h);
  }
}

// ---------------------------------------------------------------------------
// Grid panel

TCustomGridPanel::TCustomGridPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // A new grid has two columns and two rows.
  FColonnes = {TCellItem{}, TCellItem{}};
  FLignes = {TCellItem{}, TCellItem{}};
}

// Placing a control again replaces its earlier cell, and elements whose control has been destroyed
// are dropped on the way. Spans below 1 become 1.
void TCustomGridPanel::PlacerControle(TControl* AControle, int32_t AColonne, int32_t ALigne, int32_t ANbColonnes,
                                      int32_t ANbLignes) {
  if (!AControle) return;
  std::erase_if(FElements, [&](const TElement& e) { return !e.Control || e.Control.Get() == AControle; });
  FElements.push_back(
      {AControle, TControlItem{AControle, AColonne, ALigne, std::max(1, ANbColonnes), std::max(1, ANbLignes)}});
  // The element is already stored, so an alignment made during SetParent finds the cell. A control
  // that is already a child changes no parent, so the realign has to be asked for.
  if (AControle->Parent() != this) AControle->SetParent(this);
  else Realign();
}

// Gives only controls still alive and still children of this panel. The weak pointer is tested
// before the item is handed out; an element that fails stays in FElements.
std::vector<TControlItem> TCustomGridPanel::ControlCollection() const {
  std::vector<TControlItem> r;
  for (const TElement& e : FElements)
    if (TControl* c = e.Control.Get(); c && c->Parent() == this) r.push_back(e.Item);
  return r;
}

// Works for columns (ALargeur true) and rows alike. Absolute and automatic cells are served first,
// then the percentages share the rest in proportion to their sum, which need not be 100. In 400
// pixels, an absolute 100 and two cells of 50 percent give 100, 150 and 150.
void TCustomGridPanel::CalculerTailles(std::vector<TCellItem>& AItems, int32_t AEtendue, bool ALargeur) {
  int32_t reste = AEtendue;
  double pourcents = 0;
  for (size_t i = 0; i < AItems.size(); ++i) {
    TCellItem& it = AItems[i];
    if (it.SizeStyle == ssAbsolute) {
      it.Size = int32_t(it.Value);
    } else if (it.SizeStyle == ssAuto) {
      // An automatic cell takes the size of its largest visible control, margins included, and 0
      // when it has none. A control spanning several cells is left out, as its size belongs to no
      // single one.
      it.Size = 0;
      for (const TControlItem& e : ControlCollection()) {
        const int32_t n = ALargeur ? e.Column : e.Row;
        const int32_t span = ALargeur ? e.ColumnSpan : e.RowSpan;
        if (n == int32_t(i) && span == 1 && e.Control && e.Control->Visible())
          it.Size = std::max(it.Size, ALargeur ? e.Control->Margins().ControlWidth() : e.Control->Margins().ControlHeight());
      }
    } else {
      pourcents += it.Value;
      continue;
    }
    reste -= it.Size;
  }
  // When the fixed cells already overflow the panel, the percentage cells get 0 rather than a
  // negative size.
  reste = std::max(0, reste);
  // The percentages share what is left; the last one takes the rounding.
  int32_t donne = 0;
  int32_t dernier = -1;
  for (size_t i = 0; i < AItems.size(); ++i) {
    TCellItem& it = AItems[i];
    if (it.SizeStyle != ssPercent) continue;
    it.Size = pourcents > 0 ? int32_t(std::floor(reste * it.Value / pourcents)) : 0;
    donne += it.Size;
    dernier = int32_t(i);
  }
  // Three equal shares of 100 are floored to 33 each; the last becomes 34, so the cells fill the
  // panel exactly.
  if (dernier >= 0 && pourcents > 0) AItems[size_t(dernier)].Size += reste - donne;
}

// Uses the zone and sizes stored by the latest AlignControls. With the zone starting at 5 and
// columns of 100 and 150, column 1 runs from 105 to 255. A cell outside the grid gives an empty
// rectangle.
TRect TCustomGridPanel::CellRect(int32_t AColonne, int32_t ALigne) const {
  if (AColonne < 0 || ALigne < 0 || AColonne >= int32_t(FColonnes.size()) || ALigne >= int32_t(FLignes.size()))
    return {};
  int32_t x = FZone.Left, y = FZone.Top;
  for (int32_t i = 0; i < AColonne; ++i) x += FColonnes[size_t(i)].Size;
  for (int32_t i = 0; i < ALigne; ++i) y += FLignes[size_t(i)].Size;
  return Bounds(x, y, FColonnes[size_t(AColonne)].Size, FLignes[size_t(ALigne)].Size);
}

void TCustomGridPanel::AlignControls(TControl*, TRect& ARect) {
  AdjustClientRect(ARect);
  // The zone and both sets of sizes must be in place before the first CellRect below.
  FZone = ARect;
  CalculerTailles(FColonnes, ARect.Width(), true);
  CalculerTailles(FLignes, ARect.Height(), false);
  for (const TControlItem& e : ControlCollection()) {
    TControl* c = e.Control;
    if (!c->Visible()) continue;
    TRect cellule = CellRect(e.Column, e.Row);
    // The last cell covered, held within the grid: in a grid of two columns, a control in column 1
    // with a span of 3 ends at min(1 + 3, 2) - 1 = 1.
    const TRect fin = CellRect(std::min(e.Column + e.ColumnSpan, int32_t(FColonnes.size())) - 1,
                               std::min(e.Row + e.RowSpan, int32_t(FLignes.size())) - 1);
    cellule.Right = std::max(cellule.Right, fin.Right);
    cellule.Bottom = std::max(cellule.Bottom, fin.Bottom);
    const int32_t ml = c->AlignWithMargins() ? c->Margins().Left() : 0;
    const int32_t mt = c->AlignWithMargins() ? c->Margins().Top() : 0;
    const int32_t mr = c->AlignWithMargins() ? c->Margins().Right() : 0;
    const int32_t mb = c->AlignWithMargins() ? c->Margins().Bottom() : 0;
    // Only an alClient control is stretched over its cells, less its margins; the others keep
    // their size at the top left.
    if (c->Align() == alClient)
      c->SetBounds(cellule.Left + ml, cellule.Top + mt, cellule.Width() - ml - mr, cellule.Height() - mt - mb);
    else
      c->SetBounds(cellule.Left + ml, cellule.Top + mt, c->Width(), c->Height());
  }
}

// ---------------------------------------------------------------------------
// Splitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
}

void TSplitter::SetAlign(TAlign A) {
  // The cursor depends on the side, so it is chosen again on each change, including the one made
  // by the constructor.
  TControl::SetAlign(A);
  RequestAlign();
}

void TSplitter::RequestAlign() {
  if (Align() == alLeft || Align() == alRight) SetCursor(crHSplit);
  else if (Align() == alTop || Align() == alBottom) SetCursor(crVSplit);
}

// The neighbour has the splitter's own alignment and touches it exactly on the side it is docked
// to. For alLeft, a panel at 0 with a width of 120 matches a splitter at 120. When nothing
// touches, the result is null and dragging does nothing.
TControl* TSplitter::ControleRedimensionne() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  for (int32_t i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
      case alRight: if (c->Left() == Left() + Width()) return c; break;
      case alTop: if (c->Top() + c->Height() == Top()) return c; break;
      case alBottom: if (c->Top() == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  FCible = ControleRedimensionne();
  // Kept in screen coordinates: the splitter moves along with the control it resizes, so its own
  // coordinates shift during the drag.
  FDepart = ClientToScreen({X, Y});
  if (TControl* c = FCible.Get()) FTailleDepart = (Align() == alLeft || Align() == alRight) ? c->Width() : c->Height();
}

void TSplitter::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(AShift, X, Y);
  // Null when no drag is under way, and also once the target has been destroyed during one.
  TControl* c = FCible.Get();
  if (!c || !AShift.Contient(ssLeft) || FResizeStyle == rsNone) return;
  const TPoint p = ClientToScreen({X, Y});
  // Computed from the size at the press, not from the last move, so the edge finds the mouse again
  // after hitting the minimum. From 120 with a minimum of 30, a move of -100 gives 30 and coming
  // back to -50 gives 70. Right and bottom neighbours grow the opposite way, hence the minus.
  int32_t taille = FTailleDepart;
  switch (Align()) {
    case alLeft: taille += p.X - FDepart.X; break;
    case alRight: taille -= p.X - FDepart.X; break;
    case alTop: taille += p.Y - FDepart.Y; break;
    case alBottom: taille -= p.Y - FDepart.Y; break;
    default: return;
  }
  taille = std::max(taille, FMinSize);
  if (Align() == alLeft || Align() == alRight) c->SetWidth(taille);
  else c->SetHeight(taille);
}

void TSplitter::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Noted before FCible is cleared. The drag is thus over by the time the inherited MouseUp and
  // OnMoved run.
  const bool deplace = FCible.Get() != nullptr && AButton == mbLeft;
  if (AButton == mbLeft) FCible = nullptr;
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  if (deplace && OnMoved) OnMoved(this);
}

// ---------------------------------------------------------------------------
// Bevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape A) {
  FShape = A;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle A) {
  FStyle = A;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& c = *Canvas();
  // c1 goes to the top and left edges and c2 to the bottom and right ones; swapping them turns a
  // raised shape into a lowered one.
  const TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int32_t w = Width(), h = Height();
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  auto ligne = [&](TColor ACouleur, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    c.Pen()->SetColor(ACouleur);
    c.MoveTo(X1, Y1);
    c.LineTo(X2, Y2);
  };
  switch (FShape) {
    case bsBox:
      ligne(c1, 0, h - 1, 0, 0);
      ligne(c1, 0, 0, w, 0);
      ligne(c2, w - 1, 0, w - 1, h);
      ligne(c2, 0, h - 1, w, h - 1);
      break;
    // Two outlines, the second one pixel further right and down, look like a groove or a ridge.
    // The single-line shapes get the same effect from two lines side by side.
    case bsFrame:
      c.Brush()->SetStyle(bsClear);
      c.Pen()->SetColor(c1);
      c.Rectangle(0, 0, w - 1, h - 1);
      c.Pen()->SetColor(c2);
      c.Rectangle(1, 1, w, h);
      break;
    case bsTopLine:
      ligne(c1, 0, 0, w, 0);
      ligne(c2, 0, 1, w, 1);
      break;
    case bsBottomLine:
      ligne(c1, 0, h - 2, w, h - 2);
      ligne(c2, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      ligne(c1, 0, 0, 0, h);
      ligne(c2, 1, 0, 1, h);
      break;
    case bsRightLine:
      ligne(c1, w - 2, 0, w - 2, h);
      ligne(c2, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
  TGraphicControl::Paint();
}

} // namespace Quorlin
