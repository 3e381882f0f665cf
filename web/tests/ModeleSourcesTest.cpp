/*
 * Builds small project trees in temporary folders and checks how they are indexed, linked and
 * grouped, then how generated regions are written into source files. A main.xml is read by
 * TDeclarationProjetHttp, whose Start indexes the declared folders; TArbreDependencesJS then
 * follows the requires from the roots of one space, and RemplirListeDependances spreads the files
 * over js and css groups. Messages from the declaration and the trees collect in one list per
 * project, so tests compare the whole list in order. Files must be on disk before the declaration
 * is started. The last tests cover the protected regions and their checksum markers.
 */
#include "web/projects/ArbreDependencesJS.h"
#include "web/projects/DeclarationProjetHttp.h"
#include "web/projects/ExtraireInfosFichier.h"
#include "web/scripttools/GenerationPartieProtegeeHttp.h"

#include "foundation/MethodesMathematique.h"
#include "foundation/OptionsLibrairies.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;

namespace ModeleSourcesTest {

namespace fs = std::filesystem;

// Binary mode keeps line ends and non-UTF-8 bytes exactly as given. The stream is a temporary,
// closed at the end of the statement, so the content is on disk before the next line reads it.
void Ecrire(const fs::path& AChemin, const std::string& ATexte) {
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

// A file that cannot be opened gives an empty string, just like an empty file, so callers compare
// against a known content.
std::string Lire(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Contient(const std::vector<String>& AListe, StringView ATexte) {
  return std::find(AListe.begin(), AListe.end(), ATexte) != AListe.end();
}

// One message per line, used to show the whole list when an expectation fails.
std::string Liste(const std::vector<String>& AListe) {
  std::string r;
  for (const auto& s : AListe) r += U8(s) + "\n";
  return r;
}

// A project tree: main.xml declaring the given folders and one space
// "Admin" whose root scripts are given as (group, identifier).
struct TProjetEssai {
  TDossierTemporaire Dossier;
  // Declared before Declaration, which is given its address: members are destroyed in reverse
  // order, so the list outlives its user. It is not cleared between calls, and trees add to it as
  // well.
  std::vector<String> Erreurs;
  std::unique_ptr<TDeclarationProjetHttp> Declaration;

  // An empty group gives a root without a name: ("", "main.js") becomes <r>main.js</r>, while
  // ("ext", "ext.js") becomes <r nom="ext">ext.js</r>. ASupplement goes in as raw XML ahead of the
  // folders. Nothing is escaped, so the texts passed must already be valid XML.
  void Declarer(const std::vector<std::string>& AChemins,
                const std::vector<std::pair<std::string, std::string>>& ARacines, const std::string& ASupplement = "") {
    std::string xml = "<declarations><identifiant>Essai</identifiant>" + ASupplement;
    for (const auto& c : AChemins) xml += "<chemin>" + c + "</chemin>";
    xml += "<espace nom=\"Admin\" valeur=\"3\">";
    for (const auto& [groupe, id] : ARacines)
      xml += groupe.empty() ? "<r>" + id + "</r>" : "<r nom=\"" + groupe + "\">" + id + "</r>";
    xml += "</espace></declarations>";
    Ecrire(Dossier.Chemin() / "main.xml", xml);
  }
  void Fichier(const std::string& ARelatif, const std::string& ATexte) { Ecrire(Dossier.Chemin() / ARelatif, ATexte); }
  // Call it after every Fichier and Declarer, since Start indexes what is on disk at that moment.
  // A second call replaces the declaration and leaves the earlier reference dangling.
  TDeclarationProjetHttp& Lire() {
    Declaration = std::make_unique<TDeclarationProjetHttp>(U((Dossier.Chemin() / "main.xml").string()), &Erreurs);
    EXPECT_TRUE(Declaration->Start());
    return *Declaration;
  }
};

TEST(ModeleSources, MemeNomDansDeuxSousDossiers) {
  TProjetEssai p;
  p.Fichier("Src/Sub1/a.js", "");
  p.Fichier("Src/Sub2/a.js", "");
  p.Fichier("Src/Autre/Sub3/a.js", "");
  p.Fichier("Src/Main.js", "require('a.js');\nrequire('Sub2/a.js');\n");
  p.Declarer({"Src"}, {{"", "main.js"}});
  TDeclarationProjetHttp& d = p.Lire();
  std::vector<String> cles;
  for (const auto& [cle, f] : d.ListeFichiers()) cles.push_back(cle);
  // Keys are paths relative to the declared folder, in lower case with backslashes, and come out
  // sorted: Src/Sub1/a.js is found under sub1\a.js. The original case survives in
  // CheminRelatifCasse.
  EXPECT_EQ(cles, (std::vector<String>{u"autre\\sub3\\a.js", u"main.js", u"sub1\\a.js", u"sub2\\a.js"}));
  EXPECT_EQ(d.ListeDoublons(), (std::set<String>{u"a.js"}));
  EXPECT_EQ(d.ListeFichiers().at(u"sub1\\a.js")->CheminRelatifCasse, u"Sub1\\a.js");

  TArbreDependencesJS arbre(true, &p.Erreurs, true);
  // The space is declared as Admin and asked for as ADMIN, so its name is matched without regard
  // to case.
  arbre.Demarrer(d, u"ADMIN", false);
  // A bare a.js could mean three files, so it is reported and gets no node. Sub2/a.js names just
  // one, which is why main.js ends up with a single child.
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"Fichier non trouvé : a.js [main.js] DOUBLON! : il faut preciser le chemin"}));
  ASSERT_EQ(arbre.Fils().size(), 1u);
  const auto& main = *arbre.Fils()[0].Arbre;
  ASSERT_EQ(main.Fils().size(), 1u);
  EXPECT_EQ(main.Fils()[0].Arbre->Description().Identifiant, u"sub2\\a.js");
  EXPECT_NE(main.Fils()[0].Arbre->Description().CheminCompletCasse.find(u"/Src/Sub2/a.js"), String::npos);
}

