// The process-wide event bus: registered in the application's extensions, it
// gives the one manager of multiple invokers from which any code obtains the
// invoker of a notification type, subscribes to it or raises it.
#pragma once

#include "platform/rtl/Interface.h"
#include "serialisation/InvocateurMultiple.h"

namespace Quorlin {

// Raised once when the application closes.
QL_EVENEMENT(TNotifFermetureApplication)

struct IGestionGlobaleEvenements : IInterface {
  QL_INTERFACE(IGestionGlobaleEvenements, IInterface, "{B687BBC8-AF2D-44AE-BD9F-EB8D62C33AF0}")
  // Owned by the implementation; valid while it is registered.
  virtual TGestionnaireInvocateursMultiples* GetGestionnaire() = 0;
};

} // namespace Quorlin
