/*
 * Keeps a control's drawing in an off-screen bitmap and shows it from there. FDessinValide tells
 * whether that drawing is still current: changes of size, font, colour or visibility clear it,
 * DoDraw sets it, and a buffered Paint draws again only when it is false. Without buffering, Paint
 * draws each time. TQLDrawingZone's DoDraw builds on the base one and hands the canvas to
 * OnCustomDraw, with DrawContexts telling the handler about hover and dragging.
 */
#include "ui/base/QLDrawingZone.h"

#include "ui/base/QLJeuxCouleurs.h"

#include "platform/ihm/FenetreBulle.h"

#include <algorithm>

namespace Quorlin {

TQLCustomDrawingZone::TQLCustomDrawingZone(TComponent* AOwner)
    : TGraphicControl(AOwner), FBuffer(std::make_unique<TBitmap>()), FImageGlisser(std::make_unique<TBitmap>()) {
  TControlStyle style = ControlStyle();
  style.Inclure(csOpaque);
  SetControlStyle(style);
  InitialiserPoliceStandard(Font());
  InitialiserPoliceStandard(Canvas()->Font());
  InitialiserPoliceStandard(FBuffer->Canvas()->Font());
  // SetBounds compares the new size with the buffer's, so FBuffer has to exist by now.
  SetBounds(Left(), Top(), 65, 17);
  FDessinValide = false;
}

TQLCustomDrawingZone::~TQLCustomDrawingZone() = default;

TCanvas* TQLCustomDrawingZone::DrawCanvas() {
  if (FTargetCanvas) return FTargetCanvas;
  return FBuffered ? FBuffer->Canvas() : Canvas();
}

void TQLCustomDrawingZone::SetBuffered(bool A) {
  if (A == FBuffered) return;
  FBuffered = A;
  if (Canvas()->Handle() != 0) Repaint();
}

void TQLCustomDrawingZone::AfficherTampon() {
  if (FBuffered) Canvas()->Draw(0, 0, *FBuffer);
}

// Without buffering these return the control's own size, so SetBounds finds no difference and
// invalidates nothing.
int32_t TQLCustomDrawingZone::BufferWidth() const { return FBuffered ? FBuffer->Width() : Width(); }
int32_t TQLCustomDrawingZone::BufferHeight() const { return FBuffered ? FBuffer->Height() : Height(); }

void TQLCustomDrawingZone::SizeBuffer(int32_t W, int32_t H) {
  W = std::clamp(W, 0, 65535);
  H = std::clamp(H, 0, 65535);
  if (FBuffered) {
    // One side may shrink while the other grows: from 65 x 17 to 100 x 10, GrowBuffer receives 35
    // and -7 and applies both.
    if (W > FBuffer->Width() || H > FBuffer->Height())
      GrowBuffer(W - FBuffer->Width(), H - FBuffer->Height());
    else
      FBuffer->SetSize(W, H);
    FBuffer->Canvas()->FillRect(Rect(0, 0, 0, 0));
  } else if (Align() != alClient) {
    // Unbuffered, the control itself is resized, unless its alignment fills the parent and so
    // dictates the size.
    SetBounds(Left(), Top(), W, H);
  }
}

void TQLCustomDrawingZone::GrowBuffer(int32_t DX, int32_t DY) {
  if (DX <= 0 && DY <= 0) return;
  SavePenBrush();
  try {
    const int32_t ow = FBuffer->Width(), oh = FBuffer->Height();
    FBuffer->SetSize(std::max(0, ow + DX), std::max(0, oh + DY));
    TCanvas* c = DrawCanvas();
    c->Brush()->SetStyle(bsSolid);
    // Only the new strips are filled. From 65 x 17 to 100 x 30 they start at x = 65 and at y = 17,
    // and the old pixels are not painted over.
    if (DX > 0) c->FillRect(Rect(ow, 0, FBuffer->Width(), FBuffer->Height()));
    if (DY > 0) c->FillRect(Rect(0, oh, FBuffer->Width(), FBuffer->Height()));
  } catch (...) {
    RestorePenBrush();
    throw;
  }
  RestorePenBrush();
}

// There is one saved pair, so calls cannot be nested: a second save overwrites the first.
void TQLCustomDrawingZone::SavePenBrush() {
  FPinceauSauve.Assign(*DrawCanvas()->Brush());
  FCrayonSauve.Assign(*DrawCanvas()->Pen());
}

void TQLCustomDrawingZone::RestorePenBrush() {
  DrawCanvas()->Brush()->Assign(FPinceauSauve);
  DrawCanvas()->Pen()->Assign(FCrayonSauve);
}

void TQLCustomDrawingZone::InvalidateDrawing() {
  FDessinValide = false;
  // Without a parent or before the first Paint, clearing the flag is enough, since a buffered
  // Paint then draws anyway.
  if (!Parent() || !FPeintUneFois) return;
  TRect inter;
  if (IntersectRect(inter, BoundsRect(), Parent()->BoundsRect())) Repaint();
}

void TQLCustomDrawingZone::DrawBackground() {
  TCanvas* c = DrawCanvas();
  c->Font()->Assign(*Font());
  c->Brush()->SetColor(Color());
  c->FillRect(c->ClipRect());
}

void TQLCustomDrawingZone::DoDraw() {
  FDessinValide = true;
  // Comes before SizeBuffer because it leaves Color() in the brush, which GrowBuffer uses to fill
  // the new strips.
  DrawBackground();
  SizeBuffer(Width(), Height());
}

void TQLCustomDrawingZone::DoRollOverEnter() {
  if (!RollOver) return;
  DrawContexts.Inclure(dcRollOver);
  Repaint();
}

void TQLCustomDrawingZone::DoRollOverLeave() {
  if (!RollOver) return;
  DrawContexts.Exclure(dcRollOver);
  Repaint();
}

void TQLCustomDrawingZone::Repaint() {
  const TComponentState etat = ComponentState();
  if (!etat.Contient(csLoading) && !etat.Contient(csReading) && !etat.Contient(csDestroying) && Visible()) DoDraw();
  TGraphicControl::Repaint();
}

void TQLCustomDrawingZone::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Checked after the base call, against the size really applied. The redraw then brings the
  // buffer to that size through DoDraw.
  if (Width() != BufferWidth() || Height() != BufferHeight()) InvalidateDrawing();
}

