// The browser console as the running controller serves it, over HTTPS on
// the certificate bound to its site: in production from the program's own
// files, in developer mode (library option "debug", the web console's
// options reading the source tree) from the declaration beside the
// program.  Headless Chromium loads the page in each mode and keeps a
// screenshot of it under the build tree's Testing/Captures folder.
#include "application/OptionsWrapper.h"
#include "application/ParametresServiceWebAdmin.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;
namespace Pairs = QuorlinTest::Pairs;

namespace ConsoleWebControleurTest {

namespace {

fs::path Sources() { return fs::path(QUORLIN_SOURCES); }
fs::path Captures() { return fs::path(QUORLIN_CAPTURES); }

// The option files a developer leaves in the program's options folder
// (below the state folder, named after the program's path), read at start.
void EcrireOptionsDeveloppement(const TBancControleur& ABanc, const std::string& AProgramme, bool ACompilation) {
  const fs::path dossier = ABanc.DossierOptions(AProgramme);
  fs::create_directories(dossier);
  TOptionsWrapper::DefinirDossierOptions(U(dossier.string()) + u"/");
  // Bound to copies of the defaults: this process's options stay as they are.
  TOptionsWrapperLibrairiesAS librairies;
  librairies.ReinitialiserOptions();
  librairies.Valeurs()->Affecter(u"debug", TypeValeurProp(true));
  librairies.SauverXml();
  TOptionsWrapperRecord<TypeOptionsCommunProduitsFichiersInternet> internet(
      nullptr, OptionsCommunProduitsFichiersInternetParDefaut);
  internet.ReinitialiserOptions();
  internet.Valeurs()->Affecter(u"ActiverLectureRessource", TypeValeurProp(false));
  internet.Valeurs()->Affecter(u"ActualisationProjetSurRechargement", TypeValeurProp(true));
  internet.Valeurs()->Affecter(u"CompilationTSDemarrage", TypeValeurProp(ACompilation));
  internet.SauverXml();
  TOptionsWrapper::DefinirDossierOptions(u"");
}

// The script URLs the page names: its script elements, then the deferred
// groups handed to the loader.
struct TScriptsPage {
  std::vector<std::string> Directs;
  std::vector<std::string> Differes;
  std::vector<std::string> GroupesDifferes;
};

TScriptsPage ScriptsPage(const std::string& APage) {
  TScriptsPage r;
  const std::regex src("<script src=\"(E_[^\"]+)\"");
  for (std::sregex_iterator i(APage.begin(), APage.end(), src), fin; i != fin; ++i) r.Directs.push_back((*i)[1]);
  const std::regex groupe("deferLoadingScript\\.add \\('([^']*)', \\[([^\\]]*)\\]\\);");
  const std::regex url("'(E_[^']+)'");
  for (std::sregex_iterator i(APage.begin(), APage.end(), groupe), fin; i != fin; ++i) {
    r.GroupesDifferes.push_back((*i)[1]);
    const std::string liste = (*i)[2];
    for (std::sregex_iterator j(liste.begin(), liste.end(), url); j != fin; ++j) r.Differes.push_back((*j)[1]);
  }
  return r;
}

} // namespace

class ConsoleWebControleur : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FSite.PreparerApresPremierDemarrage(FBanc, FExecution, FTravail));
    FNode = Pairs::ProgrammeRequis("node", "nodejs");
    ASSERT_TRUE(fs::exists("/usr/bin/chromium")) << "chromium is missing: install the Debian package chromium";
    ASSERT_TRUE(fs::exists(Sources() / "tests/peers/node_modules/playwright-core"))
        << "playwright-core is missing: run scripts/setup.sh (npm ci in tests/peers)";
    fs::create_directories(Captures());
  }
  void TearDown() override {
    if (FExecution.Pid > 0 && !TBancControleur::Termine(FExecution.Pid)) {
      EXPECT_TRUE(ArreterControleurProprement(FExecution));
    }
  }

  void Demarrer() {
    ASSERT_TRUE(FSite.Demarrer(FBanc, FExecution));
  }

  // The page loaded by Chromium, its screenshot kept as ACapture.
  TSortie Chromium(const std::string& ACapture, const std::vector<std::string>& AExpressions = {}) {
    const fs::path capture = Captures() / ACapture;
    fs::remove(capture);
    std::vector<std::string> arguments{FNode, (Sources() / "tests/peers/console-chromium.js").string(),
                                       FSite.Url("index.html"), FSite.Autorite().string(),
                                       "--capture=" + capture.string()};
    for (const std::string& e : AExpressions) arguments.push_back("--evaluer=" + e);
    TSortie s = Executer(arguments);
    std::printf("Screenshot of the console: %s\n", capture.c_str());
    EXPECT_TRUE(fs::exists(capture) && fs::file_size(capture) > 0) << capture;
    return s;
  }

  // What both modes must show: the page's scripts answer, the browser
  // loads the page without a fault, the deferred groups come after it.
  void VerifierConsole(const std::string& ACapture, bool AProduction) {
    const TReponseCurl index = FSite.Requete("index.html");
    ASSERT_EQ(index.Statut, 200) << index.Corps << FExecution.Texte();
    const TScriptsPage scripts = ScriptsPage(index.Corps);
    ASSERT_FALSE(scripts.Directs.empty()) << index.Corps;
    ASSERT_FALSE(scripts.Differes.empty()) << index.Corps;
    EXPECT_EQ(index.Corps.find("assert(false"), std::string::npos) << index.Corps;
    bool bundleParDefaut = false;
    for (const std::string& url : scripts.Directs)
      bundleParDefaut = bundleParDefaut || url.find("/administrationroduruziva.js") != std::string::npos;
    EXPECT_TRUE(bundleParDefaut) << index.Corps;

    // In production each URL carries its content's check value, so that a
    // new program gets new URLs; files read from the source tree carry none.
    std::vector<std::string> toutes = scripts.Directs;
    toutes.insert(toutes.end(), scripts.Differes.begin(), scripts.Differes.end());
    const std::regex forme(AProduction ? "E_0_C_[0-9A-F]{8,}_L_1036/.+\\.js" : "E_0_C_[0-9A-F]*_L_1036/.+\\.js");
    for (const std::string& url : toutes) {
      std::smatch m;
      EXPECT_TRUE(std::regex_match(url, m, forme)) << url;
      const TReponseCurl r = FSite.Requete(url);
      EXPECT_EQ(r.Statut, 200) << url;
      EXPECT_NE(r.Entete("Content-Type").find("javascript"), std::string::npos) << url << r.Entetes;
      EXPECT_FALSE(r.Corps.empty()) << url;
      // Production files change only with the program: browsers keep them
      // for a year; files read from the source tree are never kept.
      EXPECT_EQ(r.Entete("Cache-Control"), AProduction ? "max-age=31536000" : "no-cache") << url << r.Entetes;
    }

    const TSortie s = Chromium(ACapture, {"typeof QL", "QL.estDebug"});
    ASSERT_EQ(s.Statut, 0) << s.Texte;
    EXPECT_TRUE(s.Contient("statut 200")) << s.Texte;
    EXPECT_TRUE(s.Contient("titre Console d'administration du contrôleur Varnelle")) << s.Texte;
    EXPECT_EQ(s.Lignes({"erreur-", "echec", "statut-requete"}), std::vector<std::string>{}) << s.Texte;
    EXPECT_TRUE(s.Contient("evalue typeof QL = \"object\"")) << s.Texte;
    EXPECT_TRUE(s.Contient(std::string("evalue QL.estDebug = ") + (AProduction ? "false" : "true"))) << s.Texte;
    // Every script the page named was loaded, the deferred ones once the
    // page had loaded.
    std::map<std::string, std::string> phases;
    for (const std::string& l : s.Lignes({"script "})) {
      std::istringstream mots(l);
      std::string script, statut, etag, phase, url;
      mots >> script >> statut >> etag >> phase >> url;
      EXPECT_EQ(statut, "200") << l;
      const size_t e = url.find("/E_");
      if (e != std::string::npos) phases[url.substr(e + 1)] = phase;
    }
    for (const std::string& url : scripts.Directs) EXPECT_EQ(phases[url], "avant") << url << "\n" << s.Texte;
    for (const std::string& url : scripts.Differes) EXPECT_EQ(phases[url], "apres") << url << "\n" << s.Texte;
    // The console's login, in the program's language.
    const std::string texte = s.Ligne("texte ");
    for (const char* attendu : KTextesConsole) EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
    EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  }

  // The login asked before anything else: the title, the form and its
  // command.
  static constexpr const char* KTextesConsole[] = {"Console d'administration du contrôleur Varnelle | Se connecter | "
                                                   "Identifiant de connexion | Mot de passe | Se connecter"};

  TBancControleur FBanc;
  TExecution FExecution;
  TSiteControleurEssai FSite;
  fs::path FTravail;
  std::string FNode;
};

