// Large zones of memory taken straight from the kernel and backed by huge
// pages where the system allows it: a table of many thousand records is
// touched page by page as it fills, and on a virtual machine each first touch
// of a small page costs far more than the record's own work.
#pragma once

#include <cstddef>

namespace Quorlin {

// Zones from this size on are worth huge pages.
constexpr size_t cTailleGrandeZone = size_t(2) << 20;

// ATaille bytes, zero-filled by the kernel, in a zone aligned on huge pages
// and rounded up to whole ones; throws std::bad_alloc when the system
// refuses.  Give the zone back with LibererGrandeZone and the same size.
void* AllouerGrandeZone(size_t ATaille);
void LibererGrandeZone(void* AZone, size_t ATaille) noexcept;

// The general heap of a server that loads a large base at start: blocks up
// to 32 MiB come from the heap, which grows by AReserve bytes at a time, and
// its first AReserve bytes are backed by huge pages where the system allows
// it.  A fresh process otherwise maps each large buffer anew and faults in
// its heap 4 KiB at a time.  Call it first thing in main; without glibc's
// allocator it does nothing.
// Until TerminerPreparationTas, threads of their own fault in, a little ahead
// of the heap's end and over each large zone as soon as it is allocated, the
// memory the start is about to write: on a virtual machine each fresh page
// costs its first touch far more than the work written into it, and that
// cost is then paid beside the start instead of in its course.  Only
// advice: the pages come zero-filled as they would anyway.
void PreparerTasServeur(size_t AReserve);
// The start is over: the threads above end (on return they touch nothing
// more) and the heap gives back, from now on, what is freed at its end.
void TerminerPreparationTas() noexcept;

} // namespace Quorlin
