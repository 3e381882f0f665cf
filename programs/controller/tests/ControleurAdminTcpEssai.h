// A controller prepared for a peer's login: its base holds the super
// administrator "admin" (password "Un-secret-1234"); for TCP its settings
// listen on a free port of the loopback.
#pragma once

#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"

#include <gtest/gtest.h>

namespace ControleurEssai {

// Starts the controller once to lay its folders, then writes "admin" into
// its base; the controller is stopped on return.  ATravail: its working
// folder.
inline testing::AssertionResult PreparerControleurAdministrateur(TBancControleur& ABanc, fs::path& ATravail) {
  TExecution e;
  if (testing::AssertionResult r = DemarrerControleur(ABanc, e); !r) return r;
  if (testing::AssertionResult r = ArreterControleurProprement(e); !r) return r;
  ATravail = ABanc.Chercher("Ruvuvere.profils").parent_path();
  if (ATravail.empty()) return testing::AssertionFailure() << "no user base in " << ABanc.Etat();
  BaseControleurEssai::TBaseControleurEssai base(ATravail);
  base.AjouterSuperAdministrateur(u"admin", true);
  return testing::AssertionSuccess();
}

// The same, and the settings listen on APort.
inline testing::AssertionResult PreparerControleurAdminTcp(TBancControleur& ABanc, fs::path& ATravail,
                                                           uint16_t& APort) {
  if (testing::AssertionResult r = PreparerControleurAdministrateur(ABanc, ATravail); !r) return r;
  APort = ConsoleLoginEssai::PortLibreLogin();
  BaseControleurEssai::EcrireParametres(ATravail, APort, "nogroup");
  return testing::AssertionSuccess();
}

// Prepares ABanc's controller as above, starts it, runs the child test
// AEnfant, which finds the TCP port in its variable AVariablePort, and stops
// the controller cleanly.  Call it under ASSERT_NO_FATAL_FAILURE.
inline void LancerEnfantSurControleurAdminTcp(TBancControleur& ABanc, fs::path& ATravail, const std::string& AEnfant,
                                              const char* AVariablePort) {
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(ABanc, ATravail, port));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(ABanc, e));
  LancerTestEnfant(AEnfant, std::string(AVariablePort) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));
}

} // namespace ControleurEssai
