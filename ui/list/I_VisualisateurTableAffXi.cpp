#include "ui/list/I_VisualisateurTableAffXi.h"

namespace Quorlin {

TRef<IInstanciateurVisuTableAff> InstanciateurVisuTableAff;

} // namespace Quorlin
