// The console's tour (programs/console/tests/TourneeEssai.h): the users'
// list as a person works it with the keyboard and the mouse, by X input on
// the real program beside the real controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace QuorlinTest::TourneeListeTest {

using namespace ControleurEssai;
using TourneeListe = TTourneeEssai;

// Ctrl+F in the list shows its search field with the focus in it: the
// letters typed then go to the field, not to the list's type-ahead.
TEST_F(TourneeListe, CtrlFDonneLeFocusALaRecherche) {
  ASSERT_NE(CreerUtilisateurSoap("jdurand", "Durand", "Jeanne"), 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  const std::optional<TElementEcran> cellule = AttendreCellule("jdurand");
  ASSERT_TRUE(cellule) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*cellule));
  // Ctrl+F is the key of the list that has the keyboard, and opens its
  // search once its button may: the keys go once the click is taken and
  // the list's rows are there.
  const auto dans = [](const TElementEcran& AContenant, const TElementEcran& E) {
    return E.Fiche == AContenant.Fiche && AContenant.X <= E.X && E.X < AContenant.X + AContenant.L &&
           AContenant.Y <= E.Y && E.Y < AContenant.Y + AContenant.H;
  };
  const std::optional<TElementEcran> liste =
      Attendre([&](const TElementEcran& E) { return E.Classe == "TQLSkinListe" && dans(E, *cellule); });
  ASSERT_TRUE(liste) << Console().Ecran();
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Classe == "TQuorlinListe" && E.Focus && dans(E, *cellule);
  })) << "a click on a row gives its list the keyboard\n" << Console().Ecran();
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return E.Nom == "_bRecherche" && E.Actif && dans(*liste, E); }))
      << "the list's search may open\n" << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+f"));
  const std::optional<TElementEcran> champ =
      Attendre([](const TElementEcran& E) { return E.Classe == "TEditRechercheListe" && E.Focus; }, 10000);
  ASSERT_TRUE(champ) << "Ctrl+F gives the focus to the search field\n" << Console().Ecran();
  Etape("recherche-ouverte");
  ASSERT_TRUE(Ecran().Taper("durand"));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Classe == "TEditRechercheListe" && E.Texte == "durand" && E.Focus;
  }, 10000)) << Console().Ecran();
  // The search done, as the step's picture shows it: the rows it does not
  // find leave the list, the one it finds stays.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return !Chercher([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == KLogin && E.H > 0; });
  }, 10000)) << "the search hides the rows it does not find\n" << Console().Ecran();
  EXPECT_TRUE(AttendreCellule("jdurand", 10000)) << "the search shows the row it finds\n" << Console().Ecran();
  Etape("recherche-tapee");
}

