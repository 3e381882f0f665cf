/*
 * Blocks threads on a futex word that holds 1 while the event is set. Attendre tries Prendre first
 * and sleeps only when that fails, counting itself in FNbAttentes; Signaler sets the word before
 * it reads that count. Being woken gives no ownership: the woken thread must still win Prendre.
 */
#include "platform/sync/Evenement.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// Sleeps while *AMot holds AValeur, until woken or AEcheance (absolute,
// CLOCK_MONOTONIC; nil: no limit).
void AttendreMotEvenement(std::atomic<int32_t>& AMot, int32_t AValeur, const timespec* AEcheance) {
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&AMot), FUTEX_WAIT_BITSET_PRIVATE, AValeur, AEcheance, nullptr,
          FUTEX_BITSET_MATCH_ANY);
}

void ReveillerMotEvenement(std::atomic<int32_t>& AMot, int ANombre) {
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&AMot), FUTEX_WAKE_PRIVATE, ANombre, nullptr, nullptr, 0);
}

} // namespace

void TEvenementSynchro::Signaler() {
  FSignale.store(1);
  // Sequentially consistent with the waiter's count then look: either it
  // sees the event set, or this sees it counted and wakes it.
  if (FNbAttentes.load() > 0) ReveillerMotEvenement(FSignale, FManuel ? INT_MAX : 1);
}

void TEvenementSynchro::Reinitialiser() { FSignale.store(0); }

bool TEvenementSynchro::Prendre() {
  if (FManuel) return FSignale.load() != 0;
  int32_t attendu = 1;
  // The exchange lets exactly one of several racing waiters turn 1 into 0; the others go back to
  // waiting.
  return FSignale.compare_exchange_strong(attendu, 0);
}

bool TEvenementSynchro::Attendre(int64_t ADelaiMs) {
  if (Prendre()) return true;
  if (ADelaiMs == 0) return false;
  timespec echeance{};
  if (ADelaiMs > 0) {
    clock_gettime(CLOCK_MONOTONIC, &echeance);
    echeance.tv_sec += static_cast<time_t>(ADelaiMs / 1000);
    echeance.tv_nsec += static_cast<long>(ADelaiMs % 1000) * 1000000L;
    // The carry keeps tv_nsec below one second: 1500 ms from 10.7 s gives 11 s and 1200000000 ns,
    // hence 12 s and 200000000 ns.
    if (echeance.tv_nsec >= 1000000000L) {
      echeance.tv_nsec -= 1000000000L;
      ++echeance.tv_sec;
    }
  }
  for (;;) {
    FNbAttentes.fetch_add(1);
    if (Prendre()) {
      FNbAttentes.fetch_sub(1);
      return true;
    }
    // The kernel sleeps only if the word is still 0, so a Signaler since the failed Prendre is not
    // missed. The result is ignored: Prendre and the clock decide.
    AttendreMotEvenement(FSignale, 0, ADelaiMs > 0 ? &echeance : nullptr);
    FNbAttentes.fetch_sub(1);
    if (Prendre()) return true;
    if (ADelaiMs > 0) {
      timespec maintenant{};
      clock_gettime(CLOCK_MONOTONIC, &maintenant);
      if (maintenant.tv_sec > echeance.tv_sec ||
          (maintenant.tv_sec == echeance.tv_sec && maintenant.tv_nsec >= echeance.tv_nsec))
        return false;
    }
  }
}

bool TEvenementSynchro::EstSignale() const { return FSignale.load() != 0; }

} // namespace Quorlin
