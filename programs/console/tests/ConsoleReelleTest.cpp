// The real console against the real controller, each on folders of the
// test's own: the console finds the controller of this machine, shows its
// main window at the size it asks for, offers a new controller's first super
// administrator, changes the password from the banner, and ends in order
// when its window is closed.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace QuorlinTest::ConsoleReelleTest {

using namespace ControleurEssai;

using ConsoleReelle = TConsoleReelleEssai;

TEST_F(ConsoleReelle, OuvreSaFenetreEtSArreteEnOrdre) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  const std::string etat = console.Etat();
  // The window is the console's own, at least as large as it asks.
  EXPECT_NE(etat.find("principale \"Administration"), std::string::npos) << etat;
  EXPECT_EQ(console.Boites(), "") << console.Sortie();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The console's display of network events is registered with its main
// window: a lost connection's message given to it is shown in its box.
TEST_F(ConsoleReelle, LesMessagesReseauPassentParLAffichageDeLaConsole) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  ASSERT_EQ(console.Boites(), "");
  ASSERT_EQ(console.Commande("reseau La connexion avec le contrôleur est perdue."), "ok") << console.Sortie();
  // The display's information box, shown and closed by the harness.
  std::string boites;
  for (int i = 0; i < 500 && boites.find("[TQLInformationNCheckBox]") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    boites = console.Boites();
  }
  EXPECT_NE(boites.find("[TQLInformationNCheckBox] Information"), std::string::npos) << boites;
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// A controller without a super administrator: the console offers its
// creation once, after its main window is shown; cancelled, the pages stay
// locked and the console goes on (its lock button offers it again).
TEST_F(ConsoleReelle, CreationSuperAdministrateurAnnulee) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  std::string etat;
  ASSERT_TRUE(console.AttendreEtat(
      [&](const std::string& AEtat) {
        etat = AEtat;
        return AEtat.find(KFenetreCreation) != std::string::npos;
      },
      60000))
      << etat << console.Sortie();
  EXPECT_NE(etat.find("principale \"Administration"), std::string::npos) << etat;
  EXPECT_NE(etat.find(" visible\n"), std::string::npos) << etat;
  EXPECT_NE(etat.find(std::string(KFenetreCreation) + " \"Création d'un super-administrateur\""), std::string::npos)
      << etat;
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  // Not offered again by itself.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  etat = console.Etat();
  EXPECT_EQ(etat.find(KFenetreCreation), std::string::npos) << etat;
  EXPECT_NE(etat.find("\" verrouillée\n"), std::string::npos) << etat;
  ASSERT_EQ(console.Commande("cliquer principale/BtnVerrou"), "ok");
  EXPECT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  EXPECT_EQ(console.Boites(), "") << console.Sortie();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// A controller that starts after the console (installed on this machine,
