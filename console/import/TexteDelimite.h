// Cutting a line of delimited text into cells: cells end at the separator
// only (blanks are kept); a cell that starts with a double quote runs to the
// next quote that is not doubled ("" stands for one), the separator being an
// ordinary character inside it, and what follows the closing quote up to the
// next separator is one more cell; a quote never closed runs to the end; a
// separator at the very end gives a last, empty cell; an empty line has no
// cell; a null character ends the line.
#pragma once

#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

void DecouperLigneDelimitee(StringView ALigne, char16_t ASeparateur, std::vector<String>& ACellules);

} // namespace Quorlin
