#include "platform/systeme/GrandesZones.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// The pages of the range that are in memory.
size_t PagesPresentes(const void* AZone, size_t ATaille) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> presence((ATaille + page - 1) / page);
  if (::mincore(const_cast<void*>(AZone), ATaille, presence.data()) != 0) return 0;
  size_t n = 0;
  for (unsigned char p : presence) n += p & 1;
  return n;
}

// True once the whole zone is in memory, within ADelaiMs.
bool AttendrePresente(const void* AZone, size_t ATaille, int ADelaiMs) {
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  while (PagesPresentes(AZone, ATaille) < ATaille / page) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The heap's preparation works on glibc's allocator and does nothing
// without it.
constexpr const char* cSansTasGlibc = "the sanitizer's allocator stands in for glibc's heap";

} // namespace

// In a process of its own, a server's start: a zone allocated after the
// preparation is brought into memory without being touched, still reads as
// zeros and keeps what is written while the filler works; it goes back
// whole even while being filled.  Once the preparation ends, a new zone is
// left alone.  Exit code: the first check that failed.
TEST(GrandesZones, RemplissageAvantLaFinDuDemarrage) {
  if (QuorlinTest::SousAllocateurSanitizer()) GTEST_SKIP() << cSansTasGlibc;
  EXPECT_EXIT(
      {
        PreparerTasServeur(size_t(64) << 20);
        constexpr size_t taille = size_t(32) << 20;
        auto* zone = static_cast<uint8_t*>(AllouerGrandeZone(taille));
        zone[0] = 1;
        zone[taille - 1] = 2;
        if (!AttendrePresente(zone, taille, 60000)) std::exit(2);
        for (size_t i = 1; i + 1 < taille; i += 4093)
          if (zone[i] != 0) std::exit(3);
        if (zone[0] != 1 || zone[taille - 1] != 2) std::exit(4);
        LibererGrandeZone(zone, taille);
        // Given back while the filler may be in it.
        for (int i = 0; i < 20; ++i) LibererGrandeZone(AllouerGrandeZone(taille), taille);
        TerminerPreparationTas();
        auto* apres = static_cast<uint8_t*>(AllouerGrandeZone(taille));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (PagesPresentes(apres, taille) != 0) std::exit(5);
        LibererGrandeZone(apres, taille);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The filler takes none of the signals the program later waits for: a stop
// request sent to the process reaches the thread that waits for it instead
// of ending the process.
TEST(GrandesZones, RemplisseurSansSignaux) {
  EXPECT_EXIT(
      {
        PreparerTasServeur(size_t(64) << 20);
        sigset_t attendus;
        sigemptyset(&attendus);
        sigaddset(&attendus, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &attendus, nullptr);
        void* zone = AllouerGrandeZone(size_t(16) << 20);
        ::kill(::getpid(), SIGTERM);
        int recu = 0;
        if (::sigwait(&attendus, &recu) != 0 || recu != SIGTERM) std::exit(2);
        LibererGrandeZone(zone, size_t(16) << 20);
        TerminerPreparationTas();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// In a process of its own (the heap's settings are the process's): the
// blocks a start allocates after the preparation land in mappings advised
// for huge pages, as large together as the reserve asked.
TEST(GrandesZones, TasServeurReserveEnHugePages) {
  if (QuorlinTest::SousAllocateurSanitizer()) GTEST_SKIP() << cSansTasGlibc;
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

// The heap's filler follows the heap's end as the start allocates, in
// bursts with pauses between them, and keeps to a lead instead of faulting
// in the whole reserve.  Nothing of the blocks is touched here: their pages
// are present only if the filler brought them in.  Returns the first check
// that failed, 0 when none.
int SuivreLaFinDuTas() {
  constexpr size_t reserve = size_t(128) << 20;
  constexpr size_t bloc = size_t(1) << 20;
  constexpr size_t rafale = 24;
  constexpr size_t avanceMin = size_t(2) << 20;
  constexpr size_t avanceMax = size_t(16) << 20;
  PreparerTasServeur(reserve);
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  std::vector<void*> blocs;
  uintptr_t finUtilisee = 0;
  for (int pause : {0, 150, 40}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    uintptr_t debut = 0;
    for (size_t i = 0; i < rafale; ++i) {
      void* b = std::malloc(bloc);
      if (!b) return 2;
      blocs.push_back(b);
      const auto a = reinterpret_cast<uintptr_t>(b);
      if (i == 0) debut = a & ~(page - 1);
      finUtilisee = std::max(finUtilisee, a + bloc);
    }
    // The burst and a lead beyond it come into memory.
    if (!AttendrePresente(reinterpret_cast<void*>(debut), (finUtilisee & ~(page - 1)) + avanceMin - debut, 60000))
      return 3;
  }
  // Far beyond the heap's end, the reserve stays untouched.
  const auto rupture = reinterpret_cast<uintptr_t>(::sbrk(0));
  const uintptr_t loin = (finUtilisee & ~(page - 1)) + avanceMax;
  if (rupture < loin + (size_t(16) << 20)) return 4;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (PagesPresentes(reinterpret_cast<void*>(loin), rupture - loin) != 0) return 5;
  TerminerPreparationTas();
  for (void* b : blocs) std::free(b);
  return 0;
}

// In a process of its own (the heap's settings are the process's).
TEST(GrandesZones, RemplisseurSuitLaFinDuTas) {
  if (QuorlinTest::SousAllocateurSanitizer()) GTEST_SKIP() << cSansTasGlibc;
  EXPECT_EXIT(std::exit(SuivreLaFinDuTas()), ::testing::ExitedWithCode(0), "");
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
