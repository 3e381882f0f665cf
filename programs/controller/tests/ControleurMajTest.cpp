// The running controller and the local update service: a pending update is
// installed before the controller serves and the service's stop ends it.
#include "operations/tests/FauxServiceMaj.h"
#include "programs/controller/tests/BancControleur.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ControleurEssai;
using namespace QuorlinTest;

namespace ControleurMajTest {

TEST(FauxServiceMaj, DISABLED_Servir) { ServirFauxServiceMaj(); }

// The controller's settings: the account the update service runs as.
void EcrireCompteServiceMaj(const fs::path& ADossierTravail, int64_t AUid) {
  std::ofstream f(ADossierTravail / "RoduruzivaVN.xcfg", std::ios::trunc);
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><ServiceMiseAJour Utilisateur=\"" << AUid
    << "\"/></ROOT>\n";
}

// A first run makes the working folder; the fake is then started in the
// controller's runtime folder.
class TControleurMaj : public ::testing::Test {
protected:
  fs::path PremierDemarrage() {
    const TExecution e = Banc.Lancer({"-svc"});
    EXPECT_TRUE(Banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
    ::kill(e.Pid, SIGTERM);
    EXPECT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
    Banc.OublierNotifications();
    return Banc.Chercher("Ruvuvere.profils").parent_path();
  }
  void DemarrerFaux(const TypeScriptFauxServiceMaj& AScript) {
    fs::create_directories(Banc.Execution());
    fs::permissions(Banc.Execution(), fs::perms::owner_all);
    const char* ancien = std::getenv("XDG_RUNTIME_DIR");
    const std::string sauve = ancien ? ancien : "";
    ::setenv("XDG_RUNTIME_DIR", Banc.Execution().c_str(), 1);
    Faux = std::make_unique<TProcessusFauxServiceMaj>(Banc.Racine().string(), AScript);
    const bool pret = Faux->Demarrer(fs::read_symlink("/proc/self/exe").string());
    if (ancien) ::setenv("XDG_RUNTIME_DIR", sauve.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(pret) << "the fake update service did not start";
  }
  bool AttendreAppel(const std::string& APrefixe, int ADelaiMs = 30000) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (!Faux->AAppele(APrefixe)) {
      if (std::chrono::steady_clock::now() > fin) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  std::string Appels() const {
    std::string r;
    for (const std::string& a : Faux->Appels()) r += a + "\n";
    return r;
  }

  TBancControleur Banc;
  std::unique_ptr<TProcessusFauxServiceMaj> Faux;
};

TEST_F(TControleurMaj, APendingUpdateIsInstalledAndTheServiceStopsTheController) {
  const fs::path travail = PremierDemarrage();
  ASSERT_FALSE(travail.empty());
  EcrireCompteServiceMaj(travail, ::geteuid());
  DemarrerFaux({{"derniere", "9999.0.0.0"}, {"arret", "1"}});
  const TExecution e = Banc.Lancer({"-svc"});
  EXPECT_TRUE(AttendreAppel("ArretPourMaj")) << Appels() << e.Texte();
  EXPECT_NE(Appels().find(" roduruziva FR options=111 heure=0 pid=" + std::to_string(e.Pid)), std::string::npos)
      << Appels();
  EXPECT_TRUE(Faux->AAppele("TelechargerVersion 9999.0.0.0")) << Appels();
  EXPECT_TRUE(Faux->AAppele("InstallerVersion 9999.0.0.0")) << Appels();
  EXPECT_TRUE(Faux->AAppele("ArretPourMaj possible=1 relancer=1")) << Appels();
  // The stop for update ends the run.
  EXPECT_NE(TBancControleur::AttendreFin(e, 60000), -1) << e.Texte();
  // The settings keep the update parameters, Booleans as the program writes them.
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(parametres.find("<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"-1\" "
                            "MajDerniereVersion=\"-1\" HeureMaj=\"0\" MajDemarrage=\"-1\"/>"),
            std::string::npos)
      << parametres;
}

} // namespace ControleurMajTest
