/*
 * Defines the process-wide list printing factory reference, empty until one is installed.
 */
#include "ui/list/I_ImpressionListe.h"

namespace Quorlin {

TRef<IInstanciateurImpressionListe> InstanciateurImpressionListe;

} // namespace Quorlin
