#include "platform/systeme/GrandesZones.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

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

void PreparerTasServeur(size_t AReserve) {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it as it goes: the
  // buffers of a start stay in the heap instead of being mapped and faulted
  // in each time.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TOP_PAD, static_cast<int>(AReserve));
  // A block larger than what the heap has left at its end makes it grow by
  // the reserve; the grown part is advised before anything touches it.
  const size_t libre = ::mallinfo2().keepcost;
  if (libre >= (size_t(32) << 20) - cTailleGrandeZone) return;
  auto* const avant = static_cast<char*>(::sbrk(0));
  // Volatile: the compiler may otherwise drop an allocation nobody reads.
  void* volatile amorce = std::malloc(libre + cTailleGrandeZone);
  auto* const apres = static_cast<char*>(::sbrk(0));
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // From the block on: the heap's free end, where it was carved, lay below
  // the former break.
  const uintptr_t debut = reinterpret_cast<uintptr_t>(static_cast<void*>(amorce)) & ~(page - 1);
  const auto fin = reinterpret_cast<uintptr_t>(apres);
  // Only advice, as for the zones above.
  if (amorce && avant != reinterpret_cast<char*>(-1) && apres != reinterpret_cast<char*>(-1) && apres > avant &&
      fin > debut)
    ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
  std::free(amorce);
#else
  (void)AReserve;
#endif
}

} // namespace Quorlin
