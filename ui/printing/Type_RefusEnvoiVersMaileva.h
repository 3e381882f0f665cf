// Why a recipient's letter is not sent by the postal mail service.
#pragma once

#include <cstdint>

namespace Quorlin {

enum class TypeRefusEnvoiVersMaileva : uint8_t { REM_Aucun = 100, REM_PaysNonCompatible = 101 };

} // namespace Quorlin
