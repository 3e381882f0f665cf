// Folders that a process creates or reuses to hold its sockets and shared
// files: another user who can write into one of them can remove or replace
// what the process puts there.
#pragma once

#include <string>
#include <string_view>

namespace Quorlin {

// Empty when AChemin is a folder (not a link to one) owned by this process's
// user or by root that neither its group nor others may write into; else
// why it is not, in English, for a message (a missing folder gives the
// system's text).
std::string CauseDossierNonSur(const std::string& AChemin);

// Whether AChemin names ARacine or a place below it, both absolute, "." and
// ".." resolved in the text alone.  False for a relative path or one with a
// NUL (the system would read it cut short).
bool CheminSousRacine(std::string_view AChemin, std::string_view ARacine);
// Whether a folder this process is told to write into (made when missing)
// stays below ARacine: AChemin absolute, without "." or ".." parts, below
// ARacine in its text, and below it still once the links of the part that
// exists are followed (a link inside the root cannot lead the writes out).
bool DossierSousRacine(const std::string& AChemin, const std::string& ARacine);

// What an executable must be before a process with rights starts it: a
// regular file under AInstallation (the installation's folder), which
// neither it nor a folder of the way down from there lets anybody but root
// write into.  Empty when it may be started, else why not (in English).
std::string CauseExecutableNonSur(const std::string& AExecutable, const std::string& AInstallation);
// The installation's folder of a program: the parent of its own folder
// ("/opt/quorlin" for "/opt/quorlin/bin/console"), "/" at the top.
std::string DossierInstallationDe(const std::string& AProgramme);

// Where a file or folder of the machine's settings lies: below
// "<AEtc>/quorlin/", as the other folders of the machine ("/run/quorlin",
// "/var/lib/quorlin").  One that only the spelling of earlier versions,
// "<AEtc>/Quorlin/", holds is still read there, until the new one exists.
std::string CheminReglagesMachine(const std::string& ARelatif, const std::string& AEtc = "/etc");

} // namespace Quorlin
