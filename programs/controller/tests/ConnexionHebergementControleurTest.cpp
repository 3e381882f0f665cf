// The hosting console's login on the running controller: failed passwords
// count against the login from the address they come from, so that a
// stranger who guesses wrong cannot lock the owner out from elsewhere; many
// strangers together only slow the login, never for the owner's places.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace ConnexionHebergementControleurTest {

TEST(ConnexionHebergementControleur, EchecsComptesParAdresseDuClient) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  TReponseCurl creation;
  ASSERT_FALSE(site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234", &creation).empty())
      << creation.Corps << e.Texte();

  const auto connexion = [&](const std::string& AMotDePasse, const std::string& ASource) {
    return site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                     "<t:ALogin>admin</t:ALogin><t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>", "",
                     "--interface " + ASource);
  };
  for (int i = 0; i < 2; ++i) {
    const TReponseCurl r = connexion("mauvais", "127.0.0.2");
    EXPECT_NE(r.Corps.find("permis de vous identifier"), std::string::npos) << r.Corps;
  }
  const TReponseCurl troisieme = connexion("mauvais", "127.0.0.2");
  EXPECT_NE(troisieme.Corps.find("votre compte est suspendu pour 15 minutes"), std::string::npos) << troisieme.Corps;

  // The owner, from another address, with the right password.
  const TReponseCurl proprietaire = connexion("Un-secret-1234", "127.0.0.3");
  EXPECT_EQ(proprietaire.Statut, 200) << proprietaire.Corps;
  EXPECT_EQ(proprietaire.Corps.find(":Fault>"), std::string::npos) << proprietaire.Corps;
  EXPECT_NE(proprietaire.Corps.find("EstSPR>true<"), std::string::npos) << proprietaire.Corps;
  // The address that failed stays suspended, even with the right password.
  const TReponseCurl suspendue = connexion("Un-secret-1234", "127.0.0.2");
  EXPECT_NE(suspendue.Corps.find("temporairement suspendu"), std::string::npos) << suspendue.Corps;
  ASSERT_TRUE(ArreterControleurProprement(e));
}

namespace {

// What a login answers: "ok" (logged in), "inconnu" (a failure examined),
// "suspend" (a failure that suspends that address), "suspendu" (refused
// from that address), "ralenti N" (N seconds before the next attempt), else
// the body.
std::string Issue(const TReponseCurl& AReponse) {
  const std::string& c = AReponse.Corps;
  if (AReponse.Statut == 200 && c.find(":Fault>") == std::string::npos && c.find("IdentUtilisateur>") != std::string::npos)
    return "ok";
  if (c.find("permis de vous identifier") != std::string::npos) return "inconnu";
  if (c.find("votre compte est suspendu pour 15 minutes") != std::string::npos) return "suspend";
  if (c.find("temporairement suspendu") != std::string::npos) return "suspendu";
  const std::string dans = "veuillez réessayer dans ";
  const size_t d = c.find(dans);
  if (d != std::string::npos) return "ralenti " + std::to_string(std::atoi(c.c_str() + d + dans.size()));
  return c;
}

// A controller whose base holds the super administrator "admin" and the
// teacher "dupont" (both "Un-secret-1234"), prepared, not started.
struct TControleurDeuxComptes {
  TBancControleur Banc;
  TExecution E;
  TSiteControleurEssai Site;

  ::testing::AssertionResult Preparer() {
    fs::path travail;
    if (!Site.PreparerApresPremierDemarrage(Banc, E, travail)) return ::testing::AssertionFailure() << E.Texte();
    BaseControleurEssai::TBaseControleurEssai base(travail);
    if (base.Resultat != robuLue) return ::testing::AssertionFailure() << "base " << base.Resultat;
    base.AjouterSuperAdministrateur(u"admin");
    base.AjouterEnseignant(u"dupont", u"Dupont");
    return ::testing::AssertionSuccess();
  }
  // What the hosting console's login answers (Issue), from ASource.
  std::string Connexion(const std::string& ALogin, const std::string& AMotDePasse, const std::string& ASource) {
    return Issue(Site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                           "<t:ALogin>" + ALogin + "</t:ALogin><t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>",
                           "", "--interface " + ASource));
  }
};

} // namespace

