// Folders that a process creates or reuses to hold its sockets and shared
// files: another user who can write into one of them can remove or replace
// what the process puts there.
#pragma once

#include <string>

namespace Quorlin {

// Empty when AChemin is a folder (not a link to one) owned by this process's
// user or by root that neither its group nor others may write into; else
// why it is not, in English, for a message (a missing folder gives the
// system's text).
std::string CauseDossierNonSur(const std::string& AChemin);

} // namespace Quorlin
