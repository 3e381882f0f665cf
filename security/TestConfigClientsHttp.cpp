#include "security/TestConfigClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "foundation/GestionIcu.h"
#include "platform/http/UrlDecomposee.h"

#include <algorithm>

namespace Quorlin {

namespace detail_test_config_clients_http {

// Each "host:port" entry of a discovery's answer.
std::vector<String> TestConfigEntreesProxies(const String& AProxies) {
  std::vector<String> r;
  size_t debut = 0;
  while (debut <= AProxies.size()) {
    size_t fin = AProxies.find(u';', debut);
    if (fin == String::npos) fin = AProxies.size();
    const String e = Trim(StringView(AProxies).substr(debut, fin - debut));
    if (!e.empty()) r.push_back(e);
    debut = fin + 1;
  }
  return r;
}

} // namespace detail_test_config_clients_http

using namespace detail_test_config_clients_http;

// ---------------------------------------------------------------------------
// Discovery treatment

TTraitementAutoProxy::TTraitementAutoProxy(IReveilThread* AReveil, TThreadConfigClientsHttp* AThread,
                                           TDecouvreurProxy ADecouvreur, const String& AUrlConfig,
                                           const String& AUrl, int64_t ARevision)
    : TTraitementConfigClientsHttp(AReveil) {
  FTravailleur = std::thread([this, AThread, ADecouvreur = std::move(ADecouvreur), AUrlConfig, AUrl, ARevision] {
    String proxies;
    bool succes = false;
    try {
      succes = ADecouvreur(AUrlConfig, AUrl, ARevision, proxies);
    } catch (const std::exception&) {
      // A failed discovery fails that discovery only.
      succes = false;
    }
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FTermine = true;
      FSucces = succes;
      FProxies = succes ? proxies : String();
    }
    try {
      AThread->SignalerEvenement();
    } catch (const std::exception&) {
    }
  });
}

TTraitementAutoProxy::~TTraitementAutoProxy() {
  if (FTravailleur.joinable()) FTravailleur.join();
}

void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& AConfig) {
  std::vector<String> trouves;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (!FTermine || EstAcheve()) return;
    trouves = TestConfigEntreesProxies(FProxies);
  }
  // Found proxies are offered to the administrator, never put in force.
  for (const String& p : trouves)
    if (p.find(u'/') == String::npos) AConfig.AjouterProxyConnu(p);
  Achever();
}

String TTraitementAutoProxy::PremierProxy() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  const std::vector<String> e = TestConfigEntreesProxies(FProxies);
  return e.empty() ? String() : e.front();
}

String DecouvrirProxyParThreadConfig(TThreadConfigClientsHttp* AThread, const TDecouvreurProxy& ADecouvreur,
                                     const String& AUrlConfig, const String& AUrl, int64_t ARevision,
                                     IAttente* AAttente) {
  TRef<IAttente> attente(AAttente);
  if (!attente) attente = TRef<IAttente>(Nouveau<TAttenteBloquante>());
  TRef<TTraitementAutoProxy> traitement =
      Nouveau<TTraitementAutoProxy>(attente.Get(), AThread, ADecouvreur, AUrlConfig, AUrl, ARevision);
  AThread->AjouterTraitement(traitement.Get());
  TRef<TConditionFinDAttenteTraitementConfigClientsHttp> condition =
      Nouveau<TConditionFinDAttenteTraitementConfigClientsHttp>(AThread, traitement.Get());
  attente->Attendre(condition.Get(), 100);
  return traitement->PremierProxy();
}

void FusionnerDemandesAuthProxy(TypeTabDemandesAuthProxy& AListe, const TypeTabDemandesAuthProxy& AAjout) {
  for (const TypeDemandeAuthProxy& d : AAjout) {
    const bool present = std::any_of(AListe.begin(), AListe.end(), [&](const TypeDemandeAuthProxy& e) {
      return ComparerChainesUtilisateur(e.Proxy, d.Proxy, NORM_IGNORECASE) == 0;
    });
    if (!present) AListe.push_back(d);
  }
}

