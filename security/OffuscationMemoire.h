// Comparisons of scrambled values in the user's locale, and the operations of
// the scrambled value types declared with the scrambling itself.
#pragma once

#include "platform/rtl/Offuscation.h"

#include <cstdint>

namespace Quorlin {

// 0 for identical blocks; otherwise the clear texts compared in the user's
// locale under the options (raises on a damaged block).
int32_t ComparerOffusques(const TBytes& AGauche, const TBytes& ADroite, TCompareOptions AOptions);

// 0 to 3: 1 for coIgnoreCase, + 2 for coIgnoreNonSpace.
int32_t RangModeComparaison(TCompareOptions AMode);
TCompareOptions ModeComparaisonDeRang(int32_t ARang);

extern template struct TypeValeurOffusquee<true>;
extern template struct TypeValeurOffusquee<false>;

// Fields of the scrambled values, for the records of tables that hold them.
QL_CHAMPS(TypeLoginOffusque, ValeurOffusquee, ModeComparaison)
QL_CHAMPS(TypeMotDePasseOffusque, ValeurOffusquee, ModeComparaison)

} // namespace Quorlin
