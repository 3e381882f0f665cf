#include "ui/printing/Document.h"

namespace Quorlin {

} // namespace Quorlin
