/*
 * Paints a caption under the frame's children and folds a burst of resizes into one late call.
 * Resize arms a timer; its tick, or the frame becoming visible, disarms it and runs DoPostResize.
 * The scroll bars are shown or hidden anew after each alignment or scaling, and the wheel moves
 * the vertical one only when the base class has not handled the message.
 */
#include "ui/base/QLFrame.h"

#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

namespace {

constexpr uint32_t KMinuteriePostResize = 1;

} // namespace

TQLCustomFrame::TQLCustomFrame(TComponent* AOwner) : TCustomFrame(AOwner) {
  InitialiserStyleControle(this, {seClient, seBorder});
  InitialiserPoliceStandard(Font());
  TControlStyle s = ControlStyle();
  // Parent background and parent colour are both turned off so that the skin's colour set below is
  // the one that shows.
  s.Exclure(csParentBackground);
  SetControlStyle(s);
  SetParentColor(false);
  SetColor(GetCouleurFond());
}

void TQLCustomFrame::SetShowCaption(const String& A) {
  FShowCaption = A;
  Invalidate();
}

void TQLCustomFrame::SetShowCaptionFormat(TypePCaptionFormat A) {
  FShowCaptionFormat = A;
  Invalidate();
}

void TQLCustomFrame::SetShowCaptionHAlign(TAlignment A) {
  FShowCaptionHAlign = A;
  Invalidate();
}

void TQLCustomFrame::SetShowCaptionVAlign(TVerticalAlignment A) {
  FShowCaptionVAlign = A;
  Invalidate();
}

void TQLCustomFrame::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  // The caption is placed from the client rectangle, so a new size moves it.
  if (!FShowCaption.empty()) Invalidate();
}

void TQLCustomFrame::DessinerShowCaption(TCanvas& ACanvas) {
  if (FShowCaption.empty()) {
    RectShowCaption = {};
    return;
  }
  DessinerShowCaptionDansRect(ACanvas, Color(), ClientRect(), FShowCaption, FShowCaptionHAlign, FShowCaptionVAlign,
                              FShowCaptionFormat, RectShowCaption);
}

void TQLCustomFrame::PaintWindow(TCanvas& ACanvas) {
  TCustomFrame::PaintWindow(ACanvas);
  // Under the children: they are painted after.
  DessinerShowCaption(ACanvas);
}

void TQLCustomFrame::ArreterMinuterieResize() {
  if (!FMinuterieResize) return;
  KillTimer(KMinuteriePostResize);
  FMinuterieResize = false;
}

void TQLCustomFrame::Resize() {
  TCustomFrame::Resize();
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) return;
  // Stopping first restarts the wait: three resizes before a tick give one DoPostResize.
  ArreterMinuterieResize();
  SetTimer(KMinuteriePostResize, 1);
  FMinuterieResize = true;
}

void TQLCustomFrame::Minuterie(uint32_t AId) {
  if (AId == KMinuteriePostResize) {
    // Windows timers repeat, so this one is stopped. It is stopped before the handler runs, so
    // that a resize made there can arm a new one.
    ArreterMinuterieResize();
    DoPostResize();
    return;
  }
  TCustomFrame::Minuterie(AId);
}

void TQLCustomFrame::SetVisible(bool A) {
  // Read before the base call, which changes what Visible returns.
  const bool change = A != Visible();
  TCustomFrame::SetVisible(A);
  if (change && A && FMinuterieResize) {
    ArreterMinuterieResize();
    DoPostResize();
  }
}

void TQLCustomFrame::MettreAJourBarresDefilement() {
  if (ComponentState().Contient(csDesigning)) return;
  // A range of 800 in a frame 600 wide shows the bar; a range of 600 hides it.
  HorzScrollBar()->SetVisible(HorzScrollBar()->Range() > Width());
  VertScrollBar()->SetVisible(VertScrollBar()->Range() > Height());
}

void TQLCustomFrame::AlignControls(TControl* AControle, TRect& ARect) {
  TCustomFrame::AlignControls(AControle, ARect);
  MettreAJourBarresDefilement();
}

void TQLCustomFrame::ChangeScale(int32_t M, int32_t D) {
  TCustomFrame::ChangeScale(M, D);
  MettreAJourBarresDefilement();
}

bool TQLCustomFrame::DefilerMolette(int32_t ADelta) {
  if (!DefilementMolette || !VertScrollBar()->Visible()) return false;
  // From 200, a notch down goes to 320 and a notch up to 80.
  VertScrollBar()->SetPosition(VertScrollBar()->Position() + ADelta);
  return true;
}

bool TQLCustomFrame::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  if (TCustomFrame::DoMouseWheelDown(AShift, AMousePos)) return true;
  return DefilerMolette(120);
}

bool TQLCustomFrame::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  if (TCustomFrame::DoMouseWheelUp(AShift, AMousePos)) return true;
  return DefilerMolette(-120);
}

} // namespace Quorlin
