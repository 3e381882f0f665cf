// The system clipboard's text.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

String TextePressePapiers();
void FixerTextePressePapiers(const String& ATexte);

} // namespace Quorlin
