// The browser console's pages driven through the running controller: the
// controller started once for a test file with its HTTPS site, its first
// super-administrator made by the hosting operator on the loopback and let
// into the console, SOAP calls to seed what a page shows, and the pages'
// scenarios (webconsole/site/tests/scenarios/<name>.js, Node with
// playwright-core over Debian's Chromium) run against it.
//
//   class ConsolePagesUtilisateurs : public ConsolePagesEssai::TConsolePagesEssai {};
//   TEST_F(ConsolePagesUtilisateurs, LaListe) {
//     Soap("GestionUtilisateurs", "CreerUtilisateur", "<t:AIDConnexion>…");
//     const TSortie s = Scenario("utilisateurs", {"--desactiver=p.durand"});
//     EXPECT_EQ(s.Statut, 0) << s.Texte;
//   }
//
// A scenario prints one line per fact it checked and "FIN"; it fails (exit
// status 1, lines "echec …") on a failed check and on any console error,
// page error, failed request or HTTP status >= 400 it did not declare.  Its
// screenshots go to the build tree's Testing/Captures folder.
#pragma once

#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace ConsolePagesEssai {

using namespace Quorlin;
using namespace ControleurEssai;
using SiteControleurEssai::Executer;
using SiteControleurEssai::TReponseCurl;
using SiteControleurEssai::TSortie;
namespace Pairs = QuorlinTest::Pairs;

// The first super-administrator, whose login the scenarios make.
inline constexpr char KLoginSPR[] = "spr.essai";
inline constexpr char KMotDePasseSPR[] = "Console-Essai-2024!";

inline fs::path SourcesConsolePages() { return fs::path(QUORLIN_SOURCES); }
inline fs::path CapturesConsolePages() { return fs::path(QUORLIN_CAPTURES); }

// The text of the first element ANom of a SOAP answer ("" when absent).
inline std::string ValeurSoapEssai(const std::string& ACorps, const std::string& ANom) {
  std::smatch m;
  if (!std::regex_search(ACorps, m, std::regex("<(?:[A-Za-z0-9_]+:)?" + ANom + "(?: [^>]*)?>([^<]*)</")))
    return "";
  return m[1];
}

class TConsolePagesEssai : public testing::Test {
public:
  // What the whole file shares: one controller for all its tests.
  struct TEtat {
    TBancControleur Banc;
    TExecution Execution;
    SiteControleurEssai::TSiteControleurEssai Site;
    fs::path Travail;
    std::string Node;
    std::string Session;       // the first super-administrator's
    uint32_t IdentSPR = 0;
    std::string Erreur;        // why the controller is not there
  };

  static void SetUpTestSuite() {
    GEtat = std::make_unique<TEtat>();
    TEtat& e = *GEtat;
    auto echec = [&e](const std::string& ATexte) { e.Erreur = ATexte + "\n" + e.Execution.Texte(); };
    e.Node = Pairs::ProgrammeRequis("node", "nodejs");
    if (!fs::exists("/usr/bin/chromium")) return echec("chromium is missing: install the Debian package chromium");
    if (!fs::exists(SourcesConsolePages() / "tests/peers/node_modules/playwright-core"))
      return echec("playwright-core is missing: run scripts/setup.sh (npm ci in tests/peers)");
    fs::create_directories(CapturesConsolePages());
    if (testing::AssertionResult r = e.Site.PreparerApresPremierDemarrage(e.Banc, e.Execution, e.Travail); !r)
      return echec(r.message());
    if (testing::AssertionResult r = e.Site.Demarrer(e.Banc, e.Execution); !r) return echec(r.message());
    TReponseCurl reponse;
    e.Session = e.Site.SessionPremierSuperAdministrateur(KLoginSPR, KMotDePasseSPR, &reponse);
    if (e.Session.empty()) return echec("no first super-administrator: " + reponse.Corps);
    const std::string ident = ValeurSoapEssai(reponse.Corps, "IdentUtilisateur");
    if (ident.empty()) return echec("no ident for the first super-administrator: " + reponse.Corps);
    e.IdentSPR = static_cast<uint32_t>(std::stoul(ident));
    // The console lets in only the users given its access.
    reponse = e.Site.Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                          "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur><t:AAutoriser>true</t:AAutoriser>",
                          e.Session);
    if (reponse.Statut != 200) return echec("no console access for the super-administrator: " + reponse.Corps);
  }

  static void TearDownTestSuite() {
    if (GEtat && GEtat->Execution.Pid > 0 && !TBancControleur::Termine(GEtat->Execution.Pid)) {
      EXPECT_TRUE(ArreterControleurProprement(GEtat->Execution));
    }
    GEtat.reset();
  }

