// For the streams that keep their own cursor over bytes of a known size.
#pragma once

#include "platform/rtl/Flux.h"

#include <cstdint>

namespace Quorlin {

// The position AOffset from AOrigine leads to, given the cursor and the
// size; a position before the start raises EStreamError.
int64_t NouvellePosition(int64_t AOffset, TSeekOrigin AOrigine, int64_t APosition, int64_t ATaille);

} // namespace Quorlin
