// The console's tour (programs/console/tests/TourneeEssai.h): the
// controller started again from the console, by X input on the real
// program beside the real controller.
#include "programs/console/tests/TourneeEssai.h"
#include "application/ApplicationInstallationHebergee.h"

#include <gtest/gtest.h>

#include <regex>

#include <unistd.h>

namespace QuorlinTest::TourneeDemarrageTest {

using namespace ControleurEssai;
using TourneeDemarrage = TTourneeEssai;

// With no systemd unit of the controller installed, "Démarrer le
// contrôleur" starts it as a program of its own: a box says so, with its
// process and where its messages go (no journal here: a file of the
// state folder); it runs in a session of its own, is no longer the
// console's once the console is closed, and goes on serving.
TEST_F(TourneeDemarrage, LeControleurDemarreSeulEtSurvitALaConsole) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(ArreterLeControleurParLeMenu());
  Etape("controleur-arrete");
  std::optional<TElementEcran> demarrer = Attendre(
      [](const TElementEcran& E) { return E.Texte == "Démarrer le contrôleur" && E.Actif && E.L > 0; }, 60000);
  ASSERT_TRUE(demarrer) << Console().Ecran();
  Etape("demarrer-le-controleur");
  ASSERT_TRUE(Cliquer(*demarrer));
  const std::optional<TElementEcran> dit = Attendre(BoiteDeMessage("démarré comme un programme indépendant"));
  ASSERT_TRUE(dit) << Console().Ecran() << Console().Sortie();
  // The banner behind the box follows once the console has linked to the
  // controller that started (a few seconds: the controller's own start).
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Console verrouillée"; }, 60000))
      << Console().Ecran();
  Etape("controleur-demarre");
  // The menu's installation advised only where the machine's service
  // manager would take it (judged as the menu greys it); otherwise why
  // not, and the command left to start it again.
  Quorlin::String raison;
  if (Quorlin::ServiceControleurInstallable(raison)) {
    EXPECT_NE(dit->Texte.find("choisissez «\u00a0Installer le service systemd du contrôleur\u00a0» dans le menu Fichier"),
              std::string::npos)
        << dit->Texte;
  } else {
    EXPECT_EQ(dit->Texte.find("Installer le service"), std::string::npos) << dit->Texte;
    EXPECT_NE(dit->Texte.find("systemd ne répond pas sur cette machine"), std::string::npos) << dit->Texte;
    EXPECT_NE(dit->Texte.find("«\u00a0Démarrer le contrôleur\u00a0» dans le menu Fichier"), std::string::npos) << dit->Texte;
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_search(dit->Texte, m, std::regex(R"(\(processus (\d+)\).*Ses messages vont dans (\S+)\.)")))
      << dit->Texte;
  const pid_t pid = pid_t(std::stol(m[1]));
  const fs::path sortie = m[2].str();
  EXPECT_EQ(::getsid(pid), pid) << "a session of its own";
  EXPECT_EQ(fs::weakly_canonical(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe")),
            fs::weakly_canonical(ControleurEssai::ProgrammeControleur()));
  // Its lines in the file said, not in the console's.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Pairs::Lire(sortie).find("Prêt") != std::string::npos; }, 60000))
      << sortie << "\n" << Pairs::Lire(sortie);
  EXPECT_EQ(Console().Sortie().find("Données : "), std::string::npos) << Console().Sortie();

  // The console closed, the controller goes on and answers.
  ::kill(Console().Pid(), SIGTERM);
  Console().AttendreFin(60000);
  EXPECT_EQ(::kill(pid, 0), 0) << "the controller outlives the console";
  FSessionSoap.clear();
  EXPECT_TRUE(TEcranXEssai::Attendre(
      [&] { return !ElementSoap(Soap("PublicationRoduruziva", "EstEnService"), "return").empty(); }, 60000))
      << Pairs::Lire(sortie);
}

} // namespace QuorlinTest::TourneeDemarrageTest
