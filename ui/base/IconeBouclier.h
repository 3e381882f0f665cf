// The shield put in front of the commands that need administrator rights.
#pragma once

#include "platform/ihm/Bitmap.h"

namespace Quorlin {

// The program's own shield picture, transparent; False when it cannot be
// read (the bitmap is left as it was).
bool ChargerIconeBouclier(TBitmap* ABitmap);

} // namespace Quorlin
