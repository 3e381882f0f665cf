// The program's short modes through its command line, each on folders of
// the test's own: the remote-administration installer (its setting saved
// once and said in one line, a second run saving nothing new, its switch
// Desactiver undoing it), the host configuration (a text
// that does not read, or asks for what is not the product's, refused
// before anything reaches the service manager) and the certificate
// import run by another user than an administrator (nothing shown, nothing
// written); all end without the main window, with the status their caller
// reads.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include "http/hostconfig/ConfigAdminWindows.h"
#include "tests/support/GestionnaireServicesEssai.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace QuorlinTest::ModesCourtsTest {

using namespace ControleurEssai;
using namespace Quorlin;

namespace {

bool Contient(const std::string& ATexte, const std::string& AMorceau) { return ATexte.find(AMorceau) != std::string::npos; }

// The console's settings file that holds the remote list; empty when none.
fs::path FichierListeADistance(const fs::path& ADossier) {
  if (!fs::exists(ADossier)) return {};
  for (const auto& e : fs::recursive_directory_iterator(ADossier)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path());
    std::stringstream s;
    s << f.rdbuf();
    if (Contient(s.str(), "LISTESERVEURSADMINADISTANCE")) return e.path();
  }
  return {};
}

std::string Lire(const fs::path& AFichier) {
  std::ifstream f(AFichier);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

} // namespace

using ModesCourts = TConsoleReelleEssai;

TEST_F(ModesCourts, InstallationAdministrationADistanceUneFoisEnregistree) {
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer({"INSTALLATION_ADMINADISTANCE"}));
  ASSERT_EQ(console.AttendreFin(), 0) << console.Sortie();
  // What changed and how to undo it, in one line.
  EXPECT_EQ(console.Sortie(), "Administration à distance activée : la prochaine console administrera les contrôleurs "
                              "d'autres postes (pour revenir aux contrôleurs de ce poste : INSTALLATION_ADMINADISTANCE "
                              "-Desactiver).\n");
  const fs::path fichier = FichierListeADistance(Banc.Etat());
  ASSERT_FALSE(fichier.empty()) << "the remote list was not saved below " << Banc.Etat();
  const std::string texte = Lire(fichier);
  EXPECT_TRUE(Contient(texte, "<ACTIVE>true</ACTIVE>")) << texte;
  const auto date = fs::last_write_time(fichier);

  // Already on: nothing new saved.
  TBancConsole seconde(Banc);
  ASSERT_TRUE(seconde.Lancer({"INSTALLATION_ADMINADISTANCE"}));
  ASSERT_EQ(seconde.AttendreFin(), 0) << seconde.Sortie();
  EXPECT_EQ(Lire(fichier), texte);
  EXPECT_EQ(fs::last_write_time(fichier), date);
  EXPECT_NE(seconde.Sortie().find("Administration à distance déjà activée : rien n'a changé"), std::string::npos)
      << seconde.Sortie();

  // Undone by the switch the line names.
  TBancConsole retour(Banc);
  ASSERT_TRUE(retour.Lancer({"INSTALLATION_ADMINADISTANCE", "-Desactiver"}));
  ASSERT_EQ(retour.AttendreFin(), 0) << retour.Sortie();
  EXPECT_TRUE(Contient(Lire(fichier), "<ACTIVE>false</ACTIVE>")) << Lire(fichier);
  EXPECT_EQ(retour.Sortie(), "Administration à distance désactivée : la prochaine console administrera les contrôleurs "
                             "de ce poste (pour administrer ceux d'autres postes : INSTALLATION_ADMINADISTANCE).\n");

  // Switched off and on again, the controllers of the list keep the
  // certificates accepted for them.
  std::string avecServeur = Lire(fichier);
  const std::string empreinte(64, 'A');
  const size_t serveurs = avecServeur.find("<SERVEURS/>");
  ASSERT_NE(serveurs, std::string::npos) << avecServeur;
  avecServeur.replace(serveurs, 11,
                      "<SERVEURS><SERVEUR><NOMDOMAINE>10.1.2.3</NOMDOMAINE><PORTTCP>8295</PORTTCP><NOM>Lycee</NOM>"
                      "<DESCRIPTION></DESCRIPTION><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE/>"
                      "<EMPREINTECERTIFICAT>" + empreinte + "</EMPREINTECERTIFICAT></SERVEUR></SERVEURS>");
  std::ofstream(fichier, std::ios::trunc) << avecServeur;
  for (const bool activer : {false, true}) {
    TBancConsole bascule(Banc);
    ASSERT_TRUE(activer ? bascule.Lancer({"INSTALLATION_ADMINADISTANCE"})
                        : bascule.Lancer({"INSTALLATION_ADMINADISTANCE", "-Desactiver"}));
    ASSERT_EQ(bascule.AttendreFin(), 0) << bascule.Sortie();
    if (activer) break;
    // The console of this machine's controllers opened meanwhile.
    TBancConsole locale(Banc);
    ASSERT_TRUE(locale.Lancer());
    ASSERT_TRUE(locale.AttendreEtat([](const std::string& AEtat) { return AEtat.find(" visible") != std::string::npos; }))
        << locale.Sortie();
    EXPECT_EQ(locale.Quitter(), 0) << locale.Sortie();
  }
  const fs::path apres = FichierListeADistance(Banc.Etat());
  EXPECT_TRUE(Contient(Lire(apres), "<EMPREINTECERTIFICAT>" + empreinte + "</EMPREINTECERTIFICAT>")) << Lire(apres);
  EXPECT_TRUE(Contient(Lire(apres), "<ACTIVE>true</ACTIVE>")) << Lire(apres);
}

