#include "common/foundation/DiagnosticDeveloppeur.h"
#include "foundation/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace DiagnosticDeveloppeurTest {

namespace {

// The prompts shown, and the answers the developer gives, in order.
struct TypeBoitesEssai {
  std::vector<String> Titres;
  std::vector<int32_t> Reponses;
  std::vector<String> NomOui;
};
TypeBoitesEssai GBoitesEssai;

int32_t BoiteEssai(const String& ATitre, const String&, uint32_t, const TypeNomsBoutons* ANoms) {
  GBoitesEssai.Titres.push_back(ATitre);
  GBoitesEssai.NomOui.push_back(ANoms ? ANoms->Nom[idOui - 1] : u"");
  if (GBoitesEssai.Reponses.empty()) return idNon;
  const int32_t r = GBoitesEssai.Reponses.front();
  GBoitesEssai.Reponses.erase(GBoitesEssai.Reponses.begin());
  return r;
}

class Assertions : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(DebogueurPresent()) << "these tests expect no debugger";
    GBoitesEssai = {};
    InstallerGestionnaireAssertion();
  }
  void TearDown() override {
    DesinstallerGestionnaireAssertion();
    DefinirBoiteDeveloppeur(nullptr);
    OptionsLibrairies.assertions = OptionsLibrairiesParDefaut.assertions;
  }
  static void Echouer(int AFois) {
    for (int i = 0; i < AFois; ++i) QL_ASSERT(false, u"compte négatif");
  }
};

TEST_F(Assertions, StandardBehaviourRaisesAndTheThreadChoosesTheOption) {
  EXPECT_THROW(Echouer(1), EAssertionFailed);
  OptionsLibrairies.assertions.OptionAssertThreadPrincipal = TypeOptionAssert::cAssertAsmInt3;
  EXPECT_NO_THROW(Echouer(1));  // no debugger: no effect
  bool leve = false;
  std::thread([&] {
    try {
      Echouer(1);
    } catch (const EAssertionFailed& e) {
      leve = e.Message().find(u"compte négatif") != String::npos;
    }
  }).join();
  EXPECT_TRUE(leve);
  // Uninstalled, the run time's behaviour is back whatever the options.
  DesinstallerGestionnaireAssertion();
  EXPECT_THROW(Echouer(1), EAssertionFailed);
}

TEST_F(Assertions, PromptCanIgnoreOneAssertionForTheRestOfTheRun) {
  OptionsLibrairies.assertions.OptionAssertThreadPrincipal = TypeOptionAssert::cAssertDialogue;
  // Without a display the prompt is skipped.
  EXPECT_NO_THROW(Echouer(1));
  DefinirBoiteDeveloppeur(&BoiteEssai);
  // "Tjs ignorer", "Non" to the confirmation, "Tjs ignorer" again, "Oui".
  GBoitesEssai.Reponses = {idAnnuler, idNon, idAnnuler, idOui};
  Echouer(3);
  EXPECT_EQ(GBoitesEssai.Titres,
            (std::vector<String>{u"Assertion non valide : compte négatif", u"Confirmation",
                                 u"Assertion non valide : compte négatif", u"Confirmation"}));
  EXPECT_EQ(GBoitesEssai.NomOui[0], u"Arrêter (INT3)");
  // Another assertion still prompts.
  QL_ASSERT(false, u"");
  EXPECT_EQ(GBoitesEssai.Titres.back().rfind(u"Assertion non valide : DiagnosticDeveloppeurTest.cpp (ligne ", 0), 0u);
}

TEST_F(Assertions, BreakWithoutADebuggerSaysSoAndAsksAgain) {
  DefinirBoiteDeveloppeur(&BoiteEssai);
  GBoitesEssai.Reponses = {idOui, idOui, idNon};
  EXPECT_EQ(DemanderArretDebogueur(u"T", u"x", u"c"), 0);
  EXPECT_EQ(GBoitesEssai.Titres, (std::vector<String>{u"T", u"Opération impossible", u"T"}));
}

class ArbreSources : public ::testing::Test {
protected:
  void SetUp() override {
    FRacine = fs::temp_directory_path() / ("arbre_" + std::to_string(getpid()));
    fs::create_directories(FRacine / "build/bin");
    fs::create_directories(FRacine / "lib");
    std::ofstream(FRacine / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.25)\nproject(Essai CXX)\n";
    std::ofstream(FRacine / "lib/CMakeLists.txt") << "add_library(lib Unite.cpp)\n";
    std::ofstream(FRacine / "lib/Unite.h") << "#pragma once\n#include \"lib/Autre.h\"\n#include <vector>\n#include \"absent.h\"\n";
    std::ofstream(FRacine / "lib/Unite.cpp") << "#include \"lib/Unite.h\"\n  #include \"Outil.h\"\n";
    std::ofstream(FRacine / "lib/Autre.h") << "";
    std::ofstream(FRacine / "lib/Outil.h") << "";
  }
  void TearDown() override { fs::remove_all(FRacine); }
  String Executable() const { return U((FRacine / "build/bin/prog").string()); }
  String Chemin(const char* A) const { return U((FRacine / A).string()); }
  fs::path FRacine;
};

TEST_F(ArbreSources, UnitFilesAndTheirProjectIncludesAreFound) {
  TSearchPathUses r;
  ASSERT_TRUE(CheminsUniteDepuis(Executable(), u"unite", r, true)) << U8(r.ErrorNotFound);
  EXPECT_EQ(r.FilePath, Chemin("lib/Unite.h"));
  EXPECT_EQ(r.UsesInterfaces, std::vector<String>{Chemin("lib/Autre.h")});
  EXPECT_EQ(r.UsesImplementation, (std::vector<String>{Chemin("lib/Unite.h"), Chemin("lib/Outil.h")}));
  EXPECT_TRUE(r.ErrorNotFound.empty());

  ASSERT_TRUE(CheminsUniteDepuis(Executable(), u"Outil", r, false));
  EXPECT_TRUE(r.UsesInterfaces.empty());

  EXPECT_FALSE(CheminsUniteDepuis(Executable(), u"Inconnue", r, true));
  EXPECT_EQ(r.ErrorNotFound, u"Cette unité n'est pas référencée dans le dpr de cet exécutable");

  fs::remove(FRacine / "CMakeLists.txt");
  EXPECT_FALSE(CheminsUniteDepuis(Executable(), u"Unite", r, true));
  EXPECT_EQ(r.ErrorNotFound, u"Le dpr n'est pas à l'endroit attendu");
}

TEST(ThreadsProcessus, TheCallingThreadIsListedOnlyWhenAsked) {
  const auto avec = ThreadsDuProcessus(true), sans = ThreadsDuProcessus(false);
  EXPECT_EQ(avec.size(), sans.size() + 1);
}

} // namespace

} // namespace DiagnosticDeveloppeurTest
