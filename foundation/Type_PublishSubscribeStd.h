// Operations that publishers of record changes use as event segments.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeOperation, cNotifGenerique, cNotifAvantCreation, cNotifApresCreation,
               cNotifAvantModification, cNotifApresModification, cNotifAvantSuppression,
               cNotifApresSuppression)

// The value's name, e.g. "cNotifApresModification".
String NomOperation(TypeOperation AOperation);

} // namespace Quorlin
