// Versions of program files.  The build writes the version of every program
// of the project into it as an ELF note; any other file has none.
#pragma once

#include "foundation/Version.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

// The version note of an ELF file, without trailing zeros.  Raises Exception
// "Impossible de lire les informations de version du fichier …" when the file
// cannot be read, is not a 64-bit ELF file or carries no version note.
TypeVersion VersionDeFichier(StringView AFichier);
// The running program's version, computed once.
TypeVersion VersionDuProgramme();

} // namespace Quorlin
