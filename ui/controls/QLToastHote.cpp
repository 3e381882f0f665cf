/*
 * Creates a toast through InstanciateurToast on first use and keeps it for later messages. Without
 * an instantiator nothing is shown, and creation is tried again at the next call.
 */
#include "ui/controls/QLToastHote.h"

namespace Quorlin {

bool TToastHote::Obtenir(TWinControl* AHote) {
  if (!FToast && InstanciateurToast) FToast = InstanciateurToast->CreerToast(AHote);
  return FToast != nullptr;
}

void TToastHote::Afficher(TWinControl* AHote, uint8_t AGenre, const String& AMessage, bool ABasDroite) {
  if (Obtenir(AHote)) FToast->Afficher(AGenre, AMessage, ABasDroite);
}

void TToastHote::AfficherTemporaire(TWinControl* AHote, uint8_t AGenre, const String& AMessage, bool ABasDroite,
                                    uint32_t ADureeMs) {
  Afficher(AHote, AGenre, AMessage, ABasDroite);
  // This timer belongs to the host, whose handler has to call FinTemporaire.
  if (FToast) AHote->SetTimer(KMinuterieToast, ADureeMs);
}

void TToastHote::FinTemporaire(TWinControl* AHote) {
  if (FToast && FToast->EstVisible()) FToast->Masquer();
  AHote->KillTimer(KMinuterieToast);
}

} // namespace Quorlin
