#include "platform/systeme/GrandesZones.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace Quorlin;

namespace GrandesZonesTest {

namespace {

// The size in bytes of the mapping that holds AAdresse when it is advised
// for huge pages; 0 otherwise.
size_t TailleZoneHugePagesContenant(const void* AAdresse) {
  const auto adresse = reinterpret_cast<uintptr_t>(AAdresse);
  std::ifstream smaps("/proc/self/smaps");
  uintptr_t debut = 0, fin = 0;
  for (std::string ligne; std::getline(smaps, ligne);) {
    uintptr_t d = 0, f = 0;
    if (std::sscanf(ligne.c_str(), "%lx-%lx ", &d, &f) == 2 && ligne.find(':') > ligne.find(' ')) {
      debut = d;
      fin = f;
    } else if (ligne.rfind("VmFlags:", 0) == 0 && adresse >= debut && adresse < fin) {
      std::istringstream drapeaux(ligne.substr(8));
      for (std::string d; drapeaux >> d;)
        if (d == "hg") return fin - debut;
      return 0;
    }
  }
  return 0;
}

} // namespace

// In a process of its own (the heap's settings are the process's): the
// blocks a start allocates after the preparation land in mappings advised
// for huge pages, as large together as the reserve asked.
TEST(GrandesZones, TasServeurReserveEnHugePages) {
  EXPECT_EXIT(
      {
        constexpr size_t reserve = size_t(64) << 20;
        PreparerTasServeur(reserve);
        // Both above glibc's default mmap threshold, which would map them apart.
        void* volatile moyen = std::malloc(size_t(1) << 20);
        void* volatile grand = std::malloc(size_t(8) << 20);
        // The old end of the heap and the grown part may stay two mappings.
        const size_t zoneMoyen = TailleZoneHugePagesContenant(moyen);
        const size_t zoneGrand = TailleZoneHugePagesContenant(grand);
        const bool ok = zoneMoyen > 0 && zoneGrand > 0 &&
                        (zoneMoyen == zoneGrand ? zoneGrand : zoneMoyen + zoneGrand) >= reserve;
        std::free(moyen);
        std::free(grand);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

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
