// The time-out of a link's waiting calls: they are all interrupted once a
// maximum duration has passed since the first of them started waiting.
#pragma once

#include "communication/GestionAttenteMaxInterlocuteur.h"
#include "foundation/Temps.h"

#include <limits>

namespace Quorlin {

QL_RESSOURCE(TimeoutInterlocuteur, RS_Timeout, u"La durée d'exécution maximale est dépassée.")

class TTimeoutInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  QL_CLASSE(TTimeoutInterlocuteur, TGestionAttenteMaxInterlocuteur)
public:
  static constexpr int64_t SansEcheance = std::numeric_limits<int64_t>::max();

  // The duration of the library options (Interlocuteur.DelaiAttenteMax).
  explicit TTimeoutInterlocuteur(TypeHorlogeTicks AHorloge = nullptr);
  // ADelaiMax in milliseconds; 0 never interrupts.
  TTimeoutInterlocuteur(int32_t ADelaiMax, TypeHorlogeTicks AHorloge = nullptr);

  // The deadline counts from the first call of a watch; calls that join it
  // share that deadline.
  void Demarrer() override;
  void Verifier() override;

  int32_t DelaiMax() const { return FDelaiMax; }
  int64_t Echeance() const { return FEcheance; }

private:
  int32_t FDelaiMax;
  int64_t FEcheance = SansEcheance;
  TypeHorlogeTicks FHorloge;
};

} // namespace Quorlin
