/*
 * Copies a font when built and assigns it back when destroyed; a null font makes both do nothing.
 */
#include "ui/printing/FontSauvegarde.h"

namespace Quorlin {

TFontSauvegarde::TFontSauvegarde(TFont* AFont) : FFontReference(AFont) {
  if (!AFont) return;
  FFontSauvegarde.SetPixelsPerInch(AFont->PixelsPerInch());
  FFontSauvegarde.Assign(*AFont);
}

TFontSauvegarde::~TFontSauvegarde() {
  if (FFontReference) FFontReference->Assign(FFontSauvegarde);
}

} // namespace Quorlin
