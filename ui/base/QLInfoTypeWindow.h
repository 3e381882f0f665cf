// An information tip shown beside a point for a control: at most 250
// pixels wide (at 96 dpi), above the point when it would leave the limits
// on the right.
#pragma once

#include "platform/ihm/FenetreBulle.h"

namespace Quorlin {

class TInfoTipWindow : public THintWindow {
  QL_CLASSE(TInfoTipWindow, THintWindow)
public:
  // Owned by the control it serves.
  explicit TInfoTipWindow(TControl* AControl);
  // Shows the text with its top-left corner at APosition (screen), moved
  // above (or below) the point when it would pass ALimites' right edge;
  // returns the window's client origin on the screen.
  TPoint DisplayHint(const String& AHint, const TRect& ALimites, TPoint APosition);
  TControl* FControl;  // not owned
};

} // namespace Quorlin
