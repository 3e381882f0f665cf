// What the SAML administration service asks of the program it runs in, and
// the controller's answers: no browser space, so no direct or guest access
// address; the public address of a settings set is its own service
// address, else the SAML public address template.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"

namespace Quorlin {

struct IAuxSWGestionSaml : IInterface {
  QL_INTERFACE(IAuxSWGestionSaml, IInterface, "{4C8D2E61-0B7A-4F35-9E14-A6D3C5B78F20}")
  virtual String GetUrlPublique(const TGUID& AIdParametres) = 0;
  virtual String GetUrlAccesInviteSansSaml() = 0;
  virtual String GetUrlAccesDirect() = 0;
};

class TAuxSWGestionSamlRoduruzivaVN : public TImplemente<TObjetInterfacable, IAuxSWGestionSaml> {
  QL_CLASSE(TAuxSWGestionSamlRoduruzivaVN, TObjetInterfacable)
public:
  explicit TAuxSWGestionSamlRoduruzivaVN(IGestionDelegationDAuthentification* AGestionDelegation)
      : FGestionDelegation(AGestionDelegation) {}

  String GetUrlPublique(const TGUID& AIdParametres) override;
  String GetUrlAccesInviteSansSaml() override { return String(); }
  String GetUrlAccesDirect() override { return String(); }

private:
  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
};

} // namespace Quorlin
