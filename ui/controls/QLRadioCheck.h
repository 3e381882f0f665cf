// Check boxes and radio buttons whose caption is drawn by the HTML engine:
// several fonts, colours, line breaks, links and inputs, wrapping.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

class THtmlDocument;

// The marker that stands for the accelerator character while a plain
// caption is escaped.
constexpr char16_t MarqueurAccelerateur = u'\u255A';

// The HTML source of a caption: HTML captions unchanged; plain ones with
// their accelerator marks resolved ("&&" a literal ampersand, the first
// other "&" underlines the next character), escaped, in Arial.
String SourceHtmlCaption(const String& ACaption, bool AIsHtml);
void AffecterCaptionDocument(const String& ACaption, bool AIsHtml, THtmlDocument& ADocument);

} // namespace Quorlin
