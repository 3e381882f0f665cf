#include "database/store/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

using namespace Quorlin;

namespace {

uint32_t CrcZlib(uint32_t ADepart, const uint8_t* AOctets, size_t ALongueur) {
  return static_cast<uint32_t>(::crc32_z(ADepart, AOctets, ALongueur));
}

} // namespace

// Stored check values are zlib's: every length around the 16- and 64-byte
// steps of the fast path, from unaligned addresses and from any start value
// (a run continuing an earlier one) gives zlib's value.
TEST(Crc32, ValeurDeZlibPourChaqueLongueurDepartEtAlignement) {
  std::mt19937 alea(33);
  std::vector<uint8_t> octets(3 * 1024 * 1024 + 200);
  for (auto& o : octets) o = static_cast<uint8_t>(alea());
  const size_t longueurs[] = {1, 15, 16, 17, 48, 63, 64, 65, 79, 80, 127, 128, 129, 191, 192, 255, 400, 4096, 4097,
                              (1 << 20) + 13, 3 * 1024 * 1024 + 64};
  const uint32_t departs[] = {0, 0xFFFFFFFFu, 0x12345678u, 0x80000001u};
  for (size_t decalage : {0, 1, 7, 8, 15}) {
    for (size_t n : longueurs) {
      for (uint32_t d : departs) {
        EXPECT_EQ(CalculerCrc32(d, octets.data() + decalage, n), CrcZlib(d, octets.data() + decalage, n))
            << "longueur " << n << ", décalage " << decalage << ", départ " << std::hex << d;
      }
    }
  }
  // Bytes that are all zero or all ones (a fold that loses a lane's carry
  // shows there), and no bytes at all: the start comes back.
  for (uint8_t valeur : {uint8_t(0), uint8_t(0xFF)}) {
    const std::vector<uint8_t> uni(1000, valeur);
    EXPECT_EQ(CalculerCrc32(0, uni.data(), uni.size()), CrcZlib(0, uni.data(), uni.size())) << int(valeur);
  }
  EXPECT_EQ(CalculerCrc32(0x1234u, nullptr, 0), 0x1234u);
  EXPECT_EQ(CalculerCrc32(0, reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
}

// A value carried from one run to the next, cut anywhere, is the whole
// run's: a base's check value is kept as batches follow one another.
TEST(Crc32, RunsEnchaineesCommeUneSeule) {
  std::mt19937 alea(42);
  std::vector<uint8_t> octets(700);
  for (auto& o : octets) o = static_cast<uint8_t>(alea());
  const uint32_t entier = CrcZlib(0, octets.data(), octets.size());
  for (size_t coupe = 0; coupe <= octets.size(); ++coupe) {
    const uint32_t debut = CalculerCrc32(0, octets.data(), coupe);
    EXPECT_EQ(CalculerCrc32(debut, octets.data() + coupe, octets.size() - coupe), entier) << coupe;
  }
}
