// The console's tour (programs/console/tests/TourneeEssai.h): commands whose
// look or answer misled a person, done by X input on the real program beside
// the real controller.
#include "communication/tests/PairIllisible.h"
#include "platform/pac/AidesPac.h"
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace QuorlinTest::TourneePiegesTest {

using namespace ControleurEssai;

namespace {

auto TexteEgal(const std::string& ATexte) {
  return [ATexte](const TElementEcran& E) { return E.Texte == ATexte; };
}
// A message box shown, whose text holds AMorceau.
auto Boite(const std::string& AMorceau) {
  return [AMorceau](const TElementEcran& E) {
    return E.Fiche == "TQLInformationNCheckBox" && E.Classe == "TQLHTMLViewer" &&
           E.Texte.find(AMorceau) != std::string::npos;
  };
}

using QuorlinTest::PairIllisibleDepuis127002;

} // namespace

class TourneePieges : public TTourneeEssai {
protected:
  // The controller put in service from the banner's button, once the
  // banner offers to take it out again.
  void MettreEnServiceParLeBandeau() {
    const std::optional<TElementEcran> activer =
        Attendre([](const TElementEcran& E) { return E.Classe == "TButton" && E.Texte == "Activer le contrôleur"; });
    ASSERT_TRUE(activer) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*activer));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Désactiver le contrôleur"; }))
        << Console().Ecran();
  }
  // The "+" of the data servers' list clicked, its first line adds a data
  // server, shown with its settings, which are laid out whole and follow
  // the window's width; its publication name then names it in the list
  // and in its page.
  void AjouterUnRuvuvereParLePlus() {
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    const std::optional<TElementEcran> onglet = Attendre(TexteEgal("Ruvuveres du réseau"));
    ASSERT_TRUE(onglet) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*onglet));
    const std::optional<TElementEcran> plus = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "_bPlus" && E.L > 0 && E.Actif;
    });
    ASSERT_TRUE(plus) << Console().Ecran();
    AttendrePageDesRuvuveres();
    Etape("plus-des-ruvuveres");
    ASSERT_TRUE(Cliquer(*plus));
    const std::optional<TElementEcran> ligne = Attendre([](const TElementEcran& E) {
      return E.Classe == "element" && E.Texte == "Ajouter un ruvuvere" && E.Actif;
    }, 10000);
    ASSERT_TRUE(ligne) << Console().Ecran();
    EXPECT_LT(std::abs(ligne->X - plus->CentreX()), 400) << Console().Ecran();
    Etape("menu-du-plus");
    ASSERT_TRUE(Cliquer(*ligne));
    // The new data server, in the list and selected: its settings shown.
    EXPECT_TRUE(AttendreCellule("Sans nom")) << Console().Ecran();
    EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "FrameParametresServeurDonnees" && E.L > 0; }))
        << Console().Ecran();
    Etape("ruvuvere-ajoute");
    // The list of its addresses has room for its title and three rows, and
    // its scroll bar, under its search and copy buttons, for its two arrows
    // and a thumb.
    {
      const std::vector<TElementEcran> ecran = AnalyserEcran(EcranStable());
      const auto panneau = std::find_if(ecran.begin(), ecran.end(),
                                        [](const TElementEcran& E) { return E.Nom == "PanelPCRListe"; });
      ASSERT_NE(panneau, ecran.end()) << Console().Ecran();
      std::map<std::string, TElementEcran> dedans;
      for (auto e = panneau + 1; e != ecran.end() && e->Profondeur > panneau->Profondeur; ++e)
        dedans.emplace(e->Nom.empty() ? e->Classe : e->Nom, *e);
      for (const char* nom : {"Liste", "0,0", "0,1", "ScrollV", "_bExport"})
        ASSERT_TRUE(dedans.count(nom)) << nom << "\n" << Console().Ecran();
      EXPECT_GE(dedans["Liste"].H, dedans["0,0"].H + 3 * dedans["0,1"].H) << Console().Ecran();
      EXPECT_GE(dedans["ScrollV"].H, 3 * dedans["_bExport"].H) << Console().Ecran();
    }
    // Its settings laid out whole: no caption cut, nothing drawn over another.
    EXPECT_EQ(DefautsMiseEnPage(AnalyserEcran(EcranStable())), std::vector<std::string>{});
    // Its ports, all captioned "Port d'écoute :", each say in their hint
    // what they are for: the internal network's, the outside's.
    const std::pair<const char*, const char*> ports[] = {
        {"Edit1CRPort", "Port TCP sur lequel «\u00A0"},
        {"EditTCPServeurExterne", "Port TCP que les postes de l'extérieur joignent, avec l'adresse publique"},
    };
    for (const auto& [nom, debut] : ports) {
      const std::optional<TElementEcran> champ = AttendreControle("TFormePrincipaleAdminServeur", nom);
      ASSERT_TRUE(champ) << nom << "\n" << Console().Ecran();
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
      ASSERT_TRUE(Ecran().Deplacer(champ->CentreX() - 10, champ->CentreY()));
      ASSERT_TRUE(Ecran().Deplacer(champ->CentreX(), champ->CentreY()));
      const std::string attendu = debut;
      EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
        return (E.Fiche == "QTipLabel" || E.Fiche == "bulle") && E.Texte.rfind(attendu, 0) == 0;
      }, 20000)) << nom << "\n" << Console().Ecran();
      Etape(std::string("ruvuvere-bulle-") + nom);
    }
    ASSERT_TRUE(Ecran().Deplacer(5, 5));
    // The window widened by its right edge, then brought back to its least
    // width (the window manager's resize: Alt and the right button
    // dragged): each time the settings follow the page's new width, inside
    // their tab and whole.
    const auto fenetre = [&] {
      return Chercher([](const TElementEcran& E) {
        return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur";
      });
    };
    const std::optional<TElementEcran> depart = fenetre();
    ASSERT_TRUE(depart) << Console().Ecran();
    const auto glisserLeBordDroit = [&](int ADeplacement) {
      const std::optional<TElementEcran> f = fenetre();
      ASSERT_TRUE(f) << Console().Ecran();
      int x = f->X + f->L - 15;
      const int y = f->CentreY();
      std::string commande = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " keydown alt mousedown 3";
      for (int pas = 0; pas < 10; ++pas)
        commande += " sleep 0.05 mousemove " + std::to_string(x += ADeplacement / 10) + " " + std::to_string(y);
      commande += " sleep 0.1 mouseup 3 keyup alt";
      ASSERT_EQ(Ecran().Executer(commande).first, 0);
    };
    const auto dansLOnglet = [&](const std::string& AEtape) {
      const std::vector<TElementEcran> ecran = AnalyserEcran(EcranStable());
      Etape(AEtape);
      EXPECT_EQ(DefautsMiseEnPage(ecran), std::vector<std::string>{}) << AEtape;
      const auto nomme = [&](const std::string& ANom) {
        return std::find_if(ecran.begin(), ecran.end(), [&](const TElementEcran& E) { return E.Nom == ANom; });
      };
      const auto onglets = nomme("OngletsParametres"), reseau = nomme("PanelReseauInterne");
      ASSERT_NE(onglets, ecran.end()) << Console().Ecran();
      ASSERT_NE(reseau, ecran.end()) << Console().Ecran();
      // Every control of the settings within the tab's right edge.
      std::vector<std::string> depassent;
      for (auto e = onglets + 1; e != ecran.end() && e->Profondeur > onglets->Profondeur; ++e)
        if (e->L > 0 && e->H > 0 && e->Classe != "onglet" && e->X + e->L > onglets->X + onglets->L)
          depassent.push_back(e->Classe + " " + e->Nom + " (" + std::to_string(e->X) + ", " + std::to_string(e->L) +
                              ") \"" + e->Texte + "\"");
      EXPECT_EQ(depassent, std::vector<std::string>{})
          << AEtape << ": past the tab's right edge at " << onglets->X + onglets->L << "\n" << Console().Ecran();
      // The network cards' panels as wide as the page.
      for (const char* carte : {"PanelPlusieursCartesReseau", "PanelUneCarteReseau"}) {
        const auto panneau = nomme(carte);
        ASSERT_NE(panneau, ecran.end()) << carte << "\n" << Console().Ecran();
        EXPECT_EQ(panneau->X + panneau->L, reseau->X + reseau->L) << AEtape << " " << carte << "\n" << Console().Ecran();
      }
    };
    ASSERT_NO_FATAL_FAILURE(glisserLeBordDroit(400));
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return fenetre() && fenetre()->L > depart->L + 200; }, 10000))
        << "widened from " << depart->L << "\n" << Console().Ecran();
    ASSERT_NO_FATAL_FAILURE(dansLOnglet("ruvuvere-fenetre-elargie"));
    ASSERT_NO_FATAL_FAILURE(glisserLeBordDroit(-700));
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return fenetre() && fenetre()->L == depart->L; }, 10000))
        << "back to " << depart->L << "\n" << Console().Ecran();
    // The window manager knows the least width (the window's size hints)
    // and kept the window to it: the X window as wide as what it draws.
    const std::string id = Ecran().Executer("xdotool search --name '^Administration Contrôleur'").second;
    const std::string fenetreX = id.substr(0, id.find('\n'));
    const std::string indices = Ecran().Executer("xprop -id " + fenetreX + " WM_NORMAL_HINTS").second;
    EXPECT_NE(indices.find("minimum size: " + std::to_string(depart->L) + " by"), std::string::npos) << indices;
    const std::string geometrie = Ecran().Executer("xwininfo -id " + fenetreX).second;
    EXPECT_NE(geometrie.find("Width: " + std::to_string(depart->L) + "\n"), std::string::npos)
        << geometrie << "drawn " << depart->L << " wide";
    ASSERT_NO_FATAL_FAILURE(dansLOnglet("ruvuvere-fenetre-la-plus-etroite"));
    // Its publication name given: the list names it so too.
    const std::optional<TElementEcran> nom = AttendreControle("TFormePrincipaleAdminServeur", "EditNomPublication");
    ASSERT_TRUE(nom) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*nom));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; }))
        << Console().Ecran();
    ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
    ASSERT_TRUE(Ecran().Taper("Lycee Hugo"));
    ASSERT_TRUE(Ecran().Touches("Return"));
    EXPECT_TRUE(AttendreCellule("Lycee Hugo")) << Console().Ecran();
    EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Sans nom"; }))
        << Console().Ecran();
    // Renamed in the list: its page names it so at once (its network
    // cards' two options).
    const std::optional<TElementEcran> cellule = AttendreCellule("Lycee Hugo");
    ASSERT_TRUE(cellule) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*cellule, 2));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; }))
        << Console().Ecran();
    ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
    ASSERT_TRUE(Ecran().Taper("Lycee Victor Hugo"));
    ASSERT_TRUE(Ecran().Touches("Return"));
    EXPECT_TRUE(AttendreCellule("Lycee Victor Hugo")) << Console().Ecran();
    for (const char* option : {"RBUneCarteReseau", "RBPlusieursCartesReseau"})
      EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
        return E.Nom == option && E.Texte.find("«\u00A0Lycee Victor Hugo\u00A0»") != std::string::npos;
      }, 10000)) << option << "\n" << Console().Ecran();
    Etape("ruvuvere-nomme");
  }
};