// A user locked and unlocked as a person finds it: the "Actif" dot of his
// row says, under the pointer, what it shows and how to change it; the
// row's menu "Désactiver / Activer", then a double click on the dot,
// change it on the controller, the hint follows, and the selection stays
// on him alone; the security page's journal then tells each change.  The titles of the columns of dots and icons give their
// legend, and the status icons and password dots say what they show.
TEST_F(TourneeListe, UnUtilisateurDesactivePuisActiveParLeMenuDeSaLigne) {
  const uint32_t ident = CreerUtilisateurSoap("jdurand", "Durand", "Jeanne");
  ASSERT_NE(ident, 0u);
  ASSERT_NE(CreerUtilisateurSoap("pmartin", "Martin", "Paul"), 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  // The hint of the dot on jdurand's row.
  const auto bulleDuPoint = [&](const std::string& AAttendu, const std::string& AEtape) {
    const std::optional<TElementEcran> login = AttendreCellule("jdurand");
    ASSERT_TRUE(login) << Console().Ecran();
    const std::optional<TElementEcran> point = Attendre([&](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Fiche == login->Fiche && E.Nom.rfind("0,", 0) == 0 && E.Y == login->Y;
    });
    ASSERT_TRUE(point) << Console().Ecran();
    ASSERT_TRUE(Ecran().Deplacer(5, 5));
    ASSERT_TRUE(Ecran().Deplacer(point->CentreX(), point->CentreY()));
    const std::optional<TElementEcran> bulle =
        Attendre([&](const TElementEcran& E) { return E.Fiche == "bulle" && !E.Texte.empty(); }, 10000);
    ASSERT_TRUE(bulle) << Console().Ecran();
    EXPECT_EQ(bulle->Texte.rfind(AAttendu, 0), 0u) << bulle->Texte;
    // The menu line's name, its words kept together on the hint's line.
    EXPECT_NE(bulle->Texte.find("«\u00A0Désactiver\u00A0/\u00A0Activer\u00A0»"), std::string::npos) << bulle->Texte;
    Etape(AEtape);
  };
  const auto desactiveSurLeControleur = [&] { return ElementSoap(InfosUtilisateurSoap(ident), "EstDesactive"); };

  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur actif", "point-actif"));
  // The legends, under the pointer: the titles of the columns of dots and
  // icons say what each one means, and the status icon and the password's
  // dots of a row say what they show (the administrator's star and his own
  // password, jdurand's status and the initial password he was given).
  const auto bulleSur = [&](const std::function<bool(const TElementEcran&)>& ACellule, const std::string& AAttendu,
                            const std::string& AEtape) {
    const std::optional<TElementEcran> cellule = Attendre(ACellule);
    ASSERT_TRUE(cellule) << AAttendu << "\n" << Console().Ecran();
    // The pointer rests first on the empty foot of the side bar, far from
    // the list, until the last hint has gone (shown below the pointer, it
    // would lie over the next row's cell).
    const std::optional<TElementEcran> barre =
        Attendre([](const TElementEcran& E) { return E.Classe == "TQLControleCollectionAffichageAS" && E.L > 0; });
    ASSERT_TRUE(barre) << Console().Ecran();
    ASSERT_TRUE(Ecran().Deplacer(barre->CentreX(), barre->Y + barre->H - 10));
    TEcranXEssai::Attendre([&] { return !Chercher([](const TElementEcran& E) { return E.Fiche == "bulle"; }); }, 5000);
    ASSERT_TRUE(Ecran().Deplacer(cellule->CentreX() - 4, cellule->CentreY()));
    ASSERT_TRUE(Ecran().Deplacer(cellule->CentreX(), cellule->CentreY()));
    EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
      return E.Fiche == "bulle" && E.Texte.find(AAttendu) != std::string::npos;
    }, 10000)) << AAttendu << "\n" << Console().Ecran();
    Etape(AEtape);
  };
  const auto titre = [](const std::string& ATitre) {
    return [ATitre](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Texte == ATitre && E.Nom.size() > 2 &&
             E.Nom.compare(E.Nom.size() - 2, 2, ",0") == 0;
    };
  };
  const auto cellule = [&](const std::string& ALogin, const std::string& AColonne) {
    const std::optional<TElementEcran> login = AttendreCellule(ALogin);
    const std::optional<TElementEcran> entete = Attendre(titre(AColonne));
    return [login, entete](const TElementEcran& E) {
      return login && entete && E.Classe == "cellule" && E.Fiche == login->Fiche && E.Y == login->Y &&
             E.X == entete->X;
    };
  };
  ASSERT_NO_FATAL_FAILURE(bulleSur(titre("Actif"), "Pastille rouge : utilisateur désactivé", "legende-actif"));
  ASSERT_NO_FATAL_FAILURE(
      bulleSur(titre("Statut"), "Silhouette avec une étoile : «\u00A0Super-administrateur\u00A0»", "legende-statut"));
  ASSERT_NO_FATAL_FAILURE(bulleSur(titre("Mot de passe"), "\u25CC\u25CC\u25CC\u25CC\u25CC : mot de passe personnalisé",
                                   "legende-mot-de-passe"));
  ASSERT_NO_FATAL_FAILURE(
      bulleSur(cellule(KLogin, "Statut"), "Statut «\u00A0Super-administrateur\u00A0»", "statut-de-l-administrateur"));
  ASSERT_NO_FATAL_FAILURE(bulleSur(cellule("jdurand", "Statut"), "Statut «\u00A0Utilisateur\u00A0»", "statut-de-jdurand"));
  ASSERT_NO_FATAL_FAILURE(bulleSur(cellule(KLogin, "Mot de passe"), "L'utilisateur a personnalisé son mot de passe",
                                   "mot-de-passe-de-l-administrateur"));
  // An initial password's hint says what it is, never the password.
  ASSERT_NO_FATAL_FAILURE(bulleSur(cellule("jdurand", "Mot de passe"),
                                   "Mot de passe initial, attribué par un administrateur", "mot-de-passe-de-jdurand"));
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Fiche == "bulle" && E.Texte.find("Mot de passe : ") != std::string::npos;
  })) << Console().Ecran();
  // The mail column, spelled as everywhere in the console.
  EXPECT_TRUE(Chercher(titre("E-mail"))) << Console().Ecran();
  EXPECT_FALSE(Chercher(titre("Email"))) << Console().Ecran();
  // Each change moves jdurand's row (the disabled users sort last): the
  // selection follows him, alone, and the deletion asks for him only.
  const auto seulSelectionne = [&](const std::string& AEtape) {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] {
      const std::optional<TElementEcran> selection = Chercher([&](const TElementEcran& E) {
        return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "Selection";
      });
      return selection && selection->Texte == "1";
    }, 10000)) << Console().Ecran();
    Etape(AEtape);
    ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("jdurand", {"Supprimer la sélection"}));
    const std::optional<TElementEcran> question =
        Attendre(BoiteDeMessage("Voulez-vous vraiment supprimer l'utilisateur Jeanne Durand (jdurand) ?"), 10000);
    ASSERT_TRUE(question) << Console().Ecran();
    EXPECT_EQ(question->Texte.find("Martin"), std::string::npos) << question->Texte;
    // "Non", the answer that keeps him, is the default one.
    const std::optional<TElementEcran> non = Attendre(
        [&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Non" && E.Focus; }, 10000);
    ASSERT_TRUE(non) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*non));
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage("Voulez-vous vraiment supprimer")); }))
        << Console().Ecran();
  };
  ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("jdurand", {"Désactiver / Activer"}));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return desactiveSurLeControleur() == "true"; }, 20000))
      << InfosUtilisateurSoap(ident);
  ASSERT_NO_FATAL_FAILURE(seulSelectionne("desactive-seul-selectionne"));
  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur désactivé", "point-desactive"));
  // Enabled again by a double click on his dot.
  const std::optional<TElementEcran> login = AttendreCellule("jdurand");
  ASSERT_TRUE(login) << Console().Ecran();
  const std::optional<TElementEcran> point = Attendre([&](const TElementEcran& E) {
    return E.Classe == "cellule" && E.Fiche == login->Fiche && E.Nom.rfind("0,", 0) == 0 && E.Y == login->Y;
  });
  ASSERT_TRUE(point) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*point, 2));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return desactiveSurLeControleur() == "false"; }, 20000))
      << InfosUtilisateurSoap(ident);
  ASSERT_NO_FATAL_FAILURE(seulSelectionne("active-seul-selectionne"));
  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur actif", "point-actif-a-nouveau"));

  // The security page's journal tells who created, disabled and enabled
  // him again, as the controller's security journal of the day has it.
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Paramètres de sécurité"));
  const std::optional<TElementEcran> journal = Attendre([](const TElementEcran& E) {
    return E.Classe == "onglet" && E.Texte == "Journal des évènements de sécurité";
  });
  ASSERT_TRUE(journal) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*journal));
  for (const char* fait : {"a créé un nouvel utilisateur", "a désactivé", "a réactivé"})
    EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Texte.find(fait) != std::string::npos &&
             E.Texte.find("Durand") != std::string::npos;
    }, 20000)) << fait << "\n" << Console().Ecran();
  Etape("journal-de-securite-des-comptes");
}

