/*
 * Runs the mode that looks for other processes of the same program and closes them, against real
 * processes. The fixture copies /bin/sleep to two paths; a process is a sister by the full path of
 * its executable, since both copies are named prog. The mode itself runs in a child process and
 * answers through its exit code. The copies are children of the test process, which alone can reap
 * them and read how they ended.
 */
#include "application/FermetureApplicationsSoeurs.h"
#include "application/tests/ProcessusEnfantEssai.h"
#include "foundation/LigneDeCommande.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace FermetureApplicationsSoeursTest {
using ProcessusEnfantEssai::LancerEnfant;

namespace {

namespace fs = std::filesystem;

// Copies of a harmless program at two paths, and the processes started from them.
class FermetureSoeurs : public ::testing::Test {
protected:
  void SetUp() override {
    // The links under /proc give resolved paths, so with a symbolic link in the temporary path the
    // comparison in Lancer would never match.
    const fs::path base = fs::canonical(FDossier.Chemin());
    fs::create_directories(base / "a");
    fs::create_directories(base / "b");
    FProgramme = base / "a" / "prog";
    FAutreCopie = base / "b" / "prog";
    fs::copy_file("/bin/sleep", FProgramme);
    fs::copy_file("/bin/sleep", FAutreCopie);
  }
  // Also runs after a failed test, so no copy stays asleep for its 30 seconds. The parameters set
  // by Executer are process-wide and are cleared as well.
  void TearDown() override {
    for (pid_t pid : FLances) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    TLigneDeCommande::DefinirParametres({});
  }
  pid_t Lancer(const fs::path& AProgramme) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(AProgramme.c_str(), "prog", "30", static_cast<char*>(nullptr));
      // Reached only when exec fails. _exit skips the exit handlers and the buffered output
      // inherited from the test process.
      _exit(127);
    }
    FLances.push_back(pid);
    // The copy runs its own executable once exec is done.
    for (int i = 0; i < 500; ++i) {
      // Before exec is done the link still names the test program, and the mode would miss this
      // sister. 500 turns of 2 ms bound the wait to about one second.
      std::error_code ec;
      if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == AProgramme) break;
      usleep(2000);
    }
    return pid;
  }
  // Reaped here so that a stopped sister does not linger as a zombie.
  static bool EnVie(pid_t APid) {
    // waitpid gives 0 for a child still running, its identifier once it has ended and -1 when it
    // was reaped before, so asking again after the end still answers false.
    return waitpid(APid, nullptr, WNOHANG) == 0;
  }
  int Executer(std::vector<String> AArguments) {
    // Set before the child is started, which inherits the parameters.
    TLigneDeCommande::DefinirParametres(std::move(AArguments));
    const String chemin = U(FProgramme.string());
    return LancerEnfant([&] {
             TApplicationFermetureApplicationSoeurs app(chemin);
             app.Execute();
             // A process status keeps only the low eight bits of the exit code.
             return app.CodeSortie() & 0xFF;
           })
        .Statut;
  }

  QuorlinTest::TDossierTemporaire FDossier;
  fs::path FProgramme, FAutreCopie;
  std::vector<pid_t> FLances;
};

TEST_F(FermetureSoeurs, RechercheSeuleCompteSansFermer) {
  const pid_t s1 = Lancer(FProgramme);
  const pid_t s2 = Lancer(FProgramme);
  const pid_t autre = Lancer(FAutreCopie);
  EXPECT_EQ(Executer({u"quorlin", u"-RechercherUniquement"}), KCodeSortieSoeursTrouvees);
  EXPECT_TRUE(EnVie(s1));
  EXPECT_TRUE(EnVie(s2));
  EXPECT_TRUE(EnVie(autre));
}

TEST_F(FermetureSoeurs, SansCommutateurLesSoeursSArretentEtLAutreCopieReste) {
  const pid_t s1 = Lancer(FProgramme);
  const pid_t s2 = Lancer(FProgramme);
  const pid_t autre = Lancer(FAutreCopie);
  EXPECT_EQ(Executer({u"quorlin"}), KCodeSortieSoeursFermeesOuAbsentes);
  // The mode waits for each sister's end before it returns.
  int etat = 0;
  for (pid_t pid : {s1, s2}) {
    // The process that ran the mode is not the sisters' parent, so they remain as zombies until
    // this call and their status can still be read: ended by SIGTERM.
    ASSERT_EQ(waitpid(pid, &etat, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGTERM);
  }
  EXPECT_TRUE(EnVie(autre));
}

TEST_F(FermetureSoeurs, SansSoeurLaRechercheSeuleRend1) {
  Lancer(FAutreCopie);
  // The other copy is running but does not count, and the switch is accepted with a slash as well
  // as a dash.
  EXPECT_EQ(Executer({u"quorlin", u"/RechercherUniquement"}), KCodeSortieSoeursFermeesOuAbsentes);
}

// A failed phase gives its code and nothing on the output.
TEST(FermetureSoeursEchec, CodesDesPhasesEchouees) {
  struct Cas {
    int Phase;
    int Statut;
  };
  // A failure in Initialiser gives 12, in Lancer 11 and in Finaliser 10. Execute must absorb the
  // exception, as CodeSortie is read after it returns.
  for (const Cas c : {Cas{1, 12}, Cas{2, 11}, Cas{3, 10}}) {
    SCOPED_TRACE(c.Phase);
    const auto r = LancerEnfant([&] {
      struct TApplicationEchec : TApplicationFermetureApplicationSoeurs {
        explicit TApplicationEchec(int APhase) : TApplicationFermetureApplicationSoeurs(u"/nulle/part"), Phase(APhase) {}
        void Initialiser() override {
          TApplicationFermetureApplicationSoeurs::Initialiser();
          if (Phase == 1) throw Exception(u"init");
        }
        void Lancer() override {
          // Thrown before the inherited search starts, whereas the two other phases fail after
          // their inherited part is done.
          if (Phase == 2) throw Exception(u"lancer");
          TApplicationFermetureApplicationSoeurs::Lancer();
        }
        void Finaliser() override {
          TApplicationFermetureApplicationSoeurs::Finaliser();
          if (Phase == 3) throw Exception(u"finaliser");
        }
        int Phase;
      } app(c.Phase);
      app.Execute();
      return app.CodeSortie() & 0xFF;
    });
    EXPECT_EQ(r.Statut, c.Statut);
    EXPECT_EQ(r.Sortie, "");
  }
}

} // namespace
} // namespace FermetureApplicationsSoeursTest