class TourneePieges144 : public TourneePieges {
protected:
  std::string GeometrieEcran() const override { return KGeometrie144Dpi; }
  void PreparerConsole() override { PreparerConsoleA144Dpi(); }
};


// The recovery of a previous version's users, on the data servers' page and
// on the users' page: a button that says "Récupérer" in full (not the three
// dots of a file chooser's browse), whose click opens the recovery's file
// choice among the releases' folders, the running release's own file
// refused; greyed while the controller is in service, its hint says why.
TEST_F(TourneePieges, LaRecuperationDitCeQuElleFait) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const char* pages[] = {"Ruvuveres du réseau", "Utilisateurs du réseau"};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    const std::optional<TElementEcran> onglet = Attendre(TexteEgal(page));
    ASSERT_TRUE(onglet) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*onglet));
    // The page's own button: the one beside the label that explains it.
    std::optional<TElementEcran> bouton, libelle;
    ASSERT_TRUE(TEcranXEssai::Attendre([&] {
      const std::vector<TElementEcran> ecran = LireEcran();
      bouton = libelle = std::nullopt;
      for (const TElementEcran& e : ecran) {
        if (e.Nom == "LabelRecupererUtilisateurs" && e.L > 0) libelle = e;
        if (e.Nom == "BtnValider" && e.Classe == "TQLFlatBoutonImage" && e.L > 0) bouton = e;
      }
      return bouton && libelle && bouton->Y < libelle->Y + libelle->H && libelle->Y < bouton->Y + bouton->H;
    })) << Console().Ecran();
    EXPECT_EQ(bouton->Texte, "Récupérer");
    // Its caption whole: wider than a bare face, left of the label.
    EXPECT_GE(bouton->L, 50) << Console().Ecran();
    EXPECT_LE(bouton->X + bouton->L, libelle->X) << Console().Ecran();
    Etape(std::string("bouton-recuperer-") + (page[0] == 'R' ? "ruvuveres" : "utilisateurs"));
    ASSERT_TRUE(Cliquer(*bouton));
    // No earlier release here: the chooser's title says that no file of
    // the year chosen was found, and it opens in the folder of the
    // releases' folders, the running one's listed, not inside it.
    const auto choix = [](const TElementEcran& E) {
      return E.Profondeur == 0 && E.Classe == "QFileDialog" &&
             E.Texte.rfind("Récupération des utilisateurs : aucun fichier de l'année ", 0) == 0 &&
             E.Texte.find(" trouvé, choisissez le fichier à récupérer") != std::string::npos;
    };
    ASSERT_TRUE(Attendre(choix)) << Console().Ecran();
    const std::optional<TElementEcran> version = Attendre(
        [](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte.rfind("VERSION ", 0) == 0; }, 20000);
    ASSERT_TRUE(version) << Console().Ecran();
    EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == "Ruvuvere.profils"; }))
        << Console().Ecran();
    Etape("choix-du-fichier-a-recuperer");
    if (page[0] == 'U') {
      // Into the running release's folder: its users file, of the kind the
      // filter names, whatever its bytes look like.
      ASSERT_TRUE(Cliquer(*version, 2));
      const std::optional<TElementEcran> pays =
          Attendre([](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == "FR"; }, 20000);
      ASSERT_TRUE(pays) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*pays, 2));
      const std::optional<TElementEcran> fichier = Attendre(
          [](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == "Ruvuvere.profils"; }, 20000);
      ASSERT_TRUE(fichier) << Console().Ecran();
      EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == "Fichier utilisateurs"; }))
          << Console().Ecran();
      EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Fiche == "QFileDialog" && E.Texte == "image TGA"; }))
          << Console().Ecran();
      Etape("dossier-de-la-version-en-service");
      // That file chosen: not recovered onto itself, the box says why, and
      // the chooser comes back.
      ASSERT_TRUE(Cliquer(*fichier, 2));
      const std::optional<TElementEcran> refus =
          Attendre(Boite("Ce fichier est celui que le contrôleur utilise en ce moment : le récupérer ne changerait "
                         "rien, choisissez le fichier d'une version précédente."));
      ASSERT_TRUE(refus) << Console().Ecran();
      EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Texte.find("Remplacer") != std::string::npos; }))
          << Console().Ecran();
      Etape("fichier-en-service-refuse");
      ASSERT_TRUE(Ecran().Touches("Return"));
      ASSERT_TRUE(Attendre(choix)) << Console().Ecran();
      Etape("choix-apres-refus");
    }
    ASSERT_TRUE(Ecran().Touches("Escape"));
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(choix); })) << Console().Ecran();
  }
  // The controller in service: each page's button greyed, and under the
  // pointer it says why and what makes it available.
  ASSERT_NO_FATAL_FAILURE(MettreEnServiceParLeBandeau());
  for (const char* page : {"Utilisateurs du réseau", "Ruvuveres du réseau"}) {
    SCOPED_TRACE(page);
    ASSERT_NO_FATAL_FAILURE(OuvrirPage(page));
    const std::optional<TElementEcran> grise = Attendre([](const TElementEcran& E) {
      return E.Nom == "BtnValider" && E.Classe == "TQLFlatBoutonImage" && E.L > 0 && !E.Actif;
    });
    ASSERT_TRUE(grise) << Console().Ecran();
    // Beside it, on either page, the sentence says when it can be used.
    EXPECT_TRUE(Chercher([](const TElementEcran& E) {
      return E.Nom == "LabelRecupererUtilisateurs" && E.L > 0 &&
             E.Texte == "Récupérer la configuration (utilisateurs, profils et ruvuveres) d'une version précédente, "
                        "une fois le contrôleur hors service";
    })) << Console().Ecran();
    ASSERT_TRUE(Ecran().Deplacer(grise->CentreX() - 10, grise->CentreY()));
    ASSERT_TRUE(Ecran().Deplacer(grise->CentreX(), grise->CentreY()));
    EXPECT_TRUE(Attendre([](const TElementEcran& E) {
      return E.Fiche == "bulle" && E.Texte.find("La récupération n'est pas disponible tant que le contrôleur est en "
                                                "service : désactivez-le d'abord") != std::string::npos;
    }, 20000)) << Console().Ecran();
    Etape(std::string("recuperer-grise-en-service-") + (page[0] == 'R' ? "ruvuveres" : "utilisateurs"));
    ASSERT_TRUE(Ecran().Deplacer(grise->CentreX(), grise->CentreY() - 200));
  }
}

