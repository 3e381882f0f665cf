// The one way a whole file is replaced: the bytes go to a temporary file
// beside it, forced to the disk, renamed over the target, then the folder is
// synced, so that a crash leaves the old file or the new one, never part of
// one.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>

namespace Quorlin {

// The file gets exactly ADroits.  Raises EFCreateError with the system's
// reason; the temporary file never stays behind.
void RemplacerFichierAtomique(const String& ANomFichier, const void* ADonnees, size_t ATaille,
                              uint32_t ADroits = 0666);

} // namespace Quorlin
