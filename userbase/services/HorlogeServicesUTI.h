// "Now" for the dates the user-base services store: the system's local
// time unless a test sets its own clock.
#pragma once

#include "foundation/Temps.h"

namespace Quorlin {

using TypeHorlogeServicesUTI = TDateTime (*)();
// nil: the system's clock.
inline TypeHorlogeServicesUTI HorlogeServicesUTI = nullptr;

inline TDateTime MaintenantServicesUTI() {
  return HorlogeServicesUTI ? HorlogeServicesUTI() : UtcMsVersDateTime(MaintenantUtcMs(), false);
}

} // namespace Quorlin
