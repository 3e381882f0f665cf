// What a session of the controller itself or one of its application services tells of its origin.
#pragma once

#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInformationsSessionApplicative : IInterface {
  QL_INTERFACE(IInformationsSessionApplicative, IInterface, "{76A9EDBD-EE28-45B0-A161-A154380EED4D}")
  virtual uint8_t GetGenreProduit() = 0;
  virtual uint8_t GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
};

} // namespace Quorlin
