// Open descriptors of the process.  A service manager's usual soft limit
// (1,024) is far below what the system allows a service: the process raises
// it to its hard limit at start.  The connections its listeners accept from
// the network all draw on one allowance, the limit less what the process
// keeps for its own files, pipes, timers and threads, so that strangers who
// open connections and hold them never leave it without a descriptor.
//
// A listener that knows when a peer has shown it is a client (a whole
// request, its identification) takes the places of new connections as
// strangers'.  Strangers hold at most three quarters of the allowance
// together: past that share, or when no place is left, a listener closes one
// of its own strangers to take the newcomer, so that they never keep a
// fresh client out, and the known clients never lose their places to them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorlin {

// Raises the soft limit of open descriptors to the hard one; the soft limit
// after (unchanged when it could not be raised).
uint64_t ReleverLimiteDescripteurs();

// Connections accepted from the network that every listener holds at most,
// together: the soft limit now, less an eighth of it and never less than
// 256 (half of a limit below 512).
size_t NbMaxConnexionsReseau();
// Those held now.
size_t NbConnexionsReseau();

// An accepted connection takes its place in the allowance before anything is
// done with it; false when none is left, the connection is then closed at
// once.  Each place taken is given back once, when its connection closes.
// Any thread.
bool PrendrePlaceConnexionReseau();
// AInconnue: the place of a stranger (DemanderPlaceInconnu) still unknown.
void RendrePlaceConnexionReseau(bool AInconnue = false);

// The strangers' share of the allowance, and the places they hold now.
size_t NbMaxInconnusReseau();
size_t NbInconnusReseau();
// Three quarters of the allowance in use, or half of the strangers' share:
// the listeners then give strangers less time.
bool ReseauSousCharge();

enum class TypeDemandePlaceReseau : uint8_t {
  Accordee,
  // The caller closes one of its strangers, gives its place back, and asks
  // again.
  ContreUnInconnu,
  Refusee
};
// A new connection's place as a stranger's.  AInconnuCessible: the caller
// has a stranger it could close for it; without one, the newcomer takes a
// place beyond the strangers' share as long as the allowance has one.
TypeDemandePlaceReseau DemanderPlaceInconnu(bool AInconnuCessible);
// The stranger showed it is a client: it keeps its place as a known one.
void ReconnaitrePlaceReseau();

} // namespace Quorlin
