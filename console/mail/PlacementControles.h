// The mail windows' controls made in code: owned by the window, placed in
// their parent at 96-dpi bounds, named as the window's published controls.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

template <class T>
T* PlacerControle(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                  int32_t AWidth, int32_t AHeight, const String& ACaption = String()) {
  T* c = Nouveau<T>(AOwner);
  c->SetParent(AParent);
  c->SetName(ANom);
  c->SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!ACaption.empty()) c->SetCaption(ACaption);
  return c;
}

} // namespace Quorlin
