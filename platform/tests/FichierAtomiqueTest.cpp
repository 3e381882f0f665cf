#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/systeme/CreationDossiers.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quorlin;

namespace FichierAtomiqueTest {

TEST(FichierAtomique, RemplaceLeFichierEntierAvecSesDroits) {
  QuorlinTest::TDossierTemporaire dossier;
  const std::filesystem::path fichier = dossier.Chemin() / "donnees.bin";
  const String nom = U(fichier.string());
  RemplacerFichierAtomique(nom, "ancien contenu plus long", 24, 0644);
  RemplacerFichierAtomique(nom, "neuf", 4, 0600);
  std::ifstream f(fichier, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "neuf");
  struct stat etat {};
  ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  RemplacerFichierAtomique(nom, "", 0, 0600);
  EXPECT_EQ(std::filesystem::file_size(fichier), 0u);
  // Nothing but the file itself is left in the folder.
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier.Chemin())) ++n;
  EXPECT_EQ(n, 1u);
}

TEST(FichierAtomique, UnEchecLeveEtNeLaisseRien) {
  QuorlinTest::TDossierTemporaire dossier;
  const String absent = U((dossier.Chemin() / "absent" / "f.bin").string());
  EXPECT_THROW(RemplacerFichierAtomique(absent, "x", 1), EFCreateError);
  // A folder in place of the file: the rename fails, the temporary goes.
  std::filesystem::create_directory(dossier.Chemin() / "dossier");
  std::filesystem::create_directory(dossier.Chemin() / "dossier" / "plein");
  std::ofstream(dossier.Chemin() / "dossier" / "plein" / "x") << "x";
  EXPECT_THROW(RemplacerFichierAtomique(U((dossier.Chemin() / "dossier" / "plein").string()), "x", 1), EFCreateError);
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dossier.Chemin() / "dossier")) ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_THROW(RemplacerFichierAtomique(u"", "x", 1), EFCreateError);
}

// A program that withholds rights from all it creates (in a child: the
// umask and the withheld rights are the process's): the whole-file
// replacement, open and mkdir all leave them out, whatever mode is asked and
// whatever umask the program started with; a stricter umask stays.
TEST(FichierAtomique, LesDroitsRetenusParLeProgrammeManquentAToutCeQuIlCree) {
  QuorlinTest::TDossierTemporaire dossier;
  const std::filesystem::path d = dossier.Chemin();
  EXPECT_EXIT(
      {
        ::umask(0);
        RetenirDroitsCreation(027);
        RemplacerFichierAtomique(U((d / "remplace").string()), "x", 1, 0666);
        ::close(::open((d / "ouvert").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        ::mkdir((d / "dossier").c_str(), 0777);
        // Withheld twice, or once more under a stricter umask: never wider.
        ::umask(077);
        RetenirDroitsCreation(027);
        RemplacerFichierAtomique(U((d / "prive").string()), "x", 1, 0600);
        ::mkdir((d / "strict").c_str(), 0777);
        std::exit(DroitsCreation(01775) == 01750 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  const std::pair<const char*, unsigned> attendus[] = {
      {"remplace", 0640}, {"ouvert", 0640}, {"dossier", 0750}, {"prive", 0600}, {"strict", 0700}};
  for (const auto& [nom, mode] : attendus) {
    struct stat etat {};
    ASSERT_EQ(::stat((d / nom).c_str(), &etat), 0) << nom;
    EXPECT_EQ(etat.st_mode & 07777, mode) << nom;
  }
  // Nothing withheld here: the replacement gives the mode asked.
  RemplacerFichierAtomique(U((d / "libre").string()), "x", 1, 0664);
  EXPECT_EQ(std::filesystem::status(d / "libre").permissions(), std::filesystem::perms(0664));
}

}  // namespace FichierAtomiqueTest
