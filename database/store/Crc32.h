// The CRC-32 the stored files carry (zlib's, polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorlin {

// zlib's crc32(ADepart, AOctets, ALongueur): the same value for any start,
// length and alignment, so that runs of bytes chain as with zlib.  Computed
// by carry-less multiplication, 64 bytes at a time, where the processor has
// it; what is left over, and every byte elsewhere, by zlib itself.
uint32_t CalculerCrc32(uint32_t ADepart, const uint8_t* AOctets, size_t ALongueur);

} // namespace Quorlin
