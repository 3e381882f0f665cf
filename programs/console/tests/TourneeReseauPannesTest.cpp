// The console of another machine when its link to the controller fails in
// the middle of the administrator's work: an import cut by the network, a
// controller that restarts, a desktop's block added on the controller, and
// what is typed meanwhile.
#include "console/core/ApplicationAdminServeur.h"
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>

namespace QuorlinTest::TourneeReseauPannesTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseauPannes : public TTourneeReseauEssai {
protected:
  // How many users the controller holds, as its site says on its machine.
  size_t UtilisateursDuControleur() {
    size_t n = 0;
    SurLeControleur([&] {
      const std::string liste = Soap("GestionUtilisateurs", "GetListeUtilisateurs");
      static const std::regex ident(">(\\d+)<");
      n = size_t(std::distance(std::sregex_iterator(liste.begin(), liste.end(), ident), std::sregex_iterator()));
    });
    return n;
  }
  // A link of the console's machine to the administration port is up, as
  // the controller's machine sees it.
  bool LienDeLaConsoleEtabli() {
    std::string liens;
    SurLeControleur([&] {
      liens = ExecuterCommande("ss -Htn state established '( sport = :" + std::to_string(KPortAdministration) + " )'")
                  .second;
    });
    return liens.find(" " + FReseau.Adresse(TCote::Console) + ":") != std::string::npos;
  }
  // The label under the controller's entry in the side bar, once it shows
  // ATexte within ADelaiMs.
  bool AttendreEtatDansLaBarre(const std::string& ATexte, int ADelaiMs) {
    return Attendre([&](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == ATexte; }, ADelaiMs)
        .has_value();
  }
};

