// The files the console writes for other programs to open (a saved page, a
// developer's report): in the user's own folder under the runtime folder
// (else the cache), made 0700, each file new, 0600, under a name nobody held.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

// Creates the file empty under ANom (a "/" becomes "_"), or " (2)", " (3)"…
// before the extension when the name is taken; AChemin receives its path.
// False when the folder is a link, not ours or open to others, or when no
// file could be made.
bool CreerFichierPrive(const String& ANom, String& AChemin);

} // namespace Quorlin
