// The controller started by hand on a terminal: what it says as it starts,
// what a second copy says, what it says as its state changes afterwards,
// the answers to --help and --version, and the name the process is found
// under.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ControleurEssai;

namespace TerminalControleurTest {

std::string NomTache(pid_t APid, pid_t ATache) {
  std::string nom = LireFichierBanc("/proc/" + std::to_string(APid) + "/task/" + std::to_string(ATache) + "/comm");
  while (!nom.empty() && nom.back() == '\n') nom.pop_back();
  return nom;
}

// A fresh start says, one line each and in this order, its version, its
// folders, its user base, its local socket, that the remote administration
// is off, why TCP waits, that the site
// is off and how to switch it on, then that it is ready.  A second copy
// names the one that holds the slot and ends with 101.
TEST(ControleurTerminal, LignesDeDemarrageEtSecondeCopie) {
  ASSERT_FALSE(ProgrammeControleur().empty());
  TBancControleur banc;
  const TExecution e = banc.Lancer({"-svc"}, true, true);
  ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
  ASSERT_TRUE(AttendreTexteFichier(e.Sortie, "Prêt")) << e.Texte();
  const std::string texte = e.Texte();
  const char* attendues[] = {
      R"(Contrôleur Varnelle [0-9]+(\.[0-9]+)+ \(pid [0-9]+\))",
      R"(Données : /\S.*)",
      R"(Paramètres : /.*RoduruzivaVN\.xcfg)",
      R"(Journaux : /.*Journaux/)",
      R"(Base des utilisateurs créée \([0-9]+ utilisateurs\))",
      R"(Socket local : /.*)",
      R"(Administration à distance : désactivée \(.*\))",
      R"(TCP : en attente d'un super-administrateur .*)",
      R"(Site d'administration : désactivé \(pour l'activer, contrôleur arrêté : python3 scripts/activer-site-https\.py ".*RoduruzivaVN\.xcfg"\))",
      R"(Prêt)",
  };
  size_t debut = 0;
  for (const char* motif : attendues) {
    std::smatch trouve;
    const std::string reste = texte.substr(debut);
    ASSERT_TRUE(std::regex_search(reste, trouve, std::regex(std::string("(^|\n)") + motif + "\r?\n")))
        << motif << "\n" << texte;
    debut += static_cast<size_t>(trouve.position(0) + trouve.length(0));
  }
  // The data folder it names is where the base is.
  std::smatch donnees;
  ASSERT_TRUE(std::regex_search(texte, donnees, std::regex("Données : ([^\r\n]+)")));
  EXPECT_TRUE(fs::exists(fs::path(donnees[1].str()) / "Ruvuvere.profils")) << donnees[1].str();

  // Found under its own name: the main thread keeps it, workers have theirs.
  EXPECT_EQ(NomTache(e.Pid, e.Pid), "RoduruzivaVN");
  size_t taches = 0;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(e.Pid) + "/task")) {
    ++taches;
    if (std::stoi(t.path().filename().string()) != e.Pid)
      EXPECT_NE(NomTache(e.Pid, std::stoi(t.path().filename().string())), "ThreadPrincipal");
  }
  EXPECT_GT(taches, 1u);

  const TExecution seconde = banc.Lancer({"-svc"}, false, true);
  EXPECT_EQ(TBancControleur::AttendreFin(seconde), 101) << seconde.Texte();
  ASSERT_TRUE(AttendreTexteFichier(seconde.Sortie, "s'arrête", 5000)) << seconde.Texte();
  EXPECT_NE(seconde.Texte().find("Un autre contrôleur (pid " + std::to_string(e.Pid) + ") tient déjà la place"),
            std::string::npos)
      << seconde.Texte();

  ASSERT_EQ(::kill(e.Pid, SIGTERM), 0);
  EXPECT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
}

// How often a line stands in a run's output.
size_t NombreLignes(const TExecution& AExecution, const std::string& ALigne) {
  const std::string texte = "\n" + AExecution.Texte();
  size_t n = 0;
  for (size_t p = texte.find("\n" + ALigne + "\n"); p != std::string::npos; p = texte.find("\n" + ALigne + "\n", p + 1))
    ++n;
  return n;
}

