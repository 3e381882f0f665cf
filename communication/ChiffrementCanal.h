// Switching the cipher of the channel that carries an interlocutor's calls
// to its correspondent: the channel is found on the route between them, and
// its end on this side is given the key (an empty key switches it off).
#pragma once

#include "communication/UtilitaireInterlocuteursDistants.h"
#include "serialisation/I_Interlocuteur.h"

#include <vector>

namespace Quorlin {

// The interlocutor at the far end of the route's last channel: AIdInterlocuteur
// itself when the route ends on channels.  False when the route names none.
bool IdentifierCanalAChiffrer(const TGUID& AIdInterlocuteur, const std::vector<TypeInfoEtapeItineraire>& AItineraire,
                              TGUID& AIdExtremite);

// False when the channel could not be identified.
bool IdentifierEtChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle);
bool EssayerChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle);
// Raises "Le canal de communication à chiffrer n'a pas pu être identifié."
void ChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle);
// Switches the cipher off.
void ChiffrerCanal(IInterlocuteur* AInterlocuteur);

} // namespace Quorlin
