/*
 * Writes a small project to a temporary folder, builds it in debug mode and checks which URLs it
 * lists, which bytes it serves and which error lines it reports. The fixture lays out the
 * declaration and the sources and resets the global options before each test; a test then changes
 * options or files and calls Construire. From there tests ask a space for its URLs and pass such
 * URLs to GetStreamDUrl or GetRessourceDUrl, and Lire turns the stream into comparable bytes.
 * Several tests edit files after the build, since what is served must follow the disk.
 */
#include "web/projects/ProjetHttpDebug.h"

#include "application/ParametresServiceWebAdmin.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;

namespace ProjetHttpDebugTest {

namespace fs = std::filesystem;

// Images of the program the style sheet names: a PNG and a cursor as they
// are embedded, and a "PNG" whose bytes are not one.
const uint8_t ImagePng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 'i', 'm', 'g'};
const uint8_t ImageCurseur[] = {0, 0, 2, 0, 1, 0};
const uint8_t ImageFausse[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
// Runs during static initialisation, so the images are registered once, before any test. The
// arrays have static storage and outlive every use of the pointers given here.
const bool ImagesInscrites = [] {
  InscrireRessource(u"debugpresente", u"RCDATA", ImagePng, sizeof ImagePng);
  InscrireRessource(u"debugcurseur", u"CURSOR", ImageCurseur, sizeof ImageCurseur);
  InscrireRessource(u"debugfausse", u"RCDATA", ImageFausse, sizeof ImageFausse);
  return true;
}();

// One rule for each outcome: absent is not registered, %50 is an encoded P so the second rule
// names debugpresente, the third names the cursor, and the fourth is registered with bytes that do
// not pass for a PNG. The text has no final line break, so one added by a bundle is visible.
const std::string TexteTheme =
    ".a { cursor: url(\"FichiersRessource/absent.cur\"); }\n"
    ".c { background: url(\"FichiersRessource/debug%50resente.png\"); }\n"
    ".e { cursor: url(\"FichiersRessource/debugcurseur.cur\"); }\n"
    ".d { background: url(\"FichiersRessource/debugfausse.png\"); }";

// A null stream becomes "<nil>", which keeps a refused URL distinct from an empty file in the
// expected values.
std::string Lire(const std::unique_ptr<TStream>& AFlux) {
  if (!AFlux) return "<nil>";
  std::string octets(static_cast<size_t>(AFlux->GetSize()), '\0');
  // Rewinds first, so the result does not depend on where the stream stood when it was handed
  // over.
  AFlux->Seek(0, TSeekOrigin::soBeginning);
  AFlux->Read(octets.data(), static_cast<int64_t>(octets.size()));
  return octets;
}

// A file that does not exist reads as an empty string. The wait for the compiler's log relies on
// this.
std::string LireFichier(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Creates the missing parent folders and overwrites an existing file, so the same call lays out
// the tree and edits a source in mid-test. The temporary stream closes at the end of its
// statement, so the content is written out before the function returns.
void Ecrire(const fs::path& AChemin, const std::string& ATexte) {
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

std::vector<String> Urls(const std::vector<TypeUrlFichier>& AListe) {
  std::vector<String> urls;
  for (const TypeUrlFichier& u : AListe) urls.push_back(u.Url);
  return urls;
}

// The dynamic options the debug build reads, restored after each test.
class ProjetHttpDebug : public ::testing::Test {
protected:
  // Every path is built on FRacine, so it is set first, and FXml is the declaration's path that
  // error lines repeat.
  void SetUp() override {
    FRacine = FDossier.Chemin();
    FXml = U((FRacine / "main.xml").string());
    // Folder 0 holds the library, folder 1 the console; the console requires
    // the library, never the reverse.
    Ecrire(FRacine / "main.xml",
           "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<declarations>\n"
           "  <identifiant>WebDebug</identifiant>\n"
           "  <cheminCssRegroupement>Essai\\css\\</cheminCssRegroupement>\n"
           "  <compilateurTS>outils/tsc factice</compilateurTS>\n"
           "  <tsconfig>Sources/tsconfig.json</tsconfig>\n"
           "  <tsconfig>Bibliotheque/tsconfig.json</tsconfig>\n"
           "  <chemin>Bibliotheque</chemin>\n"
           "  <chemin>Sources</chemin>\n"
           "  <espace nom=\"Admin\" valeur=\"0\"><r>Principal.js</r></espace>\n"
           "  <espace nom=\"Mobile\" valeur=\"1\" espaceMobile=\"1\"><r>NamespaceQL.js</r></espace>\n"
           "</declarations>\n");
    Ecrire(FRacine / "Bibliotheque/Outils/Liste.js", "function Liste() {}");
    Ecrire(FRacine / "Bibliotheque/tsconfig.json", "{}");
    Ecrire(FRacine / "Sources/tsconfig.json", "{}");
    // Entry file of the Admin space. Its require lines set the order of the bundles, with the
    // files it needs ahead of itself. It also names both links, to show that a require does not
    // make them reachable.
    Ecrire(FRacine / "Sources/Principal.js",
           "require('NamespaceQL.js');\nrequire('Outils/Liste.js');\nrequire('Theme.css');\n"
           "require('Vues/Vue.css');\nrequire('Fuite.js');\nrequire.ressource('Images/logo.png');\n"
           "require.ressource('Images/fuite.png');\nmodule.exports = new Liste();");
    // The NO_MODULE marker keeps this file out of the QL.fModule wrapper given to modules. It
    // defines QL, so the QL flags are added right after it.
    Ecrire(FRacine / "Sources/NamespaceQL.js", "/*[NO_MODULE]*/\nvar QL = {};");
    Ecrire(FRacine / "Sources/Theme.css", TexteTheme);
    Ecrire(FRacine / "Sources/Vues/Vue.css", ".b { color: red; }");
    // Contains a CR LF, so any line-break conversion on the way out would show.
    Ecrire(FRacine / "Sources/Images/logo.png", "\x89PNG\r\n\x1a\nlogo");
    // Links of the tree to files elsewhere: indexed, never served.
    Ecrire(FDehors.Chemin() / "secret.js", "/*[NO_MODULE]*/ SECRET");
    // FDehors is a separate temporary folder. Both links have ordinary names inside the tree and
    // reveal their target only once resolved.
    fs::create_symlink(FDehors.Chemin() / "secret.js", FRacine / "Sources/Fuite.js");
    fs::create_symlink(FDehors.Chemin() / "secret.js", FRacine / "Sources/Images/fuite.png");
    // Each test starts from the defaults, whatever the options were before. Changes meant for a
    // build go between this point and the call to Construire.
    OptionsCommunProduitsFichiersInternet = OptionsCommunProduitsFichiersInternetParDefaut;
  }
  // gtest also runs this after a failed ASSERT, so changed options do not leak into the next test.
  void TearDown() override { OptionsCommunProduitsFichiersInternet = FOptions; }

  // AErreurs is not cleared here, so tests that compare the lines of a second build clear it
  // first.
  std::unique_ptr<TProjetHttpDebug> Construire(std::vector<String>& AErreurs, bool AControleImages = false,
                                               const String& AJournal = String()) {
    auto projet = std::make_unique<TProjetHttpDebug>(FXml, TFichiersVirtuelsProjetHttp(), nullptr, false,
                                                     AControleImages, AJournal);
    projet->Construire(&AErreurs);
    return projet;
  }

  // Copied when gtest creates the fixture object, before SetUp resets the options, so it holds the
  // values to give back.
  const TypeOptionsCommunProduitsFichiersInternet FOptions = OptionsCommunProduitsFichiersInternet;
  TDossierTemporaire FDossier;
  TDossierTemporaire FDehors;
  fs::path FRacine;
  String FXml;
};

// The project is built once and never refreshed here, so each change seen below comes from reading
// the files again at the request.
TEST_F(ProjetHttpDebug, UnSourceModifieSeVoitALaRequeteSuivanteEtUnSourceSupprimeQuitteSonRegroupement) {
  std::vector<String> erreurs;
  auto projet = Construire(erreurs);
  ASSERT_TRUE(projet->ProjetValide());
  // Declared as "Admin": spaces are found without regard to case.
  TEspaceHttp* espace = projet->EspaceDeNom(u"admin");
  ASSERT_TRUE(espace);
  ASSERT_TRUE(espace->FEstDebug);
  EXPECT_EQ(espace->FListeGroupesJS, std::vector<String>{u"default"});
  std::vector<TypeUrlFichier> urls;
  espace->RemplirListeUrlsJS(&urls, u"", u"");
  EXPECT_EQ(Urls(urls), std::vector<String>{u"admin.js"});
  urls.clear();
  espace->RemplirListeUrlsCss(&urls, u"default");
  // The declared cheminCssRegroupement, Essai\css\, comes out in lower case with forward slashes,
  // followed by the name of the space.
  EXPECT_EQ(Urls(urls), std::vector<String>{u"essai/css/admin.css"});
  EXPECT_TRUE(espace->ExisteFichierDIdentifiant(u"admin.js"));
  EXPECT_TRUE(espace->ExisteFichierDIdentifiant(u"Essai\\css\\Admin.css"));

  const std::string avant = Lire(espace->GetStreamDUrl(u"admin.js"));
  EXPECT_NE(avant.find("function Liste() {}"), std::string::npos) << avant;
  // Only a space declared with espaceMobile gets this flag, and Admin is not one.
  EXPECT_EQ(avant.find("QL.estMobile"), std::string::npos);
  // Files of a debug bundle end with a line break, without the ";" of production.
  EXPECT_NE(avant.find("var QL = {};\r\nQL.estDebug=true;\r\n"), std::string::npos) << avant;
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"Essai\\css\\admin.css")), TexteTheme + "\r\n.b { color: red; }\r\n");

  Ecrire(FRacine / "Bibliotheque/Outils/Liste.js", "function Liste() { this.v = 2; }");
  EXPECT_NE(Lire(espace->GetStreamDUrl(u"admin.js")).find("function Liste() { this.v = 2; }"), std::string::npos);
  // Both files are still known to the project from the build. A request has to leave them out
  // instead of failing.
  fs::remove(FRacine / "Bibliotheque/Outils/Liste.js");
  fs::remove(FRacine / "Sources/Vues/Vue.css");
  std::string apres;
  ASSERT_NO_THROW(apres = Lire(espace->GetStreamDUrl(u"admin.js")));
  // The opening brace matters: the kept line "new Liste();" also contains "Liste()", and only the
  // deleted definition has "Liste() {".
  EXPECT_EQ(apres.find("Liste() {"), std::string::npos);
  EXPECT_NE(apres.find("module.exports = new Liste();"), std::string::npos);
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"essai\\css\\admin.css")), TexteTheme + "\r\n");
}

