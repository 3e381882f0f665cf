// The tour of a console on another machine than its controller's: the
// controller in one network namespace, the console in another, joined by a
// link of the test's own.  The console's search goes across that link and
// finds the controller under the name it announces (its address); added
// by address and administration port, the controller is reached over TLS
// once its certificate is trusted.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <regex>

namespace QuorlinTest::TourneeReseauTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseau : public TTourneeReseauEssai {};

// From the second machine, "Ajouter un serveur..." and its search find
// the controller of the first: the answer came across the link, from the
// controller's address, shown with the administration port to type;
// chosen, it
// becomes an entry of the console's list under that address and the
// administration port.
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
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur..."}));
  ASSERT_NO_FATAL_FAILURE(ChercherSurLePortUdp(portUdp));
  // The row of the controller's machine, by its address, with the
  // administration port to type (not the TCP port it announces).
  const std::string texteLigne = adresse;
  const std::optional<TElementEcran> ligne = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" && E.Texte == texteLigne;
  }, 30000);
  ASSERT_TRUE(ligne) << texteLigne << "\n" << Console().Ecran() << FControleur.Texte();
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == ligne->Fiche && E.Classe == "cellule" && E.Y == ligne->Y &&
           E.Texte == std::to_string(KPortAdministration);
  })) << Console().Ecran();
  EXPECT_FALSE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == ligne->Fiche && E.Classe == "cellule" && E.Texte.find(portTcp) != std::string::npos;
  })) << Console().Ecran();
  Etape("controleur-trouve");
  ASSERT_NO_FATAL_FAILURE(SelectionnerDansLaRecherche(*ligne));
  // The connection dialog filled with that address and the administration
  // port (the announced one is the data servers'), validated.
  EXPECT_EQ(ChampConnexion("EditPort", std::to_string(KPortAdministration)), std::to_string(KPortAdministration));
  ASSERT_NO_FATAL_FAILURE(ValiderLaConnexion());

  // Kept in the console's list under the controller's address and
  // administration port.
  const auto listeNommeLeControleur = [&] {
    return ReglagesConsole().find("<NOMDOMAINE>" + adresse + "</NOMDOMAINE><PORTTCP>" +
                                  std::to_string(KPortAdministration) + "</PORTTCP>") != std::string::npos;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(listeNommeLeControleur, 30000)) << "no list of the console names " << texteLigne;
  // And on the screen: its tile in the server bar.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "TControleServeurAdministrable";
  }, 30000)) << Console().Ecran();
  Etape("controleur-ajoute");
}

// From the second machine, the controller added by its address on the
// administration port: the first contact shows the thumbprint of the
// certificate the controller presents, the administrator trusts it, the
// console keeps it for that entry and logs in over TLS.
TEST_F(TourneeReseau, LaConsoleDeLAutreMachineEpingleLeCertificat) {
  const std::string empreinte = EmpreinteControleur();
  ASSERT_EQ(empreinte.size(), 32u * 3 - 1) << empreinte;
  const std::string empreinteHexa = std::regex_replace(empreinte, std::regex(":"), "");

  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_NO_FATAL_FAILURE(AjouterParAdresse());
  // The first contact: the question names the thumbprint; nothing is
  // kept before the answer.
  ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(empreinte, [&] {
    EXPECT_EQ(ReglagesConsole().find("<EMPREINTECERTIFICAT>"), std::string::npos) << "kept before the answer";
  }));

  // Trusted: kept for that entry, and the link made under TLS.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return ReglagesConsole().find("<EMPREINTECERTIFICAT>" + empreinteHexa + "</EMPREINTECERTIFICAT>") !=
           std::string::npos;
  }, 30000)) << empreinteHexa << "\n" << ReglagesConsole();
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  AttendrePageDesRuvuveres();
  Etape("connecte-a-distance");
}

} // namespace QuorlinTest::TourneeReseauTest
