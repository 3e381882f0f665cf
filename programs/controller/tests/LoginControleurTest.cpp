// A program of the suite logs in to the running controller over TCP with
// the controller's own password protocol, gets its channel's secret, and its
// calls then run in its session.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace LoginControleurTest {

constexpr char KVariablePortLogin[] = "QUORLIN_ESSAI_PORT_LOGIN";
constexpr const char16_t* KLoginEssai = u"admin";
constexpr const char16_t* KMotDePasseEssai = u"Un-secret-1234";

// The controller, once a super administrator exists, listens on TCP where a
// console logs in with the own protocol.
TEST(LoginControleur, UneConsoleSeLogueSurTcpAvecLeProtocolePropre) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "LoginControleurEnfant.DISABLED_LoginSurTcp", KVariablePortLogin));
}

TEST(LoginControleurEnfant, DISABLED_LoginSurTcp) {
  const char* port = std::getenv(KVariablePortLogin);
  ASSERT_NE(port, nullptr) << "run by UneConsoleSeLogueSurTcpAvecLeProtocolePropre";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  TRef<IServiceLoginQuorlin> service = console.Service<IServiceLoginQuorlin>();
  ASSERT_TRUE(service);
  // A service that needs a console's session: nothing goes out before the
  // login.
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> cles =
      console.Service<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  ASSERT_TRUE(cles);
  auto strategie = [&] {
    return QuorlinTest::MessageDe(
        [&] { cles->StrategieNecessiteRechiffrement({}, TypeStrategieCertificatChiffrement::SCC_CertificatConfigure); });
  };
  EXPECT_EQ(U8(strategie()), "L'accès est interdit aux utilisateurs non authentifiés.");

  const TResultatLoginEssai mauvais = LoguerEssai(console, service.Get(), KLoginEssai, u"pas le bon");
  EXPECT_TRUE(mauvais.Reponse.empty());
  EXPECT_EQ(mauvais.Resultat, TypeResultatReponseLogin::RRL_MotDePasseIncorrect);
  EXPECT_TRUE(mauvais.Jeton.EstVide());

  const TResultatLoginEssai bon = LoguerEssai(console, service.Get(), KLoginEssai, KMotDePasseEssai);
  ASSERT_EQ(bon.Reponse.size(), 1u + 4u + 10u);
  TypeReponseAuthentificationUtilisateur reponse;
  ASSERT_TRUE(TypeReponseAuthentificationUtilisateur::DepuisOctets(bon.Reponse, reponse));
  EXPECT_EQ(reponse.GenreUtilisateur, 0);
  EXPECT_NE(reponse.IdentUtilisateur, 0u);
  EXPECT_EQ(bon.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_FALSE(bon.Jeton.EstVide());
  // The calls now run in the console's session on the controller.
  EXPECT_EQ(U8(strategie()), "");
}

} // namespace LoginControleurTest
