// The console's tour (programs/console/tests/TourneeEssai.h): what an
// administrator does with the console, done by X input on the real program
// beside the real controller, and checked on the screen and on the
// controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>

namespace QuorlinTest::TourneeTest {

using namespace ControleurEssai;
using Tournee = TTourneeEssai;

// What a person types in a terminal: the help and the version answer on the
// standard output at once, with a display at hand (no window opens: the
// program ends), and also beside a console already running; without a
// display, or with one that cannot be reached, the program says so in one
// line and ends with 1.
TEST(TourneeLigneDeCommande, AideVersionEtSansEcran) {
  TBancControleur banc;
  TEcranXEssai ecran(banc.Racine() / "ecran");
  const auto lancer = [&](const std::vector<std::string>& AArguments,
                          const std::vector<std::pair<std::string, std::string>>& AVariables = {}) {
    auto console = std::make_unique<TBancConsole>(banc);
    console->DefinirAffichage(ecran.Affichage(), ecran.BusSession());
    for (const auto& [nom, valeur] : AVariables) console->DefinirVariable(nom, valeur);
    EXPECT_TRUE(console->Lancer(AArguments));
    return console;
  };
  const std::string version = "AdminRoduruzivaVN \\d+\\.\\d+\\.\\d+\\.\\d+\n";
  struct TCas {
    std::vector<std::string> Arguments;
    std::string Attendu;  // a pattern of the whole standard output
  };
  const TCas cas[] = {{{"--help"}, "Utilisation : AdminRoduruzivaVN [\\s\\S]*--version[\\s\\S]*"},
                      {{"-h"}, "Utilisation : AdminRoduruzivaVN [\\s\\S]*IMPORT_CERTIFICAT[\\s\\S]*"},
                      {{"--version"}, version}};
  const auto verifier = [&](const std::vector<std::string>& AArguments, const std::string& AAttendu) {
    std::unique_ptr<TBancConsole> console = lancer(AArguments);
    const std::string sortie = console->SortieStandard(60000);
    EXPECT_EQ(console->AttendreFin(60000), 0) << AArguments[0] << "\n" << console->Sortie();
    EXPECT_TRUE(std::regex_match(sortie, std::regex(AAttendu))) << AArguments[0] << " : " << sortie;
  };
  for (const TCas& c : cas) verifier(c.Arguments, c.Attendu);
  int etape = 0;
  EtapeTournee(ecran, etape, "aide-sans-fenetre");

  // A console already runs for this account: the question is answered all
  // the same.
  std::unique_ptr<TBancConsole> premiere = lancer({});
  ASSERT_TRUE(premiere->AttendreEtat([](const std::string& E) { return E.find(" visible\n") != std::string::npos; },
                                     120000))
      << premiere->Sortie();
  verifier({"--version"}, version);
  verifier({"--help"}, "Utilisation : [\\s\\S]*");
  EtapeTournee(ecran, etape, "aide-a-cote-d-une-console");

  // No display: one line, the status 1.
  struct TCasEcran {
    std::string Affichage;
    std::string Ligne;
  };
  const TCasEcran sansEcran[] = {
      {"", "Aucun écran graphique (DISPLAY, WAYLAND_DISPLAY) : la console ne peut pas s'afficher.\n"},
      {":9999", "Aucun écran graphique joignable (:9999) : la console ne peut pas s'afficher.\n"}};
  for (const TCasEcran& c : sansEcran) {
    std::unique_ptr<TBancConsole> console =
        lancer({}, {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", c.Affichage}, {"WAYLAND_DISPLAY", ""},
                    {"XDG_SESSION_TYPE", ""}});
    EXPECT_EQ(console->AttendreFin(60000), 1) << c.Affichage << console->Sortie();
    EXPECT_EQ(console->Sortie(), c.Ligne);
  }
}

// The login box the console opens by itself on a controller that has its
// super-administrator: the login typed, Enter goes to the password, the
// password typed, Enter validates and the console is unlocked.
TEST_F(Tournee, ConnexionAuClavier) {
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  // A small box of a fixed size: the window manager offers neither
  // minimising nor maximising (the main window has both).
  const auto actions = [this](const std::string& ATitre) {
    const std::string id = Ecran().Executer("xdotool search --name " + MotShell("^" + ATitre + "$")).second;
    return Ecran().Executer("xprop -id " + id.substr(0, id.find('\n')) + " _NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS")
        .second;
  };
  std::string boite;
  ASSERT_TRUE(TEcranXEssai::Attendre(
      [&] { return (boite = actions("Identification")).find("_NET_WM_ACTION_CLOSE") != std::string::npos; }))
      << boite;
  EXPECT_EQ(boite.find("MAXIMIZE"), std::string::npos) << boite;
  EXPECT_EQ(boite.find("MINIMIZE"), std::string::npos) << boite;
  const std::string principale = actions("Administration Contrôleur Varnelle");
  EXPECT_NE(principale.find("_NET_WM_ACTION_MAXIMIZE_HORZ"), std::string::npos) << principale;
  EXPECT_NE(principale.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << principale;
  Etape("boite-de-connexion");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat() << Console().Ecran();
  EXPECT_TRUE(AttendreFiche(KBoiteConnexion, false)) << Console().Ecran();
  AttendrePageDesRuvuveres();
  Etape("connecte");
}

// Escape cancels the login box (the console stays locked); the lock button
// offers it again; a wrong password's box closes with Enter on its focused
// "Fermer", the login box comes back for the next attempt, and Enter in the
// password validates it.
TEST_F(Tournee, EntreeEtEchapDansLesBoites) {
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "PUserName" && E.Focus; })) << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_TRUE(AttendreFiche(KBoiteConnexion, false)) << "Escape cancels the login box\n" << Console().Ecran();
  EXPECT_NE(Etat().find("\" verrouillée\n"), std::string::npos) << Etat();
  Etape("connexion-annulee");

  const std::optional<TElementEcran> verrou = AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou");
  ASSERT_TRUE(verrou) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*verrou));
  ASSERT_NO_FATAL_FAILURE(SeConnecter(KLogin, "pas-le-bon"));
  const auto boiteErreur = [](const TElementEcran& E) {
    return E.Profondeur == 0 && E.Classe == "TQLInformationNCheckBox";
  };
  ASSERT_TRUE(Attendre(boiteErreur)) << Console().Ecran();
  EXPECT_EQ(Chercher(boiteErreur)->Texte.rfind("Erreur - ", 0), 0u) << "a refusal is an error\n" << Console().Ecran();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TQLInformationNCheckBox" && E.Texte == "&Fermer" && E.Focus;
  })) << Console().Ecran();
  Etape("mot-de-passe-refuse");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(boiteErreur); }))
      << "Enter presses the focused button\n" << Console().Ecran();
  // The next attempt: the login kept, the password to type again.
  const std::optional<TElementEcran> motDePasse = AttendreControle(KBoiteConnexion, "EditMotDePasse");
  ASSERT_TRUE(motDePasse) << Console().Ecran();
  EXPECT_EQ(Controle(KBoiteConnexion, "PUserName")->Texte, KLogin);
  ASSERT_TRUE(Cliquer(*motDePasse));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditMotDePasse" && E.Focus; }))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(KMotDePasse));
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat() << Console().Ecran();
  AttendrePageDesRuvuveres();
  Etape("connecte-au-second-essai");
}

