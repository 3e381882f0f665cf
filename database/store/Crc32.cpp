#include "database/store/Crc32.h"

#include <zlib.h>

#include <immintrin.h>

#include <initializer_list>

namespace Quorlin {

namespace {

// zlib's CRC-32 by carry-less multiplication: the same value, without a
// table walk per byte.  AEtat is zlib's inner state (its start value
// inverted); the length is a multiple of 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Pclmul(const uint8_t* ABuffer, size_t ALongueur,
                                                             uint32_t AEtat) {
  alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
  auto charger = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i x1 = charger(ABuffer), x2 = charger(ABuffer + 16), x3 = charger(ABuffer + 32), x4 = charger(ABuffer + 48);
  x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(AEtat)));
  __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  ABuffer += 64;
  ALongueur -= 64;
  // Four lanes folded 64 bytes at a time.
  while (ALongueur >= 64) {
    const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00), x6 = _mm_clmulepi64_si128(x2, x0, 0x00),
                  x7 = _mm_clmulepi64_si128(x3, x0, 0x00), x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
    x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
    x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), charger(ABuffer));
    x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), charger(ABuffer + 16));
    x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), charger(ABuffer + 32));
    x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), charger(ABuffer + 48));
    ABuffer += 64;
    ALongueur -= 64;
  }
  // The four lanes into one.
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  for (__m128i suivant : {x2, x3, x4}) {
    const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, suivant), x5);
  }
  // 128 bits to 64, then Barrett reduction to 32.
  const __m128i masque = _mm_setr_epi32(~0, 0, ~0, 0);
  x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, masque), x0, 0x00), x2);
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, masque), x0, 0x10), masque);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool PclmulDisponible() {
  static const bool disponible = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return disponible;
}

} // namespace

uint32_t CalculerCrc32(uint32_t ADepart, const uint8_t* AOctets, size_t ALongueur) {
  uint32_t etat = ~ADepart;
  if (ALongueur >= 64 && PclmulDisponible()) {
    const size_t n = ALongueur & ~size_t(63);
    etat = Crc32Pclmul(AOctets, n, etat);
    AOctets += n;
    ALongueur -= n;
  }
  // zlib gives its start value back for no bytes only when handed some.
  if (ALongueur == 0) return ~etat;
  return static_cast<uint32_t>(::crc32_z(~etat & 0xFFFFFFFFul, AOctets, ALongueur));
}

} // namespace Quorlin
