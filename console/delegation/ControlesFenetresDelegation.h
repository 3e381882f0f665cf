// What the delegation windows share to build their controls.
#pragma once

#include "console/core/ComposantsFiches.h"
#include "ui/base/QLLabel.h"

namespace Quorlin {

// A label of the given width and caption.
inline TQLLabel* EtiquetteDelegation(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                                     int32_t ATop, int32_t AWidth, const String& ACaption) {
  auto* l = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 15);
  l->SetCaption(ACaption);
  return l;
}

} // namespace Quorlin
