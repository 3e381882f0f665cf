// The running controller publishes its CAS login service to the programs on
// TCP, and with no CAS delegation the clients are offered none.
#include "login/services/ServiceLoginCAS.h"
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

namespace LoginCasControleurTest {

constexpr char KVariablePortCas[] = "QUORLIN_ESSAI_PORT_CAS";

TEST(LoginCasControleur, LeServiceCasEstPublieSurTcp) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("LoginCasControleurEnfant.DISABLED_ServiceCas",
                   std::string(KVariablePortCas) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));
}

TEST(LoginCasControleurEnfant, DISABLED_ServiceCas) {
  const char* port = std::getenv(KVariablePortCas);
  ASSERT_NE(port, nullptr) << "run by LeServiceCasEstPublieSurTcp";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  TRef<IManagerServiceLogin> configurations = console.Service<IManagerServiceLogin>();
  ASSERT_TRUE(configurations);
  EXPECT_EQ(configurations->VerifierCas(), nullptr);
  EXPECT_TRUE(console.Offre(IServiceLoginCAS::IID));
  TRef<IServiceLoginCAS> cas = console.Service<IServiceLoginCAS>();
  ASSERT_TRUE(cas);
  // The calls reach the service and come back with its own refusals.
  uint32_t id = 0;
  try {
    cas->EchangeTLS(TBytes(32, 0x16), id);
    ADD_FAILURE() << "no certificate, yet the exchange went on";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_AucunCertificatDelegation));
  }
  TBytes bloc(8, 1);
  uint8_t genre = 0;
  uint32_t ident = 0;
  TBytes secret;
  try {
    cas->VerifierIdentifiantCAS(bloc, 1, genre, ident, secret);
    ADD_FAILURE() << "a block nobody sealed was accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_ErreurInternePhaseLogin));
  }
}

} // namespace LoginCasControleurTest
