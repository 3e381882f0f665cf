// The tour of an administrator who administers the controller of another
// machine from his own desktop, the README and the screens his only guide:
// the console started with no argument on a machine where no controller
// ever ran opens the remote administration; "Ajouter un serveur..." offers
// the administration port with its hint and the network search, which
// says when nobody answers and, on the controller's own UDP port, finds
// the controller of the other machine; chosen, it is added at the address that answered, on the
// administration port, under the name it announces; its certificate's
// thumbprint, as the console shows it, is the one openssl reads on the
// controller's machine; the administrator logs in and creates a user, whom
// the controller's site then holds.  A second console started on the same
// desktop says why it ends and brings the first back to the front.  A
// controller added under a name that does not resolve is said so.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace QuorlinTest::TourneeReseauPremierContactTest {

using namespace ControleurEssai;

class TourneeReseauPremierContact : public TTourneeReseauEssai {
protected:
  // The controller announces itself on its usual UDP port, the one the
  // console searches unless told otherwise: each side of the test's
  // network is a machine of its own, where the port is free.
  void ReglerControleur(std::string& AReglages) override {
    TTourneeReseauEssai::ReglerControleur(AReglages);
    AReglages = std::regex_replace(AReglages, std::regex("<PortUdp>\\d+</PortUdp>"), "<PortUdp>21200</PortUdp>");
  }
};

