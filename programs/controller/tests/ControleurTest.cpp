// The controller as its service manager runs it: start-up, readiness, the
// refusals of a second copy and of a run by hand, the stop.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace ControleurEssai;
using namespace Quorlin;

namespace ControleurTest {

// Words that end the run before any controller exists: the status and what
// standard error says.
TEST(Controleur, RefusAvantDemarrage) {
  ASSERT_FALSE(ProgrammeControleur().empty());
  struct Cas {
    const char* Nom;
    std::vector<std::string> Arguments;
    const char* Message;
  };
  const Cas cas[] = {
      {"installation sans parametres", {"INSTALLATION_HB"}, "Paramètre incorrect"},
      {"lance a la main", {}, "Cette application doit fonctionner en tant que service"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBancControleur banc;
    const TExecution e = banc.Lancer(c.Arguments, false);
    EXPECT_EQ(TBancControleur::AttendreFin(e), 1) << e.Texte();
    EXPECT_NE(e.Texte().find(c.Message), std::string::npos) << e.Texte();
    EXPECT_TRUE(banc.Chercher("Ruvuvere.profils").empty());
  }
}

// A fresh start makes the user base before it says it is ready, journals
// its start, refuses a second copy and stops cleanly on SIGTERM.
TEST(Controleur, PremierDemarrageEtArret) {
  TBancControleur banc;
  const TExecution e = banc.Lancer({"-svc"});
  ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
  EXPECT_FALSE(banc.Chercher("Ruvuvere.profils").empty());
  // The manager of the files kept up to date runs: its downloads folder, 0700.
  const fs::path telechargements = banc.Chercher("MiseAJourFichiers");
  ASSERT_TRUE(fs::is_directory(telechargements));
  EXPECT_EQ(fs::status(telechargements).permissions() & fs::perms::all, fs::perms::owner_all);
  const fs::path journal = banc.Chercher("JournalOperations.xml");
  ASSERT_FALSE(journal.empty());
  // Its user base was made by this start: a first start, not a restart.
  EXPECT_TRUE(AttendreTexteFichier(journal, "<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>Premier démarrage "
                                            "du contrôleur</MESSAGE>"))
      << LireFichierBanc(journal);

  // The slot is taken: the second copy ends at once, before it serves.
  const TExecution seconde = banc.Lancer({"-svc"}, false);
  EXPECT_EQ(TBancControleur::AttendreFin(seconde), 101) << seconde.Texte();

  ASSERT_EQ(::kill(e.Pid, SIGTERM), 0);
  EXPECT_TRUE(banc.AttendreNotification("STOPPING=1"));
  EXPECT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
  EXPECT_NE(LireFichierBanc(journal).find("<MESSAGE>Arrêt du contrôleur</MESSAGE>"), std::string::npos)
      << LireFichierBanc(journal);
}

// A controller killed outright leaves its slot, its socket and its base
// lock behind: the next start takes them over and reads the same base.
TEST(Controleur, RedemarrageApresSIGKILL) {
  TBancControleur banc;
  const TExecution premier = banc.Lancer({"-svc"});
  ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, premier.Pid)) << premier.Texte();
  const fs::path base = banc.Chercher("Ruvuvere.profils");
  const std::string octets = LireFichierBanc(base);
  ASSERT_EQ(::kill(premier.Pid, SIGKILL), 0);
  EXPECT_EQ(TBancControleur::AttendreFin(premier), 128 + SIGKILL);

  banc.OublierNotifications();
  const TExecution second = banc.Lancer({"-svc"});
  ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, second.Pid)) << second.Texte();
  EXPECT_FALSE(banc.Socket().empty());
  ASSERT_EQ(::kill(second.Pid, SIGTERM), 0);
  EXPECT_EQ(TBancControleur::AttendreFin(second), 0) << second.Texte();
  EXPECT_FALSE(octets.empty());
  BaseControleurEssai::TBaseControleurEssai relue(base.parent_path());
  EXPECT_EQ(relue.Resultat, Quorlin::robuLue);
}

