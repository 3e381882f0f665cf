// The caption that frames, panels and forms draw on their own background:
// its font and its drawing in a rectangle.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

// pcfDefault: the standard font (Arial 8); pcfMainInformation: Arial 8 bold
// in the window text colour; pcfCustomized: the canvas font as the caller
// left it.
QL_ENUMERATION(TypePCaptionFormat, pcfDefault, pcfMainInformation, pcfCustomized)

void AppliquerFormatShowCaption(TCanvas& ACanvas, TypePCaptionFormat AFormat);

// Fills the rectangle with the background colour and draws the text in it,
// 2 pixels (at 96 dpi) in from the left and right; ARectTexte receives the
// box of the text, empty (and nothing drawn) for an empty text.
void DessinerShowCaptionDansRect(TCanvas& ACanvas, TColor ACouleurFond, const TRect& ARect, StringView ATexte,
                                 TAlignment AAlignH, TVerticalAlignment AAlignV, TypePCaptionFormat AFormat,
                                 TRect& ARectTexte);

} // namespace Quorlin
