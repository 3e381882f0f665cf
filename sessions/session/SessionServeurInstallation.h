// How the sessions layer recognises a server of the installation among the
// programs logged in to the controller.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

// A valid rich-client session of a data server or a secondary server (the
// programs that log in to the controller as such).
bool EstSessionServeurInstallation(ISessionUtilisateur* ASession);

} // namespace Quorlin
