#include "ui/base/QLDoubleBufferedCtrl.h"

#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/GPGraphics.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The identifier of the deferred refresh's window timer, and its period.
constexpr uint32_t IdTimerRafraichir = 1;
constexpr uint32_t DelaiRafraichirMs = 100;

} // namespace

TQLDoubleBufferedCtrl::TQLDoubleBufferedCtrl(TComponent* AOwner)
    : TCustomControl(AOwner), FTampon(std::make_unique<TBitmap>()) {
  InitialiserPoliceStandard(Font());
  CanvasExterne = nullptr;
  FTampon->SetPixelFormat(pf32bit);
  SetBounds(Left(), Top(), 200, 200);
  FDejaPeint = false;
  FPremierPeintFait = false;
  FTamponPerime = true;
  FTailleCar = GetCanvas()->TextExtent(u"0");
}

TQLDoubleBufferedCtrl::~TQLDoubleBufferedCtrl() {
  ArreterTimer();
  FGPGraphics.reset();
  FTampon.reset();
  FWidgetSurvole = nullptr;
  Widgets.Vider();
}

TCanvas* TQLDoubleBufferedCtrl::GetCanvas() { return CanvasExterne ? CanvasExterne : FTampon->Canvas(); }

bool TQLDoubleBufferedCtrl::EstMetafile() const { return CanvasExterne && CanvasExterne->EstMetafile(); }

void TQLDoubleBufferedCtrl::ForcerDejaPeint() {
  if (EstMetafile() || FDejaPeint) return;
  MarquerDejaPeint();
}

int32_t TQLDoubleBufferedCtrl::ValeurAuDPICanvas(int32_t V) {
  if (EstMetafile()) return ValeurPourDPI(V, CanvasExterne->Font()->PixelsPerInch());
  return ValeurAuDPI(V);
}

TDrawControl* TQLDoubleBufferedCtrl::TrouverWidget(int32_t X, int32_t Y, bool AInclureInactifs) {
  for (TDrawControl* w : Widgets)
    if (w->GetVisible() && (AInclureInactifs || w->GetEnabled()) && w->ContientPoint({X, Y})) return w;
  return nullptr;
}

void TQLDoubleBufferedCtrl::DessinerContour(const TRect& R, TColor AColor) {
  TCanvas* c = GetCanvas();
  const TColor crayon = c->Pen()->Color();
  const TColor pinceau = c->Brush()->Color();
  const TBrushStyle style = c->Brush()->Style();
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(AColor);
  c->Rectangle(R);
  c->Pen()->SetColor(crayon);
  c->Brush()->SetColor(pinceau);
  c->Brush()->SetStyle(style);
}

// ---------------------------------------------------------------------------
// Drawing for subclasses

bool TQLDoubleBufferedCtrl::PreparerTrait() {
  const bool gdi = !UtiliserGDIPlus();
  if (gdi) {
    // Plain GDI draws only thin dashed lines.
    TPen* p = GetCanvas()->Pen();
    if (p->Style() != psSolid && p->Width() > 1) p->SetWidth(1);
  }
  return gdi;
}

bool TQLDoubleBufferedCtrl::PreparerRemplissage(uint8_t AAlpha) {
  const bool gdi = !UtiliserGDIPlus();
  // Plain GDI shows a translucent fill as a hatch.
  if (AAlpha != 0) GetCanvas()->Brush()->SetStyle(bsFDiagonal);
  return gdi;
}

void TQLDoubleBufferedCtrl::MoveTo(int32_t X, int32_t Y) {
  if (PreparerTrait()) GetCanvas()->MoveTo(X, Y);
  FPositionPlume = {X, Y};
}

void TQLDoubleBufferedCtrl::LineTo(int32_t X, int32_t Y) {
  if (PreparerTrait())
    GetCanvas()->LineTo(X, Y);
  else
    LineGDIPlus(*FGPGraphics, *GetCanvas(), FPositionPlume, {X, Y});
  FPositionPlume = {X, Y};
}

void TQLDoubleBufferedCtrl::Ellipse(const TRect& R, uint8_t AAlpha, int32_t AHatch) {
  TCanvas* c = GetCanvas();
  if (PreparerRemplissage(AAlpha)) {
    c->Ellipse(R);
    c->Brush()->SetStyle(bsSolid);
    return;
  }
  if (c->Brush()->Style() != bsClear) FillEllipseGDIPlus(*FGPGraphics, *c, R, AAlpha, AHatch);
  if (c->Pen()->Style() != psClear) EllipseGDIPlus(*FGPGraphics, *c, R);
}

