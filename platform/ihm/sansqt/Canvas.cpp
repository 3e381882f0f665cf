// The canvas without Qt: a canvas that never has a device.  It keeps its
// font, pen, brush, pen position and modes, draws nothing, and measures
// text with the fixed metrics (every character half its em wide), so that
// what lays text out on it runs as it does on a screen.
#include "platform/ihm/Canvas.h"

#include "platform/ihm/CanvasMetriqueFixe.h"

namespace Quorlin {

namespace {

// The measures of the fixed metrics, in the given font.
const TCanvasMetriqueFixe& Mesureur(const TFont& APolice) {
  thread_local TCanvasMetriqueFixe mesureur;
  mesureur.SetFont(APolice);
  return mesureur;
}

} // namespace

struct TCanvas::TEtat {
  TFont Police;
  TPen Crayon;
  TBrush Pinceau;
  TPoint Position;
  // The mode set last, until the brush changes: then the brush's own
  // (opaque for a solid brush).
  int32_t ModeFond = OPAQUE;
  uint32_t VersionPinceauMode = ~0u;
  int32_t Sauvegardes = 0;

  int32_t ModeFondEffectif() const {
    if (Pinceau.Version() != VersionPinceauMode) return Pinceau.Style() == bsSolid ? OPAQUE : TRANSPARENT;
    return ModeFond;
  }
};

TCanvas::TCanvas() : F(std::make_unique<TEtat>()) {}
TCanvas::~TCanvas() = default;

TFont* TCanvas::Font() const { return &F->Police; }
TPen* TCanvas::Pen() const { return &F->Crayon; }
TBrush* TCanvas::Brush() const { return &F->Pinceau; }

uintptr_t TCanvas::Handle() const { return 0; }
bool TCanvas::OuvrirPeripherique() { return false; }

TPoint TCanvas::PenPos() const { return F->Position; }
void TCanvas::SetPenPos(TPoint A) { F->Position = A; }
void TCanvas::MoveTo(int32_t X, int32_t Y) { SetPenPos({X, Y}); }
void TCanvas::LineTo(int32_t X, int32_t Y) { SetPenPos({X, Y}); }

void TCanvas::Rectangle(int32_t, int32_t, int32_t, int32_t) {}
void TCanvas::Ellipse(int32_t, int32_t, int32_t, int32_t) {}
void TCanvas::RoundRect(const TRect&, int32_t, int32_t) {}
void TCanvas::Arc(const TRect&, TPoint, TPoint) {}
void TCanvas::Pie(const TRect&, TPoint, TPoint) {}
void TCanvas::Polygon(std::span<const TPoint>) {}
void TCanvas::Polyline(std::span<const TPoint> APoints) {
  if (!APoints.empty()) SetPenPos(APoints.back());
}
void TCanvas::FillRect(const TRect&) {}
void TCanvas::FrameRect(const TRect&) {}
void TCanvas::SetPixel(int32_t, int32_t, TColor) {}

void TCanvas::TextOut(int32_t, int32_t, const String&) {}
void TCanvas::TextRect(const TRect&, int32_t, int32_t, const String&) {}
void TCanvas::TextRect(TRect& ARect, const String& ATexte, uint32_t AFormat) { DrawText(ATexte, ARect, AFormat); }
int32_t TCanvas::DrawText(StringView, TRect&, uint32_t) { return 0; }

TSize TCanvas::TextExtent(StringView ATexte) const { return Mesureur(F->Police).TextExtent(ATexte); }
TTextMetric TCanvas::GetTextMetrics() const { return Mesureur(F->Police).GetTextMetrics(); }
TSize TCanvas::TextExtentEx(StringView ATexte, int32_t AMaxLargeur, int32_t& ANombre,
                            std::vector<int32_t>* AExtents) const {
  return Mesureur(F->Police).TextExtentEx(ATexte, AMaxLargeur, ANombre, AExtents);
}
std::vector<TPointChemin> TCanvas::CheminTexte(int32_t, int32_t, StringView) const { return {}; }

int32_t TCanvas::GetBkMode() const { return F->ModeFondEffectif(); }

int32_t TCanvas::SetBkMode(int32_t AMode) {
  const int32_t avant = F->ModeFondEffectif();
  F->ModeFond = AMode;
  F->VersionPinceauMode = F->Pinceau.Version();
  return avant;
}

void TCanvas::IntersectClipRect(const TRect&) {}
TRect TCanvas::ClipRect() const { return {}; }
int32_t TCanvas::SaveDC() { return ++F->Sauvegardes; }
void TCanvas::RestoreDC(int32_t AEtat) {
  if (AEtat > 0 && AEtat <= F->Sauvegardes) F->Sauvegardes = AEtat - 1;
}

void TCanvas::Draw(int32_t, int32_t, const TBitmap&) {}
void TCanvas::StretchDraw(const TRect&, const TBitmap&) {}
void TCanvas::AlphaBlend(int32_t, int32_t, const TBitmap&, uint8_t) {}

} // namespace Quorlin
