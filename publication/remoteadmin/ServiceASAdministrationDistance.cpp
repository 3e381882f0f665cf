/*
 * Puts a rights check in front of the remote-administration manager. Each call gets the manager
 * from one of two private accessors, which check the caller's session before giving the pointer,
 * so the accessor a method picks decides the right it needs. The settings are neither kept nor
 * validated here.
 */
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

// AGestion is kept as a plain pointer, so the manager must outlive this service.
TServiceASAdministrationDistance::TServiceASAdministrationDistance(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionAdministrationADistance* AGestion)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestion(AGestion) {}

void TServiceASAdministrationDistance::DeclarerProxies() {
  // Every call carries the caller's session: none travels under the fixed
  // cipher without one, reading included.
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASAdministrationDistance>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// The extension itself is not used: asking for it is the check, so it must come before FGestion is
// given out.
IGestionAdministrationADistance* TServiceASAdministrationDistance::Gestion() {
  GetExtensionSession<IDroitAdministrationServeur>();
  return FGestion;
}

IGestionAdministrationADistance* TServiceASAdministrationDistance::GestionEcoute() {
  // Where the controller listens: the right to administer it, which the
  // first connection's administrator does not hold.
  VerifierDroit(GetExtensionSession<IDroitAdministrationServeur>()->PeutAdministrerServeur());
  return FGestion;
}

void TServiceASAdministrationDistance::InitialiserParametres() { GestionEcoute()->InitialiserParametres(); }

void TServiceASAdministrationDistance::GetParametresAdministration(
    TypeParametresAdministrationDistance& AAdministrationDistance, TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) {
  // The outputs are reset first, so what the manager leaves unset comes back empty, not with the
  // caller's old contents.
  AAdministrationDistance = TypeParametresAdministrationDistance();
  ABlocsIpAutorisees.clear();
  AMessage.clear();
  Gestion()->GetParametresAdministration(AAdministrationDistance, ABlocsIpAutorisees, AMessage);
}

void TServiceASAdministrationDistance::SetParametresAdministration(bool AActiver, const String& AAdresseEcoute,
                                                                  uint16_t APortTCP) {
  GestionEcoute()->SetParametresAdministration(AActiver, AAdresseEcoute, APortTCP);
}

// Uses Gestion, not GestionEcoute: changing the allowed blocks does not need
// PeutAdministrerServeur, unlike changing where the controller listens.
void TServiceASAdministrationDistance::AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) {
  Gestion()->AffecterBlocsIpAutorisees(ABlocsIpAutorisees);
}

} // namespace Quorlin
