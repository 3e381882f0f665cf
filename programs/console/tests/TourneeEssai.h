// The console's tour: the real AdminRoduruzivaVN, started by
// scripts/run-console.sh as the README starts it, on an X server of the
// test's own with the openbox window manager, beside the real controller
// set up as a new administrator sets it up (its HTTPS site switched on by
// scripts/activer-site-https.py, its first super-administrator made by
// scripts/premier-super-administrateur.sh), each on folders of the test's
// own.  The test acts only by X input (xdotool); it reads the screen back
// from screenshots, from what the program's seam says the screen shows
// (where its controls stand, which one has the focus: what a person's eyes
// see) and from the controller's SOAP answers.
//
// Each step prints its name and keeps its screenshot under the build
// folder: programs/console/tour/<test>-<NN>-<step>.png; no screenshot shows
// a missing picture's marker (a red square, a blank glyph box), and the
// console, run as a developer runs it, names no picture it lacks.
#pragma once

#include "programs/console/tests/EcranXEssai.h"
#include "programs/console/tests/MarqueursImagesEssai.h"
#include "platform/rtl/Offuscation.h"
#include "tests/support/BancConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace QuorlinTest {

// One line of what the seam says the screen shows: a form (depth 0), a
// control of it, a menu or one of its lines; bounds in screen pixels.
struct TElementEcran {
  std::string Fiche;   // the class of the form it belongs to; "menu" for a menu's lines, "bulle" for the hint shown
  std::string Classe;  // "element" for a menu's line
  std::string Nom;
  std::string Texte;   // caption, text, tab label or menu line
  int X = 0, Y = 0, L = 0, H = 0;
  int Profondeur = 0;
  bool Actif = true;
  bool Focus = false;
  bool Coche = false;  // a check box or radio button checked
  bool Coupe = false;  // a rich text its drawing could not show whole
  int Legende = 0;     // a one-line caption's width in its font, 0 when not measured
  int Hauteur = 0;     // a wrapped caption's height at its control's width, 0 when not measured
  char Acces = 0;      // a menu line's letter for the keyboard, lower case (its "&" out of Texte); 0: none
  int CentreX() const { return X + L / 2; }
  int CentreY() const { return Y + H / 2; }
};

// What the seam tells of a secret's field that holds ATexte (UTF-8): one
// "*" a character, as the field shows it.
inline std::string Masque(const std::string& ATexte) {
  size_t caracteres = 0;
  for (const char c : ATexte) {
    const auto octet = static_cast<unsigned char>(c);
    // A lead byte; one of four bytes stands for two UTF-16 units.
    if ((octet & 0xC0) != 0x80) caracteres += octet >= 0xF0 ? 2 : 1;
  }
  return std::string(caracteres, '*');
}

