// The controller's remote administration: the common channels and services,
// and the controller's own services offered to the consoles.
#pragma once

#include "publication/remoteadmin/GestionAdministrationADistance.h"

namespace Quorlin {

struct IClientSvcMaj;
struct IConfigurationArchivesBEE;
struct IAdministrationBaseBEE;

// The outbox base the consoles configure: its settings and its manager.
struct TypeBaseEmailsEnvoyesAdministree {
  TRef<IConfigurationArchivesBEE> Configuration;
  TRef<IAdministrationBaseBEE> Gestion;
};

struct IGestionDelegationDAuthentification;
struct IGestionnaireMiseAjourFichiers;

// What the consoles' services over the delegations work with; either may be
// nil, and those services are then not offered.
struct TypeDelegationsAdministrationADistance {
  TRef<IGestionDelegationDAuthentification> GestionDelegation;
  TRef<IGestionnaireMiseAjourFichiers> GestionnaireFichiers;
};

inline constexpr const char16_t* IDComposantAdministrationRoduruziva = u"ADMINRODURUZIVA";

class TGestionAdministrationADistanceRoduruzivaVN : public TGestionAdministrationADistance {
  QL_CLASSE(TGestionAdministrationADistanceRoduruzivaVN, TGestionAdministrationADistance)
public:
  // AClientSvcMaj may be nil (no update client): its service is then not
  // offered; nor is the outbox settings' service without an outbox base.
  TGestionAdministrationADistanceRoduruzivaVN(const TypeCollaborateursAdministrationADistance& ACollaborateurs,
                                              TInterlocuteurServiceCommunication* AInterlocuteurTube,
                                              IClientSvcMaj* AClientSvcMaj,
                                              const TypeBaseEmailsEnvoyesAdministree& ABaseEmails = {},
                                              const TypeDelegationsAdministrationADistance& ADelegations = {});

protected:
  void EnregistrerServices(TListeProxiesServicesInvocables* AListe) override;
  void DeclarerProxiesNotification(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                   IInvocateurService* AInvocateur) override;

private:
  TRef<IClientSvcMaj> FClientSvcMaj;
  TypeBaseEmailsEnvoyesAdministree FBaseEmails;
  TypeDelegationsAdministrationADistance FDelegations;
};

} // namespace Quorlin
