#include "security/ResultatsTestsConfigClientsHttp.h"
#include "security/TraitementsDecouverteProxy.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

void Profil(const fs::path& ADossier, const std::string& ANom, const std::string& APrefs) {
  fs::create_directories(ADossier / ANom);
  Pairs::Ecrire(ADossier / ANom / "prefs.js", APrefs);
}

std::string Prefs(std::initializer_list<std::pair<const char*, const char*>> AValeurs) {
  std::string s = "// Mozilla User Preferences\n";
  for (const auto& [cle, valeur] : AValeurs) s += std::string("user_pref(\"") + cle + "\", " + valeur + ");\n";
  return s;
}

} // namespace

TEST(TraitementsDecouverteProxy, ExtraireEntreMovesOnlyOnSuccess) {
  const String texte = u"a[1]b[2]c[3";
  size_t position = 0;
  EXPECT_EQ(ExtraireEntre(texte, u"[", u"]", position), u"1");
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(ExtraireEntre(texte, u"[", u"]", position), u"2");
  EXPECT_EQ(ExtraireEntre(texte, u"[", u"]", position), u"");  // no end marker
  EXPECT_EQ(position, 8u);
  EXPECT_EQ(ExtraireEntre(texte, u"{", u"}", position), u"");
  EXPECT_EQ(position, 8u);
}

TEST(TraitementsDecouverteProxy, FirefoxProfilesAndTheEnvironmentFillTheKnownListsOnce) {
  TDossierTemporaire dossier;
  const fs::path profils = dossier.Chemin() / "firefox";
  Profil(profils, "a.default", Prefs({{"network.proxy.autoconfig_url", "\"http://pac.lycee.test/proxy.pac\""},
                                      {"network.proxy.http", "\"proxy.lycee.test\""},
                                      {"network.proxy.http_port", "3128"},
                                      {"network.proxy.no_proxies_on", "\"intranet.lycee.test, localhost\""},
                                      {"network.proxy.ssl", "\"sans-port.lycee.test\""}}));
  // Written out of order: the key searched after a later one is not found.
  Profil(profils, "b.desordre", Prefs({{"network.proxy.ssl_port", "8443"},
                                       {"network.proxy.ssl", "\"tardif.lycee.test\""},
                                       {"network.proxy.http", "\"autre.lycee.test\""},
                                       {"network.proxy.http_port", "8080"}}));
  Profil(profils, "c.vide", "");
  fs::create_directories(profils / "d.sans-prefs");
  TypeConfigClientsHttp config;
  const auto lireSysteme = [] {
    return TypeInfoProxyHttp{3, u"http=proxy.lycee.test:3128;https=ssl.lycee.test:443", u"localhost;*.local"};
  };
  TRef<TTraitementRechercheParamProxyNavigateurs> t(
      Nouveau<TTraitementRechercheParamProxyNavigateurs>(nullptr, U(profils.string()), lireSysteme));
  const int32_t revision = config.FRevision;
  t->Traiter(config);
  EXPECT_TRUE(t->EstAcheve());
  EXPECT_EQ(config.FTabProxiesConnus,
            (std::vector<String>{u"autre.lycee.test:8080", u"proxy.lycee.test:3128", u"ssl.lycee.test:443"}));
  EXPECT_EQ(config.FTabExceptionsProxiesConnues, (std::vector<String>{u"*.local", u"intranet.lycee.test", u"localhost"}));
  EXPECT_EQ(config.FTabUrlConfigProxiesConnues, (std::vector<String>{u"http://pac.lycee.test/proxy.pac"}));
  EXPECT_TRUE(config.FUrlConfigProxies.empty());
  // One revision per entry added: the proxy found twice counts once.
  EXPECT_EQ(config.FRevision - revision, 7);
}

TEST(TraitementsDecouverteProxy, AMissingProfileFolderStillFinishes) {
  TypeConfigClientsHttp config;
  TRef<TTraitementRechercheParamProxyNavigateurs> t(Nouveau<TTraitementRechercheParamProxyNavigateurs>(
      nullptr, u"/nonexistent/firefox", [] { return TypeInfoProxyHttp{1, {}, {}}; }));
  t->Traiter(config);
  EXPECT_TRUE(t->EstAcheve());
  EXPECT_TRUE(config.FTabProxiesConnus.empty());
}

TEST(TraitementsDecouverteProxy, WpadFindsTheMostSpecificNameByDnsAndOnlyAddsItToTheKnownAddresses) {
  std::vector<std::string> demandes;
  std::mutex verrou;
  auto resolveur = [&](const std::string& ANom) {
    std::lock_guard<std::mutex> v(verrou);
    demandes.push_back(ANom);
    return ANom == "wpad.academie.test" ? std::vector<std::string>{"127.0.0.1"} : std::vector<std::string>{};
  };
  TypeConfigClientsHttp config;
  config.SetUrlConfigProxies(String());
  TRef<TTraitementWpad> dhcp(Nouveau<TTraitementWpad>(nullptr, nullptr, CibleWpadDhcp, resolveur, u"lycee.academie.test"));
  TRef<TTraitementWpad> dns(Nouveau<TTraitementWpad>(nullptr, nullptr, CibleWpadDns, resolveur, u"lycee.academie.test"));
  for (int i = 0; i < 500 && !(dhcp->EstAcheve() && dns->EstAcheve()); ++i) {
    dhcp->Traiter(config);
    dns->Traiter(config);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(dhcp->EstAcheve() && dns->EstAcheve());
  EXPECT_EQ(config.FTabUrlConfigProxiesConnues, (std::vector<String>{u"http://wpad.academie.test/wpad.dat"}));
  EXPECT_TRUE(config.FUrlConfigProxies.empty());
  EXPECT_EQ(demandes, (std::vector<std::string>{"wpad.lycee.academie.test", "wpad.academie.test"}));
}

TEST(TraitementsDecouverteProxy, QuestionsAskedOfTestResults) {
  using E = TypeEtatTestConfigClientsHttp;
  struct TCas {
    TypeTabResultatsTestsConfigClientsHttp Resultats;
    bool Echec, HttpsAbouti;
  } cas[] = {
      {{{u"http://a.test/", E::etcSucces, {}, {}, {}}}, false, false},
      {{{u"HTTPS://b.test/", E::etcErreurServeur, {}, {}, {}}}, false, true},
      {{{u"https://b.test/", E::etcAuthProxyNecessaire, {}, {}, {}}, {u"http://a.test/", E::etcSucces, {}, {}, {}}}, true, false},
      {{{u"https://b.test/", E::etcErreurComm, {}, {}, {}}, {u"https://c.test/", E::etcSucces, {}, {}, {}}}, true, true},
      {{}, false, false},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(AuMoinsUnTestEnEchec(c.Resultats), c.Echec);
    EXPECT_EQ(AuMoinsUnTestHttpsAbouti(c.Resultats), c.HttpsAbouti);
  }
  TypeResultatTestConfigClientsHttp trouve;
  EXPECT_TRUE(ChercherResultatTestParUrl(cas[3].Resultats, u"HTTPS://C.TEST/", trouve));
  EXPECT_EQ(trouve.Etat, E::etcSucces);
  EXPECT_FALSE(ChercherResultatTestParUrl(cas[3].Resultats, u"https://d.test/", trouve));
  EXPECT_EQ(LibellesEtatsTestsConfigClientsHttp()[0], u"Échec");
  EXPECT_EQ(LibellesEtatsTestsConfigClientsHttp()[3], u"Succès");
  EXPECT_EQ(FormaterLibelle(u"Proxy"), u"Proxy :");
}
