// Limiter of the presence requests that programs of the local network send
// to find the controller: at most so many per second; past that, every
// request is refused until the limitation delay has passed, and the start of
// each limitation is kept as a saturation event for the administration pages.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Quorlin {

struct TypeEvenementLimitationDemandeDePresence {
  TDateTime HeureEvenement = 0;  // local time
};

class TLimitationDemandeDePresence : public TObjet {
  QL_CLASSE(TLimitationDemandeDePresence, TObjet)
public:
  // The newest events kept: a long flood must not grow the list (and the
  // page that shows it) without end.
  static constexpr size_t NombreMaxEvenements = 1000;

  explicit TLimitationDemandeDePresence(TypeHorlogeTicks AHorloge = &TickCountMs);

  // One presence request: true when it may be answered.
  bool AutoriserSignalerPresence();

  // Newest first.
  std::vector<TDateTime> ListeEvenementsLimitationDemandeDePresence() const;
  // Empty without event.
  String ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() const;

  uint32_t NombreSignalerPresenceParSecondeMaximum() const { return FNombreSignalerPresenceParSecondeMaximum; }
  void SetNombreSignalerPresenceParSecondeMaximum(uint32_t A) { FNombreSignalerPresenceParSecondeMaximum = A; }
  uint32_t DelaiLimitationPourLesDemandesDePresenceEnSecondes() const {
    return FDelaiLimitationPourLesDemandesDePresenceEnSecondes;
  }
  void SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(uint32_t A) {
    FDelaiLimitationPourLesDemandesDePresenceEnSecondes = A;
  }
  bool SignalerPresenceEnLimitation() const { return FSignalerPresenceEnLimitation; }

private:
  TypeHorlogeTicks FHorloge;
  uint32_t FNombreSignalerPresenceParSecondeMaximum = 5;
  uint32_t FDelaiLimitationPourLesDemandesDePresenceEnSecondes = 10;
  uint32_t FNombreSignalerPresenceDansSecondeCourante = 0;
  int64_t FSecondeCourantePourSignalerPresence = -1;  // tick / 1000
  bool FSignalerPresenceEnLimitation = false;
  int64_t FTickSortieLimitationSignalerPresence = 0;
  std::deque<TypeEvenementLimitationDemandeDePresence> FEvenements;  // newest first
};

} // namespace Quorlin
