// Helpers for secrets: comparing them without a timing leak, and putting a
// recording source in place of the cryptographic generator in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorlin {

// Same length and same bytes, in a time that depends on the lengths only:
// every comparison of fingerprints, tokens and codes goes through it.
bool SecretsIdentiques(const uint8_t* A, size_t ALongueurA, const uint8_t* B, size_t ALongueurB);

// RemplirAleatoireCrypto (Crypto.h) is the one entry every random value of
// the system is drawn from.  Tests replace its source; nullptr restores the
// generator.  Returns the source replaced.  Not while other threads draw.
using TypeSourceAleatoireCrypto = void (*)(void* ADestination, size_t ALongueur);
TypeSourceAleatoireCrypto RemplacerSourceAleatoireCrypto(TypeSourceAleatoireCrypto ASource);

} // namespace Quorlin
