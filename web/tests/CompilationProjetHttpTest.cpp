/*
 * Checks the web project compiler from two sides. The first two tests read the declaration and
 * files embedded in the test program as resources, and compare them with expected bytes and with
 * the dependency groups rebuilt from the sample tree. The last one compiles a damaged copy of that
 * tree, then runs the packing tool on it to check its exit codes. GroupesDeclares and
 * GroupesConstruits bring the JSON declaration and the in-memory tree to one shape, so that they
 * can be compared directly.
 */
#include "web/projects/ArbreDependencesJS.h"
#include "web/projects/CompilationProjetHttp.h"
#include "web/projects/DeclarationProjetHttp.h"
#include "web/scripttools/JSONUtilitaire.h"

#include "foundation/MethodesMathematique.h"
#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;

namespace CompilationProjetHttpTest {

namespace fs = std::filesystem;

const String ArbreEssai = U(std::string(QUORLIN_SOURCES) + "/web/tests/data/consoleweb/main.xml");

// A resource that is not found gives an empty string, which the tests use as the sign of absence.
std::string Ressource(StringView ANom) {
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANom, u"RCDATA", donnees, taille)) return std::string();
  return std::string(reinterpret_cast<const char*>(donnees), taille);
}

// The three bytes of the mark are cut off before parsing. The check is an EXPECT because gtest's
// ASSERT macros need a function returning void.
std::unique_ptr<TObjetJson> DeclarationEmbarquee() {
  const std::string octets = Ressource(u"WEB_DECLARATIONPROJETS_WEBESSAI_JSON");
  EXPECT_EQ(octets.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its byte-order mark";
  return TJSONUtilitaire::Parse(U(octets.substr(3)));
}

// What a space's groups hold: group name, then the identifiers it loads.
using TGroupes = std::vector<std::pair<String, std::vector<String>>>;

TEST(CompilationProjetHttp, DeclarationEmbarqueeRelueEtFichiersIntacts) {
  auto d = DeclarationEmbarquee();
  ASSERT_TRUE(d);
  // This list is present only when compiling failed; UnFichierManquantFaitEchouer reads it back
  // from a failed run.
  EXPECT_FALSE(TJSONUtilitaire::GetTableau(d.get(), u"listeErreursPrecompilation"));
  String css;
  EXPECT_TRUE(TJSONUtilitaire::GetStringNative(d.get(), u"cheminCssRegroupement", css));
  EXPECT_EQ(css, u"Essai\\css\\");
  const auto fichiersRequis = TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(d.get(), u"requires"));
  ASSERT_FALSE(fichiersRequis.empty());
  for (TObjetJson* r : fichiersRequis) {
    String nom;
    uint32_t crc = 0;
    ASSERT_TRUE(TJSONUtilitaire::GetStringNative(r, u"n", nom));
    ASSERT_TRUE(TJSONUtilitaire::GetCardinal(r, u"c", crc));
    // The declared CRC-32 is compared with the embedded bytes, thus with the content after
    // minifying and wrapping, not with the source file.
    const std::string octets = Ressource(TDeclarationProjetHttp::GetNomRC(nom, u"Web"));
    ASSERT_FALSE(octets.empty()) << U8(nom);
    EXPECT_EQ(TMethodesMathematique::Crc32(octets.data(), octets.size(), 0xFFFFFFFFu), crc) << U8(nom);
  }
  // Minified with the production options and wrapped as a module.
  EXPECT_EQ(Ressource(u"WEB_PRINCIPAL_JS"),
            "QL.fModule({f:function(exports,require,module,global){require('Outils/Liste.js');require('Style.css');"
            "require('Rapport')\r\n;require('traductions.js');var liste=new Liste()\r\n;module.exports=function(){return liste.taille()+1;};},"
            "fn:'principal.js'});");
  // Left as it is: a "nomini" folder.
  EXPECT_EQ(Ressource(u"WEB_LIB_OUTIL_JS"), "/*[NO_MODULE]*/\nwindow.outil = { version: 1 };\n");
  // The PNG signature holds both a CR LF and a lone LF, so any change of line breaks or encoding
  // on the way would show here.
  EXPECT_EQ(Ressource(u"WEB_IMAGES_LOGO_PNG"), "\x89PNG\r\n\x1a\nfaux");
  const auto ressources = TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(d.get(), u"ressources"));
  ASSERT_EQ(ressources.size(), 1u);
  EXPECT_EQ(TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(d.get(), u"ressourceDll")).VersTableau(),
            std::vector<String>{u"attention.png"});
}

// Group entries in the JSON are indexes into the top-level "requires" array, so its names are
// collected first, in order: a "require" of [0, 2] gives noms[0] and noms[2]. An unknown space
// gives an empty result.
TGroupes GroupesDeclares(TObjetJson* ADeclaration, StringView AEspace, StringView ACle) {
  std::vector<String> noms;
  for (TObjetJson* r : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(ADeclaration, u"requires"))) {
    String n;
    TJSONUtilitaire::GetStringNative(r, u"n", n);
    // Added even when the name could not be read, so that positions in noms stay equal to those in
    // the array.
    noms.push_back(n);
  }
  TGroupes r;
  for (TObjetJson* e : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(ADeclaration, u"espaces"))) {
    String nom;
    TJSONUtilitaire::GetStringNative(e, u"nom", nom);
    if (nom != AEspace) continue;
    for (TObjetJson* g : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(e, ACle))) {
      String groupe;
      TJSONUtilitaire::GetStringNative(g, u"nom", groupe);
      std::vector<String> fichiers;
      // at() throws on an index outside "requires", so a bad declaration cannot pass unnoticed.
      for (int32_t i : TJSONUtilitaire::GetTableauListeInteger(TJSONUtilitaire::GetTableau(g, u"require")))
        fichiers.push_back(noms.at(static_cast<size_t>(i)));
      for (const String& v : TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(g, u"requireV")))
        fichiers.push_back(u"(virtuel) " + v);
      r.emplace_back(groupe, fichiers);
    }
  }
  return r;
}

