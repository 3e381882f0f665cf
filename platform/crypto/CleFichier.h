// A secret key kept in a file of its own: read, or made once from the
// cryptographic generator.  It is written under a temporary name and then
// linked in place, so that of two processes starting together the second
// reads the first one's key.  Missing folders are made 0700, the file 0600.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorlin {

// 0 on success, else the errno of the failure (EINVAL: the file does not
// hold exactly ATaille bytes).  With AProprietaireSeul the file and its
// folder must belong to the process's user and the file be closed to
// everyone else (EACCES otherwise); a folder left open to others is closed.
int LireOuCreerCleFichier(const std::string& AFichier, uint8_t* ACle, size_t ATaille, bool AProprietaireSeul);

} // namespace Quorlin
