#include "ui/printing/ExceptionImpression.h"

namespace Quorlin {

} // namespace Quorlin