// The lines of the seam's "ecran" answer, parsed.
inline std::vector<TElementEcran> AnalyserEcran(const std::string& ATexte) {
  std::vector<TElementEcran> elements;
  static const std::regex ligne(R"(^( *)(fiche |menu |fenetre |bulle )?([^ ()]*)(?: ([^ ()]+))? ?\((-?\d+), (-?\d+), (\d+), (\d+)\)(.*)$)");
  std::string fiche;
  size_t debut = 0;
  while (debut < ATexte.size()) {
    size_t fin = ATexte.find('\n', debut);
    if (fin == std::string::npos) fin = ATexte.size();
    const std::string l = ATexte.substr(debut, fin - debut);
    debut = fin + 1;
    std::smatch m;
    if (!std::regex_match(l, m, ligne)) continue;
    TElementEcran e;
    e.Profondeur = int(m[1].length()) / 2;
    const std::string genre = m[2];
    e.Classe = m[3];
    e.Nom = m[4];
    if (genre == "menu ") {
      e.Classe = "menu";
      fiche = "menu";
    } else if (genre == "fenetre ") {
      fiche = e.Classe;
    } else if (genre == "bulle ") {
      // The hint shown: a window of its own.
      fiche = "bulle";
    } else if (genre == "fiche ") {
      fiche = e.Classe;
    }
    e.Fiche = fiche;
    e.X = std::stoi(m[5]);
    e.Y = std::stoi(m[6]);
    e.L = std::stoi(m[7]);
    e.H = std::stoi(m[8]);
    const std::string reste = m[9];
    const size_t guillemet = reste.find('"');
    const std::string drapeaux = reste.substr(0, guillemet);
    e.Actif = drapeaux.find("inactif") == std::string::npos;
    e.Focus = drapeaux.find("focus") != std::string::npos;
    e.Coche = drapeaux.find("coche") != std::string::npos;
    e.Coupe = drapeaux.find("coupe") != std::string::npos;
    if (const size_t l = drapeaux.find("legende:"); l != std::string::npos) e.Legende = std::atoi(drapeaux.c_str() + l + 8);
    if (const size_t h = drapeaux.find("hauteur:"); h != std::string::npos) e.Hauteur = std::atoi(drapeaux.c_str() + h + 8);
    if (guillemet != std::string::npos && reste.size() > guillemet + 1 && reste.back() == '"')
      e.Texte = reste.substr(guillemet + 1, reste.size() - guillemet - 2);
    // A menu line reads as it shows: its keyboard letter underlined, not
    // marked ("&&" is an "&").
    if (e.Classe == "element" && e.Fiche == "menu") {
      std::string lu;
      for (size_t i = 0; i < e.Texte.size(); ++i) {
        if (e.Texte[i] == '&' && i + 1 < e.Texte.size()) {
          ++i;
          if (e.Texte[i] != '&' && !e.Acces) e.Acces = char(std::tolower(static_cast<unsigned char>(e.Texte[i])));
        }
        lu += e.Texte[i];
      }
      e.Texte = lu;
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

// What the seam's screen shows that a person reads as a fault: a one-line
// caption that needs more room than its control gives it (a button's
// inside its face, a box's beside its box, a list's title in its cell, a
// list's creation row's after its plus), a wrapped text higher than its
// label, a rich text not shown whole (a long word cut at its edge), a
// caption that reaches past its parent's sides, a label's text below its
// parent's bottom, two sibling controls that overlap, and a
// window whose "Valider" stands left of its "Annuler" (every window has
// the standard bar's order).
inline std::vector<std::string> DefautsMiseEnPage(const std::vector<TElementEcran>& AElements) {
  std::vector<std::string> defauts;
  const auto decrire = [](const TElementEcran& E) {
    std::ostringstream o;
    o << E.Fiche << " " << E.Classe << (E.Nom.empty() ? "" : " " + E.Nom) << " (" << E.X << ", " << E.Y << ", "
      << E.L << ", " << E.H << ") \"" << E.Texte << "\"";
    return o.str();
  };
  // An empty label draws nothing: it overlaps nothing a person sees.
  const auto invisible = [&](const TElementEcran& E) {
    return E.Classe.find("Label") != std::string::npos && E.Texte.empty();
  };
  for (const TElementEcran& e : AElements) {
    if (e.Legende > e.L)
      defauts.push_back("caption cut (" + std::to_string(e.Legende) + " > " + std::to_string(e.L) + "): " + decrire(e));
    if (e.Hauteur > e.H)
      defauts.push_back("wrapped text cut (" + std::to_string(e.Hauteur) + " > " + std::to_string(e.H) + "): " +
                        decrire(e));
    if (e.Coupe) defauts.push_back("rich text cut: " + decrire(e));
  }
  // One button order in every window, the standard bar's: "Annuler" on
  // the left of the answer that validates, on the same row.
  const auto bouton = [](const TElementEcran& E, std::initializer_list<const char*> ATextes) {
    if (E.Classe.find("Button") == std::string::npos) return false;
    std::string texte;
    for (char c : E.Texte)
      if (c != '&') texte += c;
    for (const char* t : ATextes)
      if (texte == t) return true;
    return false;
  };
  for (const TElementEcran& annuler : AElements) {
    if (!bouton(annuler, {"Annuler"})) continue;
    for (const TElementEcran& valider : AElements)
      if (valider.Fiche == annuler.Fiche && valider.Y == annuler.Y && valider.X < annuler.X &&
          bouton(valider, {"Valider", "OK", "Enregistrer", "Appliquer"}))
        defauts.push_back("button order: " + decrire(valider) + " left of " + decrire(annuler));
  }
  // Siblings: the controls right under one parent, the drawn parts of a
  // list, a rich text or a page control (cells, its creation row, fields,
  // tabs) and the menus left out.
  std::vector<size_t> parents;
  std::vector<std::vector<size_t>> enfants(AElements.size() + 1);
  for (size_t i = 0; i < AElements.size(); ++i) {
    const TElementEcran& e = AElements[i];
    if (e.Classe == "cellule" || e.Classe == "creation" || e.Classe == "champ" || e.Classe == "onglet" ||
        e.Classe == "element" || e.Fiche == "menu")
      continue;
    while (parents.size() > size_t(e.Profondeur)) parents.pop_back();
    if (e.Profondeur > 0 && parents.size() == size_t(e.Profondeur))
      enfants[parents.back()].push_back(i);
    parents.push_back(i);
  }
  // A caption that reaches past the sides of its control's parent, which
  // cuts it: a button's centred in its face, another's from its left.
  for (size_t i = 0; i < AElements.size(); ++i)
    for (size_t j : enfants[i]) {
      const TElementEcran& p = AElements[i];
      const TElementEcran& e = AElements[j];
      if (e.Legende <= 0 || p.L <= 0 || p.Classe.find("Scroll") != std::string::npos) continue;
      const bool centre = e.Classe.find("Button") != std::string::npos;
      const int gauche = centre ? e.CentreX() - e.Legende / 2 : e.X;
      const int droite = centre ? gauche + e.Legende : e.X + e.Legende;
      if (gauche < p.X || droite > p.X + p.L)
        defauts.push_back("caption past its parent's side: " + decrire(e) + " in " + decrire(p));
    }
  // A label's text below its parent's bottom, which hides it (its lines
  // pushed down by a label above grown tall): a scrolling parent aside.
  for (size_t i = 0; i < AElements.size(); ++i)
    for (size_t j : enfants[i]) {
      const TElementEcran& p = AElements[i];
      const TElementEcran& e = AElements[j];
      if (e.Classe.find("Label") == std::string::npos || e.Texte.empty() || p.H <= 0 ||
          p.Classe.find("Scroll") != std::string::npos)
        continue;
      if (e.Y + e.H > p.Y + p.H)
        defauts.push_back("text past its parent's bottom: " + decrire(e) + " in " + decrire(p));
    }
  for (const std::vector<size_t>& freres : enfants)
    for (size_t a = 0; a < freres.size(); ++a)
      for (size_t b = a + 1; b < freres.size(); ++b) {
        const TElementEcran& p = AElements[freres[a]];
        const TElementEcran& q = AElements[freres[b]];
        const int l = std::min(p.X + p.L, q.X + q.L) - std::max(p.X, q.X);
        const int h = std::min(p.Y + p.H, q.Y + q.H) - std::max(p.Y, q.Y);
        if (l > 0 && h > 0 && p.L > 0 && p.H > 0 && q.L > 0 && q.H > 0 && !invisible(p) && !invisible(q))
          defauts.push_back("overlap " + std::to_string(l) + "x" + std::to_string(h) + ": " + decrire(p) + " / " +
                            decrire(q));
      }
  return defauts;
}

// A step of the tour: its name printed, the screen kept as
// <test>-<NN>-<step>.png in the build folder.
inline void EtapeTournee(const TEcranXEssai& AEcran, int& ANumero, const std::string& ANom) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  char numero[8];
  std::snprintf(numero, sizeof numero, "%02d", ++ANumero);
  const fs::path dossier = QUORLIN_TOURNEE_CAPTURES;
  fs::create_directories(dossier);
  const fs::path fichier = dossier / (std::string(test->name()) + "-" + numero + "-" + ANom + ".png");
  const bool capture = AEcran.Capturer(fichier);
  EXPECT_TRUE(capture) << fichier;
  const std::vector<TMarqueurImage> marqueurs =
      capture ? MarqueursImagesAbsentes(fichier.string()) : std::vector<TMarqueurImage>{};
  std::printf("[ tournée  ] %s.%s %s %s : %s (marqueurs d'image absente : %zu)\n", test->test_suite_name(),
              test->name(), numero, ANom.c_str(), fichier.c_str(), marqueurs.size());
  std::fflush(stdout);
  EXPECT_TRUE(marqueurs.empty()) << fichier << "\n" << DecrireMarqueurs(marqueurs);
}

// A message box shown (an error, a question, an information), whose text
// holds AMorceau; any box with an empty AMorceau.
inline std::function<bool(const TElementEcran&)> BoiteDeMessage(const std::string& AMorceau = "") {
  return [AMorceau](const TElementEcran& E) {
    return (E.Fiche == "TQLInformationNCheckBox" || E.Fiche == "TQLConfirmationNCheckBox") &&
           E.Classe == "TQLHTMLViewer" && E.Texte.find(AMorceau) != std::string::npos;
  };
}

// The lines of the console's output that name a picture it lacks.
inline std::string ImagesAbsentes(const std::string& ASortie) {
  std::string lignes;
  for (size_t debut = 0; debut < ASortie.size();) {
    size_t fin = ASortie.find('\n', debut);
    if (fin == std::string::npos) fin = ASortie.size();
    if (ASortie.compare(debut, 30, "Image absente des ressources :") == 0)
      lignes += ASortie.substr(debut, fin - debut) + "\n";
    debut = fin + 1;
  }
  return lignes;
}

class TTourneeEssai : public ::testing::Test {
protected:
  static constexpr const char* KLogin = "admin";
  static constexpr const char* KMotDePasse = "Tournee-2026-Secret";
  static constexpr const char* KBoiteConnexion = "TDlgVerificationMDP";

  void SetUp() override {
    ASSERT_FALSE(ControleurEssai::ProgrammeControleur().empty()) << "no controller to run (QUORLIN_CONTROLEUR)";
    ASSERT_FALSE(ControleurEssai::ProgrammeConsole().empty()) << "no console to run (QUORLIN_CONSOLE)";
    for (const auto& [programme, paquet] : ProgrammesEcranX())
      ASSERT_FALSE(Pairs::CheminProgramme(programme).empty())
          << programme << " is missing: install the Debian package " << paquet << " (scripts/setup.sh)";
    ASSERT_FALSE(Pairs::CheminProgramme("curl").empty()) << "curl is missing: install the Debian package curl";
    // How long each part of the setting up took, printed: the tours' time
    // should go to what they check.
    const auto debut = std::chrono::steady_clock::now();
    const auto ms = [](auto ADebut) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ADebut).count();
    };
    ASSERT_NO_FATAL_FAILURE(PreparerControleur());
    const auto controleur = ms(debut);
    FEcran = std::make_unique<TEcranXEssai>(Banc.Racine() / "ecran", GeometrieEcran());
    const auto ecran = ms(debut) - controleur;
    ASSERT_NO_FATAL_FAILURE(LancerConsole());
    std::printf("[ tournée  ] préparé en %lld ms : contrôleur %lld ms, écran %lld ms, console %lld ms\n",
                static_cast<long long>(ms(debut)), static_cast<long long>(controleur), static_cast<long long>(ecran),
                static_cast<long long>(ms(debut) - controleur - ecran));
    std::fflush(stdout);
  }
  // The X screen's pixels and depth.
  virtual std::string GeometrieEcran() const { return "1920x1080x24"; }
  // What a test sets on its X server or in the console's environment
  // before each start of the console.
  virtual void PreparerConsole() {}
  // What a test changes in the controller's settings file before its
  // second start.
  virtual void ReglerControleur(std::string& /*AReglages*/) {}
  // The dots per inch a desktop gives its programs on an X server: the
  // Xft.dpi resource, which Qt reads unless QT_FONT_DPI overrides it (the
  // test bench pins that to 96).  A test at 144 dpi sets it in
  // PreparerConsole, on a screen of KGeometrie144Dpi: the same room as the
  // usual screen, the main window's least size, 1.5 times its own, fits.
  static constexpr const char* KGeometrie144Dpi = "2880x1620x24";
  // A desktop of its own for the console, in PreparerConsole: a home folder
  // with its documents (returned) and no program that opens PDF files.
  fs::path PreparerMaisonDeLaConsole() {
    const fs::path maison = Banc.Racine() / "maison";
    fs::create_directories(maison / "Documents");
    fs::create_directories(maison / "donnees");
    FConsole->DefinirVariable("HOME", maison.string());
    for (const char* variable : {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      FConsole->DefinirVariable(variable, "");
    FConsole->DefinirVariable("XDG_DATA_DIRS", (maison / "donnees").string());
    return maison / "Documents";
  }
  void PreparerConsoleA144Dpi() {
    auto [statut, sortie] =
        FEcran->Executer("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER " + MotShell("Xft.dpi:\t144\n"));
    ASSERT_EQ(statut, 0) << sortie;
    FConsole->DefinirVariable("QT_FONT_DPI", "");
  }

  void TearDown() override {
    if (FConsole) EXPECT_EQ(ImagesAbsentes(FConsole->Sortie()), "");
    // A controller the console started outlives it: stopped here.
    for (pid_t pid : ControleursLancesParLaConsole()) {
      ::kill(pid, SIGTERM);
      TEcranXEssai::Attendre([pid] { return ::kill(pid, 0) != 0; }, 60000);
    }
    if (HasFailure()) {
      // What the programs said, for the failure's report.
      if (FConsole) std::printf("--- console ---\n%s\n", FConsole->Sortie().c_str());
      std::printf("--- contrôleur ---\n%s\n", FControleur.Texte().c_str());
    }
  }

  // The controller's first start (its folders and settings), the site
  // switched on, the second start, the first super-administrator.  Up to
  // the second start the work is the same for every tour: the first of a
  // run whose ReglerControleur changes nothing does it and keeps the
  // stopped controller's folders (ControleurPrepare); the next ones start
  // from a copy of them, on ports of their own, with their own changes
  // (ReglerControleur) made to the copy's settings.
  virtual void PreparerControleur() {
    const fs::path modele = ControleurPrepare();
    bool copie = false;
    std::string parametres;
    if (fs::exists(modele / "pret")) ASSERT_NO_FATAL_FAILURE(CopierControleurPrepare(modele, parametres, copie));
    if (!copie) {
      FControleur = Banc.Lancer(KArgumentsControleur);
      ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
      const std::string premier = FControleur.Texte();
      FDonnees = ValeurLigne(premier, "Données : ");
      parametres = ValeurLigne(premier, "Paramètres : ");
      ASSERT_FALSE(FDonnees.empty()) << premier;
      ASSERT_FALSE(parametres.empty()) << premier;
      ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
      ASSERT_EQ(ControleurEssai::TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
      // Ports of its own: other tests' controllers may hold the usual ones.
      std::string reglages = PortsPropres(Pairs::Lire(parametres));
      const std::string communs = reglages;
      ReglerControleur(reglages);
      Pairs::Ecrire(parametres, reglages);
      FPortSite = Pairs::PortLibre();
      auto [statut, sortie] = ExecuterCommande("python3 " + MotShell(Source("scripts/activer-site-https.py")) + " " +
                                               MotShell(parametres) + " --port " + std::to_string(FPortSite));
      ASSERT_EQ(statut, 0) << sortie;
      if (reglages == communs && !fs::exists(modele / "pret"))
        ASSERT_NO_FATAL_FAILURE(GarderControleurPrepare(modele, parametres));
    }
    Banc.OublierNotifications();
    FControleur = Banc.Lancer(KArgumentsControleur);
    ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
    auto [statut, sortie] =
        ExecuterCommande("QUORLIN_DONNEES=" + MotShell(FDonnees) + " QUORLIN_MOT_DE_PASSE=" + MotShell(KMotDePasse) +
                 " bash " + MotShell(Source("scripts/premier-super-administrateur.sh")) + " --url " +
                 MotShell(UrlSite()) + " " + KLogin);
    ASSERT_EQ(statut, 0) << sortie << FControleur.Texte();
  }

  // The settings' TCP and UDP ports replaced by free ones.
  static std::string PortsPropres(std::string AReglages) {
    AReglages = std::regex_replace(AReglages, std::regex("<PortTCP>\\d+</PortTCP>"),
                                   "<PortTCP>" + std::to_string(Pairs::PortLibre()) + "</PortTCP>");
    return std::regex_replace(AReglages, std::regex("<PortUdp>\\d+</PortUdp>"),
                              "<PortUdp>" + std::to_string(Pairs::PortLibre()) + "</PortUdp>");
  }
  // How the tours start the controller.
  static inline const std::vector<std::string> KArgumentsControleur = {"-svc"};
  // The folder of the prepared controller: below the build folder, one per
  // set of what the first start and the preparation read, so that a change
  // of any of them prepares it again.  Its name's first part stands for the
  // build: the controller program (its path, size and time) and the files
  // beside it that it reads (named after it: its distribution, languages
  // and resources); its second part for the rest: the program's arguments,
  // the environment it inherits (the bench's own folders are set over it),
  // the account it runs as, and the preparing scripts.
  static fs::path ControleurPrepare() {
    const fs::path programme = ControleurEssai::ProgrammeControleur();
    std::error_code erreur;
    std::string construction = programme.string() + "|" + std::to_string(fs::file_size(programme, erreur)) + "|" +
                               std::to_string(fs::last_write_time(programme, erreur).time_since_epoch().count());
    std::vector<fs::path> aCote;
    for (const fs::directory_entry& f : fs::directory_iterator(programme.parent_path(), erreur))
      if (f.path().filename().string().rfind(programme.filename().string() + ".", 0) == 0 && f.is_regular_file(erreur))
        aCote.push_back(f.path());
    std::sort(aCote.begin(), aCote.end());
    for (const fs::path& f : aCote) construction += "|" + f.filename().string() + "|" + Pairs::Lire(f);
    std::string reste;
    for (const std::string& a : KArgumentsControleur) reste += "|" + a;
    std::vector<std::string> environnement;
    for (char** v = environ; v && *v; ++v) environnement.emplace_back(*v);
    std::sort(environnement.begin(), environnement.end());
    for (const std::string& v : environnement) reste += "|" + v;
    reste += "|" + std::to_string(::geteuid()) + "|" + std::to_string(::getegid());
    for (const char* script : {"scripts/activer-site-https.py", "scripts/premier-super-administrateur.sh"})
      reste += "|" + Pairs::Lire(Source(script));
    reste += std::string("|") + KLogin + "|" + KMotDePasse;
    return fs::path(QUORLIN_TOURNEE_CAPTURES).parent_path() / "tour-controleur" /
           (std::to_string(std::hash<std::string>{}(construction)) + "-" + std::to_string(std::hash<std::string>{}(reste)));
  }
  // The stopped controller's folders (state, certificates) kept in AModele
  // with the paths of its data and settings (AParametres).  Kept only when
  // none of its files names the bench's own folder (a copy elsewhere would
  // point back there), its logs apart: they tell what was done, where.
  void GarderControleurPrepare(const fs::path& AModele, const std::string& AParametres) {
    const bool certificats = fs::exists(Banc.Certificats());
    auto [statut, sortie] = ExecuterCommande(
        "grep -rlF --exclude-dir=Journaux " + MotShell(Banc.Racine().string()) + " " + MotShell(Banc.Etat().string()) +
        (certificats ? " " + MotShell(Banc.Certificats().string()) : std::string()));
    if (statut != 1) return;
    const fs::path temporaire = AModele.string() + ".preparation-" + std::to_string(::getpid());
    std::error_code erreur;
    // The copies of former builds removed; not this build's, which tours
    // running beside this one may be copying or making (another
    // environment's, another script's).
    const std::string construction = AModele.filename().string().substr(0, AModele.filename().string().find('-') + 1);
    for (const fs::directory_entry& d : fs::directory_iterator(AModele.parent_path(), erreur))
      if (d.path().filename().string().rfind(construction, 0) != 0) fs::remove_all(d.path(), erreur);
    fs::create_directories(temporaire);
    std::tie(statut, sortie) = ExecuterCommande(CopieDossiers(Banc.Racine(), temporaire, certificats));
    ASSERT_EQ(statut, 0) << sortie;
    Pairs::Ecrire(temporaire / "donnees", fs::relative(FDonnees, Banc.Racine()).string());
    Pairs::Ecrire(temporaire / "parametres", fs::relative(AParametres, Banc.Racine()).string());
    Pairs::Ecrire(temporaire / "pret", "");
    // Whole or not at all: another run may be preparing its own.
    if (::rename(temporaire.c_str(), AModele.c_str()) != 0) fs::remove_all(temporaire, erreur);
  }
  // The command that copies the controller's folders (state, certificates)
  // from below ADe to below AVers, with their modes and times.
  static std::string CopieDossiers(const fs::path& ADe, const fs::path& AVers, bool ACertificats) {
    std::string commande;
    for (const char* dossier : {"etat", "certificats"}) {
      if (std::string(dossier) == "certificats" && !ACertificats) continue;
      commande += (commande.empty() ? "" : " && ") + std::string("mkdir -p ") + MotShell((AVers / dossier).string()) +
                  " && cp -a " + MotShell((ADe / dossier).string() + "/.") + " " + MotShell((AVers / dossier).string());
    }
    return commande;
  }
  // The prepared controller's folders copied into the bench, with ports of
  // its own and the test's changes to its settings (ReglerControleur);
  // AParametres: its settings file.  ACopie true once copied.
  void CopierControleurPrepare(const fs::path& AModele, std::string& AParametres, bool& ACopie) {
    const std::string parametres = Pairs::Lire(AModele / "parametres");
    std::string reglages = PortsPropres(Pairs::Lire(AModele / parametres));
    auto [statut, sortie] =
        ExecuterCommande(CopieDossiers(AModele, Banc.Racine(), fs::exists(AModele / "certificats")));
    ASSERT_EQ(statut, 0) << sortie;
    // Written as the controller writes it on its start line, ending by "/".
    FDonnees = (Banc.Racine() / Pairs::Lire(AModele / "donnees") / "").string();
    FPortSite = Pairs::PortLibre();
    // The site's port, the one PORTTCP of its element.
    const size_t site = reglages.find("<PARAMETRESSERVICEWEBADMIN");
    const size_t debut = reglages.find("<PORTTCP>", site);
    const size_t fin = reglages.find("</PORTTCP>", debut);
    ASSERT_TRUE(site != std::string::npos && debut != std::string::npos && fin != std::string::npos) << reglages;
    reglages.replace(debut + 9, fin - debut - 9, std::to_string(FPortSite));
    ASSERT_NO_FATAL_FAILURE(ReglerControleur(reglages));
    AParametres = (Banc.Racine() / parametres).string();
    Pairs::Ecrire(AParametres, reglages);
    ACopie = true;
  }

  // The console by the README's command, on the test's screen; with the
  // folders of ABanc when given (another machine's console), else of the
  // machine it runs on (the desktop's once it is a remote one).
  void LancerConsole(const ControleurEssai::TBancControleur* ABanc = nullptr) {
    if (FConsole) EXPECT_EQ(ImagesAbsentes(FConsole->Sortie()), "");
    FConsole = std::make_unique<ControleurEssai::TBancConsole>(ABanc ? *ABanc : FPoste ? *FPoste : Banc);
    FConsole->DefinirAffichage(FEcran->Affichage(), FEcran->BusSession());
    FConsole->DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
    // A machine with no locale but C: the console speaks its own language
    // all the same.
    FConsole->DefinirVariable("LANG", "C.UTF-8");
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
      FConsole->DefinirVariable(variable, "");
    // As a developer runs it: a picture it lacks is named on its output.
    FConsole->DefinirVariable("QL_ENVIRONNEMENT", "development");
    ASSERT_NO_FATAL_FAILURE(PreparerConsole());
    ASSERT_TRUE(FConsole->Lancer());
    ASSERT_TRUE(FConsole->AttendreEtat([](const std::string& E) { return E.find(" visible\n") != std::string::npos; },
                                       120000))
        << FConsole->Sortie();
  }

  // The console of another machine, the administrator's desktop, where no
  // controller ever ran: started as the README starts it, with no argument,
  // on folders of its own (not the controller's); its first start opens the
  // remote administration, shown on the X screen with the keyboard before
  // anything is clicked.
  void FaireConsoleADistance() {
    ::kill(FConsole->Pid(), SIGTERM);
    FConsole->AttendreFin(60000);
    FPoste = std::make_unique<ControleurEssai::TBancControleur>();
    ASSERT_NO_FATAL_FAILURE(LancerConsole(FPoste.get()));
    ASSERT_TRUE(TEcranXEssai::Attendre(
        [&] { return FEcran->FenetreFocus().find("Administration à distance") != std::string::npos; }, 60000))
        << FEcran->FenetreFocus() << FConsole->Sortie();
  }
  // The folders of the console's machine: the desktop's once the console
  // is a remote one, the controller's before.
  fs::path RacineConsole() const { return FPoste ? FPoste->Racine() : Banc.Racine(); }

  // --- The screen ---------------------------------------------------------------------------

  ControleurEssai::TBancConsole& Console() { return *FConsole; }
  TEcranXEssai& Ecran() { return *FEcran; }

  std::vector<TElementEcran> LireEcran() { return AnalyserEcran(FConsole->Ecran()); }
  // The seam's screen once it holds still: two readings alike.
  std::string EcranStable() {
    std::string avant, apres = FConsole->Ecran();
    TEcranXEssai::Attendre([&] {
      avant = apres;
      apres = FConsole->Ecran();
      return avant == apres;
    }, 10000);
    return apres;
  }
  // The first element AChoisi picks on the screen now.
  std::optional<TElementEcran> Chercher(const std::function<bool(const TElementEcran&)>& AChoisi) {
    for (const TElementEcran& e : LireEcran())
      if (AChoisi(e)) return e;
    return std::nullopt;
  }
  // The caption of the shown form of that class ("" when none): a message
  // box's says its kind ("Erreur - …", "Information - …").
  std::string TitreFiche(const std::string& AFiche) {
    const std::optional<TElementEcran> fiche =
        Chercher([&](const TElementEcran& E) { return E.Fiche == AFiche && E.Profondeur == 0; });
    return fiche ? fiche->Texte : "";
  }
  // The control of that name (or class) in the form of that class shown.
  std::optional<TElementEcran> Controle(const std::string& AFiche, const std::string& ANom) {
    return Chercher([&](const TElementEcran& E) {
      return E.Fiche == AFiche && E.Profondeur > 0 && (E.Nom == ANom || (E.Nom.empty() && E.Classe == ANom));
    });
  }
  // The element AChoisi picks, once it shows within ADelaiMs.
  std::optional<TElementEcran> Attendre(const std::function<bool(const TElementEcran&)>& AChoisi,
                                        int ADelaiMs = 60000) {
    std::optional<TElementEcran> trouve;
    TEcranXEssai::Attendre([&] { return (trouve = Chercher(AChoisi)).has_value(); }, ADelaiMs);
    return trouve;
  }
  std::optional<TElementEcran> AttendreControle(const std::string& AFiche, const std::string& ANom,
                                                int ADelaiMs = 60000) {
    std::optional<TElementEcran> trouve;
    TEcranXEssai::Attendre([&] { return (trouve = Controle(AFiche, ANom)).has_value(); }, ADelaiMs);
    return trouve;
  }
  // Logged in, the first page drawn with its content: the ruvuvere servers'
  // list, empty here, says so (the page fills once its list is read from
  // the controller, after the login).
  void AttendrePageDesRuvuveres() {
    EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte.rfind("La création et la gestion des ruvuveres peuvent aussi", 0) == 0; }, 30000))
        << "the page of the ruvuvere servers stays empty\n" << Console().Ecran();
  }
  // The main window's padlock at the right end of its strip, the support
  // button just left of it, as in every mode and state.
  bool AttendreCadenasADroite(int ADelaiMs = 60000) {
    return TEcranXEssai::Attendre([this] {
      const std::optional<TElementEcran> verrou = Controle("TFormePrincipaleAdminServeur", "BtnVerrou");
      const std::optional<TElementEcran> assistance =
          Controle("TFormePrincipaleAdminServeur", "BtnAssistanceAdminConnexionSrvEcranPri");
      if (!verrou || !assistance || verrou->L <= 0) return false;
      const int ecart = verrou->X - (assistance->X + assistance->L);
      return ecart >= 0 && ecart < assistance->H;
    }, ADelaiMs);
  }
  bool FicheMontree(const std::string& AFiche) {
    return Chercher([&](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == AFiche; }).has_value();
  }
  bool AttendreFiche(const std::string& AFiche, bool AMontree = true, int ADelaiMs = 60000) {
    return TEcranXEssai::Attendre([&] { return FicheMontree(AFiche) == AMontree; }, ADelaiMs);
  }
  // A left click in the middle of the element, as a person aims.
  bool Cliquer(const TElementEcran& AElement, int AClics = 1) {
    return FEcran->Cliquer(AElement.CentreX(), AElement.CentreY(), 1, AClics);
  }
  // The console's state line (its entity locked or not, its forms shown).
  std::string Etat() { return FConsole->Etat(); }
  bool AttendreEtat(const std::string& AMorceau, bool APresent = true, int ADelaiMs = 60000) {
    return FConsole->AttendreEtat(
        [&](const std::string& E) { return (E.find(AMorceau) != std::string::npos) == APresent; }, ADelaiMs);
  }

  // A step of the tour: its name printed, the screen kept.
  void Etape(const std::string& ANom) { EtapeTournee(*FEcran, FEtape, ANom); }

  // --- What a person does ---------------------------------------------------------------------

  // Logs in through the login box shown: a click in the login field, the
  // login typed, Enter (the focus goes to the password), the password
  // typed, Enter (it validates).  A box that shows the login already (the
  // last one typed) has the focus in the password: only that is typed.
  void SeConnecter(const std::string& ALogin = KLogin, const std::string& AMotDePasse = KMotDePasse) {
    const std::optional<TElementEcran> login = AttendreControle(KBoiteConnexion, "PUserName", 120000);
    ASSERT_TRUE(login) << FConsole->Ecran() << FConsole->Sortie();
    // Keys that come while the console's start-up work has its windows
    // disabled are dropped, as a person's are: what did not show is typed
    // again, as a person would.
    const auto focusMotDePasse = [this](int ADelaiMs) {
      return Attendre([](const TElementEcran& E) { return E.Nom == "EditMotDePasse" && E.Focus; }, ADelaiMs);
    };
    if (login->Texte != ALogin) {
      for (int essai = 0;; ++essai) {
        ASSERT_TRUE(Cliquer(*login));
        ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "PUserName" && E.Focus; }))
            << FConsole->Ecran();
        ASSERT_TRUE(FEcran->Touches("ctrl+a BackSpace"));
        ASSERT_TRUE(FEcran->Taper(ALogin));
        if (Attendre([&](const TElementEcran& E) { return E.Nom == "PUserName" && E.Texte == ALogin; }, 5000)) break;
        std::printf("[ tournée  ] identifiant tapé à nouveau (l'écran montre un autre texte)\n");
        ASSERT_LT(essai, 2) << "the login typed does not show\n" << FConsole->Ecran();
      }
      for (int essai = 0;; ++essai) {
        ASSERT_TRUE(FEcran->Touches("Return"));
        if (focusMotDePasse(20000)) break;
        ASSERT_LT(essai, 1) << "Enter in the login field gives the focus to the password\n" << FConsole->Ecran();
      }
    } else {
      ASSERT_TRUE(Cliquer(*Controle(KBoiteConnexion, "EditMotDePasse")));
      ASSERT_TRUE(focusMotDePasse(60000)) << "a click on the password field gives it the focus\n" << FConsole->Ecran();
    }
    // The password looked at before Enter, as the login, by its length
    // (the seam never tells its letters): what did not show is typed again,
    // in the emptied field.
    for (int essai = 0;; ++essai) {
      ASSERT_TRUE(FEcran->Taper(AMotDePasse));
      if (Attendre([&](const TElementEcran& E) { return E.Nom == "EditMotDePasse" && E.Texte == Masque(AMotDePasse); },
                   5000))
        break;
      std::printf("[ tournée  ] mot de passe tapé à nouveau (le champ montre un autre texte)\n");
      ASSERT_LT(essai, 2) << "the password typed does not show\n" << FConsole->Ecran();
      const std::optional<TElementEcran> champ = Controle(KBoiteConnexion, "EditMotDePasse");
      ASSERT_TRUE(champ) << FConsole->Ecran();
      ASSERT_TRUE(Cliquer(*champ));
      ASSERT_TRUE(focusMotDePasse(20000)) << FConsole->Ecran();
      ASSERT_TRUE(FEcran->Touches("ctrl+a BackSpace"));
    }
    ASSERT_TRUE(FEcran->Touches("Return"));
  }

  // The box of that form closed by its "Fermer".
  void FermerBoite(const std::string& AFiche) {
    const std::optional<TElementEcran> fermer =
        Attendre([&](const TElementEcran& E) { return E.Fiche == AFiche && E.Texte == "&Fermer"; });
    ASSERT_TRUE(fermer) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*fermer));
    ASSERT_TRUE(AttendreFiche(AFiche, false, 10000)) << FConsole->Ecran();
  }

  // The users' page shown by a click on its tab, once its list shows the
  // super-administrator.
  void OuvrirPageUtilisateurs() {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage("Utilisateurs du réseau"));
    ASSERT_TRUE(AttendreCellule(KLogin)) << FConsole->Ecran();
  }
  // A click on the page's name in the pages' bar.
  void OuvrirPage(const std::string& APage) {
    const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) { return E.Texte == APage; });
    ASSERT_TRUE(onglet) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*onglet));
  }
  // Logged in, the users' page shown, a click on its button of that name.
  void CliquerSurLaPageUtilisateurs(const std::string& ABouton) {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
    const std::optional<TElementEcran> bouton = AttendreControle("TFormePrincipaleAdminServeur", ABouton);
    ASSERT_TRUE(bouton) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*bouton));
  }
  // The users' page's text import opened on that file: its button, the
  // path typed in the file chooser, Enter.
  void OuvrirImportTexte(const fs::path& AFichier) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
    const std::optional<TElementEcran> importer = AttendreControle("TFormePrincipaleAdminServeur", "BtnImportAscii");
    ASSERT_TRUE(importer) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*importer));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "QFileDialog"; }))
        << FConsole->Ecran();
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return FEcran->FenetreFocus() == "Choisissez le fichier à importer"; }))
        << FEcran->FenetreFocus();
    ASSERT_TRUE(FEcran->Taper(AFichier.string()));
    ASSERT_TRUE(FEcran->Touches("Return"));
  }
  // A CSV file of ten pupils under its header line "Nom;Prénom;Identifiant":
  // "Élève<i>;Prénom<i>;eleve<i>".
  static void EcrireDixEleves(const fs::path& AFichier) {
    std::string texte = "Nom;Prénom;Identifiant\n";
    for (int i = 1; i <= 10; ++i)
      texte += "Élève" + std::to_string(i) + ";Prénom" + std::to_string(i) + ";eleve" + std::to_string(i) + "\n";
    Pairs::Ecrire(AFichier, texte);
  }
  // The text import window shown on the ten pupils' file: each column given
  // its field from the menu of its header, the header line left out, then
  // "Importer".
  void AssocierEtImporterDixEleves() {
    const std::string fiche = "TFicheImportAsciiUtilisateurVN";
    ASSERT_TRUE(AttendreCellule("eleve10")) << FConsole->Ecran();
    Etape("fichier-lu");
    const std::pair<const char*, const char*> champs[] = {
        {"0,0", "Nom"}, {"1,0", "Prénom"}, {"2,0", "Identifiant de connexion"}};
    for (const auto& [celluleEntete, champEntete] : champs) {
      const std::string cellule = celluleEntete, champ = champEntete;
      const std::optional<TElementEcran> entete = Attendre([&](const TElementEcran& E) {
        return E.Fiche == fiche && E.Classe == "cellule" && E.Nom == cellule;
      });
      ASSERT_TRUE(entete) << FConsole->Ecran();
      ASSERT_TRUE(Cliquer(*entete));
      const std::optional<TElementEcran> ligne = Attendre(
          [&](const TElementEcran& E) { return E.Classe == "element" && E.Texte.find(champ) != std::string::npos; },
          10000);
      ASSERT_TRUE(ligne) << champ << "\n" << FConsole->Ecran();
      ASSERT_TRUE(Cliquer(*ligne));
      ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
        return E.Fiche == fiche && E.Classe == "cellule" && E.Nom == cellule && E.Texte.find(champ) != std::string::npos;
      })) << champ << "\n" << FConsole->Ecran();
    }
    // The header line left out (the box ticks it by default).
    const std::optional<TElementEcran> premiere = AttendreControle(fiche, "CBChampsPremiereLigne");
    ASSERT_TRUE(premiere) << FConsole->Ecran();
    if (!premiere->Coche) ASSERT_TRUE(Cliquer(*premiere));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "CBChampsPremiereLigne" && E.Coche; }))
        << FConsole->Ecran();
    Etape("champs-associes");
    const std::optional<TElementEcran> lancer = AttendreControle(fiche, "BtnImporter");
    ASSERT_TRUE(lancer) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*lancer));
  }
  // The logins of the ten pupils the controller lacks with their names (its
  // SOAP answers), and how many users it holds.
  std::vector<std::string> ElevesManquantsSoap(size_t& AUtilisateurs) {
    const std::string liste = Soap("GestionUtilisateurs", "GetListeUtilisateurs");
    static const std::regex ident(">(\\d+)<");
    std::string tous;
    AUtilisateurs = 0;
    for (std::sregex_iterator it(liste.begin(), liste.end(), ident), fin; it != fin; ++it, ++AUtilisateurs)
      tous += InfosUtilisateurSoap(uint32_t(std::stoul((*it)[1])));
    std::vector<std::string> manquants;
    for (int i = 1; i <= 10; ++i) {
      const std::string n = std::to_string(i);
      if (tous.find("<tns:IDConnexion>eleve" + n + "</") == std::string::npos ||
          tous.find("<tns:Nom>Élève" + n + "</") == std::string::npos ||
          tous.find("<tns:Prenom>Prénom" + n + "</") == std::string::npos)
        manquants.push_back("eleve" + n);
    }
    return manquants;
  }
  // The cell of the users' list that shows ATexte, once it does.
  std::optional<TElementEcran> AttendreCellule(const std::string& ATexte, int ADelaiMs = 60000) {
    return Attendre([&](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == ATexte; }, ADelaiMs);
  }
  // The delegations' page shown by its tab, then the creation button of
  // that protocol's row ("Protocole CAS"…): the plus drawn left of its
  // caption.
  void CliquerAjoutDelegation(const std::string& AProtocole) {
    const std::optional<TElementEcran> onglet =
        Attendre([](const TElementEcran& E) { return E.Texte == "Déléguer l'authentification"; });
    ASSERT_TRUE(onglet) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*onglet));
    const std::optional<TElementEcran> ligne =
        Attendre([&](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == AProtocole; });
    ASSERT_TRUE(ligne) << FConsole->Ecran();
    ASSERT_TRUE(FEcran->Cliquer(ligne->X + 26, ligne->CentreY()));
  }
  // Remote administration switched on from its page: the page shown by its
  // tab, its box ticked, once the box shows it.
  void ActiverAdministrationADistance() {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage("Administration à distance"));
    const std::optional<TElementEcran> autoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
    ASSERT_TRUE(autoriser) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*autoriser));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && E.Coche; }))
        << FConsole->Ecran();
  }
  // On that page, the creation row of its blocks' list (under the list's
  // title) clicked.
  void CliquerAjoutBlocIp() {
    const std::optional<TElementEcran> titre = AttendreCellule("Bloc d'adresses IP");
    ASSERT_TRUE(titre) << FConsole->Ecran();
    const std::optional<TElementEcran> ajouter = Attendre([&](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Nom == "0,1" && E.X == titre->X && E.Y > titre->Y;
    });
    ASSERT_TRUE(ajouter) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*ajouter));
  }
  // The users' list's context menu opened on the row whose cell shows
  // ACellule (a click selects it, a right click opens the menu), then its
  // lines clicked in order, each once it shows.
  void CommandeDeLaLigne(const std::string& ACellule, const std::vector<std::string>& ALignes) {
    const std::optional<TElementEcran> ligne = AttendreCellule(ACellule);
    ASSERT_TRUE(ligne) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*ligne));
    ASSERT_TRUE(FEcran->Cliquer(ligne->CentreX(), ligne->CentreY(), 3));
    ASSERT_NO_FATAL_FAILURE(CliquerLignes(ALignes));
  }
  // The users' list's context menu opened on the row whose cell shows
  // ACellule: its line ALigne greyed, and the hint the pointer over it
  // brings holds AMorceau (the reason it is refused).
  void LigneGriseeDitPourquoi(const std::string& ACellule, const std::string& ALigne, const std::string& AMorceau) {
    ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne(ACellule, {}));
    const std::optional<TElementEcran> ligne =
        Attendre([&](const TElementEcran& E) { return E.Classe == "element" && E.Texte == ALigne; }, 10000);
    ASSERT_TRUE(ligne) << FConsole->Ecran();
    EXPECT_FALSE(ligne->Actif) << FConsole->Ecran();
    ASSERT_TRUE(FEcran->Deplacer(ligne->CentreX() - 10, ligne->CentreY()));
    ASSERT_TRUE(FEcran->Deplacer(ligne->CentreX(), ligne->CentreY()));
    EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
      return E.Fiche == "bulle" && E.Texte.find(AMorceau) != std::string::npos;
    }, 20000)) << FConsole->Ecran();
  }
  // A menu's lines clicked in order, each once it shows.
  void CliquerLignes(const std::vector<std::string>& ALignes) {
    for (const std::string& texte : ALignes) {
      const std::optional<TElementEcran> e =
          Attendre([&](const TElementEcran& E) { return E.Classe == "element" && E.Texte == texte; }, 10000);
      ASSERT_TRUE(e) << texte << "\n" << FConsole->Ecran();
      ASSERT_TRUE(Cliquer(*e));
    }
  }
  // A user created as a person does it in the users' list shown: a click
  // on the "Nouveau" row (the row under the titles) opens the login's
  // input; the login, the name and the first name typed, each ended by
  // Enter; the next row's input that follows is left by Escape, and the
  // list shows the login.
  void CreerParLaLigneNouveau(const std::string& ALogin, const std::string& ANom, const std::string& APrenom) {
    const std::optional<TElementEcran> nouveau = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "cellule" && E.Nom == "1,1";
    });
    ASSERT_TRUE(nouveau) << FConsole->Ecran();
    Etape("ligne-nouveau");
    ASSERT_TRUE(Cliquer(*nouveau));
    const auto saisie = [](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; };
    int colonne = -1;
    for (const std::string& valeur : {ALogin, ANom, APrenom}) {
      // Each column's input opens right of the last one.
      std::optional<TElementEcran> champ;
      ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Chercher(saisie)) && champ->X > colonne; }))
          << valeur << "\n" << FConsole->Ecran();
      colonne = champ->X;
      ASSERT_TRUE(FEcran->Taper(valeur));
      Etape("saisie-" + valeur);
      ASSERT_TRUE(FEcran->Touches("Return"));
    }
    // Created: the input starts again at the login of a new row.
    std::optional<TElementEcran> suivant;
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (suivant = Chercher(saisie)) && suivant->X < colonne; }))
        << FConsole->Ecran();
    ASSERT_TRUE(FEcran->Touches("Escape"));
    EXPECT_TRUE(AttendreCellule(ALogin)) << FConsole->Ecran();
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(saisie); }, 10000)) << "Escape ends the input\n"
                                                                                << FConsole->Ecran();
  }
  // A name changed in the users' list shown, as a person does it: a double
  // click on the cell, the name typed over it, Enter; the list shows it.
  // AVerifier false: the list's answer is left to the caller.
  void ModifierNomDansLaListe(const std::string& AAncien, const std::string& ANouveau, bool AVerifier = true) {
    const std::optional<TElementEcran> nom = AttendreCellule(AAncien);
    ASSERT_TRUE(nom) << FConsole->Ecran();
    Etape("liste");
    ASSERT_TRUE(Cliquer(*nom, 2));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; }))
        << FConsole->Ecran();
    ASSERT_TRUE(FEcran->Touches("ctrl+a"));
    ASSERT_TRUE(FEcran->Taper(ANouveau));
    Etape("nom-tape");
    ASSERT_TRUE(FEcran->Touches("Return"));
    if (AVerifier) EXPECT_TRUE(AttendreCellule(ANouveau)) << FConsole->Ecran();
  }
  // The reset asked from the list's menu on the row whose cell shows
  // ACellule and confirmed: AMessage, the text of the window that hands
  // the new password over.
  void DemanderReinitialisationDuMotDePasse(const std::string& ACellule, std::optional<TElementEcran>& AMessage) {
    ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne(ACellule, {"Modifier", "Réinitialiser le mot de passe..."}));
    const std::optional<TElementEcran> question = Attendre([](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("publiposter") != std::string::npos;
    });
    ASSERT_TRUE(question) << FConsole->Ecran();
    const std::optional<TElementEcran> oui =
        Attendre([&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Oui"; });
    ASSERT_TRUE(oui) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*oui));
    AMessage = Attendre([](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("Le mot de passe a bien été réinitialisé") != std::string::npos;
    });
    ASSERT_TRUE(AMessage) << FConsole->Ecran();
  }
  // A password reset from the list's menu on the row whose cell shows
  // ACellule, confirmed; the window that hands it over names its user
  // ("Paul Morel (p.morel)") and shows it, its "Copier" puts it on the
  // clipboard, its "Fermer" closes it.  AMotDePasse: what the clipboard
  // holds, once it is what the window showed.
  void ReinitialiserLeMotDePasse(const std::string& ACellule, const std::string& AUtilisateur,
                                 std::string& AMotDePasse) {
    std::optional<TElementEcran> message;
    ASSERT_NO_FATAL_FAILURE(DemanderReinitialisationDuMotDePasse(ACellule, message));
    const std::string entete = "Mot de passe de " + AUtilisateur + " : ";
    const size_t p = message->Texte.find(entete);
    ASSERT_NE(p, std::string::npos) << message->Texte;
    // The password after its user's names, as the screen shows it.
    const size_t debut = p + entete.size();
    const std::string montre =
        message->Texte.substr(debut, message->Texte.find_first_of(" \t\r\n", debut) - debut);
    ASSERT_FALSE(montre.empty()) << message->Texte;
    Etape("nouveau-mot-de-passe");
    const std::optional<TElementEcran> copier = Attendre([&](const TElementEcran& E) {
      return E.Fiche == message->Fiche && E.Classe == "champ" && E.Nom == "BtnCopie";
    });
    ASSERT_TRUE(copier) << FConsole->Ecran();
    const auto ditCopie = [&](const TElementEcran& E) {
      return E.Fiche == message->Fiche && E.Texte.rfind("Mot de passe copié dans le presse-papiers", 0) == 0;
    };
    EXPECT_FALSE(Chercher(ditCopie)) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*copier));
    // The window says the copy is made.
    EXPECT_TRUE(Attendre(ditCopie, 10000)) << FConsole->Ecran();
    std::string copie;
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !(copie = FEcran->PressePapiers()).empty(); }, 10000))
        << "Copier puts the password on the clipboard\n" << FConsole->Ecran();
    ASSERT_EQ(copie, montre);
    // The keyboard back on "Fermer", framed: Enter closes the box.
    const std::optional<TElementEcran> fermer = Attendre(
        [&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Texte == "&Fermer" && E.Focus; }, 10000);
    EXPECT_TRUE(fermer) << FConsole->Ecran();
    EcranStable();
    Etape("mot-de-passe-copie");
    if (fermer) {
      ASSERT_TRUE(FEcran->Touches("Return"));
    } else {
      const std::optional<TElementEcran> bouton =
          Attendre([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Texte == "&Fermer"; });
      ASSERT_TRUE(bouton) << FConsole->Ecran();
      ASSERT_TRUE(Cliquer(*bouton));
    }
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher([&](const TElementEcran& E) {
                                                  return E.Classe == "TQLHTMLViewer" && E.Texte == message->Texte;
                                                }); }))
        << FConsole->Ecran();
    AMotDePasse = copie;
  }
  // The user of the row whose cell shows ACellule deleted by the list's
  // "Supprimer la sélection", its question, which names him (AUtilisateur:
  // "Claire Bernard (c.bernard)"), answered "Oui": the row leaves the list.
  void SupprimerLaLigne(const std::string& ACellule, const std::string& AUtilisateur) {
    ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne(ACellule, {"Supprimer la sélection"}));
    const std::optional<TElementEcran> question = Attendre([&](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" &&
             E.Texte.find("Voulez-vous vraiment supprimer l'utilisateur " + AUtilisateur + " ?") != std::string::npos;
    });
    ASSERT_TRUE(question) << FConsole->Ecran();
    Etape("suppression-demandee");
    const std::optional<TElementEcran> oui =
        Attendre([&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Oui"; });
    ASSERT_TRUE(oui) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*oui));
    EXPECT_TRUE(TEcranXEssai::Attendre([&] {
      return !Chercher([&](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == ACellule; });
    })) << FConsole->Ecran();
  }
  // The journal's page shown by its tab, once its list shows its titles:
  // the level column's title cell.
  std::optional<TElementEcran> OuvrirPageJournal() {
    const std::optional<TElementEcran> onglet =
        Attendre([](const TElementEcran& E) { return E.Texte == "Journal des opérations"; });
    if (!onglet || !Cliquer(*onglet)) return std::nullopt;
    return Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Niv."; });
  }
  // From the connection dialog shown, its search opened and pointed at
  // the UDP port APortUdp: the port typed over the search's own, then Tab,
  // and the search starts again there.
  void ChercherSurLePortUdp(const std::string& APortUdp) {
    const std::optional<TElementEcran> chercher = AttendreControle("TFicheSaisieConnexionClient", "BtnRechercherServeurUDP");
    ASSERT_TRUE(chercher) << FConsole->Ecran();
    Etape("parametres-de-connexion");
    ASSERT_TRUE(Cliquer(*chercher));
    const std::optional<TElementEcran> port = AttendreControle("TFicheRechercheServeurParUDP", "EditPortUDP");
    ASSERT_TRUE(port) << FConsole->Ecran() << FConsole->Sortie();
    ASSERT_TRUE(Cliquer(*port));
    ASSERT_TRUE(FEcran->Touches("ctrl+a BackSpace"));
    ASSERT_TRUE(FEcran->Taper(APortUdp));
    ASSERT_TRUE(FEcran->Touches("Tab"));
  }
  // The search's row ALigne clicked, then "Sélectionner" once it may be
  // pressed: the search closes, the connection dialog it filled stays.
  void SelectionnerDansLaRecherche(const TElementEcran& ALigne) {
    ASSERT_TRUE(Cliquer(ALigne));
    const std::optional<TElementEcran> selectionner = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFicheRechercheServeurParUDP" && E.Texte == "Sélectionner" && E.Actif;
    }, 10000);
    ASSERT_TRUE(selectionner) << "a controller of this version may be chosen\n" << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*selectionner));
    ASSERT_TRUE(AttendreFiche("TFicheRechercheServeurParUDP", false, 10000)) << FConsole->Ecran();
  }
  // The text of that field of the connection dialog, once it shows AAttendu
  // (within 10 s): what it shows then.
  std::string ChampConnexion(const std::string& AChamp, const std::string& AAttendu) {
    std::optional<TElementEcran> champ;
    TEcranXEssai::Attendre([&] {
      return (champ = Controle("TFicheSaisieConnexionClient", AChamp)) && champ->Texte == AAttendu;
    }, 10000);
    return champ ? champ->Texte : std::string("(no field " + AChamp + ")");
  }
  // The connection dialog's "Valider" clicked once it may be: the dialog
  // closes.
  void ValiderLaConnexion() {
    const std::optional<TElementEcran> valider = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFicheSaisieConnexionClient" && E.Nom == "BtnValider" && E.Actif;
    }, 10000);
    ASSERT_TRUE(valider) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*valider));
    ASSERT_TRUE(AttendreFiche("TFicheSaisieConnexionClient", false, 10000)) << FConsole->Ecran();
  }
  // A menu of the main window's bar ("Fichier"…) opened, then its lines
  // clicked in order.
  void CommandeDuMenu(const std::string& AMenu, const std::vector<std::string>& ALignes) {
    const std::optional<TElementEcran> menu =
        Attendre([&](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == AMenu; });
    ASSERT_TRUE(menu) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*menu));
    ASSERT_NO_FATAL_FAILURE(CliquerLignes(ALignes));
  }
  // The controller stopped from the "Fichier" menu, its question answered
  // "Oui": it ends.
  void ArreterLeControleurParLeMenu() {
    ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Arrêter l'application Contrôleur Varnelle"}));
    const std::optional<TElementEcran> question = Attendre(BoiteDeMessage("Voulez-vous vraiment arrêter l'application"));
    ASSERT_TRUE(question) << FConsole->Ecran();
    const std::optional<TElementEcran> oui =
        Attendre([&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Oui"; });
    ASSERT_TRUE(oui) << FConsole->Ecran();
    ASSERT_TRUE(Cliquer(*oui));
    ASSERT_EQ(ControleurEssai::TBancControleur::AttendreFin(FControleur, 60000), 0) << FControleur.Texte();
  }
  // Letters typed into the focused field for ADureeMs, a few at a time, one
  // key every ADelaiMs (xdotool's delay): what was typed.
  std::string TaperPendant(int ADureeMs, int ADelaiMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADureeMs);
    std::string tape;
    for (int i = 0; std::chrono::steady_clock::now() < fin; ++i) {
      std::string morceau;
      for (int j = 0; j < 4; ++j) morceau += char('a' + (i * 4 + j) % 26);
      if (!FEcran->Taper(morceau, ADelaiMs)) break;
      tape += morceau;
    }
    return tape;
  }

  // --- The controller -------------------------------------------------------------------------

  // The controllers of this test's folders that the test did not start
  // itself (the console started them): their program, and the test's own
  // state folder in their environment.
  std::vector<pid_t> ControleursLancesParLaConsole() const {
    std::vector<pid_t> pids;
    const std::string programme = fs::weakly_canonical(ControleurEssai::ProgrammeControleur()).string();
    const std::string etat = "STATE_DIRECTORY=" + Banc.Etat().string();
    std::error_code e;
    for (const fs::directory_entry& d : fs::directory_iterator("/proc", e)) {
      const std::string nom = d.path().filename().string();
      if (nom.empty() || nom.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = pid_t(std::stol(nom));
      if (pid == FControleur.Pid) continue;
      std::error_code e2;
      if (fs::read_symlink(d.path() / "exe", e2).string() != programme) continue;
      const std::string environnement = Pairs::Lire(d.path() / "environ");
      for (size_t debut = 0; debut < environnement.size();) {
        const size_t fin = environnement.find('\0', debut);
        if (environnement.compare(debut, (fin == std::string::npos ? environnement.size() : fin) - debut, etat) == 0) {
          pids.push_back(pid);
          break;
        }
        if (fin == std::string::npos) break;
        debut = fin + 1;
      }
    }
    return pids;
  }

  // A user made on the controller (no function): its ident, 0 when refused.
  uint32_t CreerUtilisateurSoap(const std::string& ALogin, const std::string& ANom, const std::string& APrenom) {
    const std::string r = ElementSoap(
        Soap("GestionUtilisateurs", "CreerUtilisateur",
             "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" + ANom + "</t:ANom><t:APrenom>" + APrenom +
                 "</t:APrenom><t:AFonctions/>"),
        "return");
    return r.empty() ? 0 : uint32_t(std::stoul(r));
  }
  // A user made on the controller who may administer bases and log in to
  // the browser console: his ident ("" when refused).
  std::string CreerAdministrateurDeBaseSoap(const std::string& ALogin, const std::string& ANom,
                                            const std::string& APrenom) {
    const std::string cree = ElementSoap(
        Soap("GestionUtilisateurs", "CreerUtilisateur",
             "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" + ANom + "</t:ANom><t:APrenom>" + APrenom +
                 "</t:APrenom><t:AFonctions><t:item>FU_UtilisateurBase</t:item><t:item>FU_AdminBasePotentiel</t:item>"
                 "</t:AFonctions>"),
        "return");
    if (cree.empty()) return cree;
    const std::string acces = Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                                   "<t:AIdentUtilisateur>" + cree +
                                       "</t:AIdentUtilisateur><t:AAutoriser>true</t:AAutoriser>");
    return acces.find("Fault") == std::string::npos ? cree : std::string();
  }
  // What the controller says of that user (GetInfosUtilisateur's answer).
  std::string InfosUtilisateurSoap(uint32_t AIdent) {
    return Soap("GestionUtilisateurs", "GetInfosUtilisateur",
                "<t:AIdentUtilisateur>" + std::to_string(AIdent) + "</t:AIdentUtilisateur>");
  }

  // The ident on the controller of the user of that login, 0 when it has
  // none.
  uint32_t IdentUtilisateurSoap(const std::string& ALogin) {
    const std::string liste = Soap("GestionUtilisateurs", "GetListeUtilisateurs");
    static const std::regex ident(">(\\d+)<");
    for (std::sregex_iterator it(liste.begin(), liste.end(), ident), fin; it != fin; ++it) {
      const uint32_t u = uint32_t(std::stoul((*it)[1]));
      if (ElementSoap(InfosUtilisateurSoap(u), "IDConnexion") == ALogin) return u;
    }
    return 0;
  }

  // A SOAP 1.2 call of the controller's site, trusting only its own
  // certificate, in a session of the super-administrator of its own (as the
  // browser console opens one): the answer's body ("" when the site did not
  // answer).
  std::string Soap(const std::string& AService, const std::string& AOperation, const std::string& AParametres = "") {
    if (FSessionSoap.empty()) FSessionSoap = ElementSoap(OuvrirSessionSoap(KLogin, KMotDePasse), "IdSession");
    return AppelSoap(AService, AOperation, AParametres, FSessionSoap);
  }
  // The session a user opens with his login and password, as he logs in to
  // the browser console: the answer's body, its IdSession when he may.
  std::string OuvrirSessionSoap(const std::string& ALogin, const std::string& AMotDePasse) {
    return AppelSoap("GestionUtilisateurs", "VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
                     "<t:ALoginChiffre>" + Quorlin::U8(Quorlin::TypeLoginOffusque::Create(Quorlin::U(ALogin)).GetHexa()) +
                         "</t:ALoginChiffre><t:AMotDePasseChiffre>" +
                         Quorlin::U8(Quorlin::TypeMotDePasseOffusque::Create(Quorlin::U(AMotDePasse)).GetHexa()) +
                         "</t:AMotDePasseChiffre>",
                     "");
  }
  // A password handed over by a reset is temporary: it opens no session,
  // but lets its owner choose his own, which does.  True when the site said
  // so of ATemporaire, and the session opened with ANouveau.
  testing::AssertionResult MotDePasseTemporaireOuvreLaSession(const std::string& ALogin,
                                                              const std::string& ATemporaire,
                                                              const std::string& ANouveau) {
    const std::string refus = OuvrirSessionSoap(ALogin, ATemporaire);
    if (refus.find("Votre mot de passe est temporaire") == std::string::npos)
      return testing::AssertionFailure() << "not told temporary: " << refus;
    const std::string choisi = AppelSoap(
        "GestionUtilisateurs", "PersonnaliserMotDePasseEtCreerSessionPourAdministrateur",
        "<t:ALoginChiffre>" + Quorlin::U8(Quorlin::TypeLoginOffusque::Create(Quorlin::U(ALogin)).GetHexa()) +
            "</t:ALoginChiffre><t:AMotDePasseChiffre>" +
            Quorlin::U8(Quorlin::TypeMotDePasseOffusque::Create(Quorlin::U(ATemporaire)).GetHexa()) +
            "</t:AMotDePasseChiffre><t:ANouveauMotDePasseChiffre>" +
            Quorlin::U8(Quorlin::TypeMotDePasseOffusque::Create(Quorlin::U(ANouveau)).GetHexa()) +
            "</t:ANouveauMotDePasseChiffre>",
        "");
    if (ElementSoap(choisi, "IdSession").empty()) return testing::AssertionFailure() << "not chosen: " << choisi;
    const std::string session = OuvrirSessionSoap(ALogin, ANouveau);
    if (ElementSoap(session, "IdSession").empty()) return testing::AssertionFailure() << "no session: " << session;
    return testing::AssertionSuccess();
  }
  std::string AppelSoap(const std::string& AService, const std::string& AOperation, const std::string& AParametres,
                        const std::string& ASession) {
    const fs::path appel = Banc.Racine() / "appel-soap.xml";
    Pairs::Ecrire(appel, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e:Envelope "
                         "xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
                             AOperation + " xmlns:t=\"http://documentation.quorlin.example/roduruziva/serviceweb\">" +
                             AParametres + "</t:" + AOperation + "></e:Body></e:Envelope>");
    std::string commande = "curl -sS --max-time 60 --cacert " +
                           MotShell(FDonnees + "/CertificatAdministrationADistance.pem") +
                           " -H " + MotShell("Content-Type: application/soap+xml; charset=utf-8; action=\"urn:SvcAdminRoduruziva-Port" +
                                             AService + "#" + AOperation + "\"") +
                           " --data-binary @" + MotShell(appel.string());
    if (!ASession.empty()) commande += " -H " + MotShell("X-IdSessionAdministrateur: " + ASession);
    return ExecuterCommande(commande + " " + MotShell(UrlSite() + AService)).second;
  }
  // The text of the first element of that name in a SOAP answer.
  static std::string ElementSoap(const std::string& AReponse, const std::string& ANom) {
    std::smatch m;
    if (!std::regex_search(AReponse, m, std::regex("<([A-Za-z0-9]+:)?" + ANom + ">([^<]*)</"))) return "";
    return m[2];
  }

  std::string UrlSite() const {
    return "https://127.0.0.1:" + std::to_string(FPortSite) + "/vn/administration/roduruziva/";
  }
  static std::string Source(const std::string& AChemin) { return std::string(QUORLIN_SOURCES) + "/" + AChemin; }
  // The value of the controller's start line APrefixe ("Données : "…).
  static std::string ValeurLigne(const std::string& ATexte, const std::string& APrefixe) {
    const size_t p = ATexte.rfind(APrefixe, 0) == 0 ? 0 : ATexte.find("\n" + APrefixe);
    if (p == std::string::npos) return "";
    const size_t debut = p + (p == 0 ? 0 : 1) + APrefixe.size();
    const size_t fin = ATexte.find('\n', debut);
    return ATexte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
  }

  ControleurEssai::TBancControleur Banc;
  // The administrator's desktop, once the console runs there.
  std::unique_ptr<ControleurEssai::TBancControleur> FPoste;
  ControleurEssai::TExecution FControleur;
  std::string FDonnees;
  std::string FSessionSoap;
  int FPortSite = 0;
  int FEtape = 0;
  std::unique_ptr<TEcranXEssai> FEcran;
  std::unique_ptr<ControleurEssai::TBancConsole> FConsole;
};

} // namespace QuorlinTest
