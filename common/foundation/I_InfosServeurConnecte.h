// The server a client program is connected to, registered in the
// application's dictionary only while such a server is known.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

// Only what the console reads of it.
struct IInfosServeurConnecte : IInterface {
  QL_INTERFACE(IInfosServeurConnecte, IInterface, "{B19F51E0-62DA-4E83-92E6-43BF56EF27DE}")
  virtual TypeProduitQuorlin GetProduit() = 0;
};

} // namespace Quorlin
