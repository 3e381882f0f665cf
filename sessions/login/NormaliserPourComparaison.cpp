#include "sessions/login/NormaliserPourComparaison.h"

#include "foundation/Chaine.h"

#include <algorithm>

namespace Quorlin {

String NormaliserPourComparaisonUnicode(StringView ATexte, TCompareOptions AOptions, bool ATurc) {
  // Only case and diacritics act on the text; the Turkish mapping depends on
  // the mode being non-empty, whatever its members, so it is done here.
  uint32_t options = 0;
  if (AOptions.Contient(TCompareOption::coIgnoreCase)) options |= ocIgnorerCasse;
  if (AOptions.Contient(TCompareOption::coIgnoreNonSpace)) options |= ocIgnorerDiacritiques;
  if (ATurc && !AOptions.EstVide()) return PreparerChainePourRecherche(NormaliserITurc(ATexte), options, false);
  return PreparerChainePourRecherche(ATexte, options, false);
}

String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool ATurc) {
  // ASCII is its own decomposition and composition, holds no mark and no
  // Turkish i, and the root locale lower-cases it letter for letter.
  if (!std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c < 0x80; }))
    return NormaliserPourComparaisonUnicode(ATexte, AOptions, ATurc);
  String r(ATexte);
  if (AOptions.Contient(TCompareOption::coIgnoreCase))
    for (char16_t& c : r)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return r;
}

} // namespace Quorlin
