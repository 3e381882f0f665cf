// The system clipboard's text and picture.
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

// The clipboard's picture as PNG bytes; empty when it holds none.
TBytes ImagePngPressePapiers();
// Puts a picture (PNG or another format Qt reads) on the clipboard; false
// when the bytes are no picture.
bool FixerImagePressePapiers(const TBytes& AImage);

} // namespace Quorlin
