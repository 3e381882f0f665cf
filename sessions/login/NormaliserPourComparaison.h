// Texts put in the form two of them are compared in under a comparison mode:
// the form login digests, folded password fingerprints and the login
// challenge are computed from, on the controller as on every client.
#pragma once

#include "security/OffuscationMemoire.h"

namespace Quorlin {

// With a non-empty mode and ATurc, the dotless and dotted Turkish i become i
// and I first; coIgnoreNonSpace drops the diacritics (decomposition, marks
// U+0300 to U+036F removed, recomposition); coIgnoreCase lower-cases.  The
// search preparation of the console foundation does the work: one folding for
// searches and for credentials.  ASCII texts, most logins, are folded on the
// spot: the Unicode round trip leaves them as they are but for their case.
String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool ATurc);

// Always through the Unicode round trip: the reference the folding of ASCII
// texts is held to.
String NormaliserPourComparaisonUnicode(StringView ATexte, TCompareOptions AOptions, bool ATurc);

} // namespace Quorlin
