// Small dealings with the host: asking the other instances of a program to
// stop, searching bytes, opening a URL in the user's browser.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>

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

// The one way the console hands something to the desktop's opener.
//
// A URL from a document, a link or the user is opened only when its scheme
// is http or https (followed by "//") or mailto, and it holds no control
// character; anything else ("file:", "javascript:", a rich text, a text
// starting with "-", a bare name) is refused and reported as not opened.
bool EstUrlOuvrable(StringView ATexte);
// Hands the trimmed URL to the opener; false when refused or not handed.
bool OuvrirUrl(const String& ATexte);
// A file or folder the console itself made or chose: an absolute path that
// exists.  False when refused or not handed.
bool OuvrirCheminLocal(const String& AChemin);
// Whether the desktop has a program to open files of that MIME type
// ("application/pdf"): the opener would otherwise fail out of sight.
bool OuvreurInstallePour(const String& ATypeMime);
// Whether the program installed an opener of its own (DefinirOuvreurUrl):
// without one, paths and URLs go to xdg-open.
bool OuvreurUrlDefini();

// What receives the checked argument; true when it was handed on.  The
// default runs xdg-open (no shell, the argument alone in its argv) on a
// thread of its own, as the opener may wait for the browser.
using TOuvreurUrl = std::function<bool(const String& AArgument)>;
// Replaces the opener (nullptr restores the default); gives the former one.
TOuvreurUrl DefinirOuvreurUrl(TOuvreurUrl AOuvreur);
// An opener that runs AProgramme with the argument and waits for it; true
// when it ends with 0.
TOuvreurUrl OuvreurProgramme(const String& AProgramme);

} // namespace Quorlin
