// The sheet count of a letter sent by post.
#pragma once

#include <cstdint>

namespace Quorlin {

// True when the sheets (pages, or half of them rounded up on both sides),
// plus one with the extra sheet, are more than five.
bool DepasseCinqFeuilles(int32_t APages, bool ARectoVerso, bool AFeuilleSupplementaire);

} // namespace Quorlin
