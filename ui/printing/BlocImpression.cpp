#include "ui/printing/BlocImpression.h"

namespace Quorlin {

} // namespace Quorlin
