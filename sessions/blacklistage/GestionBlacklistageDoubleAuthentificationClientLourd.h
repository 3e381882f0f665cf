// Reports each PIN and PIN reset-code check of a rich client's login: to the
// subscribers of the login events (the TCP server's blacklisting counts them
// like any other login event), and to the login gateway the client came
// through, when there is one.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "serialisation/InvocateurMultiple.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "sessions/session/NotificationsSessions.h"

namespace Quorlin {

// The login events of the PIN checks (TEvenementVerificationCodePIN and
// TEvenementVerificationCodeReinitPIN) are the sessions' own.

// The two operations of a login gateway's callback that receive the PIN
// results of the clients behind it (its fourth and fifth).
struct ICallbackPasserelleLoginPIN : IInterface {
  QL_INTERFACE(ICallbackPasserelleLoginPIN, IInterface, "{B3F0D0C6-3C1E-4F5A-9E0B-4E8C2C7D5A19}")
  virtual void SignalerVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                           bool ASucces) = 0;
  virtual void SignalerVerificationCodeReinitPIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                                 bool ASucces) = 0;
};

class TGestionBlacklistageDoubleAuthentificationClientLourd
    : public TImplemente<TObjetInterfacable, IGestionBlacklistageDoubleAuthentification> {
  QL_CLASSE(TGestionBlacklistageDoubleAuthentificationClientLourd, TObjetInterfacable)
public:
  // AGestionnaireInvocateurs is not owned and must outlive this object;
  // APasserelle is nil for a client connected directly.
  TGestionBlacklistageDoubleAuthentificationClientLourd(TGestionnaireInvocateursMultiples* AGestionnaireInvocateurs,
                                                        const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                                        TRef<ICallbackPasserelleLoginPIN> APasserelle);

  void SignalerVerificationCodePIN(bool ASucces) override;
  void SignalerVerificationCodeReinitPIN(bool ASucces) override;

private:
  TGestionnaireInvocateursMultiples* FGestionnaireInvocateurs;
  String FNomCanal;
  TGUID FIdInterlocuteur;
  TRef<ICallbackPasserelleLoginPIN> FPasserelle;
};

} // namespace Quorlin