// AvecExtension lets a name without extension match, and the last argument reports that this was
// needed: divers finds divers.js with true and nothing with false. Case, a missing folder and a
// leading backslash do not prevent a match.
TEST(ModeleSources, RechercheIdentifiant) {
  TProjetEssai p;
  p.Fichier("Src/Divers.js", "");
  p.Fichier("Src/Outils/Liste.ts", "");
  p.Fichier("Src/exclu.bak", "");
  p.Fichier("Src/Lib/jquery.js", "require('x');");
  p.Declarer({"Src"}, {}, "<nomini>Lib</nomini><exclusion>ignore.js</exclusion>");
  // Written after main.xml but before Lire, so the file is there when the folder is indexed and
  // its absence comes from the exclusion.
  p.Fichier("Src/ignore.js", "");
  TDeclarationProjetHttp& d = p.Lire();
  struct TCas {
    const char16_t* Id;
    bool AvecExtension;
    bool Trouve;
    bool Modifiee;
  } const cas[] = {
      {u"divers", true, true, true},   {u"DIVERS.JS", false, true, false}, {u"divers", false, false, false},
      {u"liste.ts", true, true, false}, {u"\\Outils\\Liste.ts", true, true, false},
      {u"exclu.bak", false, false, false}, {u"ignore.js", false, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Id));
    TDescriptionFichierEtRequire* f = nullptr;
    // Starts as true, so the rows expecting false pass only if the call writes it, even when
    // nothing is found.
    bool modifiee = true;
    EXPECT_EQ(d.RechercheIdentifiant(c.Id, c.AvecExtension, f, modifiee), c.Trouve);
    EXPECT_EQ(modifiee, c.Modifiee);
  }
  TDescriptionFichierEtRequire* lib = nullptr;
  bool m = false;
  ASSERT_TRUE(d.RechercheIdentifiant(u"jquery.js", false, lib, m));
  EXPECT_TRUE(lib->NoMinification);
  // The file does contain require('x'), but it lies in a nomini folder, where requires are not
  // collected.
  EXPECT_TRUE(lib->ListeRequire().empty());
  EXPECT_FALSE(lib->PrivateJS());
}

TEST(ModeleSources, DossierDeclareDansUnAutre) {
  TProjetEssai p;
  p.Fichier("Src/Sub/x.js", "");
  p.Declarer({"Src", "Src/Sub"}, {});
  TDeclarationProjetHttp& d = p.Lire();
  ASSERT_EQ(d.ListeFichiers().size(), 1u);
  const auto& x = *d.ListeFichiers().begin()->second;
  // x.js can be reached through both declared folders but is indexed once, under the first one,
  // with its path relative to Src.
  EXPECT_EQ(x.IndiceRepertoire, 0);
  EXPECT_EQ(x.CheminRelatifCasse, u"Sub\\x.js");
}

TEST(ModeleSources, LienVersDossierNonSuivi) {
  TProjetEssai p;
  p.Fichier("Ailleurs/Secret.js", "");
  p.Fichier("Src/a.js", "");
  // If the link were followed, Secret.js would appear as a second entry below Lien.
  fs::create_directory_symlink(p.Dossier.Chemin() / "Ailleurs", p.Dossier.Chemin() / "Src" / "Lien");
  p.Declarer({"Src"}, {});
  TDeclarationProjetHttp& d = p.Lire();
  EXPECT_EQ(d.ListeFichiers().size(), 1u);
  EXPECT_TRUE(d.ListeFichiers().count(u"a.js"));
}

