// The hosting console's login on the running controller: failed passwords
// count against the login from the address they come from, so that a
// stranger who guesses wrong cannot lock the owner out from elsewhere.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace ConnexionHebergementControleurTest {

TEST(ConnexionHebergementControleur, EchecsComptesParAdresseDuClient) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  TReponseCurl creation;
  ASSERT_FALSE(site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234", &creation).empty())
      << creation.Corps << e.Texte();

  const auto connexion = [&](const std::string& AMotDePasse, const std::string& ASource) {
    return site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                     "<t:ALogin>admin</t:ALogin><t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>", "",
                     "--interface " + ASource);
  };
  for (int i = 0; i < 2; ++i) {
    const TReponseCurl r = connexion("mauvais", "127.0.0.2");
    EXPECT_NE(r.Corps.find("permis de vous identifier"), std::string::npos) << r.Corps;
  }
  const TReponseCurl troisieme = connexion("mauvais", "127.0.0.2");
  EXPECT_NE(troisieme.Corps.find("votre compte est suspendu pour 15 minutes"), std::string::npos) << troisieme.Corps;

  // The owner, from another address, with the right password.
  const TReponseCurl proprietaire = connexion("Un-secret-1234", "127.0.0.3");
  EXPECT_EQ(proprietaire.Statut, 200) << proprietaire.Corps;
  EXPECT_EQ(proprietaire.Corps.find(":Fault>"), std::string::npos) << proprietaire.Corps;
  EXPECT_NE(proprietaire.Corps.find("EstSPR>true<"), std::string::npos) << proprietaire.Corps;
  // The address that failed stays suspended, even with the right password.
  const TReponseCurl suspendue = connexion("Un-secret-1234", "127.0.0.2");
  EXPECT_NE(suspendue.Corps.find("temporairement suspendu"), std::string::npos) << suspendue.Corps;
  ASSERT_TRUE(ArreterControleurProprement(e));
}

} // namespace ConnexionHebergementControleurTest
