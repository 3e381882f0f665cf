/*
 * Builds panels and buttons in code, giving each its parent last, once its name, size and
 * alignment are set.
 */
#include "console/core/ComposantsFiches.h"

#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

TQLSkinPanel* PanneauDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                             int32_t AHauteur) {
  auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
  panneau->SetName(ANom);
  panneau->SetBevelOuter(bvNone);
  panneau->SetAlign(AAlign);
  // A negative height is ignored just as 0 is.
  if (AHauteur > 0) panneau->SetHeight(AHauteur);
  panneau->SetParent(AParent);
  return panneau;
}

TQLButton* BoutonDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                         const TRect& AMarges) {
  auto* bouton = Nouveau<TQLButton>(AOwner);
  bouton->SetName(ANom);
  // Without this the button could resize itself and lose its 69 × 22.
  bouton->SetAutoSize(false);
  bouton->SetAlignWithMargins(true);
  bouton->Margins().SetBounds(AMarges.Left, AMarges.Top, AMarges.Right, AMarges.Bottom);
  // The alignment set next may stretch one side: with alRight the width stays 69 and the height
  // follows the panel.
  bouton->SetBounds(0, 0, 69, 22);
  bouton->SetAlign(AAlign);
  bouton->SetParent(AParent);
  return bouton;
}

} // namespace Quorlin