// Right after the login, one click on the menu bar opens its menu, one
// click on a line runs it, one click on a box's button presses it; Escape
// presses the About box's cancel button.
TEST_F(Tournee, UnClicOuvreLeMenuEtPresseLeBouton) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreFiche(KBoiteConnexion, false)) << Console().Ecran();
  const auto bouton = [](const char* ATexte) {
    return [ATexte](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == ATexte; };
  };
  const auto ligne = [](const char* ATexte) {
    return [ATexte](const TElementEcran& E) { return E.Classe == "element" && E.Texte == ATexte; };
  };
  const std::optional<TElementEcran> fichier = Attendre(bouton("Fichier"));
  ASSERT_TRUE(fichier) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fichier));
  ASSERT_TRUE(Attendre(ligne("Quitter"), 10000)) << "one click opens the menu\n" << Console().Ecran();
  Etape("menu-fichier");
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(ligne("Quitter")); })) << Console().Ecran();

  const auto ouvrirAPropos = [&] {
    const std::optional<TElementEcran> configuration = Attendre(bouton("Configuration"));
    ASSERT_TRUE(configuration) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*configuration));
    const std::optional<TElementEcran> aPropos = Attendre(ligne("À propos..."), 10000);
    ASSERT_TRUE(aPropos) << "one click opens the menu\n" << Console().Ecran();
    ASSERT_TRUE(Cliquer(*aPropos));
    ASSERT_TRUE(AttendreFiche("TFicheAProposDeVN", true, 10000)) << "one click runs the line\n" << Console().Ecran();
  };
  ASSERT_NO_FATAL_FAILURE(ouvrirAPropos());
  Etape("a-propos");
  const std::optional<TElementEcran> fermer = AttendreControle("TFicheAProposDeVN", "BtnFermer");
  ASSERT_TRUE(fermer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fermer));
  ASSERT_TRUE(AttendreFiche("TFicheAProposDeVN", false, 10000)) << "one click presses the button\n" << Console().Ecran();
  Etape("a-propos-ferme");
  ASSERT_NO_FATAL_FAILURE(ouvrirAPropos());
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_TRUE(AttendreFiche("TFicheAProposDeVN", false, 10000)) << "Escape presses the cancel button\n"
                                                                  << Console().Ecran();
}

