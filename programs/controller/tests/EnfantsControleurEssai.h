// What the tests of the running controller share: its start until ready,
// and a disabled test of the same program run in a fresh process (remote
// calls read class registries that earlier tests may have emptied).
#pragma once

#include "programs/controller/tests/BancControleur.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace ControleurEssai {

// Starts the controller and waits until it is ready; false with its output
// otherwise.
inline testing::AssertionResult DemarrerControleur(TBancControleur& ABanc, TExecution& AExecution) {
  ABanc.OublierNotifications();
  AExecution = ABanc.Lancer({"-svc"});
  if (ABanc.AttendreNotification("READY=1", 120000, AExecution.Pid)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not ready: " << AExecution.Texte();
}

// Stops it as its service manager does; true when it ended cleanly.
inline testing::AssertionResult ArreterControleurProprement(const TExecution& AExecution) {
  ::kill(AExecution.Pid, SIGTERM);
  const int statut = TBancControleur::AttendreFin(AExecution);
  if (statut == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "status " << statut << ": " << AExecution.Texte();
}

// A child test finds the controller's local socket in these variables.
inline constexpr char KVarExecutionEnfant[] = "QUORLIN_ESSAI_EXECUTION";
inline constexpr char KVarSocketEnfant[] = "QUORLIN_ESSAI_SOCKET";

// The assignments that tell a child test the socket of ABanc's controller.
inline std::string VariablesSocketEnfant(TBancControleur& ABanc) {
  return std::string(KVarExecutionEnfant) + "='" + ABanc.Execution().string() + "' " + KVarSocketEnfant + "='" +
         ABanc.Socket().string() + "'";
}

// A variable of the child's environment; empty when unset.
inline std::string VariableEnfant(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

// AVariables: assignments put before the command.  Started only: the
// caller ends it with TerminerTestEnfant, and may act meanwhile.
inline FILE* DemarrerTestEnfant(const std::string& ATest, const std::string& AVariables = "") {
  const std::string commande = AVariables + " " + fs::read_symlink("/proc/self/exe").string() +
                               " --gtest_filter=" + ATest + " --gtest_also_run_disabled_tests 2>&1";
  return ::popen(commande.c_str(), "r");
}

// Waits for its end: it must have passed.
inline void TerminerTestEnfant(FILE* AEnfant) {
  ASSERT_NE(AEnfant, nullptr);
  std::string sortie;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, AEnfant)) > 0;) sortie.append(tampon, n);
  EXPECT_EQ(::pclose(AEnfant), 0) << sortie;
  EXPECT_NE(sortie.find("[  PASSED  ] 1 test."), std::string::npos) << sortie;
}

inline void LancerTestEnfant(const std::string& ATest, const std::string& AVariables = "") {
  TerminerTestEnfant(DemarrerTestEnfant(ATest, AVariables));
}

} // namespace ControleurEssai
