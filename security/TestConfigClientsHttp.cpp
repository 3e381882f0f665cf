#include "security/TestConfigClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "foundation/GestionIcu.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/pac/DecouverteProxy.h"
#include "foundation/FinDePortee.h"

#include <algorithm>
#include <array>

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
    String proxies, traces;
    bool succes = false;
    try {
      succes = ADecouvreur(AUrlConfig, AUrl, ARevision, proxies, traces);
    } catch (const Exception& e) {
      // A failed discovery fails that discovery only.
      traces += e.Message() + u"\r\n";
    } catch (const std::exception& e) {
      traces += Utf8VersChaine(e.what()) + u"\r\n";
    }
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FTermine = true;
      FSucces = succes;
      FProxies = succes ? proxies : String();
      FTraces = std::move(traces);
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

String TTraitementAutoProxy::Traces() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTraces;
}

bool TTraitementAutoProxy::Resultat(String& AProxies) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  AProxies = FProxies;
  return FSucces;
}

String TTraitementAutoProxy::PremierProxy() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  const std::vector<String> e = TestConfigEntreesProxies(FProxies);
  return e.empty() ? String() : e.front();
}

TDecouvreurProxy CreerDecouvreurProxyMachine(const String& AUserAgent) {
  TypeOptionsDecouverteProxy options;
  options.UserAgent = AUserAgent;
  auto decouverte = std::make_shared<TDecouverteProxy>(std::move(options));
  return [decouverte](const String& AUrlConfig, const String& AUrl, int64_t ARevision, String& AProxies,
                      String& ATraces) {
    const TypeResultatDecouverteProxy r = decouverte->Decouvrir(AUrlConfig, AUrl, ARevision);
    AProxies = r.Proxies;
    ATraces = r.Traces;
    return r.Succes;
  };
}

String DecouvrirProxyParThreadConfig(TThreadConfigClientsHttp* AThread, const TDecouvreurProxy& ADecouvreur,
                                     const String& AUrlConfig, const String& AUrl, int64_t ARevision,
                                     IAttente* AAttente, String* ATraces) {
  TRef<IAttente> attente(AAttente);
  if (!attente) attente = TRef<IAttente>(Nouveau<TAttenteBloquante>());
  TRef<TTraitementAutoProxy> traitement =
      Nouveau<TTraitementAutoProxy>(attente.Get(), AThread, ADecouvreur, AUrlConfig, AUrl, ARevision);
  AThread->AjouterTraitement(traitement.Get());
  TRef<TConditionFinDAttenteTraitementConfigClientsHttp> condition =
      Nouveau<TConditionFinDAttenteTraitementConfigClientsHttp>(AThread, traitement.Get());
  attente->Attendre(condition.Get(), 100);
  if (ATraces) *ATraces = traitement->Traces();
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
        AProxy = DecouvrirProxyParThreadConfig(FThread, FDecouvreur, urlConfig, url, FConfig.FRevision, AAttente,
                                               &FResultat.TracesAutoProxy);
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
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      if (FInterrompu) throw EAbort(Res(RS_RequeteHttpInterrompue));
      FRequete = &requete;
    }
    TFinDePortee fin([this] {
      std::lock_guard<std::mutex> verrou(FVerrou);
      FRequete = nullptr;
    });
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

void TTraitementTestElemConfigClientsHttp::Interrompre() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FInterrompu = true;
  if (FRequete) FRequete->Interrompre();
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

void TTraitementsTestsElemConfigClientsHttp::Interrompre() {
  for (const auto& t : FTraitements) t->Interrompre();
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

// ---------------------------------------------------------------------------
// Search

namespace detail_test_config_clients_http {

bool TestConfigMemeTexte(StringView A, StringView B) { return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE) == 0; }

// The index of AProxy in AProxies (case ignored), -1 when absent.
int TestConfigIndexProxy(const std::vector<String>& AProxies, const String& AProxy) {
  for (size_t i = 0; i < AProxies.size(); ++i)
    if (TestConfigMemeTexte(AProxies[i], AProxy)) return static_cast<int>(i);
  return -1;
}

} // namespace detail_test_config_clients_http

