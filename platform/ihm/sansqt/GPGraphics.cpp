// The anti-aliased surface without Qt: there is no device to draw on, so
// every shape is dropped, as on a canvas without one.
#include "platform/ihm/GPGraphics.h"

namespace Quorlin {

// No device, so no pen or brush to keep.
struct TGPGraphics::TEtat {};

TGPGraphics::TGPGraphics(TCanvas& ACanvas) : FCanvas(ACanvas) {}
TGPGraphics::~TGPGraphics() = default;

void TGPGraphics::DrawLines(const TGPPen&, std::span<const TGPPoint>) {}
void TGPGraphics::DrawLine(const TGPPen&, int32_t, int32_t, int32_t, int32_t) {}
void TGPGraphics::FillPolygon(const TGPBrush&, std::span<const TGPPoint>, int32_t) {}
void TGPGraphics::FillPie(const TGPBrush&, const TGPRect&, float, float) {}
void TGPGraphics::DrawPie(const TGPPen&, const TGPRect&, float, float) {}
void TGPGraphics::DrawArc(const TGPPen&, const TGPRect&, float, float) {}
void TGPGraphics::FillEllipse(const TGPBrush&, const TGPRect&) {}
void TGPGraphics::DrawEllipse(const TGPPen&, const TGPRect&) {}
void TGPGraphics::FillRectangle(const TGPBrush&, const TGPRect&) {}
void TGPGraphics::DrawRectangle(const TGPPen&, const TGPRect&) {}
void TGPGraphics::FillPath(const TGPBrush&, const TGPGraphicsPath&) {}
void TGPGraphics::DrawPath(const TGPPen&, const TGPGraphicsPath&) {}

} // namespace Quorlin
