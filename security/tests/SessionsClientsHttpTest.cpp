#include "security/SessionsClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace SessionsClientsHttpTest {

namespace {

TAccesProxySysteme SansProxySysteme() {
  return TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr};
}

struct TReponse {
  String Statut;
  String Proxy;
};

TReponse Obtenir(TSessionClientsHttp* ASession, int APort, const String& AChemin) {
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  TClientHttp client(ASession, u"127.0.0.1", static_cast<uint16_t>(APort));
  TRequeteHttp requete(&client, attente.Get(), u"GET", AChemin, false, false, u"HTTP/1.1");
  requete.Executer(TBytes(), String(), false, 0, nullptr);
  return {requete.StatutReponse(), requete.Proxy()};
}

class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
public:
  std::atomic<int> Appels{0};
  void ConfigClientsHttpChangee() override { ++Appels; }
};

// Answers the demands for credentials as a person would.
class TSessionsAvecIdentifiants : public TSessionsClientsHttp {
public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  std::atomic<int> Demandes{0};
  bool DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp& AInfoAuth) override {
    ++Demandes;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(u"moi");
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
    return true;
  }
};

struct TPairs {
  TDossier Racine{"sessions-www"};
  std::unique_ptr<TNginxEssai> Nginx;
  TPairs() {
    Ecrire(Racine.Chemin() / "page.txt", "bonjour");
    Nginx = std::make_unique<TNginxEssai>(Racine.Chemin());
  }
};

} // namespace

TEST(SessionsClientsHttp, DeuxObjetsSurLeMemeThreadSeSuiventEtPreviennentLeursAbonnes) {
  TDossierTemporaire d;
  TRef<TSessionsClientsHttp> a = Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme());
  TRef<ISessionsClientsHttp> b = a->CreerSessionsClientsHttp();
  TRef<TAbonneEssai> abonneA = Nouveau<TAbonneEssai>(), abonneB = Nouveau<TAbonneEssai>();
  a->Abonner(abonneA.Get());
  b->Abonner(abonneB.Get());

  EXPECT_TRUE(a->SetProxyHttpQuorlin(u"un:3128"));
  EXPECT_EQ(abonneA->Appels, 1);
  // b's copy is a revision behind: its change is dropped, its copy refreshed.
  EXPECT_TRUE(b->SetProxyHttpQuorlin(u"deux:3128"));
  EXPECT_EQ(b->GetProxyHttpQuorlin(), u"un:3128");
  EXPECT_EQ(abonneB->Appels, 1);
  // Equal names or nothing to remove: nobody is bothered.
  EXPECT_FALSE(a->RenommerProxyConnu(u"un:3128", u"un:3128"));
  EXPECT_FALSE(a->SupprimerTabProxiesConnus({}));
  EXPECT_EQ(abonneA->Appels, 1);
  EXPECT_EQ(MessageDe([&] { a->AjouterProxyConnu(u"a/b"); }),
            u"Un nom de serveur ne doit pas contenir le caractère \"/\"");
  b->Desabonner(abonneB.Get());
  EXPECT_TRUE(a->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin));
  EXPECT_TRUE(b->VerifierChangementConfig(false));
  EXPECT_EQ(b->GetGenreConfigProxy(), TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  EXPECT_EQ(abonneB->Appels, 1);
}

TEST(SessionsClientsHttp, LesSessionsSuiventLeProxyChoisi) {
  TPairs p;
  TTinyproxyEssai proxy;
  TDossierTemporaire d;
  TRef<TSessionsClientsHttp> s = Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme());
  TSessionClientsHttp* session = s->GetSession();
  EXPECT_EQ(Obtenir(session, p.Nginx->Port(), u"/page.txt").Proxy, u"");

  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  ASSERT_TRUE(s->SetProxyHttpQuorlin(adresse));
  ASSERT_TRUE(s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin));
  // The session already handed out follows.
  const TReponse r = Obtenir(session, p.Nginx->Port(), u"/page.txt");
  EXPECT_EQ(r.Statut, u"200");
  EXPECT_EQ(r.Proxy, adresse);
  EXPECT_NE(proxy.Journal().find("page.txt"), std::string::npos);
}

