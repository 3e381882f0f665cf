// The sheets of drawings of the drawing base, by name: the gallery tool
// writes them to PNG, the tests compare them with their reference pictures.
#pragma once

#include "platform/ihm/Bitmap.h"

#include <memory>

namespace QuorlinTest {

// "faces-etats-96" and "faces-etats-144": the six-state faces with and
// without border, check boxes, radio buttons, arrows and symbols, in light
// (left) and dark (right) mode, at that DPI.
std::unique_ptr<Quorlin::TBitmap> DessinerFeuilleFacesEtats(int32_t ADpi);

// "pictogrammes-clair" and "pictogrammes-sombre": icon-font glyphs with
// every kind of mark, the four ratios of a full-frame glyph, outlines
// (halo), white discs, disabled and pressed states, at 96 dpi.
std::unique_ptr<Quorlin::TBitmap> DessinerFeuillePictogrammes(bool ASombre);

// Registers the sheets above with the gallery.
void InscrireFeuillesUiBase();

} // namespace QuorlinTest
