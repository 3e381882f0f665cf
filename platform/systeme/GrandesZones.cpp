#include "platform/systeme/GrandesZones.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace Quorlin {

namespace {

// A huge page covers only a span aligned on its size and wholly inside the
// zone: the zone starts on such a boundary and ends on one.
constexpr size_t cTailleGrandePage = size_t(2) << 20;

size_t TailleGrandesPages(size_t ATaille) { return (ATaille + cTailleGrandePage - 1) & ~(cTailleGrandePage - 1); }

} // namespace

void* AllouerGrandeZone(size_t ATaille) {
  const size_t taille = TailleGrandesPages(ATaille);
  // One huge page more than needed, then the unaligned ends given back.
  void* brute = ::mmap(nullptr, taille + cTailleGrandePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (brute == MAP_FAILED) throw std::bad_alloc();
  const auto debut = reinterpret_cast<uintptr_t>(brute);
  const uintptr_t alignee = (debut + cTailleGrandePage - 1) & ~uintptr_t(cTailleGrandePage - 1);
  if (alignee > debut) ::munmap(brute, alignee - debut);
  const size_t fin = cTailleGrandePage - (alignee - debut);
  if (fin > 0) ::munmap(reinterpret_cast<void*>(alignee + taille), fin);
  void* zone = reinterpret_cast<void*>(alignee);
  // Only advice: without transparent huge pages the zone works page by page.
  ::madvise(zone, taille, MADV_HUGEPAGE);
  return zone;
}

void LibererGrandeZone(void* AZone, size_t ATaille) noexcept {
  if (AZone) ::munmap(AZone, TailleGrandesPages(ATaille));
}

} // namespace Quorlin
