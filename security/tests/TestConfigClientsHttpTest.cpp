#include "security/SessionsClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "security/Certificat.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"
#include "foundation/FinDePortee.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace TestConfigClientsHttpTest {

namespace {

// A proxy that only knows NTLM: every request gets a 407 asking for it.
class TProxyNtlmEssai {
public:
  TProxyNtlmEssai() {
    FEcoute = EcouterLocal(FPort);
    FThread = std::thread([this] {
      while (!FArret) {
        const int c = ::accept(FEcoute, nullptr, nullptr);
        if (c < 0) break;
        char tampon[4096];
        (void)::recv(c, tampon, sizeof tampon, 0);
        const std::string r =
            "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM\r\nContent-Length: 0\r\n"
            "Connection: close\r\n\r\n";
        (void)::send(c, r.data(), r.size(), MSG_NOSIGNAL);
        ::close(c);
      }
    });
  }
  ~TProxyNtlmEssai() {
    FArret = true;
    ::shutdown(FEcoute, SHUT_RDWR);
    ::close(FEcoute);
    FThread.join();
  }
  int Port() const { return FPort; }

private:
  int FEcoute = -1;
  int FPort = 0;
  std::atomic<bool> FArret{false};
  std::thread FThread;
};

// Tests its own URLs only, and counts the demands for credentials it refuses.
class TSessionsEssai : public TSessionsClientsHttp {
public:
  TSessionsEssai(const String& ADossier, std::vector<String> AUrls)
      : TSessionsClientsHttp(ADossier, u"Essai", TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}),
        FUrls(std::move(AUrls)) {}
  std::atomic<int> Demandes{0};
  bool DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp&) override {
    ++Demandes;
    return false;
  }

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return FUrls; }

private:
  std::vector<String> FUrls;
};

String Local(int APort) { return u"127.0.0.1:" + IntToStr(APort); }

} // namespace

TEST(TestConfigClientsHttp, ChaqueReponseEstClasseeSelonLeProxyQuiLaPortee) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai libre;
  TTinyproxyEssai basique("moi", "secret");
  TSquidEssai digest(true);
  TProxyNtlmEssai ntlm;
  const String page = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt";
  const String absente = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/absente";

  struct TCas {
    const char* Nom;
    String Proxy;  // '' tests the configuration in force (direct)
    String Url;
    TypeEtatTestConfigClientsHttp Etat;
    int Demandes;
  } const cas[] = {
      {"direct", u"", page, TypeEtatTestConfigClientsHttp::etcSucces, 0},
      {"404 par un proxy", Local(libre.Port()), absente, TypeEtatTestConfigClientsHttp::etcErreurServeur, 0},
      {"Basic", Local(basique.Port()), page, TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire, 1},
      {"Digest", Local(digest.Port()), page, TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire, 1},
      {"NTLM seul", Local(ntlm.Port()), page, TypeEtatTestConfigClientsHttp::etcErreurComm, 0},
  };
  for (const TCas& c : cas) {
    TDossierTemporaire d;
    TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{c.Url});
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    const TypeTabResultatsTestsConfigClientsHttp r =
        c.Proxy.empty() ? s->TesterConfig(attente.Get()) : s->TesterProxy(c.Proxy, attente.Get());
    ASSERT_EQ(r.size(), 1u) << c.Nom;
    EXPECT_EQ(r[0].UrlTest, c.Url) << c.Nom;
    EXPECT_EQ(r[0].Etat, c.Etat) << c.Nom << " " << ChaineVersUtf8(r[0].InfoCompl);
    EXPECT_EQ(r[0].Proxy, c.Proxy) << c.Nom;
    EXPECT_EQ(s->Demandes, c.Demandes) << c.Nom;
  }
}

TEST(TestConfigClientsHttp, DesIdentifiantsDonnesFontRecommencerLeTest) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai basique("moi", "secret");
  class TSessionsQuiRepondent : public TSessionsEssai {
  public:
    using TSessionsEssai::TSessionsEssai;
    bool DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp& AInfo) override {
      ++Demandes;
      AInfo.Identifiant = TypeLoginOffusque::Create(u"moi");
      AInfo.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
      return true;
    }
  };
  TDossierTemporaire d;
  TRef<TSessionsQuiRepondent> s = Nouveau<TSessionsQuiRepondent>(
      d.CheminChaine() + u"/", std::vector<String>{u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt"});
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const auto r = s->TesterProxy(Local(basique.Port()), attente.Get());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Etat, TypeEtatTestConfigClientsHttp::etcSucces) << ChaineVersUtf8(r[0].InfoCompl);
  EXPECT_EQ(r[0].InfoCompl, u"Code HTTP 200 (OK)");
  EXPECT_EQ(s->Demandes, 1);
  EXPECT_EQ(s->GetTabProxiesAvecInfoAuth(), std::vector<String>{Local(basique.Port())});
}

} // namespace TestConfigClientsHttpTest

