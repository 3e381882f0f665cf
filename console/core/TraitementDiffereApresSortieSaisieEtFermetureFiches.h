// A deferred task that waits until no input is in progress and no other
// window of the console is open: each pass closes what is still open and
// abandons the input, and the task runs once nothing was left.  A task that
// does not force waits for the administrator to close and finish them
// himself.
#pragma once

#include "application/TraitementDiffere.h"
#include "platform/ihm/Control.h"

namespace Quorlin {

class TCustomForm;

class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereApresSortieSaisieEtFermetureFiches, TTraitementDiffere)
public:
  // AFiche: the form that stays (nil: the task does not wait).  The other
  // windows start closing at once.
  explicit TTraitementDiffereApresSortieSaisieEtFermetureFiches(TCustomForm* AFiche, bool AForcer = true);

  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override;

protected:
  TCustomForm* Fiche() const { return FFiche.Get(); }

private:
  // A form freed meanwhile no longer holds the task back.
  TPointeurFaible<TCustomForm> FFiche;
  bool FForcer;
};

} // namespace Quorlin
