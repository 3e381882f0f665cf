// How a login was started; ordinals travel in binary streams.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeMethodeDeLogin, ML_Standard, ML_ServiceAuto, ML_ReloginAuto)

// The label shown in journals; "???" for a method without one.
String MethodeDeLoginEnTexte(TypeMethodeDeLogin AMethode);

} // namespace Quorlin
