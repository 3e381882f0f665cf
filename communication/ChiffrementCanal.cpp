#include "communication/ChiffrementCanal.h"

#include "foundation/RefJsonObject.h"

namespace Quorlin {

bool IdentifierCanalAChiffrer(const TGUID& AIdInterlocuteur, const std::vector<TypeInfoEtapeItineraire>& AItineraire,
                              TGUID& AIdExtremite) {
  const size_t n = AItineraire.size();
  for (size_t i = n; i-- > 1;) {
    if (AItineraire[i].EstInterlocuteur) continue;
    if (AItineraire[i - 1].EstInterlocuteur) return false;
    if (i == n - 1) {
      AIdExtremite = AIdInterlocuteur;
      return true;
    }
    if (!AItineraire[i + 1].EstInterlocuteur) return false;
    AIdExtremite = AItineraire[i + 1].IDInterlocuteur;
    return true;
  }
  return false;
}

bool IdentifierEtChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle) {
  if (!AInterlocuteur) return false;
  const TGUID a = AInterlocuteur->GetIdentifiant();
  // An image stands for a party of another process: its correspondent is
  // that party; an interlocutor of this process talks to the image it serves.
  const TGUID b = AInterlocuteur->EstImage() ? AInterlocuteur->GetIdInterlocuteurOrig()
                                             : AInterlocuteur->GetIdInterlocuteurImage();
  TGUID c;
  if (!IdentifierCanalAChiffrer(a, AInterlocuteur->GetInfoItineraire(b), c)) return false;
  AInterlocuteur->EnvoyerCleIntermediaire(a, b, c, ACle);
  return true;
}

bool EssayerChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle) {
  return IdentifierEtChiffrerCanal(AInterlocuteur, ACle);
}

void ChiffrerCanal(IInterlocuteur* AInterlocuteur, const TBytes& ACle) {
  if (!IdentifierEtChiffrerCanal(AInterlocuteur, ACle)) throw Exception(Res(RS_CanalAChiffrerNonIdentifie));
}

void ChiffrerCanal(IInterlocuteur* AInterlocuteur) { ChiffrerCanal(AInterlocuteur, TBytes()); }

} // namespace Quorlin
