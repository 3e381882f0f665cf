// The shared list of the machine's administered servers: entries recorded
// once whatever the processes that write at the same time, an identical
// entry left alone, entries of executables that are gone pruned.
#include "common/foundation/InformationApplication.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace ServeursAdministresTest {

namespace {

TRef<IInformationApplication> InformationEssai() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Contrôleur", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{5, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
}

// Works on a list file in a temporary folder of its own, beside two files that play the
// executables.
class ServeursAdministres : public ::testing::Test {
protected:
  void SetUp() override {
    // The entries point to these paths, and the list drops an entry whose executable no longer
    // exists, so both files must really be there. A test deletes one to provoke the pruning.
    for (const char* exe : {"Controleur-A", "Controleur-B"}) std::ofstream(FDossier.Chemin() / exe) << "#!";
  }
  String Exe(const char* ANom) const { return U((FDossier.Chemin() / ANom).string()); }
  String Fichier() const { return U((FDossier.Chemin() / "ListeServeursAdministrables.xml").string()); }
  TypeInfosServeurAdministre Entree(const char* AExe, const String& AService, TypeVersion AVersion) const {
    TypeInfosServeurAdministre i;
    // "Controleur-" takes up indexes 0 to 10, so index 11 is the letter that tells the two
    // executables apart. A name passed here must have that form.
    i.NomTubeNomme = u"\\\\.\\pipe\\Quorlin\\" + String(AExe[11] == u'A' ? u"A" : u"B");
    i.Nom = u"Contrôleur";
    i.IdentifiantServiceWindows = AService;
    // Kept as it is: paths differ by case on this system.
    i.CheminCompletExe = Exe(AExe);
    i.Version = std::move(AVersion);
    i.Plateforme = TypePlateforme::win64;
    return i;
  }

  TDossierTemporaire FDossier;
};

TEST_F(ServeursAdministres, UneEntreeIdentiqueNEstPasReecrite) {
  TPersistanceInfosServeursAdministres liste(InformationEssai().Get(), Fichier());
  TypeVersion ancienne;
  EXPECT_TRUE(liste.AjouterInfosServeur(Entree("Controleur-A", u"VarnelleFR", {5, 1}), ancienne));
  // For a new entry there is no former version, which is told by an empty list of numbers.
  EXPECT_TRUE(ancienne.Numeros.empty());
  const auto date = fs::last_write_time(FDossier.Chemin() / "ListeServeursAdministrables.xml");
  // Only the case of the service identifier differs, and that counts as the same entry: the call
  // returns false and, as the date shows, does not touch the file.
  EXPECT_FALSE(liste.AjouterInfosServeur(Entree("Controleur-A", u"VARNELLEFR", {5, 1}), ancienne));
  EXPECT_EQ(fs::last_write_time(FDossier.Chemin() / "ListeServeursAdministrables.xml"), date);
  // Another version replaces the entry and tells the former one.
  EXPECT_TRUE(liste.AjouterInfosServeur(Entree("Controleur-A", u"VarnelleFR", {5, 2}), ancienne));
  // The version the entry had before this call, 5.1, comes back through the second argument.
  EXPECT_EQ(ancienne, (TypeVersion{5, 1}));
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  // Still one entry: the new version took the place of the old one and was not added beside it.
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u);
  EXPECT_EQ(infos.InfosServeursSignales[0].Version, (TypeVersion{5, 2}));
  // Removal compares the identifier exactly.
  EXPECT_FALSE(liste.SupprimerServeur(u"varnellefr"));
  EXPECT_TRUE(liste.SupprimerServeur(u"VarnelleFR"));
  EXPECT_TRUE(liste.GetInfosServeursAdministres().InfosServeursSignales.empty());
}

TEST_F(ServeursAdministres, LesExecutablesDisparusSontRetires) {
  TPersistanceInfosServeursAdministres liste(InformationEssai().Get(), Fichier());
  TypeVersion ancienne;
  liste.AjouterInfosServeur(Entree("Controleur-A", u"A", {5, 1}), ancienne);
  liste.AjouterInfosServeur(Entree("Controleur-B", u"B", {5, 1}), ancienne);
  // Recorded twice for the same executable. The checks below expect one executable at 5.4, and the
  // version of server B, entered as 5.1, brought to 5.4 too.
  liste.MettreAJourVersionInstallation(Exe("Controleur-B"), {5, 3});
  liste.MettreAJourVersionInstallation(Exe("Controleur-B"), {5, 4});
  fs::remove(FDossier.Chemin() / "Controleur-A");
  // Reading the list is what prunes it: no other call comes between the deletion of the file and
  // the checks, and the file itself is rewritten without the entry.
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"B");
  EXPECT_EQ(infos.InfosServeursSignales[0].Version, (TypeVersion{5, 4}));
  ASSERT_EQ(infos.InfosExecutables.size(), 1u);
  EXPECT_EQ(infos.InfosExecutables[0].Version, (TypeVersion{5, 4}));
  // The pruned file no longer names the executable.
  std::ifstream f(FDossier.Chemin() / "ListeServeursAdministrables.xml");
  const std::string texte{std::istreambuf_iterator<char>(f), {}};
  EXPECT_EQ(texte.find("Controleur-A"), std::string::npos);
  // Octal 0664: owner and group may write, others may only read.
  EXPECT_EQ(fs::status(FDossier.Chemin() / "ListeServeursAdministrables.xml").permissions() & fs::perms::all,
            fs::perms(0664));
}

