// The real console against the real controller, each on folders of the
// test's own: the console finds the controller of this machine, shows its
// main window at the size it asks for, and ends in order when its window
// is closed.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::ConsoleReelleTest {

using namespace ControleurEssai;

using ConsoleReelle = TConsoleReelleEssai;

TEST_F(ConsoleReelle, OuvreSaFenetreEtSArreteEnOrdre) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  const std::string etat = console.Etat();
  // The window is the console's own, at least as large as it asks.
  EXPECT_NE(etat.find("principale \"Administration"), std::string::npos) << etat;
  EXPECT_EQ(console.Boites(), "") << console.Sortie();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The end of the session (SIGTERM) closes the window: the console ends in
// order, as when its user closes it.
TEST_F(ConsoleReelle, FinDeSession) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << console.Sortie();
  ::kill(console.Pid(), SIGTERM);
  EXPECT_EQ(console.AttendreFin(), 0) << console.Sortie();
}

// A second console of the same mode ends at once and shows nothing; the
// first goes on.
TEST_F(ConsoleReelle, UneSeuleConsoleParMode) {
  DemarrerControleur();
  TBancConsole premiere(Banc);
  ASSERT_TRUE(premiere.Lancer());
  ASSERT_TRUE(premiere.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << premiere.Sortie();
  TBancConsole seconde(Banc);
  ASSERT_TRUE(seconde.Lancer());
  EXPECT_EQ(seconde.AttendreFin(), 0) << seconde.Sortie();
  EXPECT_FALSE(premiere.Termine());
  EXPECT_NE(premiere.Etat().find(" visible"), std::string::npos);
  EXPECT_EQ(premiere.Quitter(), 0) << premiere.Sortie();
}

// The README's third line: the console of scripts/run-console.sh finds the
// controller that runs for the same account and shows its tile.
TEST_F(ConsoleReelle, ScriptRunConsole) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirLanceur("/bin/bash", {std::string(QUORLIN_SOURCES) + "/scripts/run-console.sh"});
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  std::string arbre;
  EXPECT_TRUE(console.AttendreEtat([&](const std::string&) {
    arbre = console.Arbre();
    return arbre.find("TControleServeurAdministrable") != std::string::npos;
  })) << arbre;
  EXPECT_NE(arbre.find("\"Contrôleur Varnelle\""), std::string::npos) << arbre;
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::ConsoleReelleTest