// The banner says what is true, as the controller's own answers confirm:
// locked (the console cannot know more, and offers the login), out of
// service, in service, off once the process is gone; after the controller
// starts again, locked, with the login offered and not forced on the user.
TEST_F(Tournee, EtatsDuBandeau) {
  const auto bandeau = [this] {
    std::pair<std::string, std::string> vu;
    for (const TElementEcran& e : LireEcran())
      if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Profondeur >= 4 && e.Profondeur <= 5) {
        if (e.Classe == "TQLLabel" && vu.first.empty()) vu.first = e.Texte;
        if (e.Classe == "TButton" && vu.second.empty()) vu.second = e.Texte;
      }
    return vu;
  };
  const auto attendreBandeau = [&](const std::string& ALibelle, const std::string& ABouton) {
    return TEcranXEssai::Attendre([&] { return bandeau() == std::make_pair(ALibelle, ABouton); });
  };
  const auto cliquerBouton = [&](const std::string& ATexte) {
    const std::optional<TElementEcran> b =
        Attendre([&](const TElementEcran& E) { return E.Classe == "TButton" && E.Texte == ATexte; });
    ASSERT_TRUE(b) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*b));
  };
  const auto enService = [this] { return ElementSoap(Soap("PublicationRoduruziva", "EstEnService"), "return"); };

  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  EXPECT_TRUE(attendreBandeau("Console verrouillée", "Se connecter...")) << Console().Ecran();
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  Etape("verrouillee-au-demarrage");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  EXPECT_TRUE(attendreBandeau("Contrôleur hors service", "Activer le contrôleur")) << Console().Ecran();
  EXPECT_EQ(enService(), "false");
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  Etape("arrete");

  ASSERT_NO_FATAL_FAILURE(cliquerBouton("Activer le contrôleur"));
  EXPECT_TRUE(attendreBandeau("Contrôleur en service", "Désactiver le contrôleur")) << Console().Ecran();
  EXPECT_EQ(enService(), "true");
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  // The controller has no ruvuvere yet: its list counts none.
  const std::optional<TElementEcran> compteur = AttendreControle("TFormePrincipaleAdminServeur", "Extraction");
  ASSERT_TRUE(compteur) << Console().Ecran();
  EXPECT_EQ(compteur->Texte, "0") << Console().Ecran();
  Etape("en-service");

  // Locked by its button: the banner says so and offers the login.
  const std::optional<TElementEcran> verrou = AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou");
  ASSERT_TRUE(verrou);
  ASSERT_TRUE(Cliquer(*verrou));
  ASSERT_TRUE(AttendreEtat("\" verrouillée\n")) << Etat();
  EXPECT_TRUE(attendreBandeau("Console verrouillée", "Se connecter...")) << Console().Ecran();
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  Etape("verrouillee-par-son-bouton");
  ASSERT_NO_FATAL_FAILURE(cliquerBouton("Se connecter..."));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  EXPECT_TRUE(attendreBandeau("Contrôleur en service", "Désactiver le contrôleur")) << Console().Ecran();

  // The process gone: off.  Its own run (no unit installed here) is
  // offered to start again, and the page says the controller stopped, in
  // this system's words.
  ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
  ASSERT_EQ(ControleurEssai::TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
  EXPECT_TRUE(attendreBandeau("Contrôleur éteint", "Démarrer le contrôleur")) << Console().Ecran();
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Texte.find("Ce contrôleur est éteint : démarrez-le par «\u00A0Démarrer le contrôleur\u00A0» dans le menu "
                        "Fichier pour pouvoir le piloter.") !=
           std::string::npos;
  })) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Texte.find("Windows") != std::string::npos; }))
      << Console().Ecran();
  Etape("eteint");

  // Started again where the page says, the Fichier menu (the banner's
  // button runs the same action): the console links up again, locked, and
  // says so.
  FSessionSoap.clear();
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Démarrer le contrôleur"}));
  // Told how it was started (no unit here: a program of its own); the
  // page behind the box follows the controller as soon as it answers, the
  // box still open; then closed.
  ASSERT_TRUE(Attendre(BoiteDeMessage("démarré comme un programme indépendant"))) << Console().Ecran();
  EXPECT_TRUE(attendreBandeau("Console verrouillée", "Se connecter...")) << Console().Ecran() << Console().Sortie();
  EXPECT_TRUE(Chercher(BoiteDeMessage("démarré comme un programme indépendant"))) << Console().Ecran();
  Etape("demarre-page-suivie-derriere-la-boite");
  ASSERT_NO_FATAL_FAILURE(FermerBoite("TQLInformationNCheckBox"));
  EXPECT_TRUE(attendreBandeau("Console verrouillée", "Se connecter...")) << Console().Ecran() << Console().Sortie();
  EXPECT_EQ(ControleursLancesParLaConsole().size(), 1u);
  EXPECT_FALSE(FicheMontree(KBoiteConnexion)) << "the login is offered, not forced\n" << Console().Ecran();
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  Etape("verrouillee-apres-redemarrage");
  ASSERT_NO_FATAL_FAILURE(cliquerBouton("Se connecter..."));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  const std::string vrai = enService();
  ASSERT_TRUE(vrai == "true" || vrai == "false") << vrai;
  EXPECT_TRUE(vrai == "true" ? attendreBandeau("Contrôleur en service", "Désactiver le contrôleur")
                             : attendreBandeau("Contrôleur hors service", "Activer le contrôleur"))
      << vrai << Console().Ecran();
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  Etape("reconnecte");
}

