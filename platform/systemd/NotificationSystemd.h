// Messages of a service to the manager that started it (READY=1, STATUS=…).
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

// False when the program was not started by the manager or the message could
// not be sent.
bool NotifierGestionnaireServices(const String& AMessage);

} // namespace Quorlin
