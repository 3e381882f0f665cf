#include "ui/printing/SourceImprimableCourrier.h"

namespace Quorlin {

} // namespace Quorlin
