// Business client kind; ordinals travel in binary streams.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreClientMetier, GCM_ORVIK, GCM_DODOZEZAVOD)

} // namespace Quorlin
