// The icon font "Quor-Font", carried in the program's resource "QuorFont"
// and registered for this process alone; and a glyph rendered into a PNG
// picture.
#pragma once

#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <memory>

namespace Quorlin {

// The handle of the registered font; 0 when the resource is missing or
// cannot be registered (drawing then goes on with a substitute font).
uintptr_t ChargerPoliceQuorFont();
// The same for any font resource of the program.
uintptr_t ChargerPoliceRessource(const String& ANomRessource);

// The glyph drawn on white in a picture of ATaille (narrowed to the glyph's
// fitted height); nullptr for a record that is not initialised.  The caller
// owns it.
std::unique_ptr<TQLPngImage> InfoCharEnPng(TSize ATaille, const TypeInfoChar& AInfo, bool ATransparent,
                                           TColor ACouleurPolice);

} // namespace Quorlin