// On a machine whose only locale is C (LANG=C.UTF-8, no French locale
// installed), the console still writes its dates in French order (the
// operations' journal: its period's last day, today), and Qt's own file
// chooser speaks French, its filter showing each type's masks once, the
// text and CSV files first.
TEST_F(Tournee, DatesEtChoixDeFichierEnFrancaisSousLaLocaleC) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::optional<TElementEcran> journal =
      Attendre([](const TElementEcran& E) { return E.Texte == "Journal des opérations"; });
  ASSERT_TRUE(journal) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*journal));
  char aujourdhui[16];
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  localtime_r(&maintenant, &local);
  std::strftime(aujourdhui, sizeof aujourdhui, "%d/%m/%Y", &local);
  const auto dateAu = [&](const TElementEcran& E) {
    return E.Nom == "DCAu" && E.Texte.find(aujourdhui) != std::string::npos;
  };
  EXPECT_TRUE(Attendre(dateAu)) << "today in French order: " << aujourdhui << "\n" << Console().Ecran();
  Etape("journal-date-en-francais");

  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  const std::optional<TElementEcran> importer = AttendreControle("TFormePrincipaleAdminServeur", "BtnImportAscii");
  ASSERT_TRUE(importer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*importer));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "QFileDialog"; })) << Console().Ecran();
  const auto dansLeChoix = [this](const std::string& ATexte) {
    return Attendre([&](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == ATexte; }, 10000);
  };
  EXPECT_TRUE(dansLeChoix("Annuler")) << Console().Ecran();
  EXPECT_TRUE(dansLeChoix("&Nom de fichier :")) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Fiche == "QFileDialog" && (E.Texte == "Cancel" || E.Texte == "File &name:" || E.Texte == "Look in:");
  })) << Console().Ecran();
  Etape("choix-de-fichier-en-francais");
  const std::optional<TElementEcran> annuler = dansLeChoix("Annuler");
  ASSERT_TRUE(annuler);
  ASSERT_TRUE(Cliquer(*annuler));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return !Chercher([](const TElementEcran& E) { return E.Classe == "QFileDialog"; });
  })) << Console().Ecran();
}

// An LDAP import against an address where nothing listens: the failure
// shows in an error box, in French, with no word of the library's English
// and no number of its own; the address stays as typed, nothing added to
// it.
TEST_F(Tournee, UnAnnuaireInjoignableEstUneErreurEnFrancais) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  const std::optional<TElementEcran> importer = AttendreControle("TFormePrincipaleAdminServeur", "BtnImporter");
  ASSERT_TRUE(importer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*importer));
  const std::optional<TElementEcran> url = Attendre([](const TElementEcran& E) { return E.Nom == "EditURL"; });
  ASSERT_TRUE(url) << Console().Ecran();
  const std::string fiche = url->Fiche;
  ASSERT_TRUE(Cliquer(*url));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditURL" && E.Focus; })) << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  const std::string adresse = "ldap://127.0.0.1:" + std::to_string(Pairs::PortLibre());
  ASSERT_TRUE(Ecran().Taper(adresse));
  const std::optional<TElementEcran> anonyme = AttendreControle(fiche, "CBAnonyme");
  ASSERT_TRUE(anonyme) << Console().Ecran();
  if (!anonyme->Coche) ASSERT_TRUE(Cliquer(*anonyme));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "CBAnonyme" && E.Coche; })) << Console().Ecran();
  Etape("annuaire-injoignable-saisi");
  const std::optional<TElementEcran> connexion = AttendreControle(fiche, "BtnConnexion");
  ASSERT_TRUE(connexion) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*connexion));
  const auto boite = [](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TQLInformationNCheckBox"; };
  std::optional<TElementEcran> vue = Attendre(boite);
  ASSERT_TRUE(vue) << Console().Ecran();
  EXPECT_EQ(vue->Texte.rfind("Erreur - ", 0), 0u) << vue->Texte;
  const std::optional<TElementEcran> message = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TQLInformationNCheckBox" && E.Classe == "TQLHTMLViewer" &&
           E.Texte.find("injoignable") != std::string::npos;
  });
  ASSERT_TRUE(message) << Console().Ecran();
  EXPECT_NE(message->Texte.find("Connexion impossible, vérifiez les informations saisies."), std::string::npos)
      << message->Texte;
  EXPECT_EQ(message->Texte.find("(FFFFFFFF)"), std::string::npos) << message->Texte;
  EXPECT_EQ(message->Texte.find("Can't contact"), std::string::npos) << message->Texte;
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) { return E.Nom == "EditURL" && E.Texte == adresse; }))
      << Console().Ecran();
  // The waiting window of the connection has closed before the box shows:
  // none stays behind it.
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TQLMerePatience"; }))
      << Console().Ecran();
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == fiche; }))
      << Console().Ecran();
  Etape("annuaire-injoignable-erreur");
  const std::optional<TElementEcran> fermer =
      Attendre([](const TElementEcran& E) { return E.Fiche == "TQLInformationNCheckBox" && E.Texte == "&Fermer"; });
  ASSERT_TRUE(fermer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fermer));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(boite); })) << Console().Ecran();
}

