// The console's outgoing HTTP sessions: those of the controller's, which
// ask the user, in the login window, for the credentials of a proxy that
// wants them.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "console/settings/TesterAccesInternet.h"
#include "security/SessionsClientsHttp.h"
#include "common/foundation/ServiceQuorlin.h"

namespace Quorlin {

struct IDossierSpecial;
struct IInformationApplication;

QL_RESSOURCE(SessionsClientsHttpAppGraphique, RS_DemandeAuthentification, u"Demande d'authentification")
QL_RESSOURCE(SessionsClientsHttpAppGraphique, RS_AuthentificationProxy_S,
             u"Veuillez vous authentifier auprès du serveur proxy %s")

// While the configuration window is open, each idle time takes over what
// the configuration thread changed meanwhile (its searches, detections and
// tests), without reading the system's settings again: the copy replaced,
// the sessions reconfigured, the subscribers told.
class TServiceVerificationChangementConfig : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceVerificationChangementConfig, TServiceQuorlinNonReentrant)
public:
  explicit TServiceVerificationChangementConfig(IConfigClientsHttp* ASessions) : FSessions(ASessions) {}
  bool Executer() override;

private:
  IConfigClientsHttp* FSessions;  // not counted: the service lives inside the window's opening
};

class TSessionsClientsHttpAppGraphique : public TImplemente<TSessionsClientsHttp, ISessionsClientsHttpAppGraphique> {
  using THerite = TImplemente<TSessionsClientsHttp, ISessionsClientsHttpAppGraphique>;
  QL_CLASSE(TSessionsClientsHttpAppGraphique, TSessionsClientsHttp)
public:
  using THerite::THerite;
  // The console's: the file in the company-level "Commun" folder, the
  // User-Agent from the application and the system.
  static TRef<TSessionsClientsHttpAppGraphique> Creer(IInformationApplication* AInformation,
                                                      IDossierSpecial* ADossierSpecial, bool AAvecNomMachine);

  // True when the user gave a login and a password (kept obfuscated); a
  // cancelled window leaves AInfoAuth as it was.  Off the main thread
  // nobody is asked: false.
  bool DemanderInfoAuthProxy(const String& AProxy, TypeInfoAuthHttp& AInfoAuth) override;
  // The HTTP client configuration window, modal, over these sessions: the
  // proxy searches queued first, the change check registered for the idle
  // times while it is open (removed whatever happens).
  void AfficherConfigClientsHttp(TControl* AProprietaire, IAttente* AAttente, bool ARechercher) override;
};

} // namespace Quorlin
