// An emitter of a security notification asks the maker's activation service
// whether its notification is active for this installation, and is told the
// answer on the main thread.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <functional>

namespace Quorlin {

struct IInformationApplication;
struct ISessionsClientsHttp;

struct IEmetteurNotification : IInterface {
  QL_INTERFACE(IEmetteurNotification, IInterface, "{3F0E8C55-7A41-4B2E-9D6A-1C84E2B7F903}")
  // Releases the pending request, which then forgets this emitter.
  virtual void Liberer() = 0;
  // The request failed: nothing is sent.
  virtual void SurErreur(const String& AMessage) = 0;
  // The service answered; AActiver: the notification is to be sent.
  virtual void SurReponse(bool AActiver) = 0;
};

struct IServiceDemandeActivationNotificationDiagnostic : IInterface {
  QL_INTERFACE(IServiceDemandeActivationNotificationDiagnostic, IInterface, "{B1D7A2E4-5C93-4F0B-8E26-73A9C0D4E518}")
  // A late answer then goes nowhere.
  virtual void OublierEmetteur() = 0;
  virtual void Demander(const String& ANumeroClient, const String& AIdentifiantNotification) = 0;
};

// Makes the request an emitter sends; the controller's makes an HTTPS request
// to the configured endpoint.
using TypeFabriqueDemandeActivation = std::function<TRef<IServiceDemandeActivationNotificationDiagnostic>(
    ISessionsClientsHttp* ASessions, IInformationApplication* AInformation, IEmetteurNotification* AEmetteur)>;

} // namespace Quorlin
