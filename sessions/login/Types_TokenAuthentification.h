// Kinds of authentication token of the suite.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreTokenAuth, GTA_TokenSAV, GTA_ApplicationMobile, GTA_TokenSSO, GTA_TokenSAVApplicatif,
               GTA_TokenRelogin)

} // namespace Quorlin
