// The browser console embedded in the controller: the declaration its
// production project reads, every file it names, the space's groups as the
// page loads them, and the program itself carrying the same bytes.
#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/MethodesMathematique.h"
#include "http/console/ConteneurProjetsHttp.h"
#include "platform/rtl/Flux.h"
#include "web/projects/DeclarationProjetHttp.h"
#include "web/projects/FichierVirtuelProjetHttp.h"
#include "web/projects/ProjetHttp.h"
#include "web/projects/ProjetHttpDebug.h"
#include "web/tests/OptionDebugEssai.h"
#include "web/translations/TraductionsRoduruziva.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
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

std::string Lire(std::unique_ptr<TStream> AFlux) {
  if (!AFlux) return std::string();
  std::string r(static_cast<size_t>(AFlux->Size()), '\0');
  AFlux->SetPosition(0);
  AFlux->ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
  return r;
}

// The tabs' pages, each loaded by the tab bar in a deferred group of its
// own, in the bar's order.
struct TGroupePage {
  const char* Groupe;
  const char* Module;
};
const std::vector<TGroupePage> KGroupesPages{{"pageutilisateurs", "pageutilisateurs.js"},
                                             {"pageaffectationprofils", "pageaffectationprofils.js"},
                                             {"pagesecurite", "pagesecurite.js"},
                                             {"pagedelegations", "pagedelegations.js"},
                                             {"pagemessagerie", "pagemessagerie.js"}};

TBlocTraductionRacineHttp* CreerRacineControleur() {
  static TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  return Nouveau<TGestionnaireTraductionRoduruziva>(information.Get());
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
      if (module) {
        EXPECT_NE(octets.find("},fn:'" + n + "'});"), std::string::npos) << n;
      }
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

  // The registry and the deferred loader first, on their own ("traductions.js",
  // served before the default bundle, already registers itself as a module);
  // then each tab's page in a deferred group of its own, in the tab bar's
  // order; the modules two pages share, if any, in one pre-defer group
  // loaded before the first of them.
  const json& groupes = e.at("groupesJS");
  ASSERT_GE(groupes.size(), 2u + KGroupesPages.size()) << groupes.dump();
  EXPECT_EQ(groupes[0].at("nom"), "ext");
  EXPECT_EQ(groupes[1].at("nom"), "default");
  for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(groupes[i].value("defer", false)) << groupes[i].dump();
  EXPECT_EQ(Noms(d, groupes[0]), (std::vector<std::string>{"namespaceql.js", "deferloadingscript.js"}));
  const std::vector<std::string> defaut = Noms(d, groupes[1]);
  ASSERT_FALSE(defaut.empty());
  EXPECT_EQ(defaut.back(), "demarrage.js") << "the entry point after everything it starts";
  EXPECT_EQ(groupes[1].at("requireV"), json::array({"traductions.js"}));
  // Then the deferred groups: each page's in the tab bar's order (the
  // panels a page opens later may have theirs between them), and the
  // pre-defer groups that hold what several of them share, which the page
  // loads before the first group naming them.
  std::set<std::string> preDefer, nommes;
  for (size_t i = 2; i < groupes.size(); ++i) {
    const json& g = groupes[i];
    if (g.value("estPreDefer", false)) preDefer.insert(g.at("nom").get<std::string>());
    else if (!g.value("nomPreDefer", std::string()).empty()) nommes.insert(g.at("nomPreDefer").get<std::string>());
  }
  EXPECT_EQ(nommes, preDefer) << "each pre-defer group named by a deferred one, and only those";
  size_t suivant = 0;
  for (size_t i = 2; i < groupes.size(); ++i) {
    const json& g = groupes[i];
    SCOPED_TRACE(g.dump());
    EXPECT_TRUE(g.value("defer", false));
    if (g.value("estPreDefer", false)) continue;
    if (suivant < KGroupesPages.size() && g.at("nom") == KGroupesPages[suivant].Groupe) {
      const std::vector<std::string> noms = Noms(d, g);
      ASSERT_FALSE(noms.empty());
      EXPECT_EQ(noms.back(), KGroupesPages[suivant].Module) << "the page after what it requires";
      ++suivant;
    }
  }
  EXPECT_EQ(suivant, KGroupesPages.size()) << "every page in the tab bar's order";
  // One style group: the pages' own sheets, then the console's, which the
  // entry point requires.
  ASSERT_EQ(e.at("groupesCSS").size(), 1u);
  const std::vector<std::string> css = Noms(d, e.at("groupesCSS")[0]);
  ASSERT_FALSE(css.empty());
  EXPECT_EQ(css.back(), "console.css");
}

