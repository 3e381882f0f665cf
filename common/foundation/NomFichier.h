// Names of files as the user gave them, made fit for any file system.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

// Ligatures expanded, accents dropped, what has no ASCII form turned into
// "?", then every character of ?*,"~/\<>:| removed.
String NettoyerNomFichier(StringView ANom);

} // namespace Quorlin
