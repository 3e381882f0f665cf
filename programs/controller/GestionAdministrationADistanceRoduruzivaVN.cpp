#include "programs/controller/GestionAdministrationADistanceRoduruzivaVN.h"

#include "application/NotifieursServeur.h"
#include "programs/controller/ServiceASConfigMaj.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"

namespace Quorlin {

TGestionAdministrationADistanceRoduruzivaVN::TGestionAdministrationADistanceRoduruzivaVN(
    const TypeCollaborateursAdministrationADistance& ACollaborateurs,
    TInterlocuteurServiceCommunication* AInterlocuteurTube, IClientSvcMaj* AClientSvcMaj)
    : TGestionAdministrationADistance(ACollaborateurs, AInterlocuteurTube, IDComposantAdministrationRoduruziva),
      FClientSvcMaj(AClientSvcMaj) {}

void TGestionAdministrationADistanceRoduruzivaVN::EnregistrerServices(TListeProxiesServicesInvocables* AListe) {
  TGestionAdministrationADistance::EnregistrerServices(AListe);
  TRef<IAccesseurLectureSessionCourante> session;
  if (Collaborateurs().GestionSessions) session = Collaborateurs().GestionSessions->GetAccesseurSessionCourante();
  if (FClientSvcMaj)
    AjouterService(static_cast<IServiceASConfigMaj*>(
        Nouveau<TServiceASConfigMaj>(AListe, session.Get(), FClientSvcMaj.Get())));
  // The error-report policy storage reaches the consoles through the
  // application service's GetConfigRapportErreur and SetConfigRapportErreur:
  // the owner hands it in the collaborators' PolitiqueRapportErreur.  The
  // services of the other features (authentication delegation, identity
  // federations, user import, outbox configuration, dynamic options) join
  // here as they are offered to the consoles.
}

void TGestionAdministrationADistanceRoduruzivaVN::DeclarerProxiesNotification(
    TGestionnaireInvocateursMultiplesCS* AGestionnaire, IInvocateurService* AInvocateur) {
  TGestionAdministrationADistance::DeclarerProxiesNotification(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurCSMessagesServeur>(AGestionnaire, AInvocateur);
}

} // namespace Quorlin
