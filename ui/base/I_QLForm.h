// What the skinned forms answer: a forced close and whether they are shown
// modally.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IQLForm : IInterface {
  QL_INTERFACE(IQLForm, IInterface, "{03E9A891-8013-42E0-913E-59E69AA3D2CE}")
  // While set, CloseQuery answers True without asking; showing the form
  // clears it.
  virtual void SetFermetureForcee(bool AForcee) = 0;
  virtual bool GetFermetureForcee() = 0;
  virtual bool EstModale() = 0;
};

} // namespace Quorlin
