// A glyph record as an HTML image: its PNG embedded as a data URI.
#pragma once

#include "ui/base/QLQuorFontCombinaisons.h"

namespace Quorlin {

// Empty for a record that is not initialised.
String InfoCharEnImageHtml(int32_t ACote, const TypeInfoChar& AInfo, TColor ACouleurPolice);

} // namespace Quorlin
