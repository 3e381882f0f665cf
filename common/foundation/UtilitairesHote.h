// Small dealings with the host: asking the other instances of a program to
// stop, searching bytes, opening a URL in the user's browser.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeOperationInterProcessus, OIP_ArretDemande)

// "<module path>#OIP_ArretDemande": what identifies a request among the
// instances of one executable (two folders, two names).
String EnregistrerMessageInterProcessus(const String& ACheminModule, TypeOperationInterProcessus AOperation);

// Asks every other process of this user (of everyone for root) that runs
// ACheminModule to stop: SIGTERM, then SIGKILL after ADelaiMs.  Returns the
// number of processes found.
int32_t ArreterProcessusFreres(const String& ACheminModule, int32_t ADelaiMs = 10000);

// 0-based position of the first occurrence, -1 when absent or when the buffer
// is shorter than the pattern; an empty pattern is found at 0.
int32_t PositionOctets(const void* AMotif, int32_t ALongueurMotif, const void* ABuffer, int32_t ALongueurBuffer);

// Hands the trimmed text to the desktop's opener (xdg-open, no shell) on a
// thread of its own; when the opener refuses it, tries again with "http://"
// in front.  A blank text, or one that starts with "-", is not opened.
void OuvrirUrl(const String& ATexte);
// The same, synchronously, with a given opener; false when nothing opened it.
bool OuvrirUrlAvec(const String& AOuvreur, const String& ATexte);

} // namespace Quorlin
