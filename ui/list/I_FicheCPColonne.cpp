/*
 * Defines the process-wide chooser factory reference, empty until one is installed.
 */
#include "ui/list/I_FicheCPColonne.h"

namespace Quorlin {

TRef<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne;

} // namespace Quorlin
