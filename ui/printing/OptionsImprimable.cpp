#include "ui/printing/OptionsImprimable.h"

namespace Quorlin {

} // namespace Quorlin
