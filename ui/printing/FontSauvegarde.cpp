#include "ui/printing/FontSauvegarde.h"

namespace Quorlin {

} // namespace Quorlin
