#include "ui/controls/InstanciateurToast.h"

#include "ui/controls/QLToastForm.h"

namespace Quorlin {

TRef<IToast> TInstanciateurToast::CreerToast(TControl* AControle) {
  if (!AControle) return nullptr;
  // The window goes with the last reference handed out.
  return TQLToastForm::Reference(Nouveau<TQLToastForm>(AControle));
}

} // namespace Quorlin
