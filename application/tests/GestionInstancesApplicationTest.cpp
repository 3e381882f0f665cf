/*
 * Checks how application instances are limited through lock files, each test pointing the
 * machine-wide lock folder at a temporary one. A manager takes one of N numbered slots, and while
 * it holds the slot it listens on a Unix datagram socket. A refused launch sends its session id to
 * that socket, and the holder reads it with LireSignal once DescripteurSignal is readable. Rivals
 * are played by forked processes or by several managers in this process. The lock folder is set on
 * the class, so it is shared by the managers a test creates.
 */
#include "application/GestionInstancesApplication.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;

namespace GestionInstancesApplicationTest {

namespace {

// The defaults give the name "Contrôleur Varnelle2024FR": of version 2024.0.3, only the first
// number enters a name built with one version number.
TRef<IInformationApplication> Controleur(TypeVersion AVersion = {2024, 0, 3}) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, AVersion,
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// Two calls with the same suffix give separate managers that compete for the same slots, as two
// launches would; another suffix gives another set of slots.
TRef<TGestionInstancesApplication> Instances(const String& ASuffixe = u"") {
  return TRef<TGestionInstancesApplication>(
      Nouveau<TGestionInstancesApplication>(Controleur().Get(), true, 1, ASuffixe));
}

// The machine-wide locks in a folder of the test's.
class GestionInstances : public ::testing::Test {
protected:
  // Mode 0755 matters twice: the folder above the locks is refused when its group or others may
  // write to it, and the test that sends as another user needs that user to be able to cross this
  // folder.
  void SetUp() override {
    ::chmod(FDossier.Chemin().c_str(), 0755);
    // The lock folder itself is not created here, so taking a slot has to create it, except in the
    // test that makes it beforehand to choose its owner.
    TGestionInstancesApplication::DefinirDossierVerrousGlobal(FDossier.CheminChaine() + u"/verrous");
  }
  void TearDown() override { TGestionInstancesApplication::DefinirDossierVerrousGlobal(u""); }
  QuorlinTest::TDossierTemporaire FDossier;
};

// One byte from the pipe within ten seconds, 0 when none came.
char LireOctet(int ADescripteur) {
  // A writer that closes the pipe without writing also makes poll return 1, but read then gives 0
  // bytes, so the caller sees 0 as it does after a timeout.
  pollfd p{ADescripteur, POLLIN, 0};
  char c = 0;
  if (::poll(&p, 1, 10000) == 1 && ::read(ADescripteur, &c, 1) == 1) return c;
  return 0;
}

} // namespace

TEST_F(GestionInstances, NomsDesInstances) {
  // The third version number is left out and counts as 0, which is why the local name below reads
  // 12.4.0.
  TRef<IInformationApplication> x(Nouveau<TInformationApplication>(
      u"X", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Indefini, TypeVersion{12, 4},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  // The arguments after the application are the scope (true for Global, false for Local), how many
  // version numbers enter the name, and a suffix. With 1, version 12.4 gives "12"; with 3 it gives
  // "12.4.0", and the suffix follows the country.
  TRef<IGestionInstancesApplication> global(Nouveau<TGestionInstancesApplication>(x.Get(), true, 1, u""));
  EXPECT_EQ(global->GetNomInstance(), u"Global\\X12FR");
  TRef<IGestionInstancesApplication> local(Nouveau<TGestionInstancesApplication>(x.Get(), false, 3, u"-b"));
  EXPECT_EQ(local->GetNomInstance(), u"Local\\X12.4.0FR-b");
  EXPECT_GE(global->GetMessageInstance(), 0xC000u);
  EXPECT_NE(global->GetMessageInstance(), local->GetMessageInstance());
  EXPECT_EQ(Instances()->GetNomInstance(), u"Global\\Contrôleur Varnelle2024FR");
}

// A real second process is needed here, because the point is that the slot comes back when its
// holder is killed without running any cleanup.
TEST_F(GestionInstances, UnSecondProcessusEstRefuseJusquALaMortDuPremier) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  // The fork comes before this process makes a manager, so parent and child share none and meet
  // only through the lock folder.
  const pid_t premier = ::fork();
  ASSERT_GE(premier, 0);
  if (premier == 0) {
    // The first controller: takes the slot, reports it, then waits for the
    // wake-up of the refused one.
    ::close(tube[0]);
    auto instances = Instances();
    // 'o' reports that the slot was taken and 'n' that it was refused. The instance must stay
    // alive until the process dies, since releasing it would free the slot.
    char etat = instances->PrendreInstance(1) ? 'o' : 'n';
    (void)!::write(tube[1], &etat, 1);
    pollfd p{instances->DescripteurSignal(), POLLIN, 0};
    uint32_t session = 0;
    // A forked child stays in its parent's session, so its own getsid is the id the refused launch
    // should have sent. 's' needs all three conditions: a readable descriptor, a signal read and
    // the right session.
    etat = ::poll(&p, 1, 10000) == 1 && instances->LireSignal(session) && session == uint32_t(::getsid(0)) ? 's' : 'x';
    (void)!::write(tube[1], &etat, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(tube[1]);
  // Waiting for this byte orders the two processes: without it the parent could ask for the slot
  // before the child holds it.
  ASSERT_EQ(LireOctet(tube[0]), 'o');

  auto second = Instances();
  // Asking whether an instance runs must not take the slot or disturb the holder; the child is
  // still waiting for its first signal after this call.
  EXPECT_TRUE(second->InstanceDejaLancee(1));
  EXPECT_FALSE(second->PrendreInstance(1));
  String message;
  EXPECT_FALSE(second->VerifierLancement(1, message, true));
  EXPECT_EQ(message, u"Cette application ne peut être lancée qu'une seule fois sur ce poste.");
  EXPECT_EQ(LireOctet(tube[0]), 's');  // the running one was woken, with our session
  EXPECT_TRUE(second->FichierVerrouPris().empty());

  ::kill(premier, SIGKILL);
  // The child must be reaped before the next attempt: once waitpid returns, the dead process has
  // closed its descriptors and no longer holds anything.
  int statut = 0;
  ::waitpid(premier, &statut, 0);
  ::close(tube[0]);
  auto troisieme = Instances();
  EXPECT_FALSE(troisieme->InstanceDejaLancee(1));
  EXPECT_TRUE(troisieme->PrendreInstance(1));
  // The holder is now another manager of this same process, so the lock has to exclude managers
  // and not just processes. A classic fcntl record lock, owned by the process, would not do that.
  EXPECT_TRUE(second->InstanceDejaLancee(1));
}

// Only its own user wakes a running instance: its socket is 0600 whatever
// the umask, and the system refuses a sender of another user before
// anything reaches the holder.
TEST_F(GestionInstances, SeulSonUtilisateurLeReveille) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it sends as another user";
  // With no umask the mode seen on the socket is the one the holder asked for, so 0600 cannot come
  // from a lucky mask in the environment.
  const mode_t umaskAvant = ::umask(0);
  auto tenant = Instances();
  // The result is kept aside so that the umask is restored before the ASSERT, which would leave
  // the test at once on failure.
  const bool pris = tenant->PrendreInstance(1);
  ::umask(umaskAvant);
  ASSERT_TRUE(pris);
  const String verrou = tenant->FichierVerrouPris();
  // The socket lies beside the lock under the same name: dropping the five characters of ".lock"
  // and adding ".sock" turns "…2024FR.lock" into "…2024FR.sock".
  const std::string socket = U8(verrou.substr(0, verrou.size() - 5)) + ".sock";
  struct stat etat {};
  // lstat does not follow a symbolic link, so the type and mode checked are those of the entry
  // itself.
  ASSERT_EQ(::lstat(socket.c_str(), &etat), 0) << socket;
  EXPECT_TRUE(S_ISSOCK(etat.st_mode));
  EXPECT_EQ(etat.st_mode & 07777, 0600u);

  const pid_t autre = ::fork();
  ASSERT_GE(autre, 0);
  if (autre == 0) {
    // The group goes first: once the user id is dropped, the process no longer has the right to
    // change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int s = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", socket.c_str());
    const uint32_t session = 1;
    // The exit code carries the outcome to the parent: 0 when the system refused with EACCES, 1
    // when the datagram left, 2 for another error, 3 when the identity could not be changed. _exit
    // ends the child without running the parent's test machinery a second time.
    if (::sendto(s, &session, sizeof session, 0, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) >= 0) ::_exit(1);
    ::_exit(errno == EACCES ? 0 : 2);
  }
  int statut = -1;
  ASSERT_EQ(::waitpid(autre, &statut, 0), autre);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "status " << statut << " (1: the datagram was sent)";
  uint32_t session = 0;
  // With nothing received, LireSignal returns false at once instead of blocking.
  EXPECT_FALSE(tenant->LireSignal(session));

  // Its own user still wakes it.
  String message;
  EXPECT_FALSE(Instances()->VerifierLancement(1, message, true));
  pollfd p{tenant->DescripteurSignal(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  EXPECT_TRUE(tenant->LireSignal(session));
  EXPECT_EQ(session, uint32_t(::getsid(0)));
}

// A folder whose path leaves no room for the socket's name beside the
// lock's (a socket's name has at most 107 bytes): the running instance is
// woken all the same.
TEST_F(GestionInstances, ReveilleeDansUnDossierAuCheminLong) {
  // Thirty characters are added to lengthen the path; the size check further down confirms that
  // this is enough wherever the temporary folder lies.
  const String parent = FDossier.CheminChaine() + u"/" + String(30, u'd');
  ASSERT_EQ(::mkdir(U8(parent).c_str(), 0755), 0);
  TGestionInstancesApplication::DefinirDossierVerrousGlobal(parent + u"/verrous");
  auto tenant = Instances(u"DISTANT");
  ASSERT_TRUE(tenant->PrendreInstance(1));
  // Guards the premise of the test. sun_path holds 108 bytes on Linux, terminator included, and
  // ".sock" is as long as ".lock", so a lock path of 108 bytes or more means the socket's path
  // beside it cannot fit.
  ASSERT_GE(U8(tenant->FichierVerrouPris()).size(), sizeof(sockaddr_un{}.sun_path));
  ASSERT_GE(tenant->DescripteurSignal(), 0) << U8(tenant->FichierVerrouPris());
  String message;
  // A second manager does the waking, so both sides must arrive at the same replacement address on
  // their own.
  EXPECT_FALSE(Instances(u"DISTANT")->VerifierLancement(1, message, true));
  pollfd p{tenant->DescripteurSignal(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  uint32_t session = 0;
  EXPECT_TRUE(tenant->LireSignal(session));
  EXPECT_EQ(session, uint32_t(::getsid(0)));
}

TEST_F(GestionInstances, PlusieursInstancesAutorisees) {
  auto a = Instances(u"-m");
  auto b = Instances(u"-m");
  auto c = Instances(u"-m");
  ASSERT_TRUE(a->PrendreInstance(3));
  ASSERT_TRUE(b->PrendreInstance(3));
  // The argument is the number of instances allowed: with two slots held, a limit of 2 is reached
  // while a limit of 3 still leaves room for c.
  EXPECT_TRUE(c->InstanceDejaLancee(2));
  ASSERT_TRUE(c->PrendreInstance(3));
  // The file takes the instance name without its "Global\" prefix. The first slot has no number
  // and the following ones add 2 and 3.
  const String dossier = FDossier.CheminChaine() + u"/verrous/Contrôleur Varnelle2024FR-m";
  EXPECT_EQ(a->FichierVerrouPris(), dossier + u".lock");
  EXPECT_EQ(b->FichierVerrouPris(), dossier + u"2.lock");
  EXPECT_EQ(c->FichierVerrouPris(), dossier + u"3.lock");
  String message;
  EXPECT_FALSE(Instances(u"-m")->VerifierLancement(3, message, false));
  EXPECT_EQ(message, u"Cette application ne peut être lancée que 3 fois sur ce poste.");
  // Released with its holder.
  b = nullptr;
  // Slots 1 and 3 are still held by a and c, so success means that slot 2 was given back when b
  // was released.
  EXPECT_TRUE(Instances(u"-m")->PrendreInstance(3));
}

TEST_F(GestionInstances, DossierDesVerrousQuUnAutreQueRootPossede) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it hands the lock folder to another user";
  const auto dossier = FDossier.Chemin() / "verrous";
  std::filesystem::create_directory(dossier);
  ASSERT_EQ(::chown(dossier.c_str(), 65534, 65534), 0);
  // Root could write to this folder all the same; the refusal comes from the owner check and not
  // from a failed file creation.
  EXPECT_FALSE(Instances()->PrendreInstance(1));
  ASSERT_EQ(::chown(dossier.c_str(), 0, 0), 0);
  ::chmod(dossier.c_str(), 0777);
  // The owner is right again but the mode lets others write, so each of the two conditions is
  // enough to refuse. Root as owner with 0755 is then accepted.
  EXPECT_FALSE(Instances()->PrendreInstance(1));
  ::chmod(dossier.c_str(), 0755);
  EXPECT_TRUE(Instances()->PrendreInstance(1));
}

// The folder above the lock folder is checked before anything is made in
// it: no lock lands where another user may remove or replace it, and the
// refusal names the folder and the cause.  The machine's folder may lie in
// a sticky folder, as /run/lock is; the user's runtime folder may not.
TEST_F(GestionInstances, DossierAuDessusDesVerrous) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it hands folders to another user";
  const char* avant = std::getenv("RUNTIME_DIRECTORY");
  // The value is copied because a later setenv may invalidate the pointer getenv returned; after
  // that, avant only tells whether the variable existed.
  const std::string ancien = avant ? avant : "";
  struct Cas {
    const char* Nom;
    bool Global;
    mode_t Mode;
    uid_t Proprietaire;
    const char* Cause;  // "" when the slot is taken
  };
  // The two sticky rows differ by scope alone: mode 1777 is accepted above the machine's folder
  // and refused for the runtime folder.
  const Cas cas[] = {
      {"runtime folder of another user", false, 0755, 65534, "il appartient à l'utilisateur n° 65534"},
      {"runtime folder others may write to", false, 0777, 0, "son groupe ou les autres peuvent y écrire (mode 0777)"},
      {"sticky runtime folder", false, 01777, 0, "son groupe ou les autres peuvent y écrire (mode 1777)"},
      {"machine folder in a folder of another user", true, 0755, 65534, "il appartient à l'utilisateur n° 65534"},
      {"machine folder in a folder others may write to", true, 0777, 0, "son groupe ou les autres peuvent y écrire (mode 0777)"},
      {"machine folder in a sticky folder", true, 01777, 0, ""},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new parent for each case, so an entry left by one case cannot spoil the emptiness check of
    // another.
    const std::filesystem::path parent = FDossier.Chemin() / ("au-dessus-" + std::to_string(n++));
    std::filesystem::create_directory(parent);
    // The mode is set explicitly because create_directory applies the umask, which would turn 0777
    // into something stricter.
    ASSERT_EQ(::chmod(parent.c_str(), c.Mode), 0);
    ASSERT_EQ(::chown(parent.c_str(), c.Proprietaire, c.Proprietaire), 0);
    // Both the machine's folder and the runtime folder are pointed at the same parent; c.Global
    // then decides which of the two the manager uses.
    TGestionInstancesApplication::DefinirDossierVerrousGlobal(U(parent.string()) + u"/verrous");
    ::setenv("RUNTIME_DIRECTORY", parent.c_str(), 1);
    TRef<TGestionInstancesApplication> instances(
        Nouveau<TGestionInstancesApplication>(Controleur().Get(), c.Global, 1, u""));
    const bool pris = instances->PrendreInstance(1);
    EXPECT_EQ(pris, *c.Cause == 0);
    if (*c.Cause) {
      EXPECT_EQ(U8(instances->CauseRefus()),
                "Le dossier des instances n'est pas sûr (" + parent.string() + " : " + c.Cause + ")");
      // Finding nothing in the parent shows that the refusal came before the lock folder was
      // created.
      EXPECT_TRUE(std::filesystem::is_empty(parent));
    }
  }
  if (avant) ::setenv("RUNTIME_DIRECTORY", ancien.c_str(), 1);
  else ::unsetenv("RUNTIME_DIRECTORY");
}

// A local instance puts its locks in "instances" under RUNTIME_DIRECTORY. The "run" folder does
// not exist beforehand, so taking the slot has to create the whole path.
TEST_F(GestionInstances, InstancesLocalesDansLeDossierDExecution) {
  const char* avant = std::getenv("RUNTIME_DIRECTORY");
  const std::string ancien = avant ? avant : "";
  ::setenv("RUNTIME_DIRECTORY", (FDossier.Chemin() / "run").c_str(), 1);
  {
    TRef<TGestionInstancesApplication> a(Nouveau<TGestionInstancesApplication>(Controleur().Get(), false, 1, u""));
    TRef<TGestionInstancesApplication> b(Nouveau<TGestionInstancesApplication>(Controleur().Get(), false, 1, u""));
    EXPECT_EQ(a->GetNomInstance(), u"Local\\Contrôleur Varnelle2024FR");
    ASSERT_TRUE(a->PrendreInstance(1));
    EXPECT_EQ(a->FichierVerrouPris(), FDossier.CheminChaine() + u"/run/instances/Contrôleur Varnelle2024FR.lock");
    // Both managers have the same local name, hence the same lock file, and a still holds it.
    EXPECT_FALSE(b->PrendreInstance(1));
    // The machine-wide slot is another one.
    EXPECT_TRUE(Instances()->PrendreInstance(1));
  }
  if (avant) ::setenv("RUNTIME_DIRECTORY", ancien.c_str(), 1);
  else ::unsetenv("RUNTIME_DIRECTORY");
}

}  // namespace GestionInstancesApplicationTest
