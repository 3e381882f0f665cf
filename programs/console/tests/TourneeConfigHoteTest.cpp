// The tour of the host configuration's window: opened from the
// "Configuration" menu by X input, as the console starts it elevated (root
// here: at once), a program of its own on the same screen, over a service
// manager of the test's own; its screen read from what that program writes
// (QUORLIN_ECRAN_PROGRAMMES_LANCES, programs/console/PiloteConsole.h).
#include "programs/console/tests/TourneeEssai.h"

#include "tests/support/GestionnaireServicesEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace QuorlinTest::TourneeConfigHoteTest {

using namespace ControleurEssai;

class TourneeConfigHote : public TTourneeEssai {
protected:
  void PreparerConsole() override {
    if (!FServices) {
      FServices = std::make_unique<TGestionnaireServicesEssai>(
          std::string(QUORLIN_SOURCES) + "/common/foundation/tests/data/gestionnaire_services.py", "tournee_hote");
      FServices->Demarrer("[\"CTRLVN20Service1a.service\", \"Quorlin - Contrôleur\", 0]");
      ASSERT_FALSE(HasFatalFailure());
    }
    Console().DefinirVariable("DBUS_SYSTEM_BUS_ADDRESS", FServices->Adresse());
    Console().DefinirVariable("QUORLIN_ECRAN_PROGRAMMES_LANCES", FichierEcranHote().string());
  }
  fs::path FichierEcranHote() const { return Banc.Racine() / "ecran-hote"; }
  std::vector<TElementEcran> EcranHote() {
    std::error_code erreur;
    if (!fs::exists(FichierEcranHote(), erreur)) return {};
    return AnalyserEcran(Pairs::Lire(FichierEcranHote()));
  }
  std::optional<TElementEcran> AttendreHote(const std::function<bool(const TElementEcran&)>& AChoisi,
                                            int ADelaiMs = 30000) {
    std::optional<TElementEcran> trouve;
    TEcranXEssai::Attendre([&] {
      for (const TElementEcran& e : EcranHote())
        if (AChoisi(e)) {
          trouve = e;
          return true;
        }
      return false;
    }, ADelaiMs);
    return trouve;
  }
  std::string TexteEcranHote() { return fs::exists(FichierEcranHote()) ? Pairs::Lire(FichierEcranHote()) : "(rien)"; }

  std::unique_ptr<TGestionnaireServicesEssai> FServices;
};

