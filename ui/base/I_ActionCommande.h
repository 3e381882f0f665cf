// A button or drawn widget as its holder drives it.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IActionCmd : IInterface {
  QL_INTERFACE(IActionCmd, IInterface, "{0B0893A5-B718-4E91-983F-B18492B4D209}")
  virtual void SetEnabled(bool AActif) = 0;
  virtual void SetVisible(bool AVisible) = 0;
  virtual void SetOnClick(TNotifyEvent AEvenement) = 0;
  virtual void SetHint(const String& AConseil) = 0;
  virtual void SetShowHint(bool AAfficher) = 0;
  // Fired when the object starts being destroyed.
  virtual void SetOnBeforeDestroy(TNotifyEvent AEvenement) = 0;
  virtual void Enfoncer() = 0;
  virtual void Relacher() = 0;
  // In screen coordinates.
  virtual TRect GetRectEcran() = 0;
  // The bottom-left corner, in screen coordinates.
  virtual TPoint GetPointMenu() = 0;
};

} // namespace Quorlin
