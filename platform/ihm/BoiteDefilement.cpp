/*
 * Derives the scroll bars from the children whenever the box is aligned, and turns wheel and page
 * requests into bar positions. Both kinds of request pass through the virtual Defiler, where a
 * descendant can change the position before the bar takes it.
 */
#include "platform/ihm/BoiteDefilement.h"

#include <algorithm>

namespace Quorlin {

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TScrollBox::SetAutoScroll(bool A) {
  FAutoScroll = A;
  Realign();
}

void TScrollBox::SetBorderStyle(TFormBorderStyle A) {
  FBorderStyle = A;
  Invalidate();
}

TSize TScrollBox::EtendueContenu() const {
  TSize t{0, 0};
  const TPoint d = Defilement();
  for (int32_t i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    // Aligned children are left out because their size comes from the box, not the other way
    // round.
    if (!c->Visible() || c->Align() != alNone) continue;
    // A scrolled child's Left is already shifted, so the offset is added back: Left -20, width 100
    // and an offset of 50 give 130.
    t.cx = std::max(t.cx, c->Left() + c->Width() + d.X);
    t.cy = std::max(t.cy, c->Top() + c->Height() + d.Y);
  }
  return t;
}

void TScrollBox::AlignControls(TControl* AControle, TRect& ARect) {
  TScrollingWinControl::AlignControls(AControle, ARect);
  // Changing the bars can align the controls again; the flag stops that inner call from updating
  // them a second time. It is cleared on an exception too, or the bars would stop following the
  // content.
  if (FActualisation) return;
  FActualisation = true;
  try {
    ActualiserBarres();
  } catch (...) {
    FActualisation = false;
    throw;
  }
  FActualisation = false;
}

void TScrollBox::ActualiserBarres() {
  if (!FAutoScroll) return;
  const TSize t = EtendueContenu();
  HorzScrollBar()->SetRange(t.cx);
  VertScrollBar()->SetRange(t.cy);
  // Each bar takes room from the other.
  const int32_t e = TControlScrollBar::Epaisseur(CurrentPPI());
  bool h = t.cx > Width(), v = t.cy > Height();
  // With bars 17 thick, a 185 x 41 box and 180 x 60 content, the vertical bar is needed at once;
  // it leaves 168 across, so the horizontal one shows too.
  if (h && !v) v = t.cy > Height() - e;
  if (v && !h) h = t.cx > Width() - e;
  HorzScrollBar()->SetVisible(h);
  VertScrollBar()->SetVisible(v);
}

void TScrollBox::Defiler(bool AVerticale, TScrollCode, int32_t& APosition) {
  TControlScrollBar* b = AVerticale ? VertScrollBar() : HorzScrollBar();
  b->SetPosition(APosition);
}

void TScrollBox::PagerBarre(TControlScrollBar* ABarre, bool AAvant) {
  const bool verticale = ABarre == VertScrollBar();
  int32_t p = ABarre->Position() + (AAvant ? -1 : 1) * (verticale ? ClientHeight() : ClientWidth());
  Defiler(verticale, AAvant ? scPageUp : scPageDown, p);
}

bool TScrollBox::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  if (TScrollingWinControl::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  if (!FMoletteDefile || !VertScrollBar()->Visible()) return false;
  // One notch is a delta of 120 and moves 3 * 8 = 24 pixels; turning up is positive and lowers the
  // position, from 100 to 76.
  int32_t p = VertScrollBar()->Position() - AWheelDelta / 120 * LignesParCran * IncrementLigne;
  Defiler(true, AWheelDelta > 0 ? scLineUp : scLineDown, p);
  return true;
}

void TScrollBox::PaintWindow(TCanvas& ACanvas) {
  TScrollingWinControl::PaintWindow(ACanvas);
  if (FBorderStyle == bsNone) return;
  ACanvas.Pen()->SetColor(clBtnShadow);
  ACanvas.Pen()->SetWidth(1);
  // The border comes after the inherited painting, and the clear brush keeps Rectangle from
  // filling over it.
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Rectangle(0, 0, Width(), Height());
  ACanvas.Brush()->SetStyle(bsSolid);
}

} // namespace Quorlin