TEST(SessionsClientsHttp, UnScriptDeConfigurationChoisitLeProxyParRequete) {
  TPairs p;
  TTinyproxyEssai proxy;
  TDossierTemporaire d;
  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  struct TCas {
    const char16_t* Script;  // what the discovery answers, nullptr: it fails
    bool ParLeProxy;
  } const cas[] = {{u"PAC-PROXY", true}, {u"PAC-DIRECT", false}, {u"PAC-ECHEC", false}};
  std::atomic<int> decouvertes{0};
  TDecouvreurProxy decouvreur = [&](const String& AUrlConfig, const String& AUrl, int64_t, String& AProxies, String&) {
    ++decouvertes;
    EXPECT_EQ(AUrl.substr(0, 17), u"http://127.0.0.1:");
    if (AUrlConfig == u"http://pac/PAC-ECHEC") throw Exception(u"script hostile");
    AProxies = AUrlConfig == u"http://pac/PAC-PROXY" ? adresse + u"; " : String();
    return true;
  };
  TRef<TSessionsClientsHttp> s =
      Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme(), decouvreur);
  ASSERT_TRUE(s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig));
  for (const TCas& c : cas) {
    // The previous discovery changed the known proxies: the copy catches up first.
    s->VerifierChangementConfig(false);
    ASSERT_TRUE(s->SetUrlConfigProxies(String(u"http://pac/") + c.Script));
    ASSERT_EQ(s->GetUrlConfigProxies(), String(u"http://pac/") + c.Script);
    const TReponse r = Obtenir(s->GetSession(), p.Nginx->Port(), u"/page.txt");
    EXPECT_EQ(r.Statut, u"200") << ChaineVersUtf8(c.Script);
    EXPECT_EQ(r.Proxy, c.ParLeProxy ? adresse : String()) << ChaineVersUtf8(c.Script);
  }
  EXPECT_EQ(decouvertes, 3);
  // What was found is offered, not put in force.
  s->VerifierChangementConfig(false);
  const std::vector<String> connus = s->GetTabProxiesConnus();
  EXPECT_NE(std::find(connus.begin(), connus.end(), adresse), connus.end());
  EXPECT_EQ(s->GetGenreConfigProxy(), TypeGenreConfigProxyClientsHttp::gcpUrlConfig);
  EXPECT_EQ(s->GetProxyHttpQuorlin(), u"");
}

TEST(SessionsClientsHttp, UnProxyQuiDemandeDesIdentifiants) {
  TPairs p;
  TTinyproxyEssai proxy("moi", "secret");
  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  {
    // A service has nobody to ask: the request ends with the proxy's 407.
    TDossierTemporaire d;
    TRef<TSessionsClientsHttp> s = Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme());
    s->SetProxyHttpQuorlin(adresse);
    s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
    EXPECT_EQ(Obtenir(s->GetSession(), p.Nginx->Port(), u"/page.txt").Statut, u"407");
  }
  {
    TDossierTemporaire d;
    TRef<TSessionsAvecIdentifiants> s =
        Nouveau<TSessionsAvecIdentifiants>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme(), TDecouvreurProxy());
    s->SetProxyHttpQuorlin(adresse);
    s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
    EXPECT_EQ(Obtenir(s->GetSession(), p.Nginx->Port(), u"/page.txt").Statut, u"200");
    EXPECT_EQ(s->GetTabProxiesAvecInfoAuth(), std::vector<String>{adresse});
    // Stored: the next request does not ask again.
    EXPECT_EQ(Obtenir(s->GetSession(), p.Nginx->Port(), u"/page.txt").Statut, u"200");
    EXPECT_EQ(s->Demandes, 1);
  }
}

} // namespace SessionsClientsHttpTest