// Another user's password typed by the administrator, in a window that
// names him: the rules' marks show from the first key, and the window keeps
// its size, so that its "Valider" stays where the pointer aims; "Valider"
// waits for the password typed again, and says so while the two differ;
// the link speaks of a safe password, not of "my account"; a
// password that keeps the rules is taken, the console says so, and it opens
// that user's session.
TEST_F(TourneePieges, LeMotDePasseDUnAutreGardeSesBoutonsEnPlace) {
  ASSERT_FALSE(CreerAdministrateurDeBaseSoap("p.morel", "Morel", "Paul").empty());
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("Morel", {"Modifier", "Mot de passe..."}));

  const std::string fiche = "TFicheSaisirMotDePasse";
  const std::optional<TElementEcran> champ = AttendreControle(fiche, "EditTexte");
  ASSERT_TRUE(champ) << Console().Ecran();
  // The window names whose password it is.
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) {
    return E.Profondeur == 0 && E.Classe == fiche && E.Texte == "Mot de passe de Paul Morel (p.morel)";
  })) << Console().Ecran();
  const std::optional<TElementEcran> avant = Controle(fiche, "BtnValider");
  ASSERT_TRUE(avant) << Console().Ecran();
  EXPECT_FALSE(avant->Actif);
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Texte == "Comment choisir un mot de passe sûr ?";
  })) << Console().Ecran();
  EXPECT_FALSE(Chercher([&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Texte.find("mon compte") != std::string::npos;
  })) << Console().Ecran();
  Etape("mot-de-passe-vide");
  if (!champ->Focus) ASSERT_TRUE(Cliquer(*champ));
  const auto formeMontree = [&] {
    return Chercher([&](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == fiche; });
  };
  const std::optional<TElementEcran> formeAvant = formeMontree();
  ASSERT_TRUE(formeAvant);
  // The password typed: the marks shown; "Valider" waits for it again.
  const std::string nouveau = "a-Tournee-2026-Paul";
  ASSERT_TRUE(Ecran().Taper(nouveau));
  EXPECT_FALSE(Controle(fiche, "BtnValider")->Actif) << Console().Ecran();
  const std::optional<TElementEcran> confirmation = Controle(fiche, "EditConfirmation");
  ASSERT_TRUE(confirmation) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*confirmation));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditConfirmation" && E.Focus; }))
      << Console().Ecran();
  // Typed otherwise, "Valider" stays grey and the window says why.
  const auto differentes = [&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Nom == "LabelSaisiesDifferentes" && E.Texte == "Les deux saisies diffèrent." &&
           E.H > 0;
  };
  EXPECT_FALSE(Chercher(differentes)) << "nothing typed again yet\n" << Console().Ecran();
  ASSERT_TRUE(Ecran().Taper("a-Tournee"));
  EXPECT_TRUE(Attendre(differentes, 10000)) << Console().Ecran();
  EXPECT_FALSE(Controle(fiche, "BtnValider")->Actif) << Console().Ecran();
  EXPECT_EQ(formeMontree()->H, formeAvant->H) << Console().Ecran();
  Etape("saisies-differentes");
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(nouveau));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(differentes); }, 10000)) << Console().Ecran();
  std::optional<TElementEcran> apres;
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (apres = Controle(fiche, "BtnValider")) && apres->Actif; }))
      << Console().Ecran();
  EXPECT_EQ(std::make_pair(apres->X, apres->Y), std::make_pair(avant->X, avant->Y)) << Console().Ecran();
  EXPECT_EQ(formeMontree()->H, formeAvant->H) << Console().Ecran();
  Etape("regles-respectees");
  // Clicked where it stood before the first key.
  ASSERT_TRUE(Cliquer(*avant));
  ASSERT_TRUE(AttendreFiche(fiche, false)) << Console().Ecran();
  const std::optional<TElementEcran> dit = Attendre(Boite("Le nouveau mot de passe de l'utilisateur est enregistré."));
  ASSERT_TRUE(dit) << Console().Ecran();
  Etape("mot-de-passe-enregistre");
  ASSERT_TRUE(Ecran().Touches("Return"));
  // Set by another, it is temporary: its owner chooses his own with it.
  std::string session;
  EXPECT_TRUE(TEcranXEssai::Attendre(
      [&] { return (session = OuvrirSessionSoap("p.morel", nouveau)).find("temporaire") != std::string::npos; },
      30000))
      << session;
  EXPECT_TRUE(MotDePasseTemporaireOuvreLaSession("p.morel", nouveau, "Paul-Choisi-2026!"));
}

