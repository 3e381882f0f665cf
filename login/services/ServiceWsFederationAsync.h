// Gives a caller the federation metadata of a WS-Federation delegation, the
// document its provider is configured with, through a callback.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct ICallbackFederationMetadata : IInterface {
  QL_INTERFACE(ICallbackFederationMetadata, IInterface, "{4E2B9C71-6A35-4F08-B1D4-8C7E2A90F351}")
  virtual void SurGenerationFederationMetadata(const String& AFederationMetadata) = 0;
  virtual void SurException(const String& AMessage) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackFederationMetadata,
  (SurGenerationFederationMetadata, AFederationMetadata),
  (SurException, AMessage))

struct IServiceWsFederationAsync : IInterface {
  QL_INTERFACE(IServiceWsFederationAsync, IInterface, "{354C374B-450F-444D-A3B7-0AB0EC44FEC0}")
  virtual void GetFederationMetadata(const TGUID& AIdParametre, ICallbackFederationMetadata* ACallback) = 0;
};
QL_SERVICE_INVOCABLE(IServiceWsFederationAsync, (GetFederationMetadata, AIdParametre, ACallback))

class TServiceWsFederationAsync : public TImplemente<TServiceInvocableAvecSession, IServiceWsFederationAsync> {
  QL_CLASSE(TServiceWsFederationAsync, TServiceInvocableAvecSession)
public:
  // AFabriqueCallbacks carries the callback back to the caller.
  TServiceWsFederationAsync(TListeProxiesServicesInvocables* AListeProxies,
                            IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                            IGestionDelegationDAuthentification* AGestionDelegations,
                            IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks);
  // The metadata, or the message of what stopped them, to ACallback.
  void GetFederationMetadata(const TGUID& AIdParametre, ICallbackFederationMetadata* ACallback) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IGestionDelegationDAuthentification> GestionDelegations;
  TRef<IFabriqueInvocateursInterlocuteurs> FabriqueProxies;
};

} // namespace Quorlin
