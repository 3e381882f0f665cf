/*
 * Builds the console's HTTP sessions from a common data folder and a User-Agent, and supplies
 * their two dialogues with the user. The credentials dialogue answers a proxy's request. The
 * configuration dialogue queues the proxy searches, then keeps an idle service registered for as
 * long as its window is open. That service calls back into the same sessions object through a
 * plain pointer, so it must be unregistered before the sessions go.
 */
#include "console/settings/SessionsClientsHttpAppGraphique.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "console/settings/DialoguesIdentification.h"
#include "console/settings/FicheConfigClientsHttp.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/Format.h"
#include "security/InfoOS.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

TRef<TSessionsClientsHttpAppGraphique> TSessionsClientsHttpAppGraphique::Creer(IInformationApplication* AInformation,
                                                                              IDossierSpecial* ADossierSpecial,
                                                                              bool AAvecNomMachine) {
  const String dossier = ADossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe,
                                                        ocdCreer, u"Commun");
  return TRef<TSessionsClientsHttpAppGraphique>(Nouveau<TSessionsClientsHttpAppGraphique>(
      dossier, ConstruireUserAgentClientsHttp(AInformation, InfoOS(), AAvecNomMachine)));
}

bool TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy(const String& AProxy, TypeInfoAuthHttp& AInfoAuth) {
  // A window is shown on the main thread only.
  if (::syscall(SYS_gettid) != ::getpid()) return false;
  String login, motDePasse;
  // A refusal returns before AInfoAuth is touched, so the caller's previous values survive; both
  // fields are replaced together or not at all.
  if (!SaisirIdentification(Res(RS_DemandeAuthentification), Format(Res(RS_AuthentificationProxy_S), {AProxy}),
                            String(), login, motDePasse))
    return false;
  AInfoAuth.Identifiant = TypeLoginOffusque::Create(login);
  AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
  return true;
}

bool TServiceVerificationChangementConfig::Executer() {
  FSessions->VerifierChangementConfig(false);
  return true;
}

void TSessionsClientsHttpAppGraphique::AfficherConfigClientsHttp(TControl* AProprietaire, IAttente* AAttente,
                                                                  bool ARechercher) {
  LancerRecherchesProxy();
  TRef<TServiceVerificationChangementConfig> service = Nouveau<TServiceVerificationChangementConfig>(this);
  TServicesApplication::Ajouter(service.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
  // Declared after service, so it is destroyed first: the service is taken off the idle list while
  // this reference still holds it, even when the window throws.
  TFinDePortee enlever([&] { TServicesApplication::Enlever(service.Get()); });
  AfficherFicheConfigClientsHttp(AProprietaire, this, AAttente, ARechercher);
}

} // namespace Quorlin
