#include "platform/systeme/GrandesZones.h"

#include <new>

#include <sys/mman.h>

namespace Quorlin {

void* AllouerGrandeZone(size_t ATaille) {
  void* zone = ::mmap(nullptr, ATaille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (zone == MAP_FAILED) throw std::bad_alloc();
  // Only advice: without transparent huge pages the zone works page by page.
  ::madvise(zone, ATaille, MADV_HUGEPAGE);
  return zone;
}

void LibererGrandeZone(void* AZone, size_t ATaille) noexcept {
  if (AZone) ::munmap(AZone, ATaille);
}

} // namespace Quorlin