// His own password changed by the administrator from the "Fichier" menu:
// the console says that it is done, and the controller then takes the new
// password and no longer the old one.
TEST_F(TourneePieges, ChangerSonMotDePasseEstConfirme) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Utilitaires", "Modifier le mot de passe..."}));

  const std::string fiche = "TEcranMotDePasse";
  const std::string nouveau = "Nouveau-Secret-2026";
  for (const auto& [champNom, texte] : {std::pair<std::string, std::string>{"POldPassword", KMotDePasse},
                                        {"PNewPassword", nouveau}, {"PConfirmation", nouveau}}) {
    const std::string nom = champNom;
    const std::optional<TElementEcran> champ = AttendreControle(fiche, nom);
    ASSERT_TRUE(champ) << nom << "\n" << Console().Ecran();
    ASSERT_TRUE(Cliquer(*champ));
    ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == fiche && E.Nom == nom && E.Focus; }))
        << Console().Ecran();
    ASSERT_TRUE(Ecran().Taper(texte));
  }
  Etape("nouveau-mot-de-passe-saisi");
  const std::optional<TElementEcran> valider = AttendreControle(fiche, "BValider");
  ASSERT_TRUE(valider && valider->Actif) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*valider));
  ASSERT_TRUE(Attendre(Boite("Votre mot de passe a été modifié."))) << Console().Ecran();
  Etape("changement-confirme");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(Boite("Votre mot de passe a été modifié.")); }))
      << Console().Ecran();
  EXPECT_TRUE(AttendreFiche(fiche, false)) << Console().Ecran();
  EXPECT_FALSE(ElementSoap(OuvrirSessionSoap(KLogin, nouveau), "IdSession").empty());
  EXPECT_TRUE(ElementSoap(OuvrirSessionSoap(KLogin, KMotDePasse), "IdSession").empty());
}

// A text file imported from the users' page: while a column the import
// needs is still "À associer", "Importer" is greyed; once
// associated from its title's menu, the box that follows is titled
// "Rapport d'import" and its message is the report itself, each line it
// refused with why.
TEST_F(TourneePieges, LeRapportDImportSeLit) {
  const fs::path fichierCsv = Banc.Racine() / "utilisateurs.csv";
  std::ofstream(fichierCsv) << "IDConnexion;Nom;Prenom\nj.dupont;Dupont;Jean\n;;Paul\njean.dupont;Dupont;Jean\n";
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirImportTexte(fichierCsv));
  const std::string fiche = "TFicheImportAsciiUtilisateurVN";
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Texte == "1 champ(s) manquant(s).";
  })) << Console().Ecran();
  std::optional<TElementEcran> lancer = AttendreControle(fiche, "BtnImporter");
  ASSERT_TRUE(lancer) << Console().Ecran();
  EXPECT_FALSE(lancer->Actif) << Console().Ecran();
  Etape("fenetre-d-import");
  // The login's column given its field from its title's menu.
  const std::optional<TElementEcran> entete =
      Attendre([&](const TElementEcran& E) { return E.Fiche == fiche && E.Classe == "cellule" && E.Nom == "0,0"; });
  ASSERT_TRUE(entete) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*entete));
  const std::optional<TElementEcran> ligne =
      Attendre([](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Identifiant de connexion"; }, 10000);
  ASSERT_TRUE(ligne) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*ligne));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == fiche && E.Nom == "BtnImporter" && E.Actif;
  })) << Console().Ecran();
  lancer = AttendreControle(fiche, "BtnImporter");
  ASSERT_TRUE(lancer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*lancer));
  const std::optional<TElementEcran> rapport = Attendre(Boite("Rapport d'import"));
  ASSERT_TRUE(rapport) << Console().Ecran();
  Etape("rapport-d-import");
  // The title first, then the report's lines.
  const size_t titre = rapport->Texte.find("Rapport d'import");
  ASSERT_NE(titre, std::string::npos) << rapport->Texte;
  EXPECT_LT(titre, rapport->Texte.find("Un utilisateur a été ajouté")) << rapport->Texte;
  EXPECT_NE(rapport->Texte.find("2 lignes n'ont pas été traitées correctement"), std::string::npos) << rapport->Texte;
  // The lines rejected named by their lines in the file (its title line
  // counted), with why, in the console's names of the protocols; a
  // homonym in the words of a creation by hand, naming the user there.
  EXPECT_NE(rapport->Texte.find("- ligne 3 : Il faut un nom et un identifiant de connexion, ou un identifiant CAS, WS-Federation ou SAML"),
            std::string::npos)
      << rapport->Texte;
  EXPECT_NE(rapport->Texte.find("- ligne 4 : Création de l'utilisateur refusée : Il existe déjà un utilisateur avec ce "
                                "nom et ce prénom : Jean Dupont (j.dupont)."),
            std::string::npos)
      << rapport->Texte;
  ASSERT_TRUE(Ecran().Touches("Return"));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(Boite("Rapport d'import")); })) << Console().Ecran();
}

// Commands offered that cannot work in the state at hand are greyed, and
// say why where the pointer rests on them; a click does nothing: a new PIN
// for a user who chose no PIN (a menu line), a new delegation set while
// the controller is in service (the plus of the protocol's row, the page
// saying it under its explanation), and the
// lifting of the suspensions while no address is listed, enabled once a
// station's connection is, greyed again once lifted (the security page's
// connections).  The
// publication page's list of the machine's addresses, empty on the test's
// network (its loopback alone), says so and what it means.
// The same, the test, the controller, the console and their screen on a
// network of their own: its loopback alone to begin with, whatever the
// machine's (a test run by hand may have other addresses), an address
// given later on a link of its own.
class TourneePiegesReseauPropre : public TourneePieges {
protected:
  void SetUp() override {
    FOrigine = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(FOrigine, 0);
    ASSERT_EQ(::geteuid(), 0u) << "this test must run as root: it makes a network namespace";
    ASSERT_EQ(::unshare(CLONE_NEWNET), 0) << std::strerror(errno);
    const auto [statut, sortie] = ExecuterCommande("ip link set lo up");
    ASSERT_EQ(statut, 0) << sortie;
    TourneePieges::SetUp();
  }
  void TearDown() override {
    TourneePieges::TearDown();
    if (FOrigine >= 0) {
      ::setns(FOrigine, CLONE_NEWNET);
      ::close(FOrigine);
    }
  }
  // The machine's address out of the loopback, on a link of its own.
  static constexpr const char* KAdresse = "192.0.2.10";
  static void DonnerUneAdresse() {
    for (const std::string& c : std::vector<std::string>{"ip link add qlpa type veth peer name qlpb",
                                                         std::string("ip addr add ") + KAdresse + "/24 dev qlpa",
                                                         "ip link set qlpa up", "ip link set qlpb up"}) {
      const auto [statut, sortie] = ExecuterCommande(c);
      ASSERT_EQ(statut, 0) << c << ": " << sortie;
    }
  }
  int FOrigine = -1;
};

