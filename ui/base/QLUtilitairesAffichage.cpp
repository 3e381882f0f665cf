/*
 * Measures a text on a bitmap's canvas and converts a control's bounds to screen coordinates.
 */
#include "ui/base/QLUtilitairesAffichage.h"

#include "platform/ihm/Bitmap.h"

namespace Quorlin {

int32_t TQLRetaillageObjet::LargeurTexteSelonPolice(const TFont* AFont, StringView ATexte) {
  // One pixel is enough, as nothing is drawn; a null font leaves the canvas its own.
  TBitmap mesure(1, 1);
  if (AFont) mesure.Canvas()->SetFont(*AFont);
  return mesure.Canvas()->TextWidth(ATexte);
}

TRect RectangleEcran(const TControl* AControle) {
  TRect r = AControle->BoundsRect();
  if (const TWinControl* parent = AControle->Parent()) {
    // Bounds are relative to the parent, so the parent converts them.
    const TPoint hautGauche = parent->ClientToScreen(TPoint{r.Left, r.Top});
    const TPoint basDroite = parent->ClientToScreen(TPoint{r.Right, r.Bottom});
    r = Rect(hautGauche.X, hautGauche.Y, basDroite.X, basDroite.Y);
  }
  return r;
}

} // namespace Quorlin
