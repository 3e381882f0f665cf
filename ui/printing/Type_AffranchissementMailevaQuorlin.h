// Postage of a letter sent by the postal mail service; written as its
// ordinal.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

enum class TypeAffranchissementMailevaQuorlin : uint8_t {
  AMQL_LETTRE_GRAND_COMPTE,
  AMQL_ECOPLI_GRAND_COMPTE,
  AMQL_LETTRE_VERTE,
  AMQL_ECOPLI_ECONOMIQUE,
  AMQL_STD_LETTRE_PRIORITAIRE
};

// The label shown to the user; empty for a value outside the list.
String LibelleAffranchissementMaileva(TypeAffranchissementMailevaQuorlin AAffranchissement);

} // namespace Quorlin
