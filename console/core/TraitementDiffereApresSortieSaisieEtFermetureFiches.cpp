#include "console/core/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "console/core/Fiche.h"
#include "platform/ihm/Form.h"

namespace Quorlin {

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    TCustomForm* AFiche)
    : FFiche(AFiche) {
  if (FFiche) FermerFenetresEtSortirSaisie(FFiche.Get());
}

TypeEtatTraitementDiffere TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtat(bool ATerminaison) {
  if (ATerminaison) return TypeEtatTraitementDiffere::etdAbandonner;
  if (FFiche && FermerFenetresEtSortirSaisie(FFiche.Get())) return TypeEtatTraitementDiffere::etdAttendre;
  return TypeEtatTraitementDiffere::etdExecuter;
}

} // namespace Quorlin