// A name changed in the users' list, as a person does it (a double click
// on the cell, the name typed, Enter), is the controller's at once.
TEST_F(Tournee, UnNomModifieDansLaListe) {
  const uint32_t ident = CreerUtilisateurSoap("m.durand", "Durand", "Marie");
  ASSERT_NE(ident, 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(ModifierNomDansLaListe("Durand", "Durand-Lefèvre"));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return ElementSoap(InfosUtilisateurSoap(ident), "Nom") == "Durand-Lefèvre"; }))
      << InfosUtilisateurSoap(ident);
  Etape("nom-enregistre");
}

// Ten pupils of a CSV file imported through the text import window, as a
// person does it (the file typed in the chooser, each column given its field
// from the menu of its header, the header line left out), are then on the
// controller with their names, and in the list by their numbers' order; the
// deletion of three of them asks first, naming them.
TEST_F(Tournee, ImportDUnFichierCsvDeDixLignes) {
  const fs::path fichier = Banc.Racine() / "eleves.csv";
  EcrireDixEleves(fichier);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirImportTexte(fichier));
  const std::string fiche = "TFicheImportAsciiUtilisateurVN";
  // Its header gives the pupils' names and logins, which is all a user
  // needs: no title starred, and no note on stars under the grid.
  ASSERT_TRUE(AttendreCellule("eleve10")) << Console().Ecran();
  EXPECT_FALSE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Texte.find("Au moins un de ces champs") != std::string::npos;
  })) << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(AssocierEtImporterDixEleves());
  // Every pupil on the controller, with his names, and nothing else.
  std::vector<std::string> manquants;
  size_t utilisateurs = 0;
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (manquants = ElevesManquantsSoap(utilisateurs)).empty(); }, 120000))
      << manquants.size() << " missing, first " << (manquants.empty() ? "" : manquants[0]) << "\n"
      << Console().Ecran();
  EXPECT_EQ(utilisateurs, 11u) << "the super-administrator and the ten pupils, not the header line";
  Etape("importes");
  // The report and the window closed, the pupils are in the console's list.
  const std::optional<TElementEcran> rapport =
      Attendre([](const TElementEcran& E) { return E.Fiche == "TQLInformationNCheckBox" && E.Texte == "&Fermer"; });
  ASSERT_TRUE(rapport) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*rapport));
  const std::optional<TElementEcran> fermer = AttendreControle(fiche, "BtnFermer");
  ASSERT_TRUE(fermer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fermer));
  // Asked whether to keep the format of this import: no.
  const std::optional<TElementEcran> question = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TQLConfirmationNCheckBox" && E.Texte.find("enregistrer ce format") != std::string::npos;
  });
  ASSERT_TRUE(question) << Console().Ecran();
  const std::optional<TElementEcran> non =
      Attendre([](const TElementEcran& E) { return E.Fiche == "TQLConfirmationNCheckBox" && E.Texte == "&Non"; });
  ASSERT_TRUE(non) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*non));
  ASSERT_TRUE(AttendreFiche(fiche, false)) << Console().Ecran();
  EXPECT_TRUE(AttendreCellule("Élève10")) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Identifiant"; }))
      << Console().Ecran();
  Etape("liste-des-eleves");
  // In the order a person reads them: eleve2 above eleve10.
  const std::optional<TElementEcran> deux = AttendreCellule("eleve2"), quatre = AttendreCellule("eleve4"),
                                     dix = AttendreCellule("eleve10");
  ASSERT_TRUE(deux && quatre && dix) << Console().Ecran();
  EXPECT_LT(deux->Y, quatre->Y) << Console().Ecran();
  EXPECT_LT(quatre->Y, dix->Y) << Console().Ecran();
  // eleve2 to eleve4 selected by a click and a shift-click: the deletion's
  // question names the three, and "Non" keeps them.
  ASSERT_TRUE(Cliquer(*deux));
  ASSERT_TRUE(Ecran().Deplacer(quatre->CentreX(), quatre->CentreY()));
  ASSERT_EQ(Ecran().Executer("xdotool keydown shift click 1 keyup shift").first, 0);
  ASSERT_TRUE(Ecran().Cliquer(quatre->CentreX(), quatre->CentreY(), 3));
  ASSERT_NO_FATAL_FAILURE(CliquerLignes({"Supprimer la sélection"}));
  const std::optional<TElementEcran> suppression =
      Attendre(BoiteDeMessage("Voulez-vous vraiment supprimer ces 3 utilisateurs ?"));
  ASSERT_TRUE(suppression) << Console().Ecran();
  for (const char* eleve : {"Prénom2 Élève2 (eleve2)", "Prénom3 Élève3 (eleve3)", "Prénom4 Élève4 (eleve4)"})
    EXPECT_NE(suppression->Texte.find(eleve), std::string::npos) << suppression->Texte;
  Etape("suppression-de-trois-eleves-demandee");
  const std::optional<TElementEcran> garder =
      Attendre([&](const TElementEcran& E) { return E.Fiche == suppression->Fiche && E.Texte == "&Non"; });
  ASSERT_TRUE(garder) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*garder));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage("Voulez-vous vraiment supprimer")); }))
      << Console().Ecran();
  EXPECT_NE(IdentUtilisateurSoap("eleve3"), 0u);
}

