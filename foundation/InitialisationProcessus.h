// The process's initialisation chain: steps that units add while the program
// loads and that the application runs once when it starts (a check that the
// translations can be loaded, for instance).
#pragma once

#include <functional>

namespace Quorlin {

using TEtapeInitialisation = std::function<void()>;

// Appends a step; steps run in the order they were added.
void AjouterEtapeInitialisation(TEtapeInitialisation AEtape);
// Appends a step that runs before every other kind (reading the options
// the other steps depend on); these run in the order they were added.
void AjouterEtapeInitialisationPrealable(TEtapeInitialisation AEtape);
// Runs the chain once, when there is one (its prior steps first), then
// empties it.  A step that
// raises stops the chain and the exception reaches the caller.
void ExecuterInitialisationProcessus();

} // namespace Quorlin
