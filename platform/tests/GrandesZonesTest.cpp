#include "platform/systeme/GrandesZones.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

using namespace Quorlin;

namespace GrandesZonesTest {

// A zone starts on a huge-page boundary, whatever its size, so that the
// kernel can back all of it with huge pages; it comes zero-filled, keeps
// what is written anywhere in it, and goes back whole (no mapping of it
// left in the process).
TEST(GrandesZones, AligneesSurGrandesPagesEtRendues) {
  for (size_t taille : {cTailleGrandeZone, cTailleGrandeZone + 24, size_t(12000024), size_t(31) << 20}) {
    auto* zone = static_cast<uint8_t*>(AllouerGrandeZone(taille));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(zone) % (size_t(2) << 20), 0u) << taille;
    EXPECT_EQ(zone[0], 0);
    EXPECT_EQ(zone[taille - 1], 0);
    std::memset(zone, 0x5A, taille);
    EXPECT_EQ(zone[taille / 2], 0x5A);
    LibererGrandeZone(zone, taille);

    // Nothing of the zone stays mapped.
    std::ifstream cartes("/proc/self/maps");
    std::string ligne;
    const uintptr_t debut = reinterpret_cast<uintptr_t>(zone);
    while (std::getline(cartes, ligne)) {
      const uintptr_t a = std::stoull(ligne.substr(0, ligne.find('-')), nullptr, 16);
      const uintptr_t b = std::stoull(ligne.substr(ligne.find('-') + 1), nullptr, 16);
      EXPECT_FALSE(a <= debut && debut < b) << taille << " " << ligne;
    }
  }
}

} // namespace GrandesZonesTest
