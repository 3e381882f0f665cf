// Keeps a copy of a font and puts it back when it goes, so that a drawing
// may change a canvas font freely.
#pragma once

#include "platform/ihm/Graphiques.h"

namespace Quorlin {

class TFontSauvegarde {
public:
  explicit TFontSauvegarde(TFont* AFont);
  ~TFontSauvegarde();
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

private:
  TFont FFontSauvegarde;
  TFont* FFontReference;
};

} // namespace Quorlin