// The JSON side lists the virtual files after the plain ones. The generated traductions.js is
// therefore set aside here and appended last with the same prefix, or equal groups would compare
// as different.
TGroupes GroupesConstruits(const TListeGroupesDescriptions& AGroupes) {
  TGroupes r;
  for (const String& nom : TArbreDependencesJS::GetGroupessTries(AGroupes)) {
    std::vector<String> fichiers, virtuels;
    for (const auto& f : AGroupes.at(nom).Liste)
      (f.Identifiant == u"traductions.js" ? virtuels : fichiers).push_back(f.Identifiant);
    for (const String& v : virtuels) fichiers.push_back(u"(virtuel) " + v);
    r.emplace_back(nom, fichiers);
  }
  return r;
}

TEST(CompilationProjetHttp, MemesGroupesQueLeModeDeveloppeur) {
  auto d = DeclarationEmbarquee();
  ASSERT_TRUE(d);
  std::vector<String> erreurs;
  // The declaration and the trees of all the spaces report into the same erreurs, checked once
  // after the loop.
  TDeclarationProjetHttp decl(ArbreEssai, &erreurs);
  ASSERT_TRUE(decl.Start());
  for (const auto& espace : decl.Espaces()) {
    SCOPED_TRACE(U8(espace.Nom));
    // A new tree for each space, so that nothing found for one carries over to the next.
    TArbreDependencesJS arbre(false, &erreurs, true);
    arbre.Demarrer(decl, espace.Nom, true);
    TListeGroupesDescriptions js, css;
    arbre.RemplirListeDependances(js, css);
    EXPECT_EQ(GroupesDeclares(d.get(), espace.Nom, u"groupesJS"), GroupesConstruits(js));
    EXPECT_EQ(GroupesDeclares(d.get(), espace.Nom, u"groupesCSS"), GroupesConstruits(css));
  }
  EXPECT_TRUE(erreurs.empty());
  // The deferred group is not loaded by the mobile space.
  EXPECT_EQ(GroupesDeclares(d.get(), u"admin", u"groupesJS"),
            (TGroupes{{u"ext", {u"lib\\outil.js"}},
                      {u"default", {u"outils\\liste.js", u"principal.js", u"(virtuel) traductions.js"}},
                      {u"rapports", {u"rapport.js"}}}));
  EXPECT_EQ(GroupesDeclares(d.get(), u"mobile", u"groupesJS"),
            (TGroupes{{u"default", {u"outils\\liste.js", u"principal.js", u"(virtuel) traductions.js"}}}));
  // Generated by the server: never embedded.
  EXPECT_TRUE(Ressource(u"WEB_TRADUCTIONS_JS").empty());
}

TEST(CompilationProjetHttp, UnFichierManquantFaitEchouer) {
  TDossierTemporaire dossier;
  // The test deletes a source file, so it works on a copy and leaves the shared sample tree as it
  // was.
  fs::copy(fs::path(U8(ArbreEssai)).parent_path(), dossier.Chemin() / "arbre", fs::copy_options::recursive);
  fs::remove(dossier.Chemin() / "arbre" / "Sources" / "Rapport.js");
  const String xml = U((dossier.Chemin() / "arbre" / "main.xml").string());
  const String sortie = U((dossier.Chemin() / "sortie").string());

  std::vector<String> erreurs;
  EXPECT_FALSE(CompilerProjetHttp({xml, u"WebEssai", sortie, u"ql_web"}, erreurs));
  EXPECT_EQ(erreurs, std::vector<String>{u"Fichier non trouvé : rapport [principal.js]"});
  // A failed compilation still writes the declaration, and the errors it carries must be the same
  // as those handed to the caller.
  std::ifstream f(fs::path(U8(sortie)) / "fichiers" / "WEB_DECLARATIONPROJETS_WEBESSAI_JSON", std::ios::binary);
  const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto d = TJSONUtilitaire::Parse(U(texte.substr(3)));
  ASSERT_TRUE(d);
  EXPECT_EQ(TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(d.get(), u"listeErreursPrecompilation"))
                .VersTableau(),
            erreurs);

  // The tool fails the build.
  const std::string commande = std::string(QUORLIN_WEBCONSOLE_PACK) + " " + U8(xml) + " WebEssai " + U8(sortie) +
                               " 2>/dev/null";
  // std::system returns a wait status, not the exit code: WEXITSTATUS has a meaning only once
  // WIFEXITED is true.
  const int statut = std::system(commande.c_str());
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 1);
  // Called without arguments the tool exits with 2, which keeps wrong usage apart from a failed
  // compilation, 1.
  const std::string mauvais = std::string(QUORLIN_WEBCONSOLE_PACK) + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(mauvais.c_str())), 2);
}

} // namespace CompilationProjetHttpTest
