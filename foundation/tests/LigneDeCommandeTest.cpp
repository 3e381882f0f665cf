/*
 * Checks how a command line is split into switches and values, and how version information is read
 * from program files. The command-line tests install a parameter list in state shared by the whole
 * process, then query it through the same static class, so each test must set its own list first.
 * The version test expects an exception for files that carry no version note, then reads the
 * running program through a link and compares the result with what the program reports about
 * itself.
 */
#include "foundation/LigneDeCommande.h"
#include "foundation/VersionFichier.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quorlin;

namespace LigneDeCommandeTest {

namespace {

class LigneDeCommande : public ::testing::Test {
protected:
  // The list is static, so without this reset the parameters of one test would leak into the next.
  // An empty list also brings back the real line of the process, which LaLigneDuProcessusParDefaut
  // checks.
  void TearDown() override { TLigneDeCommande::DefinirParametres({}); }
};

} // namespace

TEST_F(LigneDeCommande, ParametresAvantLeSeparateur) {
  TLigneDeCommande::DefinirParametres({u"prog", u"a", u"-x", u"b", u"--", u"-y", u"v"});
  // The program name is not counted and counting stops at "--": a, -x and b remain, hence 3.
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 3);
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), u"prog");
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), u"b");
  EXPECT_EQ(TLigneDeCommande::ParamStr(5), u"");  // after "--"
  EXPECT_EQ(TLigneDeCommande::ParamStr(-1), u"");
  EXPECT_TRUE(TLigneDeCommande::IemeParametreEst(2, u"x"));
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"y"));
  // The initial text proves that an absent switch leaves the output variable untouched.
  String valeur = u"inchangée";
  EXPECT_FALSE(TLigneDeCommande::ValeurParam(u"y", valeur));
  EXPECT_EQ(valeur, u"inchangée");
  EXPECT_TRUE(TLigneDeCommande::ValeurParam(u"x", valeur));
  EXPECT_EQ(valeur, u"b");
}

TEST_F(LigneDeCommande, ValeurDUnCommutateur) {
  struct Cas {
    std::vector<String> parametres;
    const char16_t* commutateur;
    bool present, resultat;
    const char16_t* valeur;
  };
  // A switch followed by another option returns false, yet the variable still receives that
  // option. At the end of the line or before "--" the result is true with an empty value. When a
  // switch appears twice, the first one wins. /var/lib/q counts as a value, not an option, because
  // it holds a second slash.
  const Cas cas[] = {
      {{u"prog", u"-x"}, u"x", true, true, u""},
      {{u"prog", u"-x", u"-z"}, u"x", true, false, u"-z"},
      {{u"prog", u"/x", u"/z"}, u"x", true, false, u"/z"},
      {{u"prog", u"/x", u"valeur", u"-x", u"autre"}, u"x", true, true, u"valeur"},
      {{u"prog", u"-x", u"--", u"v"}, u"x", true, true, u""},
      {{u"prog", u"/X", u"v"}, u"x", false, false, u"?"},  // case counts
      {{u"prog", u"x", u"v"}, u"x", false, false, u"?"},
      {{u"prog", u"--x", u"v"}, u"x", false, false, u"?"},
      {{u"prog", u"-instance", u"/var/lib/q"}, u"instance", true, true, u"/var/lib/q"},
      {{u"prog", u"-a", u"b", u"-x"}, u"x", true, true, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.parametres[1]));
    TLigneDeCommande::DefinirParametres(c.parametres);
    EXPECT_EQ(TLigneDeCommande::ParametrePresent(c.commutateur), c.present);
    // Starting from "?" tells "not written" apart from "written as empty".
    String valeur = u"?";
    EXPECT_EQ(TLigneDeCommande::ValeurParam(c.commutateur, valeur), c.resultat);
    EXPECT_EQ(valeur, c.valeur);
  }
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"/p"));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u""));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u"p-"));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u"/tmp/x"));
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"-/tmp/x"));
}

TEST_F(LigneDeCommande, LaLigneDuProcessusParDefaut) {
  TLigneDeCommande::DefinirParametres({});
  std::error_code erreur;
  auto programme = std::filesystem::read_symlink("/proc/self/exe", erreur);
  ASSERT_FALSE(erreur);
  // Only the file names are compared, since parameter 0 may be a relative path while the link
  // gives a full one.
  EXPECT_EQ(std::filesystem::path(U8(TLigneDeCommande::ParamStr(0))).filename(), programme.filename());
}

TEST(VersionFichier, LaNoteDeVersionDesProgrammesDuProjet) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto sansVersion = dossier.Chemin() / "sans-version.so";
  std::ofstream(sansVersion) << "x";
  for (const auto& fichier : {sansVersion, dossier.Chemin() / "absent", std::filesystem::path("/bin/sh")}) {
    SCOPED_TRACE(fichier.string());
    try {
      VersionDeFichier(U(fichier.string()));
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      // Searching backwards from position 0 can only match at the start, so the text after the
      // line break is free to vary.
      EXPECT_EQ(e.Message().rfind(u"Impossible de lire les informations de version du fichier " +
                                       U(fichier.string()) + u"\r\n", 0), 0u)
          << U8(e.Message());
    }
  }

  // The test program carries the note the build writes, under any of its names.
  auto programme = std::filesystem::read_symlink("/proc/self/exe");
  const auto lien = dossier.Chemin() / "lien";
  std::filesystem::create_symlink(programme, lien);
  TypeVersion attendue = VersionExecutable();
  attendue.EnleverZerosALaFin();
  // Without this check, two empty versions would compare equal below and prove nothing.
  ASSERT_FALSE(VersionExecutable().EstVide());
  EXPECT_EQ(VersionDeFichier(U(lien.string())), attendue);
  EXPECT_EQ(VersionDuProgramme(), attendue);
}

}  // namespace LigneDeCommandeTest
