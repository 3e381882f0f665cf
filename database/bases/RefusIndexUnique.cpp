/*
 * Sorts a caught exception first by its own type, then, when it carries a result, by looking
 * through that result and its sub-results.
 */
#include "database/bases/RefusIndexUnique.h"

#include "database/bases/XiClientServeur.h"
#include "database/persistence/ResultatsBase.h"
#include "serialisation/Resultat.h"

namespace Quorlin {

bool EstRefusIndexUnique(const std::exception& E) {
  if (dynamic_cast<const EExceptionCreationImpossible*>(&E) || dynamic_cast<const EExceptionModificationImpossible*>(&E))
    return true;
  const auto* resultat = dynamic_cast<const EResultat*>(&E);
  if (!resultat) return false;
  TRef<IResultat> r = const_cast<EResultat*>(resultat)->GetResultat();
  if (!r) return false;
  // The result class alone is not enough: the index text must be non-empty too, so a refusal that
  // names no index answers false.
  const auto refusIndex = [](IResultat* A) {
    const auto* index = dynamic_cast<const TResultatBaseInfosIndex*>(A);
    return index && !index->TexteIndex.empty() &&
           (dynamic_cast<const TResultatBaseCreationImpossible*>(index) ||
            dynamic_cast<const TResultatBaseModificationImpossible*>(index));
  };
  if (refusIndex(r.Get())) return true;
  // Reached when the top result does not match; one matching sub-result is enough.
  for (const auto& sous : r->TousLesResultats())
    if (refusIndex(sous.Get())) return true;
  return false;
}

} // namespace Quorlin