// it ran once and was stopped): its creation window comes once its link is
// up.
TEST_F(ConsoleReelle, CreationQuandLeControleurArriveApres) {
  DemarrerControleur();
  ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
  ASSERT_EQ(TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
  Banc.OublierNotifications();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << console.Sortie();
  EXPECT_EQ(console.Etat().find(KFenetreCreation), std::string::npos);
  DemarrerControleur();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  EXPECT_NE(console.Etat().find("\" verrouillée\n"), std::string::npos) << console.Etat();
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The banner's password change on a controller whose first super
// administrator the console made: a wrong current password is said (its box
// answered) and the window stays; the right one changes it on the
// controller, which then takes the new password at the next login.
TEST_F(ConsoleReelle, ChangementMotDePasseDepuisLeBandeau) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirReponsesBoites("Echap,Echap,Echap,Echap,Echap,Echap");
  ASSERT_TRUE(console.Lancer());
  const auto attendre = [&](const std::string& AMorceau, bool APresent = true) {
    return console.AttendreEtat(
        [&](const std::string& AEtat) { return (AEtat.find(AMorceau) != std::string::npos) == APresent; }, 60000);
  };
  const auto saisir = [&](const std::string& AFenetre, const std::vector<std::pair<std::string, std::string>>& AChamps) {
    for (const auto& [champ, texte] : AChamps)
      if (console.Commande("saisir " + AFenetre + "/" + champ + " " + texte) != "ok") return false;
    return true;
  };
  ASSERT_TRUE(CreerSuperAdministrateur(console)) << console.Etat() << console.Boites() << console.Sortie();
  EXPECT_EQ(console.Boites(), "");

  const std::string ecran = "TEcranMotDePasse";
  ASSERT_EQ(console.Commande("menu Fichier/Utilitaires/Modifier le mot de passe..."), "ok");
  ASSERT_TRUE(attendre("fenêtre " + ecran)) << console.Etat() << console.Boites();
  ASSERT_TRUE(saisir(ecran, {{"POldPassword", "pas le bon"}, {"PNewPassword", "Nouveau-secret-42"},
                             {"PConfirmation", "Nouveau-secret-42"}}));
  ASSERT_EQ(console.Commande("cliquer " + ecran + "/BValider"), "ok");
  // Said in a box, and the window stays for another try.
  std::string boites;
  ASSERT_TRUE(console.AttendreEtat([&](const std::string&) {
    boites = console.Boites();
    return !boites.empty();
  })) << console.Etat();
  EXPECT_EQ(boites.rfind("[TQLInformationNCheckBox] Information", 0), 0u) << boites;
  EXPECT_NE(console.Etat().find("fenêtre " + ecran), std::string::npos);
  ASSERT_TRUE(saisir(ecran, {{"POldPassword", "Un-secret-1234"}}));
  ASSERT_EQ(console.Commande("cliquer " + ecran + "/BValider"), "ok");
  ASSERT_TRUE(attendre("fenêtre " + ecran, false)) << console.Etat() << console.Boites();
  // Done, and said so.
  const std::string fait = console.Boites();
  ASSERT_EQ(fait.rfind(boites, 0), 0u) << fait;
  EXPECT_NE(fait.find("[TQLInformationNCheckBox] Information", boites.size()), std::string::npos) << fait;
  boites = fait;

  // Locked, then unlocked: the controller refuses the old password (said,
  // the login window back) and takes the new one.
  ASSERT_EQ(console.Commande("cliquer principale/BtnVerrou"), "ok");
  ASSERT_TRUE(attendre("\" verrouillée")) << console.Etat();
  ASSERT_EQ(console.Commande("cliquer principale/BtnVerrou"), "ok");
  const std::string login = "TDlgVerificationMDP";
  ASSERT_TRUE(attendre("fenêtre " + login)) << console.Etat() << console.Boites();
  ASSERT_TRUE(saisir(login, {{"PUserName", "admin"}, {"EditMotDePasse", "Un-secret-1234"}}));
  ASSERT_EQ(console.Commande("cliquer " + login + "/BtnOK"), "ok");
  ASSERT_TRUE(console.AttendreEtat([&](const std::string&) { return console.Boites() != boites; })) << console.Etat();
  ASSERT_TRUE(attendre("fenêtre " + login)) << console.Etat() << console.Boites();
  EXPECT_NE(console.Etat().find("\" verrouillée"), std::string::npos);
  ASSERT_TRUE(saisir(login, {{"PUserName", "admin"}, {"EditMotDePasse", "Nouveau-secret-42"}}));
  ASSERT_EQ(console.Commande("cliquer " + login + "/BtnOK"), "ok");
  EXPECT_TRUE(attendre("\" déverrouillée")) << console.Etat() << console.Boites();
  EXPECT_EQ(console.Etat().find("fenêtre " + login), std::string::npos);
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The console's control tree once it holds AAttendu (a minute at most).
std::string ArbreQuandIlContient(TBancConsole& AConsole, const std::string& AAttendu) {
  std::string arbre;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < fin && arbre.find(AAttendu) == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    arbre = AConsole.Arbre();
  }
  return arbre;
}

// The controller's users page through its tab: the list's tab shown with
// the first super administrator in it and its import buttons, beside the
// profiles and assignments tabs.
TEST_F(ConsoleReelle, PageUtilisateurs) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirReponsesBoites("Echap,Echap,Echap,Echap");
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(CreerSuperAdministrateur(console)) << console.Etat() << console.Boites() << console.Sortie();
  ASSERT_EQ(console.Commande("onglet Utilisateurs du réseau"), "ok") << console.Sortie();
  const std::string arbre = ArbreQuandIlContient(console, "BtnImportAscii");
  ASSERT_NE(arbre.find("TFrameASUtilisateursRuvuvere"), std::string::npos) << arbre << console.Sortie();
  for (const char* attendu : {"Liste des utilisateurs", "Profils d'utilisation", "Affectation dans les profils",
                              "FicheListeUtilisateurs", "BtnImporter", "Import texte"})
    EXPECT_NE(arbre.find(attendu), std::string::npos) << attendu << "\n" << arbre;
  EXPECT_EQ(console.Boites(), "");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The controller's delegation page through its tab, once the first super
// administrator is made: its lists and its one assignment row.
TEST_F(ConsoleReelle, PageDeleguerAuthentification) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirReponsesBoites("Echap,Echap,Echap,Echap");
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(CreerSuperAdministrateur(console)) << console.Etat() << console.Boites() << console.Sortie();
  ASSERT_EQ(console.Commande("onglet Déléguer l'authentification"), "ok") << console.Sortie();
  const std::string arbre = ArbreQuandIlContient(console, "ListeAffectations");
  EXPECT_NE(arbre.find("FrameDelegationAuthentificationRoduruziva"), std::string::npos) << arbre;
  EXPECT_NE(arbre.find("ListeParametresDelegations"), std::string::npos) << arbre;
  EXPECT_NE(arbre.find("Choix de la délégation en fonction du mode de connexion"), std::string::npos) << arbre;
  EXPECT_EQ(console.Boites(), "");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The controller's first page once the first super administrator is made:
// its ruvuvere servers' list with the free zone's text and the details area.
TEST_F(ConsoleReelle, PageRuvuveres) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirReponsesBoites("Echap,Echap,Echap,Echap");
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(CreerSuperAdministrateur(console)) << console.Etat() << console.Boites() << console.Sortie();
  ASSERT_EQ(console.Commande("onglet Ruvuveres du réseau"), "ok") << console.Sortie();
  std::string arbre;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < fin && arbre.find("LabelSelectionVide") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    arbre = console.Arbre();
  }
  EXPECT_NE(arbre.find("TFrameServeursRuvuveresAS"), std::string::npos) << arbre;
  EXPECT_NE(arbre.find("ListeProfils"), std::string::npos) << arbre;
  EXPECT_NE(arbre.find("PanelParametres"), std::string::npos) << arbre;
  EXPECT_EQ(console.Boites(), "");
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The end of the session (SIGTERM) closes the window: the console ends in
// order, as when its user closes it, even with the creation window open
// (cancelled).
TEST_F(ConsoleReelle, FinDeSession) {
  DemarrerControleur();
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << console.Sortie();
  ASSERT_TRUE(console.AttendreEtat(
      [](const std::string& AEtat) { return AEtat.find(KFenetreCreation) != std::string::npos; }, 60000))
      << console.Sortie();
  ::kill(console.Pid(), SIGTERM);
  EXPECT_EQ(console.AttendreFin(), 0) << console.Sortie();
}

