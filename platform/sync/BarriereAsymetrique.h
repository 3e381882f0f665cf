// A full fence split between a side that runs all the time and one that runs
// seldom: the frequent side keeps its order for the compiler only, and the
// seldom side makes every running thread of the process pass a full fence
// (the system's membarrier).  Paired, they order a store of one side before
// its later loads as a full fence on both sides would.  Where the system
// lacks membarrier, the frequent side pays for a full fence itself.
#pragma once

#include <atomic>

namespace Quorlin {

namespace DetailBarriereAsymetrique {
// Set once the process is registered for membarrier.
extern std::atomic<bool> GLourdeDisponible;
} // namespace DetailBarriereAsymetrique

// The frequent side.
inline void BarriereLegere() {
  if (DetailBarriereAsymetrique::GLourdeDisponible.load(std::memory_order_relaxed))
    std::atomic_signal_fence(std::memory_order_seq_cst);
  else
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

// The seldom side: costs a system call and an interrupt of every processor
// that runs a thread of the process.
void BarriereLourde();

} // namespace Quorlin
