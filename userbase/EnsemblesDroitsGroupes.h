// The functional-rights sets a group starts with or is capped by, as the 32
// bytes a group record stores.
#pragma once

#include "userbase/ServicesBaseUtilisateurs.h"

#include <initializer_list>
#include <utility>

namespace Quorlin {

// Bits of the inclusive ranges given.
TypeBloc32 Bloc32DePlages(std::initializer_list<std::pair<int, int>> APlages);

// Ceiling of a GA_Modif group, default rights of a new administration group.
const TypeBloc32& PlafondModificationBloc32();
const TypeBloc32& DroitsInitiauxModificationBloc32();
const TypeBloc32& DroitsInitiauxConsultationBloc32();
// 0: the modification ceiling; 1: the initial "Modification" rights; any
// other value: the initial "Consultation" rights.
const TypeBloc32& DroitsParDefautGroupeBloc32(uint8_t ASelecteur);

} // namespace Quorlin
