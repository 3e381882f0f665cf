// The anti-aliased shapes of the interface (discs, arcs, pies, capsules,
// rounded rectangles, polygons, lines) drawn on a canvas's device with the
// canvas's own pen and brush, which they read and never change; each leaves
// the device as it found it.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/ihm/GPGraphics.h"

#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

// The hatch value that asks for a solid brush.
constexpr int32_t HachureUnie = HatchStyleTotal;

// Smoothing 8 x 8, high-quality compositing, pixel offset Half.
std::unique_ptr<TGPGraphics> CreerGPGraphics(TCanvas& ACanvas);
// Inset on each side by the canvas pen's width halved and rounded up.
TGPRect RectGPInterieur(TCanvas& ACanvas, const TRect& ARect);
TGPRect RectVersGPRect(const TRect& ARect);
TRect GPRectVersRect(const TGPRect& ARect);
int32_t SauverEtatDC(TCanvas& ACanvas);
void RestaurerEtatDC(TCanvas& ACanvas, int32_t AEtat);
// System colours resolved, opaque; a non-zero alpha replaces the alpha byte.
TGPARGB CouleurVersARGB(TColor ACouleur, uint8_t AAlpha);
TGPPen CreerGPPen(const TPen& APen);
// AHachure = HachureUnie: a solid brush of the brush colour; otherwise that
// hatch in the pen colour over the brush colour.
TGPBrush CreerGPBrush(TCanvas& ACanvas, int32_t AHachure, uint8_t AAlpha);
// The AHigh + 1 first points.
std::vector<TGPPoint> PointsVersGPPoints(std::span<const TPoint> APoints, int32_t AHigh);

void PolylineGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, int32_t AHigh);
void FillPolygonGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, int32_t AHigh,
                        uint8_t AAlpha, int32_t AHachure);
void FillPieGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage,
                    uint8_t AAlpha, int32_t AHachure);
void ArcGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage);
void PieGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage);
void FillEllipseGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t AHachure);
void EllipseGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect);
void LineGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint AP1, TPoint AP2);
void RectangleGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t AHachure);
// These three open their own graphics.
void CapsuleGDIPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha);
// ACote: 0 top, 1 right, 2 bottom, 3 left rounded; filled only.
void RoundSideRectangleGDIPlus(TCanvas& ACanvas, const TRect& ARect, int32_t ACote, int32_t ACoin, uint8_t AAlpha);
void RoundRectangleGDIPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t ACoin);

// Whether a point lies in a polygon, by the even-odd rule; an edge that is
// horizontal never counts.  An empty polygon holds nothing.
bool PointInPolygon(int32_t AX, int32_t AY, std::span<const TPoint> APolygon);

} // namespace Quorlin
