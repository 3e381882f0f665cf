// The console's tour of its main window (programs/console/tests/TourneeEssai.h):
// every line of every menu, every page of the controller and every button
// of the window, each clicked as a person clicks it, screenshotted, and
// seen to open a window or a box that says why it cannot.  Nothing a
// person clicks does nothing.
#include "programs/console/tests/CrochetsEssai.h"
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace QuorlinTest::TourneeMenusTest {

using namespace ControleurEssai;

class TourneeMenus : public TTourneeEssai {
protected:
  void SetUp() override {
    // No service manager here, whatever the machine: the service's
    // installation is greyed and says why.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorlin-tournee-bus", 1);
    TTourneeEssai::SetUp();
  }
  void TearDown() override {
    TTourneeEssai::TearDown();
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }

  // What is shown apart from the main window, the menus and a hint: the
  // console's other forms and Qt's dialogs ("class \"caption\""), and the visible
  // top-level windows of other programs (a child console, a file manager).
  std::set<std::string> Ouvertures() {
    std::set<std::string> vues;
    for (const TElementEcran& e : LireEcran())
      if (e.Profondeur == 0 && e.Classe != "menu" && e.Classe != "element" && e.Fiche != "bulle" &&
          e.Classe != "TFormePrincipaleAdminServeur")
        vues.insert(e.Classe + " \"" + e.Texte + "\"");
    const std::string fenetres = Ecran().Executer("xdotool search --onlyvisible --name '.+'").second;
    for (size_t debut = 0; debut < fenetres.size();) {
      size_t fin = fenetres.find('\n', debut);
      if (fin == std::string::npos) fin = fenetres.size();
      const std::string id = fenetres.substr(debut, fin - debut);
      debut = fin + 1;
      if (id.empty()) continue;
      // The console's own windows are named above; a window gone meanwhile
      // is not counted.
      const auto [statutPid, pid] = Ecran().Executer("xdotool getwindowpid " + id);
      if (statutPid == 0 && std::strtol(pid.c_str(), nullptr, 10) == Console().Pid()) continue;
      const auto [statutNom, nom] = Ecran().Executer("xdotool getwindowname " + id);
      if (statutNom != 0) continue;
      vues.insert("X \"" + nom.substr(0, nom.find('\n')) + "\"");
    }
    return vues;
  }
  // The programs the console runs now (its child processes).
  std::set<pid_t> Enfants() {
    std::set<pid_t> enfants;
    std::error_code erreur;
    const std::filesystem::path taches = "/proc/" + std::to_string(Console().Pid()) + "/task";
    for (std::filesystem::directory_iterator it(taches, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
      std::ifstream f(it->path() / "children");
      for (pid_t pid; f >> pid;) enfants.insert(pid);
    }
    return enfants;
  }
  // What shows now and did not in AAvant.
  std::set<std::string> Nouvelles(const std::set<std::string>& AAvant) {
    std::set<std::string> nouvelles;
    for (const std::string& o : Ouvertures())
      if (!AAvant.count(o)) nouvelles.insert(o);
    return nouvelles;
  }
  // Closed as a person closes it: Escape, then the window manager's Alt+F4,
  // until only what was shown before is.
  bool Fermer(const std::set<std::string>& AAvant) {
    for (const char* touche : {"Escape", "Escape", "alt+F4", "alt+F4", "alt+F4"}) {
      if (TEcranXEssai::Attendre([&] { return Nouvelles(AAvant).empty(); }, 3000)) return true;
      Ecran().Touches(touche);
    }
    return TEcranXEssai::Attendre([&] { return Nouvelles(AAvant).empty(); }, 10000);
  }

  std::optional<TElementEcran> BoutonMenu(const std::string& ATexte) {
    return Attendre([&](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == ATexte; }, 20000);
  }
  // The menus open now, each with its lines (separators aside), the last
  // opened last.
  struct TMenuOuvert {
    TElementEcran Menu;
    std::vector<TElementEcran> Lignes;  // separators aside
  };
  std::vector<TMenuOuvert> MenusOuverts() {
    std::vector<TMenuOuvert> menus;
    for (const TElementEcran& e : LireEcran()) {
      if (e.Classe == "menu") menus.push_back({e, {}});
      else if (e.Classe == "element" && !menus.empty() && !e.Texte.empty() && e.Texte != "-")
        menus.back().Lignes.push_back(e);
    }
    return menus;
  }
  // What a menu open lacks for the keyboard: a line with no letter, two
  // lines with the same one.
  static std::string LettresEnDefaut(const TMenuOuvert& AMenu) {
    std::string defauts;
    std::map<char, std::string> vues;
    for (const TElementEcran& l : AMenu.Lignes) {
      if (!l.Acces) defauts += "\"" + l.Texte + "\" has no keyboard letter\n";
      else if (const auto [vue, neuve] = vues.emplace(l.Acces, l.Texte); !neuve)
        defauts += "\"" + vue->second + "\" and \"" + l.Texte + "\" share the letter " + l.Acces + "\n";
    }
    return defauts;
  }
  static std::string Place(const TElementEcran& AMenu) {
    return std::to_string(AMenu.X) + "," + std::to_string(AMenu.Y);
  }
  // The line of that caption in the menus open now (captions are not
  // repeated from one level to the next).
  std::optional<TElementEcran> LigneOuverte(const std::string& ATexte) {
    for (const TMenuOuvert& m : MenusOuverts())
      for (const TElementEcran& e : m.Lignes)
        if (e.Texte == ATexte) return e;
    return std::nullopt;
  }
  // The bar's button of the path's first caption clicked, then each line of
  // the path but the last: the menu that holds the last line is open.
  bool OuvrirChemin(const std::vector<std::string>& AChemin) {
    const std::optional<TElementEcran> bouton = BoutonMenu(AChemin.front());
    if (!bouton || !Cliquer(*bouton)) return false;
    for (size_t niveau = 1;; ++niveau) {
      if (!TEcranXEssai::Attendre([&] { return MenusOuverts().size() == niveau; }, 10000)) return false;
      if (niveau + 1 >= AChemin.size()) return true;
      std::optional<TElementEcran> ligne;
      if (!TEcranXEssai::Attendre([&] { return (ligne = LigneOuverte(AChemin[niveau])).has_value(); }, 10000) ||
          !Cliquer(*ligne))
        return false;
    }
  }
  bool MenusFermes() {
    return TEcranXEssai::Attendre([&] {
      if (MenusOuverts().empty()) return true;
      Ecran().Touches("Escape");
      return false;
    }, 10000);
  }
  static std::string Chemin(const std::vector<std::string>& AChemin) {
    std::string texte;
    for (const std::string& c : AChemin) texte += (texte.empty() ? "" : " > ") + c;
    return texte;
  }

  // One line of a menu, given by its path from the bar: a sub-menu's lines
  // each in turn; a greyed line told; any other clicked, what it opened
  // screenshotted, then closed.
  void Explorer(const std::vector<std::string>& AChemin) {
    const std::string nom = Chemin(AChemin);
    const std::set<std::string> avant = Ouvertures();
    ASSERT_TRUE(OuvrirChemin(AChemin)) << nom << "\n" << Console().Ecran();
    std::optional<TElementEcran> element;
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (element = LigneOuverte(AChemin.back())).has_value(); }, 10000))
        << nom << "\n" << Console().Ecran();
    // No systemd on the test's machine: the service's installation is
    // greyed, and says why in the console's hint where the pointer rests
    // (the controller runs without a service); no refusal after a click.
    if (AChemin.back().find("Installer le service systemd") != std::string::npos) {
      EXPECT_FALSE(element->Actif) << nom << " offered without systemd\n" << Console().Ecran();
      ASSERT_TRUE(Ecran().Deplacer(element->CentreX() - 10, element->CentreY()));
      ASSERT_TRUE(Ecran().Deplacer(element->CentreX(), element->CentreY()));
      const std::optional<TElementEcran> pourquoi = Attendre([](const TElementEcran& E) {
        return E.Fiche == "bulle" &&
               E.Texte.rfind("Le service du contrôleur ne peut pas être installé : systemd ne répond pas sur cette "
                             "machine (", 0) == 0;
      }, 20000);
      EXPECT_TRUE(pourquoi) << Console().Ecran();
      if (pourquoi)
        EXPECT_NE(pourquoi->Texte.find("(son bus système, /nonexistent/quorlin-tournee-bus, est absent). Le "
                                       "contrôleur y fonctionne sans service systemd."),
                  std::string::npos)
            << pourquoi->Texte;
      Etape(NomEtape(nom + " - grisee"));
    }
    if (!element->Actif) {
      FCompteRendu.push_back(nom + " : grisée");
      ASSERT_TRUE(MenusFermes()) << Console().Ecran();
      return;
    }
    std::set<std::string> places;
    for (const TMenuOuvert& m : MenusOuverts()) places.insert(Place(m.Menu));
    const std::set<pid_t> enfants = Enfants();
    ASSERT_TRUE(Cliquer(*element));
    std::set<std::string> ouvert;
    // A sub-menu: a menu where none stood, once its lines show.
    std::vector<std::string> lignes;
    std::string lettres;
    const auto sousMenu = [&] {
      lignes.clear();
      lettres.clear();
      for (const TMenuOuvert& m : MenusOuverts())
        if (!places.count(Place(m.Menu))) {
          for (const TElementEcran& e : m.Lignes) lignes.push_back(e.Texte);
          lettres += LettresEnDefaut(m);
        }
      return !lignes.empty();
    };
    const bool vu = TEcranXEssai::Attendre([&] { return sousMenu() || !(ouvert = Nouvelles(avant)).empty(); }, 60000);
    if (!lignes.empty()) {
      EXPECT_EQ(lettres, "") << nom;
      Etape(NomEtape(nom));
      ASSERT_TRUE(MenusFermes()) << Console().Ecran();
      ASSERT_FALSE(lignes.empty()) << nom;
      for (const std::string& l : lignes) {
        std::vector<std::string> chemin = AChemin;
        chemin.push_back(l);
        ASSERT_NO_FATAL_FAILURE(Explorer(chemin));
      }
      return;
    }
    Etape(NomEtape(nom));
    EXPECT_TRUE(vu) << nom << " opens nothing and says nothing\n" << Console().Ecran();
    // The e-mail accounts' window: its folders' labels, and
    // the recovery's "Parcourir" saying in its hint what it does.
    if (AChemin.back() == "Configuration des comptes e-mails") {
      const auto nomme = [&](const std::string& ANom) {
        return Attendre([&](const TElementEcran& E) { return E.Nom == ANom; }, 10000);
      };
      const std::optional<TElementEcran> dossier = nomme("lblEmplacement");
      ASSERT_TRUE(dossier) << Console().Ecran();
      EXPECT_EQ(dossier->Texte, "Répertoire de destination :");
      const std::optional<TElementEcran> precedent = nomme("lblEmplacementMonoPrec");
      ASSERT_TRUE(precedent) << Console().Ecran();
      EXPECT_EQ(precedent->Texte, "Emplacement de mes e-mails de l'année précédente :");
      const std::optional<TElementEcran> recuperer = nomme("btnParcourirComptesPrecedents");
      ASSERT_TRUE(recuperer) << Console().Ecran();
      ASSERT_TRUE(Ecran().Deplacer(recuperer->CentreX() - 10, recuperer->CentreY()));
      ASSERT_TRUE(Ecran().Deplacer(recuperer->CentreX(), recuperer->CentreY()));
      EXPECT_TRUE(Attendre([](const TElementEcran& E) {
        return (E.Fiche == "QTipLabel" || E.Fiche == "bulle") &&
               E.Texte.find("ses comptes expéditeurs sont aussitôt récupérés") != std::string::npos;
      }, 20000)) << Console().Ecran();
      Etape(NomEtape(nom + " - recuperation expliquee"));
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
    }
    VerifierCrochets(nom);
    const size_t verifies = VerifierMiseEnPage(nom, ouvert);
    std::string quoi;
    for (const std::string& o : ouvert) quoi += (quoi.empty() ? "" : ", ") + o;
    // A window of the console's own is read by the layout check.
    if (vu && quoi.rfind("X ", 0) != 0) EXPECT_GT(verifies, 0u) << nom << ": " << quoi << " not read\n" << Console().Ecran();
    FCompteRendu.push_back(nom + " : " + (vu ? quoi : "RIEN") + " (" + std::to_string(verifies) + " contrôles vérifiés)");
    EXPECT_TRUE(Fermer(avant)) << nom << " stays open\n" << Console().Ecran();
    // A program the line started (the host configuration) keeps the
    // console's windows disabled until it has ended, not only its window.
    EXPECT_TRUE(TEcranXEssai::Attendre([&] {
      for (pid_t pid : Enfants())
        if (!enfants.count(pid)) return false;
      return true;
    })) << nom << ": the program it started does not end";
    ASSERT_TRUE(MenusFermes()) << Console().Ecran();
    // The console still runs and shows its window.
    ASSERT_TRUE(BoutonMenu("Fichier")) << nom << "\n" << Console().Sortie();
  }
  // The layout of the console's windows a command opened, once they hold
  // still: each fault kept with the command's name; how many controls were
  // read.
  size_t VerifierMiseEnPage(const std::string& ANom, const std::set<std::string>& AOuvertes) {
    std::set<std::string> classes;
    for (const std::string& o : AOuvertes) classes.insert(o.substr(0, o.find(' ')));
    std::vector<TElementEcran> fenetres;
    for (const TElementEcran& e : AnalyserEcran(EcranStable()))
      if (classes.count(e.Fiche)) fenetres.push_back(e);
    for (const std::string& d : DefautsMiseEnPage(fenetres)) FDefautsMiseEnPage.push_back(ANom + " : " + d);
    // No two buttons or boxes of one window share a keyboard letter.
    std::map<std::pair<std::string, char>, std::string> lettres;
    for (const TElementEcran& e : fenetres) {
      if (e.Classe.find("Button") == std::string::npos && e.Classe.find("Bouton") == std::string::npos &&
          e.Classe.find("CheckBox") == std::string::npos)
        continue;
      const size_t marque = e.Texte.find('&');
      if (marque == std::string::npos || marque + 1 >= e.Texte.size() ||
          !std::isalnum(static_cast<unsigned char>(e.Texte[marque + 1])))
        continue;
      const char lettre = char(std::tolower(static_cast<unsigned char>(e.Texte[marque + 1])));
      const auto [vue, neuve] = lettres.emplace(std::make_pair(e.Fiche, lettre), e.Texte);
      if (!neuve)
        FDefautsMiseEnPage.push_back(ANom + " : " + e.Fiche + " \"" + vue->second + "\" and \"" + e.Texte +
                                     "\" share the letter " + lettre);
    }
    return fenetres.size();
  }
  // The hooks the pages and windows alive now hold empty, each kept with
  // the command that showed it (once per hook).
  void VerifierCrochets(const std::string& ANom) {
    const std::string texte = Console().Lire("crochetsobjets");
    EXPECT_FALSE(texte.empty()) << ANom << ": the seam does not list the objects' hooks";
    const std::vector<Crochets::TEtatCrochet> etats = Crochets::AnalyserCrochetsObjets(texte);
    for (const Crochets::TEtatCrochet& e : etats) FObjetsVus.insert(e.Classe);
    for (const std::string& vide : Crochets::CrochetsVides(etats)) FCrochetsVides.emplace(vide, ANom);
  }
  void ExigerCrochetsDefinis() {
    std::string vus;
    for (const std::string& o : FObjetsVus) vus += (vus.empty() ? "" : ", ") + o;
    std::printf("[ tournée  ] objets dont les crochets sont lus : %s\n", vus.c_str());
    std::fflush(stdout);
    std::string vides;
    for (const auto& [crochet, nom] : FCrochetsVides) vides += crochet + " (" + nom + ")\n";
    EXPECT_EQ(vides, "") << "the pages and windows the console shows have every hook their owner gives set";
  }
  static std::string NomEtape(std::string ATexte) {
    std::string nom;
    for (char c : ATexte) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (std::isalnum(u)) nom += char(std::tolower(u));
      else if (!nom.empty() && nom.back() != '-') nom += '-';
    }
    while (!nom.empty() && nom.back() == '-') nom.pop_back();
    return nom.substr(0, 40);
  }

  // Every line of every menu of the main window, beside a controller of
  // this machine the administrator is logged in to: each one clicked opens
  // a window or a box (a greyed line is told as such) laid out without a
  // cut caption or an overlap, then is closed again.  Each menu's lines
  // have keyboard letters of their own.  Quitting comes last and ends the
  // console.
  void ParcourirLesMenus() {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    ASSERT_TRUE(AttendreFiche(KBoiteConnexion, false)) << Console().Ecran();
    // The menu bar's captions, left to right.
    std::vector<std::string> menus;
    ASSERT_TRUE(BoutonMenu("Fichier")) << Console().Ecran();
    {
      std::vector<TElementEcran> boutons;
      for (const TElementEcran& e : LireEcran())
        if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Classe == "TToolButton" && !e.Texte.empty())
          boutons.push_back(e);
      std::sort(boutons.begin(), boutons.end(), [](const TElementEcran& A, const TElementEcran& B) { return A.X < B.X; });
      for (const TElementEcran& b : boutons) menus.push_back(b.Texte);
    }
    ASSERT_FALSE(menus.empty()) << Console().Ecran();
    bool quitter = false;
    std::map<std::string, std::vector<std::string>> lignesDe;
    for (const std::string& menu : menus) {
      ASSERT_TRUE(OuvrirChemin({menu})) << menu << "\n" << Console().Ecran();
      std::vector<std::string> lignes;
      for (const TMenuOuvert& m : MenusOuverts()) {
        for (const TElementEcran& l : m.Lignes) lignes.push_back(l.Texte);
        EXPECT_EQ(LettresEnDefaut(m), "") << menu;
      }
      lignesDe[menu] = lignes;
      Etape("menu-" + NomEtape(menu));
      ASSERT_TRUE(MenusFermes()) << Console().Ecran();
      for (const std::string& ligne : lignes) {
        if (ligne == "Quitter") {
          quitter = true;
          continue;
        }
        ASSERT_NO_FATAL_FAILURE(Explorer({menu, ligne}));
      }
    }
    // The bar's menus open from the keyboard too: Alt and the initial each
    // caption shows underlined.
    for (const std::string& menu : menus) {
      const std::string touche = std::string("alt+") + char(std::tolower(static_cast<unsigned char>(menu[0])));
      ASSERT_TRUE(MenusFermes()) << Console().Ecran();
      Ecran().Touches(touche);
      std::vector<std::string> vues;
      const bool ouvert = TEcranXEssai::Attendre(
          [&] {
            const std::vector<TMenuOuvert> m = MenusOuverts();
            vues.clear();
            if (m.size() == 1)
              for (const TElementEcran& l : m[0].Lignes) vues.push_back(l.Texte);
            return !vues.empty();
          },
          10000);
      ASSERT_TRUE(ouvert) << touche << " opens the menu " << menu << "\n" << Console().Ecran();
      EXPECT_EQ(vues, lignesDe[menu]) << touche << " opens " << menu << ", not another menu";
      Etape("touche-" + NomEtape(touche));
      Ecran().Touches("Escape");
      ASSERT_TRUE(MenusFermes()) << Console().Ecran();
    }
    std::printf("[ tournée  ] lignes de menu :\n");
    for (const std::string& l : FCompteRendu) std::printf("[ tournée  ]   %s\n", l.c_str());
    std::fflush(stdout);
    std::string defauts;
    for (const std::string& d : FDefautsMiseEnPage) defauts += d + "\n";
    EXPECT_EQ(defauts, "") << "the windows the menus open lay out without a cut caption or an overlap";
    ExigerCrochetsDefinis();
    // Quitting, last: the console ends.
    ASSERT_TRUE(quitter) << "the Fichier menu has its \"Quitter\"";
    ASSERT_TRUE(OuvrirChemin({"Fichier", "Quitter"})) << Console().Ecran();
    const std::optional<TElementEcran> fin =
        Attendre([](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Quitter"; }, 10000);
    ASSERT_TRUE(fin) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*fin));
    EXPECT_EQ(Console().AttendreFin(60000), 0) << Console().Sortie();
  }

  // Every page of the controller, each opened by a click on its tab and
  // screenshotted, with the help buttons it shows (each greyed, its hint
  // saying that no help is installed); then the window's own buttons: the
  // support, the lock (the login box offered again), and the banner's command.
  // The windows they open lay out without a fault.
  void ParcourirPagesEtBoutons() {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    ASSERT_TRUE(AttendreFiche(KBoiteConnexion, false)) << Console().Ecran();
    const auto onglets = [this] {
      std::vector<TElementEcran> vus;
      for (const TElementEcran& e : LireEcran())
        if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Classe == "TGraphicOngletAS") vus.push_back(e);
      std::sort(vus.begin(), vus.end(), [](const TElementEcran& A, const TElementEcran& B) { return A.Y < B.Y; });
      return vus;
    };
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return onglets().size() > 1; })) << Console().Ecran();
    // What the page area holds: its controls by class and name.
    const auto contenu = [this] {
      std::string texte;
      for (const TElementEcran& e : LireEcran())
        if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Profondeur >= 6) texte += e.Classe + " " + e.Nom + "\n";
      return texte;
    };
    std::vector<std::string> pages;
    for (const TElementEcran& o : onglets()) pages.push_back(o.Texte);
    for (const std::string& page : pages) {
      const std::string avant = contenu();
      const std::optional<TElementEcran> onglet =
          Attendre([&](const TElementEcran& E) { return E.Classe == "TGraphicOngletAS" && E.Texte == page; });
      ASSERT_TRUE(onglet) << page << "\n" << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      // The page shown: the area's controls change (the first page may be shown already).
      const bool change = TEcranXEssai::Attendre([&] { return contenu() != avant && !contenu().empty(); }, 30000);
      EXPECT_TRUE(change || page == pages.front()) << page << " shows nothing\n" << Console().Ecran();
      // Pictured once laid out: a page is built over a few turns of the
      // event loop, its first controls placed before the rest.
      EcranStable();
      Etape("page-" + NomEtape(page));
      FCompteRendu.push_back("page " + page + " : " + (change ? "affichée" : "déjà affichée"));
      // The update page while the tour's controller has no update service:
      // it says so, and shows no setting it could not apply (no box ticked,
      // no hour as if editable).
      // Under the failure, a paragraph of its own names the cause (no
      // update service comes with the controller) and who updates it,
      // with no command to type; each greyed button says why under the
      // pointer.
      if (page == "Mise à jour automatique") {
        EXPECT_TRUE(Attendre([](const TElementEcran& E) {
          return E.Nom == "LabelConnecte" && E.Texte.find("ne parvient pas à accéder au service de mise à jour.") != std::string::npos &&
                 E.Texte.find("Aucun service") == std::string::npos;
        }, 10000)) << Console().Ecran();
        EXPECT_TRUE(Attendre([](const TElementEcran& E) {
          return E.Nom == "LabelCause" &&
                 E.Texte.find("Aucun service de mise à jour n'est installé avec ce contrôleur") != std::string::npos &&
                 E.Texte.find("le fichier README.md du dossier d'où il a été installé.") != std::string::npos &&
                 E.Texte.find("git") == std::string::npos && E.Texte.find("bash") == std::string::npos &&
                 E.Texte.find("ServiceMiseAJour") == std::string::npos;
        }, 10000)) << Console().Ecran();
        for (const TElementEcran& e : LireEcran())
          EXPECT_TRUE(e.Nom.rfind("cbMaj", 0) != 0 && e.Nom.rfind("rbMaj", 0) != 0 && e.Nom != "gbMajAutomatique" &&
                      e.Nom != "edHeureMaj")
              << e.Nom << (e.Coche ? " coché" : "") << " shown without the update service\n" << Console().Ecran();
        int boutons = 0;
        for (const TElementEcran& b : LireEcran()) {
          if (b.Fiche != "TFormePrincipaleAdminServeur" || (b.Nom != "btnRechercherMaj" && b.Nom != "btnJournal") ||
              b.L <= 0)
            continue;
          ++boutons;
          EXPECT_FALSE(b.Actif) << b.Nom << " usable without the update service\n" << Console().Ecran();
          ASSERT_TRUE(Ecran().Deplacer(b.CentreX() - 3, b.CentreY()));
          ASSERT_TRUE(Ecran().Deplacer(b.CentreX(), b.CentreY()));
          const std::optional<TElementEcran> pourquoi = Attendre([](const TElementEcran& E) {
            return E.Fiche == "bulle" && E.Texte.find("ne dispose pas : la raison est donnée sur la page.") != std::string::npos;
          }, 10000);
          Etape("mise-a-jour-" + NomEtape(b.Nom) + "-grise");
          EXPECT_TRUE(pourquoi) << b.Nom << " greyed without its reason\n" << Console().Ecran();
          ASSERT_TRUE(Ecran().Deplacer(5, 5));
        }
        EXPECT_GE(boutons, 1) << "the journal's button shows\n" << Console().Ecran();
      }
      VerifierCrochets("page " + page);
      // Its help buttons (its titles' greyed ones among them): the console
      // ships no help sheet, so each is greyed, the pointer on it saying
      // why.
      std::vector<TElementEcran> aides;
      for (const TElementEcran& e : LireEcran())
        if (e.Fiche == "TFormePrincipaleAdminServeur" && e.L > 0 &&
            (e.Texte == "?" || e.Nom.find("Aide") != std::string::npos || e.Nom.find("MonsieurFiche") != std::string::npos ||
             (e.Classe == "TQLBoutonTitre" && !e.Actif && e.Profondeur >= 6)))
          aides.push_back(e);
      if (page == "Paramètres de sécurité" || page == "Déléguer l'authentification")
        EXPECT_FALSE(aides.empty()) << page << " shows its help button\n" << Console().Ecran();
      for (const TElementEcran& aide : aides) {
        const std::string nomAide = aide.Nom.empty() ? aide.Classe : aide.Nom;
        EXPECT_FALSE(aide.Actif) << page << " : " << nomAide << " offers a help it has not\n" << Console().Ecran();
        ASSERT_TRUE(Ecran().Deplacer(aide.CentreX() - 3, aide.CentreY()));
        ASSERT_TRUE(Ecran().Deplacer(aide.CentreX(), aide.CentreY()));
        const std::optional<TElementEcran> pourquoi = Attendre([](const TElementEcran& E) {
          return E.Fiche == "bulle" && E.Texte == "Aucune aide n'est installée pour cet écran.";
        }, 10000);
        Etape("aide-" + NomEtape(page + "-" + nomAide));
        EXPECT_TRUE(pourquoi) << page << " : " << nomAide << " greyed without its reason\n" << Console().Ecran();
        FCompteRendu.push_back("page " + page + " > " + nomAide + " : " + (pourquoi ? "grisé, " + pourquoi->Texte : "RIEN"));
        ASSERT_TRUE(Ecran().Deplacer(5, 5));
      }
    }

    // F1, on whatever page: the help, or a box saying none is installed.
    {
      const std::set<std::string> avant = Ouvertures();
      ASSERT_TRUE(Ecran().Touches("F1"));
      std::set<std::string> ouvert;
      const bool vu = TEcranXEssai::Attendre([&] { return !(ouvert = Nouvelles(avant)).empty(); }, 30000);
      Etape("touche-f1");
      EXPECT_TRUE(vu) << "F1 does nothing\n" << Console().Ecran();
      VerifierMiseEnPage("touche F1", ouvert);
      EXPECT_TRUE(Chercher([](const TElementEcran& E) {
        return E.Classe == "TQLHTMLViewer" && E.Texte.find("Aucune aide n'est installée") != std::string::npos;
      })) << Console().Ecran();
      FCompteRendu.push_back(std::string("touche F1 : ") + (vu ? *ouvert.begin() : "RIEN"));
      EXPECT_TRUE(Fermer(avant)) << Console().Ecran();
    }
    // The support button: its window.
    {
      const std::optional<TElementEcran> assistance = AttendreControle("TFormePrincipaleAdminServeur", "BtnAssistanceAdminConnexionSrvEcranPri");
      ASSERT_TRUE(assistance) << Console().Ecran();
      const std::set<std::string> avant = Ouvertures();
      ASSERT_TRUE(Cliquer(*assistance));
      std::set<std::string> ouvert;
      const bool vu = TEcranXEssai::Attendre([&] { return !(ouvert = Nouvelles(avant)).empty(); }, 30000);
      Etape("bouton-assistance");
      EXPECT_TRUE(vu) << "Assistance opens nothing\n" << Console().Ecran();
      VerifierMiseEnPage("bouton Assistance", ouvert);
      VerifierCrochets("bouton Assistance");
      FCompteRendu.push_back(std::string("bouton Assistance : ") + (vu ? *ouvert.begin() : "RIEN"));
      // Its dark header is its title bar: no frame from the window manager;
      // pressed and dragged, the window follows; Escape closes it.
      const std::optional<TElementEcran> entete = AttendreControle("TFicheAssistance", "DZHeader", 10000);
      ASSERT_TRUE(entete) << Console().Ecran();
      std::string id = Ecran().Executer("xdotool search --onlyvisible --name '^Assistance$'").second;
      id = id.substr(0, id.find('\n'));
      const std::string bords = Ecran().Executer("xprop -id " + MotShell(id) + " _NET_FRAME_EXTENTS").second;
      EXPECT_NE(bords.find("= 0, 0, 0, 0"), std::string::npos) << "the window manager's frame: " << id << " " << bords;
      const int dx = 120, dy = 80, x = entete->X + 10, y = entete->CentreY();
      std::string glisse = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1";
      for (int pas = 1; pas <= 10; ++pas)
        glisse += " sleep 0.05 mousemove " + std::to_string(x + dx * pas / 10) + " " + std::to_string(y + dy * pas / 10);
      glisse += " sleep 0.1 mouseup 1";
      ASSERT_EQ(Ecran().Executer(glisse).first, 0);
      const std::optional<TElementEcran> deplace = Attendre([&](const TElementEcran& E) {
        return E.Fiche == "TFicheAssistance" && E.Nom == "DZHeader" && std::abs(E.X - (entete->X + dx)) <= 2 &&
               std::abs(E.Y - (entete->Y + dy)) <= 2;
      }, 10000);
      Etape("bouton-assistance-deplace");
      EXPECT_TRUE(deplace) << "the header dragged from (" << entete->X << ", " << entete->Y << ")\n" << Console().Ecran();
      ASSERT_TRUE(Ecran().Touches("Escape"));
      EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Nouvelles(avant).empty(); }, 10000))
          << "Escape leaves the support window open\n" << Console().Ecran();
      EXPECT_TRUE(Fermer(avant)) << Console().Ecran();
    }
    // The lock: the console locks, and a second click offers the login box.
    {
      const std::optional<TElementEcran> verrou = AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou");
      ASSERT_TRUE(verrou) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*verrou));
      ASSERT_TRUE(AttendreEtat("\" verrouillée")) << Etat();
      Etape("bouton-verrou-verrouille");
      ASSERT_TRUE(Cliquer(*AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou")));
      ASSERT_NO_FATAL_FAILURE(SeConnecter());
      ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
      // Unlocked, the page chosen before shows again.
      EXPECT_TRUE(AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser", 15000)) << Console().Ecran();
      Etape("bouton-verrou-deverrouille");
      FCompteRendu.push_back("bouton verrou : verrouille la console, puis la boîte d'identification");
    }
    // The banner's command: the controller put in service (asked first when
    // it asks), and the banner says so.
    {
      const auto commande = [this] {
        return Chercher([](const TElementEcran& E) {
          return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "TButton" && E.Profondeur >= 4 && !E.Texte.empty();
        });
      };
      const std::optional<TElementEcran> bouton = commande();
      ASSERT_TRUE(bouton) << Console().Ecran();
      const std::string texte = bouton->Texte;
      const std::set<std::string> avant = Ouvertures();
      ASSERT_TRUE(Cliquer(*bouton));
      std::set<std::string> ouvert;
      const bool vu = TEcranXEssai::Attendre([&] {
        const std::optional<TElementEcran> b = commande();
        return (b && b->Texte != texte) || !(ouvert = Nouvelles(avant)).empty();
      }, 60000);
      Etape("bouton-" + NomEtape(texte));
      EXPECT_TRUE(vu) << texte << " does nothing\n" << Console().Ecran();
      const std::optional<TElementEcran> apres = commande();
      FCompteRendu.push_back("bouton " + texte + " : " +
                             (!ouvert.empty() ? *ouvert.begin() : "le bandeau offre " + (apres ? apres->Texte : std::string("?"))));
      if (!ouvert.empty()) {
        VerifierMiseEnPage("bouton " + texte, ouvert);
        EXPECT_TRUE(Fermer(avant)) << Console().Ecran();
      }
    }
    std::printf("[ tournée  ] pages et boutons :\n");
    for (const std::string& l : FCompteRendu) std::printf("[ tournée  ]   %s\n", l.c_str());
    std::fflush(stdout);
    std::string defauts;
    for (const std::string& d : FDefautsMiseEnPage) defauts += d + "\n";
    EXPECT_EQ(defauts, "") << "the windows the buttons open lay out without a cut caption or an overlap";
    ExigerCrochetsDefinis();
  }

  // What every line led to, printed at the end for the record.
  std::vector<std::string> FCompteRendu;
  // The layout faults of the windows the lines opened.
  std::vector<std::string> FDefautsMiseEnPage;
  // The hooks found empty, each with the command that first showed it.
  std::map<std::string, std::string> FCrochetsVides;
  // The classes of the objects whose hooks were read.
  std::set<std::string> FObjetsVus;
};

TEST_F(TourneeMenus, ChaqueLigneDeMenuOuvreUneFenetreOuUneBoite) { ParcourirLesMenus(); }

// The same at 144 dpi, on a screen as much larger: the windows the menus,
// the pages and the buttons open are laid out for the screen's dots per
// inch.
class TourneeMenus144 : public TourneeMenus {
protected:
  std::string GeometrieEcran() const override { return KGeometrie144Dpi; }
  void PreparerConsole() override { PreparerConsoleA144Dpi(); }
};

TEST_F(TourneeMenus144, ChaqueLigneDeMenuA144Dpi) { ParcourirLesMenus(); }

TEST_F(TourneeMenus, ChaquePageEtChaqueBoutonDeLaFenetre) { ParcourirPagesEtBoutons(); }

TEST_F(TourneeMenus144, ChaquePageEtChaqueBoutonA144Dpi) { ParcourirPagesEtBoutons(); }

} // namespace QuorlinTest::TourneeMenusTest
