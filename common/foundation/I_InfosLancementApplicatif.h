// How a client program was launched: the console's support actions carry
// one but leave it empty.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInfosLancementApplicatif : IInterface {
  QL_INTERFACE(IInfosLancementApplicatif, IInterface, "{364F13D7-2A63-4FCF-A89A-ACBCA7525EC8}")
};

} // namespace Quorlin
