/*
 * Turns a canvas's pen and brush into GDI+ tools and draws shapes with them. A primitive saves the
 * device state, builds its tools from the canvas and draws; guard objects put back the state and
 * the pixel offset mode when the scope ends. Arc, pie, ellipse and rectangle outlines are drawn
 * inside the bounds by half the pen's width, while the matching fills take the whole rectangle.
 * The capsule and the rounded rectangles create their own graphics; the other shapes draw on the
 * one passed in. PointInPolygon stands apart and draws nothing.
 */
#include "ui/base/QLGDIPlus.h"

#include "common/foundation/Droite2D.h"

#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

namespace {

// The device's state for the length of a primitive, also when it raises.
struct TEtatDCSauve {
  TCanvas& Canvas;
  // The level returned by SaveDC. Restoring to that level also drops states saved after it.
  int32_t Etat;
  explicit TEtatDCSauve(TCanvas& ACanvas) : Canvas(ACanvas), Etat(SauverEtatDC(ACanvas)) {}
  ~TEtatDCSauve() { RestaurerEtatDC(Canvas, Etat); }
};

// The pixel offset mode of a graphics changed for one call.
struct TDecalageTemporaire {
  TGPGraphics& Graphics;
  int32_t Avant;
  TDecalageTemporaire(TGPGraphics& AGraphics, int32_t AMode) : Graphics(AGraphics), Avant(AGraphics.GetPixelOffsetMode()) {
    Graphics.SetPixelOffsetMode(AMode);
  }
  ~TDecalageTemporaire() { Graphics.SetPixelOffsetMode(Avant); }
};

// Four quarter arcs, clockwise from the top left; GDI+ joins each to the next with a line, which
// makes the straight sides. C is the side of the arc's box, so the corner's diameter and not its
// radius. Right and Bottom lie outside the rectangle, hence the 1 taken off: with Right 100 and C
// 10, the box runs from 89 to 99.
void CheminRectangleArrondi(TGPGraphicsPath& AChemin, const TRect& R, int32_t C) {
  AChemin.Reset();
  AChemin.AddArc(R.Left, R.Top, C, C, 180, 90);
  AChemin.AddArc(R.Right - C - 1, R.Top, C, C, 270, 90);
  AChemin.AddArc(R.Right - C - 1, R.Bottom - C - 1, C, C, 0, 90);
  AChemin.AddArc(R.Left, R.Bottom - C - 1, C, C, 90, 90);
  AChemin.CloseFigure();
}

} // namespace

std::unique_ptr<TGPGraphics> CreerGPGraphics(TCanvas& ACanvas) {
  auto g = std::make_unique<TGPGraphics>(ACanvas);
  g->SetSmoothingMode(SmoothingModeAntiAlias8x8);
  g->SetCompositingQuality(CompositingQualityHighQuality);
  g->SetPixelOffsetMode(PixelOffsetModeHalf);
  return g;
}

TGPRect RectGPInterieur(TCanvas& ACanvas, const TRect& ARect) {
  const int32_t w = ACanvas.Pen()->Width();
  // Width 1 gives 1, width 3 gives 1 + 1 = 2 and width 4 gives 2. A rectangle 20 wide under a pen
  // of 3 is therefore drawn 16 wide, which keeps the stroke inside it.
  const int32_t i = w / 2 + w % 2;
  return {ARect.Left + i, ARect.Top + i, ARect.Width() - 2 * i, ARect.Height() - 2 * i};
}

TGPRect RectVersGPRect(const TRect& ARect) { return {ARect.Left, ARect.Top, ARect.Width(), ARect.Height()}; }

TRect GPRectVersRect(const TGPRect& ARect) { return Bounds(ARect.X, ARect.Y, ARect.Width, ARect.Height); }

int32_t SauverEtatDC(TCanvas& ACanvas) { return ACanvas.SaveDC(); }