TEST_F(ConsoleWebControleur, ProductionDepuisLesFichiersDuProgramme) {
  Demarrer();
  VerifierConsole("console-production.png", true);
  ASSERT_TRUE(ArreterControleurProprement(FExecution));
  // Nothing kept the console from being published.
  EXPECT_EQ(LireFichierBanc(FBanc.Chercher("JournalOperations.xml")).find("Publication impossible"), std::string::npos);
}

TEST_F(ConsoleWebControleur, DeveloppementDepuisLesSources) {
  EcrireOptionsDeveloppement(FBanc, ProgrammeControleur(), false);
  Demarrer();
  VerifierConsole("console-developpement.png", false);
  ASSERT_TRUE(ArreterControleurProprement(FExecution));
  EXPECT_EQ(LireFichierBanc(FBanc.Chercher("JournalOperations.xml")).find("Publication impossible"), std::string::npos);
}


namespace {

// The real program's declaration of its console, in the source tree.
fs::path DeclarationSources() {
  return Sources() / "webconsole/site/wwwroot/AdministrationRoduruziva/Declaration/main.xml";
}

// The declaration of the sources with its folders made absolute (so that it
// can stand elsewhere) and AObjet in place of its TypeScript compiler.
std::string DeclarationAvecCompilateur(const fs::path& AObjet) {
  std::string texte = LireFichierBanc(DeclarationSources());
  const fs::path dossier = DeclarationSources().parent_path();
  std::string r;
  const std::regex element("<(chemin|tsconfig)>([^<]*)</\\1>");
  std::string::const_iterator debut = texte.begin();
  for (std::sregex_iterator i(texte.begin(), texte.end(), element), fin; i != fin; ++i) {
    std::string valeur = (*i)[2];
    for (char& c : valeur)
      if (c == '\\') c = '/';
    fs::path p(valeur);
    if (p.is_relative()) p = (dossier / p).lexically_normal();
    r.append(debut, (*i)[0].first);
    r += "<" + (*i)[1].str() + ">" + p.string() + "</" + (*i)[1].str() + ">";
    debut = (*i)[0].second;
  }
  r.append(debut, texte.cend());
  const std::regex compilateur("<compilateurTS>[^<]*</compilateurTS>");
  const std::string remplacement = "<compilateurTS>" + AObjet.string() + "</compilateurTS>";
  if (std::regex_search(r, compilateur)) return std::regex_replace(r, compilateur, remplacement);
  const size_t chemin = r.find("<chemin>");
  return r.insert(chemin == std::string::npos ? r.rfind("</") : chemin, remplacement);
}

// The program (hard-linked, else copied, with the files that stand beside
// it) in a folder of its own, whose "wwwroot" the test makes.
fs::path CopierProgramme(const fs::path& ADossier) {
  const fs::path programme = ProgrammeControleur();
  for (const fs::directory_entry& f : fs::directory_iterator(programme.parent_path())) {
    const std::string nom = f.path().filename().string();
    if (!f.is_regular_file() || nom.rfind(programme.filename().string(), 0) != 0) continue;
    std::error_code erreur;
    fs::create_hard_link(f.path(), ADossier / nom, erreur);
    if (erreur) fs::copy_file(f.path(), ADossier / nom);
  }
  return ADossier / programme.filename();
}

} // namespace

