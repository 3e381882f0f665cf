// Creation of a folder and of the missing folders above it.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

// Creates ADossier and every missing folder above it with AMode (less the
// umask); existing folders are left as they are.  Raises EInOutError with
// the system's reason.
void CreerDossiersManquants(const String& ADossier, uint32_t AMode);

} // namespace Quorlin
