// Marker of the exceptions after which a communication link must stop: the
// remote-call layer never turns such an exception into an answer.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IArretCommunicationNecessaire : IInterface {
  QL_INTERFACE(IArretCommunicationNecessaire, IInterface, "{511D0675-E0BC-4961-9430-12E78C7B8C2E}")
};

} // namespace Quorlin
