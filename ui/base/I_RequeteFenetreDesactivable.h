// A form that stays enabled while the window disabler disables the others
// (the waiting window).
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IRequeteFenetreDesactivable : IInterface {
  QL_INTERFACE(IRequeteFenetreDesactivable, IInterface, "{8C0F68B9-CDDA-4BA3-A017-61BD96EA5913}")
  virtual bool ResterActive() = 0;
};

} // namespace Quorlin
