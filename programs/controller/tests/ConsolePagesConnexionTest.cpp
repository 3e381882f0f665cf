// The console's login and header through the running controller: a wrong
// password refused with the server's message, the login, the tabs and the
// state, putting into service once the SPR user without a password was
// given one, taking out of service once confirmed, the logout.
#include "programs/controller/tests/ConsolePagesEssai.h"
#include "security/OffuscationMemoire.h"

namespace ConsolePagesConnexionTest {

using namespace ConsolePagesEssai;

class ConsolePagesConnexion : public TConsolePagesEssai {};

TEST_F(ConsolePagesConnexion, ConnexionEtatEtMiseEnService) {
  // A second super-administrator with the initial password the base drew
  // for him: the one the console gives the password it asks for.
  const TReponseCurl cree = Soap("GestionUtilisateurs", "CreerUtilisateur",
                                 "<t:AIDConnexion>spr.second</t:AIDConnexion><t:ANom>Second</t:ANom>"
                                 "<t:APrenom>Superviseur</t:APrenom><t:AFonctions><t:item>FU_UtilisateurBase</t:item>"
                                 "<t:item>FU_SuperAdministrateur</t:item></t:AFonctions>");
  ASSERT_EQ(cree.Statut, 200) << cree.Corps;
  const std::string ident = ValeurSoapEssai(cree.Corps, "return");
  ASSERT_FALSE(ident.empty()) << cree.Corps;
  const std::string masque =
      ValeurSoapEssai(Soap("GestionUtilisateurs", "GetInfosUtilisateur",
                           "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>")
                          .Corps,
                      "MotDePasse");
  ASSERT_EQ(masque, "●●●●●");

  const TSortie s = Scenario("connexion", {"--nouveauMotDePasse=Spr-Second-2024!"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  // The refused login, the refusal of the first putting into service and
  // that of the first taking out of it: nothing else went wrong in the
  // browser.
  EXPECT_EQ(s.Lignes({"faute-attendue"}).size(), 6u) << s.Texte;
  // The password reached that SPR user (he logs in with it), never
  // stored in clear.
  const TReponseCurl connexion = SoapSansSession("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                                                 "<t:ALogin>spr.second</t:ALogin><t:AMotDePasse>Spr-Second-2024!"
                                                 "</t:AMotDePasse>");
  EXPECT_EQ(ValeurSoapEssai(connexion.Corps, "EstSPR"), "true") << connexion.Corps;
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(Etat().Banc.Etat())) {
    if (f.is_regular_file()) {
      EXPECT_EQ(LireFichierBanc(f.path()).find("Spr-Second-2024!"), std::string::npos) << f.path();
    }
  }
  // The logout closed the session on the server.
  const std::string ligne = s.Ligne("session-fermee ");
  ASSERT_GT(ligne.size(), std::string("session-fermee ").size()) << s.Texte;
  const TReponseCurl apres =
      Site().Soap("PublicationRoduruziva", "EstEnService", "", ligne.substr(std::string("session-fermee ").size()));
  EXPECT_NE(apres.Corps.find(":Fault>"), std::string::npos) << apres.Corps;
  // In service and back, as the journal tells.
  const fs::path journal = Etat().Banc.Chercher("JournalOperations.xml");
  EXPECT_TRUE(AttendreTexteFichier(journal, "<MESSAGE>Mise en service du contrôleur</MESSAGE>")) << LireFichierBanc(journal);
  EXPECT_TRUE(AttendreTexteFichier(journal, "<MESSAGE>Arrêt de la mise en service du contrôleur</MESSAGE>"))
      << LireFichierBanc(journal);
}

// A user given the console's access without the super-administrator's
// function (he chooses his own password at his first login): the tabs the
// super-administrators alone may use are not offered.
TEST_F(ConsolePagesConnexion, LesOngletsSuiventLesDroits) {
  ASSERT_FALSE(CreerAdministrateurConsole("admin.base", "Base", "Administrateur", "Admin-Base-2024!").empty());
  const TSortie s = Scenario("droits", {"--loginAdmin=admin.base", "--motDePasseAdmin=Admin-Base-2024!",
                                        "--nouveauMotDePasseAdmin=Admin-Choisi-2024!"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("ok onglets offerts")) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
}

} // namespace ConsolePagesConnexionTest

namespace ConsolePagesConnexionTest {

// The console sends the login and the password in the program's scrambled
// forms: from the same seeds, its forms are the program's, for texts the
// program trims, accented ones, long ones (several blocks) and the empty
// one.
TEST(ConsoleWebOffuscation, LeNavigateurBrouilleCommeLeProgramme) {
  std::vector<std::string> a{Pairs::ProgrammeRequis("node", "nodejs"),
                             (SourcesConsolePages() / "webconsole/site/tests/offuscation.js").string()};
  const std::vector<String> textes{u"  spr.Essai\t", u"Mot-de-passe-Éé-2024!", u"", u"exactement-16-oc",
                                   u"un très long mot de passe qui tient sur plusieurs blocs ✓"};
  for (const String& t : textes) {
    a.push_back(U8(t));
    a.push_back(U8(TypeLoginOffusque::Create(t).GetHexa()));
    a.push_back(U8(TypeMotDePasseOffusque::Create(t).GetHexa()));
  }
  const TSortie s = Executer(a);
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_EQ(s.Lignes({"ok "}).size(), textes.size()) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
}

} // namespace ConsolePagesConnexionTest
