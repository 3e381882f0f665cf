// Developer texts about controls: the table of the images, icon-font glyphs
// and raw texts a control draws, and texts on where controls stand and
// whether their windows agree with them.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/base/QLQuorFontCodes.h"

#include <vector>

namespace Quorlin {

// One entry per character of AGlyphes: "#XXXX" and " name" (empty when the
// code names no glyph).  False for an empty text.
bool CodesGlyphes(StringView AGlyphes, std::vector<String>& ACodes, std::vector<String>& ANoms);
// "#XXXX:" followed by " name" when the character is a glyph.
String CodeEtNomGlyphe(char16_t ACar);
// "<td>code</td><td>name</td>" per character; "<td></td>" for an empty text.
String CellulesGlyphes(StringView AGlyphes);

// Repaints AControle and its windowed children while the image tracer
// records, then gives the recorded glyphs, images and texts as an HTML table
// (empty when nothing was drawn).  AImages: glyphs and images embedded as
// PNG data; otherwise named.
String RapportImagesDebug(TControl* AControle, bool AImages);

// AObjet's class name, then " > " and each ancestor's up to, not including,
// the class named AClasseArret.
String ChaineClasses(const TObjet* AObjet, StringView AClasseArret);
// Whether the window that shows AControle exists and is visible.
bool EstVisibleEcran(TControl* AControle);
// Whether the window's enabled (forms excepted) or visible state differs
// from the control's.
bool EtatFenetreIncoherent(TWinControl* AControle);
// The client rectangle on screen, grown to the scroll ranges of visible
// bars; false (and empty) when the window does not exist or is hidden.
bool RectEcranDefilement(TWinControl* AControle, TRect& ARect);
// Whether a visible control lies outside its parent's screen rectangle.
bool EstHorsParent(TControl* AControle);

} // namespace Quorlin
