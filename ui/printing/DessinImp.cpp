#include "ui/printing/DessinImp.h"

namespace Quorlin {

} // namespace Quorlin
