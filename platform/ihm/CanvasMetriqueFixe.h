// A canvas of known metrics, for laying out without a screen or a font
// engine: the fuzz targets and the tests that check layout numbers.
//
// Every font is measured from its em, the height of its characters in
// pixels (Em below):
//   - every character (a surrogate pair counts once) advances by Em / 2,
//     at least 1 px, whatever its style;
//   - Ascent = Em, Descent = Em / 4, so a text is Em + Em / 4 high;
//   - InternalLeading = Em / 4 (the cell less the em), ExternalLeading 0.
// A font of Height -20 thus gives advances of 10 and lines of 25.
//
// It stands for a device that paints nothing: Handle() is not 0, so that
// drawing passes lay text out as on a screen (a canvas without a device is
// the text-capturing one), and what TextOut and DrawText would have written
// is recorded with its place.  Only measures and records: no shape, picture
// or clip reaches anything.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Graphiques.h"

#include <vector>

namespace Quorlin {

class TCanvasMetriqueFixe : public TCanvas {
public:
  // One text written: by TextOut (ARect's top-left is the point) or by
  // DrawText (the rectangle it was given, once formatted).
  struct TTrace {
    TRect Rect;
    String Texte;
    uint32_t Format = 0;
    bool ParTextOut = false;
    TFont Police;
  };

  // The em of a font: its negative Height; a positive Height, the whole cell,
  // gives 4/5 of it; 0 gives 8 points at the font's pixels per inch.
  static int32_t Em(const TFont& APolice);
  static int32_t Avance(const TFont& APolice);

  uintptr_t Handle() const override;
  TSize TextExtent(StringView ATexte) const override;
  TTextMetric GetTextMetrics() const override;
  TSize TextExtentEx(StringView ATexte, int32_t AMaxLargeur, int32_t& ANombre,
                     std::vector<int32_t>* AExtents = nullptr) const override;
  // Lines at CR/LF (spaces on a single line), prefixes "&" read unless
  // DT_NOPREFIX, word break at spaces, end and word ellipses; DT_CALCRECT
  // sets the rectangle to the lines' extent.  Returns the lines' height.
  int32_t DrawText(StringView ATexte, TRect& ARect, uint32_t AFormat) override;
  void TextOut(int32_t X, int32_t Y, const String& ATexte) override;

  // Recording is on at creation; a long run (a fuzz target) turns it off.
  void SetEnregistrer(bool A) { FEnregistrer = A; }
  const std::vector<TTrace>& Traces() const { return FTraces; }
  void Vider() { FTraces.clear(); }

private:
  bool FEnregistrer = true;
  std::vector<TTrace> FTraces;
};

} // namespace Quorlin
