#include "ui/printing/PoliceImpression.h"

namespace Quorlin {

} // namespace Quorlin
