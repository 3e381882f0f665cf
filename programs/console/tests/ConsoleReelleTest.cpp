// The real console against the real controller, each on folders of the
// test's own: the console finds the controller of this machine, shows its
// main window at the size it asks for, and ends in order when its window
// is closed.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace QuorlinTest::ConsoleReelleTest {

using namespace ControleurEssai;

using ConsoleReelle = TConsoleReelleEssai;

TEST_F(ConsoleReelle, OuvreSaFenetreEtSArreteEnOrdre) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  const std::string etat = console.Etat();
  // The window is the console's own, at least as large as it asks.
  EXPECT_NE(etat.find("principale \"Administration"), std::string::npos) << etat;
  EXPECT_EQ(console.Boites(), "") << console.Sortie();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// A controller without a super administrator: the console offers its
// creation once, after its main window is shown; cancelled, the pages stay
// locked and the console goes on (its lock button offers it again).
TEST_F(ConsoleReelle, CreationSuperAdministrateurAnnulee) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  std::string etat;
  ASSERT_TRUE(console.AttendreEtat(
      [&](const std::string& AEtat) {
        etat = AEtat;
        return AEtat.find(KFenetreCreation) != std::string::npos;
      },
      60000))
      << etat << console.Sortie();
  EXPECT_NE(etat.find("principale \"Administration"), std::string::npos) << etat;
  EXPECT_NE(etat.find(" visible\n"), std::string::npos) << etat;
  EXPECT_NE(etat.find(std::string(KFenetreCreation) + " \"Création d'un superadministrateur\""), std::string::npos)
      << etat;
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  // Not offered again by itself.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  etat = console.Etat();
  EXPECT_EQ(etat.find(KFenetreCreation), std::string::npos) << etat;
  EXPECT_NE(console.Arbre().find("BtnVerrou"), std::string::npos);
  ASSERT_EQ(console.Commande("cliquer principale/BtnVerrou"), "ok");
  EXPECT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  EXPECT_EQ(console.Boites(), "") << console.Sortie();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The end of the session (SIGTERM) closes the window: the console ends in
// order, as when its user closes it, even with the creation window open
// (cancelled).
TEST_F(ConsoleReelle, FinDeSession) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << console.Sortie();
  ASSERT_TRUE(console.AttendreEtat(
      [](const std::string& AEtat) { return AEtat.find(KFenetreCreation) != std::string::npos; }, 60000))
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
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(premiere)) << premiere.Etat() << premiere.Sortie();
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
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  std::string arbre;
  EXPECT_TRUE(console.AttendreEtat([&](const std::string&) {
    arbre = console.Arbre();
    return arbre.find("TControleServeurAdministrable") != std::string::npos;
  })) << arbre;
  EXPECT_NE(arbre.find("\"Contrôleur Varnelle\""), std::string::npos) << arbre;
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::ConsoleReelleTest
