// Small display measures: the width of a text in a font, and a control's
// rectangle on the screen.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"

namespace Quorlin {

class TQLRetaillageObjet : public TClasseNonInstanciable {
public:
  // In pixels, measured as the screen would draw the font.
  static int32_t LargeurTexteSelonPolice(const TFont* AFont, StringView ATexte);
};

// The control's bounds in screen coordinates; a control without a parent
// keeps its own bounds.
TRect RectangleEcran(const TControl* AControle);

} // namespace Quorlin