void TQLDoubleBufferedCtrl::Arc(const TRect& R, TPoint P1, TPoint P2, double AStart, double ASweep) {
  if (PreparerTrait())
    GetCanvas()->Arc(R, P1, P2);
  else
    ArcGDIPlus(*FGPGraphics, *GetCanvas(), R, AStart, ASweep);
}

void TQLDoubleBufferedCtrl::Pie(const TRect& R, TPoint P1, TPoint P2, double AStart, double ASweep, uint8_t AAlpha,
                                int32_t AHatch) {
  TCanvas* c = GetCanvas();
  if (PreparerRemplissage(AAlpha)) {
    c->Pie(R, P1, P2);
    c->Brush()->SetStyle(bsSolid);
    return;
  }
  if (c->Brush()->Style() != bsClear) FillPieGDIPlus(*FGPGraphics, *c, R, AStart, ASweep, AAlpha, AHatch);
  if (c->Pen()->Style() != psClear) PieGDIPlus(*FGPGraphics, *c, R, AStart, ASweep);
}

void TQLDoubleBufferedCtrl::Polygon(std::span<const TPoint> APoints, int32_t AHigh, uint8_t AAlpha, int32_t AHatch) {
  const size_t n = std::min(APoints.size(), size_t(std::max(0, AHigh + 1)));
  if (n == 0) return;
  TCanvas* c = GetCanvas();
  FPositionPlume = APoints[0];
  if (PreparerRemplissage(AAlpha)) {
    c->Polygon(APoints.first(n));
    c->Brush()->SetStyle(bsSolid);
    return;
  }
  if (c->Brush()->Style() != bsClear) FillPolygonGDIPlus(*FGPGraphics, *c, APoints, AHigh, AAlpha, AHatch);
  if (c->Pen()->Style() != psClear) PolylineGDIPlus(*FGPGraphics, *c, APoints, AHigh);
}

// ---------------------------------------------------------------------------
// Virtual operations

void TQLDoubleBufferedCtrl::SetModeGDI(bool B) {
  FModeGDI = B;
  MarquerTamponPerime();
  Invalidate();
}

bool TQLDoubleBufferedCtrl::UtiliserGDIPlus() { return !ModeGDIEffectif() && FGPGraphics != nullptr; }

void TQLDoubleBufferedCtrl::PreparerCanvas() {
  FRectTampon = Rect(0, 0, Width(), Height());
  GetCanvas()->SetFont(*Font());
}

void TQLDoubleBufferedCtrl::Rafraichir() {
  ApresAffichage(false);
  MarquerTamponPerime();
  Invalidate();
}

void TQLDoubleBufferedCtrl::EndUpdate() {
  if (FCompteurMiseAJour < 1) return;
  if (--FCompteurMiseAJour > 0) return;
  if (OnEndUpdate) OnEndUpdate();
  Repaint();
}

void TQLDoubleBufferedCtrl::AfficherTampon() {
  if (!Parent()) return;
  TCanvas& fenetre = FFenetre;
  const int32_t etat = fenetre.SaveDC();
  fenetre.IntersectClipRect(FRectTampon);
  fenetre.Draw(0, 0, *FTampon);
  fenetre.RestoreDC(etat);
}

void TQLDoubleBufferedCtrl::Invalidate() {
  if (!FDejaPeint || EstVerrouille()) return;
  // Every invalidation makes the next paint rebuild.
  FTamponPerime = true;
  FFenetre.Invalider();
  TCustomControl::Invalidate();
}

void TQLDoubleBufferedCtrl::Repaint() {
  if (!FDejaPeint || EstVerrouille()) return;
  MarquerTamponPerime();
  Paint();
}

// ---------------------------------------------------------------------------
// Painting

void TQLDoubleBufferedCtrl::ReconstruireTampon(int32_t W, int32_t H) {
  // Widgets not placed again by this rebuild disappear.
  const TPoint origine = ModeGDIEffectif() || !HandleAllocated() || !Parent() ? TPoint{} : ClientOrigin();
  for (TDrawControl* w : Widgets) {
    w->SetOrigineEcran(origine);
    w->SetVisible(false);
  }
  W = std::clamp(W, 0, 65535);
  H = std::clamp(H, 0, 65535);
  if (!EstMetafile()) FTampon->SetSize(std::max(W, 1), std::max(H, 1));
  FRectTampon = Rect(0, 0, W, H);
  FTamponPerime = false;
  TCanvas* c = GetCanvas();
  FFenetre.SetFont(*Font());
  c->SetFont(*Font());
  c->Brush()->SetColor(Color());
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(FRectTampon);
  FTailleCar = c->TextExtent(u"0");
  struct TLiberationGP {
    std::unique_ptr<TGPGraphics>& G;
    ~TLiberationGP() { G.reset(); }
  } liberation{FGPGraphics};
  FGPGraphics = CreerGPGraphics(*c);
  DessinerTampon(W, H);
  if (OnRecreateBuffer) OnRecreateBuffer(this);
  if (!ModeGDIEffectif())
    for (TDrawControl* w : Widgets)
      if (w->GetVisible()) w->SetSurvol(false, FTailleCar);
}