// The users' list keeps its columns: a column hidden in the chooser and the
// chooser cancelled changes nothing, now or after the console starts again;
// a column hidden and validated stays hidden after a restart.
TEST_F(Tournee, LesColonnesDeLaListeSurviventAuRedemarrage) {
  const auto colonnes = [this] {
    std::vector<std::string> titres;
    for (const TElementEcran& e : LireEcran())
      if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Classe == "cellule" && e.Nom.size() > 2 &&
          e.Nom.compare(e.Nom.size() - 2, 2, ",0") == 0)
        titres.push_back(e.Texte);
    return titres;
  };
  const auto session = [&] {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  };
  const auto dansLeChoix = [](const std::string& ATexte) {
    return [ATexte](const TElementEcran& E) { return E.Fiche == "TFicheCPChoixColonne" && E.Texte == ATexte; };
  };
  // The chooser opened, E-mail moved to the hidden columns, then AFin.
  const auto cacherEmail = [&](const std::string& AFin) {
    const std::optional<TElementEcran> cle = AttendreControle("TFormePrincipaleAdminServeur", "_bCle");
    ASSERT_TRUE(cle) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*cle));
    const std::optional<TElementEcran> email = Attendre(dansLeChoix("E-mail"));
    ASSERT_TRUE(email) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*email));
    const std::optional<TElementEcran> cacher =
        Attendre([](const TElementEcran& E) { return E.Fiche == "TFicheCPChoixColonne" && E.Texte == "<<" && E.Actif; });
    ASSERT_TRUE(cacher) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*cacher));
    Etape("email-vers-les-colonnes-cachees");
    const std::optional<TElementEcran> fin = Attendre(dansLeChoix(AFin));
    ASSERT_TRUE(fin) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*fin));
    ASSERT_TRUE(AttendreFiche("TFicheCPChoixColonne", false)) << Console().Ecran();
  };
  // Quit by the menu, then the console started again by its script.
  const auto redemarrer = [&] {
    const std::optional<TElementEcran> fichier =
        Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Fichier"; });
    ASSERT_TRUE(fichier) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*fichier));
    const std::optional<TElementEcran> quitter =
        Attendre([](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Quitter"; });
    ASSERT_TRUE(quitter) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*quitter));
    ASSERT_EQ(Console().AttendreFin(60000), 0) << Console().Sortie();
    ASSERT_NO_FATAL_FAILURE(LancerConsole());
    ASSERT_NO_FATAL_FAILURE(session());
  };

  ASSERT_NO_FATAL_FAILURE(session());
  const std::vector<std::string> debut = colonnes();
  ASSERT_NE(std::find(debut.begin(), debut.end(), "E-mail"), debut.end()) << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(cacherEmail("Annuler"));
  EXPECT_EQ(colonnes(), debut) << "a cancelled chooser changes nothing";
  ASSERT_NO_FATAL_FAILURE(redemarrer());
  EXPECT_EQ(colonnes(), debut) << "the columns come back as they were";
  Etape("colonnes-apres-redemarrage");

  ASSERT_NO_FATAL_FAILURE(cacherEmail("Valider"));
  std::vector<std::string> sansEmail = debut;
  sansEmail.erase(std::find(sansEmail.begin(), sansEmail.end(), "E-mail"));
  const auto prefixe = [](std::vector<std::string> A, size_t N) {
    A.resize(std::min(A.size(), N));
    return A;
  };
  // The columns after E-mail move left: those shown may be one more.
  EXPECT_EQ(prefixe(colonnes(), sansEmail.size()), sansEmail);
  const std::vector<std::string> valides = colonnes();
  ASSERT_NO_FATAL_FAILURE(redemarrer());
  EXPECT_EQ(colonnes(), valides) << "a validated choice lasts";
  Etape("choix-valide-apres-redemarrage");
}

