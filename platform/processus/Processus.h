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

// Starts AProgramme like DemarrerProgrammeDetache, but in a session of its
// own: it outlives this process and its terminal, which no longer reach
// it.  Its output and errors go to ASorties (>= 0), else to /dev/null.
// 0 once started (APid its process), else the errno value of the failure.
int32_t DemarrerProgrammeIndependant(const String& AProgramme, const std::vector<String>& AArguments, int ASorties,
                                     pid_t& APid);

// A program started without a shell and waited for by its starter (the
// console's launches that wait for an end).  Its input is /dev/null, its
// outputs are this process's, it gets none of this process's other
// descriptors, default signal handling and an empty signal mask.  The
// pidfd becomes readable once it has ended, so that an event loop can
// watch it.  Destroyed while the program still runs, it leaves the program
// running and a thread of its own reaps it at its end: no zombie stays.
class TProcessusEnfant {
public:
  TProcessusEnfant() = default;
  ~TProcessusEnfant();
  TProcessusEnfant(const TProcessusEnfant&) = delete;
  TProcessusEnfant& operator=(const TProcessusEnfant&) = delete;

  // AProgramme is searched on PATH when it names no folder.  0 once
  // started, else the errno value of the failure.  ASorties open (>= 0):
  // the program's output and errors go there instead.
  int32_t Demarrer(const String& AProgramme, const std::vector<String>& AArguments, int ASorties = -1);
  bool Demarre() const { return FPid > 0; }
  // -1 before a start; kept open until the holder goes, so that a watch on
  // it never outlives it.
  int Pidfd() const { return FPidfd; }
  // Without waiting: whether it has ended, reaped then, with its exit
  // status (128 + the signal's number when a signal ended it).
  bool Termine(uint32_t& ACodeSortie);
  // Up to ADelaiMs (negative: no limit); whether it ended meanwhile.
  bool AttendreFin(int32_t ADelaiMs, uint32_t& ACodeSortie);
  // SIGKILL, then reaped.
  void Tuer();

private:
  void Liberer();
  pid_t FPid = 0;
  int FPidfd = -1;
  bool FTermine = false;
  uint32_t FCodeSortie = 0;
};

// TracerPid of /proc/self/status is not 0.
bool DebogueurAttache();

// Thread identifiers of this process (from /proc/self/task).
std::vector<pid_t> ThreadsDuProcessusCourant(bool AAvecThreadAppelant);

} // namespace Quorlin