void RestaurerEtatDC(TCanvas& ACanvas, int32_t AEtat) { ACanvas.RestoreDC(AEtat); }

TGPARGB CouleurVersARGB(TColor ACouleur, uint8_t AAlpha) {
  const TColor c = ColorToRGB(ACouleur) & 0xFFFFFF;
  // An alpha of 0 means opaque, so this function cannot give a fully transparent colour.
  const uint32_t alpha = AAlpha > 0 ? AAlpha : 0xFF;
  // TColor has red in its low byte and ARGB has blue there, so the channels change places:
  // RGB(0xFF, 0xCA, 0x80), stored as 0x80CAFF, becomes 0xFFFFCA80.
  return (alpha << 24) | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

TGPPen CreerGPPen(const TPen& APen) {
  TGPPen p(CouleurVersARGB(APen.Color(), 0), float(APen.Width()));
  switch (APen.Style()) {
    case psDash: p.StyleTirets = DashStyleDash; break;
    case psDot: p.StyleTirets = DashStyleDot; break;
    case psDashDot: p.StyleTirets = DashStyleDashDot; break;
    case psDashDotDot: p.StyleTirets = DashStyleDashDotDot; break;
    case psUserStyle: p.StyleTirets = DashStyleCustom; break;
    // psClear ends here too and gives a solid pen, so callers that honour it test the style before
    // building the pen.
    default: p.StyleTirets = DashStyleSolid; break;
  }
  return p;
}

TGPBrush CreerGPBrush(TCanvas& ACanvas, int32_t AHachure, uint8_t AAlpha) {
  if (AHachure == HachureUnie) return TGPBrush::Uni(CouleurVersARGB(ACanvas.Brush()->Color(), AAlpha));
  // The alpha applies to the background only; the hatch lines stay opaque.
  return TGPBrush::Hachure(AHachure, CouleurVersARGB(ACanvas.Pen()->Color(), 0),
                           CouleurVersARGB(ACanvas.Brush()->Color(), AAlpha));
}

std::vector<TGPPoint> PointsVersGPPoints(std::span<const TPoint> APoints, int32_t AHigh) {
  std::vector<TGPPoint> points;
  // AHigh is a last index, not a count, and is capped by the span: for three points, 1 gives two,
  // 5 gives three and -1 gives none.
  for (int32_t i = 0; i <= AHigh && size_t(i) < APoints.size(); ++i) points.push_back({APoints[size_t(i)].X, APoints[size_t(i)].Y});
  return points;
}

void PolylineGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, int32_t AHigh) {
  TEtatDCSauve etat(ACanvas);
  AGraphics.DrawLines(CreerGPPen(*ACanvas.Pen()), PointsVersGPPoints(APoints, AHigh));
}

void FillPolygonGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, int32_t AHigh,
                        uint8_t AAlpha, int32_t AHachure) {
  // With a clear brush the fill is left out before any state is saved.
  if (ACanvas.Brush()->Style() == bsClear) return;
  TEtatDCSauve etat(ACanvas);
  AGraphics.FillPolygon(CreerGPBrush(ACanvas, AHachure, AAlpha), PointsVersGPPoints(APoints, AHigh));
}

void FillPieGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage,
                    uint8_t AAlpha, int32_t AHachure) {
  if (ACanvas.Brush()->Style() == bsClear) return;
  TEtatDCSauve etat(ACanvas);
  AGraphics.FillPie(CreerGPBrush(ACanvas, AHachure, AAlpha), RectVersGPRect(ARect), float(ADebut), float(ABalayage));
}

void ArcGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage) {
  TEtatDCSauve etat(ACanvas);
  AGraphics.DrawArc(CreerGPPen(*ACanvas.Pen()), RectGPInterieur(ACanvas, ARect), float(ADebut), float(ABalayage));
}

void PieGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage) {
  TEtatDCSauve etat(ACanvas);
  AGraphics.DrawPie(CreerGPPen(*ACanvas.Pen()), RectGPInterieur(ACanvas, ARect), float(ADebut), float(ABalayage));
}

void FillEllipseGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t AHachure) {
  if (ACanvas.Brush()->Style() == bsClear) return;
  TEtatDCSauve etat(ACanvas);
  AGraphics.FillEllipse(CreerGPBrush(ACanvas, AHachure, AAlpha), RectVersGPRect(ARect));
}

void EllipseGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect) {
  TEtatDCSauve etat(ACanvas);
  AGraphics.DrawEllipse(CreerGPPen(*ACanvas.Pen()), RectGPInterieur(ACanvas, ARect));
}

void LineGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint AP1, TPoint AP2) {
  TEtatDCSauve etat(ACanvas);
  // Under the Half mode set by CreerGPGraphics, the same coordinates would fall half a pixel
  // elsewhere. The mode is the caller's, so it is changed for this call only.
  TDecalageTemporaire decalage(AGraphics, PixelOffsetModeDefault);
  AGraphics.DrawLine(CreerGPPen(*ACanvas.Pen()), AP1.X, AP1.Y, AP2.X, AP2.Y);
}

void RectangleGDIPlus(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t AHachure) {
  TEtatDCSauve etat(ACanvas);
  TDecalageTemporaire decalage(AGraphics, PixelOffsetModeDefault);
  // The fill goes first: it covers the whole rectangle and would paint over an outline already
  // drawn.
  if (ACanvas.Brush()->Style() != bsClear)
    AGraphics.FillRectangle(CreerGPBrush(ACanvas, AHachure, AAlpha), RectVersGPRect(ARect));
  if (ACanvas.Pen()->Style() != psClear)
    AGraphics.DrawRectangle(CreerGPPen(*ACanvas.Pen()), RectGPInterieur(ACanvas, ARect));
}

void CapsuleGDIPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha) {
  const bool remplir = ACanvas.Brush()->Style() != bsClear;
  const bool contour = ACanvas.Pen()->Style() != psClear;
  if (!remplir && !contour) return;
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(ACanvas);
  TGPGraphicsPath chemin(FillModeAlternate);
  TEtatDCSauve etat(ACanvas);
  const TGPRect G = RectGPInterieur(ACanvas, ARect);
  const int32_t h = G.Height;
  // Two half circles as wide as the capsule is high. The first goes from the top round the left to
  // the bottom, the second from the bottom round the right to the top, and the joining lines make
  // the long edges. For an inner area of 60 by 20, the arc boxes are 20 wide and start at X and X
  // + 40.
  chemin.AddArc(G.X, G.Y, h, h, -90, -180);
  chemin.AddArc(G.X + G.Width - h, G.Y, h, h, 90, -180);
  chemin.CloseFigure();
  if (remplir) g->FillPath(CreerGPBrush(ACanvas, HachureUnie, AAlpha), chemin);
  if (contour) g->DrawPath(CreerGPPen(*ACanvas.Pen()), chemin);
}