TEST_F(TourneePiegesReseauPropre, UneCommandeImpossibleEstGriseeEtDitPourquoi) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // The words of the hint shown: the console's own, a menu line's too.
  const auto bulle = [](const std::string& AMotif) {
    return [AMotif](const TElementEcran& E) { return E.Fiche == "bulle" && E.Texte.find(AMotif) != std::string::npos; };
  };
  const auto aucuneBoite = [&] {
    return !Chercher([](const TElementEcran& E) { return E.Fiche == "TQLInformationNCheckBox"; });
  };
  // After a click on a greyed command, its hint showing: the pointer
  // moved away and the screen looked at once the console has handled that
  // move (the hint gone), so that a box the click opened, the console busy
  // meanwhile, is seen.
  const auto aucuneBoiteApresClic = [&](const std::string& AMotifBulle) {
    if (!Ecran().Deplacer(5, 5)) return false;
    TEcranXEssai::Attendre([&] { return !Chercher(bulle(AMotifBulle)) || !aucuneBoite(); }, 20000);
    return !Chercher(bulle(AMotifBulle)) && aucuneBoite();
  };

  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne(KLogin, {"Modifier"}));
  const std::optional<TElementEcran> pin = Attendre(
      [](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Générer un nouveau code PIN"; }, 10000);
  ASSERT_TRUE(pin) << Console().Ecran();
  EXPECT_FALSE(pin->Actif) << Console().Ecran();
  ASSERT_TRUE(Ecran().Deplacer(pin->CentreX() - 10, pin->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(pin->CentreX(), pin->CentreY()));
  const std::string strategie = "La réinitialisation du code PIN est impossible car cet utilisateur n'a pas choisi "
                                "la stratégie de saisie d'un code PIN.";
  const std::optional<TElementEcran> raison = Attendre(bulle(strategie), 20000);
  EXPECT_TRUE(raison) << Console().Ecran();
  // In the console's hint window, level with the line and past its end:
  // the line below stays in sight.
  if (raison) {
    EXPECT_EQ(raison->Classe, "TQLHintCommun");
    EXPECT_EQ(raison->Y, pin->Y) << Console().Ecran();
    EXPECT_GE(raison->X, pin->X + pin->L) << Console().Ecran();
  }
  Etape("nouveau-pin-grise");
  ASSERT_TRUE(Cliquer(*pin));
  EXPECT_TRUE(aucuneBoiteApresClic(strategie)) << "the greyed line opened a box\n" << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_TRUE(Ecran().Touches("Escape"));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher([](const TElementEcran& E) { return E.Fiche == "menu"; }); }))
      << Console().Ecran();

  // The machine's addresses out of the loopback, listed; with none (the
  // network of its loopback alone) the list says so, its hint what it
  // means; given one, the page lists it once the console has read its
  // settings again (its periodic refresh, looked at at the end).
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Paramètres de publication"));
  const std::optional<TElementEcran> adresses = AttendreControle("TFormePrincipaleAdminServeur", "ListAdressesIp");
  ASSERT_TRUE(adresses) << Console().Ecran();
  ASSERT_EQ(Quorlin::AdressesMachine(), std::vector<std::string>{});
  const auto liste = [](const std::string& ALigne) {
    return [ALigne](const TElementEcran& E) {
      return E.Nom == "ListAdressesIp" && E.Texte.find(ALigne) != std::string::npos;
    };
  };
  EXPECT_TRUE(Attendre(liste("Aucune adresse réseau"), 10000)) << Console().Ecran();
  ASSERT_TRUE(Ecran().Deplacer(adresses->CentreX() - 10, adresses->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(adresses->CentreX(), adresses->CentreY()));
  EXPECT_TRUE(Attendre(bulle("La machine du contrôleur n'a pas d'adresse réseau hors de la boucle locale"), 20000))
      << Console().Ecran();
  Etape("publication-sans-adresse-reseau");
  ASSERT_NO_FATAL_FAILURE(DonnerUneAdresse());
  ASSERT_EQ(Quorlin::AdressesMachine(), std::vector<std::string>{KAdresse});
  const std::optional<TElementEcran> portTCP =
      AttendreControle("TFormePrincipaleAdminServeur", "PanelSaisiePortDEcouteTCP");
  ASSERT_TRUE(portTCP) << Console().Ecran();
  const int port = std::atoi(portTCP->Texte.c_str());
  ASSERT_GT(port, 0) << Console().Ecran();
  ASSERT_TRUE(Ecran().Deplacer(5, 5));

  ASSERT_NO_FATAL_FAILURE(MettreEnServiceParLeBandeau());
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Déléguer l'authentification"));
  // The page says it under its explanation, for whoever does not rest the
  // pointer on a command.
  const std::optional<TElementEcran> enServiceDit = Attendre([](const TElementEcran& E) {
    return E.Nom == "LabelEnService" && E.H > 0 &&
           E.Texte.rfind("Le contrôleur est en service : ses délégations s'ajoutent", 0) == 0;
  }, 10000);
  EXPECT_TRUE(enServiceDit) << Console().Ecran();
  const std::optional<TElementEcran> explication = Controle("TFormePrincipaleAdminServeur", "LabelExplication");
  if (enServiceDit && explication) EXPECT_GE(enServiceDit->Y, explication->Y + explication->H) << Console().Ecran();
  EXPECT_EQ(DefautsMiseEnPage(AnalyserEcran(EcranStable())), std::vector<std::string>{});
  // The row looked for once the page holds still: the line above the list,
  // shown once the page knows the controller in service, moves it down.
  const std::optional<TElementEcran> cas =
      Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Protocole CAS"; });
  ASSERT_TRUE(cas) << Console().Ecran();
  // The plus drawn left of the row's caption.
  ASSERT_TRUE(Ecran().Deplacer(cas->X + 20, cas->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(cas->X + 26, cas->CentreY()));
  EXPECT_TRUE(Attendre(bulle("Cette commande n'est pas disponible tant que le contrôleur est en service : désactivez-le d'abord"), 20000))
      << Console().Ecran();
  Etape("ajout-en-service-grise");
  ASSERT_TRUE(Ecran().Cliquer(cas->X + 26, cas->CentreY()));
  // The click opens nothing: looked at once the console has handled the
  // pointer's moves that come after it (the bin's hint below), so that a
  // window it opened late, the console busy meanwhile, is seen.
  const auto casOuvert = [&] { return FicheMontree("TFrameParametresClientCasVN"); };
  // The list's bin greyed alike, its hint saying the same (the plus's gone
  // first).
  const std::string enService = "Cette commande n'est pas disponible tant que le contrôleur est en service";
  ASSERT_TRUE(Ecran().Deplacer(5, 5));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(bulle(enService)) || casOuvert(); }, 20000))
      << Console().Ecran();
  const std::optional<TElementEcran> poubelle = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "_bPoubelle" && E.L > 0;
  });
  ASSERT_TRUE(poubelle) << Console().Ecran();
  EXPECT_FALSE(poubelle->Actif) << Console().Ecran();
  ASSERT_TRUE(Ecran().Deplacer(poubelle->CentreX() - 2, poubelle->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(poubelle->CentreX(), poubelle->CentreY()));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Chercher(bulle(enService)) || casOuvert() || !aucuneBoite(); }, 20000))
      << Console().Ecran();
  EXPECT_TRUE(Chercher(bulle(enService))) << Console().Ecran();
  EXPECT_FALSE(casOuvert()) << "the greyed plus opened the CAS window\n" << Console().Ecran();
  EXPECT_TRUE(aucuneBoite()) << Console().Ecran();
  Etape("suppression-en-service-grisee");
  ASSERT_TRUE(Cliquer(*poubelle));
  EXPECT_TRUE(aucuneBoiteApresClic(enService)) << "the greyed bin opened a box\n" << Console().Ecran();

  // The connections seen: none yet, nothing to lift.
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Paramètres de sécurité"));
  const std::optional<TElementEcran> connexions =
      Attendre([](const TElementEcran& E) { return E.Classe == "onglet" && E.Texte == "Voir les connexions"; });
  ASSERT_TRUE(connexions) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*connexions));
  const auto debloquer = [&] {
    return AttendreControle("TFormePrincipaleAdminServeur", "QLbsSkinButtonViderListeIPSuspendues1");
  };
  std::optional<TElementEcran> bouton = debloquer();
  ASSERT_TRUE(bouton) << Console().Ecran();
  EXPECT_FALSE(bouton->Actif) << Console().Ecran();
  ASSERT_TRUE(Ecran().Deplacer(bouton->CentreX() - 10, bouton->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(bouton->CentreX(), bouton->CentreY()));
  EXPECT_TRUE(Attendre(bulle("Aucune adresse IP dans la liste : il n'y a rien à débloquer."), 20000))
      << Console().Ecran();
  Etape("deblocage-sans-adresse-grise");
  ASSERT_TRUE(Cliquer(*bouton));
  EXPECT_TRUE(aucuneBoiteApresClic("Aucune adresse IP dans la liste : il n'y a rien à débloquer."))
      << "the greyed lifting opened a box\n" << Console().Ecran();
  // A station of 127.0.0.2 that sends the controller's TCP server bytes
  // that are no frame: listed, but at the level the controller starts with
  // not suspended, nothing to lift yet; said so.
  ASSERT_TRUE(PairIllisibleDepuis127002(uint16_t(port)));
  std::optional<TElementEcran> rafraichir =
      AttendreControle("TFormePrincipaleAdminServeur", "OrvikSpeedButtonRafraichir");
  ASSERT_TRUE(rafraichir) << Console().Ecran();
  const auto ligneDuPoste = [](const TElementEcran& E) {
    return E.Classe == "cellule" && E.Texte.rfind("127.0.0.2", 0) == 0;
  };
  const auto suspendue = [](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "S"; };
  ASSERT_TRUE(TEcranXEssai::Attendre([&] {
    if (Chercher(ligneDuPoste)) return true;
    Cliquer(*rafraichir);
    return false;
  }, 60000)) << Console().Ecran();
  bouton = debloquer();
  ASSERT_TRUE(bouton) << Console().Ecran();
  if (!Chercher(suspendue)) {
    EXPECT_FALSE(bouton->Actif) << "nothing suspended\n" << Console().Ecran();
    ASSERT_TRUE(Ecran().Deplacer(bouton->CentreX() - 10, bouton->CentreY()));
    ASSERT_TRUE(Ecran().Deplacer(bouton->CentreX(), bouton->CentreY()));
    EXPECT_TRUE(Attendre(bulle("Aucune adresse IP de la liste n'est suspendue : il n'y a rien à débloquer."), 20000))
        << Console().Ecran();
    Etape("deblocage-sans-suspension-grise");
    ASSERT_TRUE(Ecran().Deplacer(5, 5));
  }
  // At the highest level, chosen on the slider of the first tab, an
  // unreadable frame suspends its address: the lifting is offered.
  const std::optional<TElementEcran> gestion =
      Attendre([](const TElementEcran& E) { return E.Classe == "onglet" && E.Texte == "Gestion des adresses"; });
  ASSERT_TRUE(gestion) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*gestion));
  const std::optional<TElementEcran> curseur = AttendreControle("TFormePrincipaleAdminServeur", "TrackBarNiveauSecurite");
  ASSERT_TRUE(curseur) << Console().Ecran();
  ASSERT_TRUE(Ecran().Cliquer(curseur->CentreX(), curseur->Y + curseur->H - 4));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Nom == "LabelTitreTexteNiveauSecurite" && E.Texte == "Niveau élevé";
  }, 20000)) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*connexions));
  rafraichir = AttendreControle("TFormePrincipaleAdminServeur", "OrvikSpeedButtonRafraichir");
  ASSERT_TRUE(rafraichir) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] {
    if (Chercher(suspendue)) return true;
    PairIllisibleDepuis127002(uint16_t(port));
    Cliquer(*rafraichir);
    return false;
  }, 90000)) << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    bouton = debloquer();
    return bouton && bouton->Actif;
  }, 20000)) << Console().Ecran();
  // The suspensions' column written out, no header cut.
  EXPECT_TRUE(Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Suspensions"; }))
      << Console().Ecran();
  EXPECT_EQ(DefautsMiseEnPage(AnalyserEcran(EcranStable())), std::vector<std::string>{});
  Etape("deblocage-offert-sur-une-adresse");
  // Lifted: the controller's list emptied, the page shows it so at once and
  // the command is greyed again.
  ASSERT_TRUE(Cliquer(*bouton));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    const std::optional<TElementEcran> b = Controle("TFormePrincipaleAdminServeur", "QLbsSkinButtonViderListeIPSuspendues1");
    return b && !b->Actif && !Chercher(ligneDuPoste);
  }, 20000)) << Console().Ecran();
  EXPECT_TRUE(aucuneBoite()) << Console().Ecran();
  Etape("deblocage-fait-liste-vide");
  // The address the machine was given meanwhile, listed.
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Paramètres de publication"));
  EXPECT_TRUE(Attendre(liste(KAdresse), 20000)) << Console().Ecran();
  EXPECT_FALSE(Chercher(liste("Aucune adresse réseau"))) << Console().Ecran();
  Etape("publication-avec-une-adresse");
}

