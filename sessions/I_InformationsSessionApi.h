// What a session of an API client tells of its origin.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInformationsSessionApi : IInterface {
  QL_INTERFACE(IInformationsSessionApi, IInterface, "{D2C1951F-616C-46F5-A230-ACFB7EE466B1}")
  virtual uint8_t GetGenreProduit() = 0;
};

} // namespace Quorlin
