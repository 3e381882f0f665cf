/*
 * Sets the canvas font for a caption format, then fills a rectangle and draws the caption in it.
 * The text is measured with that font before it is placed, so the format has to be applied first.
 * The box handed back is the one the text was drawn in.
 */
#include "ui/base/QLShowCaption.h"

#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

void AppliquerFormatShowCaption(TCanvas& ACanvas, TypePCaptionFormat AFormat) {
  switch (AFormat) {
    case TypePCaptionFormat::pcfDefault: InitialiserPoliceStandard(ACanvas.Font()); break;
    case TypePCaptionFormat::pcfMainInformation:
      // The window text colour, as a dark theme turns it light.
      InitialiserPolice(ACanvas.Font(), {fsBold}, 8, EstModeSombre() ? GetCouleurTexte(true) : clWindowText);
      break;
    case TypePCaptionFormat::pcfCustomized: break;
  }
}

void DessinerShowCaptionDansRect(TCanvas& ACanvas, TColor ACouleurFond, const TRect& ARect, StringView ATexte,
                                 TAlignment AAlignH, TVerticalAlignment AAlignV, TypePCaptionFormat AFormat,
                                 TRect& ARectTexte) {
  // Cleared before the early return, so the caller never reads a box left from an earlier drawing.
  ARectTexte = {};
  if (ATexte.empty()) return;
  AppliquerFormatShowCaption(ACanvas, AFormat);
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(ACouleurFond);
  ACanvas.FillRect(ARect);
  TRect zone = ARect;
  // At 96 dpi a rectangle 100 wide leaves 96 for the text, which is also the width given to the
  // measuring.
  zone.Left += ValeurAuDPI(2);
  zone.Right -= ValeurAuDPI(2);
  const TFontStyles style = ACanvas.Font()->Style();
  const TRect mesure = MesurerTexteEnXY(ACanvas, 0, 0, zone.Width(), ATexte, AAlignH, style, {});
  ARectTexte = RectAligne(mesure.Width(), mesure.Height(), zone, AAlignH, AAlignV);
  // A clear brush lets the fill show behind the letters.
  ACanvas.Brush()->SetStyle(bsClear);
  DessinerTexteDansRect(ACanvas, ARectTexte, ATexte, AAlignH, style, {}, clNone);
}

} // namespace Quorlin