// "Administration des paramètres de l'hôte..." of the "Configuration" menu
// opens the window with a tab for each of its pages: each tab, clicked,
// shows its page (the URL reservations' list, the certificate bindings'
// creation, the systemd services' list), and the first one is reached
// again after the others.  "Fermer" closes it.
TEST_F(TourneeConfigHote, ChaqueOngletDeLaConfigurationDeLHoteMeneASaPage) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::optional<TElementEcran> configuration =
      Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Configuration"; });
  ASSERT_TRUE(configuration) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*configuration));
  const std::optional<TElementEcran> ligne = Attendre([](const TElementEcran& E) {
    return E.Classe == "element" && E.Texte == "Administration des paramètres de l'hôte...";
  }, 10000);
  ASSERT_TRUE(ligne) << Console().Ecran();
  Etape("menu-configuration");
  ASSERT_TRUE(Cliquer(*ligne));

  constexpr const char* fiche = "TFicheConfigAdminWindowsSkinnee";
  ASSERT_TRUE(AttendreHote([&](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == fiche; }, 60000))
      << TexteEcranHote() << Console().Sortie();
  Etape("configuration-de-l-hote");
  // Each tab and what its page shows once it is clicked.
  const struct {
    const char* Onglet;
    const char* Page;
    const char* Controle;
  } pages[] = {
      {"Préfixes d'URL réservés", "OngletReservations", "ListeReservations"},
      {"Liaisons avec les certificats", "OngletLiaisons", "BtnCreerLiaisons"},
      {"Services systemd", "OngletServices", "QLbsSkinButtonRefresh"},
      {"Préfixes d'URL réservés", "OngletReservations", "ListeReservations"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.Onglet);
    const std::optional<TElementEcran> onglet = AttendreHote([&](const TElementEcran& E) {
      return E.Fiche == fiche && E.Classe == "onglet" && E.Nom == p.Page && E.Texte == p.Onglet;
    });
    ASSERT_TRUE(onglet) << "every page has its tab\n" << TexteEcranHote();
    ASSERT_TRUE(Cliquer(*onglet));
    const std::optional<TElementEcran> controle = AttendreHote([&](const TElementEcran& E) {
      return E.Fiche == fiche && E.Nom == p.Controle && E.Actif;
    });
    EXPECT_TRUE(controle) << p.Controle << " shows\n" << TexteEcranHote();
    // The other pages' controls are hidden.
    for (const auto& autre : pages)
      if (std::string(autre.Page) != p.Page)
        EXPECT_FALSE(AttendreHote([&](const TElementEcran& E) { return E.Fiche == fiche && E.Nom == autre.Controle; },
                                  0))
            << autre.Controle << " hidden\n" << TexteEcranHote();
    // The machine's service manager lists no service of the controller:
    // the tab says so rather than showing a bare empty list, and names the
    // console's command that installs it (found in its menu below); its
    // refresh is named as the console's other lists name theirs.
    if (std::string(p.Page) == "OngletServices") {
      EXPECT_TRUE(AttendreHote([&](const TElementEcran& E) {
        return E.Fiche == fiche && E.Nom == "LabelTitreListeServices" &&
               E.Texte == "Aucun service du contrôleur n'est installé sur cette machine : pour l'installer, choisissez "
                          "« Installer le service systemd du contrôleur » dans le menu Fichier de la console.";
      })) << TexteEcranHote();
      EXPECT_TRUE(AttendreHote([&](const TElementEcran& E) {
        return E.Fiche == fiche && E.Nom == "QLbsSkinButtonRefresh" && E.Texte == "Rafraîchir";
      })) << TexteEcranHote();
    }
    // What a reservation and a binding are, in words: an example prefix,
    // the certificate proving this machine's identity, the programs that
    // share them named.
    const auto montre = [&](const std::string& ATexte) {
      return TEcranXEssai::Attendre([&] { return TexteEcranHote().find(ATexte) != std::string::npos; }, 30000);
    };
    if (std::string(p.Page) == "OngletReservations") {
      EXPECT_TRUE(montre("Ainsi, https://+:443/VarnelleControleur/ couvre les adresses en HTTPS du port 443 de cette "
                         "machine")) << TexteEcranHote();
      EXPECT_TRUE(montre("Attention ! Ces réservations et ces liaisons sont communes à tous les programmes de cet "
                         "ordinateur qui servent en HTTP ou en HTTPS.")) << TexteEcranHote();
    }
    if (std::string(p.Page) == "OngletLiaisons") {
      EXPECT_TRUE(montre("le certificat prouve l'identité de cette machine aux ordinateurs qui s'y connectent"))
          << TexteEcranHote();
      // The host's field stands just right of its check box.
      const std::optional<TElementEcran> caseHote =
          AttendreHote([&](const TElementEcran& E) { return E.Fiche == fiche && E.Nom == "cbHote"; });
      const std::optional<TElementEcran> champHote =
          AttendreHote([&](const TElementEcran& E) { return E.Fiche == fiche && E.Nom == "edHote"; });
      ASSERT_TRUE(caseHote && champHote) << TexteEcranHote();
      EXPECT_GE(champHote->X, caseHote->X + caseHote->L) << TexteEcranHote();
      EXPECT_LE(champHote->X, caseHote->X + caseHote->L + 30) << TexteEcranHote();
    }
    Etape(std::string("onglet-") + p.Page);
  }

  const std::optional<TElementEcran> fermer =
      AttendreHote([&](const TElementEcran& E) { return E.Fiche == fiche && E.Nom == "BtnFermer"; });
  ASSERT_TRUE(fermer) << TexteEcranHote();
  ASSERT_TRUE(Cliquer(*fermer));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus().find("paramètres de l'hôte") == std::string::npos; },
                                     30000))
      << Ecran().FenetreFocus();

  // The command the services' tab names is the Fichier menu's.
  const std::optional<TElementEcran> menuFichier =
      Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Fichier"; });
  ASSERT_TRUE(menuFichier) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*menuFichier));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Classe == "element" && E.Texte.rfind("Installer le service systemd du contrôleur", 0) == 0;
  }, 10000)) << Console().Ecran();
  Etape("menu-fichier");
  ASSERT_TRUE(Ecran().Touches("Escape"));
}