// Thirty seconds of typing in each of three fields, while the console
// refreshes from its controller every few seconds behind them: the login
// box's login, the users' list's search and a field of the CAS delegation's
// window; each keeps the focus and every letter typed.
TEST_F(Tournee, TrenteSecondesDeFrappeSansPerte) {
  const auto taperDans = [&](const std::optional<TElementEcran>& AChamp, int ADelaiMs) {
    EXPECT_TRUE(AChamp) << Console().Ecran();
    if (!AChamp) return;
    if (!AChamp->Focus) EXPECT_TRUE(Cliquer(*AChamp));
    const std::string fiche = AChamp->Fiche, classe = AChamp->Classe, nom = AChamp->Nom;
    const auto champ = [&](const TElementEcran& E) {
      return E.Fiche == fiche && E.Classe == classe && E.Nom == nom && E.Focus;
    };
    ASSERT_TRUE(Attendre(champ)) << Console().Ecran();
    const std::string tape = TaperPendant(30000, ADelaiMs);
    ASSERT_GT(tape.size(), 40u);
    // What the field shows, once the last keys are in.
    std::optional<TElementEcran> vu;
    TEcranXEssai::Attendre([&] { return (vu = Chercher(champ)) && vu->Texte == tape; }, 10000);
    ASSERT_TRUE(vu) << "the field kept the focus\n" << Console().Ecran();
    EXPECT_EQ(vu->Texte, tape) << nom;
  };

  // The login box, as the console shows it at start (its login holds 128
  // characters: one every 300 ms).
  ASSERT_NO_FATAL_FAILURE(taperDans(AttendreControle(KBoiteConnexion, "PUserName", 120000), 600));
  Etape("identifiant-tape-30-s");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();

  // The users' list's search, opened by its button.
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  const std::optional<TElementEcran> recherche = AttendreControle("TFormePrincipaleAdminServeur", "_bRecherche");
  ASSERT_TRUE(recherche) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*recherche));
  ASSERT_NO_FATAL_FAILURE(
      taperDans(Attendre([](const TElementEcran& E) { return E.Classe == "TEditRechercheListe"; }), 300));
  Etape("recherche-tapee-30-s");
  ASSERT_TRUE(Ecran().Touches("Escape"));

  // The CAS delegation's window, opened by its row's button on the
  // delegations' page (the controller out of service, as after its first
  // login).
  const std::optional<TElementEcran> onglet =
      Attendre([](const TElementEcran& E) { return E.Texte == "Déléguer l'authentification"; });
  ASSERT_TRUE(onglet) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*onglet));
  const std::optional<TElementEcran> cas =
      Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Protocole CAS"; });
  ASSERT_TRUE(cas) << Console().Ecran();
  // Its creation button: the plus drawn left of the row's caption.
  ASSERT_TRUE(Ecran().Cliquer(cas->X + 26, cas->CentreY()));
  const std::string fenetre = "TFrameParametresClientCasVN";
  ASSERT_TRUE(AttendreFiche(fenetre)) << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(taperDans(AttendreControle(fenetre, "EditUrlServeurCas"), 300));
  Etape("champ-cas-tape-30-s");
  ASSERT_TRUE(Ecran().Touches("Escape"));
  EXPECT_TRUE(AttendreFiche(fenetre, false)) << Console().Ecran();
}

// A user created as a person does it in the users' list: a click on the
// "Nouveau" row opens the login's input; the login, the name and the first
// name typed, each ended by Enter; the next row's input that follows is
// left by Escape.  The user is then on the controller, until the list's
// deletion, asked first, removes him.
TEST_F(Tournee, UnUtilisateurCreeParLaLigneNouveau) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(CreerParLaLigneNouveau("c.bernard", "Bernard", "Claire"));
  // On the controller, with its names.
  uint32_t ident = 0;
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (ident = IdentUtilisateurSoap("c.bernard")) != 0; }))
      << Console().Ecran();
  const std::string infos = InfosUtilisateurSoap(ident);
  EXPECT_EQ(ElementSoap(infos, "Nom"), "Bernard") << infos;
  EXPECT_EQ(ElementSoap(infos, "Prenom"), "Claire") << infos;
  Etape("utilisateur-cree");
  // Deleted by the list's command, once its question naming him is
  // answered "Oui": gone from the controller.
  ASSERT_NO_FATAL_FAILURE(SupprimerLaLigne("c.bernard", "Claire Bernard (c.bernard)"));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return IdentUtilisateurSoap("c.bernard") == 0; })) << Console().Ecran();
  Etape("utilisateur-supprime");
}

