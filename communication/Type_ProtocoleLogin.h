// Protocol through which a login arrived; ordinals travel in binary streams.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeProtocoleLogin, PL_Quorlin, PL_CAS, PL_WsFed, PL_QuorlinJetonSAV, PL_ViaServeurHttp,
               PL_ViaServiceWeb, PL_ApiRest, PL_SAML)

} // namespace Quorlin
