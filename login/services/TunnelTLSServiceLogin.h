// The TLS tunnel a delegated login service carries inside the remote-call
// channel: the controller is TLS server on the delegations' common
// certificate, each peer holds at most a few contexts, one left idle a
// minute is freed, a peer's contexts go with the peer, and the keeper is
// rebuilt after every change of the certificate.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Quorlin {

struct IAbonneInterlocuteur;
struct IGestionDelegationDAuthentification;
struct IInterlocuteur;
struct INotifDelegationDAuthentification;
class TGestionnaireContextesSecuriteTLS;
class TInfoServiceInvocableAuto;

QL_RESSOURCE(TunnelTLSServiceLogin, RS_AucunCertificatDelegation,
             u"Aucun certificat n'est défini pour la délégation d'authentification.")
QL_RESSOURCE(ServiceLoginCAS, RS_DonneesConnexionIncompletes, u"Données de connexion incomplètes.")

// The call options of a delegated login service (CAS, SAML, WS-Federation):
// AEtapes, the steps before the login, run without a session under the fixed
// cipher; SeLoguer and SeDeloguer get their own.
void DeclarerOptionsServiceLoginDelegue(TInfoServiceInvocableAuto* AInfo,
                                        const std::vector<const char16_t*>& AEtapes);

class TTunnelTLSServiceLogin {
public:
  static constexpr size_t MaxContextesParPair = 4;
  static constexpr int64_t DelaiInactiviteContexteMs = 60000;

  // Subscribes to the peer's and the delegations' events (either may be nil).
  TTunnelTLSServiceLogin(IInterlocuteur* AInterlocuteur, IGestionDelegationDAuthentification* AGestionDelegations,
                         TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TTunnelTLSServiceLogin();
  TTunnelTLSServiceLogin(const TTunnelTLSServiceLogin&) = delete;
  TTunnelTLSServiceLogin& operator=(const TTunnelTLSServiceLogin&) = delete;

  // One step of the exchange of APair: its bytes in, ours out.  AIdUsage 0
  // opens a new context and returns its identifier.  A failing step frees
  // its context.  Raises RS_AucunCertificatDelegation without a certificate.
  TBytes Echanger(const TGUID& APair, const TBytes& ADonnees, uint32_t& AIdUsage);
  // The application data APair sent inside an existing context of its own;
  // ALiberer frees the context afterwards.
  TBytes LireDonnees(const TGUID& APair, uint32_t AIdUsage, bool ALiberer);
  // Frees the context, whatever happens next.
  void Liberer(uint32_t AIdUsage);

  void LibererContextesPair(const TGUID& APair);
  void OublierGestionnaire();
  size_t NombreContextes();

private:
  TGestionnaireContextesSecuriteTLS* Gestionnaire();

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionDelegationDAuthentification> FGestionDelegations;
  TypeHorlogeTicks FHorloge;
  std::recursive_mutex FVerrou;  // the peers' events come from other threads
  std::unique_ptr<TGestionnaireContextesSecuriteTLS> FGestionnaire;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
  TRef<INotifDelegationDAuthentification> FAbonneDelegation;
};

} // namespace Quorlin
