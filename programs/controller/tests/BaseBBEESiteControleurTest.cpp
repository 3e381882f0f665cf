// The outbox base's administration service through the running
// controller's site: loaded, its statistics, and its store's fingerprints
// checked over HTTPS, which count the blocks damaged behind its back.
#include "database/store/MonoFichierTransactionnel.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace BaseBBEESiteControleurTest {

TEST(BaseBBEESiteControleur, ChargeeStatistiquesEtEmpreintesParLeSite) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  const std::string session = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
  ASSERT_FALSE(session.empty()) << e.Texte();

  // Without a session nothing runs.
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "LaBaseEstChargee")).rfind("faute ", 0), 0u);

  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "LaBaseEstChargee", "", session)), "true");
  const std::string statistiques = RetourSoap(site.Soap("BaseBBEE", "GetStatistiquesBaseBBEE", "", session));
  EXPECT_NE(statistiques.find("NombreExpediteurs"), std::string::npos) << statistiques;

  // Once every commit is in the store, its fingerprints are sound.
  const fs::path magasin = banc.Chercher("emails.bee");
  ASSERT_FALSE(magasin.empty());
  const fs::path recuperation = magasin.string() + ".rec";
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((fs::exists(recuperation) ||
          RetourSoap(site.Soap("BaseBBEE", "GetEtatPersistanceBaseBBEE", "", session)) != "0") &&
         std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(fs::exists(recuperation));
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "VerifierEmpreintesBaseBBEE", "", session)), "");

  // Three blocks damaged on disk: the check names their count.
  ASSERT_GE(fs::file_size(magasin), 4u * TailleBlocMft);
  QuorlinTest::EndommagerBlocs(magasin, {1, 2, 3}, TailleBlocMft, 100);
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "VerifierEmpreintesBaseBBEE", "", session)),
            "faute 3 empreintes incorrectes");
  EXPECT_TRUE(ArreterControleurProprement(e));
}

} // namespace BaseBBEESiteControleurTest
