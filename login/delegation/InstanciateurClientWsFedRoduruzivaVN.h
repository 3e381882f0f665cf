// The controller's maker of WS-Federation clients for the rich clients'
// delegations: the client needs the delegation's certificate, which the
// settings carry as a decoration.
#pragma once

#include "login/delegation/ParametresDelegationWsFed.h"

namespace Quorlin {

QL_RESSOURCE(InstanciateurClientWsFedRoduruzivaVN, RS_CertificatObligatoireClientWsFed,
             u"L'utilisation d'un certificat pour la délégation Ws-Federation est obligatoire.")

class TInstanciateurClientWsFedRoduruzivaVN
    : public TImplemente<TObjetInterfacable, IInstanciateurClientAuthentification> {
  QL_CLASSE(TInstanciateurClientWsFedRoduruzivaVN, TObjetInterfacable)
public:
  // A TClientWsFed on a copy of the settings' record, their certificate and
  // the state of their metadata; raises without a certificate, and with the
  // client's own reason when the settings cannot log anybody in.
  TRef<TClientAuthentification> CreerClient(IParametresDelegationAuthentification* AParametres,
                                            ICustomJournal* AJournal) override;
};

} // namespace Quorlin
