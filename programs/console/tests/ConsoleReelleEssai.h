// What the tests of the real console against the real controller share:
// the two programs found, the controller started as its service manager
// starts it, each on folders of the test's own.
#pragma once

#include "tests/support/BancConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest {

class TConsoleReelleEssai : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(ControleurEssai::ProgrammeControleur().empty()) << "no controller to run (QUORLIN_CONTROLEUR)";
    ASSERT_FALSE(ControleurEssai::ProgrammeConsole().empty()) << "no console to run (QUORLIN_CONSOLE)";
  }
  void DemarrerControleur() {
    FControleur = Banc.Lancer({"-svc"});
    ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
  }
  // A controller made for the test has no super administrator yet: once
  // its main window is shown, the console opens the creation window, once.
  // Cancelled here as its user would; true once it was shown and closed.
  static bool AnnulerCreationSuperAdministrateur(ControleurEssai::TBancConsole& AConsole) {
    const auto ouverte = [](const std::string& AEtat) {
      return AEtat.find("fenêtre " + std::string(KFenetreCreation)) != std::string::npos;
    };
    if (!AConsole.AttendreEtat(ouverte, 60000)) return false;
    if (AConsole.Commande(std::string("cliquer ") + KFenetreCreation + "/BtnCancel") != "ok") return false;
    return AConsole.AttendreEtat([&](const std::string& AEtat) { return !ouverte(AEtat); });
  }
  static constexpr const char* KFenetreCreation = "TFicheCreationNouvelUtilisateur";
  // The state shows AMorceau (or, APresent false, no longer does) within a
  // minute.
  static bool AttendreMorceau(ControleurEssai::TBancConsole& AConsole, const std::string& AMorceau,
                              bool APresent = true) {
    return AConsole.AttendreEtat(
        [&](const std::string& AEtat) { return (AEtat.find(AMorceau) != std::string::npos) == APresent; }, 60000);
  }
  // The first super administrator "admin" made in the creation window; true
  // once the main window is unlocked.
  static bool CreerSuperAdministrateur(ControleurEssai::TBancConsole& AConsole) {
    if (!AttendreMorceau(AConsole, KFenetreCreation)) return false;
    for (const auto& [champ, texte] : std::vector<std::pair<std::string, std::string>>{
             {"EditNom", "Premier"}, {"EditPrenom", "Admin"}, {"EditLogin", "admin"},
             {"EditMotDePasse", "Un-secret-1234"}, {"EditMotDePasseConf", "Un-secret-1234"}})
      if (AConsole.Commande("saisir " + std::string(KFenetreCreation) + "/" + champ + " " + texte) != "ok")
        return false;
    if (AConsole.Commande(std::string("cliquer ") + KFenetreCreation + "/BtnOK") != "ok") return false;
    return AttendreMorceau(AConsole, "\" déverrouillée");
  }

  ControleurEssai::TBancControleur Banc;
  ControleurEssai::TExecution FControleur;
};

} // namespace QuorlinTest
