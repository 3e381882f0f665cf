// Synchronisation event: auto-reset (one Signaler releases one waiter, or the
// next wait when nobody waits) or manual-reset (stays set until Reinitialiser).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Quorlin {

class TEvenementSynchro {
public:
  explicit TEvenementSynchro(bool AReinitialisationManuelle = false, bool AEtatInitial = false)
      : FManuel(AReinitialisationManuelle), FSignale(AEtatInitial) {}
  TEvenementSynchro(const TEvenementSynchro&) = delete;
  TEvenementSynchro& operator=(const TEvenementSynchro&) = delete;

  void Signaler();
  void Reinitialiser();
  // Waits at most ADelaiMs milliseconds (negative: no limit).  True when the
  // event was set; an auto-reset event is then reset by this wait.
  bool Attendre(int64_t ADelaiMs = -1);
  bool EstSignale() const;

private:
  mutable std::mutex FVerrou;
  std::condition_variable FCondition;
  const bool FManuel;
  bool FSignale;
};

} // namespace Quorlin