// Developer mode on a program whose source tree is not the build's: a
// missing declaration is reported once the site starts ("Publication
// impossible"), and the TypeScript compiler the declaration names is
// started with its configurations when the project is built at start.
TEST(ConsoleWebControleurDeveloppement, DeclarationAbsenteEtCompilateurLance) {
  ASSERT_TRUE(fs::exists(DeclarationSources())) << DeclarationSources();
  struct TCas {
    const char* Nom;
    bool AvecDeclaration;
  };
  for (const TCas& cas : {TCas{"sans declaration", false}, TCas{"compilateur", true}}) {
    SCOPED_TRACE(cas.Nom);
    TBancControleur banc;
    TExecution e;
    TSiteControleurEssai site;
    fs::path travail;
    ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
    Pairs::TDossier dossier("programme");
    const fs::path programme = CopierProgramme(dossier.Chemin());
    const fs::path arguments = dossier.Chemin() / "arguments.txt";
    const fs::path compilateur = dossier.Chemin() / "tsc-factice";
    const fs::path processus = dossier.Chemin() / "pid.txt";
    // It stays, so that its descriptors can be seen from outside.
    Pairs::Ecrire(compilateur, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + arguments.string() +
                                   ".tmp'\nmv '" + arguments.string() + ".tmp' '" + arguments.string() +
                                   "'\necho $$ > '" + processus.string() + ".tmp'\nmv '" + processus.string() +
                                   ".tmp' '" + processus.string() + "'\nexec sleep 60\n");
    fs::permissions(compilateur, fs::perms(0755));
    if (cas.AvecDeclaration) {
      const fs::path declaration = dossier.Chemin() / "wwwroot/AdministrationRoduruziva/Declaration/main.xml";
      fs::create_directories(declaration.parent_path());
      Pairs::Ecrire(declaration, DeclarationAvecCompilateur(compilateur));
    }
    EcrireOptionsDeveloppement(banc, programme.string(), true);

    const std::string ancien = ProgrammeControleur();
    ::setenv("QUORLIN_CONTROLEUR", programme.c_str(), 1);
    const testing::AssertionResult demarre = site.Demarrer(banc, e);
    ::setenv("QUORLIN_CONTROLEUR", ancien.c_str(), 1);
    ASSERT_TRUE(demarre);
    if (cas.AvecDeclaration) {
      // Started with "-b" and each configuration, as given, no shell between.
      ASSERT_TRUE(AttendreTexteFichier(arguments, "-b")) << e.Texte();
      std::istringstream lignes(LireFichierBanc(arguments));
      std::vector<std::string> argv;
      for (std::string l; std::getline(lignes, l);) argv.push_back(l);
      ASSERT_GE(argv.size(), 2u);
      EXPECT_EQ(argv[0], "-b");
      for (size_t i = 1; i < argv.size(); ++i) {
        EXPECT_TRUE(fs::path(argv[i]).is_absolute()) << argv[i];
        EXPECT_TRUE(fs::exists(argv[i])) << argv[i];
        EXPECT_NE(argv[i].find("tsconfig"), std::string::npos) << argv[i];
      }
      // Its standard streams alone: nothing else of the controller's (its
      // site's listener, its files) is handed to it.
      ASSERT_TRUE(AttendreTexteFichier(processus, "\n")) << e.Texte();
      const pid_t pid = static_cast<pid_t>(std::stol(LireFichierBanc(processus)));
      // Once the shell has become the program it ends with.
      EXPECT_TRUE(AttendreTexteFichier("/proc/" + std::to_string(pid) + "/comm", "sleep"));
      std::set<std::string> descripteurs;
      for (const fs::directory_entry& d : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        descripteurs.insert(d.path().filename().string());
      ::kill(pid, SIGKILL);
      EXPECT_EQ(descripteurs, (std::set<std::string>{"0", "1", "2"}));
      // The project it built serves the page in developer mode.
      const TReponseCurl index = site.Requete("index.html");
      EXPECT_EQ(index.Statut, 200);
      EXPECT_EQ(index.Corps.find("assert(false"), std::string::npos) << index.Corps;
    }
    ASSERT_TRUE(ArreterControleurProprement(e));
    const std::string journal = LireFichierBanc(banc.Chercher("JournalOperations.xml"));
    if (cas.AvecDeclaration) {
      EXPECT_EQ(journal.find("Publication impossible"), std::string::npos) << journal;
    } else {
      EXPECT_NE(journal.find("Publication impossible"), std::string::npos) << journal;
      EXPECT_NE(journal.find("DEBUG : le fichier xml source n'est pas trouvé " + (dossier.Chemin() /
                                  "wwwroot/AdministrationRoduruziva/Declaration/main.xml").string()),
                std::string::npos)
          << journal;
      EXPECT_FALSE(fs::exists(arguments));
    }
  }
}

} // namespace ConsoleWebControleurTest