TEST_F(TourneeReseauPremierContact, LaConsoleDUnPosteTrouveEtAdministreLeControleur) {
  const std::string adresse = FReseau.Adresse(TCote::Controleur);
  // The desktop's console: the remote list, no word of an installation.
  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Texte == "Liste des contrôleurs";
  })) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Texte.find("problème est survenu lors de l'installation") != std::string::npos;
  })) << Console().Ecran();
  Etape("premier-lancement-a-distance");

  // The add dialog proposes the administration port and says what it is.
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur..."}));
  const std::optional<TElementEcran> port = AttendreControle("TFicheSaisieConnexionClient", "EditPort");
  ASSERT_TRUE(port) << Console().Ecran();
  EXPECT_EQ(port->Texte, std::to_string(KPortAdministration));
  const std::optional<TElementEcran> indication = AttendreControle("TFicheSaisieConnexionClient", "LabelIndicationPort");
  ASSERT_TRUE(indication) << Console().Ecran();
  EXPECT_NE(indication->Texte.find("8295 par défaut"), std::string::npos) << indication->Texte;
  Etape("ajouter-un-serveur");
  const std::optional<TElementEcran> chercher = AttendreControle("TFicheSaisieConnexionClient", "BtnRechercherServeurUDP");
  ASSERT_TRUE(chercher) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*chercher));

  // The search on the console's own port finds the other machine's
  // controller.
  const std::optional<TElementEcran> portUdp = AttendreControle("TFicheRechercheServeurParUDP", "EditPortUDP");
  ASSERT_TRUE(portUdp) << Console().Ecran() << Console().Sortie();
  EXPECT_EQ(portUdp->Texte, "21200");
  // On a port nobody answers on, the search says so, with what to check.
  const auto taperPort = [&](const std::string& APort) {
    ASSERT_TRUE(Cliquer(*portUdp));
    ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
    ASSERT_TRUE(Ecran().Taper(APort));
    ASSERT_TRUE(Ecran().Touches("Tab"));
  };
  ASSERT_NO_FATAL_FAILURE(taperPort("21299"));
  const std::optional<TElementEcran> aucune = AttendreControle("TFicheRechercheServeurParUDP", "LabelAucuneReponse", 20000);
  ASSERT_TRUE(aucune) << Console().Ecran();
  EXPECT_EQ(aucune->Texte.rfind("Aucun contrôleur n'a répondu sur le port UDP 21299.", 0), 0u) << aucune->Texte;
  // Its lines across the dialog, under the list.
  const std::optional<TElementEcran> liste = Controle("TFicheRechercheServeurParUDP", "ListeServeursUDP");
  ASSERT_TRUE(liste) << Console().Ecran();
  EXPECT_GE(aucune->L, liste->L / 2) << Console().Ecran();
  EXPECT_GE(aucune->Y, liste->Y + liste->H) << Console().Ecran();
  Etape("aucun-controleur-n-a-repondu");
  ASSERT_NO_FATAL_FAILURE(taperPort("21200"));
  // The controller's row: its name, and the administration port to type.
  const std::optional<TElementEcran> ligne = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFicheRechercheServeurParUDP" && E.Classe == "cellule" && E.Texte == adresse;
  }, 30000);
  ASSERT_TRUE(ligne) << Console().Ecran() << FControleur.Texte();
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == ligne->Fiche && E.Classe == "cellule" && E.Y == ligne->Y &&
           E.Texte == std::to_string(KPortAdministration);
  })) << Console().Ecran();
  EXPECT_FALSE(Controle("TFicheRechercheServeurParUDP", "LabelAucuneReponse")) << Console().Ecran();
  Etape("controleur-trouve");
  ASSERT_NO_FATAL_FAILURE(SelectionnerDansLaRecherche(*ligne));

  // Filled from the answer: the address that answered, the administration
  // port, the name the controller announces (its host name, which is its
  // address on the test's network); the administrator validates.
  EXPECT_EQ(ChampConnexion("EditNomDHote", adresse), adresse);
  EXPECT_EQ(ChampConnexion("EditPort", std::to_string(KPortAdministration)), std::to_string(KPortAdministration));
  EXPECT_EQ(ChampConnexion("EditDescription", adresse), adresse);
  Etape("parametres-remplis-par-la-recherche");
  ASSERT_NO_FATAL_FAILURE(ValiderLaConnexion());
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return ReglagesConsole().find("<NOMDOMAINE>" + adresse + "</NOMDOMAINE><PORTTCP>" +
                                  std::to_string(KPortAdministration) + "</PORTTCP>") != std::string::npos;
  }, 30000)) << ReglagesConsole();

  // The first contact: the thumbprint shown is the one read on the
  // controller's machine from its certificate.
  std::string empreinte;
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] { empreinte = EmpreinteControleur(); }));
  ASSERT_EQ(empreinte.size(), 32u * 3 - 1) << empreinte;
  ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(empreinte));

  // Logged in over the link; a user created in the list is the controller's.
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // Pictured once the controller's page is built: its data servers' "+".
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "_bPlus" && E.L > 0 && E.Actif;
  }, 30000)) << Console().Ecran();
  Etape("connecte");
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(CreerParLaLigneNouveau("l.martin", "Martin", "Léa"));
  uint32_t ident = 0;
  std::string infos;
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (ident = IdentUtilisateurSoap("l.martin")) != 0; }));
    infos = InfosUtilisateurSoap(ident);
  }));
  ASSERT_NE(ident, 0u) << Console().Ecran();
  EXPECT_EQ(ElementSoap(infos, "Nom"), "Martin") << infos;
  Etape("utilisateur-cree");

  // A second console on this desktop: it says why it ends, and the first,
  // minimised meanwhile, comes back with the keyboard.
  ASSERT_EQ(Ecran().Executer("xdotool getwindowfocus windowminimize").first, 0);
  ASSERT_TRUE(TEcranXEssai::Attendre(
      [&] { return Ecran().FenetreFocus().find("Administration à distance") == std::string::npos; }, 10000))
      << Ecran().FenetreFocus();
  TBancConsole seconde(*FPoste);
  seconde.DefinirAffichage(Ecran().Affichage(), Ecran().BusSession());
  seconde.DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
  ASSERT_TRUE(seconde.Lancer());
  EXPECT_EQ(seconde.AttendreFin(60000), 0) << seconde.Sortie();
  EXPECT_NE(seconde.Sortie().find("Une console d'administration à distance est déjà ouverte sur ce poste (processus " +
                                  std::to_string(Console().Pid()) + ")"),
            std::string::npos)
      << seconde.Sortie();
  EXPECT_TRUE(TEcranXEssai::Attendre(
      [&] { return Ecran().FenetreFocus().find("Administration à distance") != std::string::npos; }, 30000))
      << Ecran().FenetreFocus();
  Etape("seconde-console");

  // A controller added under a name the desktop's name server says does
  // not exist: its page says the name did not resolve, why, and which name
  // to check, and keeps saying it across the console's attempts (one every
  // 4 s).
  const std::string inconnu = "controleur-inconnu.invalid";
  ASSERT_EQ(FReseau.ServirLesNoms(TCote::Console), "");
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur..."}));
  const std::optional<TElementEcran> hote = AttendreControle("TFicheSaisieConnexionClient", "EditNomDHote");
  ASSERT_TRUE(hote) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*hote));
  ASSERT_TRUE(Ecran().Taper(inconnu));
  const std::optional<TElementEcran> designation = AttendreControle("TFicheSaisieConnexionClient", "EditDescription");
  ASSERT_TRUE(designation) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*designation));
  ASSERT_TRUE(Ecran().Taper("Lycee inconnu"));
  ASSERT_NO_FATAL_FAILURE(ValiderLaConnexion());
  const std::optional<TElementEcran> entree =
      Attendre([](const TElementEcran& E) { return E.Texte == "Lycee inconnu"; }, 10000);
  ASSERT_TRUE(entree) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*entree));
  const auto nomNonResolu = [&](const TElementEcran& E) {
    return E.Classe == "TQLHTMLViewer" && E.Texte.find("Contrôleur injoignable") != std::string::npos &&
           E.Texte.find("Le nom « " + inconnu + " » n'a pas pu être résolu en adresse : nom de machine inconnu") !=
               std::string::npos &&
           E.Texte.find("Veuillez vérifier que l'adresse saisie « " + inconnu + " » est correcte") != std::string::npos &&
           SansCodeSysteme(E.Texte);
  };
  ASSERT_TRUE(Attendre(nomNonResolu, 20000)) << Console().Ecran();
  const auto vu = std::chrono::steady_clock::now();
  // The page is the answer to the lookup made.
  ASSERT_GT(FReseau.RecherchesDeNom(inconnu), 0) << "the name was not asked of the name server /etc/resolv.conf names";
  Etape("nom-inconnu");
  // The name is looked up once, when the entry is added: the attempts
  // that follow touch neither the network nor a name server, and leave
  // nothing to wait for but their time.  Kept over two of them from the
  // page's first showing, then read once more, the console's loop having
  // served that reading after them.
  bool tenue = true;
  TEcranXEssai::Attendre([&] {
    tenue = Chercher(nomNonResolu).has_value();
    return !tenue || std::chrono::steady_clock::now() - vu > std::chrono::milliseconds(2 * 4000 + 1000);
  }, 30000);
  EXPECT_TRUE(tenue && Chercher(nomNonResolu)) << Console().Ecran();
}

} // namespace QuorlinTest::TourneeReseauPremierContactTest
