// Encryption of the channel that carries the call being served: a
// successful authentication installs a fresh secret on it and sends it to
// the client encrypted; logout stops it.
#pragma once

#include "communication/UtilitaireInterlocuteursDistants.h"

namespace Quorlin {

// 10 fresh bytes from the cryptographic generator become the channel's
// secret; "Le canal de communication à chiffrer n'a pas pu être identifié."
// when the channel cannot be found.
inline TBytes GetSecretChiffrementCanal(IInterlocuteur* AInterlocuteur) { return EnvoyerCleCanalAppelant(AInterlocuteur); }
// Same error.
inline void ArreterChiffrementCanal(IInterlocuteur* AInterlocuteur) { ArreterCleCanal(AInterlocuteur); }

} // namespace Quorlin
