#include "programs/controller/GestionAdministrationADistanceRoduruzivaVN.h"

#include "application/NotifieursServeur.h"
#include "programs/controller/ServiceASConfigMaj.h"
#include "programs/controller/ServiceASOptionsDynamiques.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"
#include "login/administration/ServicesASIntegration.h"
#include "application/GestionnaireMiseAJourFichiers.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"

namespace Quorlin {

TGestionAdministrationADistanceRoduruzivaVN::TGestionAdministrationADistanceRoduruzivaVN(
    const TypeCollaborateursAdministrationADistance& ACollaborateurs,
    TInterlocuteurServiceCommunication* AInterlocuteurTube, IClientSvcMaj* AClientSvcMaj,
    const TypeBaseEmailsEnvoyesAdministree& ABaseEmails, const TypeDelegationsAdministrationADistance& ADelegations)
    : TGestionAdministrationADistance(ACollaborateurs, AInterlocuteurTube, IDComposantAdministrationRoduruziva),
      FClientSvcMaj(AClientSvcMaj),
      FBaseEmails(ABaseEmails),
      FDelegations(ADelegations) {}

void TGestionAdministrationADistanceRoduruzivaVN::EnregistrerServices(TListeProxiesServicesInvocables* AListe) {
  TGestionAdministrationADistance::EnregistrerServices(AListe);
  TRef<IAccesseurLectureSessionCourante> session;
  if (Collaborateurs().GestionSessions) session = Collaborateurs().GestionSessions->GetAccesseurSessionCourante();
  // The delegation of authentication and the checks of identity providers'
  // metadata, whose outcome the consoles of this socket hear of.
  if (FDelegations.GestionDelegation) {
    IGestionDelegationDAuthentification* delegations = FDelegations.GestionDelegation.Get();
    AjouterService(static_cast<IServiceASGestionDelegationsAuthentifications*>(
        Nouveau<TServiceASGestionDelegationsAuthentifications>(AListe, session.Get(), delegations)));
    IInterlocuteur* tube = InterlocuteurTube() ? InterlocuteurTube()->CommeInterlocuteur() : nullptr;
    AjouterService(static_cast<IServiceASIntegrationWsFed*>(Nouveau<TServiceASIntegrationWsFed>(
        AListe, session.Get(), delegations, FDelegations.GestionnaireFichiers.Get(),
        Collaborateurs().DossierSpecial.Get(), tube)));
    AjouterService(static_cast<IServiceASIntegrationSaml*>(Nouveau<TServiceASIntegrationSaml>(
        AListe, session.Get(), delegations, FDelegations.GestionnaireFichiers.Get(),
        Collaborateurs().DossierSpecial.Get(), tube)));
  }
  if (FClientSvcMaj)
    AjouterService(static_cast<IServiceASConfigMaj*>(
        Nouveau<TServiceASConfigMaj>(AListe, session.Get(), FClientSvcMaj.Get())));
  // The outbox base's folders, its emptiness and its initialisation.
  if (FBaseEmails.Configuration && FBaseEmails.Gestion)
    AjouterService(static_cast<IServiceASConfigBEERoduruzivaVN*>(Nouveau<TServiceASConfigBEERoduruzivaVN>(
        AListe, session.Get(), FBaseEmails.Configuration.Get(), FBaseEmails.Gestion.Get())));
  // The dynamic options, behind the options service's own right.
  AjouterService(static_cast<IServiceASOptionsDynamiquesServeur*>(
      Nouveau<TServiceASOptionsDynamiquesControleur>(AListe, session.Get())));
  // The error-report policy storage reaches the consoles through the
  // application service's GetConfigRapportErreur and SetConfigRapportErreur:
  // the owner hands it in the collaborators' PolitiqueRapportErreur.  The
  // services of the other features (user import) join here
  // as they are offered to the consoles.
}

void TGestionAdministrationADistanceRoduruzivaVN::DeclarerProxiesNotification(
    TGestionnaireInvocateursMultiplesCS* AGestionnaire, IInvocateurService* AInvocateur) {
  TGestionAdministrationADistance::DeclarerProxiesNotification(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurCSMessagesServeur>(AGestionnaire, AInvocateur);
  // The outcome of the checks of identity providers' metadata.
  TDeclProxyNotification::Declarer<TImplNotifieurASIntegrationWsFed>(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurASIntegrationSaml>(AGestionnaire, AInvocateur);
}

} // namespace Quorlin
