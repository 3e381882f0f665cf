// The parts the console's small forms are built of in code: a bare panel,
// and a button of the standard size aligned in its panel.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

class TQLButton;
class TQLSkinPanel;

// No bevel; AHauteur 0 keeps the panel's own height.
TQLSkinPanel* PanneauDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                             int32_t AHauteur);
// 69 × 22, aligned with its margins (left, top, right, bottom).
TQLButton* BoutonDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                         const TRect& AMarges);

} // namespace Quorlin