TEST_F(ProjetHttpDebug, SansRegroupementLesUrlsPortentLeNumeroDuDossierEtSeRetrouvent) {
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementJS = false;
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementCss = false;
  OptionsCommunProduitsFichiersInternet.AvecNumeroRepertoireUrlJS = true;
  std::vector<String> erreurs;
  auto projet = Construire(erreurs);
  TEspaceHttp* espace = projet->EspaceDeNom(u"admin");
  ASSERT_TRUE(espace);
  std::vector<TypeUrlFichier> urls;
  espace->RemplirListeUrlsJS(&urls, u"default", u"");
  // Files come in the order they are needed, with Principal.js last. In URLs the files of Sources
  // carry 1 and those of Bibliotheque 2, so this number is not the rank of the folder in the
  // declaration.
  const std::vector<String> attendues{u"1/NamespaceQL.js", u"2/Outils/Liste.js", u"1/Fuite.js", u"1/Principal.js"};
  EXPECT_EQ(Urls(urls), attendues);
  EXPECT_TRUE(urls[3].EstModule);
  EXPECT_FALSE(urls[0].EstModule);
  // The lookup ignores case although the listed URL has capitals. The line break before the
  // closing brace matters: without it a source ending in a // comment would swallow the end of the
  // wrapper. fn carries the full path in lower case with forward slashes.
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"2\\outils\\liste.js")),
            "QL.fModule({f:function(exports,require,module,global){'use strict';function Liste() {}\r\n},fn:'" +
                U8(AnsiLowerCase(FDossier.CheminChaine())) + "/bibliotheque/outils/liste.js'});");
  EXPECT_TRUE(espace->ExisteFichierDIdentifiant(u"2\\Outils\\Liste.js"));
  EXPECT_TRUE(espace->ExisteFichierDIdentifiant(u"2/outils/liste.js"));
  // Only the path as the index holds it: "_" stands for "\" in the keys, not in URLs.
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"2\\outils_liste.js")), "<nil>");

  // A style at the root of its folder is published under out/css, one a
  // level down under out.
  urls.clear();
  espace->RemplirListeUrlsCss(&urls, u"");
  EXPECT_EQ(Urls(urls), (std::vector<String>{u"out/css/theme.css", u"out/vues/vue.css"}));
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"out\\css\\theme.css")), TexteTheme);
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"out/vues/vue.css")), ".b { color: red; }");
  EXPECT_TRUE(espace->ExisteFichierDIdentifiant(u"out\\vues\\vue.css"));

  // The space of a mobile page says both.
  TEspaceHttp* mobile = projet->EspaceDeNumero(1);
  ASSERT_TRUE(mobile);
  // The same file ends differently for each space, so the flags depend on the space asked and not
  // on the file alone. Served by itself, it gets no line break after the last flag.
  EXPECT_EQ(Lire(mobile->GetStreamDUrl(u"1\\namespaceql.js")),
            "/*[NO_MODULE]*/\nvar QL = {};\r\nQL.estDebug=true;\r\nQL.estMobile=true;");
  EXPECT_EQ(Lire(espace->GetStreamDUrl(u"1\\namespaceql.js")), "/*[NO_MODULE]*/\nvar QL = {};\r\nQL.estDebug=true;");
}