TEST(ModeleSources, Cycles) {
  TProjetEssai p;
  p.Fichier("Src/A.js", "require('b');");
  p.Fichier("Src/B.js", "require('a');");
  p.Declarer({"Src"}, {{"", "a.js"}});
  TArbreDependencesJS arbre(false, &p.Erreurs, true);
  arbre.Demarrer(p.Lire(), u"admin", false);
  // The message gives the whole chain, from the root back to the file that closes the loop.
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"Cycles > a.js - b.js - a.js"}));
  // The distribution ends on a cycle too.
  TListeGroupesDescriptions js, css;
  arbre.RemplirListeDependances(js, css);
  ASSERT_EQ(js.size(), 1u);
  // Both files are placed once, although each requires the other.
  EXPECT_EQ(js.at(u"default").Liste.size(), 2u);
}

// A script may not require a script from a folder declared later: Un comes before Deux, so bas is
// reported. The derogation annotation lifts this for bas2, and the stylesheet draws no message,
// which leaves one error for three requires.
TEST(ModeleSources, OrdreDesDossiers) {
  TProjetEssai p;
  p.Fichier("Un/Haut.js", "require('bas');\nrequire('bas2'); /*ql-import derogation_ordre_repertoire*/\nrequire('style.css');");
  p.Fichier("Deux/Bas.js", "");
  p.Fichier("Deux/Bas2.js", "");
  p.Fichier("Deux/Style.css", "");
  p.Declarer({"Un", "Deux"}, {{"", "haut.js"}});
  TArbreDependencesJS arbre(false, &p.Erreurs, true);
  arbre.Demarrer(p.Lire(), u"admin", false);
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"haut.js a un require de mauvais niveau : bas"})) << Liste(p.Erreurs);
}

TEST(ModeleSources, Annotations) {
  // Each row is one source text with what must be extracted from it. A // hides the rest of its
  // line even inside a string, so the third row yields neither b nor c. The call must be a
  // lower-case require with a literal name. A bad annotation adds a message but does not drop the
  // require or the resource it follows.
  struct TCas {
    const char16_t* Ligne;
    std::vector<String> Requires;  // NomRacine of each
    std::vector<String> Ressources;
    std::vector<String> Erreurs;
  } const cas[] = {
      {u"require('Outils/Liste.js');", {u"outils\\liste.js"}, {}, {}},
      {u"var x = require( 'a' ) ;", {u"a"}, {}, {}},
      {u"// require('b')\nx = '//'; require('c')", {}, {}, {}},
      {u"require(nom); requireX('a'); Require('a');", {}, {}, {}},
      {u"require.ressource('img/logo.png'); /*ql-import dev*/", {}, {u"img\\logo.png"}, {}},
      {u"require.ressource('x.png'); /*ql-import defer*/",
       {},
       {u"x.png"},
       {u"Erreur infos supp require non connue require.ressource('x.png'); /*ql-import defer*/ : f.js"}},
      {u"require('m'); /*ql-import defer*/",
       {u"m"},
       {},
       {u"Erreur infos supp require, defer marqué sans groupe require('m'); /*ql-import defer*/ : f.js"}},
      {u"require('m'); /*ql-import inconnu*/",
       {u"m"},
       {},
       {u"Erreur infos supp require non connue require('m'); /*ql-import inconnu*/ : f.js"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Ligne));
    TExtraireInfosFichier e;
    std::vector<String> erreurs;
    e.AnalyserContenu(c.Ligne, u"f.js", &erreurs);
    std::vector<String> listeRequires, listeRessources;
    for (const auto& q : e.FListeRequire) listeRequires.push_back(q.NomRacine);
    for (const auto& q : e.FListeRessources) listeRessources.push_back(q.NomRacine);
    EXPECT_EQ(listeRequires, c.Requires);
    EXPECT_EQ(listeRessources, c.Ressources);
    EXPECT_EQ(erreurs, c.Erreurs);
    // Holds for the row with defer but no group too: without a name there is no group to list.
    EXPECT_TRUE(e.FListeGroupesDefer.EstVide());
  }

  TExtraireInfosFichier e;
  // Combines the annotations in one text: a group, defer, one space included and one excluded with
  // an exclamation mark, then a dev resource and the NO_MODULE mark.
  e.AnalyserContenu(u"require('m'); /*ql-import groupe=Outils, defer, espaces=admin !mobiles*/\n"
                    u"require.ressource('r.png'); /*ql-import dev*/\n/*[NO_MODULE]*/",
                    u"f.js", nullptr);
  ASSERT_EQ(e.FListeRequire.size(), 1u);
  const TypeRequire& q = e.FListeRequire[0];
  // The group keeps its case in NomBloc but is listed in lower case among the deferred groups.
  EXPECT_EQ(q.NomBloc, u"Outils");
  EXPECT_EQ(q.Espaces.VersTableau(), std::vector<String>{u"admin"});
  EXPECT_EQ(q.EspacesExclus.VersTableau(), std::vector<String>{u"mobiles"});
  EXPECT_EQ(e.FListeGroupesDefer.VersTableau(), std::vector<String>{u"outils"});
  ASSERT_EQ(e.FListeRessources.size(), 1u);
  EXPECT_TRUE(e.FListeRessources[0].PourDev);
  EXPECT_FALSE(e.FPrivateJS);
}

