// What the delegation windows share to build their controls.
#pragma once

#include "console/core/ComposantsFiches.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "ui/base/QLLabel.h"

namespace Quorlin {

// A label of the given width and caption.
inline TQLLabel* EtiquetteDelegation(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft,
                                     int32_t ATop, int32_t AWidth, const String& ACaption) {
  auto* l = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, AWidth, 15);
  l->SetCaption(ACaption);
  return l;
}

// Whether the focus that leaves an edit goes on to another control of
// AFenetre than AAnnuler: what was typed is checked then, and not when the
// window is cancelled ("Annuler", Escape), closed or left for another.
inline bool FocusPasseAUnAutreControle(const TCustomForm* AFenetre, const TControl* AAnnuler) {
  const TWinControl* suivant = FindControl(GetFocus());
  return suivant && suivant != AAnnuler && suivant->FormeParente() == AFenetre;
}

} // namespace Quorlin
