// The journals the HTTP server writes to, as far as the server needs them:
// the site's HTTP journals receive its events, a JSON journal receives the
// exceptions caught while processing requests.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "operations/journals/I_CustomJournal.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TEvenementHttp;

// A journal of the site's exchanges: told of each event it is interested in
// while it is active.
struct IJournalHttp : ICustomJournal {
  QL_INTERFACE(IJournalHttp, ICustomJournal, "{64A374E5-E620-4B6B-B958-8AFAE98E29A1}")
  virtual bool EstInteresse(TEvenementHttp* AEvenement) = 0;
  virtual void Traiter(TEvenementHttp* AEvenement) = 0;
};

} // namespace Quorlin
