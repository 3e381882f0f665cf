// The print options of a sheet; nothing in the console implements it.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IFournisseurOptionsFicheImpression : IInterface {
  QL_INTERFACE(IFournisseurOptionsFicheImpression, IInterface, "{0F68961B-8E7E-4CE8-A980-FC72875DD763}")
  virtual String GetOptionsImpression() = 0;
};

} // namespace Quorlin