// ---------------------------------------------------------------------------
// One test

// The throw-away session of a test: its proxy and credentials come from the
// configuration under test and the thread's stored credentials.
class TTraitementTestElemConfigClientsHttp::TSessionTest : public TSessionClientsHttp {
public:
  TSessionTest(const TypeConfigClientsHttp& AConfig, TThreadConfigClientsHttp* AThread,
               const TDecouvreurProxy& ADecouvreur, TypeResultatTestConfigClientsHttp& AResultat,
               TypeTabDemandesAuthProxy& ADemandes)
      : TSessionClientsHttp(AConfig.ConstruireInfoCreation(AConfig.FAnciennesVersionsTLS)), FConfig(AConfig),
        FThread(AThread), FDecouvreur(ADecouvreur), FResultat(AResultat), FDemandes(ADemandes) {}

  bool TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                              String& AProxy) override {
    String urlConfig;
    bool decouvert = false;
    if (!FConfig.TryGetProxyEffectif(ANomServeur, AHttps, AProxy, urlConfig)) {
      AProxy.clear();
      if (FDecouvreur) {
        const String url =
            String(AHttps ? u"https://" : u"http://") + ANomServeur + u":" + IntToStr(APortTcp) + u"/";
        AProxy = DecouvrirProxyParThreadConfig(FThread, FDecouvreur, urlConfig, url, FConfig.FRevision, AAttente);
        decouvert = !AProxy.empty();
      }
    }
    FResultat.Proxy = AProxy;
    return decouvert;
  }

  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override {
    uint32_t retenu = 0;
    const bool r = FThread->TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, retenu, AInfoAuth);
    if (!r && retenu != 0) {
      FResultat.Etat = TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire;
      FDemandes = {TypeDemandeAuthProxy{AProxy, retenu}};
    }
    return r;
  }

private:
  const TypeConfigClientsHttp& FConfig;
  TThreadConfigClientsHttp* FThread;
  const TDecouvreurProxy& FDecouvreur;
  TypeResultatTestConfigClientsHttp& FResultat;
  TypeTabDemandesAuthProxy& FDemandes;
};

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(IReveilThread* AReveil,
                                                                           TThreadConfigClientsHttp* AThread,
                                                                           const TypeConfigClientsHttp& AConfig,
                                                                           const String& AUrlTest,
                                                                           TDecouvreurProxy ADecouvreur)
    : TTraitementConfigClientsHttp(AReveil), FUrlTest(AUrlTest) {
  FTravailleur = std::thread(&TTraitementTestElemConfigClientsHttp::Tester, this, AThread, AConfig.Dupliquer(),
                             std::move(ADecouvreur));
}

TTraitementTestElemConfigClientsHttp::~TTraitementTestElemConfigClientsHttp() {
  if (FTravailleur.joinable()) FTravailleur.join();
}

void TTraitementTestElemConfigClientsHttp::Tester(TThreadConfigClientsHttp* AThread, TypeConfigClientsHttp AConfig,
                                                  TDecouvreurProxy ADecouvreur) {
  TypeResultatTestConfigClientsHttp r;
  TypeTabDemandesAuthProxy demandes;
  r.UrlTest = FUrlTest;
  try {
    const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrlTest);
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    TSessionTest session(AConfig, AThread, ADecouvreur, r, demandes);
    TClientHttp client(&session, url.NomServeur, url.PortTcp);
    TRequeteHttp requete(&client, attente.Get(), u"GET", url.ParamUrl + url.ExtraInfo, url.Https, false,
                         u"HTTP/1.1");
    requete.Executer(TBytes(), u"Accept: text/html\r\nAccept-Language: fr-FR", true, 0, nullptr);
    const String statut = requete.StatutReponse();
    if (statut == u"200")
      r.Etat = TypeEtatTestConfigClientsHttp::etcSucces;
    else if (r.Etat != TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire)
      r.Etat = statut == u"407" ? TypeEtatTestConfigClientsHttp::etcErreurComm
                                 : TypeEtatTestConfigClientsHttp::etcErreurServeur;
    r.InfoCompl = Format(Res(RS_CodeHttp_SS), {statut, requete.StrStatutReponse()});
  } catch (const Exception& e) {
    r.Etat = TypeEtatTestConfigClientsHttp::etcErreurComm;
    r.InfoCompl = e.Message();
  } catch (const std::exception& e) {
    r.Etat = TypeEtatTestConfigClientsHttp::etcErreurComm;
    r.InfoCompl = Utf8VersChaine(e.what());
  }
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FResultat = std::move(r);
    FTabDemandesAuthProxy = std::move(demandes);
    FTermine = true;
  }
  try {
    AThread->SignalerEvenement();
  } catch (const std::exception&) {
  }
}