// A text file whose first line names its columns ("Nom;Prénom;Identifiant;
// Email"): the import window shows each column under the field it names,
// with nothing chosen by hand, and "Importer" makes the users with their
// names, logins and e-mail addresses.
TEST_F(TourneeListe, LEnTeteDuFichierAssocieSesColonnes) {
  const fs::path fichier = Banc.Racine() / "personnels.csv";
  Pairs::Ecrire(fichier, "Nom;Prénom;Identifiant;Email\n"
                         "Morel;Paul;p.morel;paul.morel@exemple.fr\n"
                         "Roux;Léa;l.roux;lea.roux@exemple.fr\n");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirImportTexte(fichier));
  const std::string fiche = "TFicheImportAsciiUtilisateurVN";
  ASSERT_TRUE(AttendreCellule("l.roux")) << Console().Ecran();
  const std::pair<const char*, const char*> champs[] = {
      {"0,0", "Nom"}, {"1,0", "Prénom"}, {"2,0", "Identifiant de connexion"}, {"3,0", "Adresse e-mail"}};
  for (const auto& [celluleEntete, champEntete] : champs) {
    const std::string cellule = celluleEntete, champ = champEntete;
    EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
      return E.Fiche == fiche && E.Classe == "cellule" && E.Nom == cellule && E.Texte.find(champ) != std::string::npos;
    }, 10000)) << champ << "\n" << Console().Ecran();
  }
  Etape("colonnes-associees");
  const std::optional<TElementEcran> lancer = AttendreControle(fiche, "BtnImporter");
  ASSERT_TRUE(lancer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*lancer));
  for (const auto& [loginFichier, nom, mail] : {std::tuple{"p.morel", "Morel", "paul.morel@exemple.fr"},
                                                std::tuple{"l.roux", "Roux", "lea.roux@exemple.fr"}}) {
    const std::string login = loginFichier;
    uint32_t ident = 0;
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (ident = IdentUtilisateurSoap(login)) != 0; }, 60000))
        << login << "\n" << Console().Ecran();
    if (!ident) continue;
    const std::string infos = InfosUtilisateurSoap(ident);
    EXPECT_EQ(ElementSoap(infos, "Nom"), nom) << infos;
    EXPECT_NE(infos.find(mail), std::string::npos) << infos;
  }
  Etape("importes");
}

} // namespace QuorlinTest::TourneeListeTest
