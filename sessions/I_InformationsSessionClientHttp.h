// What a session of a browser user behind the HTTP server tells of its origin.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInformationsSessionClientHttp : IInterface {
  QL_INTERFACE(IInformationsSessionClientHttp, IInterface, "{99B1762A-5A9B-4344-A220-A40164787372}")
  virtual String GetNomEspace() = 0;
};

} // namespace Quorlin
