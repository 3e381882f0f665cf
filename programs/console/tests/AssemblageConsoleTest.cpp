// The real program's assembly: every program-wide hook and interface that a
// page or a window of the console, or a control of the interface library
// under it, declares is set once the program runs.  They are read from the
// headers, so that a new one the program forgets fails here rather than
// leaving its command silent.
#include "programs/console/tests/ConsoleReelleEssai.h"
#include "programs/console/tests/CrochetsEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace QuorlinTest::AssemblageConsoleTest {

using namespace ControleurEssai;

namespace {

// The hooks declared in the headers of the folders (tests aside): a static
// std::function member as "TClasse::Nom", a global one or a global
// interface (an "extern TRef<I…>") as "Nom", a setter of a hook kept out
// of sight ("void DefinirNom(" taking a function, an interface or a record
// of functions) as "DefinirNom".
std::set<std::string> CrochetsDeclares(const std::vector<fs::path>& ADossiers) {
  static const std::regex declaration(
      R"((static\s+(?:inline\s+)?|extern\s+)(?:std::function<[\s\S]*?>|TRef<I\w+>)\s*(\w+)\s*[;=])");
  static const std::regex classe(R"((?:^|\n)(?:class|struct)\s+(\w+)[^;\n]*\n)");
  static const std::regex alias(R"(\busing\s+(\w+)\s*=\s*(?:std::function<|[\w:<>\s]*\(\s*\*\s*\)\s*\())");
  static const std::regex enregistrement(R"(\nstruct\s+(\w+)\s*\{([\s\S]*?)\n\};)");
  static const std::regex definir(R"(\nvoid\s+(Definir\w+)\(\s*(?:const\s+)?([\w:]+)(\s*\*)?)");
  std::vector<std::pair<std::string, std::string>> textes;
  for (const fs::path& dossier : ADossiers)
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
      if (e.path().extension() != ".h" || e.path().string().find("/tests/") != std::string::npos) continue;
      std::ifstream f(e.path());
      std::stringstream flux;
      flux << f.rdbuf();
      textes.emplace_back(fs::relative(e.path(), dossier.parent_path()).string(), flux.str());
    }
  // The types that hold hooks: aliases of functions, records of them.
  std::set<std::string> typesCrochets{"std::function"};
  for (const auto& [chemin, texte] : textes) {
    for (auto m = std::sregex_iterator(texte.begin(), texte.end(), alias); m != std::sregex_iterator(); ++m)
      typesCrochets.insert((*m)[1]);
    for (auto m = std::sregex_iterator(texte.begin(), texte.end(), enregistrement); m != std::sregex_iterator(); ++m)
      if ((*m)[2].str().find("std::function<") != std::string::npos) typesCrochets.insert((*m)[1]);
  }
  std::set<std::string> noms;
  for (const auto& [chemin, texte] : textes) {
    for (auto m = std::sregex_iterator(texte.begin(), texte.end(), declaration); m != std::sregex_iterator(); ++m) {
      std::string nom = (*m)[2];
      // A class's own state ("FNom") is no hook: nothing outside sets it.
      if (nom.size() > 1 && nom[0] == 'F' && std::isupper(static_cast<unsigned char>(nom[1]))) continue;
      if ((*m)[1].str().rfind("static", 0) == 0) {
        std::string englobante;
        const auto fin = texte.begin() + (*m).position(0);
        for (auto c = std::sregex_iterator(texte.begin(), fin, classe); c != std::sregex_iterator(); ++c)
          englobante = (*c)[1];
        nom = englobante + "::" + nom;
      }
      noms.insert(nom + " (" + chemin + ")");
    }
    for (auto m = std::sregex_iterator(texte.begin(), texte.end(), definir); m != std::sregex_iterator(); ++m) {
      const std::string type = (*m)[2];
      const bool interface = (*m)[3].matched && type.size() > 1 && type[0] == 'I' &&
                             std::isupper(static_cast<unsigned char>(type[1]));
      if (interface || typesCrochets.count(type)) noms.insert((*m)[1].str() + " (" + chemin + ")");
    }
  }
  return noms;
}

// The hooks whose empty value is the program's own behaviour, replaced only
// by tests; the program need not set them.
const std::map<std::string, std::string> KParDefaut = {
    // Empty: the host configuration relaunches itself elevated (directly as
    // root, else through pkexec); tests replace it to do without polkit.
    {"DefinirRelanceConfigAdminWindows", "the elevated relaunch"},
    // Empty: the calendars read the system's clock; tests fix the day.
    {"DefinirHorlogeCalendrier", "the system's clock"},
    // Empty: a missing picture draws nothing; the application itself names
    // it on its error output in development.
    {"DefinirSignalementImageAbsente", "the development report of missing pictures"},
};

} // namespace

using AssemblageConsole = TConsoleReelleEssai;

// The console as its user starts it: each hook its pages and controls declare is in what
// the program reports of its assembly, and set; the report names no hook
// the pages no longer declare.
TEST_F(AssemblageConsole, ChaqueCrochetDesPagesEstBranche) {
  const std::set<std::string> declares =
      CrochetsDeclares({fs::path(QUORLIN_SOURCES) / "console", fs::path(QUORLIN_SOURCES) / "ui"});
  for (const char* attendu : {"TFicheApercuImp::VerifierParametresMail", "InstanciateurImpressionListe",
                              "DefinirRechercheServeurUdp", "DefinirHorlogeCalendrier"})
    ASSERT_TRUE(std::any_of(declares.begin(), declares.end(),
                            [&](const std::string& d) { return d.rfind(std::string(attendu) + " ", 0) == 0; }))
        << attendu << ": the headers were not read as the program writes them";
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
    if (KParDefaut.count(nom)) continue;
    const auto r = rapport.find(nom);
    if (r == rapport.end())
      ADD_FAILURE() << d << " is declared, and the program does not report it (programs/console/AssemblageConsole.cpp)";
    else
      EXPECT_EQ(r->second, "oui") << d << " is left unset by the program";
  }
  for (const auto& [nom, etat] : rapport)
    EXPECT_TRUE(vus.count(nom)) << nom << " is reported and no page declares it";
  for (const auto& [nom, raison] : KParDefaut)
    EXPECT_TRUE(vus.count(nom)) << nom << " (" << raison << ") is no longer declared";
  // The objects alive once the window shows (the application's own among
  // them) hold what their owners give them.
  const std::vector<Crochets::TEtatCrochet> objets = Crochets::AnalyserCrochetsObjets(console.Lire("crochetsobjets"));
  EXPECT_TRUE(std::any_of(objets.begin(), objets.end(),
                          [](const Crochets::TEtatCrochet& E) { return E.Classe == "TApplicationAdminServeur"; }))
      << console.Sortie();
  for (const std::string& vide : Crochets::CrochetsVides(objets)) ADD_FAILURE() << vide << " is left unset";
  EXPECT_EQ(console.Quitter(), 0) << console.Sortie();
}

} // namespace QuorlinTest::AssemblageConsoleTest
