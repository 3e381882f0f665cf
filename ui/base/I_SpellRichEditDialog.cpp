/*
 * Defines the process-wide reference to the spelling dialog's instantiator, initially empty.
 */
#include "ui/base/I_SpellRichEditDialog.h"

namespace Quorlin {

TRef<IInstanciateurSpellRichEditDialog> InstanciateurDialogueCorrection;

} // namespace Quorlin
