// The automation client of a client program: the console only holds one
// when it is given, and calls nothing of it.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IAutomateClient : IInterface {
  QL_INTERFACE(IAutomateClient, IInterface, "{2D304E6E-B410-4266-A011-768C76A222F0}")
};

} // namespace Quorlin