std::vector<TypePropositionModifConfigClientsHttp>
CalculerPropositionsModifConfig(const TypeConfigClientsHttp& AConfig, const TypeDonneesRechercheConfigClientsHttp& AD) {
  using Etat = TypeEtatTestConfigClientsHttp;
  const size_t nbP = AD.Proxies.size(), nbU = AD.UrlsTest.size();
  std::vector<TypeUrlDecomposee> urls;
  for (const String& u : AD.UrlsTest) urls.push_back(TypeUrlDecomposee::Create(u));
  // W: an HTTP answer came back through that proxy.
  auto W = [&](size_t p, size_t u) {
    if (p >= AD.Etats.size() || u >= AD.Etats[p].size() || !AD.Etats[p][u]) return false;
    return *AD.Etats[p][u] == Etat::etcErreurServeur || *AD.Etats[p][u] == Etat::etcSucces;
  };
  std::vector<TypePropositionModifConfigClientsHttp> r;

  bool systemeMarche = true;
  for (size_t u = 0; u < nbU; ++u) {
    const int p = TestConfigIndexProxy(AD.Proxies, AConfig.GetProxyEffectifConfigSysteme(urls[u].NomServeur, urls[u].Https));
    if (p >= 0 && !W(static_cast<size_t>(p), u)) systemeMarche = false;
  }
  if (systemeMarche) r.push_back(TypePropositionModifConfigClientsHttp{});

  // G[p][s]: the proxy serves the scheme (0 http, 1 https).
  std::vector<std::array<bool, 2>> G(nbP, {false, false});
  for (int s = 0; s < 2; ++s) {
    std::vector<size_t> echecs, tous;
    for (size_t u = 0; u < nbU; ++u)
      if (urls[u].Https == (s == 1)) {
        tous.push_back(u);
        if (!W(0, u)) echecs.push_back(u);
      }
    for (size_t p = 0; p < nbP; ++p) {
      if (!echecs.empty())
        G[p][s] = std::all_of(echecs.begin(), echecs.end(), [&](size_t u) { return W(p, u); });
      else
        G[p][s] = std::any_of(tous.begin(), tous.end(), [&](size_t u) { return W(p, u); });
    }
  }

  for (size_t a = 0; a < nbP; ++a)
    for (size_t b = 0; b < nbP; ++b) {
      if (!G[a][0] || !G[b][1] || !(a == b || (!G[a][1] && !G[b][0]))) continue;
      if (systemeMarche && TestConfigMemeTexte(AD.Proxies[a], AConfig.FProxyHttpSysteme) &&
          TestConfigMemeTexte(AD.Proxies[b], AConfig.FProxyHttpsSysteme))
        continue;
      TypePropositionModifConfigClientsHttp p;
      p.GenreConfigProxy = TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin;
      p.ProxyHttpQuorlin = AD.Proxies[a];
      p.ProxyHttpsQuorlin = AD.Proxies[b];
      for (size_t u = 0; u < nbU; ++u)
        if (W(0, u) && !W(urls[u].Https ? b : a, u))
          TypeConfigClientsHttp::InsererDansTabExceptions(urls[u].NomServeur, p.TabExceptionsProxiesQuorlin);
      r.push_back(std::move(p));
    }

  for (size_t s = 0; s < AD.Scripts.size(); ++s) {
    bool quelquesUns = false, valable = true;
    for (size_t u = 0; u < nbU && valable; ++u) {
      const std::optional<String>* trouve =
          s < AD.ProxiesTrouves.size() && u < AD.ProxiesTrouves[s].size() ? &AD.ProxiesTrouves[s][u] : nullptr;
      if (!trouve || !*trouve) {
        valable = false;
        break;
      }
      quelquesUns = true;
      const std::vector<String> entrees = TestConfigEntreesProxies(**trouve);
      const int p = TestConfigIndexProxy(AD.Proxies, entrees.empty() ? String() : entrees.front());
      valable = p >= 0 && W(static_cast<size_t>(p), u);
    }
    if (!quelquesUns || !valable) continue;
    TypePropositionModifConfigClientsHttp p;
    p.GenreConfigProxy = AD.Scripts[s].empty() ? TypeGenreConfigProxyClientsHttp::gcpWpad
                                               : TypeGenreConfigProxyClientsHttp::gcpUrlConfig;
    p.UrlConfigProxies = AD.Scripts[s];
    r.push_back(std::move(p));
  }
  return r;
}

