// The controller's remote administration: the common channels and services,
// and the controller's own services offered to the consoles.
#pragma once

#include "publication/remoteadmin/GestionAdministrationADistance.h"

namespace Quorlin {

struct IClientSvcMaj;

inline constexpr const char16_t* IDComposantAdministrationRoduruziva = u"ADMINRODURUZIVA";

class TGestionAdministrationADistanceRoduruzivaVN : public TGestionAdministrationADistance {
  QL_CLASSE(TGestionAdministrationADistanceRoduruzivaVN, TGestionAdministrationADistance)
public:
  // AClientSvcMaj may be nil (no update client): its service is then not
  // offered.
  TGestionAdministrationADistanceRoduruzivaVN(const TypeCollaborateursAdministrationADistance& ACollaborateurs,
                                              TInterlocuteurServiceCommunication* AInterlocuteurTube,
                                              IClientSvcMaj* AClientSvcMaj);

protected:
  void EnregistrerServices(TListeProxiesServicesInvocables* AListe) override;
  void DeclarerProxiesNotification(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                   IInvocateurService* AInvocateur) override;

private:
  TRef<IClientSvcMaj> FClientSvcMaj;
};

} // namespace Quorlin
