// Where a program writes the exceptions it catches and does not let through
// (a notification that failed, a service that stopped badly), so that they
// are not lost without trace.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <exception>

namespace Quorlin {

struct IJournalException : IInterface {
  QL_INTERFACE(IJournalException, IInterface, "{AA009529-7876-4650-8E30-83E513151E9A}")
  virtual void JournaliserException(const std::exception& AException, const String& AContexte) = 0;
  virtual void JournaliserMessage(const String& AContexte, const String& AMessage) = 0;
};

} // namespace Quorlin
