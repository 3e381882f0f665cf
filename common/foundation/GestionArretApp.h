// A request that the application stop, from any thread (a service stop, a
// signal); the main loop's owner implements it.
#pragma once

#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

struct IGestionArretApp : IInterface {
  QL_INTERFACE(IGestionArretApp, IInterface, "{1E8FDCDD-E2BF-4A7D-8F96-6420105F3C6B}")
  virtual void DemanderArret(uint32_t ASignal) = 0;
};

} // namespace Quorlin
