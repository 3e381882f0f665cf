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
  ControleurEssai::TBancControleur Banc;
  ControleurEssai::TExecution FControleur;
};

} // namespace QuorlinTest
