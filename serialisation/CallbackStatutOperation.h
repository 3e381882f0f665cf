// Callbacks through which an asynchronous service tells its caller how the
// operation it started ended.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

// Called by the owning side, possibly from another process: a remotely
// callable interface.
struct ICallbackStatutOperation : IInterface {
  QL_INTERFACE(ICallbackStatutOperation, IInterface, "{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}")
  virtual void SignalerSucces() = 0;
  virtual void SignalerEchec(const String& AErreur) = 0;
  virtual void SignalerCodeEchec(uint32_t ACode, const String& AErreur) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackStatutOperation,
  (SignalerSucces),
  (SignalerEchec, AErreur),
  (SignalerCodeEchec, ACode, AErreur))

} // namespace Quorlin
