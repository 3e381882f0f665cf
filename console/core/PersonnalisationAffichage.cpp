/*
 * Resets the whole structure before loading the two texts, so whatever was set before Init is
 * lost.
 */
#include "console/core/PersonnalisationAffichage.h"

namespace Quorlin {

void TypePersonnalisationAffichage::Init() {
  *this = TypePersonnalisationAffichage();
  MessageConfirmationSuppressionServeurSansSWin = Res(RS_ConfirmationSuppressionServeurSansSWin);
  MessageConfirmationSuppressionServeurAvecSWin = Res(RS_ConfirmationSuppressionServeurAvecSWin);
}

} // namespace Quorlin
