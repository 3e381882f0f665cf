// The texts the HTML viewer hands out: the pieces of text the user selects
// with the mouse, their copy, and the whole document as plain text with its
// tables drawn in box characters.
#pragma once

#include "ui/html/QLDrawHTML.h"

#include <vector>

namespace Quorlin {

// One piece of text as laid out, in document coordinates.
struct TRectTextInfo {
  String FTxtInfo;
  TRect FTxtRect;
};

// The selection: pieces of text, kept ordered by top, then left.
class TListTxtInfo {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  const TRectTextInfo& operator[](int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Clear() { FItems.clear(); }
  void Add(const TRectTextInfo& AInfo) { FItems.push_back(AInfo); }
  bool ContientRect(const TRect& ARect) const;
  // Top ascending, then left ascending.
  void Sort();
  // The same rectangles, in the same order.
  bool MemesRects(const TListTxtInfo& AAutre) const;

private:
  std::vector<TRectTextInfo> FItems;
};

// The text pieces between two points of a laid-out document, for a viewer
// that wide: whole lines between the two, the part of the first line after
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
