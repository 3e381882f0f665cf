// The notification through which a controller sends the consoles the
// modification commands of a base after each commit: the stream of "CMD"
// records, and the identifier of the proxies of the request that caused it
// (a console recognises its own changes by it).
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

struct INotifieurCSCommandesModifications : IInterface {
  QL_INTERFACE(INotifieurCSCommandesModifications, IInterface, "{CCBFE932-8EE8-4D2B-B508-1F3C99D3E8D7}")
  virtual void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID& AIdProxiesSource) = 0;
};
QL_SERVICE_INVOCABLE(INotifieurCSCommandesModifications, (SurNotificationCommandes, AFluxCommandes, AIdProxiesSource))

} // namespace Quorlin