// A controller already holds the machine's slot (the service, another run
// of the tests): a run on the machine's folder is its second copy, but the
// runs of the tests have a slot of their own, start all the same, and still
// refuse a second copy beside them; the socket of that slot is theirs alone.
TEST(Controleur, DemarrageACoteDuControleurDeLaMachine) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: only root holds the machine's slot";
  TRef<TGestionInstancesApplication> machine(Nouveau<TGestionInstancesApplication>(
      BaseControleurEssai::InformationControleurEssai().Get(), true, 1, String()));
  // Held here, unless a controller of the machine holds it already (then
  // for how long is its own affair).
  const bool tenue = machine->PrendreInstance(1);
  if (!tenue) ASSERT_TRUE(machine->InstanceDejaLancee(1)) << U8(machine->CauseRefus());
  if (tenue) {
    TBancControleur surLaMachine;
    surLaMachine.DefinirDossierVerrous("");
    const TExecution refusee = surLaMachine.Lancer({"-svc"}, false);
    EXPECT_EQ(TBancControleur::AttendreFin(refusee), 101) << refusee.Texte();
  }

  TBancControleur banc;
  const TExecution e = banc.Lancer({"-svc"});
  ASSERT_TRUE(banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
  // The socket that wakes it is its user's alone.
  int sockets = 0;
  for (const fs::directory_entry& f : fs::directory_iterator(banc.DossierVerrous()))
    if (f.is_socket()) {
      ++sockets;
      EXPECT_EQ(f.status().permissions() & fs::perms::all, fs::perms(0600)) << f.path();
    }
  EXPECT_EQ(sockets, 1);
  const TExecution seconde = banc.Lancer({"-svc"}, false);
  EXPECT_EQ(TBancControleur::AttendreFin(seconde), 101) << seconde.Texte();
  ASSERT_EQ(::kill(e.Pid, SIGTERM), 0);
  EXPECT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
}

// The folder named for the slot must be the caller's own and nobody else's
// to write into: otherwise the run stops before it creates anything there,
// and says why.
TEST(Controleur, DossierDesVerrousQuiNEstPasLeSien) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it hands the folder to another user";
  struct Cas {
    const char* Nom;
    std::function<void(const fs::path&)> Preparer;
    std::string Cause;
  };
  const Cas cas[] = {
      {"owned by another user", [](const fs::path& d) { ASSERT_EQ(::chown(d.c_str(), 65534, 65534), 0); },
       "il appartient à l'utilisateur n° 65534"},
      {"writable by others", [](const fs::path& d) { fs::permissions(d, fs::perms(0777)); },
       "son groupe ou les autres peuvent y écrire (mode 0777)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBancControleur banc;
    const fs::path dossier = banc.Racine() / "verrous-autre";
    fs::create_directory(dossier);
    c.Preparer(dossier);
    banc.DefinirDossierVerrous(dossier);
    const TExecution e = banc.Lancer({"-svc"}, false);
    EXPECT_EQ(TBancControleur::AttendreFin(e), 101) << e.Texte();
    EXPECT_NE(e.Texte().find("Le dossier des instances n'est pas sûr (" + dossier.string() + " : " + c.Cause + ")"),
              std::string::npos)
        << e.Texte();
    EXPECT_TRUE(fs::is_empty(dossier));
  }
  // A relative name is no folder of the caller's either.
  TBancControleur banc;
  banc.DefinirDossierVerrous("verrous");
  const TExecution e = banc.Lancer({"-svc"}, false);
  EXPECT_EQ(TBancControleur::AttendreFin(e), 101) << e.Texte();
  EXPECT_NE(e.Texte().find("Le dossier des instances n'est pas sûr (verrous : chemin non absolu)"), std::string::npos)
      << e.Texte();
}

