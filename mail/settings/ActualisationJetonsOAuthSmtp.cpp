/*
 * Decides at each call whether the stored access token still serves and, if not, starts one
 * request on a worker thread and answers at once with a status. When the thread has ended,
 * TraitementFin reads the settings again and stores the new tokens only if those settings would
 * still produce the same request. ApresTraitementFin then releases the references and runs the
 * decision once more. The endpoint's address and the digest of the request body identify the last
 * request, and FPasAvant holds the tick before which that same request is not repeated.
 */
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"

#include "foundation/QLThread.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Exception.h"
#include "security/Hachage.h"
#include "security/SessionsClientsHttp.h"

#include <limits>

namespace Quorlin {

namespace detail_actualisation_jetons {

constexpr int32_t KDelaiConnexionMs = 60000;
constexpr int32_t KDelaiEnvoiMs = 30000;
constexpr int32_t KDelaiReceptionMs = 30000;
// A token answer is a small JSON object.
constexpr uint64_t KTailleMaxReponse = 1 << 20;

// The request's own thread: it touches none of the service's fields.
class TThreadRequeteJetons : public TThread {
  QL_CLASSE(TThreadRequeteJetons, TThread)
public:
  TThreadRequeteJetons(TExecuteurRequeteJetons AExecuteur, ISessionsClientsHttp* ASessions, const String& AUrl,
                       TBytes&& ACorps)
      : FExecuteur(std::move(AExecuteur)), FSessions(ASessions), FUrl(AUrl), FCorps(std::move(ACorps)) {}
  // Covers a thread that never ran, or whose executor raised before Execute could wipe the body.
  ~TThreadRequeteJetons() override {
    if (!FCorps.empty()) EffacerSecret(FCorps.data(), FCorps.size());
  }

