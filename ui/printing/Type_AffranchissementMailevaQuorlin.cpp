#include "ui/printing/Type_AffranchissementMailevaQuorlin.h"

namespace Quorlin {

} // namespace Quorlin
