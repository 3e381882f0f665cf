/*
 * Walks down a tree of controls and gives its descendants one enabled state, then calls the
 * handler if the state was an enabling one.
 */
#include "ui/base/QLTransmetteurActivation.h"

#include <algorithm>

namespace Quorlin {

void TQLTransmetteurActivation::MAJActivationDesDescandants(bool AActivation) {
  TransmettreActivation(FParent, AActivation);
  if (AActivation && FSurActivation) FSurActivation(FParent);
}

void TQLTransmetteurActivation::TransmettreActivation(TControl* AControl, bool AActivation) {
  TransmettreActivation(AControl, AActivation, {});
}

void TQLTransmetteurActivation::TransmettreActivation(TControl* AControl, bool AActivation,
                                                      const std::vector<TControl*>& AControlsAIgnorer) {
  auto* conteneur = dynamic_cast<TWinControl*>(AControl);
  // Also ends the walk for a null control.
  if (!conteneur) return;
  for (int32_t i = 0; i < conteneur->ControlCount(); ++i) {
    TControl* enfant = conteneur->Controls(i);
    // Skipping a child leaves its whole subtree untouched.
    if (std::find(AControlsAIgnorer.begin(), AControlsAIgnorer.end(), enfant) != AControlsAIgnorer.end()) continue;
    enfant->SetEnabled(AActivation);
    // A child that relays for itself has already taken the state above; only its content is left
    // to it.
    if (!Supports<ITransmetteurActivable>(enfant)) TransmettreActivation(enfant, AActivation);
  }
}

} // namespace Quorlin
