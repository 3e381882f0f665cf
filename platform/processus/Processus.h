// Other processes of the machine and of this one, through /proc: who runs an
// executable, asking them to stop, starting a helper program without a shell,
// and whether a debugger is attached.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace Quorlin {

// Processes other than this one whose executable is AChemin (the path as the
// kernel resolved it).  Only those this process may signal: its own user's,
// or every one when it runs as root.
std::vector<pid_t> ProcessusDeLExecutable(const String& AChemin);

// SIGTERM, then SIGKILL to those still running after ADelaiMs.  A process is
// reached through a pidfd, so a recycled number is never signalled.  Returns
// how many had to be killed.
int32_t ArreterProcessus(const std::vector<pid_t>& AProcessus, int32_t ADelaiMs);

// Starts AProgramme (searched on PATH) with AArguments, no shell, and waits
// for its end.  The exit status, or -1 when it could not be started or died
// on a signal.
int32_t ExecuterProgramme(const String& AProgramme, const std::vector<String>& AArguments);

// Starts AProgramme (searched on PATH when it names no folder) with
// AArguments, no shell, and does not wait for it.  Its input is /dev/null;
// its output and errors are appended to the file AJournal, or go where this
// process's go when AJournal is empty.  It gets none of this process's other
// descriptors, default signal handling and an empty signal mask.  A thread of
// its own reaps it when it ends, so no zombie stays.  0 once started, else
// the errno value of the failure (opening the journal included).
int32_t DemarrerProgrammeDetache(const String& AProgramme, const std::vector<String>& AArguments,
                                 const String& AJournal);

// TracerPid of /proc/self/status is not 0.
bool DebogueurAttache();

// Thread identifiers of this process (from /proc/self/task).
std::vector<pid_t> ThreadsDuProcessusCourant(bool AAvecThreadAppelant);

} // namespace Quorlin