namespace TestConfigClientsHttpTest {

TEST(TestConfigClientsHttp, LeTestDUnScriptRapporteLeProxyEtLesTracesDeLaDecouverte) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai proxy;
  Ecrire(www.Chemin() / "proxy.pac", "function FindProxyForURL(url, host) { return \"PROXY " +
                                         ChaineVersUtf8(Local(proxy.Port())) + "\"; }\n");
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(
      d.CheminChaine() + u"/", std::vector<String>{u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt"});
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const auto r =
      s->TesterUrlConfigProxies(u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/proxy.pac", attente.Get());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Etat, TypeEtatTestConfigClientsHttp::etcSucces) << ChaineVersUtf8(r[0].InfoCompl);
  EXPECT_EQ(r[0].Proxy, Local(proxy.Port()));
  EXPECT_NE(r[0].TracesAutoProxy.find(Local(proxy.Port())), String::npos) << ChaineVersUtf8(r[0].TracesAutoProxy);
  // A test changes nothing in force.
  EXPECT_EQ(s->GetGenreConfigProxy(), TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
}

TEST(TestConfigClientsHttp, LesPropositionsSuiventCeQuiAMarche) {
  using E = TypeEtatTestConfigClientsHttp;
  using G = TypeGenreConfigProxyClientsHttp;
  const auto comm = std::optional<E>(E::etcErreurComm), ok = std::optional<E>(E::etcSucces),
             serveur = std::optional<E>(E::etcErreurServeur);
  struct TProp {
    G Genre;
    String Http, Https, Url;
    std::vector<String> Exceptions;
  };
  struct TCas {
    const char* Nom;
    String ProxySysteme;
    std::vector<String> Urls;
    std::vector<std::vector<std::optional<E>>> Etats;  // direct, h:1, s:2
    std::vector<std::vector<std::optional<String>>> Trouves;  // pac/ok, pac/mauvais, WPAD
    std::vector<TProp> Attendu;
  } const cas[] = {
      {"un proxy par protocole",
       u"",
       {u"http://a.test/", u"https://b.test/"},
       {{comm, comm}, {ok, comm}, {comm, serveur}},
       {{u"h:1", u"s:2; DIRECT"}, {u"h:1", std::nullopt}, {std::nullopt, std::nullopt}},
       {{G::gcpConfigQuorlin, u"h:1", u"s:2", u"", {}}, {G::gcpUrlConfig, u"", u"", u"http://pac/ok", {}}}},
      {"tout marche en direct, le système passe par un proxy inconnu",
       u"sys:1",
       {u"http://a.test/", u"https://b.test/"},
       {{ok, ok}, {comm, comm}, {comm, comm}},
       {{u"", u""}, {std::nullopt, u""}, {u"", u""}},
       {{G::gcpConfigSysteme, u"", u"", u"", {}},
        {G::gcpConfigQuorlin, u"", u"", u"", {}},
        {G::gcpUrlConfig, u"", u"", u"http://pac/ok", {}},
        {G::gcpWpad, u"", u"", u"", {}}}},
      {"seulement des adresses https",
       u"",
       {u"https://b.test/", u"https://c.test/"},
       {{ok, ok}, {ok, ok}, {comm, comm}},
       {},
       {{G::gcpConfigSysteme, u"", u"", u"", {}}}},
      {"un proxy qui rate un site joignable en direct",
       u"",
       {u"http://a.test/", u"http://c.test/", u"https://b.test/"},
       {{comm, ok, comm}, {ok, comm, comm}, {comm, comm, ok}},
       {},
       {{G::gcpConfigQuorlin, u"h:1", u"s:2", u"", {u"c.test"}}}},
  };
  for (const TCas& c : cas) {
    TypeConfigClientsHttp config;
    config.SetProxyHttpSysteme(c.ProxySysteme);
    config.SetProxyHttpsSysteme(c.ProxySysteme);
    TypeDonneesRechercheConfigClientsHttp d;
    d.Proxies = {u"", u"h:1", u"s:2"};
    d.UrlsTest = c.Urls;
    d.Scripts = {u"http://pac/ok", u"http://pac/mauvais", u""};
    d.Etats = c.Etats;
    d.ProxiesTrouves = c.Trouves;
    const auto r = CalculerPropositionsModifConfig(config, d);
    ASSERT_EQ(r.size(), c.Attendu.size()) << c.Nom;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].GenreConfigProxy, c.Attendu[i].Genre) << c.Nom << " " << i;
      EXPECT_EQ(r[i].ProxyHttpQuorlin, c.Attendu[i].Http) << c.Nom << " " << i;
      EXPECT_EQ(r[i].ProxyHttpsQuorlin, c.Attendu[i].Https) << c.Nom << " " << i;
      EXPECT_EQ(r[i].UrlConfigProxies, c.Attendu[i].Url) << c.Nom << " " << i;
      EXPECT_EQ(r[i].TabExceptionsProxiesQuorlin, c.Attendu[i].Exceptions) << c.Nom << " " << i;
    }
  }
}

TEST(TestConfigClientsHttp, LaRechercheTesteLesProxiesDecouvertsEtLesAjouteAuxProxiesConnus) {
  TDossier www("recherche-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai proxy;
  TDossierTemporaire d;
  const String adresse = Local(proxy.Port());
  // A script naming the proxy; WPAD finds nothing.
  std::atomic<int> decouvertes{0};
  TDecouvreurProxy decouvreur = [&](const String& AUrlConfig, const String&, int64_t, String& AProxies, String&) {
    ++decouvertes;
    if (AUrlConfig.empty()) return false;
    AProxies = adresse + u"; DIRECT";
    return true;
  };
  class TSessionsRecherche : public TSessionsClientsHttp {
  public:
    TSessionsRecherche(const String& ADossier, TDecouvreurProxy ADecouvreur, String APage)
        : TSessionsClientsHttp(ADossier, u"Essai",
                               TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr},
                               std::move(ADecouvreur)),
          FPage(std::move(APage)) {}

  protected:
    std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return {FPage}; }

  private:
    String FPage;
  };
  TRef<TSessionsRecherche> s = Nouveau<TSessionsRecherche>(
      d.CheminChaine() + u"/", decouvreur, u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt");
  ASSERT_TRUE(s->AjouterUrlConfigProxiesConnue(u"http://pac/script.pac"));
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const auto propositions = s->RechercherAutresConfigs(attente.Get());
  EXPECT_EQ(decouvertes, 2);
  // The system's (direct) works; a single http page judges no https proxy;
  // the script's proxy carried the page.
  ASSERT_EQ(propositions.size(), 2u);
  EXPECT_EQ(propositions[0].GenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
  EXPECT_EQ(propositions[1].GenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpUrlConfig);
  EXPECT_EQ(propositions[1].UrlConfigProxies, u"http://pac/script.pac");
  EXPECT_NE(proxy.Journal().find("page.txt"), std::string::npos);
  s->VerifierChangementConfig(false);
  const std::vector<String> connus = s->GetTabProxiesConnus();
  EXPECT_NE(std::find(connus.begin(), connus.end(), adresse), connus.end());
  EXPECT_EQ(s->GetGenreConfigProxy(), TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
}

} // namespace TestConfigClientsHttpTest

namespace TestConfigClientsHttpTest {

// One proxy carries http only, the other https only: the search proposes
// the pair, and keeps the direct connection the system already uses.
TEST(TestConfigClientsHttp, LaRechercheProposeLaPaireDeDeuxProxiesSpecialises) {
  TDossier www("recherche-tls");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxTlsEssai nginx(www.Chemin());
  DefinirRacineMagasinsCertificats(true, Utf8VersChaine(nginx.Machine().string()));
  TFinDePortee retablir([] { DefinirRacineMagasinsCertificats(true, u""); });

  // Refused requests get their connection reset: no HTTP answer comes back.
  TSquidEssai httpSeul(false, "acl tunnel method CONNECT\ndeny_info TCP_RESET tunnel\nhttp_access deny tunnel\n"
                              "http_access allow all\n");
  TSquidEssai httpsSeul(false, "acl tunnel method CONNECT\nhttp_access allow tunnel\nacl autres src all\n"
                               "deny_info TCP_RESET autres\nhttp_access deny autres\n");
  const String h = Local(httpSeul.Port()), s = Local(httpsSeul.Port());
  class TSessionsRecherche : public TSessionsClientsHttp {
  public:
    TSessionsRecherche(const String& ADossier, std::vector<String> AUrls)
        : TSessionsClientsHttp(ADossier, u"Essai",
                               TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr},
                               [](const String&, const String&, int64_t, String&, String&) { return false; }),
          FUrls(std::move(AUrls)) {}

  protected:
    std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return FUrls; }

  private:
    std::vector<String> FUrls;
  };
  TDossierTemporaire d;
  TRef<TSessionsRecherche> recherche = Nouveau<TSessionsRecherche>(
      d.CheminChaine() + u"/", std::vector<String>{u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt",
                                                   u"https://localhost:" + IntToStr(nginx.PortTls()) + u"/page.txt"});
  ASSERT_TRUE(recherche->AjouterProxyConnu(h));
  recherche->VerifierChangementConfig(false);
  ASSERT_TRUE(recherche->AjouterProxyConnu(s));
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const auto propositions = recherche->RechercherAutresConfigs(attente.Get());
  ASSERT_EQ(propositions.size(), 2u);
  EXPECT_EQ(propositions[0].GenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
  EXPECT_EQ(propositions[1].GenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  EXPECT_EQ(propositions[1].ProxyHttpQuorlin, h);
  EXPECT_EQ(propositions[1].ProxyHttpsQuorlin, s);
  EXPECT_TRUE(propositions[1].TabExceptionsProxiesQuorlin.empty());
}

} // namespace TestConfigClientsHttpTest
