#include "communication/TimeoutInterlocuteur.h"

#include "foundation/OptionsLibrairies.h"

namespace Quorlin {

TTimeoutInterlocuteur::TTimeoutInterlocuteur(TypeHorlogeTicks AHorloge)
    : TTimeoutInterlocuteur(OptionsLibrairies.Interlocuteur.DelaiAttenteMax, AHorloge) {}

TTimeoutInterlocuteur::TTimeoutInterlocuteur(int32_t ADelaiMax, TypeHorlogeTicks AHorloge)
    : FDelaiMax(ADelaiMax), FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

void TTimeoutInterlocuteur::Demarrer() {
  TGestionAttenteMaxInterlocuteur::Demarrer();
  FEcheance = FDelaiMax == 0 ? SansEcheance : FHorloge() + FDelaiMax;
}

void TTimeoutInterlocuteur::Verifier() {
  if (FEcheance != SansEcheance && FEcheance < FHorloge()) Interrompre(Res(RS_Timeout));
}

} // namespace Quorlin
