#include "platform/pac/AidesPac.h"
#include "platform/pac/DecouverteProxy.h"
#include "platform/pac/MoteurPac.h"
#include "platform/pac/ReponsePac.h"

#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace PacTest {

namespace {

// Names of the tests resolved without the network.
std::vector<std::string> ResoudreEssai(const std::string& AHote) {
  static const std::map<std::string, std::vector<std::string>> noms = {
      {"intra.exemple.test", {"10.1.2.3"}},
      {"double.exemple.test", {"2001:db8::5", "192.168.7.9"}},
      {"wpad.b.exemple.test", {"127.0.0.1"}},
  };
  auto it = noms.find(AHote);
  return it == noms.end() ? std::vector<std::string>() : it->second;
}

TAidesPac AidesEssai() {
  TAidesPac aides;
  aides.Resolveur = ResoudreEssai;
  aides.AdressesLocales = [] { return std::vector<std::string>{"fe80::1:2", "172.16.4.20"}; };
  aides.Horloge = [] {
    // Wednesday 14 May 2025, 09:30:15 local, 07:30:15 universal.
    TypeInstantPac t;
    t.Local.tm_year = 125, t.Local.tm_mon = 4, t.Local.tm_mday = 14, t.Local.tm_wday = 3;
    t.Local.tm_hour = 9, t.Local.tm_min = 30, t.Local.tm_sec = 15;
    t.Gmt = t.Local;
    t.Gmt.tm_hour = 7;
    return t;
  };
  return aides;
}

// A second is short enough for the tests and long enough that a loaded
// machine does not cut a run by time before its own failure shows.
TypeLimitesPac LimitesEssai() {
  TypeLimitesPac limites;
  limites.Duree = std::chrono::milliseconds(1000);
  limites.Memoire = 8u << 20;
  return limites;
}

// The script's answer, or "!" followed by the failure's message.
std::string Evaluer(TMoteurPac& AMoteur, const std::string& AUrl, const std::string& AHote) {
  try {
    return AMoteur.TrouverProxy(AUrl, AHote);
  } catch (const EExceptionPac& e) {
    return "!" + U8(e.Message());
  }
}

TEST(ReponsePac, SeulesLesEntreesBienFormeesSontRetenues) {
  using E = std::vector<TypeEntreeReponsePac>;
  struct {
    const char* Reponse;
    E Attendu;
  } cas[] = {
      {"PROXY 127.0.0.1:3128; DIRECT", {{false, u"127.0.0.1:3128"}, {true, {}}}},
      {"  proxy a.exemple.test:8080 ;;PROXY [2001:db8::1]:80;direct ", {{false, u"a.exemple.test:8080"}, {false, u"[2001:db8::1]:80"}, {true, {}}}},
      {"DIRECT", {{true, {}}}},
      {"SOCKS s:1080; HTTPS h:443; PROXY sans-port; PROXY h:0; PROXY h:65536; PROXY h:8x", {}},
      {"PROXY a:1 b:2; PROXY a:1:2x; PROXY -a:1; PROXY a/b:1; DIRECTS", {}},
      {"PROXY ok:1; n'importe quoi", {{false, u"ok:1"}}},
      {"", {}},
  };
  for (const auto& c : cas) EXPECT_EQ(AnalyserReponsePac(c.Reponse), c.Attendu) << c.Reponse;
  EXPECT_EQ(ListeProxiesReponsePac(AnalyserReponsePac("PROXY a:1; DIRECT; PROXY b:2")), u"a:1;b:2");
  EXPECT_EQ(ListeProxiesReponsePac(AnalyserReponsePac("DIRECT")), u"");
}

TEST(AidesPac, NomsEtMotifs) {
  struct {
    const char* Texte;
    const char* Motif;
    bool Attendu;
  } motifs[] = {
      {"http://www.exemple.test/x", "*.exemple.test/*", true},
      {"www.exemple.test", "*.exemple.test", true},
      {"exemple.test", "*.exemple.test", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
      {"", "*", true},
      {"x", "", false},
  };
  for (const auto& m : motifs) EXPECT_EQ(TAidesPac::ShExpMatch(m.Texte, m.Motif), m.Attendu) << m.Texte << " " << m.Motif;

  EXPECT_TRUE(TAidesPac::IsPlainHostName("intranet"));
  EXPECT_FALSE(TAidesPac::IsPlainHostName("intra.net"));
  EXPECT_TRUE(TAidesPac::DnsDomainIs("www.Exemple.test", ".exemple.test"));
  EXPECT_FALSE(TAidesPac::DnsDomainIs("www.autre.test", ".exemple.test"));
  EXPECT_FALSE(TAidesPac::DnsDomainIs("www", ""));
  EXPECT_TRUE(TAidesPac::LocalHostOrDomainIs("www.exemple.test", "www.exemple.test"));
  EXPECT_TRUE(TAidesPac::LocalHostOrDomainIs("www", "www.exemple.test"));
  EXPECT_FALSE(TAidesPac::LocalHostOrDomainIs("www.autre.test", "www.exemple.test"));
  EXPECT_FALSE(TAidesPac::LocalHostOrDomainIs("ww", "www.exemple.test"));
  EXPECT_EQ(TAidesPac::DnsDomainLevels("www"), 0);
  EXPECT_EQ(TAidesPac::DnsDomainLevels("a.b.c"), 2);
}

TEST(AidesPac, AdressesEtReseaux) {
  TAidesPac aides = AidesEssai();
  EXPECT_EQ(aides.DnsResolve("intra.exemple.test"), "10.1.2.3");
  EXPECT_EQ(aides.DnsResolve("double.exemple.test"), "192.168.7.9");  // IPv4 only
  EXPECT_EQ(aides.DnsResolve("inconnu.test"), "");
  EXPECT_EQ(aides.DnsResolve("10.9.8.7"), "10.9.8.7");
  EXPECT_EQ(aides.DnsResolveEx("double.exemple.test"), "2001:db8::5;192.168.7.9");
  EXPECT_TRUE(aides.IsResolvable("intra.exemple.test"));
  EXPECT_FALSE(aides.IsResolvable("inconnu.test"));
  EXPECT_EQ(aides.MyIpAddress(), "172.16.4.20");
  EXPECT_EQ(aides.MyIpAddressEx(), "fe80::1:2;172.16.4.20");
  struct {
    const char* Hote;
    const char* Motif;
    const char* Masque;
    bool Attendu;
  } reseaux[] = {
      {"intra.exemple.test", "10.0.0.0", "255.0.0.0", true},
      {"intra.exemple.test", "10.1.3.0", "255.255.255.0", false},
      {"192.168.7.200", "192.168.7.0", "255.255.255.0", true},
      {"inconnu.test", "0.0.0.0", "0.0.0.0", false},
      {"10.1.2.3", "10.0.0.0", "pas-un-masque", false},
  };
  for (const auto& r : reseaux) EXPECT_EQ(aides.IsInNet(r.Hote, r.Motif, r.Masque), r.Attendu) << r.Hote << " " << r.Motif;
  EXPECT_TRUE(TAidesPac::IsInNetEx("198.95.12.1", "198.95.0.0/16"));
  EXPECT_FALSE(TAidesPac::IsInNetEx("198.96.12.1", "198.95.0.0/16"));
  EXPECT_TRUE(TAidesPac::IsInNetEx("2001:db8::5", "2001:db8::/32"));
  EXPECT_FALSE(TAidesPac::IsInNetEx("2001:db9::5", "2001:db8::/32"));
  EXPECT_FALSE(TAidesPac::IsInNetEx("10.0.0.1", "10.0.0.0/33"));

  auto locales = ResoudreNomBorne("localhost");  // the system's, from /etc/hosts
  EXPECT_NE(std::find(locales.begin(), locales.end(), "127.0.0.1"), locales.end());
}

TEST(AidesPac, JoursDatesEtHeures) {
  TAidesPac aides = AidesEssai();  // Wednesday 14 May 2025, 09:30:15 (07:30:15 GMT)
  using A = TAidesPac::TypeArgument;
  auto n = [](double v) { return A{true, v, {}}; };
  auto t = [](const char* s) { return A{false, 0, s}; };
  struct {
    const char* Nom;
    bool (TAidesPac::*Fonction)(const std::vector<A>&) const;
    std::vector<A> Args;
    bool Attendu;
  } cas[] = {
      {"jour seul", &TAidesPac::WeekdayRange, {t("WED")}, true},
      {"semaine", &TAidesPac::WeekdayRange, {t("MON"), t("FRI")}, true},
      {"fin de semaine enroulee", &TAidesPac::WeekdayRange, {t("SAT"), t("TUE")}, false},
      {"jour inconnu", &TAidesPac::WeekdayRange, {t("XYZ")}, false},
      {"jour", &TAidesPac::DateRange, {n(14)}, true},
      {"mois", &TAidesPac::DateRange, {t("MAY")}, true},
      {"annee", &TAidesPac::DateRange, {n(2024)}, false},
      {"mois enroules", &TAidesPac::DateRange, {t("NOV"), t("FEB")}, false},
      {"jours et mois", &TAidesPac::DateRange, {n(1), t("MAY"), n(15), t("MAY")}, true},
      {"date complete", &TAidesPac::DateRange, {n(15), t("MAY"), n(2025), n(1), t("JUN"), n(2025)}, false},
      {"heure", &TAidesPac::TimeRange, {n(9)}, true},
      {"heure GMT", &TAidesPac::TimeRange, {n(9), t("GMT")}, false},
      {"heures", &TAidesPac::TimeRange, {n(8), n(10)}, true},
      {"fin exclue", &TAidesPac::TimeRange, {n(7), n(9)}, false},
      {"minutes", &TAidesPac::TimeRange, {n(9), n(31), n(17), n(0)}, false},
      {"nuit enroulee", &TAidesPac::TimeRange, {n(22), n(0), n(9), n(45)}, true},
      {"secondes", &TAidesPac::TimeRange, {n(9), n(30), n(0), n(9), n(30), n(15)}, true},
      {"arguments en trop", &TAidesPac::TimeRange, {n(1), n(2), n(3)}, false},
  };
  for (const auto& c : cas) EXPECT_EQ((aides.*c.Fonction)(c.Args), c.Attendu) << c.Nom;
}

TEST(MoteurPac, LeScriptUtiliseLesAides) {
  TMoteurPac moteur(R"(
    function FindProxyForURL(url, host) {
      if (isPlainHostName(host) || dnsDomainIs(host, ".local")) return "DIRECT";
      if (isInNet(dnsResolve(host), "10.0.0.0", "255.0.0.0")) return "PROXY interne:3128";
      if (shExpMatch(url, "https://*")) return "PROXY " + myIpAddress() + ":8443; DIRECT";
      if (dnsResolve(host) === null) return "PROXY inconnu:" + dnsDomainLevels(host);
      return "PROXY defaut:80";
    })", AidesEssai(), LimitesEssai());
  EXPECT_EQ(Evaluer(moteur, "http://serveur/", "serveur"), "DIRECT");
  EXPECT_EQ(Evaluer(moteur, "http://intra.exemple.test/", "intra.exemple.test"), "PROXY interne:3128");
  EXPECT_EQ(Evaluer(moteur, "https://a.test/", "a.test"), "PROXY 172.16.4.20:8443; DIRECT");
  EXPECT_EQ(Evaluer(moteur, "http://x.y.test/", "x.y.test"), "PROXY inconnu:2");
  EXPECT_EQ(Evaluer(moteur, "http://double.exemple.test/", "double.exemple.test"), "PROXY defaut:80");
}

// Each hostile script fails its own run within its bound, and the engine
// answers the next request as if nothing had happened.
TEST(MoteurPac, UnScriptHostileNEchoueQueSaPropreEvaluation) {
  struct {
    const char* Nom;
    const char* Corps;
    const char* Erreur;
  } cas[] = {
      {"boucle sans fin", "while (true) {}", "durée maximale"},
      {"boucle qui rattrape les erreurs", "for (;;) { try { shExpMatch(url, '*'); new Array(1e6); } catch (e) {} }",
       "maximale"},
      {"boucle sur les dates", "for (;;) { new Date().getHours(); timeRange(1, 2); }", "durée maximale"},
      {"allocation enorme", "var t = []; for (;;) t.push(new Uint8Array(1 << 20));", "mémoire maximale"},
      {"chaine geante", "var s = 'x'; for (;;) s = s + s;", "mémoire maximale"},
      {"recursion", "function f() { return f() + 1; } return f();", "Erreur du script"},
      {"reponse non textuelle", "return { toString: function () { for (;;) {} } };", "pas un texte"},
      {"erreur au message sans fin", "throw { toString: function () { for (;;) {} } };", "maximale"},
  };
  for (const auto& c : cas) {
    std::string script = std::string("function FindProxyForURL(url, host) {\n  if (host === 'hostile') {") +
                         c.Corps + "}\n  return 'PROXY sain:' + host.length;\n}";
    TMoteurPac moteur(script, AidesEssai(), LimitesEssai());
    const auto debut = std::chrono::steady_clock::now();
    std::string reponse = Evaluer(moteur, "http://hostile/", "hostile");
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(15)) << c.Nom;
    EXPECT_EQ(reponse.substr(0, 1), "!") << c.Nom << ": " << reponse;
    EXPECT_NE(reponse.find(c.Erreur), std::string::npos) << c.Nom << ": " << reponse;
    EXPECT_EQ(Evaluer(moteur, "http://abc/", "abc"), "PROXY sain:3") << c.Nom;
  }
}

// A lookup cannot be interrupted; once it made the run late, the script gets
// an error from every helper instead of starting another.
TEST(MoteurPac, UneResolutionLenteArreteLeScriptApresElle) {
  std::atomic<int> resolutions{0};
  TAidesPac aides = AidesEssai();
  aides.Resolveur = [&](const std::string&) {
    ++resolutions;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return std::vector<std::string>{"10.0.0.1"};
  };
  TMoteurPac moteur("function FindProxyForURL(u, h) { for (;;) { try { dnsResolve(h); } catch (e) {} } }", aides,
                    LimitesEssai());
  EXPECT_NE(Evaluer(moteur, "http://a/", "a").find("durée maximale"), std::string::npos);
  EXPECT_EQ(resolutions, 1);
}

TEST(MoteurPac, UnScriptQuiNeSeChargePasEstRefuse) {
  // Only the endless loop keeps the short delay: on a loaded machine the
  // others must not be cut by time before their own failure shows.
  struct {
    const char* Script;
    const char* Erreur;
    int DureeMs;
  } cas[] = {
      {"function FindProxyForURL(url, host) {", "Erreur du script", 30000},
      {"while (true) {}", "durée maximale", 1000},
      {"var a = []; for (;;) a.push(new Uint8Array(1 << 20));", "mémoire maximale", 30000},
  };
  for (const auto& c : cas) {
    try {
      TypeLimitesPac limites = LimitesEssai();
      limites.Duree = std::chrono::milliseconds(c.DureeMs);
      TMoteurPac moteur(c.Script, AidesEssai(), limites);
      ADD_FAILURE() << c.Script;
    } catch (const EExceptionPac& e) {
      EXPECT_NE(U8(e.Message()).find(c.Erreur), std::string::npos) << U8(e.Message());
    }
  }
  TMoteurPac sansFonction("var x = 1;", AidesEssai(), LimitesEssai());
  EXPECT_NE(Evaluer(sansFonction, "http://a/", "a").find("Erreur du script"), std::string::npos);
}

// Hostile scripts run on several threads at once stay within their own bounds.
TEST(MoteurPac, DesEvaluationsSimultaneesRestentBornees) {
  std::vector<std::thread> fils;
  std::atomic<int> echecs{0}, sains{0};
  for (int i = 0; i < 4; ++i)
    fils.emplace_back([&] {
      TMoteurPac moteur("function FindProxyForURL(u, h) { if (h == 'x') for (;;) {} return 'DIRECT'; }", AidesEssai(),
                        LimitesEssai());
      for (int j = 0; j < 3; ++j) {
        if (Evaluer(moteur, "http://x/", "x")[0] == '!') ++echecs;
        if (Evaluer(moteur, "http://y/", "y") == "DIRECT") ++sains;
      }
    });
  for (auto& f : fils) f.join();
  EXPECT_EQ(echecs, 12);
  EXPECT_EQ(sains, 12);
}

TEST(DecouverteProxy, CandidatsWpadDuDomaine) {
  using V = std::vector<String>;
  struct {
    const char16_t* Domaine;
    V Attendu;
  } cas[] = {
      {u"a.b.Exemple.test.", {u"http://wpad.a.b.exemple.test/wpad.dat", u"http://wpad.b.exemple.test/wpad.dat",
                              u"http://wpad.exemple.test/wpad.dat"}},
      {u"exemple.test", {u"http://wpad.exemple.test/wpad.dat"}},
      {u"test", {}},
      {u"", {}},
      {u"a/b.exemple.test", {}},
      {u"a..test", {}},
  };
  for (const auto& c : cas) EXPECT_EQ(TDecouverteProxy::CandidatsWpad(c.Domaine), c.Attendu) << U8(c.Domaine);
}

// python3's http.server serving a folder on 127.0.0.1.
class TServeurFichiersEssai {
public:
  explicit TServeurFichiersEssai(const fs::path& ADossier)
      : FPort(PortLibre()),
        FProcessus({ProgrammeRequis("python3", "python3"), "-m", "http.server", std::to_string(FPort), "--bind",
                    "127.0.0.1", "--directory", ADossier.string()},
                   ADossier.parent_path() / (ADossier.filename().string() + ".journal")) {
    if (!AttendrePort(FPort)) throw std::runtime_error("python3 http.server did not start");
  }
  int Port() const { return FPort; }
  String Url(const std::string& AChemin) const {
    return Utf8VersChaine("http://127.0.0.1:" + std::to_string(FPort) + AChemin);
  }

private:
  int FPort;
  TProcessus FProcessus;
};

struct DecouverteProxyServeur : ::testing::Test {
  TDossier Racine{"pac"};
  fs::path Dossier = Racine.Chemin() / "www";
  std::chrono::steady_clock::time_point Maintenant = std::chrono::steady_clock::now();
  void SetUp() override { fs::create_directories(Dossier); }
  TypeOptionsDecouverteProxy Options() {
    TypeOptionsDecouverteProxy options;
    options.Aides = AidesEssai();
    options.Limites = LimitesEssai();
    options.Horloge = [this] { return Maintenant; };
    return options;
  }
};

TEST_F(DecouverteProxyServeur, ScriptTelechargeEvalueEtConserveParRevision) {
  Ecrire(Dossier / "proxy.pac",
         "function FindProxyForURL(url, host) { return host == 'direct.test' ? 'DIRECT' : 'PROXY 127.0.0.1:3128; DIRECT'; }");
  TServeurFichiersEssai serveur(Dossier);
  TDecouverteProxy decouverte(Options());
  const String urlPac = serveur.Url("/proxy.pac");

  auto r = decouverte.Decouvrir(urlPac, u"http://www.exemple.test/page", 1);
  EXPECT_TRUE(r.Succes);
  EXPECT_EQ(r.Proxies, u"127.0.0.1:3128");
  EXPECT_EQ(r.Traces, u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique " + urlPac +
                          u"\r\nAdresse évaluée : http://www.exemple.test/page\r\nServeurs proxy obtenus : 127.0.0.1:3128\r\n");
  // Credentials written in the address are never traced.
  const String avecSecret = u"http://moi:secret@127.0.0.1:" + IntToStr(serveur.Port()) + u"/proxy.pac";
  auto secret = decouverte.Decouvrir(avecSecret, u"http://a.test/", 1);
  EXPECT_TRUE(secret.Succes) << U8(secret.Traces);
  EXPECT_EQ(secret.Traces.find(u"secret"), String::npos) << U8(secret.Traces);
  EXPECT_NE(secret.Traces.find(urlPac), String::npos) << U8(secret.Traces);
  auto direct = decouverte.Decouvrir(urlPac, u"http://direct.test/", 1);
  EXPECT_TRUE(direct.Succes);
  EXPECT_EQ(direct.Proxies, u"");

  // Kept for the same revision; a new revision or ten minutes later fetches it again.
  fs::remove(Dossier / "proxy.pac");
  EXPECT_TRUE(decouverte.Decouvrir(urlPac, u"http://a.test/", 1).Succes);
  auto autreRevision = decouverte.Decouvrir(urlPac, u"http://a.test/", 2);
  EXPECT_FALSE(autreRevision.Succes);
  EXPECT_NE(autreRevision.Traces.find(u"404"), String::npos) << U8(autreRevision.Traces);
  Maintenant += std::chrono::minutes(10);
  EXPECT_FALSE(decouverte.Decouvrir(urlPac, u"http://a.test/", 1).Succes);
}

TEST_F(DecouverteProxyServeur, EchecsDeDecouverte) {
  Ecrire(Dossier / "boucle.pac", "function FindProxyForURL(u, h) { for (;;) {} }");
  Ecrire(Dossier / "socks.pac", "function FindProxyForURL(u, h) { return 'SOCKS s:1080'; }");
  Ecrire(Dossier / "gros.pac", std::string(TailleMaxScriptPac + 1, ' '));
  TServeurFichiersEssai serveur(Dossier);
  TDecouverteProxy decouverte(Options());
  struct {
    String UrlConfig;
    const char16_t* Trace;
  } cas[] = {
      {serveur.Url("/boucle.pac"), u"a dépassé sa durée maximale"},
      {serveur.Url("/socks.pac"), u"SOCKS s:1080"},
      {serveur.Url("/gros.pac"), u"n'a pas pu être téléchargé"},
      {serveur.Url("/absent.pac"), u"404"},
      {u"file:///etc/passwd", u"seules les adresses http et https"},
  };
  for (const auto& c : cas) {
    auto r = decouverte.Decouvrir(c.UrlConfig, u"http://a.test/", 1);
    EXPECT_FALSE(r.Succes) << U8(c.UrlConfig);
    EXPECT_EQ(r.Proxies, u"");
    EXPECT_NE(r.Traces.find(c.Trace), String::npos) << U8(r.Traces);
  }
}

TEST_F(DecouverteProxyServeur, WpadParLeDomaineDeLaMachine) {
  Ecrire(Dossier / "wpad.dat", "function FindProxyForURL(u, h) { return 'PROXY mandataire.test:8080'; }");
  TServeurFichiersEssai serveur(Dossier);
  auto options = Options();
  options.DomaineMachine = u"a.b.exemple.test";
  options.PortWpad = static_cast<uint16_t>(serveur.Port());
  TDecouverteProxy decouverte(options);
  auto r = decouverte.Decouvrir(u"", u"http://www.exemple.test/", 1);
  EXPECT_TRUE(r.Succes) << U8(r.Traces);
  EXPECT_EQ(r.Proxies, u"mandataire.test:8080");
  EXPECT_EQ(r.Traces.rfind(u"Appel au service AutoProxy en mode automatique\r\nAdresse évaluée : ", 0), 0u);

  options.DomaineMachine = u"ailleurs.test";
  auto absent = TDecouverteProxy(options).Decouvrir(u"", u"http://www.exemple.test/", 1);
  EXPECT_FALSE(absent.Succes);
  EXPECT_NE(absent.Traces.find(u"Aucun script de configuration automatique n'a été trouvé"), String::npos)
      << U8(absent.Traces);
}

} // namespace

} // namespace PacTest
