// The cursor shown while a drag copies: number -23 of the screen's table.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

constexpr TCursor crGlisserCopier = -23;

// Loads the program's "CAT_DRAG_COPY" cursor into the screen's table; False
// (the default cursor stays under the number) when it cannot be read.
bool InscrireCurseurGlisserCopier();
// Takes it out of the table and destroys it.
void LibererCurseurGlisserCopier();

} // namespace Quorlin
