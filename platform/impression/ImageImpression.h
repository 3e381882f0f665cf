// Pictures prepared for printing.
#pragma once

#include "platform/ihm/Bitmap.h"

namespace Quorlin {

// Every pixel becomes the grey Round(0.3 x red + 0.59 x green + 0.11 x
// blue) in its three colour bytes, halves to even, opaque; the geometry
// stays.
void ConvertirEnNiveauxDeGris(TBitmap& ABitmap);

} // namespace Quorlin
