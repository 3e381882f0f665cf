// What kind of user a reference designates: one of the user base, or one
// known only by a data server.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreUtilisateur, GU_BaseUti, GU_ServeurDonnees)

} // namespace Quorlin
