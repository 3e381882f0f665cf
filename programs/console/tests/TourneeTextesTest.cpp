// The console's tour, what the administrator reads and sees: Qt's file
// chooser in French down to its list's columns, the header's picture whole,
// the login box of a fixed size for the window manager.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <thread>

namespace QuorlinTest::TourneeTextesTest {

using namespace ControleurEssai;
using TourneeTextes = TTourneeEssai;

// Under LANG=C.UTF-8, the file chooser's list speaks French too: a folder's
// type, a file's size and its modification date in French order (Qt's own
// list writes them by the machine's locale otherwise).
TEST_F(TourneeTextes, LaListeDuChoixDeFichierEnFrancais) {
  // A folder and a file of the home, where the chooser opens, the file
  // modified at a known moment.
  fs::create_directories(Banc.Racine() / "exports");
  const fs::path fichier = Banc.Racine() / "eleves.csv";
  Pairs::Ecrire(fichier, std::string(3000, 'x'));
  std::tm moment{};
  moment.tm_year = 2025 - 1900;
  moment.tm_mon = 2;
  moment.tm_mday = 7;
  moment.tm_hour = 8;
  moment.tm_min = 5;
  moment.tm_isdst = -1;
  const timespec temps[2] = {{std::mktime(&moment), 0}, {std::mktime(&moment), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, fichier.c_str(), temps, 0), 0);

  ASSERT_NO_FATAL_FAILURE(CliquerSurLaPageUtilisateurs("BtnImportAscii"));
  const auto cellule = [this](const std::string& ATexte) {
    return Attendre([&](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == ATexte; }, 30000);
  };
  ASSERT_TRUE(cellule("eleves.csv")) << Console().Ecran();
  ASSERT_TRUE(cellule("exports")) << Console().Ecran();
  // The cells on the same line as a name, left to right, on one reading of
  // the screen.
  const auto ligneDe = [](const std::vector<TElementEcran>& AEcran, const std::string& ANom) {
    std::vector<TElementEcran> ligne;
    const auto nom = std::find_if(AEcran.begin(), AEcran.end(), [&](const TElementEcran& E) {
      return E.Fiche == "QFileDialog" && E.Texte == ANom;
    });
    if (nom == AEcran.end()) return ligne;
    for (const TElementEcran& e : AEcran)
      if (e.Fiche == "QFileDialog" && e.Classe == "element" && e.Y == nom->Y && e.X > nom->X) ligne.push_back(e);
    std::sort(ligne.begin(), ligne.end(), [](const TElementEcran& A, const TElementEcran& B) { return A.X < B.X; });
    return ligne;
  };
  // The chooser lists a file's name first, its size, type and date once
  // its own thread has read them (and sorts the list again): the lines
  // read once both are whole.
  std::vector<TElementEcran> duFichier, duDossier;
  TEcranXEssai::Attendre([&] {
    const std::vector<TElementEcran> ecran = LireEcran();
    duFichier = ligneDe(ecran, "eleves.csv");
    duDossier = ligneDe(ecran, "exports");
    return duFichier.size() >= 3 && duDossier.size() >= 2;
  }, 30000);
  ASSERT_EQ(duFichier.size(), 3u) << Console().Ecran();  // size, type, date
  ASSERT_EQ(duDossier.size(), 2u) << Console().Ecran();  // type, date
  EXPECT_EQ(duDossier[0].Texte, "Dossier");
  EXPECT_EQ(duFichier[2].Texte, "07/03/2025 08:05");
  EXPECT_TRUE(std::regex_match(duFichier[0].Texte, std::regex("2,93 (Kio|ko|Ko)"))) << duFichier[0].Texte;
  for (const char* anglais : {"Folder", "bytes", "KiB", "Mar"})
    EXPECT_FALSE(Chercher([&](const TElementEcran& E) {
      return E.Fiche == "QFileDialog" && E.Texte.find(anglais) != std::string::npos;
    })) << anglais << "\n" << Console().Ecran();
  Etape("liste-en-francais");
  // The side pane's places whole: each of its entries, left of the file
  // list, ends before the list begins (a cut one runs under it).
  {
    const std::vector<TElementEcran> ecran = LireEcran();
    const auto nom = std::find_if(ecran.begin(), ecran.end(), [](const TElementEcran& E) {
      return E.Fiche == "QFileDialog" && E.Classe == "element" && E.Texte == "eleves.csv";
    });
    ASSERT_NE(nom, ecran.end()) << Console().Ecran();
    size_t places = 0;
    for (const TElementEcran& e : ecran)
      if (e.Fiche == "QFileDialog" && e.Classe == "element" && e.X < nom->X) {
        ++places;
        EXPECT_LE(e.X + e.L, nom->X) << "the side pane's entry \"" << e.Texte << "\" is cut\n" << Console().Ecran();
      }
    EXPECT_GT(places, 0u) << Console().Ecran();
  }
  const std::optional<TElementEcran> annuler = cellule("Annuler");
  ASSERT_TRUE(annuler) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*annuler));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return !Chercher([](const TElementEcran& E) { return E.Classe == "QFileDialog"; });
  })) << Console().Ecran();
}

