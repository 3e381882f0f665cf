#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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

}  // namespace FichierAtomiqueTest