// A previous version's users file that holds nothing, chosen for the
// recovery with "Remplacer": the controller's refusal shows in a box, with
// its reason, and the controller goes on serving its users.
TEST_F(TourneePieges, UnFichierDUtilisateursVideEstRefuseSansArreterLeControleur) {
  // In a folder whose name is wider than the message box: the box shows
  // the path whole, on as many lines as it needs.
  const fs::path dossier =
      Banc.Racine() / "RecuperationDesUtilisateursDeLAnneeDerniereDepuisLaSauvegardeDuServeurDeLEtablissement";
  fs::create_directories(dossier);
  const fs::path vide = dossier / "Vide.Profils";
  std::ofstream(vide.string()).flush();
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::optional<TElementEcran> bouton =
      Attendre([](const TElementEcran& E) { return E.Nom == "BtnValider" && E.Texte == "Récupérer" && E.L > 0; });
  ASSERT_TRUE(bouton) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*bouton));
  ASSERT_TRUE(TEcranXEssai::Attendre(
      [&] { return Ecran().FenetreFocus().rfind("Récupération des utilisateurs : aucun fichier de l'année ", 0) == 0; }))
      << Ecran().FenetreFocus();
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(vide.string()));
  ASSERT_TRUE(Ecran().Touches("Return"));
  // The question: replace (checked by default) or merge.
  const std::optional<TElementEcran> remplacer = Attendre([](const TElementEcran& E) { return E.Nom == "RBRemplacer"; });
  ASSERT_TRUE(remplacer) << Console().Ecran();
  EXPECT_TRUE(remplacer->Coche);
  const std::optional<TElementEcran> valider =
      Attendre([&](const TElementEcran& E) { return E.Fiche == remplacer->Fiche && E.Texte == "&Valider"; });
  ASSERT_TRUE(valider) << Console().Ecran();
  // Its descriptions wrap in its width, each shown whole: the box no wider
  // than the main window.
  {
    const std::vector<TElementEcran> ecran = LireEcran();
    std::optional<TElementEcran> boite, principale;
    std::vector<TElementEcran> contenu;
    for (const TElementEcran& e : ecran) {
      if (e.Profondeur == 0 && e.Classe == remplacer->Fiche) boite = e;
      if (e.Profondeur == 0 && e.Classe == "TFormePrincipaleAdminServeur") principale = e;
      if (e.Fiche == remplacer->Fiche) contenu.push_back(e);
    }
    ASSERT_TRUE(boite && principale) << Console().Ecran();
    EXPECT_LE(boite->L, principale->L) << Console().Ecran();
    EXPECT_EQ(DefautsMiseEnPage(contenu), std::vector<std::string>{}) << Console().Ecran();
  }
  Etape("remplacer-par-un-fichier-vide");
  ASSERT_TRUE(Cliquer(*valider));
  const std::optional<TElementEcran> refus = Attendre(Boite("Lecture de la base utilisateurs Vide.Profils impossible"));
  ASSERT_TRUE(refus) << Console().Ecran() << FControleur.Texte();
  // Said once, in words: the file is empty, and what to choose instead.
  EXPECT_NE(refus->Texte.find("le fichier " + vide.string() + " est vide."), std::string::npos) << refus->Texte;
  EXPECT_NE(refus->Texte.find("Choisissez un fichier d'utilisateurs «\u00A0*.profils\u00A0»"), std::string::npos) << refus->Texte;
  for (const char* interne : {"TNetFichier", "Erreur lecture base", "Format de fichier inconnu"})
    EXPECT_EQ(refus->Texte.find(interne), std::string::npos) << refus->Texte;
  EXPECT_FALSE(refus->Coupe) << Console().Ecran();
  Etape("fichier-vide-refuse");
  ASSERT_TRUE(Ecran().Touches("Return"));
  // Still running, with its users.
  EXPECT_EQ(::kill(FControleur.Pid, 0), 0) << FControleur.Texte();
  EXPECT_EQ(ElementSoap(Soap("PublicationRoduruziva", "EstEnService"), "return"), "false");
  EXPECT_NE(Soap("GestionUtilisateurs", "GetListeUtilisateurs").find("return"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
}

// The "+" of the data servers' list opens its menu where the pointer is;
// its first line adds a data server, shown with its settings, which follow
// the window's width; the name it is published under names it in the list
// too.
TEST_F(TourneePieges, LePlusDesRuvuveresOuvreSonMenu) { AjouterUnRuvuvereParLePlus(); }

// The same at 144 dpi: the settings at the screen's dots per inch.
TEST_F(TourneePieges144, LePlusDesRuvuveresOuvreSonMenuA144Dpi) { AjouterUnRuvuvereParLePlus(); }

// The console minimised, then started again: the second one ends and says
// why, and the first is back on the screen, restored (not left minimised),
// with the keyboard in the window that had it: the login box shown at the
// start, then the main window once logged in.  The login box offers no
// minimising (the window manager refuses it): it stays on the screen.
TEST_F(TourneePieges, UneSecondeConsoleRameneLaPremiereRestauree) {
  // What the window manager says of a window: minimised (iconic, hidden)
  // or on the screen.
  const auto minimisee = [&](const std::string& AFenetre) {
    const std::string etat = Ecran().Executer("xprop -id " + AFenetre + " WM_STATE _NET_WM_STATE").second;
    return etat.find("Iconic") != std::string::npos || etat.find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  };
  const auto premiereLigne = [](std::string ATexte) {
    ATexte = ATexte.substr(0, ATexte.find('\n'));
    return ATexte;
  };
  // Once the window manager has handled what it was asked before: it
  // handles its requests in order, and answers a change of its number of
  // desktops on the root window (one added, then taken away again).
  const auto gestionnaireAJour = [&] {
    const std::string nombre = premiereLigne(Ecran().Executer("xdotool get_num_desktops").second);
    const int n = std::atoi(nombre.c_str());
    if (n <= 0) return false;
    for (const int voulu : {n + 1, n}) {
      if (Ecran().Executer("xdotool set_num_desktops " + std::to_string(voulu)).first != 0) return false;
      if (!TEcranXEssai::Attendre([&] {
            return Ecran().Executer("xprop -root _NET_NUMBER_OF_DESKTOPS").second.find(" = " + std::to_string(voulu) +
                                                                                      "\n") != std::string::npos;
          }, 30000))
        return false;
    }
    return true;
  };
  const auto minimiserPuisRelancer = [&](const std::string& AEtape) {
    const std::pair<int, std::string> focus = Ecran().Executer("xdotool getwindowfocus");
    ASSERT_EQ(focus.first, 0) << focus.second;
    const std::string fenetre = premiereLigne(focus.second);
    const std::string titre = Ecran().FenetreFocus();
    ASSERT_FALSE(titre.empty());
    const std::string principale =
        premiereLigne(Ecran().Executer("xdotool search --name '^Administration Contrôleur'").second);
    ASSERT_FALSE(principale.empty());
    ASSERT_EQ(Ecran().Executer("xdotool windowminimize " + fenetre).first, 0);
    if (principale != fenetre) {
      // A dialog: asked to minimise, it stays on the screen, once the
      // window manager has handled the request.
      ASSERT_TRUE(gestionnaireAJour());
      EXPECT_FALSE(minimisee(fenetre)) << "a dialog minimised";
    } else {
      ASSERT_TRUE(TEcranXEssai::Attendre([&] { return minimisee(fenetre); }, 10000));
      ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() != titre; }, 10000))
          << Ecran().FenetreFocus();
    }
    Etape(AEtape + "-minimisee");
    TBancConsole seconde(Banc);
    seconde.DefinirAffichage(Ecran().Affichage(), Ecran().BusSession());
    seconde.DefinirLanceur("/bin/bash", {Source("scripts/run-console.sh")});
    ASSERT_TRUE(seconde.Lancer());
    EXPECT_EQ(seconde.AttendreFin(60000), 0) << seconde.Sortie();
    EXPECT_NE(seconde.Sortie().find("est déjà ouverte (processus " + std::to_string(Console().Pid()) + ")"),
              std::string::npos)
        << seconde.Sortie();
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !minimisee(fenetre); }, 30000))
        << Ecran().Executer("xprop -id " + fenetre + " WM_STATE _NET_WM_STATE").second;
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == titre; }, 30000))
        << Ecran().FenetreFocus();
    Etape(AEtape + "-au-premier-plan");
  };
  // The login box the console opens with.
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 120000)) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Ecran().FenetreFocus().empty(); }, 10000));
  ASSERT_NO_FATAL_FAILURE(minimiserPuisRelancer("boite-de-connexion"));
  // Still the one to type in.
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(minimiserPuisRelancer("fenetre-principale"));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur" && E.L > 0;
  }, 10000)) << Console().Ecran();
}

