// The tour of a console on another machine than its controller's: the
// controller in one network namespace, the console in another, joined by a
// link of the test's own.  The console's search goes across that link and
// finds the controller by the address it answers from.
#include "programs/console/tests/ReseauEssai.h"
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <regex>

namespace QuorlinTest::TourneeReseauTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseau : public TTourneeEssai {
protected:
  void SetUp() override {
    const std::string erreur = FReseau.Creer();
    ASSERT_EQ(erreur, "") << "the test's network of two machines could not be made";
    // The test's own thread on the controller's machine: the controller,
    // the X server and the calls of the controller's site run there.
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    TTourneeEssai::SetUp();
    if (HasFatalFailure()) return;
    // Started again now that its super-administrator exists: it opens to
    // the network and announces itself.
    ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
    ASSERT_EQ(TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
    Banc.OublierNotifications();
    FControleur = Banc.Lancer({"-svc"});
    ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
  }
  void TearDown() override {
    TTourneeEssai::TearDown();
    FReseau.Revenir();
  }
  // Its announcement on IPv4, the group joined.
  void ReglerControleur(std::string& AReglages) override {
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV4>false</EcouterIpV4>"),
                                   "<EcouterIpV4>true</EcouterIpV4>");
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV6>true</EcouterIpV6>"),
                                   "<EcouterIpV6>false</EcouterIpV6>");
  }
  // Every console on the other machine.
  bool DemarrerConsole(TBancConsole& AConsole, const std::vector<std::string>& AArguments = {}) override {
    if (!FReseau.Entrer(TCote::Console)) return false;
    const bool lancee = AConsole.Lancer(AArguments);
    return FReseau.Entrer(TCote::Controleur) && lancee;
  }

  // The console made a remote one, by its installer's mode, then started
  // again as the README starts it.
  void FaireConsoleADistance() {
    ::kill(Console().Pid(), SIGTERM);
    Console().AttendreFin(60000);
    {
      TBancConsole installation(Banc);
      installation.DefinirAffichage(Ecran().Affichage());
      installation.DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
      ASSERT_TRUE(DemarrerConsole(installation, {"INSTALLATION_ADMINADISTANCE"}));
      ASSERT_EQ(installation.AttendreFin(60000), 0) << installation.Sortie();
    }
    ASSERT_NO_FATAL_FAILURE(LancerConsole());
  }

  TReseauEssai FReseau;
};

// From the second machine, "Ajouter un serveur ..." and its search find
// the controller of the first: the answer came across the link, from the
// controller's address, with the TCP port it listens on; chosen, it
// becomes an entry of the console's list under that address.
TEST_F(TourneeReseau, LaRechercheTrouveLeControleurDeLAutreMachine) {
  const std::string parametres = ValeurLigne(FControleur.Texte(), "Paramètres : ");
  ASSERT_FALSE(parametres.empty()) << FControleur.Texte();
  const std::string reglages = Pairs::Lire(parametres);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(reglages, m, std::regex("<PortUdp>(\\d+)</PortUdp>"))) << reglages;
  const std::string portUdp = m[1];
  ASSERT_TRUE(std::regex_search(reglages, m, std::regex("<PortTCP>(\\d+)</PortTCP>"))) << reglages;
  const std::string portTcp = m[1];
  const std::string adresse = FReseau.Adresse(TCote::Controleur);

  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_TRUE(FReseau.Contient(Console().Pid(), TCote::Console));
  ASSERT_TRUE(FReseau.Contient(FControleur.Pid, TCote::Controleur));
  Etape("console-sur-l-autre-machine");
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur ..."}));
  const std::optional<TElementEcran> chercher = AttendreControle("TFicheSaisieConnexionClient", "BtnRechercherServeurUDP");
  ASSERT_TRUE(chercher) << Console().Ecran();
  Etape("parametres-de-connexion");
  ASSERT_TRUE(Cliquer(*chercher));

  const std::optional<TElementEcran> port = AttendreControle("TFicheRechercheServeurParUDP", "EditPortUDP");
  ASSERT_TRUE(port) << Console().Ecran() << Console().Sortie();
  ASSERT_TRUE(Cliquer(*port));
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(portUdp));
  ASSERT_TRUE(Ecran().Touches("Tab"));
  // The row of the controller's machine, by its address and TCP port.
  const std::string texteLigne = adresse + " : " + portTcp;
  const std::optional<TElementEcran> ligne = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" && E.Texte == texteLigne;
  }, 30000);
  ASSERT_TRUE(ligne) << texteLigne << "\n" << Console().Ecran() << FControleur.Texte();
  Etape("controleur-trouve");
  ASSERT_TRUE(Cliquer(*ligne));
  const std::optional<TElementEcran> selectionner = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Texte == "Sélectionner" && E.Actif;
  }, 10000);
  ASSERT_TRUE(selectionner) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*selectionner));
  ASSERT_TRUE(AttendreFiche("TFicheRechercheServeurParUDP", false, 10000)) << Console().Ecran();
  ASSERT_TRUE(AttendreFiche("TFicheSaisieConnexionClient", false, 10000)) << Console().Ecran();

  // Kept in the console's list under the controller's address and port.
  const auto listeNommeLeControleur = [&] {
    std::error_code e;
    for (fs::recursive_directory_iterator d(Banc.Racine(), e), fin; !e && d != fin; d.increment(e))
      if (d->is_regular_file(e) && d->path().extension() == ".xcfg" &&
          d->path().filename().string().find("Admin") != std::string::npos) {
        const std::string texte = Pairs::Lire(d->path());
        if (texte.find("<NOMDOMAINE>" + adresse + "</NOMDOMAINE>") != std::string::npos &&
            texte.find("<PORTTCP>" + portTcp + "</PORTTCP>") != std::string::npos)
          return true;
      }
    return false;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(listeNommeLeControleur, 30000)) << "no list of the console names " << texteLigne;
  Etape("controleur-ajoute");
}

} // namespace QuorlinTest::TourneeReseauTest
