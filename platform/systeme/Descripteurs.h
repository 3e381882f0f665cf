// Open descriptors of the process.  A service manager's usual soft limit
// (1,024) is far below what the system allows a service: the process raises
// it to its hard limit at start.  The connections its listeners accept from
// the network all draw on one allowance, the limit less what the process
// keeps for its own files, pipes, timers and threads, so that strangers who
// open connections and hold them never leave it without a descriptor.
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
void RendrePlaceConnexionReseau();

} // namespace Quorlin
