// Forms and controls without Qt: there is no application, no screen and no
// window here.  The members below are the few that the skin's helpers name;
// they keep values and never reach a window.
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"

namespace Quorlin {

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

int32_t TScreen::PixelsPerInch() const { return FPixelsParPouce > 0 ? FPixelsParPouce : PixelsParPouceEcran(); }

void TControl::SetColor(TColor A) { FColor = A; }

bool TWinControl::HandleAllocated() const { return false; }
void TWinControl::RecreateWnd() {}

void TCustomForm::SetPixelsPerInch(int32_t A) {
  if (A > 0) FPixelsParPouce = A;
}

} // namespace Quorlin