// A text import of many pupils from the console's machine, the network cut
// while it runs: the console stays, the import stops as soon as the link is
// known lost and its report says so, with the line to import again from;
// it counts the users the controller confirmed, and the controller holds
// them (and at most the one of the line in flight).  Closed, the windows
// leave the console whole; the network back, a login shows the users.
TEST_F(TourneeReseauPannes, UnImportCoupeParLeReseau) {
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance());
  constexpr int KEleves = 6000;
  const fs::path fichier = Banc.Racine() / "poste" / "eleves.csv";
  fs::create_directories(fichier.parent_path());
  std::string texte = "Nom;Prénom;Identifiant\n";
  for (int i = 1; i <= KEleves; ++i)
    texte += "Élève" + std::to_string(i) + ";Prénom" + std::to_string(i) + ";eleve" + std::to_string(i) + "\n";
  Pairs::Ecrire(fichier, texte);
  const size_t avant = UtilisateursDuControleur();
  ASSERT_NO_FATAL_FAILURE(OuvrirImportTexte(fichier));
  ASSERT_NO_FATAL_FAILURE(AssocierEtImporterDixEleves());
  // Cut once the controller has made some of them.
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return UtilisateursDuControleur() >= avant + 50; }, 60000))
      << Console().Ecran();
  ASSERT_EQ(FReseau.Couper(), "");
  const auto coupure = std::chrono::steady_clock::now();
  Etape("import-en-cours-reseau-coupe");
  const std::optional<TElementEcran> rapport = Attendre([](const TElementEcran& E) {
    return E.Classe == "TQLHTMLViewer" && E.Texte.find("Rapport d'import") != std::string::npos;
  }, 90000);
  ASSERT_FALSE(Console().Termine()) << Console().Sortie();
  ASSERT_TRUE(rapport) << Console().Ecran();
  const long long delai = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                coupure).count();
  std::printf("[ tournée  ] rapport après %lld ms\n", delai);
  Etape("rapport-de-l-import-coupe");
  // Stopped at the line in flight, which is the one to import again from;
  // no line refused for the lost link.
  std::smatch ajoutes, ligne;
  ASSERT_TRUE(std::regex_search(rapport->Texte, ajoutes, std::regex("([0-9]+) utilisateurs ont été ajoutés")))
      << rapport->Texte;
  ASSERT_TRUE(std::regex_search(rapport->Texte, ligne,
                                std::regex("La liaison avec le contrôleur a été perdue pendant la ligne ([0-9]+) :")))
      << rapport->Texte;
  const size_t confirmes = std::stoul(ajoutes[1]), enCours = std::stoul(ligne[1]);
  // The header is line 1: the line in flight follows the confirmed ones.
  EXPECT_EQ(enCours, confirmes + 2) << rapport->Texte;
  EXPECT_NE(rapport->Texte.find("Vérifiez sur le contrôleur si l'utilisateur de cette ligne a été créé"),
            std::string::npos) << rapport->Texte;
  EXPECT_NE(rapport->Texte.find("l'import reprend donc à la ligne " + std::to_string(enCours) + "."),
            std::string::npos) << rapport->Texte;
  for (const char* refus : {"Service non recensé", "canal de communication", "n'ont pas été traitées"})
    EXPECT_EQ(rapport->Texte.find(refus), std::string::npos) << refus << "\n" << rapport->Texte;
  ASSERT_NO_FATAL_FAILURE(FermerBoite(rapport->Fiche));
  // The window and the page it was opened from stay whole while the link
  // is away; closed, the console shows the controller out of reach.
  const std::optional<TElementEcran> fermer = AttendreControle("TFicheImportAsciiUtilisateurVN", "BtnFermer");
  ASSERT_TRUE(fermer) << Console().Ecran() << Console().Sortie();
  ASSERT_TRUE(Cliquer(*fermer));
  // Its columns given by hand: it offers to keep them as a format.
  const std::optional<TElementEcran> nePasEnregistrer = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TQLConfirmationNCheckBox" && E.Texte == "&Non";
  }, 10000);
  ASSERT_TRUE(nePasEnregistrer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*nePasEnregistrer));
  ASSERT_TRUE(AttendreFiche("TFicheImportAsciiUtilisateurVN", false, 10000)) << Console().Ecran();
  EXPECT_TRUE(AttendreEtatDansLaBarre("Injoignable", 60000)) << Console().Ecran() << Console().Sortie();
  ASSERT_FALSE(Console().Termine()) << Console().Sortie();
  Etape("import-ferme-lien-perdu");

  // The network back: linked again, logged in, the controller holds the
  // confirmed users and at most the line in flight's.
  ASSERT_EQ(FReseau.Retablir(), "");
  ASSERT_TRUE(AttendreEtatDansLaBarre("Verrouillé", 60000)) << Console().Ecran() << Console().Sortie();
  const size_t apres = UtilisateursDuControleur() - avant;
  EXPECT_GE(apres, confirmes);
  EXPECT_LE(apres, confirmes + 1);
  const std::optional<TElementEcran> verrou = AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou", 10000);
  ASSERT_TRUE(verrou) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*verrou));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  EXPECT_TRUE(AttendreCellule("eleve1")) << Console().Ecran();
  ASSERT_FALSE(Console().Termine()) << Console().Sortie();
}

// Logged in over TLS, the administrator types in the labels' window of the
// controller when the network goes, and goes on typing until the console
// says the controller is out of reach: no waiting box comes over his
// window meanwhile (nothing he asked for is on its way), every letter is in
// the field, and the bar says the link is lost.
TEST_F(TourneeReseauPannes, LaSaisieTraverseLaCoupure) {
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance());
  ASSERT_TRUE(AttendreEtatDansLaBarre("En service", 30000)) << Console().Ecran();
  const std::string fiche = "TFicheSaisieLibellesServeurAdministre";
  std::optional<TElementEcran> champ = OuvrirLibelles();
  ASSERT_TRUE(champ) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*champ));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditDescription" && E.Focus; }, 10000))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_EQ(FReseau.Couper(), "");
  const auto attente = [](const TElementEcran& E) {
    return E.Fiche == "TQLMerePatience" || E.Texte.find("Traitement en cours") != std::string::npos;
  };
  std::string tape;
  bool perdu = false, boite = false;
  for (int i = 0; !perdu && i < 120; ++i) {
    std::string morceau;
    for (int j = 0; j < 4; ++j) morceau += char('a' + (i * 4 + j) % 26);
    ASSERT_TRUE(Ecran().Taper(morceau, 150));
    tape += morceau;
    const std::vector<TElementEcran> ecran = LireEcran();
    boite = boite || std::any_of(ecran.begin(), ecran.end(), attente);
    perdu = std::any_of(ecran.begin(), ecran.end(),
                        [](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "Injoignable"; });
    if (boite) break;
  }
  Etape("saisie-pendant-la-coupure");
  EXPECT_FALSE(boite) << "a waiting box over an idle console\n" << Console().Ecran();
  EXPECT_TRUE(perdu) << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Controle(fiche, "EditDescription")) && champ->Texte == tape; },
                                     10000))
      << tape << "\n" << Console().Ecran();
  ASSERT_EQ(FReseau.Retablir(), "");
}

