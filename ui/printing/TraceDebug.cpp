#include "ui/printing/TraceDebug.h"

namespace Quorlin {

} // namespace Quorlin
