/*
 * Looks the skin manager up in the extension dictionary at each call.
 */
#include "ui/base/I_GestionSkin.h"

#include "foundation/DictionnaireExtensions.h"

namespace Quorlin {

TRef<IGestionSkin> GetGestionSkin() { return TSingletonDictionnaireExtensions::GetExtension<IGestionSkin>(false); }

} // namespace Quorlin