TEST(ModeleSources, FichierNonUtf8) {
  TProjetEssai p;
  // \xE9 followed by t is not valid UTF-8, so the whole file is refused, even though the require
  // before it is plain ASCII.
  p.Fichier("f.js", "require('a'); \xE9t\xE9");
  TExtraireInfosFichier e;
  std::vector<String> erreurs;
  EXPECT_FALSE(e.Extraire(U((p.Dossier.Chemin() / "f.js").string()), &erreurs));
  EXPECT_EQ(erreurs, std::vector<String>{u"Echec lecture fichier f.js"});
}

TEST(ModeleSources, MessagesDuModeDebug) {
  TProjetEssai p;
  // The first line ends in CR LF and the others in LF alone; this mix causes the first message.
  // The comment inside the parentheses causes the second.
  p.Fichier("f.js", "a\r\nrequire('x' /*ancien*/);\nb\n");
  // The option is global, so its value is put back after the call to keep later tests unaffected.
  const bool avant = OptionsLibrairies.debug;
  OptionsLibrairies.debug = true;
  TExtraireInfosFichier e;
  std::vector<String> erreurs;
  const String chemin = U((p.Dossier.Chemin() / "f.js").string());
  // EXPECT rather than ASSERT: returning here would skip the line that restores the option.
  EXPECT_TRUE(e.Extraire(chemin, &erreurs));
  OptionsLibrairies.debug = avant;
  EXPECT_EQ(erreurs, (std::vector<String>{u"Retour chariot incorrect dans f.js",
                                          u"Erreur require avec ancien type de comm obsolète require('x' /*ancien*/); - " +
                                              chemin}));
  // The old comment form is reported, yet the require is still recorded, without the comment in
  // its name.
  ASSERT_EQ(e.FListeRequire.size(), 1u);
  EXPECT_EQ(e.FListeRequire[0].NomRacine, u"x");
}

// Records the files handed to it.
class TPartieProtegeeEssai : public TImplemente<TObjetInterfacable, IPartieProtegeeHttp> {
  QL_CLASSE(TPartieProtegeeEssai, TObjetInterfacable)
public:
  // Only notes the path and leaves the file untouched, so the test sees exactly which files were
  // requested and in what order.
  void MettreAJourPartieProtegee(const String& AChemin) override { Fichiers.push_back(AChemin); }
  std::vector<String> Fichiers;
};

TEST(ModeleSources, RegionsProtegeesDemandeesPendantLeParcours) {
  TProjetEssai p;
  for (const char* f : {"Src/A.js", "Src/B.ts", "Src/C.tsx", "Src/D.SCSS", "Src/E.css", "Src/Out/Ts/F.js",
                        "Src/Out/Ts/G.ts", "Src/H.js.bak"})
    p.Fichier(f, "");
  p.Declarer({"Src"}, {});
  TRef<TPartieProtegeeEssai> regions = Nouveau<TPartieProtegeeEssai>();
  // Built directly because TProjetEssai::Lire passes no receiver for the protected regions.
  TDeclarationProjetHttp d(U((p.Dossier.Chemin() / "main.xml").string()), &p.Erreurs, regions);
  ASSERT_TRUE(d.Start());
  std::vector<String> noms;
  for (const String& f : regions->Fichiers) {
    EXPECT_TRUE(fs::exists(fs::path(U8(f)))) << U8(f) << ": the path as on disk";
    noms.push_back(NomFichierWeb(f));
  }
  // The extension is matched without regard to case, as D.SCSS shows. E.css and H.js.bak are not
  // in the list. Under Out/Ts the script F.js is left out while G.ts in the same folder is kept.
  EXPECT_EQ(noms, (std::vector<String>{u"A.js", u"B.ts", u"C.tsx", u"D.SCSS", u"G.ts"}));
  // Backup files are handed over but never indexed.
  EXPECT_FALSE(d.ListeFichiers().count(u"h.js.bak"));
}

// Keeps the order of the list, which is the loading order the tests compare.
std::vector<String> Identifiants(const TOrdreDescriptionsFichier& AGroupe) {
  std::vector<String> r;
  for (const auto& d : AGroupe.Liste) r.push_back(d.Identifiant);
  return r;
}

