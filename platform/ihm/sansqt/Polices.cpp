// Fonts without Qt: no font engine takes them; every text is measured by
// the fixed metrics whatever its family.
#include "platform/ihm/Polices.h"

namespace Quorlin {

uintptr_t AjouterPoliceMemoire(const uint8_t*, size_t) { return 0; }
void RetirerPoliceMemoire(uintptr_t) {}
std::vector<String> FamillesPoliceMemoire(uintptr_t) { return {}; }

} // namespace Quorlin