// Sixteen strangers' addresses, three wrong passwords each, do not lock the
// super-administrator out of the controller's machine, nor out of an address
// he logged in from before the controller restarted; a hundred guesses from
// a hundred addresses go no faster than the slowed pace, which still lets a
// right password in once its turn comes.
TEST(ConnexionHebergementControleur, DesEtrangersNeBloquentPasLeTitulaire) {
  TControleurDeuxComptes controleur;
  ASSERT_TRUE(controleur.Preparer());
  TBancControleur& banc = controleur.Banc;
  TExecution& e = controleur.E;
  TSiteControleurEssai& site = controleur.Site;
  const auto connexion = [&](const std::string& ALogin, const std::string& AMotDePasse, const std::string& ASource) {
    return controleur.Connexion(ALogin, AMotDePasse, ASource);
  };
  const std::string secret = "Un-secret-1234";
  ASSERT_TRUE(site.Demarrer(banc, e));
  ASSERT_EQ(connexion("admin", secret, "127.0.0.50"), "ok") << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
  ASSERT_TRUE(site.Demarrer(banc, e));

  constexpr int KIntervalleSecondes = 30;
  const auto secondesDepuis = [](std::chrono::steady_clock::time_point ADebut) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - ADebut).count();
  };
  std::map<std::string, int> issues;
  const auto assaut = std::chrono::steady_clock::now();
  for (int adresse = 101; adresse <= 116; ++adresse)
    for (int essai = 0; essai < 3; ++essai) {
      const std::string issue = connexion("admin", "mauvais", "127.0.0." + std::to_string(adresse));
      ++issues[issue.rfind("ralenti ", 0) == 0 ? "ralenti" : issue];
    }
  // Each address's third failure suspends it there; past the ceiling of
  // thirty, one more goes per interval and the others are slowed.
  EXPECT_EQ(issues["inconnu"] + issues["suspend"] + issues["ralenti"], 48) << testing::PrintToString(issues);
  EXPECT_GE(issues["inconnu"] + issues["suspend"], 31) << testing::PrintToString(issues);
  EXPECT_LE(issues["inconnu"] + issues["suspend"], 31 + secondesDepuis(assaut) / KIntervalleSecondes)
      << testing::PrintToString(issues);
  for (const char* lieu : {"127.0.0.1", "127.0.0.50"}) EXPECT_EQ(connexion("admin", secret, lieu), "ok") << lieu;

  // Every failure line names where it came from.
  const fs::path journal = banc.Chercher("JournalOperations.xml");
  EXPECT_TRUE(AttendreTexteFichier(journal, "identifiant admin depuis 127.0.0.111.")) << LireFichierBanc(journal);
  EXPECT_TRUE(AttendreTexteFichier(journal, "identifiant admin depuis 127.0.0.101 pendant 15 minutes."));

  // A hundred guesses from a hundred addresses: past the ceiling, one per
  // interval, whatever the wall clock of a loaded machine.
  const auto debut = std::chrono::steady_clock::now();
  int examines = 0;
  for (int i = 1; i <= 100; ++i) {
    const std::string issue = connexion("dupont", "mauvais", "127.0.1." + std::to_string(i));
    if (issue == "inconnu") {
      ++examines;
    } else {
      ASSERT_EQ(issue.rfind("ralenti ", 0), 0u) << i << ": " << issue;
      const int attente = std::stoi(issue.substr(8));
      EXPECT_GE(attente, 1) << i;
      EXPECT_LE(attente, KIntervalleSecondes) << i;
    }
  }
  const int64_t secondes = secondesDepuis(debut);
  EXPECT_GE(examines, 31);
  EXPECT_LE(examines, 31 + secondes / KIntervalleSecondes) << secondes << " s";
  // Slowed, not refused: once its turn has come, the right password gets in
  // from an address never seen.
  std::string issue = connexion("dupont", secret, "127.0.2.1");
  if (issue.rfind("ralenti ", 0) == 0) {
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi(issue.substr(8))) + std::chrono::milliseconds(500));
    issue = connexion("dupont", secret, "127.0.2.1");
  }
  EXPECT_EQ(issue, "ok");
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// Past the ceiling, strangers who keep failing for one login from their
// sixteen addresses do not use up the turn of its owner, who logs in from a
// new address each time: an address that failed waits three intervals more
// once the turn is free, and a right password gives its turn back.  Their
// guesses go no faster for it.
TEST(ConnexionHebergementControleur, LesEchecsDesEtrangersNePrennentPasLeTourDuTitulaire) {
  TControleurDeuxComptes controleur;
  ASSERT_TRUE(controleur.Preparer());
  TExecution& e = controleur.E;
  const auto connexion = [&](const std::string& AMotDePasse, const std::string& ASource) {
    return controleur.Connexion("dupont", AMotDePasse, ASource);
  };
  ASSERT_TRUE(controleur.Site.Demarrer(controleur.Banc, e));
  const auto etranger = [](int AAdresse) { return "127.0.3." + std::to_string(AAdresse); };
  // Each stranger's address fails once, others take the login to its ceiling.
  for (int a = 1; a <= 16; ++a) ASSERT_EQ(connexion("mauvais", etranger(a)), "inconnu") << a;
  for (int a = 1; a <= 14; ++a) ASSERT_EQ(connexion("mauvais", "127.0.4." + std::to_string(a)), "inconnu") << a;

  std::map<std::string, int> etrangers;
  int entrees = 0;
  for (int fois = 1; fois <= 18; ++fois) {
    for (int a = 1; a <= 16; ++a) {
      const std::string issue = connexion("mauvais", etranger(a));
      ++etrangers[issue.rfind("ralenti ", 0) == 0 ? "ralenti" : issue];
    }
    const std::string issue = connexion("Un-secret-1234", "127.0.5." + std::to_string(fois));
    if (issue == "ok") ++entrees;
    else ADD_FAILURE() << fois << ": " << issue;
  }
  // The owner got in every time; the strangers were only told to wait.
  EXPECT_EQ(entrees, 18);
  EXPECT_EQ(etrangers["ralenti"], 18 * 16) << testing::PrintToString(etrangers);
  ASSERT_TRUE(ArreterControleurProprement(e));
}

} // namespace ConnexionHebergementControleurTest
