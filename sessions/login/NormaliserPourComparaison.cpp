#include "sessions/login/NormaliserPourComparaison.h"

#include "console/foundation/Chaine.h"

namespace Quorlin {

String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool ATurc) {
  // Only case and diacritics act on the text; the Turkish mapping depends on
  // the mode being non-empty, whatever its members, so it is done here.
  uint32_t options = 0;
  if (AOptions.Contient(TCompareOption::coIgnoreCase)) options |= ocIgnorerCasse;
  if (AOptions.Contient(TCompareOption::coIgnoreNonSpace)) options |= ocIgnorerDiacritiques;
  if (ATurc && !AOptions.EstVide()) return PreparerChainePourRecherche(NormaliserITurc(ATexte), options, false);
  return PreparerChainePourRecherche(ATexte, options, false);
}

} // namespace Quorlin
