// Several scrambled blocks read back at once: a check that needs a few
// values (a salt, a password, a fingerprint) pays for one key stream's
// steps instead of one after the other.
#pragma once

#include "platform/rtl/Offuscation.h"

namespace Quorlin {

// DesoffusquerDans for ANombre blocks, each into its own AClairs[i], its
// count (or -1) in ALongueurs[i]: their key streams advance side by side,
// which the processor overlaps.
void DesoffusquerEnsembleDans(const TBytes* const ABlocs[], uint8_t* const AClairs[], int64_t ALongueurs[],
                              size_t ANombre);

} // namespace Quorlin
