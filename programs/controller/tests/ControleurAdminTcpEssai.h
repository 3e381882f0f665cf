// A controller prepared for a peer's login over TCP: its base holds the super
// administrator "admin" (password "Un-secret-1234") and its settings listen
// on a free port of the loopback.
#pragma once

#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"

#include <gtest/gtest.h>

namespace ControleurEssai {

// Starts the controller once to lay its folders, then writes the base and
// the settings; the controller is stopped on return.  ATravail: its working
// folder; APort: its TCP port.
inline testing::AssertionResult PreparerControleurAdminTcp(TBancControleur& ABanc, fs::path& ATravail,
                                                           uint16_t& APort) {
  TExecution e;
  if (testing::AssertionResult r = DemarrerControleur(ABanc, e); !r) return r;
  if (testing::AssertionResult r = ArreterControleurProprement(e); !r) return r;
  ATravail = ABanc.Chercher("Ruvuvere.profils").parent_path();
  if (ATravail.empty()) return testing::AssertionFailure() << "no user base in " << ABanc.Etat();
  {
    BaseControleurEssai::TBaseControleurEssai base(ATravail);
    base.AjouterSuperAdministrateur(u"admin", true);
  }
  APort = ConsoleLoginEssai::PortLibreLogin();
  BaseControleurEssai::EcrireParametres(ATravail, APort, "nogroup");
  return testing::AssertionSuccess();
}

} // namespace ControleurEssai
