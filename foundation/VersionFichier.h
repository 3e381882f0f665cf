// Versions of program files.  Linux executables carry no version resource: the
// running program's version is the one its build gives, and any other file
// has the empty version.
#pragma once

#include "console/foundation/Version.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

// The file's version without trailing zeros; empty when the file has none
// (missing files included).
TypeVersion VersionDeFichier(StringView AFichier);
// VersionDeFichier of the running program's own file, computed once.
TypeVersion VersionDuProgramme();

} // namespace Quorlin
