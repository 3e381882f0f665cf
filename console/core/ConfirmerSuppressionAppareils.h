// The question asked before a user's PIN code is reset: whether to delete
// the devices and browsers he registered too (a check box, checked first);
// and why a reset cannot be, said where the command is offered.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"

namespace Quorlin {

QL_RESSOURCE(ConfirmerSuppressionAppareils, RS_SupprimerAppareils,
             u"Supprimer également tous les appareils ou navigateurs enregistrés")
QL_RESSOURCE(ConfirmerSuppressionAppareils, RS_SupprimerAppareilsExplication,
             u"l'utilisateur devra saisir à nouveau le nouveau code PIN sur tous ses appareils")

class TBaseXiUTI;

QL_RESSOURCE(ReinitialisationCodePIN, RS_SeulSuperAdministrateur,
             u"Seul un super-administrateur peut réinitialiser un code PIN")
QL_RESSOURCE(ReinitialisationCodePIN, RS_StrategiePINNonChoisie,
             u"La réinitialisation du code PIN est impossible car cet utilisateur n'a pas choisi la stratégie de "
             u"saisie d'un code PIN.")

// Why the console's identity on ABase may not give that user a new PIN:
// empty when it may.
String RaisonReinitialisationCodePINImpossible(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur);

// True when answered Yes; ASupprimerAppareils is the check box's state
// whatever the answer.
bool ConfirmerSuppressionAppareils(const String& AMessage, bool& ASupprimerAppareils);

// The icon-font glyph of a double-authentication mode; 0 for none.
uint16_t GetGlypheModeDoubleAuthentification(TypeModeGestionDoubleAuthentification AMode);

} // namespace Quorlin
