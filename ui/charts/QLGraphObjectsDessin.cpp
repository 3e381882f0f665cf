// The painting of bars: gradients from light to dark, insets and outlines,
// and the pattern brushes of series.
#include "ui/charts/QLGraphObjects.h"

#include "platform/ihm/Bitmap.h"
#include "ui/base/QLDessinTexte.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// Paints ARect as one-pixel strips from a light tone to a darker one, top to bottom when
// AVertical, left to right otherwise. The brush style is restored at the end; the brush colour
// and, with AContour, the pen's colour and style stay changed for the caller.
void FillGradient(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur, bool AVertical, bool AContour) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  uint8_t r, g, b;
  const bool gris = EstCouleurGrise(ACouleur, r, g, b);
  int32_t debut[3];
  int32_t fin[3];
  TColor contour;
  if (gris) {
    const int32_t canaux[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
      // The floor of 50 keeps the 50-step fall from passing below zero: a channel of 200 runs to
      // 150 with an outline of 130, one of 20 runs from 50 to 0.
      debut[i] = std::max(canaux[i], 50);
      fin[i] = debut[i] - 50;
    }
    contour = RGB(uint8_t(std::max(debut[0] - 70, 0)), uint8_t(std::max(debut[1] - 70, 0)),
                  uint8_t(std::max(debut[2] - 70, 0)));
  } else {
    TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
    // Clamping to 80 first leaves room for both later cuts: a luminosity of 100 gives 120 light,
    // 70 dark and 40 for the outline, while 60 gives 80, 30 and 0.
    hls.Luminosite = uint16_t(std::clamp(int32_t(hls.Luminosite) + 20, 80, 200));
    hls.Saturation = uint16_t(std::clamp(int32_t(hls.Saturation) + 20, 80, 200));
    const TColor clair = CouleurHLSVersRGB(hls);
    hls.Luminosite = uint16_t(std::max(int32_t(hls.Luminosite) - 50, 0));
    const TColor sombre = CouleurHLSVersRGB(hls);
    debut[0] = GetRValue(clair);
    debut[1] = GetGValue(clair);
    debut[2] = GetBValue(clair);
    fin[0] = GetRValue(sombre);
    fin[1] = GetGValue(sombre);
    fin[2] = GetBValue(sombre);
    hls.Luminosite = uint16_t(std::max(int32_t(hls.Luminosite) - 30, 0));
    contour = CouleurHLSVersRGB(hls);
  }
  const int32_t m = AVertical ? ARect.Height() : ARect.Width();
  const TBrushStyle style = ACanvas.Brush()->Style();
  ACanvas.Brush()->SetStyle(bsSolid);
  for (int32_t i = 0; i < m; ++i) {
    uint8_t canal[3];
    // Strip i takes the share i/m of the fall: from 200 to 150 over 100 strips, strip 50 is 175.
    for (int k = 0; k < 3; ++k) canal[k] = uint8_t(std::trunc(debut[k] - double(i) * (debut[k] - fin[k]) / m));
    ACanvas.Brush()->SetColor(RGB(canal[0], canal[1], canal[2]));
    if (AVertical)
      ACanvas.FillRect(Rect(ARect.Left, ARect.Top + i, ARect.Right, ARect.Top + i + 1));
    else
      ACanvas.FillRect(Rect(ARect.Left + i, ARect.Top, ARect.Left + i + 1, ARect.Bottom));
  }
  if (AContour) {
    ACanvas.Brush()->SetStyle(bsClear);
    ACanvas.Pen()->SetColor(contour);
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Rectangle(ARect);
  }
  ACanvas.Brush()->SetStyle(style);
}

TRect DrawBarRect(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur, int32_t AMargeH, int32_t AMargeV,
                  bool ADegrade, bool AVertical, bool AContour) {
  TRect r = ARect;
  // A margin applies only when it leaves at least one pixel: width 10 takes a margin of 4 and
  // keeps 2, but ignores a margin of 5. The two directions are judged separately.
  if (AMargeH > 0 && 2 * AMargeH < r.Width()) {
    r.Left += AMargeH;
    r.Right -= AMargeH;
  }
  if (AMargeV > 0 && 2 * AMargeV < r.Height()) {
    r.Top += AMargeV;
    r.Bottom -= AMargeV;
  }
  if (ADegrade) {
    FillGradient(ACanvas, r, ACouleur, AVertical, AContour);
  } else if (AContour) {
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(ACouleur);
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Pen()->SetColor(AssombrirCouleur(ACouleur, 120));
    ACanvas.Rectangle(r);
  } else {
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(ACouleur);
    ACanvas.FillRect(r);
  }
  // The caller gets the rectangle really painted, insets taken off.
  return r;
}

TColor CouleurBarre(const TGraphValue* AValeur) {
  // A value without a colour of its own takes its series' (clNone would
  // otherwise paint an arbitrary colour).
  if (AValeur->ValColor != clNone || !AValeur->ValSerie) return AValeur->ValColor;
  return AValeur->ValSerie->SerColor;
}

TRect DrawValueBar(TCanvas& ACanvas, const TGraphValue* AValeur, int32_t AMargeH, int32_t AMargeV, bool ADegrade,
                   bool AVertical, bool AContour) {
  return DrawBarRect(ACanvas, AValeur->ValRect, CouleurBarre(AValeur), AMargeH, AMargeV, ADegrade, AVertical,
                     AContour);
}

void RemplirMotif(TCanvas& ACanvas, const TRect& ARect, const TBitmap& AMotif) {
  // An empty pattern would divide by zero below and never advance the loops.
  if (ARect.IsEmpty() || AMotif.Width() <= 0 || AMotif.Height() <= 0) return;
  const int32_t etat = ACanvas.SaveDC();
  ACanvas.IntersectClipRect(ARect);
  // The pattern is laid from the canvas's origin, as a brush is.
  const int32_t x0 = ARect.Left - ((ARect.Left % AMotif.Width()) + AMotif.Width()) % AMotif.Width();
  // The double remainder keeps the offset positive for negative coordinates: Top -3 with a pattern
  // 8 high gives 5, so tiling starts at -8. Tiles may begin outside ARect; the clip cuts them.
  const int32_t y0 = ARect.Top - ((ARect.Top % AMotif.Height()) + AMotif.Height()) % AMotif.Height();
  for (int32_t y = y0; y < ARect.Bottom; y += AMotif.Height())
    for (int32_t x = x0; x < ARect.Right; x += AMotif.Width()) ACanvas.Draw(x, y, AMotif);
  ACanvas.RestoreDC(etat);
}

} // namespace Quorlin
