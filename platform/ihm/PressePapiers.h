// The system clipboard's text.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

String TextePressePapiers();
void FixerTextePressePapiers(const String& ATexte);

// A secret (a code, a password) put on the clipboard: marked for the
// clipboard managers that keep no history of it
// ("x-kde-passwordManagerHint" = "secret"), and taken off after
// AEffacementMs on the interface clock when the clipboard still holds it.
// A later secret replaces the pending one.
void FixerSecretPressePapiers(const String& ASecret, uint32_t AEffacementMs);
// True when the clipboard's data carries the secret marker.
bool PressePapiersMarqueSecret();

} // namespace Quorlin