TEST_F(ModesCourts, ConfigurationDeLHote) {
  // The mode is what pkexec runs: here run as root directly, over a mocked
  // service manager whose log shows whether anything reached it.
  ASSERT_EQ(::geteuid(), 0u) << "the elevated mode runs as root";
  TGestionnaireServicesEssai services(std::string(QUORLIN_SOURCES) + "/common/foundation/tests/data/gestionnaire_services.py",
                                      "modes_courts");
  services.Demarrer("[\"CTRLVN20Service1a.service\", \"Quorlin - Contrôleur\", 0]");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The calls of the mock's readiness check.
  const std::string journalAvant = services.Journal();
  const auto texte = [](TypeGenreActionServiceWindows AAction, const char16_t* AIdent, const char16_t* AExecutable) {
    TypeParamConfigAdminWindows p;
    p.ModeSilencieux = true;
    p.ServiceWindows.Action = AAction;
    p.ServiceWindows.Identifiant = AIdent;
    p.ServiceWindows.Executable = AExecutable;
    return U8(ParamConfigAdminWindowsVersTexte(p));
  };
  using G = TypeGenreActionServiceWindows;
  struct TCas {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  const TCas cas[] = {
      // Not a parameter text: told in the box and on the standard error.
      {{"CONFIG_ADMIN_WINDOWS", "pas un texte"}, "Paramètre incorrect"},
      {{"CONFIG_ADMIN_WINDOWS", "CAW2;;;;;;;;;;;;;;;;;;;;"}, "Paramètre incorrect"},
      {{"CONFIG_ADMIN_WINDOWS", "CAW3;oui;;;;;;;;;;;;;;;;;;;"}, "Paramètre incorrect"},
      // One field too many.
      {{"CONFIG_ADMIN_WINDOWS", texte(G::GASW_Arret, u"CTRLVN20Service1a", u"") + "x;"}, "Paramètre incorrect"},
      // A unit that is not one of the product's.
      {{"CONFIG_ADMIN_WINDOWS", texte(G::GASW_Arret, u"ssh", u"")}, "Paramètre incorrect"},
      // A service created from a relative executable, or one outside the installation.
      {{"CONFIG_ADMIN_WINDOWS", texte(G::GASW_Creation, u"CTRLVN20Service1b", u"bin/controleur")},
       "Paramètre incorrect"},
      {{"CONFIG_ADMIN_WINDOWS", texte(G::GASW_CreationDemarrage, u"CTRLVN20Service1b", u"/bin/sh")},
       "Paramètre incorrect"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Arguments.back());
    TBancConsole console(Banc);
    console.DefinirReponsesBoites("OK");
    console.DefinirVariable("DBUS_SYSTEM_BUS_ADDRESS", services.Adresse());
    ASSERT_TRUE(console.Lancer(c.Arguments));
    EXPECT_EQ(console.AttendreFin(), 1) << console.Sortie();
    EXPECT_TRUE(Contient(console.Sortie(), c.Message)) << console.Sortie();
  }
  // Nothing reached the service manager, nothing was written.
  EXPECT_EQ(services.Journal(), journalAvant);
  EXPECT_TRUE(fs::is_empty(services.Dossier() / "unites"));
  // The console's own settings are not made by these modes.
  EXPECT_TRUE(FichierListeADistance(Banc.Etat()).empty());

  // A text that reads with nothing to show runs its action and ends: the
  // family's removal asks the manager for its units.
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.ServiceWindows.Action = G::GASW_SuppressionServicesWindowsQuorlin;
  p.ServiceWindows.CritereTitre = u"Contrôleur";
  TBancConsole console(Banc);
  console.DefinirVariable("DBUS_SYSTEM_BUS_ADDRESS", services.Adresse());
  ASSERT_TRUE(console.Lancer({"CONFIG_ADMIN_WINDOWS", U8(ParamConfigAdminWindowsVersTexte(p))}));
  EXPECT_EQ(console.AttendreFin(), 0) << console.Sortie();
  EXPECT_TRUE(Contient(services.Journal().substr(journalAvant.size()), "ListUnits")) << services.Journal();

  // A text with something to show opens the window, which stays; the end
  // of the session (SIGTERM) closes it and ends the mode.
  TypeParamConfigAdminWindows fenetre;
  fenetre.Affichages = TypeAffichagesConfigAdminWindows{TypeAffichageConfigAdminWindows::cawServices};
  TBancConsole affichee(Banc);
  affichee.DefinirReponsesBoites("OK");
  affichee.DefinirVariable("DBUS_SYSTEM_BUS_ADDRESS", services.Adresse());
  ASSERT_TRUE(affichee.Lancer({"CONFIG_ADMIN_WINDOWS", U8(ParamConfigAdminWindowsVersTexte(fenetre))}));
  ASSERT_TRUE(affichee.AttendreEtat(
      [](const std::string& AEtat) { return Contient(AEtat, "fenêtre TFicheConfigAdminWindowsSkinnee"); }))
      << affichee.Etat() << affichee.Sortie();
  ::kill(affichee.Pid(), SIGTERM);
  EXPECT_EQ(affichee.AttendreFin(), 0) << affichee.Sortie();
}

TEST_F(ModesCourts, ImportDeCertificatsSansEffetPourUnAutreUtilisateur) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it runs the console as nobody";
  // Nobody's folders, where it may write.
  const fs::path dossier = Banc.Racine() / "nobody";
  fs::create_directories(dossier);
  fs::permissions(Banc.Racine(), fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
  ASSERT_EQ(::chown(dossier.c_str(), 65534, 65534), 0);
  TBancConsole console(Banc);
  console.DefinirLanceur("/usr/bin/setpriv",
                         {"--reuid=65534", "--regid=65534", "--clear-groups", ProgrammeConsole()});
  console.DefinirVariable("QT_QPA_PLATFORM", "offscreen");
  for (const char* nom : {"HOME", "XDG_RUNTIME_DIR", "RUNTIME_DIRECTORY", "XDG_DATA_HOME", "STATE_DIRECTORY",
                          "XDG_CACHE_HOME", Quorlin::KVariableDossierVerrous})
    console.DefinirVariable(nom, dossier.string());
  ASSERT_TRUE(console.Lancer({"IMPORT_CERTIFICAT"}));
  EXPECT_EQ(console.AttendreFin(), 0) << console.Sortie();
  EXPECT_TRUE(fs::is_empty(dossier)) << "nothing written";
}

} // namespace QuorlinTest::ModesCourtsTest
