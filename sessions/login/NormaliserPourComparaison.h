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
// searches and for credentials.
String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool ATurc);

} // namespace Quorlin
