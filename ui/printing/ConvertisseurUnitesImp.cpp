#include "ui/printing/ConvertisseurUnitesImp.h"

namespace Quorlin {

} // namespace Quorlin
