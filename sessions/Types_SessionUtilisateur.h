// What an extension of a session may ask to hear from it.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

// Told once the session's deferred filling has run (the user base is loaded).
struct IDroitAbonneChargementBase : IInterface {
  QL_INTERFACE(IDroitAbonneChargementBase, IInterface, "{6A32F0F6-81E5-4E69-90A1-BA22B518D103}")
  virtual void SurChargementBase() = 0;
};

// An extension that caches what it read of the user base.
struct IExtensionSessionAvecCache : IInterface {
  QL_INTERFACE(IExtensionSessionAvecCache, IInterface, "{709839F0-B72A-422A-8FB5-03C28C22B657}")
  virtual void ViderCache() = 0;
};

} // namespace Quorlin
