// Synchronisation event: auto-reset (one Signaler releases one waiter, or the
// next wait when nobody waits) or manual-reset (stays set until Reinitialiser).
//
// A word and the system's futex: setting an event nobody waits on makes no
// system call, and a waiter woken runs at once, with no lock to take back
// from the thread that woke it.
#pragma once

#include <atomic>
#include <cstdint>

namespace Quorlin {

class TEvenementSynchro {
public:
  explicit TEvenementSynchro(bool AReinitialisationManuelle = false, bool AEtatInitial = false)
      : FManuel(AReinitialisationManuelle), FSignale(AEtatInitial ? 1 : 0) {}
  TEvenementSynchro(const TEvenementSynchro&) = delete;
  TEvenementSynchro& operator=(const TEvenementSynchro&) = delete;

  void Signaler();
  void Reinitialiser();
  // Waits at most ADelaiMs milliseconds (negative: no limit).  True when the
  // event was set; an auto-reset event is then reset by this wait.
  bool Attendre(int64_t ADelaiMs = -1);
  bool EstSignale() const;

private:
  // Takes the event when it is set (an auto-reset one goes back to unset).
  bool Prendre();

  const bool FManuel;
  std::atomic<int32_t> FSignale;
  std::atomic<int32_t> FNbAttentes{0};
};

} // namespace Quorlin
