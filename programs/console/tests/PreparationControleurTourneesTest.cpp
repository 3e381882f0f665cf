// The tours' prepared controller (programs/console/tests/TourneeEssai.h):
// kept for what its first start read, so that a tour whose controller would
// start otherwise prepares its own.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuorlinTest::PreparationControleurTourneesTest {

// Its folder's name, without a tour's screen, console or controller.
class CleControleurPrepare : public TTourneeEssai {
protected:
  void SetUp() override {}
  void TearDown() override {}
  static std::string Nom() { return ControleurPrepare().filename().string(); }
};

// A variable of the environment the controller inherits changes the
// folder; this build's part of its name stays, so that the copy of the
// other environment is kept beside it (a former build's goes).
TEST_F(CleControleurPrepare, LEnvironnementDuControleurEstDansLaCle) {
  ::unsetenv("QUORLIN_ESSAI_CLE_PREPARATION");
  const std::string avant = Nom();
  ::setenv("QUORLIN_ESSAI_CLE_PREPARATION", "1", 1);
  const std::string apres = Nom();
  ::unsetenv("QUORLIN_ESSAI_CLE_PREPARATION");
  EXPECT_NE(apres, avant);
  EXPECT_EQ(apres.substr(0, apres.find('-')), avant.substr(0, avant.find('-')));
  EXPECT_EQ(Nom(), avant);
}

} // namespace QuorlinTest::PreparationControleurTourneesTest
