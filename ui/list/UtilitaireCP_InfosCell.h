// Which element of a cell's information a colour applies to.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeElementInfos, eiMain, eiSatellite)

} // namespace Quorlin
