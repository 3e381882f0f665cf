// The administrators' journal of the controller's notable operations.  The
// operations the code calls so far; the journal's own (its file, its
// consultation) come with its implementation.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IAdminJournalEvenement : IInterface {
  QL_INTERFACE(IAdminJournalEvenement, IInterface, "{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}")
  // One event under its categories ("HIST", "BASE"…) with a status (0 success
  // or information, 1 failure or blacklisting, 2 error or suspension).
  virtual void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) = 0;
};

} // namespace Quorlin
