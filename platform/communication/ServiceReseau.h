// Services named in the system's services database (/etc/services).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

// The port (host order) of a service for a protocol name or number ("tcp",
// "6"); false when the database has no such entry.
bool PortDuService(StringView ANom, StringView AProtocole, uint16_t& APort);

} // namespace Quorlin
