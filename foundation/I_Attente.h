// Waiting without sleeping blindly: a wait object blocks its thread until a
// condition says the wait is over; other threads wake it when something the
// condition looks at may have changed.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/sync/Attente.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(I_Attente, RS_ArretApplication, u"Arrêt de l'application en cours...")

// Sleep bound while the long-inactivity wake-up is on.
constexpr int64_t DelaiReveilSurInactiviteLongue = 60000;

// Waits ADelai ms through AAttente (nothing when 0; a negative delay is
// already over at the first check).
void AttendreDelai(IAttente* AAttente, int64_t ADelai, int64_t ADelaiMaxAvantVerif = 0);

// The silent abort raised by a wait that ended only because the application
// is stopping.
EAbort CreerExceptionArretApplication();

// Delay condition: fulfilled once the tick clock has passed its deadline, or
// when the application stops; once fulfilled it stays so.
class TConditionAttenteDelai : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteDelai, TObjetInterfacable)
public:
  explicit TConditionAttenteDelai(int64_t ADelai);
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  int64_t FEcheance;
  bool FRemplie = false;
};

} // namespace Quorlin
