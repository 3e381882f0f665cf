// The refresh of the SMTP account's OAuth2 access token: the refresh-token
// grant posted to the token endpoint on a thread of its own, its answer
// written back into the settings on the main thread.  A request that failed
// is not sent again for 10 minutes, one that was refused never, until the
// settings change.
#pragma once

#include "common/foundation/SurveillantModificationFichier.h"
#include "foundation/I_Attente.h"
#include "foundation/Temps.h"
#include "mail/settings/StockageParametresInternet.h"

#include <functional>

namespace Quorlin {

struct ISessionsClientsHttp;

QL_RESSOURCE(ActualisationJetonsOAuthSmtp, RS_PointTermJetonNonHttps,
             u"Le point de terminaison des jetons OAuth doit être une adresse https.")

// What the token endpoint answered.
struct TypeReponseRequeteJetons {
  TBytes Reponse;
  String Statut;
  String TypeContenu;
};

// Runs one exchange on the calling thread (the request's own); a failed
// exchange raises.  The standard one posts with the HTTP client sessions,
// https only, peer and host verified.
using TExecuteurRequeteJetons =
    std::function<TypeReponseRequeteJetons(ISessionsClientsHttp* ASessions, const String& AUrl, const TBytes& ACorps)>;
TypeReponseRequeteJetons ExecuterRequeteJetonsHttp(ISessionsClientsHttp* ASessions, const String& AUrl,
                                                   const TBytes& ACorps);

struct IServiceQuorlinActualisationJetonsOAuthSmtp : IServiceQuorlin {
  QL_INTERFACE(IServiceQuorlinActualisationJetonsOAuthSmtp, IServiceQuorlin, "{6F2F6C1E-85CF-4EB5-BC6E-1D04B867370C}")
  virtual uint8_t ActualiserJetons(IStockageParametresInternet* AStockage, ISessionsClientsHttp* ASessionsHttp) = 0;
  // No request is started any more; a running one still has its answer used.
  virtual void DemanderArret() = 0;
};

class TServiceQuorlinActualisationJetonsOAuthSmtp
    : public TImplemente<TServiceTraitementLongBloquantThreadSecondaire, IServiceQuorlinActualisationJetonsOAuthSmtp> {
  QL_CLASSE(TServiceQuorlinActualisationJetonsOAuthSmtp, TServiceTraitementLongBloquantThreadSecondaire)
public:
  // Both may be left empty: the HTTP client and the tick clock.
  explicit TServiceQuorlinActualisationJetonsOAuthSmtp(TExecuteurRequeteJetons AExecuteur = {},
                                                       TypeHorlogeTicks AHorloge = nullptr);

  uint8_t ActualiserJetons(IStockageParametresInternet* AStockage, ISessionsClientsHttp* ASessionsHttp) override;
  void DemanderArret() override { FArretDemande = true; }

  bool GetActif() override { return TServiceTraitementLongBloquantThreadSecondaire::GetActif(); }
  void SetActif(bool AActif) override { TServiceTraitementLongBloquantThreadSecondaire::SetActif(AActif); }
  bool Executer() override { return TServiceTraitementLongBloquantThreadSecondaire::Executer(); }
  bool EntrerInvocation() override { return TServiceTraitementLongBloquantThreadSecondaire::EntrerInvocation(); }
  void SortirInvocation() override { TServiceTraitementLongBloquantThreadSecondaire::SortirInvocation(); }

  int64_t PasAvant() const { return FPasAvant; }

  static constexpr int64_t KMargeExpiration = 300000;
  static constexpr int64_t KDelaiApresEchec = 600000;

protected:
  void TraitementFin() override;
  void ApresTraitementFin() override;

private:
  int64_t Maintenant() const { return FHorloge ? FHorloge() : TickCountMs(); }

  TExecuteurRequeteJetons FExecuteur;
  TypeHorlogeTicks FHorloge;
  TRef<IStockageParametresInternet> FStockage;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  bool FArretDemande = false;
  String FUrlDerniereRequete;
  TBytes FEmpreinteDerniereRequete;
  int64_t FPasAvant = 0;
};

// Fulfilled once no request runs; with AArreterSiAbandon, a wait given up
// asks the service to stop, once.
class TConditionFinDAttenteMajJetonsOAuthSmtp : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionFinDAttenteMajJetonsOAuthSmtp, TObjetInterfacable)
public:
  TConditionFinDAttenteMajJetonsOAuthSmtp(IServiceQuorlinActualisationJetonsOAuthSmtp* AService,
                                          bool AArreterSiAbandon)
      : FService(AService), FArreterSiAbandon(AArreterSiAbandon) {}
  bool EstRemplie(bool AAbandon, bool AApresTraitement) override;

private:
  TRef<IServiceQuorlinActualisationJetonsOAuthSmtp> FService;
  bool FArreterSiAbandon;
};

} // namespace Quorlin
