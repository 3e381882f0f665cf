// Texts the controller's monitoring and reports give of a result.
#pragma once

#include "foundation/I_Resultat.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(NotifieursServeur, RS_Detail, u"Détail :")

// Option bit 0: the details on the same line, "text (Détail : A - A1 - B)";
// otherwise one per line below the text.
inline constexpr uint32_t KTexteResultatEnLigne = 1;

// The result's message followed by every sub-result's, depth first; the
// message alone when there is none.  Empty for nil.
String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions);

} // namespace Quorlin
