// A data server's refusal to stop its publication while clients are
// connected, re-created in the console from the reply with the message it
// carries: its handling asks whether to stop anyway.
#pragma once

#include "publication/ErreursActivationDesactivationServeur.h"

namespace Quorlin {

QL_RESSOURCE(ErreursActivationDesactivationVN, RS_UnUtilisateurConnecte, u"Un utilisateur est connecté.")
QL_RESSOURCE(ErreursActivationDesactivationVN, RS_UtilisateursConnectes_D, u"%d utilisateurs sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVN, RS_PublieeSurInternet_S, u"La base est publiée sur Internet avec %s.")
QL_RESSOURCE(ErreursActivationDesactivationVN, RS_ApplicationsConnectees_DS, u"%0:d %1:s sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVN, RS_ApplicationConnectee_S, u"%s est connecté.")
QL_RESSOURCE(ErreursActivationDesactivationVN, RS_ConfirmerArretServeur, u"Confirmez-vous l'arrêt du serveur ?")

class EErreurArretMiseEnServiceClientsConnectesVN : public EErreurArretMiseEnServiceClientsConnectes {
  QL_CLASSE(EErreurArretMiseEnServiceClientsConnectesVN, EErreurArretMiseEnServiceClientsConnectes)
public:
  EErreurArretMiseEnServiceClientsConnectesVN() = default;
  // No title; the message from the counts.
  EErreurArretMiseEnServiceClientsConnectesVN(const String& ANomServeurDonnees, const TypeDecompteSessions& ANbClients);
  Exception* Cloner() const override { return new EErreurArretMiseEnServiceClientsConnectesVN(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  // Empty when no client that stops the server is connected (relays and
  // data servers add no line).
  static String TexteMessage(const TypeDecompteSessions& ANbClients);
};

} // namespace Quorlin
