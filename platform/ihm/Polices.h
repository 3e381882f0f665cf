// Fonts the program carries in its own resources, registered for the
// process alone.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorlin {

// Registers a TrueType or OpenType file held in memory; its handle, 0 when
// the bytes are not a font or no application runs.
uintptr_t AjouterPoliceMemoire(const uint8_t* AOctets, size_t ATaille);
// Withdraws a registered font; nothing for an unknown handle.
void RetirerPoliceMemoire(uintptr_t AHandle);
// The families a registered font brings; empty for an unknown handle.
std::vector<String> FamillesPoliceMemoire(uintptr_t AHandle);

} // namespace Quorlin
