// Where the spell checker keeps whether it is on.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IPersistanceEtatActivationCorrecteur : IInterface {
  QL_INTERFACE(IPersistanceEtatActivationCorrecteur, IInterface, "{98FED540-5476-4A48-B1F5-825A19A35A7B}")
  virtual void EnregistrerEtat(bool AActif) = 0;
  virtual bool LireEtat() = 0;
};

} // namespace Quorlin
