// The outbox's enumerations that the browser console's pages name: what the
// outbox knows of an address, and the steps of its pages.  Declared below the
// outbox base so that the console's generated scripts can name them.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeStatutAdresseBBEE, sa_Inconnue, sa_Connue, sa_ConnueAutre, sa_ConnueRecuperation)
QL_ENUMERATION(TypeHttpSaisieBEEAsync, hsba_VerifierAdresse, hsba_VerifierAdresseCreation,
               hsba_ListeCompteEtVerifierAdresse, hsba_CreerCompte, hsba_VerifierCleRecuperation,
               hsba_RecupererQuestionsSecretes, hsba_VerifierReponseSecrete, hsba_PartagerAdresse,
               hsba_ValiderComptes, hsba_EnvoyerCodeValidation, hsba_VerifierCodeValidation)
QL_ENUMERATION(TypeHttpSaisieBEEEmailsEnvoyes, sbee_ListeEMailsEnvoyes, sbee_DetailEMailEnvoye, sbee_SortieAffichage,
               sbee_AvecAnneeAnterieure)

} // namespace Quorlin
