// The tour of a console on another machine than its controller's: the
// controller in one network namespace, the console in another, joined by a
// link of the test's own.  The console's search goes across that link and
// finds the controller under the name it announces (its address); added
// by address and administration port, the controller is reached over TLS
// once its certificate is trusted.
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
    // The test's own thread on the console's machine: the X server, its
    // input and every console run there; the controller and the calls of
    // its site on the other (an X server's socket is not reached from
    // another network namespace but through /tmp/.X11-unix, which other
    // X servers of the machine may take over).
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
    TTourneeEssai::SetUp();
    if (HasFatalFailure()) return;
    // Started again now that its super-administrator exists: it opens to
    // the network and announces itself.
    ASSERT_NO_FATAL_FAILURE(RelancerControleur());
  }
  void PreparerControleur() override {
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    TTourneeEssai::PreparerControleur();
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
  }
  // The controller stopped and started again on its machine.
  void RelancerControleur() {
    ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
    ASSERT_EQ(TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
    Banc.OublierNotifications();
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    FControleur = Banc.Lancer({"-svc"});
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
    ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
  }
  void TearDown() override {
    TTourneeEssai::TearDown();
    if (HasFailure())
      std::printf("--- Xvfb ---\n%s\n--- openbox ---\n%s\n", Pairs::Lire(Banc.Racine() / "ecran" / "xvfb.txt").c_str(),
                  Pairs::Lire(Banc.Racine() / "ecran" / "openbox.txt").c_str());
    FReseau.Revenir();
  }
  // Its announcement on IPv4, the group joined; its remote administration
  // on the administration port, open to the consoles' side of the link.
  void ReglerControleur(std::string& AReglages) override {
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV4>false</EcouterIpV4>"),
                                   "<EcouterIpV4>true</EcouterIpV4>");
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV6>true</EcouterIpV6>"),
                                   "<EcouterIpV6>false</EcouterIpV6>");
    AReglages = std::regex_replace(
        AReglages, std::regex("<PARAMETRESADMINISTRATIONADISTANCE[^>]*>[\\s\\S]*</PARAMETRESADMINISTRATIONADISTANCE>"), "");
    const std::string reseau = FReseau.Adresse(TCote::Console).substr(0, FReseau.Adresse(TCote::Console).rfind('.'));
    const size_t fin = AReglages.rfind("</ROOT>");
    ASSERT_NE(fin, std::string::npos) << AReglages;
    AReglages.insert(fin, "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM></NOM><DESCRIPTIF></DESCRIPTIF>"
                          "<TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>0.0.0.0</ADRESSEECOUTE><PORTTCP>" +
                              std::to_string(KPortAdministration) + "</PORTTCP><ADRESSESAUTORISEES>" + reseau +
                              ".0/24</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE>");
  }
  static constexpr int KPortAdministration = 8295;
  // The SHA-256 thumbprint of the certificate the controller presents,
  // as the console shows it ("AB:CD:…").
  std::string EmpreinteControleur() {
    const auto [statut, sortie] = ExecuterCommande("openssl x509 -noout -fingerprint -sha256 -in " +
                                                   MotShell(FDonnees + "/CertificatAdministrationADistance.pem"));
    if (statut != 0 || sortie.find('=') == std::string::npos) return "";
    const std::string empreinte = sortie.substr(sortie.find('=') + 1);
    return empreinte.substr(0, empreinte.find_first_of("\r\n"));
  }

  // What the console's settings files say (its list of controllers
  // among them).
  std::string ReglagesConsole() {
    std::string tout;
    std::error_code e;
    for (fs::recursive_directory_iterator d(Banc.Racine(), e), fin; !e && d != fin; d.increment(e))
      if (d->is_regular_file(e) && d->path().extension() == ".xcfg" &&
          d->path().filename().string().find("Admin") != std::string::npos)
        tout += Pairs::Lire(d->path());
    return tout;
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
  ASSERT_NO_FATAL_FAILURE(ChercherSurLePortUdp(portUdp));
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
    return ReglagesConsole().find("<NOMDOMAINE>" + adresse + "</NOMDOMAINE><PORTTCP>" + portTcp + "</PORTTCP>") !=
           std::string::npos;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(listeNommeLeControleur, 30000)) << "no list of the console names " << texteLigne;
  Etape("controleur-ajoute");
}

// From the second machine, the controller added by its address on the
// administration port: the first contact shows the thumbprint of the
// certificate the controller presents, the administrator trusts it, the
// console keeps it for that entry and logs in over TLS.
TEST_F(TourneeReseau, LaConsoleDeLAutreMachineEpingleLeCertificat) {
  const std::string adresse = FReseau.Adresse(TCote::Controleur);
  const std::string empreinte = EmpreinteControleur();
  ASSERT_EQ(empreinte.size(), 32u * 3 - 1) << empreinte;
  const std::string empreinteHexa = std::regex_replace(empreinte, std::regex(":"), "");

  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur ..."}));
  const std::optional<TElementEcran> hote = AttendreControle("TFicheSaisieConnexionClient", "EditNomDHote");
  ASSERT_TRUE(hote) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*hote));
  ASSERT_TRUE(Ecran().Taper(adresse));
  const std::optional<TElementEcran> port = AttendreControle("TFicheSaisieConnexionClient", "EditPort");
  ASSERT_TRUE(port) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*port));
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(std::to_string(KPortAdministration)));
  const std::optional<TElementEcran> designation = AttendreControle("TFicheSaisieConnexionClient", "EditDescription");
  ASSERT_TRUE(designation) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*designation));
  ASSERT_TRUE(Ecran().Taper("Lycee distant"));
  Etape("adresse-et-port-d-administration");
  const std::optional<TElementEcran> valider = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheSaisieConnexionClient" && E.Nom == "BtnValider" && E.Actif;
  }, 10000);
  ASSERT_TRUE(valider) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*valider));
  ASSERT_TRUE(AttendreFiche("TFicheSaisieConnexionClient", false, 10000)) << Console().Ecran();
  Etape("controleur-ajoute");

  // The first contact: the question names the thumbprint.
  const auto question = [&](const TElementEcran& E) {
    return E.Texte.find("Empreinte SHA-256 : " + empreinte) != std::string::npos;
  };
  ASSERT_TRUE(Attendre(question, 60000)) << empreinte << "\n" << Console().Ecran() << Console().Sortie();
  Etape("empreinte-du-certificat");
  EXPECT_EQ(ReglagesConsole().find("<EMPREINTECERTIFICAT>"), std::string::npos) << "nothing kept before the answer";
  ASSERT_TRUE(Ecran().Touches("Return"));

  // Trusted: kept for that entry, and the link made under TLS.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return ReglagesConsole().find("<EMPREINTECERTIFICAT>" + empreinteHexa + "</EMPREINTECERTIFICAT>") !=
           std::string::npos;
  }, 30000)) << empreinteHexa << "\n" << ReglagesConsole();
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  Etape("connecte-a-distance");
}

} // namespace QuorlinTest::TourneeReseauTest
