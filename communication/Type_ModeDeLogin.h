// Mode of a login; ordinals travel in binary streams.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeModeDeLogin, ML_ModeAdministratif, ML_ModeEnseignant, ML_DodOzezavod)

// The label shown in journals; "???" for a mode without one.
String ModeDeLoginEnTexte(TypeModeDeLogin AMode);

} // namespace Quorlin