namespace SessionsClientsHttpTest {

// The machine's discovery, with scripts served on the loopback.
TEST(SessionsClientsHttp, UnVraiScriptDeConfigurationEtUnScriptHostile) {
  TPairs p;
  TTinyproxyEssai proxy;
  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  Ecrire(p.Racine.Chemin() / "proxy.pac",
         "function FindProxyForURL(url, host) { return \"PROXY " + ChaineVersUtf8(adresse) + "; DIRECT\"; }\n");
  Ecrire(p.Racine.Chemin() / "direct.pac", "function FindProxyForURL(url, host) { return \"DIRECT\"; }\n");
  Ecrire(p.Racine.Chemin() / "boucle.pac", "function FindProxyForURL(url, host) { for (;;) {} }\n");
  Ecrire(p.Racine.Chemin() / "memoire.pac",
         "function FindProxyForURL(url, host) { var a = []; for (;;) a.push(new Array(1e6).join('x')); }\n");
  const String base = u"http://127.0.0.1:" + IntToStr(p.Nginx->Port()) + u"/";
  TDossierTemporaire d;
  TRef<TSessionsClientsHttp> s = Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme());
  ASSERT_TRUE(s->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig));
  struct TCas {
    const char16_t* Script;
    bool ParLeProxy;
  } const cas[] = {{u"proxy.pac", true}, {u"direct.pac", false}, {u"boucle.pac", false}, {u"memoire.pac", false}};
  for (const TCas& c : cas) {
    s->VerifierChangementConfig(false);
    ASSERT_TRUE(s->SetUrlConfigProxies(base + c.Script));
    const TReponse r = Obtenir(s->GetSession(), p.Nginx->Port(), u"/page.txt");
    EXPECT_EQ(r.Statut, u"200") << ChaineVersUtf8(c.Script);
    EXPECT_EQ(r.Proxy, c.ParLeProxy ? adresse : String()) << ChaineVersUtf8(c.Script);
  }
  EXPECT_NE(proxy.Journal().find("page.txt"), std::string::npos);
  s->VerifierChangementConfig(false);
  const std::vector<String> connus = s->GetTabProxiesConnus();
  EXPECT_NE(std::find(connus.begin(), connus.end(), adresse), connus.end());
}

} // namespace SessionsClientsHttpTest

namespace SessionsClientsHttpTest {

TEST(SessionsClientsHttp, UnFichierModifieALaMainReconfigureLesSessions) {
  TPairs p;
  TTinyproxyEssai proxy;
  TDossierTemporaire d;
  TRef<TSessionsClientsHttp> s = Nouveau<TSessionsClientsHttp>(d.CheminChaine() + u"/", u"Essai", SansProxySysteme());
  TRef<TAbonneEssai> abonne = Nouveau<TAbonneEssai>();
  s->Abonner(abonne.Get());
  TSessionClientsHttp* session = s->GetSession();
  ASSERT_EQ(Obtenir(session, p.Nginx->Port(), u"/page.txt").Proxy, u"");

  // Another process puts a proxy in force.
  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  TypeConfigClientsHttp autre;
  LireFichierConfigClientsHttp(s->ThreadConfig()->CheminFichier(), autre);
  autre.SetProxyHttpQuorlin(adresse);
  autre.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  EcrireFichierConfigClientsHttp(s->ThreadConfig()->CheminFichier(), autre);

  // The next request sees it.
  String par;
  for (int i = 0; i < 500 && par.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    par = Obtenir(session, p.Nginx->Port(), u"/page.txt").Proxy;
  }
  EXPECT_EQ(par, adresse);
  EXPECT_GE(abonne->Appels, 1);
  EXPECT_EQ(s->GetProxyHttpQuorlin(), adresse);
}

} // namespace SessionsClientsHttpTest
