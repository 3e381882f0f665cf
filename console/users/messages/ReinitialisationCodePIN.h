// The reset of a user's PIN from the console: refused unless the console's
// identity is a super administrator and the user chose the PIN strategy
// (RaisonReinitialisationCodePINImpossible);
// asked for first; the new PIN then shown in the message window.
#pragma once

#include "console/core/ConfirmerSuppressionAppareils.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>

namespace Quorlin {

class TBaseXiUTI;
struct IInformationApplication;

QL_RESSOURCE(ReinitialisationCodePIN, RS_ConfirmezGenerationPIN,
             u"Confirmez-vous la génération d'un nouveau code PIN pour l'utilisateur sélectionné ?")

// True when the new PIN was shown.  Refusals and failures are shown in
// error boxes; the PIN never goes to a trace.
bool ReInitialiserCodePINUtilisateur(TBaseXiUTI* ABase, IInformationApplication* AInformation,
                                     uint32_t ANumeroUtilisateur);

} // namespace Quorlin