// The production project over the embedded console, as the controller's
// site serves it: every URL the page declares, each with its check value,
// answers, and the translation script carries the texts of the console's modules.
TEST(ConsoleEmbarqueeControleur, LePageDeProductionTrouveChaqueFichier) {
  TConteneurProjetsHttp conteneur;
  TFichiersVirtuelsProjetHttp virtuels{
      TRef<IFichierVirtuelProjetHttp>(Nouveau<TImplFichierVirtuelTraductions>(CreerRacineControleur, true))};
  conteneur.AjouterProjet(u"WebAdminRoduruziva",
                          std::make_unique<TProjetHttpProd>(u"WebAdminRoduruziva", true, virtuels), false);
  EXPECT_EQ(conteneur.MessageErreursChargement(false), u"");
  const uint32_t numero = conteneur.NumeroEspaceDeNom(u"administrationroduruziva");
  EXPECT_EQ(numero, 0u);
  const std::string page = U8(conteneur.ConstruireHtmlCss(u"administrationroduruziva") +
                              conteneur.ConstruireHtmlJs(u"administrationroduruziva"));
  // Each URL of the page: "E_0_C_<check value>_L_1036/<path>".
  std::vector<std::string> urls;
  for (size_t p = page.find("E_0_C_"); p != std::string::npos; p = page.find("E_0_C_", p + 1))
    urls.push_back(page.substr(p, page.find_first_of("\"'", p) - p));
  std::vector<std::string> chemins;
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const size_t l = url.find("_L_");
    const size_t barre = url.find('/');
    ASSERT_TRUE(l != std::string::npos && barre != std::string::npos);
    chemins.push_back(url.substr(barre + 1));
    // As the file handler asks: "\" separators.
    const String chemin = StringReplaceTout(U(url.substr(barre + 1)), u"/", u"\\");
    EXPECT_GT(l, 6u) << "a check value in the URL";
    ASSERT_TRUE(conteneur.ExisteFichierDUrl(numero, chemin));
    EXPECT_FALSE(Lire(conteneur.GetStreamDUrl(numero, chemin)).empty());
  }
  // Style sheet, the registry first, the translations before the default
  // bundle that reads them, then the pages' deferred groups in the tab
  // bar's order (a bundle of shared modules, if any, before the page that
  // first needs it, loaded once by the page).
  ASSERT_GE(chemins.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(chemins.begin(), chemins.begin() + 4),
            (std::vector<std::string>{"administrationroduruziva/css/administrationroduruziva.css",
                                      "administrationroduruziva_ext.js", "traductions.js",
                                      "administrationroduruziva.js"}))
      << page;
  size_t suivant = 0;
  for (size_t i = 4; i < chemins.size() && suivant < KGroupesPages.size(); ++i)
    if (chemins[i] == "administrationroduruziva_" + std::string(KGroupesPages[suivant].Groupe) + ".js") ++suivant;
  EXPECT_EQ(suivant, KGroupesPages.size()) << "every page's group in the tab bar's order\n" << page;
  EXPECT_NE(page.find("deferLoadingScript.add ('pageutilisateurs', ['E_0_C_"), std::string::npos) << page;

  const std::string traductions = Lire(conteneur.GetStreamDUrl(numero, u"traductions.js"));
  EXPECT_EQ(traductions.rfind("QL.fModule({f:function(exports,require,module,global){", 0), 0u);
  for (const char* texte : {"a(\"enetete.ArreterMiseEnService\", ", "a(\"onglets.securite.libelle\", ",
                            "a(\"$GlossaireConsolesCP\", (b) => {", "a(`${b}.btnPublier`, \"Mettre en service\");"})
    EXPECT_NE(traductions.find(texte), std::string::npos) << texte;
  const std::string ext = Lire(conteneur.GetStreamDUrl(numero, u"administrationroduruziva_ext.js"));
  EXPECT_EQ(ext.rfind("var QL=", 0), 0u) << ext.substr(0, 80);
}

