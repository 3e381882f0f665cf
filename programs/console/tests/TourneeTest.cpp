// The console's tour (programs/console/tests/TourneeEssai.h): what an
// administrator does with the console, done by X input on the real program
// beside the real controller, and checked on the screen and on the
// controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeTest {

using Tournee = TTourneeEssai;

// The login box the console opens by itself on a controller that has its
// super-administrator: the login typed, Enter goes to the password, the
// password typed, Enter validates and the console is unlocked.
TEST_F(Tournee, ConnexionAuClavier) {
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  Etape("boite-de-connexion");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat() << Console().Ecran();
  EXPECT_TRUE(AttendreFiche(KBoiteConnexion, false)) << Console().Ecran();
  Etape("connecte");
}

} // namespace QuorlinTest::TourneeTest
