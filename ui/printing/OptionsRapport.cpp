#include "ui/printing/OptionsRapport.h"

namespace Quorlin {

} // namespace Quorlin
