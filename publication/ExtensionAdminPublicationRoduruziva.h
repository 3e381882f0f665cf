// The controller's part in putting it into and out of service: it may not
// be stopped, without an explicit confirmation, while timetable data servers
// are connected to it.
#pragma once

#include "publication/AdminServeurPublication.h"

namespace Quorlin {

QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva, ErreursActivationDesactivationVNRoduruziva_RS_UtilisateurConnecte,
             u"Un utilisateur est connecté.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_UtilisateursConnectes_D, u"%d utilisateurs sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva, ErreursActivationDesactivationVNRoduruziva_RS_ServeurConnecte_S,
             u"Un %s est connecté.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ServeursConnectes_DS, u"%d applications %s sont connectées.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ServeurHttpConnecte_S,
             u"La base est publiée sur Internet avec %s.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ServeursHttpConnectes_DS, u"%d %s sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ServiceWebConnecte_S,
             u"La base est publiée sur Internet avec %s.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ServicesWebConnectes_DS, u"%d %s sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva, ErreursActivationDesactivationVNRoduruziva_RS_RelaisConnecte_S,
             u"Un %s est connecté.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_RelaisConnectes_DS, u"%d %s sont connectés.")
QL_RESSOURCE(ErreursActivationDesactivationVNRoduruziva,
             ErreursActivationDesactivationVNRoduruziva_RS_ConfirmerDesactivation,
             u"Confirmez-vous l'arrêt du contrôleur ?")

namespace detail_extension_publication_vn {
// The title of an application kind of the running program's product.
String NomGenre(TypeGenreApplicationQuorlin AGenre);
// One line for a count that is not 0: the singular text with the kind's
// name, or the plural one with the count and the name.
void AjouterLigne(String& AMessage, int32_t ANombre, TypeGenreApplicationQuorlin AGenre, const String& AUn_S,
                  const String& APlusieurs_DS);
} // namespace detail_extension_publication_vn

// The controller's refusal: one line per kind of connected program, then the
// question; no title.
class EErreurArretMiseEnServiceClientsConnectesVNRoduruziva : public EErreurArretMiseEnServiceClientsConnectes {
  QL_CLASSE(EErreurArretMiseEnServiceClientsConnectesVNRoduruziva, EErreurArretMiseEnServiceClientsConnectes)
public:
  EErreurArretMiseEnServiceClientsConnectesVNRoduruziva() = default;
  EErreurArretMiseEnServiceClientsConnectesVNRoduruziva(const String& ANomServeurDonnees,
                                                        const TypeDecompteSessions& ANbClients);
  Exception* Cloner() const override { return new EErreurArretMiseEnServiceClientsConnectesVNRoduruziva(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  // Empty when every count is 0.  The kinds are named by the application
  // information registered in the extension dictionary.
  static String TexteMessage(const TypeDecompteSessions& ANbClients);
};

class TExtensionAdminPublicationRoduruziva
    : public TImplemente<TObjetInterfacable, IExtensionAdministrationGestionPublication> {
  QL_CLASSE(TExtensionAdminPublicationRoduruziva, TObjetInterfacable)
public:
  explicit TExtensionAdminPublicationRoduruziva(IGestionSessionsUtilisateurs* AGestionSessions)
      : FGestionSessions(AGestionSessions) {}

  // Refuses while data servers are connected; the other programs only add
  // lines to the refusal.
  void VerifierArretMiseEnService() override;
  void SurDebutMiseEnService() override {}
  void SurFinMiseEnService() override {}
  // The controller listens on its own stored address and port.
  bool GetParametresEcouteImposes(String& AAdresse, uint16_t&) override {
    AAdresse.clear();
    return false;
  }

private:
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
};

} // namespace Quorlin
