// What the console refreshes after a change on the server.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IActualisable : IInterface {
  QL_INTERFACE(IActualisable, IInterface, "{4A9C3747-3532-4017-B1C4-A976183B9E78}")
  virtual void Actualiser() = 0;
};

} // namespace Quorlin