// A program the driven console starts writes what its screen shows to the
// file the console hands it: a password typed there reads as its length,
// never its letters; the file is its owner's alone (0600 under an umask
// that takes nothing away), made anew where links were left at its name
// and at the one it is written under first, the file they pointed at kept
// as it was.  (The console itself, as it would start such a program, with
// no seam of its own.)
TEST_F(TourneeConfigHote, LEcranDUnProgrammeLanceTaitLeMotDePasse) {
  // The driven console goes: a second one on these folders would end at
  // once.
  ::kill(Console().Pid(), SIGTERM);
  Console().AttendreFin(60000);
  const fs::path fichier = Banc.Racine() / "ecran-programme";
  const fs::path autre = Banc.Racine() / "autre-fichier";
  Pairs::Ecrire(autre, "à garder\n");
  fs::permissions(autre, fs::perms(0644), fs::perm_options::replace);
  fs::create_symlink(autre, fichier);
  fs::create_symlink(autre, fichier.string() + ".ecriture");
  ControleurEssai::TBancConsole programme(Banc);
  programme.DefinirAffichage(Ecran().Affichage(), Ecran().BusSession());
  programme.DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
  programme.DefinirVariable("QUORLIN_ECRAN_PROGRAMMES_LANCES", fichier.string());
  programme.RetirerVariable("QUORLIN_PILOTE_CONSOLE");
  const mode_t masque = ::umask(0);
  const bool lance = programme.Lancer();
  ::umask(masque);
  ASSERT_TRUE(lance);
  const auto texte = [&] {
    std::error_code e;
    return fs::is_symlink(fichier, e) || !fs::exists(fichier, e) ? std::string() : Pairs::Lire(fichier);
  };
  const auto attendre = [&](const std::function<bool(const TElementEcran&)>& AChoisi) {
    std::optional<TElementEcran> trouve;
    TEcranXEssai::Attendre([&] {
      for (const TElementEcran& e : AnalyserEcran(texte()))
        if (AChoisi(e)) trouve = e;
      return trouve.has_value();
    }, 120000);
    return trouve;
  };
  const std::optional<TElementEcran> champ =
      attendre([](const TElementEcran& E) { return E.Fiche == KBoiteConnexion && E.Nom == "EditMotDePasse"; });
  ASSERT_TRUE(champ) << texte() << programme.Sortie();
  ASSERT_TRUE(Cliquer(*champ));
  ASSERT_TRUE(attendre([](const TElementEcran& E) { return E.Nom == "EditMotDePasse" && E.Focus; })) << texte();
  ASSERT_TRUE(Ecran().Taper(KMotDePasse));
  EXPECT_TRUE(attendre([](const TElementEcran& E) { return E.Nom == "EditMotDePasse" && E.Texte == Masque(KMotDePasse); }))
      << texte();
  Etape("mot-de-passe-tape");
  EXPECT_EQ(texte().find(KMotDePasse), std::string::npos) << texte();
  struct stat etat {};
  ASSERT_EQ(::lstat(fichier.c_str(), &etat), 0);
  EXPECT_TRUE(S_ISREG(etat.st_mode));
  EXPECT_EQ(etat.st_mode & 07777, 0600u);
  EXPECT_EQ(Pairs::Lire(autre), "à garder\n");
  ASSERT_EQ(::stat(autre.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0644u);
  ::kill(programme.Pid(), SIGTERM);
  programme.AttendreFin(60000);
}

} // namespace QuorlinTest::TourneeConfigHoteTest
