// The running controller and its delegations of authentication: its first
// start writes the section of its settings with a new entity id, and the
// next start keeps that id.
#include "programs/controller/tests/BancControleur.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ControleurEssai;

namespace DelegationsControleurTest {

// Runs the controller twice on one bench, each time waiting for its readiness, ending it with
// SIGTERM and requiring exit status 0. After the first run the test takes the entity id out of the
// settings file, and after the second it requires the same one.
testing::AssertionResult DemarrerEtArreter(TBancControleur& ABanc) {
  // Drops what an earlier run announced, so that the wait below answers for this start.
  ABanc.OublierNotifications();
  TExecution e = ABanc.Lancer({"-svc"});
  if (!ABanc.AttendreNotification("READY=1", 120000, e.Pid)) return testing::AssertionFailure() << e.Texte();
  ::kill(e.Pid, SIGTERM);
  const int statut = TBancControleur::AttendreFin(e);
  if (statut != 0) return testing::AssertionFailure() << "status " << statut << ": " << e.Texte();
  return testing::AssertionSuccess();
}

TEST(DelegationsControleur, LePremierDemarrageEcritSaSectionEtLeSuivantLaGarde) {
  TBancControleur banc;
  ASSERT_TRUE(DemarrerEtArreter(banc));
  // Located after the first run, beside a file found by search, and read again after the second.
  const fs::path parametres = banc.Chercher("Ruvuvere.profils").parent_path() / "RoduruzivaVN.xcfg";
  const std::string premier = LireFichierBanc(parametres);
  const std::regex section(
      "<DelegationDAuthentification VERSION=\"3\">\\s*<EntityId>(urn:uuid:[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
      "[0-9A-F]{4}-[0-9A-F]{12})</EntityId>\\s*</DelegationDAuthentification>");
  std::smatch trouve;
  ASSERT_TRUE(std::regex_search(premier, trouve, section)) << premier;
  // Copied into a string because the second search overwrites the match results.
  const std::string entityId = trouve[1];
  const fs::path journal = banc.Chercher("DelegationAuthentification");
  ASSERT_FALSE(journal.empty());

  ASSERT_TRUE(DemarrerEtArreter(banc));
  const std::string second = LireFichierBanc(parametres);
  ASSERT_TRUE(std::regex_search(second, trouve, section)) << second;
  EXPECT_EQ(trouve[1], entityId);
}

} // namespace DelegationsControleurTest