// A password reset from the list's menu: confirmed, the new password shows
// in a window whose "Copier" puts it on the clipboard; the user then logs
// in with it to the browser console, and not with another.
TEST_F(Tournee, UnMotDePasseReinitialiseSeLitEtOuvreUneSession) {
  // An administrator who may log in to the browser console: his login
  // opens a session there.
  const std::string cree = ElementSoap(
      Soap("GestionUtilisateurs", "CreerUtilisateur",
           "<t:AIDConnexion>p.morel</t:AIDConnexion><t:ANom>Morel</t:ANom><t:APrenom>Paul</t:APrenom><t:AFonctions>"
           "<t:item>FU_UtilisateurBase</t:item><t:item>FU_AdminBasePotentiel</t:item></t:AFonctions>"),
      "return");
  ASSERT_FALSE(cree.empty());
  const std::string acces = Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                                 "<t:AIdentUtilisateur>" + cree + "</t:AIdentUtilisateur><t:AAutoriser>true</t:AAutoriser>");
  ASSERT_EQ(acces.find("Fault"), std::string::npos) << acces;
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  std::string copie;
  ASSERT_NO_FATAL_FAILURE(ReinitialiserLeMotDePasse("Morel", "Paul Morel (p.morel)", copie));
  // The new password, temporary, lets him choose his own, which opens his
  // session; the wrong one does neither.
  EXPECT_TRUE(ElementSoap(OuvrirSessionSoap("p.morel", copie + "x"), "IdSession").empty());
  EXPECT_EQ(OuvrirSessionSoap("p.morel", copie + "x").find("temporaire"), std::string::npos);
  EXPECT_TRUE(MotDePasseTemporaireOuvreLaSession("p.morel", copie, "Morel-Choisi-2026!"));
}

// Stopping the controller from the "Fichier" menu, where its line stands
// before the service's: asked first, naming it and saying that its users
// will be cut off; "Non", the default answer, leaves it running, "Oui"
// stops it.
TEST_F(Tournee, LArretDuControleurEstDemandeDAbord) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::string arret = "Arrêter l'application Contrôleur Varnelle";
  const auto ouvrirArret = [&] {
    const std::optional<TElementEcran> fichier =
        Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Fichier"; });
    ASSERT_TRUE(fichier) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*fichier));
    const std::optional<TElementEcran> ligne =
        Attendre([&](const TElementEcran& E) { return E.Classe == "element" && E.Texte == arret; }, 10000);
    ASSERT_TRUE(ligne) << Console().Ecran();
    const std::optional<TElementEcran> service = Chercher([](const TElementEcran& E) {
      return E.Classe == "element" && E.Texte.find("service") != std::string::npos;
    });
    if (service) EXPECT_LT(ligne->Y, service->Y) << "the stop before the service";
    Etape("menu-fichier");
    ASSERT_TRUE(Cliquer(*ligne));
  };
  const auto estQuestion = [](const TElementEcran& E) {
    return E.Classe == "TQLHTMLViewer" &&
           E.Texte.find("Voulez-vous vraiment arrêter l'application Contrôleur Varnelle ?") != std::string::npos;
  };
  const auto question = [&] { return Attendre(estQuestion); };
  const auto bouton = [this](const TElementEcran& AQuestion, const char* ATexte) {
    return Attendre([&](const TElementEcran& E) { return E.Fiche == AQuestion.Fiche && E.Texte == ATexte; });
  };

  ASSERT_NO_FATAL_FAILURE(ouvrirArret());
  std::optional<TElementEcran> q = question();
  ASSERT_TRUE(q) << "asked first\n" << Console().Ecran();
  // The controller is stopped, not in service: nobody to cut off.
  EXPECT_EQ(q->Texte.find("seront déconnectés"), std::string::npos) << q->Texte;
  Etape("arret-demande");
  // "Non" is the default answer: Enter keeps it running.
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == q->Fiche && E.Texte == "&Non" && E.Focus; }))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(estQuestion); }, 10000)) << Console().Ecran();
  // Still running, and answering.
  EXPECT_EQ(::kill(FControleur.Pid, 0), 0);
  EXPECT_FALSE(ElementSoap(Soap("PublicationRoduruziva", "EstEnService"), "return").empty());
  Etape("arret-refuse");

  ASSERT_NO_FATAL_FAILURE(ouvrirArret());
  q = question();
  ASSERT_TRUE(q) << Console().Ecran();
  const std::optional<TElementEcran> oui = bouton(*q, "&Oui");
  ASSERT_TRUE(oui) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*oui));
  EXPECT_EQ(ControleurEssai::TBancControleur::AttendreFin(FControleur, 60000), 0) << FControleur.Texte();
  Etape("controleur-arrete");
}

} // namespace QuorlinTest::TourneeTest
