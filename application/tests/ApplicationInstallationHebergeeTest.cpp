/*
 * Runs the hosted installation against a simulated machine and checks what it asks of that
 * machine, what it prints, its exit status and the web administration settings it stores. Executer
 * does this in a child process: the host prints each change asked of it, and the settings are read
 * back from in-memory persistence after the run. Other tests call the helper functions directly,
 * for the reason systemd does not answer and for the text of the unit. The unit test goes further
 * and gives the written file to systemd-analyze.
 */
#include "application/ApplicationInstallationHebergee.h"
#include "application/ParametresServiceWebAdmin.h"
#include "application/tests/ProcessusEnfantEssai.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include "foundation/Path.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

using namespace Quorlin;

namespace ApplicationInstallationHebergeeTest {
using ProcessusEnfantEssai::LancerEnfant;
using QuorlinTest::TPersistanceMemoire;
namespace fs = std::filesystem;

namespace {

// Says on the output what the run asked of the machine.
class THoteEssai : public TImplemente<TObjetInterfacable, IHoteInstallationService> {
  QL_CLASSE(THoteEssai, TObjetInterfacable)
public:
  // The defaults describe a machine where all that is asked works and nothing is there yet. A case
  // names only what differs, as in TMachine{.UnitePossible = false}.
  struct TMachine {
    bool Administrateur = true;
    bool Installe = false;
    bool GroupePossible = true;
    bool ComptePossible = true;
    bool GestionnaireJoignable = true;
    bool UnitePossible = true;
    // Whether the group and the account were there before the run.
    bool GroupeExistant = false;
    bool CompteExistant = false;
    // Where the text of an installed unit is written, when given.
    std::string FichierUnite;
  };
  explicit THoteEssai(TMachine AMachine) : F(std::move(AMachine)) {}
  bool EstAdministrateur() override { return F.Administrateur; }
  // ACause is written only on failure. The questions about rights, manager and installed service
  // print nothing, so the output lists only the changes asked for.
  bool GestionnaireServicesJoignable(String& ACause) override {
    if (!F.GestionnaireJoignable) ACause = u"Fichier ou dossier introuvable";
    return F.GestionnaireJoignable;
  }
  bool ServiceEstInstalle(const String&) override { return F.Installe; }
  // ACree tells whether this call made the group, which is more than success: with a group already
  // there the method returns true and leaves ACree false. The installation relies on that
  // difference to know what to remove after a failure.
  bool AssurerGroupeSysteme(const String& ANom, bool& ACree) override {
    Dire("groupe " + U8(ANom));
    ACree = F.GroupePossible && !F.GroupeExistant;
    return F.GroupePossible;
  }
  bool AssurerUtilisateurSysteme(const String& ANom, const String& AGroupe, const String& AMaison,
                                 bool& ACree) override {
    Dire("utilisateur " + U8(ANom) + " " + U8(AGroupe) + " " + U8(AMaison));
    ACree = F.ComptePossible && !F.CompteExistant;
    return F.ComptePossible;
  }
  void SupprimerUtilisateurSysteme(const String& ANom) override { Dire("supprimer utilisateur " + U8(ANom)); }
  void SupprimerGroupeSysteme(const String& ANom) override { Dire("supprimer groupe " + U8(ANom)); }
  // Prints the request before it can refuse it, so "installer" appears even when UnitePossible is
  // false. The unit's text goes to a file only when a path was given.
  bool InstallerService(const TypeDefinitionUnite& ADefinition) override {
    Dire("installer " + U8(ADefinition.Nom) + " " + U8(ADefinition.Utilisateur));
    if (!F.UnitePossible) return false;
    if (F.FichierUnite.empty()) return true;
    std::string texte;
    if (!TexteUnite(ADefinition, texte)) return false;
    std::ofstream(F.FichierUnite) << texte;
    return true;
  }
  // Answers false in each case, and runs that print "demarrer" are still expected to end with
  // status 0: a start that is not confirmed does not make the installation fail.
  bool DemarrerService(const String& ANom, IAttente*) override {
    Dire("demarrer " + U8(ANom));
    return false;
  }
  bool DesinstallerService(const String& ANom) override {
    Dire("desinstaller " + U8(ANom));
    return true;
  }

private:
  // Flushes line by line, so what was asked keeps its place among the other lines of the child.
  static void Dire(const std::string& ALigne) {
    std::fputs((ALigne + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  TMachine F;
};

struct TResultat {
  std::string Sortie;
  int Statut;
};

using A = TypeActionInstallationHebergee;

using TMachine = THoteEssai::TMachine;

// Runs the mode in a child; the web administration settings it leaves are
// printed after the run.
TResultat Executer(const String& ATexte, const TMachine& AMachine,
                   TypeActionsInstallationHebergee AActions = {A::AIH_DemarrerServiceWindowsSiCreation}) {
  const auto r = LancerEnfant([&] {
    // Created outside the application's scope, because the settings are read from it after the
    // application is gone.
    TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
    TRef<IParametresServicesNT> parametres(Nouveau<TParametresServiceNTStd>(
        nullptr, u"quorlin-essai", u"Essai", u"Service d'essai", u"/opt/quorlin/RoduruzivaVN", u"-svc",
        std::vector<String>{}, TypeLoginOffusque(), TypeMotDePasseOffusque()));
    TRef<IHoteInstallationService> hote(Nouveau<THoteEssai>(AMachine));
    int code = 0;
    {
      // The inner scope destroys the application before the settings are read, so the exit code is
      // copied out first.
      TApplicationInstallationHebergee app(ATexte, nullptr, parametres.Get(), nullptr, u"ADMINRODURUZIVA", AActions,
                                           hote.Get(), persistance.Get());
      app.Execute();
      code = app.CodeSortie();
    }
    // A new settings object over the same persistence: it shows what was really stored, not what
    // the application held in memory.
    TRef<IGestionParametresServiceWebAdmin> admin(Nouveau<TParametresServiceWebAdmin>(persistance.Get()));
    // The fields are secured, port, root URL and administrable. An empty root leaves two spaces in
    // a row, as in "admin 0 8081  1".
    std::printf("admin %d %d %s %d\n", admin->GetSecurise() ? 1 : 0, admin->GetPortTCP(),
                U8(admin->GetRacineURL()).c_str(), admin->GetAdministrable());
    return code;
  });
  return {r.Sortie, r.Statut};
}

TEST(ApplicationInstallationHebergee, SansDroitsRienNEstFait) {
  // Without administrator rights the run ends with status 2 before it touches the machine or the
  // settings: no "installer" line, and not the port 8081 that an empty text would otherwise store.
  const TResultat r = Executer(u"", TMachine{.Administrateur = false});
  EXPECT_EQ(r.Statut, 2);
  EXPECT_NE(r.Sortie.find("Vous devez être un administrateur pour lancer l'application en mode installation hébergée"),
            std::string::npos)
      << r.Sortie;
  EXPECT_EQ(r.Sortie.find("installer"), std::string::npos) << r.Sortie;
  EXPECT_EQ(r.Sortie.find("admin 0 8081"), std::string::npos) << r.Sortie;
}

TEST(ApplicationInstallationHebergee, ActionsSelonLeTexteEtLaMachine) {
  struct Cas {
    const char* Nom;
    // The text is split at semicolons. In the second case the action is GAIH_Installation, the
    // account quorlin, the port 443 and the root /adm, which read back as "admin 1 443 /adm 1".
    const char16_t* Texte;
    bool Installe;
    // What the caller allows besides the text. With an empty set the service is installed but not
    // started.
    TypeActionsInstallationHebergee Actions;
    const char* Sortie;
  };
  // With an empty text the run makes its own account and uses port 8081. An account named in the
  // text is taken as it is: the group is still ensured, but no "utilisateur" line appears. A
  // service already installed is only started, and port 0 leaves the settings alone even when a
  // root is given.
  const Cas cas[] = {
      {"texte vide: compte dédié créé, installe, démarre, port 8081", u"", false,
       {A::AIH_DemarrerServiceWindowsSiCreation},
       "groupe quorlin-admin\nutilisateur quorlin quorlin-admin /var/lib/quorlin\ninstaller quorlin-essai quorlin\n"
       "demarrer quorlin-essai\nadmin 0 8081  1\n"},
      {"déjà installé: seulement démarré", u"CIHB3;GAIH_Installation;;;quorlin;;-1;;443;/adm;;", true,
       {A::AIH_DemarrerServiceWindowsSiCreation}, "demarrer quorlin-essai\nadmin 1 443 /adm 1\n"},
      {"installé sans démarrage, compte transmis", u"CIHB3;GAIH_Installation;;;quorlin;;0;;0;;;", false, {},
       "groupe quorlin-admin\ninstaller quorlin-essai quorlin\n"},
      {"désinstallation, port 0 laisse les réglages", u"CIHB3;GAIH_Desinstallation;;;;;-1;;0;/x;;", true,
       {A::AIH_DemarrerServiceWindowsSiCreation}, "desinstaller quorlin-essai\n"},
      {"aucune action de service", u"CIHB3;GAIH_Aucune;;;;;0;;0;;;", false,
       {A::AIH_DemarrerServiceWindowsSiCreation, A::AIH_SignalerPresenceAppAdmin}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TResultat r = Executer(c.Texte, TMachine{.Installe = c.Installe}, c.Actions);
    EXPECT_EQ(r.Statut, 0) << r.Sortie;
    // Untouched settings read back as the defaults.
    const std::string attendu = c.Sortie;
    // The expected text itself says whether settings are written. If it has an "admin" line the
    // whole output must match; if not, that line holds defaults this test does not spell out.
    const bool reglagesEcrits = attendu.find("admin ") != std::string::npos;
    if (reglagesEcrits) {
      EXPECT_EQ(r.Sortie, attendu);
    } else {
      // rfind from position 0 is a test for "starts with": the requests to the machine come first,
      // and the settings line follows them.
      ASSERT_EQ(r.Sortie.rfind(attendu, 0), 0u) << r.Sortie;
      // The settings line ends with the administrable value, so " 1" at the end of a line after
      // the requests would mean that the run had written the settings.
      EXPECT_EQ(r.Sortie.find(" 1\n", attendu.size()), std::string::npos) << "administrable set: " << r.Sortie;
    }
  }
}

// A failed installation leaves the machine as it found it: what the run
// made goes again, what was there stays.
TEST(ApplicationInstallationHebergee, InstallationEnEchecDefaitCeQuElleAFait) {
  struct Cas {
    const char* Nom;
    TMachine Machine;
    const char* Message;
    const char* Sortie;  // what was asked of the machine, in order
  };
  // The checks and steps go in order: manager, group, account, unit. A silent manager stops the
  // run before anything is made, hence the empty output. If the account fails, only the group is
  // removed; if the unit fails, the account goes first and then the group. In the last case both
  // existed before, so ACree was false and neither is removed.
  const Cas cas[] = {
      {"gestionnaire de services injoignable: rien n'est créé", TMachine{.GestionnaireJoignable = false},
       "Le service du contrôleur n'a pas été installé : systemd ne répond pas sur cette machine (Fichier ou dossier "
       "introuvable). Le contrôleur peut y fonctionner sans service systemd : s'il tourne déjà, il n'y a rien à faire ; sinon, "
       "démarrez-le par la commande «\u00A0Démarrer le contrôleur\u00A0» du menu Fichier de la console.",
       ""},
      {"groupe impossible", TMachine{.GroupePossible = false},
       "Le groupe d'administration quorlin-admin n'a pas pu être créé", "groupe quorlin-admin\n"},
      {"compte impossible: le groupe créé est retiré", TMachine{.ComptePossible = false},
       "Le compte du service quorlin n'a pas pu être créé",
       "groupe quorlin-admin\nutilisateur quorlin quorlin-admin /var/lib/quorlin\nsupprimer groupe quorlin-admin\n"},
      {"unité refusée: compte et groupe créés retirés", TMachine{.UnitePossible = false},
       "Le service quorlin-essai n'a pas pu être installé",
       "groupe quorlin-admin\nutilisateur quorlin quorlin-admin /var/lib/quorlin\ninstaller quorlin-essai quorlin\n"
       "supprimer utilisateur quorlin\nsupprimer groupe quorlin-admin\n"},
      {"unité refusée: compte et groupe d'avant gardés",
       TMachine{.UnitePossible = false, .GroupeExistant = true, .CompteExistant = true},
       "Le service quorlin-essai n'a pas pu être installé",
       "groupe quorlin-admin\nutilisateur quorlin quorlin-admin /var/lib/quorlin\ninstaller quorlin-essai quorlin\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The account field is empty, so the run has to make the account itself; otherwise there would
    // be none to remove.
    const TResultat r = Executer(u"CIHB3;GAIH_Installation;;;;;0;;0;;;", c.Machine);
    EXPECT_EQ(r.Statut, 2) << r.Sortie;
    EXPECT_NE(r.Sortie.find(c.Message), std::string::npos) << r.Sortie;
    // The failure's line, then the settings printed after the run.
    const size_t echec = r.Sortie.find("Échec - [");
    ASSERT_NE(echec, std::string::npos) << r.Sortie;
    // What comes before the failure's line must be the full list of requests, removals included.
    // The undoing is therefore finished by the time the failure is printed.
    EXPECT_EQ(r.Sortie.substr(0, echec), c.Sortie);
    // A service that could not be installed must not be started, even though Executer allows the
    // start by default.
    EXPECT_EQ(r.Sortie.find("demarrer"), std::string::npos) << r.Sortie;
  }
}

// The console offers the installation as the installation judges it: a
// service manager that answers, else the reason with the cause found.
TEST(ApplicationInstallationHebergee, LInstallationOfferteSelonLeGestionnaireDeServices) {
  // Starts with a text so that the empty string expected after the first call proves that success
  // clears the reason, rather than leaving it as it was.
  String raison = u"avant";
  TRef<IHoteInstallationService> joignable(Nouveau<THoteEssai>(TMachine{}));
  EXPECT_TRUE(ServiceControleurInstallable(raison, joignable.Get()));
  EXPECT_EQ(raison, u"");
  TRef<IHoteInstallationService> injoignable(Nouveau<THoteEssai>(TMachine{.GestionnaireJoignable = false}));
  EXPECT_FALSE(ServiceControleurInstallable(raison, injoignable.Get()));
  // The part between parentheses is the cause the host wrote into ACause, carried over unchanged.
  EXPECT_EQ(raison, u"Le service du contrôleur ne peut pas être installé : systemd ne répond pas sur cette machine "
                    u"(Fichier ou dossier introuvable). Le contrôleur y fonctionne sans service systemd.");
}

// Why systemd does not answer, in words: a missing bus by its socket, any
// other failure by what failed, then the system's reason.
TEST(ApplicationInstallationHebergee, LaCauseDUnSystemdMuetEstDite) {
  const String systeme = u"unix:path=/run/dbus/system_bus_socket";
  // Erreur is a negated errno value. Ouverture tells at which step it happened: true while opening
  // the bus, false once the bus had answered. So -ENOENT means an absent socket in the first case
  // and a missing systemd in the second. MessageBus, when not empty, is quoted in place of the
  // system's reason.
  const struct {
    const char* Cas;
    int32_t Erreur;
    bool Ouverture;
    String MessageBus;
    String Adresse;
    String Attendu;
  } cas[] = {
      {"pas de bus", -ENOENT, true, u"", systeme, u"son bus système, /run/dbus/system_bus_socket, est absent"},
      {"bus donné ailleurs", -ENOENT, true, u"", u"unix:guid=ab12,path=/tmp/bus;tcp:host=x",
       u"son bus système, /tmp/bus, est absent"},
      {"bus fermé", -ECONNREFUSED, true, u"", systeme,
       u"son bus système, /run/dbus/system_bus_socket, ne peut pas être joint : connexion refusée (aucun serveur "
       u"n'écoute à cette adresse)"},
      {"bus interdit", -EACCES, true, u"", systeme,
       u"son bus système, /run/dbus/system_bus_socket, ne peut pas être joint : permission refusée"},
      {"bus hors d'un fichier", -ECONNREFUSED, true, u"", u"tcp:host=127.0.0.1,port=1",
       u"son bus système, tcp:host=127.0.0.1,port=1, ne peut pas être joint : connexion refusée (aucun serveur "
       u"n'écoute à cette adresse)"},
      {"systemd absent du bus", -ENOENT, false, u"The name org.freedesktop.systemd1 was not provided", systeme,
       u"son bus système répond, mais pas systemd : The name org.freedesktop.systemd1 was not provided"},
      {"systemd muet", -ETIMEDOUT, false, u"", systeme,
       u"son bus système répond, mais pas systemd : délai d'attente dépassé"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The address is shortened to its socket path when it has one:
    // "unix:guid=ab12,path=/tmp/bus;tcp:host=x" gives /tmp/bus, wherever path stands among the
    // keys. An address without a path, such as a tcp one, is shown whole.
    EXPECT_EQ(CauseSystemdInjoignable(c.Erreur, c.Ouverture, c.MessageBus, c.Adresse), c.Attendu);
  }
}

// What the service manager itself makes of the unit, offline, in a root of
// its own.
std::string VerifierUniteSystemd(const fs::path& ARacine, const fs::path& AUnite, const std::string& AExecutable) {
  // The result is the list of complaints, and an empty string means the unit was accepted. A
  // missing tool is returned as a complaint too, so the test fails instead of passing without
  // having checked anything.
  if (!fs::exists("/usr/bin/systemd-analyze")) return "systemd-analyze is missing: install systemd";
  fs::create_directories(ARacine / "etc/systemd/system");
  fs::create_directories(ARacine / "usr/lib/systemd");
  // The machine's own units are copied into the root so that the targets the unit refers to, such
  // as network-online.target, can be found there. Links are copied as links, which keeps the
  // aliases between units.
  fs::copy("/usr/lib/systemd/system", ARacine / "usr/lib/systemd/system",
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // relative_path drops the leading slash. Joining an absolute path with operator/ would discard
  // ARacine: ARacine / "/opt/q/c" is just "/opt/q/c", and the lines below would then write over
  // the real program.
  const fs::path executable = ARacine / fs::path(AExecutable).relative_path();
  fs::create_directories(executable.parent_path());
  // The unit's command has to exist in this root and be executable, or the verification would
  // complain about the command and not about the unit.
  std::ofstream(executable) << "#!/bin/sh\n";
  fs::permissions(executable, fs::perms::owner_all);
  const fs::path copie = ARacine / "etc/systemd/system" / AUnite.filename();
  fs::copy_file(AUnite, copie);
  // popen captures only standard output, so 2>&1 is needed to collect what the tool writes to its
  // error stream.
  const std::string commande = "/usr/bin/systemd-analyze verify --man=no --generators=no --root=" + ARacine.string() +
                               " " + copie.string() + " 2>&1";
  FILE* sortie = popen(commande.c_str(), "r");
  if (!sortie) return "popen";
  std::string messages;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, sortie)) messages += tampon;
  // Covers a tool that fails without a word, so that an empty result always means both no message
  // and a zero exit status. Warnings with a zero status are returned as well.
  if (pclose(sortie) != 0 && messages.empty()) messages = "failed";
  return messages;
}

TEST(ApplicationInstallationHebergee, LUniteEcriteEstAccepteeParLeGestionnaireDeServices) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path unite = dossier.Chemin() / "quorlin-essai.service";
  // The unit is written by the child and read here by the parent, which works because it goes
  // through a real file. The empty action set leaves out the start.
  const TResultat r =
      Executer(u"CIHB3;GAIH_Installation;;;quorlin;;0;;0;;;", TMachine{.FichierUnite = unite.string()}, {});
  ASSERT_EQ(r.Statut, 0) << r.Sortie;
  std::ifstream fichier(unite);
  const std::string texte((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  // Each entry ends with a newline, so the value must match to its end: "UMask=0027" followed by
  // anything more would not be found.
  for (const char* cle : {"Description=Quorlin - Essai\n", "User=quorlin\n", "Group=quorlin-admin\n",
                          "StateDirectory=quorlin\n", "StateDirectoryMode=0750\n", "RuntimeDirectory=quorlin\n",
                          "RuntimeDirectoryMode=0750\n", "After=network-online.target\n", "WantedBy=multi-user.target\n",
                          "LimitNOFILE=65536\n", "NoNewPrivileges=yes\n", "PrivateTmp=yes\n", "ProtectKernelTunables=yes\n",
                          "RestrictSUIDSGID=yes\n", "UMask=0027\n", "AmbientCapabilities=CAP_NET_BIND_SERVICE\n",
                          "Environment=XDG_RUNTIME_DIR=/run/quorlin\n"})
    EXPECT_NE(texte.find(cle), std::string::npos) << cle << texte;
  // The program installing is the program run.
  const size_t debut = texte.find("ExecStart=\"");
  ASSERT_NE(debut, std::string::npos) << texte;
  // 11 is the length of ExecStart=" with its opening quote. For /opt/q/c found with debut at 100,
  // the path begins at 111, the closing quote is at 119, and the length is 119 - 100 - 11 = 8.
  const size_t fin = texte.find('"', debut + 11);
  const std::string executable = texte.substr(debut + 11, fin - debut - 11);
  // The unit runs the program that is executing now, not the path under /opt that Executer puts in
  // the service parameters.
  EXPECT_EQ(executable, U8(TPath::FichierProgramme()));
  // Searched from the closing quote on, so the argument is found after the program's path and
  // outside the quotes.
  EXPECT_NE(texte.find(" -svc\n", fin), std::string::npos) << texte;

  EXPECT_EQ(VerifierUniteSystemd(dossier.Chemin() / "racine", unite, executable), "");
}

// The folders and the group go into the unit as they stand: anything that
// would name another place or another setting is refused.
TEST(ApplicationInstallationHebergee, DossiersEtGroupeDeLUnite) {
  struct Cas {
    const char* Nom;
    // Changes one field of a definition that is otherwise valid, so a refusal can only come from
    // that field.
    std::function<void(TypeDefinitionUnite&)> Changer;
    bool Accepte;
  };
  // The accepted sub-folder shows that a slash inside a name is fine; it is the leading slash, the
  // trailing one, "." and ".." that are refused. A line break in the group would add a User=root
  // line to the unit. The mode 01750 is octal and has a digit above the 0777 permission bits.
  const Cas cas[] = {
      {"sous-dossier", [](TypeDefinitionUnite& d) { d.DossierEtat = u"quorlin/etat"; }, true},
      {"absolu", [](TypeDefinitionUnite& d) { d.DossierEtat = u"/var/lib/quorlin"; }, false},
      {"remontée", [](TypeDefinitionUnite& d) { d.DossierExecution = u"quorlin/../../etc"; }, false},
      {"point", [](TypeDefinitionUnite& d) { d.DossierExecution = u"./quorlin"; }, false},
      {"barre finale", [](TypeDefinitionUnite& d) { d.DossierEtat = u"quorlin/"; }, false},
      {"blanc", [](TypeDefinitionUnite& d) { d.DossierEtat = u"quorlin etat"; }, false},
      {"groupe sur deux lignes", [](TypeDefinitionUnite& d) { d.Groupe = u"quorlin\nUser=root"; }, false},
      {"groupe chemin", [](TypeDefinitionUnite& d) { d.Groupe = u"a/b"; }, false},
      {"mode trop grand", [](TypeDefinitionUnite& d) { d.ModeDossierExecution = 01750; }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeDefinitionUnite d;
    d.Nom = u"quorlin-essai";
    d.Titre = u"Essai";
    d.Executable = u"/opt/q/c";
    d.Groupe = u"quorlin-admin";
    d.DossierEtat = d.DossierExecution = u"quorlin";
    d.ModeDossierExecution = 0750;
    // Comes after all the fields are filled, since a later assignment would overwrite the change
    // under test.
    c.Changer(d);
    std::string texte;
    // The text produced so far is shown if the verdict is not the expected one.
    EXPECT_EQ(TexteUnite(d, texte), c.Accepte) << texte;
  }
}

} // namespace
} // namespace ApplicationInstallationHebergeeTest
