#include "programs/controller/GestionAdministrationADistanceRoduruzivaVN.h"

#include "programs/controller/ServiceASConfigMaj.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"

namespace Quorlin {

TGestionAdministrationADistanceRoduruzivaVN::TGestionAdministrationADistanceRoduruzivaVN(
    const TypeCollaborateursAdministrationADistance& ACollaborateurs,
    TInterlocuteurServiceCommunication* AInterlocuteurTube, IClientSvcMaj* AClientSvcMaj,
    const TypeBaseEmailsEnvoyesAdministree& ABaseEmails)
    : TGestionAdministrationADistance(ACollaborateurs, AInterlocuteurTube, IDComposantAdministrationRoduruziva),
      FClientSvcMaj(AClientSvcMaj), FBaseEmails(ABaseEmails) {}

void TGestionAdministrationADistanceRoduruzivaVN::EnregistrerServices(TListeProxiesServicesInvocables* AListe) {
  TGestionAdministrationADistance::EnregistrerServices(AListe);
  TRef<IAccesseurLectureSessionCourante> session;
  if (Collaborateurs().GestionSessions) session = Collaborateurs().GestionSessions->GetAccesseurSessionCourante();
  if (FClientSvcMaj)
    AjouterService(static_cast<IServiceASConfigMaj*>(
        Nouveau<TServiceASConfigMaj>(AListe, session.Get(), FClientSvcMaj.Get())));
  // The outbox base's folders, its emptiness and its initialisation.
  if (FBaseEmails.Configuration && FBaseEmails.Gestion)
    AjouterService(static_cast<IServiceASConfigBEERoduruzivaVN*>(Nouveau<TServiceASConfigBEERoduruzivaVN>(
        AListe, session.Get(), FBaseEmails.Configuration.Get(), FBaseEmails.Gestion.Get())));
  // The error-report policy storage reaches the consoles through the
  // application service's GetConfigRapportErreur and SetConfigRapportErreur:
  // the owner hands it in the collaborators' PolitiqueRapportErreur.  The
  // services of the other features (authentication delegation, identity
  // federations, user import, dynamic options) join
  // here as they are offered to the consoles.
}

} // namespace Quorlin
