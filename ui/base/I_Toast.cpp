/*
 * Defines the process-wide reference to the toast instantiator, initially empty.
 */
#include "ui/base/I_Toast.h"

namespace Quorlin {

TRef<IInstanciateurToast> InstanciateurToast;

} // namespace Quorlin
