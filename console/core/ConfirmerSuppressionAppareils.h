// The question asked before a user's PIN code is reset: whether to delete
// the devices and browsers he registered too (a check box, checked first).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"

namespace Quorlin {

QL_RESSOURCE(ConfirmerSuppressionAppareils, RS_SupprimerAppareils,
             u"Supprimer également tous les appareils ou navigateurs enregistrés")
QL_RESSOURCE(ConfirmerSuppressionAppareils, RS_SupprimerAppareilsExplication,
             u"l'utilisateur devra saisir à nouveau le nouveau code PIN sur tous ses appareils")

// True when answered Yes; ASupprimerAppareils is the check box's state
// whatever the answer.
bool ConfirmerSuppressionAppareils(const String& AMessage, bool& ASupprimerAppareils);

// The icon-font glyph of a double-authentication mode; 0 for none.
uint16_t GetGlypheModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode);

} // namespace Quorlin
