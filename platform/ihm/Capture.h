// What a window shows, for the programs' test seams and the interface
// tests: a control painted into a bitmap of its size, and a text dump of
// its tree.
#pragma once

#include "platform/ihm/Bitmap.h"

#include <memory>

namespace Quorlin {

class TControl;
class TWinControl;

// The control painted into a bitmap of its size (32 bits).
std::unique_ptr<TBitmap> CapturerControle(TWinControl* AControle);

// One line per control, indented by depth: class, name, bounds at 96 dpi
// (left, top, width, height) and the caption in quotes when it has one.
String ArbreControles(const TControl* ARacine);

} // namespace Quorlin
