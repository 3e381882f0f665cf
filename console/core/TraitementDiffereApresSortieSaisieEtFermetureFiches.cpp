#include "console/core/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "console/core/Fiche.h"
#include "platform/ihm/Form.h"

namespace Quorlin {

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    TCustomForm* AFiche, bool AForcer)
    : FFiche(AFiche), FForcer(AForcer) {
  if (FFiche && FForcer) FermerFenetresEtSortirSaisie(FFiche.Get());
}

TypeEtatTraitementDiffere TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtat(bool ATerminaison) {
  if (ATerminaison) return TypeEtatTraitementDiffere::etdAbandonner;
  if (FFiche && (FForcer ? FermerFenetresEtSortirSaisie(FFiche.Get()) : FenetresOuSaisieEnCours(FFiche.Get())))
    return TypeEtatTraitementDiffere::etdAttendre;
  return TypeEtatTraitementDiffere::etdExecuter;
}

} // namespace Quorlin