// Each block builds its own project, so neither files nor messages carry over from one grouping
// rule to the next.
TEST(ModeleSources, GroupesEtOrdreDeChargement) {
  {
    SCOPED_TRACE("sans groupe: default, chaque fichier apres ses requires");
    TProjetEssai p;
    p.Fichier("Src/a.js", "require('b');\nrequire('c');\nrequire('s.css');");
    p.Fichier("Src/b.js", "require('d');");
    p.Fichier("Src/c.js", "require('d');");
    p.Fichier("Src/d.js", "");
    p.Fichier("Src/s.css", "");
    p.Declarer({"Src"}, {{"", "a.js"}});
    TArbreDependencesJS arbre(false, &p.Erreurs, true);
    arbre.Demarrer(p.Lire(), u"admin", false);
    TListeGroupesDescriptions js, css;
    arbre.RemplirListeDependances(js, css);
    ASSERT_EQ(js.size(), 1u);
    // Requires come before the file that needs them, in the order written, and each file appears
    // once. From a.js the walk enters b.js, which needs d.js, then c.js, whose d.js is already
    // placed, and a.js comes last.
    EXPECT_EQ(Identifiants(js.at(u"default")), (std::vector<String>{u"d.js", u"b.js", u"c.js", u"a.js"}));
    // The stylesheet goes to its own list, under the same group name.
    EXPECT_EQ(Identifiants(css.at(u"default")), (std::vector<String>{u"s.css"}));
  }
  {
    SCOPED_TRACE("groupe ext puis racines sans groupe; pdf differe cree ensuite");
    TProjetEssai p;
    p.Fichier("Src/ext.js", "");
    p.Fichier("Src/main.js", "require('pdf'); /*ql-import groupe=pdf, defer*/");
    p.Fichier("Src/pdf.js", "");
    p.Declarer({"Src"}, {{"ext", "ext.js"}, {"", "main.js"}});
    TArbreDependencesJS arbre(false, &p.Erreurs, true);
    arbre.Demarrer(p.Lire(), u"admin", false);
    TListeGroupesDescriptions js, css;
    arbre.RemplirListeDependances(js, css);
    // The groups keep the order in which they were met: ext from the first root, default from the
    // second, then pdf, created by the annotation in main.js. Sorting by name would put default
    // first.
    EXPECT_EQ(TArbreDependencesJS::GetGroupessTries(js), (std::vector<String>{u"ext", u"default", u"pdf"}));
    EXPECT_TRUE(js.at(u"pdf").Defer);
    EXPECT_FALSE(js.at(u"default").Defer);
  }
  {
    SCOPED_TRACE("un fichier d'un groupe differe requis ensuite par default y passe");
    TProjetEssai p;
    p.Fichier("Src/a.js", "require('x'); /*ql-import groupe=lourd, defer*/");
    p.Fichier("Src/b.js", "require('x');");
    p.Fichier("Src/x.js", "");
    p.Declarer({"Src"}, {{"", "a.js"}, {"", "b.js"}});
    TArbreDependencesJS arbre(false, &p.Erreurs, true);
    arbre.Demarrer(p.Lire(), u"admin", false);
    TListeGroupesDescriptions js, css;
    arbre.RemplirListeDependances(js, css);
    // x.js first enters the deferred group through a.js. Then b.js, in default, requires it
    // directly, so it moves to default just ahead of b.js. The emptied group stays in the list, so
    // code that walks the groups must accept one without files.
    EXPECT_TRUE(js.at(u"lourd").Liste.empty());
    EXPECT_EQ(Identifiants(js.at(u"default")), (std::vector<String>{u"a.js", u"x.js", u"b.js"}));
  }
  {
    SCOPED_TRACE("un fichier requis par deux groupes differes passe dans predefer_");
    TProjetEssai p;
    p.Fichier("Src/main.js", "require('g1'); /*ql-import groupe=g1, defer*/\nrequire('g2'); /*ql-import groupe=g2, defer*/");
    p.Fichier("Src/g1.js", "require('commun');");
    p.Fichier("Src/g2.js", "require('commun');");
    p.Fichier("Src/commun.js", "");
    p.Declarer({"Src"}, {{"", "main.js"}});
    TArbreDependencesJS arbre(false, &p.Erreurs, true);
    arbre.Demarrer(p.Lire(), u"admin", false);
    TListeGroupesDescriptions js, css;
    arbre.RemplirListeDependances(js, css);
    // Checked first because at() throws on a missing key, which would hide the number of groups
    // printed here.
    ASSERT_TRUE(js.count(u"predefer_default")) << js.size();
    // commun.js is needed by two deferred groups and belongs to neither. It goes into a group of
    // its own, and g1 and g2 both name that group in NomPreDefer, so it is not duplicated in
    // either.
    const auto& pd = js.at(u"predefer_default");
    EXPECT_TRUE(pd.EstPreDefer);
    EXPECT_TRUE(pd.Defer);
    EXPECT_EQ(Identifiants(pd), std::vector<String>{u"commun.js"});
    EXPECT_EQ(js.at(u"g1").NomPreDefer, u"predefer_default");
    EXPECT_EQ(js.at(u"g2").NomPreDefer, u"predefer_default");
    EXPECT_EQ(Identifiants(js.at(u"g1")), std::vector<String>{u"g1.js"});
    EXPECT_EQ(Identifiants(js.at(u"g2")), std::vector<String>{u"g2.js"});
  }
  EXPECT_TRUE(TArbreDependencesJS::GetGroupessTries({}).empty());
}

