#include "platform/sync/BarriereAsymetrique.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailBarriereAsymetrique {

std::atomic<bool> GLourdeDisponible{false};

namespace {

long Membarrier(int ACommande) { return syscall(SYS_membarrier, ACommande, 0, 0); }

// Until this ran, the frequent side pays a full fence, so that a fence of
// the seldom side is never missing.
bool Inscrire() {
  const long commandes = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commandes < 0 || !(commandes & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
  if (Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) != 0) return false;
  GLourdeDisponible.store(true, std::memory_order_seq_cst);
  return true;
}

} // namespace

const bool GInscrite = Inscrire();

} // namespace DetailBarriereAsymetrique

void BarriereLourde() {
  using namespace DetailBarriereAsymetrique;
  // Either way a full fence of our own: it also orders this side's accesses.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Once registered, the command cannot fail.
  if (GLourdeDisponible.load(std::memory_order_relaxed)) Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

} // namespace Quorlin
