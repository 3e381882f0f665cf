// Creation of a folder and of the missing folders above it; the rights a
// program withholds from everything it creates.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

// Creates ADossier and every missing folder above it with AMode (less the
// umask); existing folders are left as they are.  Raises EInOutError with
// the system's reason.
void CreerDossiersManquants(const String& ADossier, uint32_t AMode);

// A program that keeps accounts and journals withholds AMasque (rights bits)
// from every file and folder it creates, whatever umask it was started with:
// the process's umask gets them, for what open and mkdir create, and
// DroitsCreation takes them from the modes set explicitly.  Called once at
// the program's start, before any thread (the umask is read by setting it).
void RetenirDroitsCreation(uint32_t AMasque);
// ADroits less the rights withheld (nothing withheld unless the program
// asked): the mode to give with chmod or fchmod to what the program creates.
uint32_t DroitsCreation(uint32_t ADroits);

} // namespace Quorlin
