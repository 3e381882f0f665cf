// The controller's login services, created in their start-up order and
// kept alive by their owner.
#pragma once

#include "login/services/ServiceASAuthentification.h"
#include "login/services/ServicesLogin.h"
#include "login/services/ServicesLoginParToken.h"

#include <vector>

namespace Quorlin {

class TManagerServiceLogin;

struct TypeDependancesServicesLogin {
  // The peer clients and servers log in through (TCP), and the machine's
  // own (the local socket) where consoles authenticate too.
  IInterlocuteur* Interlocuteur = nullptr;
  TListeProxiesServicesInvocables* ListeProxies = nullptr;
  IFabriqueInvocateursInterlocuteurs* FabriqueCallbacks = nullptr;
  IInterlocuteur* InterlocuteurLocal = nullptr;
  TListeProxiesServicesInvocables* ListeProxiesLocale = nullptr;
  IAccesseurLectureSessionCourante* SessionCourante = nullptr;
  IGestionSessionsUtilisateurs* Sessions = nullptr;
  IGestionBaseUtilisateurs* Base = nullptr;
  ICustomJournal* Journal = nullptr;
  IGestionnaireLoginServeurQuorlin* GestionnaireQuorlin = nullptr;
  IGestionnaireLoginServeurParTokenRoduruzivaVN* GestionnaireParToken = nullptr;
  // Shared by both token services.
  IGestionDonneesLogin* DonneesLoginCommunes = nullptr;
  IMemorisationLoginsServices* Memorisation = nullptr;
  IBlacklistageAdminServeur* BlacklistageAdmin = nullptr;
  TypeParametresAuthentificationAS ParametresAS;
};

// Login configurations, own protocol and its asynchronous part, token login
// and its asynchronous part, then the administration side's authentication
// on each peer.
std::vector<TRef<IInterface>> CreerServicesLoginControleur(const TypeDependancesServicesLogin& ADependances);

} // namespace Quorlin
