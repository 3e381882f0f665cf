// The console's tabs whose session the controller ended, through the running
// controller in Chromium: the tab of a deleted, of a deactivated and of a
// demoted administrator, and the oldest one of an account past its bound of
// sessions, goes back to the login saying why; so does every tab after a
// restart of the controller.  A base administrator's tab greys what the
// controller keeps for the super-administrators, saying why.
#include "programs/controller/tests/ConsolePagesEssai.h"
#include "http/soap/SWGestionUtilisateurs.h"

#include <thread>

namespace ConsolePagesSessionsTest {

using namespace ConsolePagesEssai;

class ConsolePagesSessions : public TConsolePagesEssai {};

TEST_F(ConsolePagesSessions, LesOngletsDesComptesChangesRetournentALaConnexionEnDisantPourquoi) {
  for (const char* login : {"supprime", "desactive", "retrograde", "borne"})
    ASSERT_FALSE(CreerAdministrateurConsole(login, std::string("Admin ") + login, "Essai", "Admin-Provisoire-2024!").empty())
        << login;
  // A super-administrator without the console's access nor an e-mail.
  const TReponseCurl cree = Soap("GestionUtilisateurs", "CreerUtilisateur",
                                 "<t:AIDConnexion>spr.second</t:AIDConnexion><t:ANom>Second</t:ANom><t:APrenom>Super"
                                 "</t:APrenom><t:AFonctions>" +
                                     SiteControleurEssai::TSiteControleurEssai::FonctionsSuperAdministrateur() +
                                     "</t:AFonctions>");
  ASSERT_EQ(cree.Statut, 200) << cree.Corps;
  const TSortie s = Scenario("fin-de-session", {"--supprime=supprime", "--desactive=desactive", "--retrograde=retrograde",
                                                "--borne=borne", "--motDePasseAdmin=Admin-Provisoire-2024!",
                                                "--nouveau=Admin-Choisi-2024!",
                                                "--bornes=" + std::to_string(SessionsSiteParCompteParDefaut),
                                                "--sa2=spr.second"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  // The console's access reached the second super-administrator.
  const std::string ident = ValeurSoapEssai(cree.Corps, "return");
  EXPECT_EQ(ValeurSoapEssai(Soap("GestionUtilisateurs", "GetInfosUtilisateur",
                                 "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>")
                                .Corps,
                            "AutorisationAccesConsoleHebergement"),
            "true");
}

// The controller restarts under an open tab: its next call takes it back to
// the login, saying so.  The test's super-administrator logs in again for
// what follows.
TEST_F(ConsolePagesSessions, ApresUnRedemarrageLOngletRevientALaConnexion) {
  const fs::path pret = Etat().Banc.Racine() / "onglet-pret";
  const fs::path signal = Etat().Banc.Racine() / "controleur-redemarre";
  TSortie s;
  std::thread scenario([&] { s = Scenario("redemarrage", {"--pret=" + pret.string(), "--signal=" + signal.string()}); });
  bool ouvert = false;
  for (int i = 0; i < 1200 && !ouvert; ++i) {
    ouvert = fs::exists(pret);
    if (!ouvert) ::usleep(100000);
  }
  EXPECT_TRUE(ouvert);
  EXPECT_TRUE(ArreterControleurProprement(Etat().Execution));
  EXPECT_TRUE(Etat().Site.Demarrer(Etat().Banc, Etat().Execution));
  Pairs::Ecrire(signal, "");
  scenario.join();
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
}

} // namespace ConsolePagesSessionsTest
