// The running controller publishes its SAML login service to the programs on
// TCP; without a delegation certificate the calls come back with the
// service's own refusals.
#include "login/services/ServiceLoginSaml.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace LoginSamlControleurTest {

constexpr char KVariablePortSaml[] = "QUORLIN_ESSAI_PORT_SAML";

TEST(LoginSamlControleur, LeServiceSamlEstPublieSurTcp) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "LoginSamlControleurEnfant.DISABLED_ServiceSaml", KVariablePortSaml));
}

TEST(LoginSamlControleurEnfant, DISABLED_ServiceSaml) {
  const char* port = std::getenv(KVariablePortSaml);
  ASSERT_NE(port, nullptr) << "run by LeServiceSamlEstPublieSurTcp";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  EXPECT_TRUE(console.Offre(IServiceLoginSaml::IID));
  TRef<IServiceLoginSaml> saml = console.Service<IServiceLoginSaml>();
  ASSERT_TRUE(saml);
  uint32_t id = 0;
  try {
    saml->EchangeTLS(TBytes(32, 0x16), id);
    ADD_FAILURE() << "no certificate, yet the exchange went on";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_AucunCertificatDelegation));
  }
  // Checking a token against one's own user needs a session.
  try {
    saml->ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin::ML_ModeAdministratif,
                                                      TypeLoginOffusque::Create(u"SAMLResponse=x"), TGUID::Nouveau());
    ADD_FAILURE() << "a caller without a session had a token checked";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), u"L'accès est interdit aux utilisateurs non authentifiés.");
  }
}

} // namespace LoginSamlControleurTest
