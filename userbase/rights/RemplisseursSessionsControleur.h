// The controller's identity and rights for its own applicative sessions,
// and its variant of the administrative rights of a user's session.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "userbase/rights/RemplisseursAdministratifs.h"

namespace Quorlin {

class TInstanciateurQuiApplication : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiApplication, TObjetInterfacable)
public:
  explicit TInstanciateurQuiApplication(IInformationApplication* AInformationApplication)
      : FInformationApplication(AInformationApplication) {}
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve,
                      uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  TQui* Creer(TypeGenreSession AGenreSession, const TGUID& AIdSession, void* AReserve, uint8_t AGenreUtilisateur,
              uint32_t AIdentUtilisateur) override;

private:
  TRef<IInformationApplication> FInformationApplication;
};

// Every right of the controller's own work, for sessions whose identity is
// the application.
class TRemplisseurSessionApplicative : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionApplicative, TObjetInterfacable)
public:
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

// The common administrative rights, then the controller's own: servers,
// account security, user administration (potential base administrators
// only), business administration and hosting.
class TRemplisseurSessionAdministratifBaseUTIVN : public TRemplisseurSessionAdministratifBaseUTI {
  QL_CLASSE(TRemplisseurSessionAdministratifBaseUTIVN, TRemplisseurSessionAdministratifBaseUTI)
public:
  using TRemplisseurSessionAdministratifBaseUTI::TRemplisseurSessionAdministratifBaseUTI;
  void Remplir(ISessionUtilisateur* ASession) override;
};

class TQuiUTI;
struct IAccesseurBaseUTI;

// The controller's administrative rights after server management, in order:
// account security, user administration (potential base administrators
// only), business administration and hosting (the user's own permission).
// The controller's sessions and a console's sessions on its copy get them
// alike.
void AjouterDroitsAdministratifsVN(ISessionUtilisateur* ASession, IAccesseurBaseUTI* AAccesseurBase, TQuiUTI* AQui);

} // namespace Quorlin