// Developer mode over the console's sources (as the program folder's
// "wwwroot" link shows them): the same groups, built without one message
// with the developer checks on (CR LF line ends, require annotations), each
// script served on its own.
TEST(ConsoleEmbarqueeControleur, LeModeDeveloppeurConstruitLaConsoleSansErreur) {
  QuorlinTest::TOptionDebug debug(true);
  const TypeOptionsCommunProduitsFichiersInternet avant = OptionsCommunProduitsFichiersInternet;
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementJS = false;
  OptionsCommunProduitsFichiersInternet.CompilationTSDemarrage = false;
  OptionsCommunProduitsFichiersInternet.GenererCodeProtege = false;
  TFichiersVirtuelsProjetHttp virtuels{
      TRef<IFichierVirtuelProjetHttp>(Nouveau<TImplFichierVirtuelTraductions>(CreerRacineControleur, false))};
  TProjetHttpDebug projet(u"" QUORLIN_SOURCES "/webconsole/site/wwwroot/AdministrationRoduruziva/Declaration/main.xml",
                          virtuels, nullptr, false, true);
  std::vector<String> erreurs;
  projet.Construire(&erreurs);
  OptionsCommunProduitsFichiersInternet = avant;
  EXPECT_EQ(erreurs, std::vector<String>());
  TEspaceHttp* espace = projet.EspaceDeNom(u"administrationroduruziva");
  ASSERT_NE(espace, nullptr);
  EXPECT_EQ(espace->FListeGroupesJS, (std::vector<String>{u"ext", u"default"}));
  size_t suivant = 0;
  for (const String& g : espace->FListeGroupesDeferJs)
    if (suivant < KGroupesPages.size() && g == U(KGroupesPages[suivant].Groupe)) ++suivant;
  EXPECT_EQ(suivant, KGroupesPages.size());
  std::vector<String> urls;
  for (const auto* groupes : {&espace->FListeGroupesJS, &espace->FListeGroupesDeferJs})
    for (const String& g : *groupes) {
      std::vector<TypeUrlFichier> liste;
      espace->RemplirListeUrlsJS(&liste, g, u"");
      for (const TypeUrlFichier& u : liste) urls.push_back(u.Url);
    }
  ASSERT_GE(urls.size(), 12u);
  EXPECT_EQ(urls[0], u"NamespaceQL.js");
  for (const String& url : urls) {
    const std::string texte = Lire(espace->GetStreamDUrl(url));
    ASSERT_FALSE(texte.empty()) << U8(url);
    if (url == u"NamespaceQL.js") {
      EXPECT_EQ(texte.substr(texte.size() - 19), "\r\nQL.estDebug=true;");
    }
  }
}

// The program started by the other tests holds the very bytes this test
// program embeds.
TEST(ConsoleEmbarqueeControleur, LeProgrammeEmbarqueLaMemeDeclaration) {
  const char* programme = std::getenv("QUORLIN_CONTROLEUR");
  ASSERT_NE(programme, nullptr) << "QUORLIN_CONTROLEUR is set by ctest";
  std::ifstream f(programme, std::ios::binary | std::ios::ate);
  ASSERT_TRUE(f) << programme;
  std::string binaire(static_cast<size_t>(f.tellg()), '\0');
  f.seekg(0);
  ASSERT_TRUE(f.read(binaire.data(), static_cast<std::streamsize>(binaire.size())));
  const std::string declaration = Ressource(KDeclaration);
  ASSERT_GT(declaration.size(), 100u);
  const std::boyer_moore_horspool_searcher chercheur(declaration.begin(), declaration.end());
  EXPECT_NE(std::search(binaire.begin(), binaire.end(), chercheur), binaire.end());
}

} // namespace ConsoleEmbarqueeControleurTest