void TQLDoubleBufferedCtrl::Paint() {
  if (FTamponPerime) ReconstruireTampon(Width(), Height());
  AfficherTampon();
}

void TQLDoubleBufferedCtrl::PaintWindow(TCanvas& ACanvas) {
  // The window keeps its pixels between paintings: an exposure or a capture
  // only shows them again; only a window invalidated or resized since its
  // last painting is painted (the window message's handling).
  FFenetre.Peindre(ACanvas, [this] {
    if (FIdTimer == 0 && !FDejaPeint) MarquerDejaPeint();
    Paint();
    if (!FPremierPeintFait) {
      if (OnEndUpdate) OnEndUpdate();
      FPremierPeintFait = true;
      ApresAffichage(true);
    }
  });
}

void TQLDoubleBufferedCtrl::Resize() {
  TCustomControl::Resize();
  if (ComponentState().Contient(csDesigning)) {
    Invalidate();
    return;
  }
  // While the user resizes, the window keeps showing the old buffer; it is
  // rebuilt once, 100 ms after the last change.
  if (FDejaPeint) DemarrerTimer();
}

void TQLDoubleBufferedCtrl::SetVisible(bool A) {
  const bool change = A != Visible();
  TCustomControl::SetVisible(A);
  if (change && A && FIdTimer != 0) ArreterTimer();
}

void TQLDoubleBufferedCtrl::Minuterie(uint32_t AId) {
  if (AId != IdTimerRafraichir) {
    TCustomControl::Minuterie(AId);
    return;
  }
  ArreterTimer();
  Rafraichir();
}

void TQLDoubleBufferedCtrl::ArreterTimer() {
  if (FIdTimer == 0) return;
  KillTimer(IdTimerRafraichir);
  FIdTimer = 0;
}

void TQLDoubleBufferedCtrl::DemarrerTimer() {
  ArreterTimer();
  SetTimer(IdTimerRafraichir, DelaiRafraichirMs);
  FIdTimer = IdTimerRafraichir;
}

void TQLDoubleBufferedCtrl::HintShow(THintInfo& AInfo) {
  TCustomControl::HintShow(AInfo);
  // With widgets, the hint is the one of the widget under the pointer, none
  // between them.
  if (Widgets.EstVide()) return;
  const TPoint p = AInfo.CursorPos;
  TDrawControl* w = TrouverWidget(p.X, p.Y, false);
  AInfo.HintStr = w ? w->GetHintAt(p.X, p.Y) : String();
  AInfo.ReshowTimeout = 200;
}

// ---------------------------------------------------------------------------
// Mouse routing to the widgets

void TQLDoubleBufferedCtrl::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  const TPoint origine = ClientOrigin();
  for (TDrawControl* w : Widgets) w->SetOrigineEcran(origine);
  if (AButton != mbLeft) return;
  if (TDrawControl* w = TrouverWidget(X, Y, false)) w->MouseDown(AShift, X, Y);
}

void TQLDoubleBufferedCtrl::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(AShift, X, Y);
  TDrawControl* w = TrouverWidget(X, Y, false);
  if (w == FWidgetSurvole) {
    if (w) w->MouseMove(AShift, X, Y);
    return;
  }
  // The buffer copied back erases the highlight on the window.
  AfficherTampon();
  if (w) {
    w->MouseMove(AShift, X, Y);
    w->SetSurvol(true, FTailleCar);
  }
  FWidgetSurvole = w;
}

void TQLDoubleBufferedCtrl::MouseLeave() {
  TCustomControl::MouseLeave();
  if (!FWidgetSurvole) return;
  AfficherTampon();
  FWidgetSurvole = nullptr;
}

void TQLDoubleBufferedCtrl::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseUp(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  TDrawControl* sous = TrouverWidget(X, Y, false);
  // The press ends with this release wherever it happens: a widget pressed
  // and left is released, so that a later release over it, pressed
  // elsewhere, is not taken for its click.
  for (TDrawControl* w : Widgets)
    if (w != sous && w->Presse) w->MouseUp(AShift, X, Y);
  if (sous) sous->Click();
}

} // namespace Quorlin
