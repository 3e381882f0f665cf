// New GUIDs as text.
#pragma once

#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

class TQLFactoryGUID : public TClasseNonInstanciable {
public:
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case; raises EOSError when
  // the system gives no random bytes.
  static String CreateGUID();
};

} // namespace Quorlin
