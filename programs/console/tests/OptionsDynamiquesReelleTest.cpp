// The real console against the real controller: the internal-usage menu's
// "Options dynamiques du serveur" opens the options window over the
// controller's options, whose Save names the sets that the controller then
// writes to its options files; "Options dynamiques" opens the console's own.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace QuorlinTest::OptionsDynamiquesReelleTest {

using namespace ControleurEssai;
namespace fs = std::filesystem;

using OptionsDynamiquesReelle = TConsoleReelleEssai;

// The options files of that set under the controller's folders.
int FichiersOptions(const fs::path& ARacine, const std::string& ANom) {
  int n = 0;
  std::error_code erreur;
  for (fs::recursive_directory_iterator it(ARacine, erreur), fin; !erreur && it != fin; it.increment(erreur))
    if (it->path().filename() == ANom) ++n;
  return n;
}

TEST_F(OptionsDynamiquesReelle, FenetreDuControleurEtSauvegarde) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirReponsesBoites("Echap,Echap,Echap,Echap");
  ASSERT_TRUE(console.Lancer());
  const auto attendre = [&](const std::string& AMorceau, bool APresent = true) {
    return AttendreMorceau(console, AMorceau, APresent);
  };
  ASSERT_TRUE(CreerSuperAdministrateur(console)) << console.Etat() << console.Boites() << console.Sortie();
  const std::string fichier = "Options CommunProduits.xml";
  EXPECT_EQ(FichiersOptions(Banc.Racine(), fichier), 0);

  const std::string fenetre = "TQLFicheParametrageQuorlin";
  ASSERT_EQ(console.Commande("menu MenuQuorlin/Options dynamiques du serveur"), "ok");
  ASSERT_TRUE(attendre("fenêtre " + fenetre + " \"Options dynamiques du serveur\"")) << console.Etat()
                                                                                    << console.Boites();
  ASSERT_EQ(console.Commande("cliquer " + fenetre + "/BtnSave"), "ok");
  ASSERT_EQ(console.Commande("cliquer " + fenetre + "/BtnFermer"), "ok");
  ASSERT_TRUE(attendre("fenêtre " + fenetre, false)) << console.Etat() << console.Boites();
  // The window gone, the console sends the options.
  EXPECT_TRUE(console.AttendreEtat([&](const std::string&) { return FichiersOptions(Banc.Racine(), fichier) == 1; }))
      << FControleur.Texte();
  EXPECT_EQ(console.Boites(), "");

  // The console's own options: a window beside the main one, closed by its
  // "Fermer".
  ASSERT_EQ(console.Commande("menu MenuQuorlin/Options dynamiques"), "ok");
  ASSERT_TRUE(attendre("fenêtre " + fenetre + " \"Options dynamiques\"")) << console.Etat() << console.Boites();
  ASSERT_EQ(console.Commande("cliquer " + fenetre + "/BtnFermer"), "ok");
  ASSERT_TRUE(attendre("fenêtre " + fenetre, false)) << console.Etat() << console.Boites();
  EXPECT_EQ(console.Boites(), "");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::OptionsDynamiquesReelleTest
