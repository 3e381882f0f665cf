#include "ui/printing/OptionsCible.h"

namespace Quorlin {

} // namespace Quorlin