// A second console of the same mode ends at once, shows nothing and says
// why on its standard error; the first goes on.
TEST_F(ConsoleReelle, UneSeuleConsoleParMode) {
  DemarrerControleur();
  TBancConsole premiere(Banc);
  ASSERT_TRUE(premiere.Lancer());
  ASSERT_TRUE(premiere.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << premiere.Sortie();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(premiere)) << premiere.Etat() << premiere.Sortie();
  TBancConsole seconde(Banc);
  ASSERT_TRUE(seconde.Lancer());
  EXPECT_EQ(seconde.AttendreFin(), 0) << seconde.Sortie();
  EXPECT_NE(seconde.Sortie().find("Une console d'administration des contrôleurs de ce poste est déjà ouverte (processus " +
                                  std::to_string(premiere.Pid()) + ") : elle est mise au premier plan et celle-ci s'arrête."),
            std::string::npos)
      << seconde.Sortie();
  EXPECT_FALSE(premiere.Termine());
  EXPECT_NE(premiere.Etat().find(" visible"), std::string::npos);
  EXPECT_EQ(premiere.Quitter(), 0) << premiere.Sortie();

  // Its instances' folder in a folder anyone may write to: that folder is
  // named with its mode, and no console is said to be open.
  TBancConsole refusee(Banc);
  const fs::path processus = Banc.Racine() / "processus-console";
  fs::permissions(processus, fs::perms::all, fs::perm_options::replace);
  ASSERT_TRUE(refusee.Lancer());
  EXPECT_NE(refusee.AttendreFin(), -1) << "it ends\n" << refusee.Sortie();
  EXPECT_NE(refusee.Sortie().find("Le dossier des instances n'est pas sûr (" + processus.string() + " : "),
            std::string::npos)
      << refusee.Sortie();
  EXPECT_NE(refusee.Sortie().find("(mode 0777)"), std::string::npos) << refusee.Sortie();
  EXPECT_EQ(refusee.Sortie().find("déjà ouverte"), std::string::npos) << refusee.Sortie();
}

// The first start on a machine where no controller ever ran: the remote
// administration, its list of controllers first, no word of a failed
// installation.
TEST_F(ConsoleReelle, PremierLancementSansControleurADistance) {
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  EXPECT_NE(console.Etat().find(" - Administration à distance\""), std::string::npos) << console.Etat();
  EXPECT_NE(console.Etat().find("entité \"Gestion des contrôleurs distants\""), std::string::npos) << console.Etat();
  // What the screen shows.
  std::string ecran;
  EXPECT_TRUE(console.AttendreEtat([&](const std::string&) {
    ecran = console.Ecran();
    return ecran.find("\"Liste des contrôleurs\"") != std::string::npos;
  })) << ecran;
  EXPECT_EQ(ecran.find("lors de l'installation"), std::string::npos) << ecran;
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

// The README's third line: the console of scripts/run-console.sh finds the
// controller that runs for the same account and shows its tile.
TEST_F(ConsoleReelle, ScriptRunConsole) {
  DemarrerControleur();
  TBancConsole console(Banc);
  console.DefinirLanceur("/bin/bash", {std::string(QUORLIN_SOURCES) + "/scripts/run-console.sh"});
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
      << "status " << console.AttendreFin(1000) << ": " << console.Sortie();
  ASSERT_TRUE(AnnulerCreationSuperAdministrateur(console)) << console.Etat() << console.Sortie();
  std::string arbre;
  EXPECT_TRUE(console.AttendreEtat([&](const std::string&) {
    arbre = console.Arbre();
    return arbre.find("TControleServeurAdministrable") != std::string::npos;
  })) << arbre;
  EXPECT_NE(arbre.find("\"Contrôleur Varnelle\""), std::string::npos) << arbre;
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::ConsoleReelleTest