// The controller restarted while a console of another machine administers
// it: the console says the link is lost, tries again by itself and is
// linked again within 10 s of the controller being ready, nothing typed or
// clicked meanwhile; it then asks for a login.
TEST_F(TourneeReseauPannes, LeControleurRedemarreEtLaConsoleRevientSeule) {
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance());
  ASSERT_TRUE(AttendreEtatDansLaBarre("En service", 30000)) << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(RelancerControleur());
  const auto pret = std::chrono::steady_clock::now();
  // Watched from the controller's machine: reading the console's screen
  // would wake it, as a click does.
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return LienDeLaConsoleEtabli(); }, 10000))
      << "not linked again within 10 s\n" << Console().Ecran() << Console().Sortie();
  std::printf("[ tournée  ] lien repris %lld ms après le redémarrage\n",
              (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                pret).count());
  EXPECT_TRUE(AttendreEtatDansLaBarre("Verrouillé", 10000)) << Console().Ecran();
  Etape("lien-repris-apres-redemarrage");
  EXPECT_TRUE(AttendreEtat("\" verrouillée", true, 10000)) << Etat();
}

// The console of this machine's controllers open, the desktop's console of
// other machines' controllers started beside it by the README's commands:
// it opens lower right of the other, not over it, and each answers its own
// clicks: the login box of the first, clicked where it shows, takes the
// keys.
TEST_F(TourneeReseauPannes, DeuxConsolesDuPosteCoteACote) {
  const std::optional<TElementEcran> locale = Attendre(
      [](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur"; });
  ASSERT_TRUE(locale) << Console().Ecran();
  {
    TBancConsole bascule(Banc);
    bascule.DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
    ASSERT_TRUE(bascule.Lancer({"INSTALLATION_ADMINADISTANCE"}));
    ASSERT_EQ(bascule.AttendreFin(60000), 0) << bascule.Sortie();
  }
  std::unique_ptr<TBancConsole> premiere = std::move(FConsole);
  ASSERT_NO_FATAL_FAILURE(LancerConsole());
  ASSERT_TRUE(TEcranXEssai::Attendre(
      [&] { return Ecran().FenetreFocus().find("Administration à distance") != std::string::npos; }, 60000))
      << Ecran().FenetreFocus() << Console().Sortie();
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur" &&
           E.X == locale->X + Quorlin::KDecalageConsoleVoisine && E.Y == locale->Y + Quorlin::KDecalageConsoleVoisine;
  }, 10000)) << Console().Ecran();
  Etape("deux-consoles-decalees");
  // The first one's title bar, left uncovered, brings it back with its login
  // box above it: the box takes the click and the keys.
  std::swap(premiere, FConsole);
  ASSERT_TRUE(Ecran().Cliquer(locale->X + 20, locale->Y - 10));
  const std::optional<TElementEcran> login = AttendreControle(KBoiteConnexion, "PUserName", 10000);
  ASSERT_TRUE(login) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return std::atoi(Ecran().Executer("xdotool getwindowfocus getwindowpid").second.c_str()) == Console().Pid(); }, 10000))
      << Ecran().FenetreFocus();
  ASSERT_TRUE(Cliquer(*login));
  ASSERT_TRUE(Ecran().Taper("frappe"));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "PUserName" && E.Texte.find("frappe") != std::string::npos; },
                       10000))
      << Console().Ecran();
  Etape("la-boite-de-la-premiere-au-dessus-d-elle");
}

} // namespace QuorlinTest::TourneeReseauPannesTest
