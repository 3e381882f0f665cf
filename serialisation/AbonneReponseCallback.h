// Calling side of a callback passed to a remote method: the peer's calls to
// the callback come back as responses under the callback's number and run
// on the caller's object through this subscriber.
#pragma once

#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

class TAbonneReponseCallback : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
  QL_CLASSE(TAbonneReponseCallback, TObjetInterfacable)
public:
  // AProxy is bound to the caller's callback object.
  explicit TAbonneReponseCallback(IProxyServiceInvocable* AProxy) : FProxy(AProxy) {}

  // Runs the call on the callback object; its outputs have nowhere to go.
  void ReponseRecue(int32_t AIndiceMethode, IContexteSerialisation* AContexte, const TBytes& AOctets,
                    int32_t AAutorisations) override;
  void ExceptionRecue(std::unique_ptr<Exception>) override {}
  // Tells a callback object that wants it that no call will come any more;
  // later calls are ignored.
  void Terminer(bool AAnnule, const String& AMessage) override;

private:
  TRef<IProxyServiceInvocable> FProxy;
};

} // namespace Quorlin
