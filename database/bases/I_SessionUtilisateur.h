// A user session, as the record database refers to it.  The sessions, which
// stand on the record database, give this declaration its operations.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct ISessionUtilisateur : IInterface {
  QL_INTERFACE(ISessionUtilisateur, IInterface, "{435EF63C-5607-4459-8E52-2FA0C25F6C91}")
};

} // namespace Quorlin
