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

// The caption a description of the screen gives of a control: a secret's
// field (TCustomEdit::TexteSecret) as many "*" as its text has characters,
// never the text itself.
String LegendeDecrite(const TControl* AControle);

// One line per control, indented by depth: class, name, bounds at 96 dpi
// (left, top, width, height) and the caption in quotes when it has one
// (LegendeDecrite).
String ArbreControles(const TControl* ARacine);

} // namespace Quorlin
