// The parts the console's small forms are built of in code: a control
// placed in its parent, a bare panel, and a button of the standard size
// aligned in its panel.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

class TQLButton;
class TQLSkinPanel;

// A control of class T named ANom, placed at ALeft, ATop, AWidth × AHeight
// in AParent.
template <class T>
T* ControleDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                   int32_t AWidth, int32_t AHeight) {
  auto* controle = Nouveau<T>(AOwner);
  controle->SetName(ANom);
  controle->SetBounds(ALeft, ATop, AWidth, AHeight);
  controle->SetParent(AParent);
  return controle;
}

// No bevel; AHauteur 0 keeps the panel's own height.
TQLSkinPanel* PanneauDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                             int32_t AHauteur);
// 69 × 22, aligned with its margins (left, top, right, bottom).
TQLButton* BoutonDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                         const TRect& AMarges);

} // namespace Quorlin
