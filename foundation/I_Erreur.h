// Errors: results whose error flag is set.
#pragma once

#include "foundation/I_Resultat.h"

namespace Quorlin {

struct IErreur : IResultat {
  QL_INTERFACE(IErreur, IResultat, "{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}")
  // Adds this error under AErreur, which is first created with AMessage when
  // it is nil (AMessage serves only then).
  virtual void ChainerDans(TRef<IErreur>& AErreur, const String& AMessage) = 0;
};

} // namespace Quorlin
