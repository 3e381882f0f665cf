// The frame around the description a controller publishes of itself: a
// signature, a check value over the payload, then the payload (the UTF-8
// bytes of the XML document).  Little-endian throughout.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

// "P" then "Quorlin": the kind byte or-ed into a 64-bit constant whose first
// byte is 0.  Every reader of published blocks checks this form.
inline constexpr uint64_t KSignatureQuorlin = 0x6E696C726F755100ull;  // "\0Quorlin", little-endian
inline constexpr uint8_t KGenreBlocPublication = 0x50;                 // "P"
inline constexpr uint64_t KSignatureBlocPublication = KSignatureQuorlin | KGenreBlocPublication;
// The program's marking constant, mixed into the check value; the same
// wherever such blocks are checked (the search answers' reader of
// common/foundation/CompatibiliteApplications.h among them).
inline constexpr uint32_t KMarquageProgrammeQuorlin = 0x51D0C2A7u;

inline constexpr size_t KTailleEnteteBlocPublication = 12;

// Signature (8 bytes), CRC-32 of the payload (zlib, initial 0xFFFFFFFF; 0 for
// an empty payload) xor the marking constant (4 bytes), then the payload.
TBytes EncadrerBlocPublication(const TBytes& ACharge);
// The UDP announcement's answer travels in the same frame.
inline TBytes EncapsulerMessageSignalement(const TBytes& ACharge) { return EncadrerBlocPublication(ACharge); }

} // namespace Quorlin