TEST_F(ProjetHttpDebug, LesOptionsDuMinifieurDuMomentDeLaConstructionSAppliquentAuxFichiersServis) {
  Ecrire(FRacine / "Bibliotheque/Outils/Liste.js", "/* Une liste. */\nfunction Liste() {}");
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementJS = false;
  OptionsCommunProduitsFichiersInternet.Offuscateur.ActiverOffuscateurJs = true;
  OptionsCommunProduitsFichiersInternet.Offuscateur.SupprimerCommentaires = true;
  std::vector<String> erreurs;
  auto projet = Construire(erreurs);
  // Turned off after the build and before the request. The comment must still be gone, which shows
  // that the minifier's options are taken when the project is built, unlike the sources, which are
  // read at each request.
  OptionsCommunProduitsFichiersInternet.Offuscateur.ActiverOffuscateurJs = false;
  const std::string liste = Lire(projet->EspaceDeNom(u"admin")->GetStreamDUrl(u"outils\\liste.js"));
  EXPECT_EQ(liste.find("Une liste"), std::string::npos) << liste;
  EXPECT_NE(liste.find("function Liste()"), std::string::npos) << liste;
  // With a start position of 0, rfind can only match at the beginning, so this tests a prefix. The
  // wrapper itself must come through in its usual form.
  EXPECT_EQ(liste.rfind("QL.fModule({f:function(exports,require,module,global){'use strict';", 0), 0u) << liste;
}