// The header's picture of the controller, 64 pixels square, shows whole: the
// banner beside it is as tall as the picture needs, locked and unlocked.
TEST_F(TourneeTextes, LImageDeLEnTeteEntiere) {
  const auto image = [this] {
    return Chercher([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "TImageAffichee" && E.L == 64;
    });
  };
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  std::optional<TElementEcran> vue = image();
  ASSERT_TRUE(vue) << Console().Ecran();
  EXPECT_GE(vue->H, 64) << Console().Ecran();
  Etape("verrouillee");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  vue = image();
  ASSERT_TRUE(vue) << Console().Ecran();
  EXPECT_GE(vue->H, 64) << Console().Ecran();
  AttendrePageDesRuvuveres();
  Etape("deverrouillee");
}

// The login box, of a fixed size, tells the window manager so (its minimum
// and maximum sizes alike, no minimising or maximising among the functions
// its frame offers, a dialog transient for the console, its frame's only
// button the close one), and a double
// click on its title bar, which maximises the main window under openbox,
// leaves it as it was.
TEST_F(TourneeTextes, LaBoiteDeConnexionNeSAgranditPas) {
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  const auto boite = [this] {
    return Chercher([](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == KBoiteConnexion; });
  };
  const std::optional<TElementEcran> avant = boite();
  ASSERT_TRUE(avant) << Console().Ecran();
  const std::string id = Ecran().Executer("xdotool search --name '^Identification$'").second;
  ASSERT_FALSE(id.empty());
  const std::string fenetre = id.substr(0, id.find('\n'));
  const auto proprietes = [&] {
    return Ecran()
        .Executer("xprop -id " + fenetre +
                  " WM_NORMAL_HINTS _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS _NET_WM_STATE _NET_WM_WINDOW_TYPE"
                  " WM_TRANSIENT_FOR")
        .second;
  };
  std::string lu;
  ASSERT_TRUE(TEcranXEssai::Attendre(
      [&] { return (lu = proprietes()).find("_NET_WM_ACTION_CLOSE") != std::string::npos; }))
      << lu;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(lu, m, std::regex("minimum size: (\\d+) by (\\d+)[\\s\\S]*maximum size: (\\d+) by (\\d+)")))
      << lu;
  EXPECT_EQ(m[1], m[3]) << lu;
  EXPECT_EQ(m[2], m[4]) << lu;
  // Flags, functions, decorations: neither minimise (8) nor maximise (16).
  ASSERT_TRUE(std::regex_search(lu, m, std::regex("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = 0x[0-9a-f]+, (0x[0-9a-f]+)"))) << lu;
  EXPECT_EQ(std::stoul(m[1], nullptr, 16) & 0x18u, 0u) << lu;
  EXPECT_EQ(lu.find("MAXIMIZE"), std::string::npos) << lu;
  EXPECT_EQ(lu.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << lu;
  EXPECT_EQ(lu.find("MINIMIZE"), std::string::npos) << lu;
  // A dialog, transient for the console's windows; for openbox, which
  // gives every dialog a minimise button, a torn-off menu's window first.
  EXPECT_NE(lu.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_MENU, _NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos)
      << lu;
  EXPECT_NE(lu.find("WM_TRANSIENT_FOR(WINDOW): window id"), std::string::npos) << lu;
  Etape("boite-fixe");

  ASSERT_TRUE(Ecran().Cliquer(avant->CentreX(), avant->Y - 10, 1, 2));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::optional<TElementEcran> apres = boite();
  ASSERT_TRUE(apres) << Console().Ecran();
  EXPECT_EQ(apres->L, avant->L);
  EXPECT_EQ(apres->H, avant->H);
  EXPECT_EQ(proprietes().find("MAXIMIZED"), std::string::npos);
  Etape("double-clic-sur-le-titre");

  // The same double click maximises the main window, which may be.
  const std::optional<TElementEcran> principale = Chercher(
      [](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur"; });
  ASSERT_TRUE(principale) << Console().Ecran();
  const std::string idPrincipale =
      Ecran().Executer("xdotool search --name '^Administration Contrôleur Varnelle$'").second;
  ASSERT_TRUE(Ecran().Cliquer(principale->CentreX(), principale->Y - 10, 1, 2));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return Ecran()
               .Executer("xprop -id " + idPrincipale.substr(0, idPrincipale.find('\n')) + " _NET_WM_STATE")
               .second.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos;
  }, 10000));
}

