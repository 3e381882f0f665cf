// The system's event log: entries go to the systemd journal, or to syslog
// when no journal runs.  A process-wide sink may take their place (tests, or
// a program that keeps its own log).
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

// Kinds of event the programs report, from the most to the least urgent.
QL_ENUMERATION(TypeGenreEvenementSysteme, gesErreur, gesAvertissement, gesInformation, gesSuccesAudit,
               gesEchecAudit)

// Where an entry went.
QL_ENUMERATION(TypeDestinationJournalSysteme, djsJournal, djsSyslog, djsPuits)

struct TypeEvenementSysteme {
  String Source;  // SYSLOG_IDENTIFIER; empty: the program's short name
  TypeGenreEvenementSysteme Genre = TypeGenreEvenementSysteme::gesInformation;
  uint32_t IdMessage = 0;
  uint16_t Categorie = 0;
  String Message;
};

// The syslog(3) priority of a kind.
int PrioriteSyslog(TypeGenreEvenementSysteme AGenre);

// Receives the entries in place of the journal.  Called on the writing
// thread, outside any lock of this layer.
using TypePuitsJournalSysteme = std::function<void(const TypeEvenementSysteme&)>;

// Installs a sink (an empty one restores the journal); returns the previous.
TypePuitsJournalSysteme DefinirPuitsJournalSysteme(TypePuitsJournalSysteme APuits);

// True when a systemd journal accepts entries on this machine.
bool JournalSystemeActif();
// A descriptor whose lines become journal entries of that identifier (the
// output of a program started apart); -1 when no journal takes them.  The
// caller closes it.
int OuvrirFluxJournalSysteme(const String& AIdentifiant);

// Writes one entry.  Never raises: an entry the system refuses is lost, as
// with any event log.  The entry handed to a sink has its source filled in.
TypeDestinationJournalSysteme EcrireEvenementSysteme(const TypeEvenementSysteme& AEvenement);

} // namespace Quorlin