TTraitementRechercheAutresConfigClientsHttp::TTraitementRechercheAutresConfigClientsHttp(
    IReveilThread* AReveil, TThreadConfigClientsHttp* AThread, const TypeConfigClientsHttp& AConfigInit,
    TDecouvreurProxy ADecouvreur, std::function<std::vector<String>(const TypeConfigClientsHttp&)> AUrlsTest)
    : TTraitementConfigClientsHttp(AReveil), FThreadConfig(AThread), FConfigInit(AConfigInit.Dupliquer()),
      FDecouvreur(std::move(ADecouvreur)), FUrlsTest(std::move(AUrlsTest)) {
  if (!FUrlsTest) FUrlsTest = [](const TypeConfigClientsHttp& c) { return c.GetTabUrlTestPlusBuiltIn(); };
  if (!FDecouvreur)
    FDecouvreur = [](const String&, const String&, int64_t, String&, String&) { return false; };
}

void TTraitementRechercheAutresConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  if (EstAcheve()) return;
  if (FDecouvertes.empty()) {
    FScripts = AConfig.FTabUrlConfigProxiesConnues;
    FScripts.push_back(String());
    FUrls = FUrlsTest(AConfig);
    for (const String& s : FScripts) {
      FDecouvertes.emplace_back();
      for (const String& u : FUrls)
        FDecouvertes.back().emplace_back(
            Nouveau<TTraitementAutoProxy>(nullptr, FThreadConfig, FDecouvreur, s, u, AConfig.FRevision));
    }
  }
  bool decouvertesFinies = true;
  for (auto& ligne : FDecouvertes)
    for (auto& d : ligne) {
      if (!d->EstAcheve()) d->Traiter(AConfig);  // what is found joins the known proxies
      decouvertesFinies = decouvertesFinies && d->EstAcheve();
    }
  if (!decouvertesFinies) return;

  if (FTests.empty()) {
    FProxies = {String()};
    FProxies.insert(FProxies.end(), AConfig.FTabProxiesConnus.begin(), AConfig.FTabProxiesConnus.end());
    for (const String& p : FProxies) {
      TypeConfigClientsHttp c = FConfigInit;
      c.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
      c.SetTabExceptionsProxiesQuorlin({});
      c.SetProxyHttpQuorlin(p);
      c.SetProxyHttpsQuorlin(p);
      FTests.push_back(std::make_unique<TTraitementsTestsElemConfigClientsHttp>(FThreadConfig, c, FDecouvreur));
    }
  }
  bool testsFinis = true;
  for (auto& t : FTests) testsFinis = t->EffectuerTraitements(AConfig, FUrls) && testsFinis;
  if (!testsFinis) return;

  TypeDonneesRechercheConfigClientsHttp d;
  d.Proxies = FProxies;
  d.UrlsTest = FUrls;
  d.Scripts = FScripts;
  TypeTabDemandesAuthProxy demandes;
  for (auto& t : FTests) {
    d.Etats.emplace_back();
    for (const TypeResultatTestConfigClientsHttp& r : t->GetTabResultats()) d.Etats.back().emplace_back(r.Etat);
    FusionnerDemandesAuthProxy(demandes, t->GetTabDemandesAuthProxy());
  }
  for (auto& ligne : FDecouvertes) {
    d.ProxiesTrouves.emplace_back();
    for (auto& dec : ligne) {
      String proxies;
      if (dec->Resultat(proxies))
        d.ProxiesTrouves.back().emplace_back(proxies);
      else
        d.ProxiesTrouves.back().emplace_back(std::nullopt);
    }
  }
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FTabPropositions = CalculerPropositionsModifConfig(AConfig, d);
    FTabDemandesAuthProxy = std::move(demandes);
  }
  Achever();
}

std::vector<TypePropositionModifConfigClientsHttp> TTraitementRechercheAutresConfigClientsHttp::GetTabPropositions() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTabPropositions;
}

TypeTabDemandesAuthProxy TTraitementRechercheAutresConfigClientsHttp::GetTabDemandesAuthProxy() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTabDemandesAuthProxy;
}

} // namespace Quorlin
