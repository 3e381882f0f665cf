// The colour picker's custom colours as its caller keeps them: lines
// "Color%s=%.8x" (the letter A to P, the TColor value $00BBGGRR), and their
// sharing among the sixteen swatches.  No window: the fuzz target reads
// lines through it.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Chaine.h"

#include <array>
#include <vector>

namespace Quorlin {

inline constexpr int32_t KNombreCouleursPerso = 16;
using TCouleursPerso = std::array<TColor, KNombreCouleursPerso>;

// The colour after the first "=", read as hexadecimal.  A line whose "=" is
// missing or first, or whose value is not hexadecimal, gives white: the
// lines come from a stored list and never stop the dialog.
TColor LireCouleurPerso(StringView ALigne);
// The first sixteen lines in order, each colour that no swatch shows yet
// (white included: free swatches are white) taking the next swatch.
TCouleursPerso RepartirCouleursPerso(const std::vector<String>& ALignes);
// One line per swatch, "ColorA=..." to "ColorP=...".
std::vector<String> EcrireCouleursPerso(const TCouleursPerso& ACouleurs);

} // namespace Quorlin
