// The toast of a form or panel: asked of the process's instantiator the
// first time one is shown (none while it is not set), hidden by the host's
// timer 10 when shown for a while only.
#pragma once

#include "ui/base/I_Toast.h"

namespace Quorlin {

class TToastHote {
public:
  static constexpr uint32_t KMinuterieToast = 10;
  void Afficher(TWinControl* AHote, uint8_t AGenre, const String& AMessage, bool ABasDroite);
  void AfficherTemporaire(TWinControl* AHote, uint8_t AGenre, const String& AMessage, bool ABasDroite,
                          uint32_t ADureeMs);
  // Timer 10 of the host: hides the toast and stops.
  void FinTemporaire(TWinControl* AHote);
  void Liberer() { FToast = nullptr; }

private:
  bool Obtenir(TWinControl* AHote);
  TRef<IToast> FToast;
};

} // namespace Quorlin
