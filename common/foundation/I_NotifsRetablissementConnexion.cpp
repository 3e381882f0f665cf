/*
 * Joins a subscriber to its source in AfterConstruction, not in the constructor, where a
 * notification could reach methods still pure virtual. With a null source, joining and leaving do
 * nothing.
 */
#include "common/foundation/I_NotifsRetablissementConnexion.h"

namespace Quorlin {

TAbonneGestionRetablissementConnexion::TAbonneGestionRetablissementConnexion(
    IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>* ASource)
    : FSource(ASource) {}

void TAbonneGestionRetablissementConnexion::AfterConstruction() {
  TImplemente::AfterConstruction();
  if (FSource) FSource->Abonner(static_cast<IAbonneGestionRetablissementConnexion_*>(this), false);
}

void TAbonneGestionRetablissementConnexion::Desabonner() {
  if (FSource) FSource->Desabonner(static_cast<IAbonneGestionRetablissementConnexion_*>(this));
}

} // namespace Quorlin
