/*
 * Passes the message to sd_notify, whose zero and negative answers both become false.
 */
#include "platform/systemd/NotificationSystemd.h"

#include <systemd/sd-daemon.h>

namespace Quorlin {

bool NotifierGestionnaireServices(const String& AMessage) { return sd_notify(0, U8(AMessage).c_str()) > 0; }

} // namespace Quorlin
