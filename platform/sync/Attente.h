// The contract of a wait: a wait object blocks its thread until a condition
// says the wait is over; other threads wake it when something the condition
// looks at may have changed.  Declared here so that the platform's blocking
// calls (the HTTP client) can wait through the caller's own wait object.
#pragma once

#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

struct IReveilThread : IInterface {
  QL_INTERFACE(IReveilThread, IInterface, "{7A54F219-AD74-47D7-8DFD-568CED38C47A}")
  // Callable from any thread.
  virtual void Reveiller() = 0;
  virtual void ActiverReveilSurInactiviteLongue() = 0;
  virtual void DesactiverReveilSurInactiviteLongue() = 0;
};

struct IConditionFinDAttente : IInterface {
  QL_INTERFACE(IConditionFinDAttente, IInterface, "{3A396640-40FE-44EA-BF9E-1BBC07562A9B}")
  // AArretApplication: the wait gives up because the application is stopping
  // (the condition must then answer true).  AApresTraitement: asked again right
  // after the wait's per-turn work did something.
  virtual bool EstRemplie(bool AArretApplication, bool AApresTraitement) = 0;
};

struct IAttente : IReveilThread {
  QL_INTERFACE(IAttente, IReveilThread, "{6D833844-7B19-415A-8A8E-41181CDF1B18}")
  // ADelaiMaxAvantVerif: longest sleep before the condition is asked again
  // (0: no bound).
  virtual void Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) = 0;
  virtual bool AttenteEnCours() = 0;
  // Opaque list of the windows disabled for a modal wait; always paired.
  virtual void* DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(void* AListe) = 0;
};

} // namespace Quorlin
