#include "ui/printing/Marges.h"

namespace Quorlin {

} // namespace Quorlin
