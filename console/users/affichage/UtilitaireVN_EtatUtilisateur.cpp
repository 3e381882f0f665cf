/*
 * Chooses the font colour that goes with a user's state and writes a deactivated user's colour and
 * styles into a cell's display options, overwriting the colour already there.
 */
#include "console/users/affichage/UtilitaireVN_EtatUtilisateur.h"

#include "ui/listframework/QLInfoColonneListeSelec.h"

namespace Quorlin {

TColor TEtatUTIBase::NewFontColor(TMode AMode) {
  switch (AMode) {
  case TMode::desactive: return TColor(255);
  case TMode::supprime: return TColor(12632256);
  default: return clNone;
  }
}

void TEtatUTIDessin::TSetTypeOptionsAffichageCellule::Desactive(TypeOptionsAffichageCellule& AOptions) {
  AOptions.FontColor = NewFontColor(TMode::desactive);
  AOptions.FontStyles = NewFontStyles(TMode::desactive, AOptions.FontStyles);
}

} // namespace Quorlin
