// What a client copy of a base tells the process that serves it: the copy
// is being closed.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

struct IServiceSignalementNetBaseDistante : IInterface {
  QL_INTERFACE(IServiceSignalementNetBaseDistante, IInterface, "{731A1497-B035-411A-9EC9-0CEE57956283}")
  virtual void SignalerFermeture() = 0;
};
QL_SERVICE_INVOCABLE(IServiceSignalementNetBaseDistante, (SignalerFermeture))

} // namespace Quorlin