void TTraitementTestElemConfigClientsHttp::Traiter(TypeConfigClientsHttp&) {
  bool termine;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    termine = FTermine;
  }
  if (termine && !EstAcheve()) Achever();
}

TypeResultatTestConfigClientsHttp TTraitementTestElemConfigClientsHttp::Resultat() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FResultat;
}

TypeTabDemandesAuthProxy TTraitementTestElemConfigClientsHttp::TabDemandesAuthProxy() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTabDemandesAuthProxy;
}

// ---------------------------------------------------------------------------
// Groups of tests

bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(TypeConfigClientsHttp& AConfig,
                                                                  const std::vector<String>& ATabUrlTest) {
  for (const String& u : ATabUrlTest) {
    const bool existe = std::any_of(FTraitements.begin(), FTraitements.end(), [&](const auto& t) {
      return ComparerChainesUtilisateur(t->UrlTest(), u, NORM_IGNORECASE) == 0;
    });
    if (!existe)
      FTraitements.emplace_back(
          Nouveau<TTraitementTestElemConfigClientsHttp>(nullptr, FThreadConfig, FConfig, u, FDecouvreur));
  }
  bool tous = true;
  for (const auto& t : FTraitements) {
    if (!t->EstAcheve()) t->Traiter(AConfig);
    tous = tous && t->EstAcheve();
  }
  return tous;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestsElemConfigClientsHttp::GetTabResultats() {
  TypeTabResultatsTestsConfigClientsHttp r;
  for (const auto& t : FTraitements) r.push_back(t->Resultat());
  return r;
}

TypeTabDemandesAuthProxy TTraitementsTestsElemConfigClientsHttp::GetTabDemandesAuthProxy() {
  TypeTabDemandesAuthProxy r;
  for (const auto& t : FTraitements) FusionnerDemandesAuthProxy(r, t->TabDemandesAuthProxy());
  return r;
}

TTraitementTestConfigClientsHttp::TTraitementTestConfigClientsHttp(
    IReveilThread* AReveil, TThreadConfigClientsHttp* AThread, const TypeConfigClientsHttp& AConfig,
    TDecouvreurProxy ADecouvreur, std::function<std::vector<String>(const TypeConfigClientsHttp&)> AUrlsTest)
    : TTraitementConfigClientsHttp(AReveil), FTests(AThread, AConfig, std::move(ADecouvreur)),
      FUrlsTest(std::move(AUrlsTest)) {
  if (!FUrlsTest) FUrlsTest = [](const TypeConfigClientsHttp& c) { return c.GetTabUrlTestPlusBuiltIn(); };
}

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  if (EstAcheve() || !FTests.EffectuerTraitements(AConfig, FUrlsTest(AConfig))) return;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FTabResultats = FTests.GetTabResultats();
    FTabDemandesAuthProxy = FTests.GetTabDemandesAuthProxy();
  }
  Achever();
}

TypeTabResultatsTestsConfigClientsHttp TTraitementTestConfigClientsHttp::GetTabResultats() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTabResultats;
}

TypeTabDemandesAuthProxy TTraitementTestConfigClientsHttp::GetTabDemandesAuthProxy() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTabDemandesAuthProxy;
}

} // namespace Quorlin
