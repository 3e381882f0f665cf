// The real program's assembly: every program-wide hook that a page or a
// window of the console declares is set once the program runs.  The hooks
// are read from the console's headers, so that a new one the program
// forgets fails here rather than leaving its command silent.
#include "programs/console/tests/ConsoleReelleEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace QuorlinTest::AssemblageConsoleTest {

using namespace ControleurEssai;

namespace {

// The hooks declared in the console's headers (tests aside): a static
// std::function member as "TClasse::Nom", a global one as "Nom".
std::set<std::string> CrochetsDeclares(const fs::path& ADossier) {
  static const std::regex declaration(R"((static\s+(?:inline\s+)?|extern\s+)std::function<[\s\S]*?>\s*(\w+)\s*[;=])");
  static const std::regex classe(R"((?:^|\n)(?:class|struct)\s+(\w+)[^;\n]*\n)");
  std::set<std::string> noms;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(ADossier)) {
    if (e.path().extension() != ".h" || e.path().string().find("/tests/") != std::string::npos) continue;
    std::ifstream f(e.path());
    std::stringstream flux;
    flux << f.rdbuf();
    const std::string texte = flux.str();
    for (auto m = std::sregex_iterator(texte.begin(), texte.end(), declaration); m != std::sregex_iterator(); ++m) {
      std::string nom = (*m)[2];
      if ((*m)[1].str().rfind("static", 0) == 0) {
        std::string englobante;
        const auto fin = texte.begin() + (*m).position(0);
        for (auto c = std::sregex_iterator(texte.begin(), fin, classe); c != std::sregex_iterator(); ++c)
          englobante = (*c)[1];
        nom = englobante + "::" + nom;
      }
      noms.insert(nom + " (" + fs::relative(e.path(), ADossier.parent_path()).string() + ")");
    }
  }
  return noms;
}

} // namespace

using AssemblageConsole = TConsoleReelleEssai;

// The console as its user starts it: each hook its pages declare is in what
// the program reports of its assembly, and set; the report names no hook
// the pages no longer declare.
TEST_F(AssemblageConsole, ChaqueCrochetDesPagesEstBranche) {
  const std::set<std::string> declares = CrochetsDeclares(fs::path(QUORLIN_SOURCES) / "console");
  ASSERT_GT(declares.size(), 20u) << "the console's headers were not read";
  TBancConsole console(Banc);
  ASSERT_TRUE(console.Lancer());
  ASSERT_TRUE(console.AttendreEtat([](const std::string& E) { return E.find(" visible\n") != std::string::npos; },
                                   120000))
      << console.Sortie();
  std::map<std::string, std::string> rapport;
  std::istringstream lignes(console.Lire("crochets"));
  for (std::string ligne; std::getline(lignes, ligne);) {
    const size_t espace = ligne.rfind(' ');
    if (espace != std::string::npos) rapport[ligne.substr(0, espace)] = ligne.substr(espace + 1);
  }
  ASSERT_FALSE(rapport.empty()) << console.Sortie();
  std::set<std::string> vus;
  for (const std::string& d : declares) {
    const std::string nom = d.substr(0, d.find(' '));
    vus.insert(nom);
    const auto r = rapport.find(nom);
    if (r == rapport.end())
      ADD_FAILURE() << d << " is declared, and the program does not report it (programs/console/AssemblageConsole.cpp)";
    else
      EXPECT_EQ(r->second, "oui") << d << " is left unset by the program";
  }
  for (const auto& [nom, etat] : rapport)
    EXPECT_TRUE(vus.count(nom)) << nom << " is reported and no page declares it";
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::AssemblageConsoleTest
