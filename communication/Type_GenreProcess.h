// Kind of process at the other end of a link, carried by value name in the
// host exchange and by ordinal in binary streams: the order is fixed.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreProcess, GP_Inconnu, GP_Roduruziva, GP_Serveur, GP_Client, GP_ServeurHttp, GP_Relais,
               GP_ServiceWeb, GP_AdminClientRoduruziva, GP_ClientEchangeData)

} // namespace Quorlin