TEST_F(ProjetHttpDebug, AucuneUrlNAtteintUnFichierHorsDesDossiersDeclares) {
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementJS = false;
  std::vector<String> erreurs;
  auto projet = Construire(erreurs);
  TEspaceHttp* espace = projet->EspaceDeNom(u"admin");
  ASSERT_TRUE(espace);
  // Shows that resources are found in this setup, so the "<nil>" answers below come from refusals
  // and not from a broken tree.
  EXPECT_EQ(Lire(projet->GetRessourceDUrl(u"Images\\logo.png")), "\x89PNG\r\n\x1a\nlogo");
  String crc;
  // Blanks around the URL and the case of its letters do not matter.
  EXPECT_TRUE(projet->ExisteRessourceDUrl(u" images/LOGO.png ", crc));
  const String secret = U((FDehors.Chemin() / "secret.js").string());
  const String etcPasswd = u"/etc/passwd";
  // Covers the links by name in both cases, climbing with ".." from the start, from a folder name
  // and from a folder number, and absolute paths. The files aimed at exist, so "<nil>" does not
  // merely mean that nothing was there.
  for (const String& url : {String(u"fuite.js"), String(u"Fuite.js"), String(u"..\\..\\") +
                                U(FDehors.Chemin().filename().string()) + u"\\secret.js",
                            String(u"bibliotheque\\..\\..\\main.xml"), String(u"..\\main.xml"), secret, etcPasswd,
                            String(u"images\\fuite.png"), String(u"2\\..\\..\\main.xml")}) {
    SCOPED_TRACE(U8(url));
    // Each URL goes through both entry points, scripts and resources, as either could give access
    // to the disk.
    EXPECT_EQ(Lire(espace->GetStreamDUrl(url)), "<nil>");
    EXPECT_EQ(Lire(projet->GetRessourceDUrl(url)), "<nil>");
  }
  // Bundling reads the files by another route than a single URL. Principal.js requires Fuite.js,
  // yet the text of its target must not enter the bundle.
  OptionsCommunProduitsFichiersInternet.ActiverRegroupementJS = true;
  auto regroupe = Construire(erreurs);
  EXPECT_EQ(Lire(regroupe->EspaceDeNom(u"admin")->GetStreamDUrl(u"admin.js")).find("SECRET"), std::string::npos);
}

