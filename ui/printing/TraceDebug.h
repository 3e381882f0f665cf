// Frames and labels drawn around page zones when the report's options ask
// for debugging traces.
#pragma once

#include "platform/ihm/Canvas.h"

namespace Quorlin {

class TTraceDebug {
public:
  TTraceDebug() = delete;
  static void TraceZone(TCanvas& ACanvas, const TRect& ARect, TColor AColor, const String& ATexte);
  static void TraceTexte(TCanvas& ACanvas, const TRect& ARect, TColor AColor, const String& ATexte);
  static void TracerRectangle(TCanvas& ACanvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor AColor);
};

} // namespace Quorlin
