// Process signals read from a descriptor, so an event loop handles them like
// any other event instead of having them interrupt whatever runs.
#pragma once

#include <csignal>
#include <vector>

namespace Quorlin {

class TSignauxDescripteur {
public:
  // Blocks the signals in the calling thread (threads it starts afterwards
  // inherit the mask) and opens a non-blocking descriptor for them.
  explicit TSignauxDescripteur(const std::vector<int>& ASignaux);
  // Closes the descriptor and gives the signals back their usual handling.
  ~TSignauxDescripteur();
  TSignauxDescripteur(const TSignauxDescripteur&) = delete;
  TSignauxDescripteur& operator=(const TSignauxDescripteur&) = delete;

  int Descripteur() const { return FDescripteur; }
  // The next pending signal, or 0 when none is pending.
  int Lire();

private:
  int FDescripteur = -1;
  sigset_t FSignaux;
  sigset_t FAncienMasque;
};

} // namespace Quorlin