protected:
  void SetUp() override { ASSERT_TRUE(GEtat && GEtat->Erreur.empty()) << (GEtat ? GEtat->Erreur : "no state"); }

  TEtat& Etat() { return *GEtat; }
  const SiteControleurEssai::TSiteControleurEssai& Site() { return GEtat->Site; }
  const std::string& SessionSPR() { return GEtat->Session; }
  uint32_t IdentSPR() { return GEtat->IdentSPR; }

  // A SOAP call of a service of the site, by default in the first
  // super-administrator's session; AParametres: the operation's elements,
  // prefixed "t:".
  TReponseCurl Soap(const std::string& AService, const std::string& AOperation, const std::string& AParametres = "") {
    return GEtat->Site.Soap(AService, AOperation, AParametres, GEtat->Session);
  }
  // An administrator of the base (a super-administrator too with
  // ASuperAdministrateur) let into the console, with the password an
  // administrator gives him (a temporary one); his ident, "" when refused.
  std::string CreerAdministrateurConsole(const std::string& ALogin, const std::string& ANom, const std::string& APrenom,
                                         const std::string& AMotDePasse, bool ASuperAdministrateur = false) {
    std::string fonctions = "<t:item>FU_UtilisateurBase</t:item><t:item>FU_AdministrateurReseau</t:item>"
                            "<t:item>FU_AdminBasePotentiel</t:item>";
    if (ASuperAdministrateur) fonctions += "<t:item>FU_SuperAdministrateur</t:item>";
    const TReponseCurl cree = Soap("GestionUtilisateurs", "CreerUtilisateur",
                                   "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" + ANom + "</t:ANom><t:APrenom>" +
                                       APrenom + "</t:APrenom><t:AFonctions>" + fonctions + "</t:AFonctions>");
    const std::string ident = ValeurSoapEssai(cree.Corps, "return");
    EXPECT_FALSE(ident.empty()) << cree.Corps;
    if (ident.empty()) return ident;
    const std::string designe = "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>";
    for (const auto& [operation, parametre] : std::vector<std::pair<std::string, std::string>>{
             {"ModifierMotDePasse", "<t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>"},
             {"ModifierAutorisationAccesConsoleHebergement", "<t:AAutoriser>true</t:AAutoriser>"}}) {
      const TReponseCurl r = Soap("GestionUtilisateurs", operation, designe + parametre);
      EXPECT_EQ(r.Statut, 200) << operation << ": " << r.Corps;
      if (r.Statut != 200) return "";
    }
    return ident;
  }
  TReponseCurl SoapSansSession(const std::string& AService, const std::string& AOperation,
                               const std::string& AParametres = "") {
    return GEtat->Site.Soap(AService, AOperation, AParametres);
  }

  // Runs scenarios/<ANom>.js against the console, logged in as the first
  // super-administrator unless the scenario logs in itself; AArguments are
  // passed on ("--name=value").
  TSortie Scenario(const std::string& ANom, const std::vector<std::string>& AArguments = {}) {
    TEtat& e = *GEtat;
    std::vector<std::string> a{e.Node,
                               (SourcesConsolePages() / "webconsole/site/tests/scenarios" / (ANom + ".js")).string(),
                               "--url=" + e.Site.Url("index.html"),
                               "--autorite=" + e.Site.Autorite().string(),
                               "--login=" + std::string(KLoginSPR),
                               "--motDePasse=" + std::string(KMotDePasseSPR),
                               "--captures=" + CapturesConsolePages().string()};
    a.insert(a.end(), AArguments.begin(), AArguments.end());
    TSortie s = Executer(a);
    std::printf("Scenario %s (screenshots in %s):\n%s", ANom.c_str(), CapturesConsolePages().c_str(), s.Texte.c_str());
    return s;
  }

private:
  static inline std::unique_ptr<TEtat> GEtat;
};

} // namespace ConsolePagesEssai
