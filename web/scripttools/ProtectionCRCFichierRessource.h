// The check value of a content served from the program's resources: a
// SHA-256 over its CRC-32 and a fixed text of the program, so that only the
// program labels its own contents.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

class TProtectionCRCFichierRessource {
public:
  // 64 upper-case hexadecimal digits.
  static String CalculerCRC32Protege(uint32_t ACRC32);
};

} // namespace Quorlin
