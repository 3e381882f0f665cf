// The TLS tunnel a delegation's login service carries inside the
// remote-call channel: the controller as TLS server on the delegations'
// common certificate, at most a few contexts per peer, one left idle a
// minute freed, a peer's contexts freed when it goes away, and the keeper
// rebuilt on the next exchange after the certificate changed.
#pragma once

#include "console/foundation/I_Interlocuteur.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "foundation/Temps.h"

#include <memory>
#include <mutex>

namespace Quorlin {

class TGestionnaireContextesSecuriteTLS;

QL_RESSOURCE(ServiceLoginCAS, RS_AucunCertificatDelegation,
             u"Aucun certificat n'est défini pour la délégation d'authentification.")
QL_RESSOURCE(ServiceLoginCAS, RS_DonneesConnexionIncompletes, u"Données de connexion incomplètes.")

class TTunnelTLSServiceLogin {
public:
  static constexpr size_t MaxContextesParPair = 4;
  static constexpr int64_t DelaiInactiviteContexteMs = 60000;

  // Subscribes to the peers' and the delegations' events (either may be nil).
  TTunnelTLSServiceLogin(IInterlocuteur* AInterlocuteur, IGestionDelegationDAuthentification* AGestionDelegations,
                         TypeHorlogeTicks AHorloge);
  ~TTunnelTLSServiceLogin();
  TTunnelTLSServiceLogin(const TTunnelTLSServiceLogin&) = delete;
  TTunnelTLSServiceLogin& operator=(const TTunnelTLSServiceLogin&) = delete;

  // One step of the handshake or of the data: the client's bytes in, the
  // controller's out.  AIdUsage 0 opens a new context of AProprietaire and
  // returns its identifier; a failure frees the context.  Raises
  // RS_AucunCertificatDelegation without a common certificate.
  TBytes Echanger(const TGUID& AProprietaire, const TBytes& ADonnees, uint32_t& AIdUsage);
  // The application data the client sent inside AProprietaire's context,
  // which is freed when ALiberer; RS_DonneesConnexionIncompletes when they
  // are too short to name a delegation.
  TBytes LireDonnees(const TGUID& AProprietaire, uint32_t AIdUsage, bool ALiberer);

  void LibererContextesPair(const TGUID& AIdPair);
  void OublierGestionnaireContextes();
  size_t NombreContextes();

private:
  TGestionnaireContextesSecuriteTLS* GestionnaireContextes();

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionDelegationDAuthentification> FGestionDelegations;
  TypeHorlogeTicks FHorloge;
  std::recursive_mutex FVerrou;  // the peers' events come from other threads
  std::unique_ptr<TGestionnaireContextesSecuriteTLS> FGestionnaireContextes;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
  TRef<INotifDelegationDAuthentification> FAbonneDelegation;
};

} // namespace Quorlin