// The configuration files of the local controller: the console opens the
// controller's own data folder, or says which folder it could not open
// (this screen has no file manager).
TEST_F(TourneePieges, LesFichiersDeConfigurationSontCeuxDuControleur) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(
      CommandeDuMenu("Configuration", {"Accéder aux fichiers de configuration de l'application..."}));
  std::string dossier = FDonnees;
  while (dossier.size() > 1 && dossier.back() == '/') dossier.pop_back();
  const std::optional<TElementEcran> boite =
      Attendre([&](const TElementEcran& E) { return E.Texte.find(dossier) != std::string::npos; }, 20000);
  ASSERT_TRUE(boite) << dossier << " named\n" << Console().Ecran();
  Etape("dossier-du-controleur");
  ASSERT_TRUE(Ecran().Touches("Return"));
}

// A block of addresses allowed to administer from afar, added as a person
// does it: the address typed, then one click on the mask list opens it on
// that address's masks; the mask chosen, the block is in the page's list,
// and stays there when the controller is put in service; its removal, by
// the command under the list or by the Delete key, is asked first.
TEST_F(TourneePieges, LaListeDesMasquesSOuvreAuPremierClic) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(ActiverAdministrationADistance());
  ASSERT_NO_FATAL_FAILURE(CliquerAjoutBlocIp());
  const std::string fiche = "TFicheAjoutePlageIP";
  const std::optional<TElementEcran> adresse = AttendreControle(fiche, "QLPanelEditIPDebut");
  ASSERT_TRUE(adresse) << Console().Ecran();
  const std::optional<TElementEcran> masque = Controle(fiche, "icmbxMasque");
  ASSERT_TRUE(masque) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*adresse));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; }))
      << Console().Ecran();
  // An address whose block may reach /2: more masks than the list shows
  // at once.
  ASSERT_TRUE(Ecran().Taper("192.0.0.0"));
  Etape("adresse-tapee");
  ASSERT_TRUE(Cliquer(*masque));
  // The list open under the box, its first line (the address alone)
  // highlighted: the blue of a selection right under the box.
  const fs::path capture = Banc.Racine() / "masques.png";
  const std::string zone = std::to_string(masque->L - 20) + "x8+" + std::to_string(masque->X + 10) + "+" +
                           std::to_string(masque->Y + masque->H + 4);
  const auto bleu = [&] {
    if (!Ecran().Capturer(capture)) return false;
    auto [statut, sortie] = Ecran().Executer("convert " + MotShell(capture.string()) + " -crop " + zone +
                                             " +repage -format '%[fx:int(255*mean.b)] %[fx:int(255*mean.r)]' info:");
    int b = 0, r = 0;
    return statut == 0 && std::sscanf(sortie.c_str(), "%d %d", &b, &r) == 2 && b > r + 60;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(bleu, 10000)) << "one click opens the list\n" << Console().Ecran();
  // Its frame down its left edge, on the box's, far below ten lines: every
  // pixel of that column dark.
  {
    const std::string cote =
        "1x300+" + std::to_string(masque->X) + "+" + std::to_string(masque->Y + masque->H + 1);
    auto [statut, sortie] = Ecran().Executer("convert " + MotShell(capture.string()) + " -crop " + cote +
                                             " +repage -format '%[fx:int(255*maxima)]' info:");
    int clair = 255;
    EXPECT_TRUE(statut == 0 && std::sscanf(sortie.c_str(), "%d", &clair) == 1 && clair < 128)
        << "the open list framed and thirty lines high\n" << sortie;
  }
  Etape("masques-ouverts");
  // Eight lines down, /24; Enter takes it.
  ASSERT_TRUE(Ecran().Touches("Down Down Down Down Down Down Down Down Return"));
  const std::optional<TElementEcran> valider = AttendreControle(fiche, "btnOk");
  ASSERT_TRUE(valider && valider->Actif) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*valider));
  EXPECT_TRUE(AttendreCellule("192.0.0.0/24")) << Console().Ecran();
  Etape("bloc-ajoute");
  // The controller put in service from the banner, the page not left: the
  // list keeps showing the block all along (the page shown again from the
  // entity's copy of the settings, which the addition updated).
  ASSERT_NO_FATAL_FAILURE(MettreEnServiceParLeBandeau());
  EXPECT_FALSE(TEcranXEssai::Attendre([&] {
    return !Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "192.0.0.0/24"; });
  }, 3000)) << "the block vanished from the list\n" << Console().Ecran();
  Etape("bloc-en-service");
  // And when the page is left and shown again, from the same copy, once
  // its list shows its title.
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Administration à distance"));
  ASSERT_TRUE(AttendreCellule("Bloc d'adresses IP", 20000)) << Console().Ecran();
  EXPECT_TRUE(AttendreCellule("192.0.0.0/24", 0)) << "the block is gone from the page shown again\n" << Console().Ecran();
  Etape("bloc-page-revue");

  // Removed by the command under the list, after a question whose default
  // answer keeps it; by the Delete key, after the same question.
  const auto bouton = [this] { return Controle("TFormePrincipaleAdminServeur", "btnSupprimerBloc"); };
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "btnSupprimerBloc" && E.Texte == "Supprimer le bloc"; }))
      << Console().Ecran();
  const std::optional<TElementEcran> bloc = AttendreCellule("192.0.0.0/24");
  ASSERT_TRUE(bloc) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*bloc));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return bouton() && bouton()->Actif; }, 10000)) << Console().Ecran();
  const auto question = [this] {
    return Attendre(BoiteDeMessage("Voulez-vous vraiment supprimer le bloc d'adresses IP 192.0.0.0/24 ?"), 10000);
  };
  ASSERT_TRUE(Cliquer(*bouton()));
  std::optional<TElementEcran> q = question();
  ASSERT_TRUE(q) << Console().Ecran();
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == q->Fiche && E.Texte == "&Non" && E.Focus; }, 10000))
      << "the answer that keeps the block is the default\n" << Console().Ecran();
  Etape("suppression-du-bloc-demandee");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage("Voulez-vous vraiment supprimer")); }))
      << Console().Ecran();
  EXPECT_TRUE(AttendreCellule("192.0.0.0/24", 3000)) << "kept\n" << Console().Ecran();
  ASSERT_TRUE(Cliquer(*bloc));
  ASSERT_TRUE(Ecran().Touches("Delete"));
  q = question();
  ASSERT_TRUE(q) << "the Delete key asks too\n" << Console().Ecran();
  const std::optional<TElementEcran> oui =
      Attendre([&](const TElementEcran& E) { return E.Fiche == q->Fiche && E.Texte == "&Oui"; });
  ASSERT_TRUE(oui) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*oui));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return !Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "192.0.0.0/24"; });
  })) << Console().Ecran();
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "LabelAucuneAdresseDefinie"; }, 10000))
      << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return bouton() && !bouton()->Actif; }, 10000)) << Console().Ecran();
  EXPECT_EQ(DefautsMiseEnPage(AnalyserEcran(EcranStable())), std::vector<std::string>{});
  Etape("bloc-supprime");
}

} // namespace QuorlinTest::TourneePiegesTest