// The journal's date field opens its calendar under it; the days that may
// not be chosen (all but today: the journal holds today's lines) are greyed
// but still read: the darkest pixel of two rows of them is a text's grey,
// not a pale one.
TEST_F(TourneeTextes, LesJoursGrisesDuCalendrierSeLisent) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Journal des opérations"));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "DCDu" && E.L > 0; })) << Console().Ecran();
  // Where the field stands once the page holds still: the page's own
  // controls (the error reports' box above the dates) are added when it is
  // first filled, which moves the field down.
  EcranStable();
  const std::optional<TElementEcran> du = Chercher([](const TElementEcran& E) { return E.Nom == "DCDu" && E.L > 0; });
  ASSERT_TRUE(du) << Console().Ecran();
  // The field's button, at its right end.
  ASSERT_TRUE(Ecran().Cliquer(du->X + du->L - 8, du->CentreY()));
  const std::optional<TElementEcran> calendrier =
      Attendre([](const TElementEcran& E) { return E.Classe == "TQLPopupMonthCalendar" && E.L > 0; }, 10000);
  ASSERT_TRUE(calendrier) << Console().Ecran();
  const std::string etat = EcranStable();
  Etape("calendrier");
  // The third and fourth weeks of the grid (below the month, the year and
  // the days' names).
  const fs::path capture = Banc.Racine() / "calendrier.png";
  ASSERT_TRUE(Ecran().Capturer(capture));
  const int haut = calendrier->Y + calendrier->H * 55 / 100, bas = calendrier->Y + calendrier->H * 75 / 100;
  const std::string zone = std::to_string(calendrier->L - 8) + "x" + std::to_string(bas - haut) + "+" +
                           std::to_string(calendrier->X + 4) + "+" + std::to_string(haut);
  auto [statut, sortie] = Ecran().Executer("convert " + MotShell(capture.string()) + " -crop " + zone +
                                           " +repage -colorspace Gray -format '%[fx:int(255*minima)]' info:");
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_LT(std::atoi(sortie.c_str()), 0xA0) << "the greyed days are too pale to read\n" << etat;
  ASSERT_TRUE(Ecran().Touches("Escape"));
}

// The journal page's button that sends the journal to the support shows
// its whole picture: the dark pixels inside its face span most of its
// width, not the thin line a sixth of the picture makes.
TEST_F(TourneeTextes, LeBoutonAssistanceDuJournalMontreSonImage) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Journal des opérations"));
  const std::optional<TElementEcran> bouton =
      Attendre([](const TElementEcran& E) { return E.Nom == "BtnAssistance" && E.L > 0; });
  ASSERT_TRUE(bouton) << Console().Ecran();
  const std::string etat = EcranStable();
  Etape("bouton-assistance");
  const fs::path capture = Banc.Racine() / "assistance.png";
  ASSERT_TRUE(Ecran().Capturer(capture));
  // Inside its face's border; the picture's pixels darker than the face.
  const std::string zone = std::to_string(bouton->L - 6) + "x" + std::to_string(bouton->H - 6) + "+" +
                           std::to_string(bouton->X + 3) + "+" + std::to_string(bouton->Y + 3);
  auto [statut, sortie] = Ecran().Executer("convert " + MotShell(capture.string()) + " -crop " + zone +
                                           " +repage -colorspace Gray -threshold 75% -negate -trim -format '%w' info:");
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_GE(std::atoi(sortie.c_str()), bouton->L / 2) << "the picture's width drawn\n" << etat;
  // It opens the support form, whose headings come with their values.
  ASSERT_TRUE(Cliquer(*bouton));
  ASSERT_TRUE(AttendreFiche("TFicheEnvoiCourrierAssistance", true, 20000)) << Console().Ecran();
  const std::string formulaire = EcranStable();
  for (const TElementEcran& e : AnalyserEcran(formulaire))
    if (e.Fiche == "TFicheEnvoiCourrierAssistance" &&
        (e.Nom == "LabelReference" || e.Nom == "LabelAdresseDestinataire")) {
      std::string texte = e.Texte;
      while (!texte.empty() && texte.back() == ' ') texte.pop_back();
      for (const char* seul : {"A", "À", "N° de compte"})
        EXPECT_NE(texte, seul) << e.Nom << "\n" << formulaire;
    }
  ASSERT_TRUE(Ecran().Touches("Escape"));
}

} // namespace QuorlinTest::TourneeTextesTest
