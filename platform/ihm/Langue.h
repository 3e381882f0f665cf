// The language of the interface, whatever the machine's locale: Qt's own
// dialogs (the file and folder choosers) speak it from Qt's translations,
// and the dates, times and numbers the program writes follow its
// conventions (read through ICU, so that no C locale needs installing).
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

// ANomLocale: an ICU name, "fr_FR".  Call it once the application is
// initialised.  False when Qt has no translation of its dialogs for that
// language (AManquant then names the file looked for); the conventions are
// set all the same.  English needs no translation.
bool DefinirLangueInterface(const String& ANomLocale, String* AManquant = nullptr);
// The ICU name set by the last call; empty before any.
String LangueInterface();

} // namespace Quorlin
