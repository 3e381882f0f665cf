// The wait of the interface's main thread: a nested wait of the
// application's loop, so that the windows keep painting and a waiting
// window's button stays clickable while, say, a call to another process
// waits for its answer.  The idle services run at each pass of the loop
// (they are wired to it), and the condition is asked again after them, on
// each wake-up and at least every ADelaiMaxAvantVerif ms.
//
// A wait is hosted by the form that was active when it began.  When that
// form goes, the wait ends: its condition is told to give up, as when the
// application stops, so the work waited for never carries on over a form
// that is no more.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/sync/Attente.h"

#include <cstdint>

namespace Quorlin {

class TBoucle;

class TAttenteIhm : public TImplemente<TObjetInterfacable, IAttente> {
  QL_CLASSE(TAttenteIhm, TObjetInterfacable)
public:
  // Made on the interface's thread, whose loop it wakes.
  TAttenteIhm();

  // Callable from any thread.
  void Reveiller() override;
  void ActiverReveilSurInactiviteLongue() override { ++FReveilSurInactiviteLongue; }
  void DesactiverReveilSurInactiviteLongue() override { --FReveilSurInactiviteLongue; }
  void Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) override;
  bool AttenteEnCours() override { return FAttentesEnCours > 0; }
  // A window disabler held until the matching ReactiverFenetres.
  void* DesactiverFenetres() override;
  void ReactiverFenetres(void* AListe) override;

private:
  TBoucle& FBoucle;
  int32_t FAttentesEnCours = 0;
  int32_t FReveilSurInactiviteLongue = 0;
};

} // namespace Quorlin
