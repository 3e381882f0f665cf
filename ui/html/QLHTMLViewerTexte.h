// The texts the HTML viewer hands out: the pieces of text the user selects
// with the mouse, their copy, and the whole document as plain text with its
// tables drawn in box characters.
#pragma once

#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

namespace Quorlin {

// The text pieces between two points of a laid-out document, for a viewer
// that wide, into a list that keeps them sorted: whole lines between the two, the part of the first line after
// the upper point and of the last line before the lower one.  Text drawn at
// an angle and blank runs are never taken.
void CalculerSelection(THtmlDocument& ADoc, TPoint AP1, TPoint AP2, int32_t ALargeur, TListTxtInfo& AListe);

// The pieces in order, a CR LF where a new line starts.
String TexteSelection(const TListTxtInfo& AListe);

// The document as plain text: a line per block, "● " before a list item,
// tables and field sets framed in box characters, rules as a line of them.
// Prepares the document when it is not yet.
String TexteBrutDocument(THtmlDocument& ADoc);

} // namespace Quorlin