// Once started, standard error follows the controller: the end of the wait
// for a super-administrator, each time it goes into service (where TCP
// listens) and out of it, and the stop signal, whether the service manager
// or the controller itself reads it.
TEST(ControleurTerminal, LignesQuiSuiventLEtat) {
  TBancControleur banc;
  SiteControleurEssai::TSiteControleurEssai site;
  TExecution e;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
  // Where the settings have it listen.
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  std::smatch reglages;
  ASSERT_TRUE(std::regex_search(parametres, reglages,
                                std::regex("<PortTCP>([0-9]+)</PortTCP><AdresseEcoute>([^<]+)</AdresseEcoute>")))
      << parametres;
  const std::string ecoute = "TCP : à l'écoute sur " + reglages.str(2) + ":" + reglages.str(1);
  const std::string horsService = "TCP : fermé (le contrôleur est hors service)";
  ASSERT_TRUE(site.Demarrer(banc, e));
  ASSERT_TRUE(AttendreTexteFichier(e.Sortie, "\nPrêt\n")) << e.Texte();
  ASSERT_NE(e.Texte().find("\nTCP : en attente d'un super-administrateur"), std::string::npos) << e.Texte();

  const std::string session = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
  ASSERT_FALSE(session.empty()) << e.Texte();
  EXPECT_TRUE(AttendreTexteFichier(e.Sortie, "\nTCP : un super-administrateur existe ;", 10000)) << e.Texte();
  EXPECT_EQ(NombreLignes(e, ecoute), 0u) << e.Texte();

  // The console's in and out of service, twice.
  const std::string contexte = "<t:AContexte><t:ForcerArret>true</t:ForcerArret></t:AContexte>";
  for (size_t tour = 1; tour <= 2; ++tour) {
    SCOPED_TRACE(tour);
    SiteControleurEssai::TReponseCurl r = site.Soap("PublicationRoduruziva", "MettreEnService", "", session);
    ASSERT_EQ(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;
    EXPECT_EQ(NombreLignes(e, ecoute), tour) << e.Texte();
    r = site.Soap("PublicationRoduruziva", "ArreterMiseEnService", contexte, session);
    ASSERT_EQ(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;
    EXPECT_EQ(NombreLignes(e, horsService), tour) << e.Texte();
  }
  ASSERT_EQ(site.Soap("PublicationRoduruziva", "MettreEnService", "", session).Statut, 200);
  ASSERT_EQ(::kill(e.Pid, SIGTERM), 0);
  ASSERT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
  const std::string texte = e.Texte();
  const size_t signal = texte.find("\nArrêt demandé (SIGTERM)\n");
  ASSERT_NE(signal, std::string::npos) << texte;
  // The stop takes it out of service, and says so.
  EXPECT_NE(texte.find("\n" + horsService + "\n", signal), std::string::npos) << texte;

  // Started by hand, without a service manager, it reads the signals
  // itself; its super-administrator puts it into service at once.
  ::setenv("QUORLIN_CONFIG_HTTP", site.ConfigHttp().c_str(), 1);
  const TExecution seul = banc.Lancer({"-svc"}, false);
  ::unsetenv("QUORLIN_CONFIG_HTTP");
  ASSERT_TRUE(AttendreTexteFichier(seul.Sortie, "\nPrêt\n")) << seul.Texte();
  EXPECT_EQ(NombreLignes(seul, ecoute), 1u) << seul.Texte();
  ASSERT_EQ(::kill(seul.Pid, SIGINT), 0);
  EXPECT_EQ(TBancControleur::AttendreFin(seul), 0) << seul.Texte();
  EXPECT_EQ(NombreLignes(seul, "Arrêt demandé (SIGINT)"), 1u) << seul.Texte();
  EXPECT_EQ(NombreLignes(seul, horsService), 1u) << seul.Texte();
}

// The questions a Linux program answers at once, on standard output with
// status 0, and without a word of the service's refusal.
TEST(ControleurTerminal, AideEtVersion) {
  struct Cas {
    std::vector<std::string> Arguments;
    const char* Motif;
  };
  const Cas cas[] = {
      {{"--help"}, "Utilisation : RoduruzivaVN -svc"},
      {{"-h"}, "INSTALLATION_SERVICEWINDOWS"},
      {{"/?"}, "FERMETUREAPPSOEURS"},
      {{"--version"}, "RoduruzivaVN [0-9]+(\\.[0-9]+)+\r?\n"},
      {{"-version"}, "RoduruzivaVN [0-9]+(\\.[0-9]+)+\r?\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Arguments[0]);
    TBancControleur banc;
    const TExecution e = banc.Lancer(c.Arguments, false, true);
    EXPECT_EQ(TBancControleur::AttendreFin(e, 30000), 0) << e.Texte();
    // The terminal's reader may still be copying the last bytes.
    AttendreTexteFichier(e.Sortie, "\n", 5000);
    const std::string texte = e.Texte();
    EXPECT_TRUE(std::regex_search(texte, std::regex(c.Motif))) << texte;
    EXPECT_EQ(texte.find("Windows"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Démarrer"), std::string::npos) << texte;
  }
}

} // namespace TerminalControleurTest
