// The files the console writes at its administrator's request (a list
// printed to PDF, the letters that hand passwords over, the import formats,
// the exports): each may hold users' names, logins, addresses or secrets,
// so each is its writer's alone (rw-------) whatever the umask, and
// replaces a file of that name whole, a former file's mode with it.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>

namespace Quorlin {

inline constexpr uint32_t KDroitsDocumentConsole = 0600;

// Raises EFCreateError with the system's reason; nothing is left half
// written.
void EnregistrerDocumentConsole(const String& AChemin, const void* ADonnees, size_t ATaille);

} // namespace Quorlin