  // Written by the thread and read by TraitementFin once it has ended, so it needs no lock.
  TypeReponseRequeteJetons Reponse;

protected:
  void Execute() override {
    // If this raises, Reponse stays empty and the exception is picked up by TraitementFin.
    Reponse = FExecuteur(FSessions.Get(), FUrl, FCorps);
    EffacerSecret(FCorps.data(), FCorps.size());
  }

private:
  TExecuteurRequeteJetons FExecuteur;
  TRef<ISessionsClientsHttp> FSessions;
  String FUrl;
  TBytes FCorps;
};

bool EstHttps(const String& AUrl) { return AUrl.size() > 8 && SameText(StringView(AUrl).substr(0, 8), u"https://"); }

} // namespace detail_actualisation_jetons

using namespace detail_actualisation_jetons;

TypeReponseRequeteJetons ExecuterRequeteJetonsHttp(ISessionsClientsHttp* ASessions, const String& AUrl,
                                                   const TBytes& ACorps) {
  // ActualiserJetons tests the address too, but this function can also be called directly, and the
  // body must not leave in clear.
  if (!ASessions || !EstHttps(AUrl)) throw Exception(Res(RS_PointTermJetonNonHttps));
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(AUrl);
  TClientHttp client(ASessions->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(&client, nullptr, u"POST", url.ParamUrl + url.ExtraInfo, true, true, u"HTTP/1.1");
  requete.AffecterTimeOuts(0, KDelaiConnexionMs, KDelaiEnvoiMs, KDelaiReceptionMs);
  requete.LimiterTransfert(KTailleMaxReponse, 0, true);
  requete.Executer(ACorps, u"Content-Type: application/x-www-form-urlencoded\r\n", false, 0, {});
  return {requete.Reponse(), requete.StatutReponse(), requete.TypeMimeReponse()};
}

TServiceQuorlinActualisationJetonsOAuthSmtp::TServiceQuorlinActualisationJetonsOAuthSmtp(
    TExecuteurRequeteJetons AExecuteur, TypeHorlogeTicks AHorloge)
    : FExecuteur(AExecuteur ? std::move(AExecuteur) : TExecuteurRequeteJetons(ExecuterRequeteJetonsHttp)),
      FHorloge(AHorloge) {}

uint8_t TServiceQuorlinActualisationJetonsOAuthSmtp::ActualiserJetons(IStockageParametresInternet* AStockage,
                                                                      ISessionsClientsHttp* ASessionsHttp) {
  TypeComptesExpediteur comptes;
  AStockage->GetComptesExpediteur(comptes);
  if (comptes.EnvoyerSurLeServeur) return sajEnvoiParServeur;
  TypeConfigSmtp config;
  AStockage->GetConfigSmtp(config);
  if (config.ParametresIncomplets()) return sajParametresIncomplets;
  if (!config.AvecAuthentification || config.GenreAuthentification != TypeGenreAuthentificationSmtp::gasOAuth)
    return sajSansOAuth;
  const int64_t maintenant = Maintenant();
  const int64_t expiration = config.ConfigOAuth.ExpirationJetonAcces;
  // Renewal starts 300,000 ms before expiry. With an expiry at 1,000,000, a call at 600,000 finds
  // the token valid, while one at 700,000 goes on, since 1,000,000 is not below 1,000,000.
  if (maintenant + KMargeExpiration < expiration) return sajJetonValide;
  uint8_t statut;
  // One request at a time: the fields that describe the running one must not change before
  // TraitementFin has compared them.
  if (GetActif()) {
    statut = sajActualisationEnCours;
  } else if (FArretDemande || !EstHttps(config.ConfigOAuth.PointTermJeton)) {
    statut = sajActualisationImpossible;
  } else {
    TBytes corps = CorpsRequeteActualisationJetonsOAuth(config.ConfigOAuth);
    // Taken before the body is moved into the thread. The service keeps this digest and not the
    // body, which carries secrets.
    const TBytes empreinte = HacherSHA256(corps);
    // The delay binds only an identical request. A changed address or body goes out at once, even
    // after a refusal.
    if (maintenant < FPasAvant && config.ConfigOAuth.PointTermJeton == FUrlDerniereRequete &&
        empreinte == FEmpreinteDerniereRequete) {
      statut = sajActualisationImpossible;
      EffacerSecret(corps.data(), corps.size());
    } else {
      statut = sajActualisationEnCours;
      // These references keep both objects alive until ApresTraitementFin, whatever the caller
      // does with its own.
      FStockage = AStockage;
      FSessionsHttp = ASessionsHttp;
      FUrlDerniereRequete = config.ConfigOAuth.PointTermJeton;
      FEmpreinteDerniereRequete = empreinte;
      Thread = std::make_unique<TThreadRequeteJetons>(FExecuteur, ASessionsHttp, FUrlDerniereRequete,
                                                      std::move(corps));
      Thread->Start();
      SurveillerFinThread();
    }
  }
  // A token still valid is used while it is renewed.
  if ((statut == sajActualisationEnCours || statut == sajActualisationImpossible) && maintenant < expiration)
    return sajJetonValide;
  return statut;
}

void TServiceQuorlinActualisationJetonsOAuthSmtp::TraitementFin() {
  // The cast holds because ActualiserJetons puts no other type of thread in this field.
  auto* thread = static_cast<TThreadRequeteJetons*>(Thread.get());
  const std::exception_ptr echec = thread->GetExceptionNonGeree(true, false);
  if (!FStockage) return;
  TypeConfigSmtp config;
  // The settings may have been edited while the request ran, so the answer is applied to a fresh
  // copy and not to the one read at the start.
  FStockage->GetConfigSmtp(config);
  TBytes corps = CorpsRequeteActualisationJetonsOAuth(config.ConfigOAuth);
  const bool memeRequete =
      config.ConfigOAuth.PointTermJeton == FUrlDerniereRequete && HacherSHA256(corps) == FEmpreinteDerniereRequete;
  EffacerSecret(corps.data(), corps.size());
  // Settings changed meanwhile: the follow-up call deals with the new ones.
  if (!memeRequete) return;
  const int64_t maintenant = Maintenant();
  if (echec) {
    FPasAvant = maintenant + KDelaiApresEchec;
    return;
  }
  const TypeReponseRequeteJetons& r = thread->Reponse;
  if (!LireReponseJetonsOAuth(r.Reponse, r.Statut, r.TypeContenu, config.ConfigOAuth)) {
    // The endpoint answered, but without usable tokens: the same request would fare no better, so
    // only a change of settings lifts this.
    FPasAvant = std::numeric_limits<int64_t>::max();
    return;
  }
  config.ConfigOAuth.AvecJetons = true;
  FPasAvant = 0;
  try {
    // After a failed write the old tokens are still stored, so the follow-up call builds the same
    // request. The delay set below keeps it from being sent again immediately.
    FStockage->SetConfigSmtp(config);
  } catch (const Exception&) {
    // The new tokens could not be kept: asked again after the usual delay.
    FPasAvant = maintenant + KDelaiApresEchec;
  }
}

void TServiceQuorlinActualisationJetonsOAuthSmtp::ApresTraitementFin() {
  // Both fields are emptied before the follow-up call because it may fill them again for a new
  // request. That call ends at once when the new token is valid or the delay runs.
  TRef<IStockageParametresInternet> stockage = std::move(FStockage);
  TRef<ISessionsClientsHttp> sessions = std::move(FSessionsHttp);
  FStockage = nullptr;
  FSessionsHttp = nullptr;
  if (FArretDemande || !stockage) return;
  ActualiserJetons(stockage.Get(), sessions.Get());
}

bool TConditionFinDAttenteMajJetonsOAuthSmtp::EstRemplie(bool AAbandon, bool) {
  if (AAbandon && FArreterSiAbandon) {
    FService->DemanderArret();
    FArreterSiAbandon = false;
  }
  // A wait given up ends here even if the request is still running.
  return AAbandon || !FService->GetActif();
}

} // namespace Quorlin
