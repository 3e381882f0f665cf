// The data-exchange programs the controller tells of each change of its
// delegation settings: those logged in as such on its peer, each reached on
// its own enciphered channel.
#pragma once

#include "communication/InvocateurInterlocuteur.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include <vector>

namespace Quorlin {

struct IGestionSessionsUtilisateurs;

// The images of AInterlocuteur whose session is a data-exchange program's.
std::vector<TGUID> ImagesProgrammesEchangeData(IInterlocuteur* AInterlocuteur, IGestionSessionsUtilisateurs* ASessions);

// The notifications of the delegation settings, sent to the data-exchange
// programs only; a program whose channel has no key yet is passed over,
// never written to in clear.
class TInvocateurNotificationEchangeData : public TInvocateurInterlocuteur {
  QL_CLASSE(TInvocateurNotificationEchangeData, TInvocateurInterlocuteur)
public:
  TInvocateurNotificationEchangeData(IInterlocuteur* AInterlocuteur, IGestionSessionsUtilisateurs* ASessions);

  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;

private:
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

// The proxy of those notifications on the peer's invocation manager.
class TNotifieurParametrageDelegation : public TDeclProxyNotification {
  QL_CLASSE(TNotifieurParametrageDelegation, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TDestinatairesParametrageDelegation : public TImplemente<TObjetInterfacable, IDestinatairesParametrageDelegation> {
  QL_CLASSE(TDestinatairesParametrageDelegation, TObjetInterfacable)
public:
  // Declares the notifications' proxy on AInterlocuteur.
  TDestinatairesParametrageDelegation(IInterlocuteur* AInterlocuteur, IGestionSessionsUtilisateurs* ASessions);

  // Nil while no data-exchange program is logged in.
  TRef<INotifCSParametrageDelegation> Destinataires() override;

private:
  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionSessionsUtilisateurs> FSessions;
};

} // namespace Quorlin
