// The answer to the verification of a PIN reset code: an error text, or the
// result of the comparison.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

struct ICallbackVerifierCodeReinitialisationPIN : IInterface {
  QL_INTERFACE(ICallbackVerifierCodeReinitialisationPIN, IInterface, "{755B2317-491C-4BC5-AB40-B439A79153F6}")
  virtual void SurErreur(const String& AErreur) = 0;
  virtual void SurVerificationTerminee(bool AResultat) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackVerifierCodeReinitialisationPIN, (SurErreur, AErreur),
                     (SurVerificationTerminee, AResultat))

} // namespace Quorlin
