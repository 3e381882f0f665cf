// The outbox of the running controller: opened at start in the state
// folder, kept over a stop and a restart.
#include "programs/controller/tests/BancControleur.h"

#include <gtest/gtest.h>

using namespace ControleurEssai;

namespace BaseEmailsEnvoyesControleurTest {

// The first start creates the store and its first archive in private
// folders; the next ones read the same store back without any error, also
// after a SIGKILL.  The operations journal tells the first start from the
// next ones, in an administrator's words.
TEST(BaseEmailsEnvoyesControleur, CreeeAuDemarrageEtRelueAuRedemarrage) {
  TBancControleur banc;
  fs::path store;
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    banc.OublierNotifications();
    const TExecution e = banc.Lancer({"-svc"});
    ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
    store = banc.Chercher("emails.bee");
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(store.parent_path().filename(), "BaseEmailsEnvoyes");
    EXPECT_EQ(fs::status(store.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    const fs::path archives = store.parent_path() / "SauvegardesBEE";
    ASSERT_TRUE(fs::is_directory(archives));
    int nombre = 0;
    for (const auto& f : fs::directory_iterator(archives)) nombre += f.path().extension() == ".archbee";
    EXPECT_GE(nombre, 1);
    const fs::path journal = banc.Chercher("JournalOperations.xml");
    ASSERT_FALSE(journal.empty());
    // The start's line, written once the controller is ready.
    const std::string demarrage =
        tour == 0 ? "<MESSAGE>Premier démarrage du contrôleur</MESSAGE>" : "<MESSAGE>Redémarrage du contrôleur</MESSAGE>";
    EXPECT_TRUE(AttendreTexteFichier(journal, demarrage)) << LireFichierBanc(journal);
    const std::string texte = LireFichierBanc(journal);
    EXPECT_EQ(texte.find("Erreur lecture base BEE"), std::string::npos) << texte;
    if (tour == 0) {
      // A first start: no backup to take the senders from, a new base.
      EXPECT_NE(texte.find("La base des e-mails envoyés est créée vide, sans comptes expéditeurs repris d'une "
                           "sauvegarde (c'est le cas d'une première installation)."),
                std::string::npos)
          << texte;
      EXPECT_EQ(texte.find("Redémarrage du contrôleur"), std::string::npos) << texte;
    }
    EXPECT_EQ(texte.find("mono-fichier"), std::string::npos) << texte;
    const int signal = tour == 1 ? SIGKILL : SIGTERM;
    ASSERT_EQ(::kill(e.Pid, signal), 0);
    EXPECT_EQ(TBancControleur::AttendreFin(e), signal == SIGKILL ? 128 + SIGKILL : 0) << e.Texte();
  }
  // Nothing was set aside.
  for (const auto& f : fs::directory_iterator(store.parent_path()))
    EXPECT_NE(f.path().filename().string().rfind("emails_", 0), 0u) << f.path();
}

} // namespace BaseEmailsEnvoyesControleurTest