TEST_F(ProjetHttpDebug, LeCompilateurTSDemarreAvecChaqueConfigurationSansShell) {
  const fs::path sortie = FRacine / "argv";
  // Stands in for the compiler: it writes each argument on its own line to a .tmp file, then
  // renames it, so the waiting test never sees half a list. The space in the program's name would
  // split it in two if a shell read the command unquoted.
  Ecrire(FRacine / "outils/tsc factice",
         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + sortie.string() +
             ".tmp\"\nmv \"" + sortie.string() + ".tmp\" \"" + sortie.string() + "\"\necho compilation\n");
  // The script needs the execute right, or it could not be started.
  fs::permissions(FRacine / "outils/tsc factice", fs::perms::owner_all);
  const String journal = FDossier.CheminChaine() + u"/compilation.log";

  std::vector<String> erreurs;
  // First build with the option at its default: the compiler must not run.
  Construire(erreurs, false, journal);
  EXPECT_FALSE(fs::exists(sortie)) << "only with the option on";

  OptionsCommunProduitsFichiersInternet.CompilationTSDemarrage = true;
  auto projet = Construire(erreurs, false, journal);
  EXPECT_TRUE(projet->ProjetValide());
  // The compiler runs alongside the test, so the file is polled for up to 400 times 25 ms, about
  // 10 seconds.
  for (int i = 0; i < 400 && !fs::exists(sortie); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // One start receives both configurations after -b, in the order of the declaration.
  EXPECT_EQ(LireFichier(sortie), "-b\n" + FRacine.string() + "/Sources/tsconfig.json\n" + FRacine.string() +
                                     "/Bibliotheque/tsconfig.json\n");
  // The script prints after the rename, so the log can still be empty when the argument file
  // exists and needs a wait of its own.
  for (int i = 0; i < 400 && LireFichier(U8(journal)).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(LireFichier(U8(journal)), "compilation\n");
  EXPECT_TRUE(erreurs.empty()) << U8(erreurs.front());
}

TEST_F(ProjetHttpDebug, LignesDErreurDeLaConstructionEtDeLActualisation) {
  // This test never writes the compiler's script, so the start fails with system error 2, no such
  // file.
  OptionsCommunProduitsFichiersInternet.CompilationTSDemarrage = true;
  const String compilateur = FDossier.CheminChaine() + u"/outils/tsc factice";
  ASSERT_TRUE(ImagesInscrites);
  const String imageAbsente = u"Ressource dll absent.cur non trouvé (Theme.css)";
  const String imageFausse = u"Ressource dll debugfausse.png non trouvé (Theme.css)";
  std::vector<String> erreurs;
  auto projet = Construire(erreurs, true);
  // The failed start is reported first, then the two images, and the project is valid all the
  // same. The image lines do not follow the order of the style sheet, which names absent.cur
  // before debugfausse.png.
  EXPECT_EQ(erreurs, (std::vector<String>{u"Exception compilation TS avec message : Impossible de lancer " +
                                              compilateur + u" (2 - Fichier ou dossier introuvable). - projet : " + FXml,
                                          imageFausse, imageAbsente}));
  EXPECT_TRUE(projet->ProjetValide());
  // The images its style sheets name are served from the program.
  EXPECT_EQ(Lire(projet->GetRessourceDUrl(u"FichiersRessource\\DebugPresente.png")),
            std::string(reinterpret_cast<const char*>(ImagePng), sizeof ImagePng));
  EXPECT_EQ(Lire(projet->GetRessourceDUrl(u"fichiersressource/debugcurseur.cur")),
            std::string(reinterpret_cast<const char*>(ImageCurseur), sizeof ImageCurseur));

  // The image is checked again at each refresh of the space.
  erreurs.clear();
  // The compilation option is still on, but a refresh does not start the compiler: only the image
  // lines come back.
  projet->ActualiserEspace(u"admin", &erreurs);
  EXPECT_EQ(erreurs, (std::vector<String>{imageFausse, imageAbsente}));
  ASSERT_TRUE(projet->EspaceDeNom(u"admin"));
  EXPECT_TRUE(projet->EspaceDeNom(u"admin")->FEstDebug);

  // A declaration that breaks.
  const std::string xml = LireFichier(U8(FXml));
  // A space without a name. The same cause is reported under two prefixes, one for refreshing a
  // space and one for loading a project.
  Ecrire(U8(FXml), "<declarations><chemin>Sources</chemin><espace valeur=\"3\"/></declarations>");
  erreurs.clear();
  projet->ActualiserEspace(u"admin", &erreurs);
  EXPECT_EQ(erreurs, std::vector<String>{u"DEBUG : Exception espace admin : Espace sans attribut \"nom\" dans la déclaration"});
  erreurs.clear();
  auto casse = Construire(erreurs);
  EXPECT_EQ(erreurs, std::vector<String>{u"DEBUG : Exception chargement : Espace sans attribut \"nom\" dans la déclaration"});
  EXPECT_FALSE(casse->ProjetValide());

  // A missing declaration leaves the project uninitialised: the next build
  // tries again.
  fs::remove(U8(FXml));
  // Left on, the last build of this test would also report the missing compiler, and its error
  // list could not be empty.
  OptionsCommunProduitsFichiersInternet.CompilationTSDemarrage = false;
  erreurs.clear();
  auto absent = Construire(erreurs);
  EXPECT_EQ(erreurs, std::vector<String>{u"DEBUG : le fichier xml source n'est pas trouvé " + FXml});
  EXPECT_FALSE(absent->ProjetValide());
  erreurs.clear();
  // A refresh has its own wording for the missing declaration, with the name of the space in it.
  projet->ActualiserEspace(u"admin", &erreurs);
  EXPECT_EQ(erreurs, std::vector<String>{u"DEBUG : actualisation espace admin : le fichier xml source n'est pas trouvé " +
                                         FXml});
  Ecrire(U8(FXml), xml);
  erreurs.clear();
  // Called again on the same object: the earlier failure must not count as a finished build. This
  // project was made without the image check, so no image line is expected either.
  absent->Construire(&erreurs);
  EXPECT_TRUE(absent->ProjetValide());
  EXPECT_TRUE(erreurs.empty()) << U8(erreurs.front());
}

} // namespace ProjetHttpDebugTest