// With true as its last argument, Demarrer ignores requires marked dev; with false it follows them
// and reports the missing file. The three trees share one message list, so the order matters: the
// dev tree runs last, after the list was found empty.
TEST(ModeleSources, EspaceInconnuEtRequireDev) {
  TProjetEssai p;
  p.Fichier("Src/a.js", "require('absent'); /*ql-import dev*/");
  p.Declarer({"Src"}, {{"", "a.js"}});
  TDeclarationProjetHttp& d = p.Lire();
  TArbreDependencesJS vide(true, &p.Erreurs, true);
  vide.Demarrer(d, u"inconnu", false);
  // An unknown space gives an empty tree, and the check on the message list below shows that
  // nothing is reported for it.
  EXPECT_TRUE(vide.Fils().empty());
  TArbreDependencesJS prod(false, &p.Erreurs, true);
  prod.Demarrer(d, u"admin", true);
  EXPECT_TRUE(p.Erreurs.empty()) << Liste(p.Erreurs);
  TArbreDependencesJS dev(false, &p.Erreurs, true);
  dev.Demarrer(d, u"admin", false);
  EXPECT_EQ(p.Erreurs, std::vector<String>{u"Fichier non trouvé : absent [a.js]"});
}

TEST(ModeleSources, LectureDeLaDeclaration) {
  TProjetEssai p;
  p.Fichier("t.json", "{}");
  // Written by hand because Declarer always produces a single space of a fixed form.
  Ecrire(p.Dossier.Chemin() / "main.xml",
         "<declarations><identifiant>P</identifiant><cheminCssRegroupement>Admin\\css\\x</cheminCssRegroupement>"
         "<tsconfig>t.json</tsconfig><tsconfig>absent.json</tsconfig>"
         "<espace nom=\"Mobile\" espaceMobile=\"true\"><a>x.js</a><!-- c --></espace>"
         "<espace nom=\"M2\" valeur=\"7\" espaceMobile=\"1\"/></declarations>");
  TDeclarationProjetHttp& d = p.Lire();
  EXPECT_EQ(p.Erreurs, (std::vector<String>{u"Le chemin css doit avoir la même profondeur que C_RepertoireOutCSS",
                                            u"projet \"P\" avec tsconfig introuvable - \"absent.json\" "}));
  ASSERT_EQ(d.Espaces().size(), 2u);
  EXPECT_EQ(d.Espaces()[0].Nom, u"mobile");
  // Without a valeur attribute the number is 0.
  EXPECT_EQ(d.Espaces()[0].Numero, 0u);
  // The attribute value "true" does not count as set, whereas "1" in the second space does.
  EXPECT_FALSE(d.Espaces()[0].EspaceMobile);
  // The element is named a, not r, and still counts as a require; the XML comment next to it does
  // not.
  EXPECT_EQ(d.Espaces()[0].ListeRequires.size(), 1u);
  EXPECT_TRUE(d.Espaces()[1].EspaceMobile);
  EXPECT_EQ(d.GetNomDeNumero(7), u"m2");
  // An unknown space still returns a descriptor, and AvecListeRequires is what tells it from a
  // declared one, so test this field before using the rest.
  EXPECT_FALSE(d.GetDescriptifEspace(u"autre").AvecListeRequires);
  EXPECT_TRUE(d.GetDescriptifEspace(u"MOBILE").AvecListeRequires);
  // The missing tsconfig was reported above and is not kept, so one of the two remains.
  EXPECT_EQ(d.TSConfigs().Nombre(), 1);

  TDeclarationProjetHttp absente(u"/nulle/part/main.xml", nullptr);
  // A missing declaration file makes Start return false, whereas a space number that is not
  // numeric, below, raises an exception. Callers have to handle both.
  EXPECT_FALSE(absente.Start());
  Ecrire(p.Dossier.Chemin() / "mauvais.xml", "<declarations><espace nom=\"a\" valeur=\"x\"/></declarations>");
  TDeclarationProjetHttp mauvaise(U((p.Dossier.Chemin() / "mauvais.xml").string()), nullptr);
  EXPECT_THROW(mauvaise.Start(), EConvertError);
}

