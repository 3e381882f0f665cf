// The tour of a remote console: the network search finds the controller
// the test started, announcing on the test's own network, and the
// administrator adds it to the console's list of controllers, told on the
// way the administration port to type and what "Sélectionner" fills in.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <regex>

namespace QuorlinTest::TourneeRechercheTest {

using namespace ControleurEssai;
using Tournee = TTourneeEssai;

namespace {

// In a network namespace of the test's own, the loopback carries the
// multicast group as a school's network would; the machine's own network
// is left as it is.
void OuvrirMulticastSurBoucleLocale() {
  std::error_code e;
  if (fs::read_symlink("/proc/self/ns/net", e) == fs::read_symlink("/proc/1/ns/net", e)) return;
  ASSERT_FALSE(Pairs::CheminProgramme("ip").empty()) << "ip is missing: install the Debian package iproute2";
  const auto [statut, sortie] = ExecuterCommande("ip link set lo multicast on");
  ASSERT_EQ(statut, 0) << sortie;
  // Sent from the loopback's address, which the answer goes back to.
  const auto [statutRoute, sortieRoute] = ExecuterCommande("ip route replace 224.0.0.0/4 dev lo src 127.0.0.1");
  ASSERT_EQ(statutRoute, 0) << sortieRoute;
}

} // namespace

// "Ajouter un serveur..." of a remote console opens the connection
// dialog with its search; the search, on the controller's UDP port typed
// over the console's own, lists the controller with the TCP port it
// announces; chosen, it fills the dialog for its remote administration and
// becomes an entry of the console's list, with a tile of its own.
TEST_F(Tournee, LaRechercheTrouveLeControleurEtLAjoute) {
  ASSERT_NO_FATAL_FAILURE(OuvrirMulticastSurBoucleLocale());
  // The controller again, announcing itself on its UDP port, joined to the
  // group on the network as it is now.
  const std::string parametres = ValeurLigne(FControleur.Texte(), "Paramètres : ");
  ASSERT_FALSE(parametres.empty()) << FControleur.Texte();
  std::smatch m;
  std::string reglages = Pairs::Lire(parametres);
  // IPv4 only: the test's network has no IPv6 multicast route.
  reglages = std::regex_replace(reglages, std::regex("<EcouterIpV4>false</EcouterIpV4>"), "<EcouterIpV4>true</EcouterIpV4>");
  reglages = std::regex_replace(reglages, std::regex("<EcouterIpV6>true</EcouterIpV6>"), "<EcouterIpV6>false</EcouterIpV6>");
  ASSERT_NE(reglages.find("<EcouterIpV4>true</EcouterIpV4>"), std::string::npos) << reglages;
  ASSERT_TRUE(std::regex_search(reglages, m, std::regex("<PortUdp>(\\d+)</PortUdp>"))) << reglages;
  const std::string portUdp = m[1];
  ASSERT_TRUE(std::regex_search(reglages, m, std::regex("<PortTCP>(\\d+)</PortTCP>"))) << reglages;
  const std::string portTcp = m[1];
  ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
  ASSERT_EQ(TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
  Pairs::Ecrire(parametres, reglages);
  Banc.OublierNotifications();
  FControleur = Banc.Lancer({"-svc"});
  ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();

  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  Etape("console-a-distance");

  const std::optional<TElementEcran> fichier =
      Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Fichier"; });
  ASSERT_TRUE(fichier) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fichier));
  const std::optional<TElementEcran> ajouter =
      Attendre([](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Ajouter un serveur..."; },
               10000);
  ASSERT_TRUE(ajouter) << Console().Ecran();
  EXPECT_TRUE(ajouter->Actif) << "a remote console adds controllers\n" << Console().Ecran();
  Etape("menu-fichier");
  ASSERT_TRUE(Cliquer(*ajouter));

  // The search on the controller's UDP port.
  ASSERT_NO_FATAL_FAILURE(ChercherSurLePortUdp(portUdp));
  // Its row: the host it announces, and in its own column the
  // administration port to type (the TCP port it announces is its data
  // servers': not shown, nor the base it does not name).
  const auto portAdministration = [&](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" && E.Texte == "8295" &&
           E.Nom.rfind("1,", 0) == 0 && E.Nom != "1,0";
  };
  const auto ligneControleur = [&](const TElementEcran& E) {
    const std::optional<TElementEcran> port = Chercher(portAdministration);
    return port && E.Fiche == port->Fiche && E.Classe == "cellule" && E.Y == port->Y && E.Nom.rfind("0,", 0) == 0 &&
           !E.Texte.empty();
  };
  std::optional<TElementEcran> ligne = Attendre(ligneControleur, 30000);
  ASSERT_TRUE(ligne) << Console().Ecran() << FControleur.Texte();
  const std::string hote = ligne->Texte;
  EXPECT_TRUE(Chercher([](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" && E.Texte == "Port d'administration";
  })) << Console().Ecran();
  EXPECT_FALSE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" &&
           (E.Texte == "inconnu ici" || E.Texte.find(portTcp) != std::string::npos);
  })) << Console().Ecran();
  // The line under the list says what "Sélectionner" fills in, whole,
  // between the list and the buttons.
  const std::optional<TElementEcran> legende = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Nom == "LabelLegende" && E.L > 0;
  }, 10000);
  ASSERT_TRUE(legende) << Console().Ecran();
  for (const char* morceau : {"« Sélectionner » remplit l'adresse qui a répondu et le port d'administration à distance "
                              "indiqué",
                              "doit avoir «\u00a0Autoriser l'administration à distance\u00a0» coché"})
    EXPECT_NE(legende->Texte.find(morceau), std::string::npos) << morceau << "\n" << legende->Texte;
  const std::optional<TElementEcran> liste = AttendreControle("TFicheRechercheServeurParUDP", "ListeServeursUDP", 10000);
  const std::optional<TElementEcran> creer = AttendreControle("TFicheRechercheServeurParUDP", "BoutonCreer", 10000);
  ASSERT_TRUE(liste && creer) << Console().Ecran();
  EXPECT_GE(legende->Y, liste->Y + liste->H) << Console().Ecran();
  EXPECT_LE(legende->Y + legende->H, creer->Y) << Console().Ecran();
  std::vector<TElementEcran> dialogue;
  for (const TElementEcran& e : AnalyserEcran(EcranStable()))
    if (e.Fiche == "TFicheRechercheServeurParUDP") dialogue.push_back(e);
  for (const std::string& d : DefautsMiseEnPage(dialogue)) ADD_FAILURE() << d;
  Etape("controleur-trouve");
  // The search run again from its own button, which says so in its caption
  // and its hint: the controller answers again.
  const std::optional<TElementEcran> deNouveau = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Nom == "BoutonRechercher" && E.Texte == "Rechercher de nouveau" &&
           E.Actif;
  }, 10000);
  ASSERT_TRUE(deNouveau) << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    if (!Ecran().Deplacer(deNouveau->X + deNouveau->L / 2, deNouveau->Y + deNouveau->H + 120) ||
        !Ecran().Deplacer(deNouveau->CentreX(), deNouveau->CentreY()))
      return false;
    const std::optional<TElementEcran> bulle = Attendre([](const TElementEcran& E) { return E.Fiche == "bulle"; }, 5000);
    return bulle && bulle->Texte.find("Interroge de nouveau le réseau") != std::string::npos;
  }, 30000)) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*deNouveau));
  ligne = Attendre(ligneControleur, 30000);
  ASSERT_TRUE(ligne) << "found again\n" << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(SelectionnerDansLaRecherche(*ligne));

  // The connection dialog stays, filled: the address that answered, the
  // administration port (not the announced one, which is its data
  // servers'), the announced host as its name; validated, the entry is
  // kept in the console's list and shown.
  EXPECT_EQ(ChampConnexion("EditNomDHote", "127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(ChampConnexion("EditPort", "8295"), "8295");
  EXPECT_EQ(ChampConnexion("EditDescription", hote), hote);
  ASSERT_NO_FATAL_FAILURE(ValiderLaConnexion());
  const auto listeNommeLeControleur = [&] {
    std::error_code e;
    for (fs::recursive_directory_iterator d(RacineConsole(), e), fin; !e && d != fin; d.increment(e))
      if (d->is_regular_file(e) && d->path().extension() == ".xcfg" &&
          d->path().filename().string().find("Admin") != std::string::npos &&
          Pairs::Lire(d->path()).find("<NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>8295</PORTTCP>") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(listeNommeLeControleur, 30000)) << "no list of the console names the controller";
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Texte.find(hote) != std::string::npos;
  })) << "its tile in the server bar\n" << Console().Ecran();
  Etape("controleur-ajoute");
}

} // namespace QuorlinTest::TourneeRechercheTest