// The start records the running version each time: the same list is not
// written again (the file keeps its inode), its rights are still set.
TEST_F(ServeursAdministres, UneVersionDejaInscriteLaisseLeFichier) {
  TPersistanceInfosServeursAdministres liste(InformationEssai().Get(), Fichier());
  const fs::path fichier = FDossier.Chemin() / "ListeServeursAdministrables.xml";
  // Zero stands for a file that cannot be examined. The inode shows a replacement even when two
  // writes fall within the same time stamp.
  const auto inode = [&] {
    struct stat etat {};
    return ::stat(fichier.c_str(), &etat) == 0 ? uint64_t(etat.st_ino) : uint64_t(0);
  };
  liste.MettreAJourVersionInstallation(Exe("Controleur-B"), {5, 3});
  const uint64_t premier = inode();
  // Narrowed to 0600 on purpose, so that the next call has rights to restore although the version
  // is unchanged.
  fs::permissions(fichier, fs::perms::owner_read | fs::perms::owner_write);
  liste.MettreAJourVersionInstallation(Exe("Controleur-B"), {5, 3});
  // Same inode, so the file was not replaced, while the following line shows that its rights were
  // set back to 0664.
  EXPECT_EQ(inode(), premier);
  EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms(0664));
  liste.MettreAJourVersionInstallation(Exe("Controleur-B"), {5, 4});
  // A real change puts a new file in place of the old one, hence another inode.
  EXPECT_NE(inode(), premier);
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosExecutables.size(), 1u);
  EXPECT_EQ(infos.InfosExecutables[0].Version, (TypeVersion{5, 4}));
}

// Two processes record their entry and update their version 200 times each:
// neither write is lost and each entry is there once.
TEST_F(ServeursAdministres, DeuxProcessusEcriventEnMemeTemps) {
  const int tours = 200;
  pid_t enfants[2];
  const char* exes[2] = {"Controleur-A", "Controleur-B"};
  for (int p = 0; p < 2; ++p) {
    // The children are separate processes, so nothing held in memory can order their writes:
    // whatever protects the file has to work between processes.
    enfants[p] = ::fork();
    if (enfants[p] == 0) {
      // The child must not return from the test body. It leaves through _exit, which skips the
      // destructors, among them that of the temporary folder the other child is still using.
      int statut = 0;
      // An exception that escaped would carry on into the child's copy of the test runner. It is
      // turned into exit status 1, which the parent checks.
      try {
        TPersistanceInfosServeursAdministres liste(InformationEssai().Get(), Fichier());
        for (int t = 1; t <= tours; ++t) {
          // Each round raises the version, from 5.1 to 5.200, so every turn has something new to
          // write and the two children compete the whole time.
          TypeVersion ancienne;
          const TypeVersion v{5, static_cast<uint32_t>(t)};
          liste.AjouterInfosServeur(Entree(exes[p], p ? u"B" : u"A", v), ancienne);
          liste.MettreAJourVersionInstallation(Exe(exes[p]), v);
        }
      } catch (...) {
        statut = 1;
      }
      ::_exit(statut);
    }
  }
  // Both children are waited for before the list is read, so the checks see the final state.
  for (pid_t e : enfants) {
    int statut = -1;
    ::waitpid(e, &statut, 0);
    // WIFEXITED comes first because the exit status means something only if the child ended
    // normally and was not killed by a signal.
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  }
  TPersistanceInfosServeursAdministres liste(InformationEssai().Get(), Fichier());
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  // One entry per child. A write based on an outdated copy of the file could drop the other
  // child's entry, and a missed match would add a duplicate; either would change these counts.
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2u);
  ASSERT_EQ(infos.InfosExecutables.size(), 2u);
  // Both must stand at the last round, 5.200: an older number would mean that a late update had
  // been overwritten.
  for (const auto& s : infos.InfosServeursSignales) EXPECT_EQ(s.Version, (TypeVersion{5, tours}));
  for (const auto& x : infos.InfosExecutables) EXPECT_EQ(x.Version, (TypeVersion{5, tours}));
}

} // namespace

} // namespace ServeursAdministresTest