TEST(ModeleSources, NomsDeRessourcesEtModules) {
  struct TCas {
    const char16_t* Nom;
    const char16_t* Attendu;
  } const noms[] = {
      {u"jquery.min.js", u"WEB_JQUERY_MIN_JS"},
      {u"es6-promise.auto.min.js", u"WEB_ES6_MOINS_PROMISE_AUTO_MIN_JS"},
      {u"espace\\css\\fonts\\montserrat-200italic.woff", u"WEB_ESPACE_CSS_FONTS_MONTSERRAT_MOINS_200ITALIC_WOFF"},
      {u"wwwroot\\a+b.js", u"WEB_A_PLUS_B_JS"},
      {u"x/y.js", u"WEB_X/Y_JS"},
      {u"déclarationProjets_Web.json", u"WEB_DÉCLARATIONPROJETS_WEB_JSON"},
  };
  // The second argument becomes the prefix and the name is put in upper case, accents included.
  // Dots and backslashes turn into underscores, - into _MOINS_ and + into _PLUS_, a leading
  // wwwroot folder is dropped and a forward slash is kept: a+b.js gives WEB_A_PLUS_B_JS.
  for (const auto& c : noms) EXPECT_EQ(TDeclarationProjetHttp::GetNomRC(c.Nom, u"Web"), c.Attendu) << U8(c.Nom);

  // Outside production the wrapper adds 'use strict', unless the text already starts with the
  // double-quoted form, and a line end before the closing brace. Without that line end, a //
  // comment on the last line would swallow the brace. In production the content goes in unchanged.
  // The row with %s shows that the content is not read as a format string.
  struct TCasModule {
    const char16_t* Contenu;
    bool Prod;
    const char16_t* Attendu;
  } const modules[] = {
      {u"x=1;", false, u"QL.fModule({f:function(exports,require,module,global){'use strict';x=1;\r\n},fn:'sub/mod.js'});"},
      {u"x=1;", true, u"QL.fModule({f:function(exports,require,module,global){x=1;},fn:'sub/mod.js'});"},
      {u"\"use strict\";x", false,
       u"QL.fModule({f:function(exports,require,module,global){\"use strict\";x\r\n},fn:'sub/mod.js'});"},
      {u"'use strict';x", false,
       u"QL.fModule({f:function(exports,require,module,global){'use strict';'use strict';x\r\n},fn:'sub/mod.js'});"},
      {u"a='%s %0:s';", true, u"QL.fModule({f:function(exports,require,module,global){a='%s %0:s';},fn:'sub/mod.js'});"},
  };
  for (const auto& c : modules)
    EXPECT_EQ(TDeclarationProjetHttp::ConstruireChaineFichier(c.Contenu, u"sub\\mod.js", c.Prod), c.Attendu);
}

TEST(ModeleSources, ImagesDesRessourcesDuProgramme) {
  std::vector<std::pair<String, String>> vus;
  // The third reference has no url(" in front and is ignored. The callback gets name and extension
  // apart, in text order, with %20 still encoded; the returned list holds decoded names in lower
  // case, sorted.
  const auto r = TOutilsRechercheProjetHttp::RechercheRessourcesDll(
      u"url(\"FichiersRessource/Mon%20Image.PNG\")\nurl(\"FichiersRessource/main.cur\")\nFichiersRessource/sans.png)",
      [&](const String& ANom, const String& AExtension) { vus.emplace_back(ANom, AExtension); });
  EXPECT_EQ(r.VersTableau(), (std::vector<String>{u"main.cur", u"mon image.png"}));
  EXPECT_EQ(vus, (std::vector<std::pair<String, String>>{{u"mon%20image", u"png"}, {u"main", u"cur"}}));
  // Two references on one line, the cursor first: each keeps its own name.
  EXPECT_EQ(TOutilsRechercheProjetHttp::RechercheRessourcesDll(
                u"a{cursor:url(\"FichiersRessource/main.cur\")} b{background:url(\"FichiersRessource/fond.png\")}",
                nullptr)
                .VersTableau(),
            (std::vector<String>{u"fond.png", u"main.cur"}));
}

// The first argument chooses string values instead of numbers. An empty title leaves only the
// @enum line, and an empty name falls back on the name of the type.
TEST(PartieProtegee, ExportEnumeration) {
  EXPECT_EQ(TGenerationPartieProtegeeHttp::ExporterEnumeration<TypeEtatUpload>(false, u"", u""),
            u"/** @enum */\r\nenum TypeEtatUpload {\r\n  TEU_Inconnu = 0,\r\n  TEU_Reussi = 1,\r\n"
            u"  TEU_Erreur = 2,\r\n  TEU_EnCours = 3\r\n}\r\nexport {TypeEtatUpload};\r\n");
  EXPECT_EQ(TGenerationPartieProtegeeHttp::ExporterEnumeration<TypeThemeCouleur>(true, u"Thèmes", u"Theme"),
            u"/**\r\n * Thèmes\r\n * @enum\r\n */\r\nenum Theme {\r\n  Bordeaux = 'Bordeaux',\r\n  Jaune = 'Jaune',\r\n"
            u"  Bleu = 'Bleu',\r\n  Turquoise = 'Turquoise',\r\n  Vert = 'Vert',\r\n  Violet = 'Violet',\r\n"
            u"  Corail = 'Corail'\r\n}\r\nexport {Theme};\r\n");
  TRef<TGenerationPartieProtegeeHttp> g = Nouveau<TGenerationPartieProtegeeHttp>();
  // The file name selects the generator: case is ignored, but the whole name must match, so
  // MonTypeSexe gives nothing, and neither does a .scss extension.
  EXPECT_FALSE(g->GenererPartieProtegee(u"/src/TYPEETATUPLOAD.TSX").empty());
  EXPECT_TRUE(g->GenererPartieProtegee(u"/src/MonTypeSexe.tsx").empty());
  EXPECT_TRUE(g->GenererPartieProtegee(u"/src/TypeSexe.scss").empty());
  EXPECT_EQ(g->GenererPartieProtegee(u"/src/UtilitaireEmail.tsx"),
            u"const cRregExEmail = '^([^\\\\s@\\\\.]+\\\\.)*[^\\\\s@\\\\.]+@([^\\\\s@\\\\.]+\\\\.)+[^\\\\s@\\\\.]+$';");
}

