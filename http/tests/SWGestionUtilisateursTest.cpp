// The users' administration service over the controller's user base, called
// through the SOAP gate by a web session of an administrator.
#include "http/tests/GestionUtilisateursEssai.h"

#include "sessions/rights/Droits.h"

namespace SWGestionUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest;

using GestionUtilisateurs = TEssaiGestionUtilisateurs;

// The base holds the test's users besides its own initial one, and the
// administrator's session has the users' administration right.
TEST_F(GestionUtilisateurs, LeBancEstPret) {
  EXPECT_EQ(Idents.size(), UtilisateursEssai().size());
  TRef<IInterface> droit;
  ASSERT_TRUE(Session->TryGetExtension(IDroitAdministrationUtilisateurs::IID, droit));
  EXPECT_GE(Base()->Utilisateur()->NbArticles(), int32_t(UtilisateursEssai().size()));
}

} // namespace SWGestionUtilisateursTest