// An account whose session gave it no XDG_RUNTIME_DIR (su, runuser) runs
// the controller in /tmp/quorlin-<uid>: when someone else holds that
// folder, or a folder of its sockets there, the run stops and says to set
// XDG_RUNTIME_DIR.  Run as nobody, with /tmp the test's own.
TEST(Controleur, DossierDExecutionDeRepliPrisParUnAutre) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it runs the controller as nobody";
  ASSERT_FALSE(ProgrammeControleur().empty());
  constexpr uid_t KCompte = 65534, KAutre = 12345;
  const std::string repli = "/tmp/quorlin-" + std::to_string(KCompte);
  struct Cas {
    const char* Nom;
    std::function<void()> Preparer;  // in the test's /tmp
    std::string Refus;
  };
  const Cas cas[] = {
      {"the folder itself",
       [&] {
         fs::create_directory(repli);
         fs::permissions(repli, fs::perms(0755));
         ASSERT_EQ(::chown(repli.c_str(), KAutre, KAutre), 0);
       },
       "Le dossier des instances n'est pas sûr (" + repli + " : il appartient à l'utilisateur n° 12345)"},
      {"the folder of its sockets",
       [&] {
         fs::create_directories(repli + "/Quorlin");
         fs::permissions(repli, fs::perms(0700));
         ASSERT_EQ(::chown(repli.c_str(), KCompte, KCompte), 0);
         ASSERT_EQ(::chown((repli + "/Quorlin").c_str(), KAutre, KAutre), 0);
       },
       "le dossier des sockets n'est pas sûr (" + repli + "/Quorlin : il appartient à l'utilisateur n° 12345)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TDossierBanc dossier;
    const fs::path tmp = dossier.Chemin() / "tmp", sortie = dossier.Chemin() / "sortie.txt";
    fs::create_directory(tmp);
    fs::permissions(tmp, fs::perms(01777));
    const std::string programme = ProgrammeControleur();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fichier = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fichier, 1);
      ::dup2(fichier, 2);
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ::_exit(124);
      // A tree built under /tmp (a clone there) would vanish under the test's
      // /tmp: its top folder is mounted again there, from the /tmp it covers.
      const int ancienTmp = ::open("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (ancienTmp < 0 || ::mount(tmp.c_str(), "/tmp", nullptr, MS_BIND, nullptr) != 0) ::_exit(124);
      if (programme.rfind("/tmp/", 0) == 0) {
        const std::string haut = programme.substr(5, programme.find('/', 5) - 5);
        const std::string source = "/proc/self/fd/" + std::to_string(ancienTmp) + "/" + haut;
        if (::mkdir(("/tmp/" + haut).c_str(), 0755) != 0 ||
            ::mount(source.c_str(), ("/tmp/" + haut).c_str(), nullptr, MS_BIND, nullptr) != 0)
          ::_exit(124);
      }
      c.Preparer();
      fs::create_directory("/tmp/maison");
      if (::chown("/tmp/maison", KCompte, KCompte) != 0) ::_exit(124);
      if (::setgroups(0, nullptr) != 0 || ::setgid(KCompte) != 0 || ::setuid(KCompte) != 0) ::_exit(126);
      char* arguments[] = {const_cast<char*>(programme.c_str()), const_cast<char*>("-svc"), nullptr};
      char* environnement[] = {const_cast<char*>("HOME=/tmp/maison"), const_cast<char*>("PATH=/usr/bin:/bin"),
                               const_cast<char*>("LANG=C.UTF-8"), nullptr};
      ::execve(programme.c_str(), arguments, environnement);
      ::_exit(127);
    }
    const int statut = TBancControleur::AttendreFin({pid, sortie}, 60000);
    const std::string texte = LireFichierBanc(sortie);
    EXPECT_NE(statut, 0) << texte;
    EXPECT_NE(texte.find(c.Refus + " ; sans XDG_RUNTIME_DIR (su, runuser), ce dossier est pris par défaut : "
                                   "définissez XDG_RUNTIME_DIR sur un dossier de ce compte seul (mode 0700)"),
              std::string::npos)
        << texte;
  }
}

} // namespace ControleurTest
