// What the tests of the real console against the real controller share:
// the two programs found, the controller started as its service manager
// starts it, each on folders of the test's own.
#pragma once

#include "tests/support/BancConsole.h"

#include <gtest/gtest.h>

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

  ControleurEssai::TBancControleur Banc;
  ControleurEssai::TExecution FControleur;
};

} // namespace QuorlinTest