void TQLCustomDrawingZone::SetVisible(bool A) {
  if (A != Visible()) FDessinValide = false;
  TGraphicControl::SetVisible(A);
}

void TQLCustomDrawingZone::FontChanged() {
  // Cleared before the base call, so that any paint it causes finds the drawing out of date.
  FDessinValide = false;
  TGraphicControl::FontChanged();
}

void TQLCustomDrawingZone::ColorChanged() {
  FDessinValide = false;
  TGraphicControl::ColorChanged();
}

void TQLCustomDrawingZone::Paint() {
  FPeintUneFois = true;
  if (FBuffered) {
    if (!FDessinValide) DoDraw();
    Canvas()->Draw(0, 0, *FBuffer);
  } else {
    DoDraw();
  }
}

void TQLCustomDrawingZone::MouseEnter() {
  TGraphicControl::MouseEnter();
  DoRollOverEnter();
}

void TQLCustomDrawingZone::MouseLeave() {
  TGraphicControl::MouseLeave();
  DoRollOverLeave();
}

const TBitmap* TQLCustomDrawingZone::GetDragImages() {
  FImageGlisser->SetSize(0, 0);
  FImageGlisser->SetSize(BufferWidth(), BufferHeight());
  DrawContexts.Inclure(dcDrag);
  try {
    DoDraw();
    FImageGlisser->Assign(*FBuffer);
  } catch (...) {
    // Without this, a failed draw would leave later ones in the dragging state.
    DrawContexts.Exclure(dcDrag);
    throw;
  }
  DrawContexts.Exclure(dcDrag);
  // The buffer still holds the dragging look, so it is drawn once more. The returned bitmap stays
  // owned by the zone and is overwritten by the next call.
  DoDraw();
  return FImageGlisser.get();
}

int32_t TQLCustomDrawingZone::CMHintShow(THintInfoZone& AInfo) {
  String texte = Hint();
  if (OnGetHint) {
    OnGetHint(this, AInfo.CursorPos.X, AInfo.CursorPos.Y, texte);
    AInfo.HintColor = clWhite;
  }
  AInfo.HintStr = texte;
  if (!texte.empty()) {
    AInfo.ReshowTimeout = 300;
    AInfo.HideTimeout = 5000;
  }
  return 0;
}

void TQLCustomDrawingZone::HintShow(THintInfo& AInfo) {
  // Without a handler, the hint the machinery found (the zone's or its
  // parent's) shows as for any control.
  if (!OnGetHint) {
    TGraphicControl::HintShow(AInfo);
    return;
  }
  THintInfoZone zone;
  zone.CursorPos = AInfo.CursorPos;
  zone.HintColor = AInfo.HintColor;
  CMHintShow(zone);
  AInfo.HintStr = zone.HintStr;
  AInfo.HintColor = zone.HintColor;
  // Negative times become 0 before the cast; -1 would otherwise turn into 4294967295.
  AInfo.ReshowTimeout = uint32_t(std::max(0, zone.ReshowTimeout));
  AInfo.HideTimeout = uint32_t(std::max(0, zone.HideTimeout));
}

void TQLDrawingZone::DoDraw() {
  TQLCustomDrawingZone::DoDraw();
  TCanvas* c = DrawCanvas();
  // The handler may have left another brush or font on the canvas, and the base call may have
  // resized the buffer, so both are set again and the background refilled.
  c->Brush()->SetStyle(bsSolid);
  c->Font()->Assign(*Font());
  c->Brush()->SetColor(Color());
  c->FillRect(c->ClipRect());
  // The designer's sample has no place here: at run time a zone without a
  // handler shows its background alone.
  if (OnCustomDraw) OnCustomDraw(this, c, DrawContexts);
}

} // namespace Quorlin
