// Waiting without sleeping blindly: a wait object blocks its thread until a
// condition says the wait is over; other threads wake it when something the
// condition looks at may have changed.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(I_Attente, RS_ArretApplication, u"Arrêt de l'application en cours...")

struct IReveilThread : IInterface {
  QL_INTERFACE(IReveilThread, IInterface, "{7A54F219-AD74-47D7-8DFD-568CED38C47A}")
  // Callable from any thread.
  virtual void Reveiller() = 0;
  virtual void ActiverReveilSurInactiviteLongue() = 0;
  virtual void DesactiverReveilSurInactiviteLongue() = 0;
};

struct IConditionFinDAttente : IInterface {
  QL_INTERFACE(IConditionFinDAttente, IInterface, "{3A396640-40FE-44EA-BF9E-1BBC07562A9B}")
  // AArretApplication: the wait gives up because the application is stopping
  // (the condition must then answer true).  AApresTraitement: asked again right
  // after the wait's per-turn work did something.
  virtual bool EstRemplie(bool AArretApplication, bool AApresTraitement) = 0;
};

struct IAttente : IReveilThread {
  QL_INTERFACE(IAttente, IReveilThread, "{6D833844-7B19-415A-8A8E-41181CDF1B18}")
  // ADelaiMaxAvantVerif: longest sleep before the condition is asked again
  // (0: no bound).
  virtual void Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) = 0;
  virtual bool AttenteEnCours() = 0;
  // Opaque list of the windows disabled for a modal wait; always paired.
  virtual void* DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(void* AListe) = 0;
};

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