void RoundSideRectangleGDIPlus(TCanvas& ACanvas, const TRect& ARect, int32_t ACote, int32_t ACoin, uint8_t AAlpha) {
  // The corner is given in unscaled units and becomes the diameter of the arcs once scaled.
  const int32_t c = ValeurAuDPI(ACoin);
  const TGPBrush pinceau = TGPBrush::Uni(CouleurVersARGB(ACanvas.Brush()->Color(), AAlpha));
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(ACanvas);
  TGPGraphicsPath chemin;
  TEtatDCSauve etat(ACanvas);
  const int32_t L = ARect.Left, T = ARect.Top, Rt = ARect.Right, B = ARect.Bottom;
  // Each case goes round the shape clockwise, with arcs on the rounded side and a line for the
  // square one. The order matters, since GDI+ links each piece to the end of the one before: a
  // piece out of turn would send a line across the shape.
  switch (ACote) {
    case 0:
      chemin.AddArc(L, T, c, c, 180, 90);
      chemin.AddArc(Rt - c - 1, T, c, c, 270, 90);
      chemin.AddLine(Rt - 1, B, L, B);
      break;
    case 1:
      chemin.AddArc(Rt - c - 1, T, c, c, 270, 90);
      chemin.AddArc(Rt - c - 1, B - c - 1, c, c, 0, 90);
      chemin.AddLine(L, B, L, T);
      break;
    case 2:
      chemin.AddArc(Rt - c - 1, B - c - 1, c, c, 0, 90);
      chemin.AddArc(L, B - c - 1, c, c, 90, 90);
      chemin.AddLine(L, T, Rt - 1, T);
      break;
    case 3:
      chemin.AddArc(L, T, c, c, 180, 90);
      chemin.AddLine(Rt - 1, T, Rt - 1, B);
      chemin.AddArc(L, B - c - 1, c, c, 90, 90);
      break;
    // Any other side leaves the path empty.
    default: break;
  }
  chemin.CloseFigure();
  g->FillPath(pinceau, chemin);
}

void RoundRectangleGDIPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t ACoin) {
  std::unique_ptr<TGPGraphics> g = CreerGPGraphics(ACanvas);
  TEtatDCSauve etat(ACanvas);
  const int32_t c = ValeurAuDPI(ACoin);
  TGPGraphicsPath chemin;
  CheminRectangleArrondi(chemin, ARect, c);
  if (ACanvas.Brush()->Style() != bsClear)
    g->FillPath(TGPBrush::Uni(CouleurVersARGB(ACanvas.Brush()->Color(), AAlpha)), chemin);
  if (ACanvas.Pen()->Style() == psClear) return;
  TGPPen crayon = CreerGPPen(*ACanvas.Pen());
  // The copy is thinned to one pixel; the canvas's pen keeps its width, which the loop below
  // reads.
  crayon.Largeur = 1;
  g->DrawPath(crayon, chemin);
  // A wider pen: concentric one-pixel outlines, 2n - 1 in all.
  TRect r = ARect;
  // A pen of 3 draws the first outline, then two in each of two passes, five in all. A pass moves
  // the sides in, draws, then moves the top and bottom in and draws again, which puts an
  // intermediate curve in the corners.
  for (int32_t i = 1; i < ACanvas.Pen()->Width(); ++i) {
    r.Left += 1;
    r.Right -= 1;
    CheminRectangleArrondi(chemin, r, c);
    g->DrawPath(crayon, chemin);
    r.Top += 1;
    r.Bottom -= 1;
    CheminRectangleArrondi(chemin, r, c);
    g->DrawPath(crayon, chemin);
  }
}

// Counts the edges met by a horizontal ray going right from the point; an odd count means inside.
bool PointInPolygon(int32_t AX, int32_t AY, std::span<const TPoint> APolygon) {
  const size_t n = APolygon.size();
  size_t croisements = 0;
  TDroite2D droite;
  for (size_t i = 0; i < n; ++i) {
    const TPoint& p1 = APolygon[i];
    // The modulo closes the polygon, so the last point need not repeat the first.
    const TPoint& p2 = APolygon[(i + 1) % n];
    droite.ConstructFrom2Point(TPoint2D(p1.X, p1.Y), TPoint2D(p2.X, p2.Y));
    double x = 0;
    if (!droite.CalcXFromY(AY, x)) continue;
    const bool entre = (AY >= p1.Y && AY <= p2.Y) || (AY >= p2.Y && AY <= p1.Y);
    // For the square from (0, 0) to (10, 10) and the point (5, 5), the side at x = 10 counts and
    // the one at x = 0 does not: one crossing, so inside.
    if (entre && x > AX) ++croisements;
  }
  return croisements % 2 == 1;
}

} // namespace Quorlin
