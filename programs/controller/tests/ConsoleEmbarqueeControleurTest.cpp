// The browser console embedded in the controller: the declaration its
// production project reads, every file it names, the space's groups as the
// page loads them, and the program itself carrying the same bytes.
#include "console/foundation/MethodesMathematique.h"
#include "platform/rtl/Flux.h"
#include "web/projects/DeclarationProjetHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

using namespace Quorlin;

namespace ConsoleEmbarqueeControleurTest {

namespace {

using json = nlohmann::json;

constexpr const char16_t* KDeclaration = u"WEB_DECLARATIONPROJETS_WEBADMINRODURUZIVA_JSON";

std::string Ressource(StringView ANom) {
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANom, u"RCDATA", donnees, taille)) return std::string();
  return std::string(reinterpret_cast<const char*>(donnees), taille);
}

json Declaration() {
  const std::string octets = Ressource(KDeclaration);
  EXPECT_EQ(octets.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its byte-order mark";
  return json::parse(octets.size() >= 3 ? octets.substr(3) : std::string(), nullptr, false);
}

std::vector<std::string> Noms(const json& ADeclaration, const json& AGroupe) {
  std::vector<std::string> r;
  for (const json& i : AGroupe.at("require")) r.push_back(ADeclaration.at("requires").at(i.get<size_t>()).at("n"));
  return r;
}

} // namespace

TEST(ConsoleEmbarqueeControleur, ChaqueFichierDeLaDeclarationEstEmbarqueIntact) {
  const json d = Declaration();
  ASSERT_TRUE(d.is_object());
  EXPECT_FALSE(d.contains("listeErreursPrecompilation")) << d["listeErreursPrecompilation"].dump();
  EXPECT_EQ(d.at("cheminCssRegroupement"), "AdministrationRoduruziva\\css\\");
  // Scripts are registered as modules, except the two that declare globals.
  const std::set<std::string> sansModule{"namespaceql.js", "demarrage.js"};
  size_t scripts = 0;
  for (const char* liste : {"requires", "ressources"}) {
    for (const json& f : d.at(liste)) {
      const std::string n = f.at("n");
      const std::string octets = Ressource(TDeclarationProjetHttp::GetNomRC(U(n), u"Web"));
      ASSERT_FALSE(octets.empty()) << n;
      EXPECT_EQ(TMethodesMathematique::Crc32(octets.data(), octets.size(), 0xFFFFFFFFu), f.at("c").get<uint32_t>())
          << n;
      if (n.size() < 3 || n.compare(n.size() - 3, 3, ".js") != 0) continue;
      ++scripts;
      const bool module = octets.rfind("QL.fModule({f:function(exports,require,module,global){", 0) == 0;
      EXPECT_EQ(module, !sansModule.count(n)) << n;
      if (module) EXPECT_NE(octets.find("},fn:'" + n + "'});"), std::string::npos) << n;
    }
  }
  EXPECT_GE(scripts, 10u);
}

TEST(ConsoleEmbarqueeControleur, GroupesDeLEspaceDansLOrdreDeLaPage) {
  const json d = Declaration();
  ASSERT_TRUE(d.is_object());
  ASSERT_EQ(d.at("espaces").size(), 1u);
  const json& e = d.at("espaces")[0];
  EXPECT_EQ(e.at("nom"), "administrationroduruziva");
  EXPECT_EQ(e.at("numero"), 0);
  EXPECT_EQ(e.at("espaceMobile"), false);

  struct TGroupeAttendu {
    const char* Nom;
    bool Defer;
    bool EstPreDefer;
    const char* NomPreDefer;
  };
  // The registry and the deferred loader first, on their own ("traductions.js",
  // served before the default bundle, already registers itself as a module);
  // the page's later scripts in two deferred groups that share one pre-defer
  // group.
  const std::vector<TGroupeAttendu> attendus{
      {"ext", false, false, ""},
      {"default", false, false, ""},
      {"onglets", true, false, "predefer_default"},
      {"messages", true, false, "predefer_default"},
      {"predefer_default", true, true, ""},
  };
  const json& groupes = e.at("groupesJS");
  ASSERT_EQ(groupes.size(), attendus.size()) << groupes.dump();
  for (size_t i = 0; i < attendus.size(); ++i) {
    const json& g = groupes[i];
    SCOPED_TRACE(attendus[i].Nom);
    EXPECT_EQ(g.at("nom"), attendus[i].Nom);
    EXPECT_EQ(g.value("defer", false), attendus[i].Defer);
    EXPECT_EQ(g.value("estPreDefer", false), attendus[i].EstPreDefer);
    EXPECT_EQ(g.at("nomPreDefer"), attendus[i].NomPreDefer);
    EXPECT_FALSE(g.at("require").empty());
  }
  EXPECT_EQ(Noms(d, groupes[0]), (std::vector<std::string>{"namespaceql.js", "deferloadingscript.js"}));
  const std::vector<std::string> defaut = Noms(d, groupes[1]);
  ASSERT_FALSE(defaut.empty());
  EXPECT_EQ(defaut.back(), "demarrage.js") << "the entry point after everything it starts";
  EXPECT_EQ(groupes[1].at("requireV"), json::array({"traductions.js"}));
  EXPECT_EQ(Noms(d, groupes[2]), std::vector<std::string>{"pageonglet.js"});
  EXPECT_EQ(Noms(d, groupes[3]), std::vector<std::string>{"fenetremessage.js"});
  EXPECT_EQ(Noms(d, groupes[4]), std::vector<std::string>{"cadre.js"});
  ASSERT_EQ(e.at("groupesCSS").size(), 1u);
  EXPECT_EQ(Noms(d, e.at("groupesCSS")[0]), std::vector<std::string>{"console.css"});
}

// The program started by the other tests holds the very bytes this test
// program embeds.
TEST(ConsoleEmbarqueeControleur, LeProgrammeEmbarqueLaMemeDeclaration) {
  const char* programme = std::getenv("QUORLIN_CONTROLEUR");
  ASSERT_NE(programme, nullptr) << "QUORLIN_CONTROLEUR is set by ctest";
  std::ifstream f(programme, std::ios::binary);
  ASSERT_TRUE(f) << programme;
  const std::string binaire((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string declaration = Ressource(KDeclaration);
  ASSERT_GT(declaration.size(), 100u);
  EXPECT_NE(binaire.find(declaration), std::string::npos);
}

} // namespace ConsoleEmbarqueeControleurTest