TEST(PartieProtegee, RegionEcriteUneFoisModeGarde) {
  TDossierTemporaire dossier;
  const fs::path chemin = dossier.Chemin() / "TypeEtatUpload.tsx";
  Ecrire(chemin, "import x;\n");
  ::chmod(chemin.c_str(), 0640);
  TRef<TGenerationPartieProtegeeHttp> g = Nouveau<TGenerationPartieProtegeeHttp>();
  g->MettreAJourPartieProtegee(U(chemin.string()));
  const std::string premier = Lire(chemin);
  // The update puts a UTF-8 byte order mark at the start of the file. Its three bytes are cut off
  // below before the text is compared.
  ASSERT_EQ(premier.rfind("\xEF\xBB\xBF", 0), 0u);
  const String texte = U(premier.substr(3));
  const String region = u"\r\n" + TGenerationPartieProtegeeHttp::ExporterEnumeration<TypeEtatUpload>(false, u"", u"");
  // The 10 characters of the original text come first, then a CR LF that sets the region apart, 12
  // in all.
  EXPECT_EQ(texte.substr(0, 12), u"import x;\n\r\n");
  EXPECT_NE(texte.find(MarqueurDebutPartieProtegee(false) + region + u"/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC="),
            String::npos);
  struct stat etat {};
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0640u);
  // A file replaced by a new one would normally get another inode, so this value helps show that
  // the second update left it alone.
  const auto inode = etat.st_ino;
  // Current: not written again.
  g->MettreAJourPartieProtegee(U(chemin.string()));
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_ino, inode);
  EXPECT_EQ(Lire(chemin), premier);
  // Edited by hand inside the region: put back, text around it kept.
  std::string modifie = premier;
  // The first match is the enum line inside the region, so the content no longer agrees with the
  // generated text.
  modifie.replace(modifie.find("TEU_Reussi"), 10, "TEU_Autre");
  Ecrire(chemin, modifie + "// fin");
  g->MettreAJourPartieProtegee(U(chemin.string()));
  EXPECT_EQ(Lire(chemin), premier + "// fin");
  // A file that cannot be opened for writing raises.
  ::chmod(chemin.c_str(), 0440);
  // Root can write whatever the mode bits say, so the exception is expected for other users only.
  if (::geteuid() != 0) {
    EXPECT_THROW(g->MettreAJourPartieProtegee(U(chemin.string())), Exception);
  }
}

TEST(PartieProtegee, MarqueursIncomplets) {
  // The checksum covers the region with the line ends around it: CR LF, G, CR LF, 5 bytes.
  const uint32_t crc = TMethodesMathematique::Crc32("\r\nG\r\n", 5, 0xFFFFFFFFu);
  struct TCas {
    String Texte;
    String Attendu;
  } const cas[] = {
      // A start without an end: everything after it is the region.
      {u"a" + MarqueurDebutPartieProtegee(true) + u"vieux",
       u"a" + MarqueurDebutPartieProtegee(true) + u"\r\nG\r\n" + MarqueurFinPartieProtegee(true, crc)},
      // An end without a start: a second region at the end.
      {u"x" + MarqueurFinPartieProtegee(true, 12) + u"y",
       u"x" + MarqueurFinPartieProtegee(true, 12) + u"y\r\n" + MarqueurDebutPartieProtegee(true) + u"\r\nG\r\n" +
           MarqueurFinPartieProtegee(true, crc)},
  };
  for (const auto& c : cas) {
    bool change = false;
    EXPECT_EQ(TGenerationPartieProtegeeHttp::RemplacerPartieProtegee(c.Texte, u"G", true, change), c.Attendu);
    EXPECT_TRUE(change);
  }
  EXPECT_EQ(MarqueurFinPartieProtegee(false, 7), u"/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=7 ««««««««««*/");
  EXPECT_EQ(MarqueurDebutPartieProtegee(true), u"//»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/");
}

} // namespace ModeleSourcesTest
