#include "ui/printing/UtilitaireGestionImprimante.h"

namespace Quorlin {

} // namespace Quorlin
