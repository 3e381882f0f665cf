// The console's layout as a person sees it (programs/console/tests/
// TourneeEssai.h): the screens the tour opens checked for captions their
// control cuts and sibling controls drawn over one another, at 96 and 144
// dpi; the remote administration page switched on; the main window's
// toolbar captions greyed while another window has the keyboard.
#include "programs/console/tests/TourneeEssai.h"

#include "http/hostconfig/ConfigAdminWindows.h"
#include "tests/support/GestionnaireServicesEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest::TourneeMiseEnPageTest {

using namespace ControleurEssai;
using Tournee = TTourneeEssai;

// The check itself, on a small screen made by hand: what it must catch and
// what it must let pass.
TEST(VerificationMiseEnPage, LegendesCoupeesEtChevauchements) {
  const std::string ecran =
      "fiche TFiche (0, 0, 400, 300) \"Essai\"\n"
      "  TQLPanel Haut (0, 0, 400, 40)\n"
      "    TQLLabel Court (4, 4, 100, 16) legende:100 \"Court\"\n"
      "    TQLButton Bouton (200, 4, 80, 24) legende:86 \"Parcourir\"\n"
      "    TQLCheckBox Case (8, 16, 100, 18) legende:70 \"Une case\"\n"
      "    TQLLabel Basse (300, 30, 90, 16) \"Sous le bord\"\n"
      "  TQLPanel Bas (0, 40, 400, 260)\n"
      "    TQLLabel Dessus (4, 50, 120, 16) legende:60 \"Étiquette\"\n"
      "    TQLLabel Exemple (130, 50, 200, 30) hauteur:45 \"Par exemple smtp.gmail.com, smtp.office365.com\"\n"
      "    TQLLabel Aide (210, 90, 150, 30) hauteur:30 \"Deux lignes\"\n"
      "    TQLPanelEdit Champ (4, 60, 120, 22)\n"
      "    TQLLabel Vide (4, 60, 120, 22)\n"
      "    TQuorlinListe Liste (4, 100, 200, 100)\n"
      "      cellule 0,0 (4, 100, 50, 18) legende:60 \"Bloc d'adresses IP\"\n"
      "      cellule 1,0 (54, 100, 50, 18) legende:30 \"Niv.\"\n"
      "      cellule 1,1 (54, 118, 50, 18) \"Information\"\n"
      "      creation (24, 136, 150, 18) legende:210 \"Réserver un nouveau préfixe d'URL\"\n"
      "  TQLSkinPanel Boutons (0, 300, 400, 40)\n"
      "    TQLButton BtnValider (200, 310, 80, 24) \"&Valider\"\n"
      "    TQLButton BtnAnnuler (300, 310, 80, 24) \"&Annuler\"\n"
      "fiche TAutre (0, 0, 400, 300) \"Autre\"\n"
      "  TQLButton BtnOui (100, 270, 80, 24) \"Oui\"\n"
      "  TQLButton BtnAnnuler (200, 270, 80, 24) \"Annuler\"\n"
      "  TQLButton BtnOK (300, 270, 80, 24) \"OK\"\n"
      "  TQuorlinListe Liste (4, 4, 300, 200)\n"
      "    creation (24, 22, 270, 18) legende:52 \"Nouveau\"\n"
      "  TQLScrollBox Defile (310, 4, 80, 100)\n"
      "  TQLHTMLViewer Message (4, 205, 200, 10) coupe \"Erreur de lecture /un/chemin\"\n"
      "    TQLLabel Loin (312, 90, 60, 30) \"Plus bas\"\n"
      "  TQLSkinPanel PanelBoutons (0, 220, 300, 30)\n"
      "    TQLButton BtnLarge (-20, 224, 200, 23) legende:190 \"Rechercher les mises à jour maintenant\"\n"
      "    TQLButton BtnCentre (200, 224, 90, 23) legende:80 \"Journal\"\n";
  const std::vector<std::string> defauts = DefautsMiseEnPage(AnalyserEcran(ecran));
  std::string tous;
  for (const std::string& d : defauts) tous += d + "\n";
  const std::vector<std::string> attendus = {
      "caption cut (86 > 80): TFiche TQLButton Bouton (200, 4, 80, 24) \"Parcourir\"",
      // A wrapped text of three lines in a label of two.
      "wrapped text cut (45 > 30): TFiche TQLLabel Exemple (130, 50, 200, 30) \"Par exemple smtp.gmail.com, "
      "smtp.office365.com\"",
      "caption cut (60 > 50): TFiche cellule 0,0 (4, 100, 50, 18) \"Bloc d'adresses IP\"",
      // The creation row's caption past the list's last column.
      "caption cut (210 > 150): TFiche creation (24, 136, 150, 18) \"Réserver un nouveau préfixe d'URL\"",
      // A rich text whose drawing cut a word.
      "rich text cut: TAutre TQLHTMLViewer Message (4, 205, 200, 10) \"Erreur de lecture /un/chemin\"",
      // "Valider" left of "Annuler"; the standard bar's order passes.
      "button order: TFiche TQLButton BtnValider (200, 310, 80, 24) \"&Valider\" left of TFiche TQLButton BtnAnnuler "
      "(300, 310, 80, 24) \"&Annuler\"",
      // A button past its panel's side: its caption cut.
      "caption past its parent's side: TAutre TQLButton BtnLarge (-20, 224, 200, 23) \"Rechercher les mises à jour "
      "maintenant\" in TAutre TQLSkinPanel PanelBoutons (0, 220, 300, 30) \"\"",
      // A label pushed below its panel's bottom; one in a scrolling box
      // passes.
      "text past its parent's bottom: TFiche TQLLabel Basse (300, 30, 90, 16) \"Sous le bord\" in TFiche TQLPanel "
      "Haut (0, 0, 400, 40) \"\"",
      // A box over a label, a label under its field.
      "overlap 96x4: TFiche TQLLabel Court (4, 4, 100, 16) \"Court\" / TFiche TQLCheckBox Case (8, 16, 100, 18) "
      "\"Une case\"",
      "overlap 120x6: TFiche TQLLabel Dessus (4, 50, 120, 16) \"Étiquette\" / TFiche TQLPanelEdit Champ (4, 60, 120, "
      "22) \"\""};
  // Panels side by side, an empty label, a wrapped text that fits, cells
  // side by side, a creation row that fits pass.
  EXPECT_EQ(defauts, attendus) << tous;
}

// The tour over the screens it opens, at the screen's dots per inch: each
// page of the main window by its tab and each of its own tabs, the status
// chooser, the CAS delegation, the About box, the mail profiles, the HTTP
// configuration, the mail settings and their SMTP server, another user's
// password, a block of addresses and the host configuration's window; each
// screenshot kept.
class TourneeMiseEnPage : public TTourneeEssai {
protected:
  // The screens that show, each checked: every fault named with its screen.
  void VerifierEcrans(double AEchelle) {
    ASSERT_FALSE(CreerAdministrateurDeBaseSoap("p.morel", "Morel", "Paul").empty());
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    // The console runs at the screen's dots per inch: its main window's
    // least size (1110 x 750 at 96 dpi) grows with them.
    const std::optional<TElementEcran> fenetre = Chercher(
        [](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur"; });
    ASSERT_TRUE(fenetre) << Console().Ecran();
    EXPECT_GE(fenetre->L, int(1110 * AEchelle)) << Console().Ecran();
    std::string defauts;
    const auto verifier = [&](const std::string& AEcran) {
      const std::string apres = EcranStable();
      Etape(AEcran);
      for (const std::string& d : DefautsMiseEnPage(AnalyserEcran(apres))) defauts += AEcran + ": " + d + "\n";
    };
    // The main window's page tabs, top to bottom, once the last one shows.
    const auto estOnglet = [](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe.find("GraphicOnglet") != std::string::npos &&
             !E.Texte.empty();
    };
    ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return estOnglet(E) && E.Texte == "Administration à distance"; }))
        << Console().Ecran();
    std::vector<TElementEcran> vus;
    for (const TElementEcran& e : LireEcran())
      if (estOnglet(e)) vus.push_back(e);
    std::sort(vus.begin(), vus.end(), [](const TElementEcran& A, const TElementEcran& B) { return A.Y < B.Y; });
    std::vector<std::string> onglets;
    for (const TElementEcran& e : vus)
      if (std::find(onglets.begin(), onglets.end(), e.Texte) == onglets.end()) onglets.push_back(e.Texte);
    for (const std::string& onglet : onglets) {
      const std::optional<TElementEcran> o =
          Attendre([&](const TElementEcran& E) { return estOnglet(E) && E.Texte == onglet; }, 10000);
      if (!o) {
        defauts += onglet + ": the tab went away\n";
        continue;
      }
      ASSERT_TRUE(Cliquer(*o));
      verifier("page " + onglet);
      // The page's own tabs, each clicked and its page checked; the first
      // one shown again after.
      std::vector<TElementEcran> sousOnglets;
      for (const TElementEcran& e : LireEcran())
        if (e.Fiche == "TFormePrincipaleAdminServeur" && e.Classe == "onglet" && !e.Texte.empty())
          sousOnglets.push_back(e);
      for (size_t i = 1; i < sousOnglets.size(); ++i) {
        ASSERT_TRUE(Cliquer(sousOnglets[i]));
        verifier("page " + onglet + " - " + sousOnglets[i].Texte);
      }
      if (sousOnglets.size() > 1) {
        ASSERT_TRUE(Cliquer(sousOnglets[0]));
        EcranStable();
      }
    }
    // The security journal's line its cell cuts at 96 dpi (a base's keys
    // handed over, and what for), read whole in its hint; its caller named
    // by his login, as the login lines name him.
    if (AEchelle == 1.0) {
      const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) {
        return estOnglet(E) && E.Texte == "Paramètres de sécurité";
      }, 10000);
      ASSERT_TRUE(onglet) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      const std::optional<TElementEcran> journal = Attendre([](const TElementEcran& E) {
        return E.Classe == "onglet" && E.Texte == "Journal des évènements de sécurité";
      }, 10000);
      ASSERT_TRUE(journal) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*journal));
      const std::optional<TElementEcran> ligne = Attendre([](const TElementEcran& E) {
        return E.Classe == "cellule" && E.Texte.rfind("L'identifiant admin a ouvert la base chiffrée des utilisateurs pour ", 0) == 0;
      });
      ASSERT_TRUE(ligne) << Console().Ecran();
      // What happened, in words: no fingerprint.
      EXPECT_FALSE(std::regex_search(ligne->Texte, std::regex("[0-9A-F]{40}"))) << ligne->Texte;
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
      ASSERT_TRUE(Ecran().Deplacer(ligne->CentreX(), ligne->CentreY()));
      const std::optional<TElementEcran> bulle =
          Attendre([](const TElementEcran& E) { return E.Fiche == "bulle" && !E.Texte.empty(); }, 10000);
      ASSERT_TRUE(bulle) << Console().Ecran();
      EXPECT_EQ(bulle->Texte, ligne->Texte);
      Etape("journal-ligne-entiere-dans-sa-bulle");
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
    }

    // The profiles' tab: the kinds' short titles read whole in their hints
    // (its rights panel's neutral heading shows in the picture); the
    // assignments' tab: the models' buttons, greyed while no ruvuvere is
    // listed, say why in theirs.
    if (AEchelle == 1.0) {
      // The hint under the pointer once it reads AAttendu (the previous one
      // may linger a moment), else the last one read; its non-breaking
      // spaces read as spaces.
      const auto bulleSur = [&](const TElementEcran& AElement, const std::string& AAttendu) {
        const auto lu = [](std::string ATexte) {
          for (size_t p; (p = ATexte.find("\xC2\xA0")) != std::string::npos;) ATexte.replace(p, 2, " ");
          return ATexte;
        };
        std::string texte;
        if (!Ecran().Deplacer(5, 5) || !Ecran().Deplacer(AElement.CentreX(), AElement.CentreY())) return texte;
        Attendre([&](const TElementEcran& E) {
          if (E.Fiche != "bulle" || E.Texte.empty()) return false;
          texte = lu(E.Texte);
          return texte == AAttendu;
        }, 10000);
        return texte;
      };
      const auto sousOnglet = [&](const std::string& ATexte) {
        return Attendre([&](const TElementEcran& E) {
          return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "onglet" && E.Texte == ATexte;
        }, 10000);
      };
      const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) {
        return estOnglet(E) && E.Texte == "Utilisateurs du réseau";
      }, 10000);
      ASSERT_TRUE(onglet) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      std::optional<TElementEcran> profils = sousOnglet("Profils d'utilisation");
      ASSERT_TRUE(profils) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*profils));
      // The names' title, left of the kinds', as bare as they are: no
      // other screen's "Nom :" in its place.
      {
        const std::optional<TElementEcran> adm =
            Attendre([&](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Adm."; }, 10000);
        ASSERT_TRUE(adm) << Console().Ecran();
        EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
          return E.Classe == "cellule" && E.Texte == "Nom" && E.Y == adm->Y && E.X < adm->X;
        }, 10000)) << Console().Ecran();
      }
      const struct {
        const char* Titre;
        const char* Mot;
      } titres[] = {{"Adm.", "Administrateur"}, {"Mod.", "Modifiant"}, {"Cons.", "Consultant"}};
      for (const auto& t : titres) {
        SCOPED_TRACE(t.Titre);
        const std::optional<TElementEcran> titre =
            Attendre([&](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == t.Titre; }, 10000);
        ASSERT_TRUE(titre) << Console().Ecran();
        EXPECT_EQ(bulleSur(*titre, t.Mot), t.Mot) << Console().Ecran();
      }
      Etape("profils-titre-dans-sa-bulle");
      std::optional<TElementEcran> affectations = sousOnglet("Affectation dans les profils");
      ASSERT_TRUE(affectations) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*affectations));
      for (const char* bouton : {"Appliquer un modèle d'affectations", "Enregistrer ces affectations dans un modèle"}) {
        SCOPED_TRACE(bouton);
        const std::optional<TElementEcran> b =
            Attendre([&](const TElementEcran& E) { return E.Texte == bouton; }, 10000);
        ASSERT_TRUE(b) << Console().Ecran();
        EXPECT_FALSE(b->Actif) << "greyed while no ruvuvere is listed";
        const std::string raison =
            "La liste « Ruvuveres » est vide : créez d'abord un ruvuvere sur la page « Ruvuveres du réseau ».";
        EXPECT_EQ(bulleSur(*b, raison), raison) << Console().Ecran();
      }
      Etape("affectations-bouton-grise-dans-sa-bulle");
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
      const std::optional<TElementEcran> liste = sousOnglet("Liste des utilisateurs");
      ASSERT_TRUE(liste) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*liste));
      // The users' list's two bare counters say in their hint what they
      // count.
      const std::optional<TElementEcran> compteur = Attendre([&](const TElementEcran& E) {
        return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "Selection" && E.Texte == "0";
      }, 10000);
      ASSERT_TRUE(compteur) << Console().Ecran();
      ASSERT_TRUE(Ecran().Deplacer(compteur->CentreX() - 2, compteur->CentreY()));
      ASSERT_TRUE(Ecran().Deplacer(compteur->CentreX(), compteur->CentreY()));
      EXPECT_TRUE(Attendre([](const TElementEcran& E) {
        return E.Fiche == "bulle" && E.Texte.starts_with("0 ligne sélectionnée sur ");
      }, 10000)) << Console().Ecran();
      Etape("compteurs-dans-leur-bulle");
      ASSERT_TRUE(Ecran().Deplacer(5, 5));
    }

    // The status chooser, from the users' list's menu on the
    // super-administrator's row: each status's label beside its icon.
    {
      const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) {
        return estOnglet(E) && E.Texte == "Utilisateurs du réseau";
      }, 10000);
      ASSERT_TRUE(onglet) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      const std::optional<TElementEcran> ligne = AttendreCellule(KLogin);
      ASSERT_TRUE(ligne) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*ligne));
      ASSERT_TRUE(Ecran().Cliquer(ligne->CentreX(), ligne->CentreY(), 3));
      const auto element = [this](const std::string& ATexte) {
        return Attendre([&](const TElementEcran& E) { return E.Classe == "element" && E.Texte == ATexte; }, 10000);
      };
      std::optional<TElementEcran> modifier = element("Modifier");
      ASSERT_TRUE(modifier) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*modifier));
      std::optional<TElementEcran> statut = element("Statut de l'utilisateur...");
      ASSERT_TRUE(statut) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*statut));
      const std::optional<TElementEcran> choix = Attendre([](const TElementEcran& E) {
        return E.Profondeur == 0 && E.Texte == "Statut de l'utilisateur";
      }, 10000);
      ASSERT_TRUE(choix) << Console().Ecran();
      for (const char* libelle : {"Super-administrateur", "Administrateur de base", "Utilisateur"})
        EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
          return E.Fiche == choix->Fiche && E.Classe == "cellule" && E.Texte == libelle;
        }, 10000)) << libelle << "\n" << Console().Ecran();
      verifier("statut-de-l-utilisateur");
      // The chooser opens on the row's own status: kept as it is with
      // Entrée, the super-administrator is asked to confirm the change,
      // not warned that he loses his rights; answered "Non".
      ASSERT_TRUE(Ecran().Touches("Return"));
      EXPECT_TRUE(TEcranXEssai::Attendre([&] {
        return !Chercher([&](const TElementEcran& E) { return E.Profondeur == 0 && E.Fiche == choix->Fiche; });
      }, 10000)) << Console().Ecran();
      const std::optional<TElementEcran> question = Attendre(BoiteDeMessage("modifier"));
      ASSERT_TRUE(question) << Console().Ecran();
      EXPECT_NE(question->Texte.find("Voulez-vous vraiment modifier le statut de la sélection ?"), std::string::npos)
          << question->Texte;
      const std::optional<TElementEcran> non =
          Attendre([&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Non"; });
      ASSERT_TRUE(non) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*non));
      EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage("modifier")); }, 10000))
          << Console().Ecran();
    }

    // The CAS delegation's window, from its row's creation button on the
    // delegations' page.
    {
      const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) {
        return estOnglet(E) && E.Texte == "Déléguer l'authentification";
      }, 10000);
      ASSERT_TRUE(onglet) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      const std::optional<TElementEcran> cas =
          Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Protocole CAS"; });
      ASSERT_TRUE(cas) << Console().Ecran();
      // The assignments' first column titled once, beside the protocols'
      // names, under their common title.
      int titres = 0;
      for (const TElementEcran& e : LireEcran()) titres += e.Classe == "cellule" && e.Texte == "Mode de connexion";
      EXPECT_EQ(titres, 1) << Console().Ecran();
      // The plus drawn left of the row's caption.
      ASSERT_TRUE(Ecran().Cliquer(cas->X + int(26 * AEchelle), cas->CentreY()));
      ASSERT_TRUE(AttendreFiche("TFrameParametresClientCasVN")) << Console().Ecran();
      verifier("delegation-cas");
      // The CAS server's box closes under the last link it shows.
      {
        std::optional<TElementEcran> boite, lien;
        for (const TElementEcran& e : LireEcran()) {
          if (e.Fiche != "TFrameParametresClientCasVN" || e.L <= 0) continue;
          if (e.Nom == "grpURLCas") boite = e;
          if (e.Nom == "EditUrlValidServeurCas") lien = e;
        }
        ASSERT_TRUE(boite && lien) << Console().Ecran();
        EXPECT_GE(boite->Y + boite->H, lien->Y + lien->H);
        EXPECT_LE(boite->Y + boite->H - (lien->Y + lien->H), int(12 * AEchelle)) << "an empty band in the box";
      }
      ASSERT_TRUE(Ecran().Touches("Escape"));
      EXPECT_TRUE(AttendreFiche("TFrameParametresClientCasVN", false)) << Console().Ecran();
    }

    // A line of the "Configuration" menu, clicked.
    const auto menuConfiguration = [&](const std::string& ALigne) {
      const std::optional<TElementEcran> configuration =
          Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Configuration"; });
      ASSERT_TRUE(configuration) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*configuration));
      const std::optional<TElementEcran> ligne =
          Attendre([&](const TElementEcran& E) { return E.Classe == "element" && E.Texte == ALigne; }, 10000);
      ASSERT_TRUE(ligne) << ALigne << "\n" << Console().Ecran();
      ASSERT_TRUE(Cliquer(*ligne));
    };
    ASSERT_NO_FATAL_FAILURE(menuConfiguration("À propos..."));
    ASSERT_TRUE(AttendreFiche("TFicheAProposDeVN", true, 10000)) << Console().Ecran();
    verifier("a-propos");
    ASSERT_TRUE(Ecran().Touches("Escape"));
    ASSERT_TRUE(AttendreFiche("TFicheAProposDeVN", false, 10000)) << Console().Ecran();

    // The mail profiles' window: its list and its settings, at their size.
    ASSERT_NO_FATAL_FAILURE(menuConfiguration("Gérer les profils d'envoi d'e-mails"));
    ASSERT_TRUE(AttendreFiche("TFicheGestionProfilsMessagerie", true, 10000)) << Console().Ecran();
    verifier("profils-d-envoi");
    const std::optional<TElementEcran> profils = Chercher([](const TElementEcran& E) {
      return E.Profondeur == 0 && E.Classe == "TFicheGestionProfilsMessagerie";
    });
    ASSERT_TRUE(profils);
    const std::optional<TElementEcran> liste = Controle("TFicheGestionProfilsMessagerie", "ListeProfils");
    ASSERT_TRUE(liste) << Console().Ecran();
    EXPECT_GE(liste->H, int(300 * AEchelle)) << "the list of profiles has room\n" << Console().Ecran();
    // No profile yet: the settings' place says how to make one.
    const std::optional<TElementEcran> invitation = Controle("TFicheGestionProfilsMessagerie", "LabelSelectionner");
    ASSERT_TRUE(invitation) << Console().Ecran();
    EXPECT_NE(invitation->Texte.find("créez-en un avec «\u00a0Nouveau profil d'envoi d'e-mails\u00a0»"), std::string::npos)
        << invitation->Texte;
    EXPECT_GT(invitation->X, liste->X + liste->L) << Console().Ecran();
    EXPECT_GE(profils->L, int(600 * AEchelle)) << Console().Ecran();
    const std::optional<TElementEcran> annuler = Controle("TFicheGestionProfilsMessagerie", "BtnAnnuler");
    ASSERT_TRUE(annuler) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*annuler));
    EXPECT_TRUE(AttendreFiche("TFicheGestionProfilsMessagerie", false, 10000)) << Console().Ecran();

    // The hint shown where the pointer rests on a window's control holds
    // AMotif; the pointer then off it.
    const auto bulleDuControle = [&](const std::string& AFiche, const std::string& ANom, const std::string& AMotif) {
      const std::optional<TElementEcran> c = Controle(AFiche, ANom);
      if (!c) return false;
      EXPECT_TRUE(Ecran().Deplacer(c->CentreX() - 10, c->CentreY()));
      EXPECT_TRUE(Ecran().Deplacer(c->CentreX(), c->CentreY()));
      const bool vue = Attendre([&](const TElementEcran& E) {
        return (E.Fiche == "QTipLabel" || E.Fiche == "bulle") && E.Texte.find(AMotif) != std::string::npos;
      }, 20000).has_value();
      EXPECT_TRUE(Ecran().Deplacer(5, 5));
      return vue;
    };

    // The HTTP configuration's window: no "Valider", the line above its
    // buttons says a choice is kept at once; the copy to the system's
    // settings says what it changes.
    ASSERT_NO_FATAL_FAILURE(menuConfiguration("Configuration HTTP..."));
    ASSERT_TRUE(AttendreFiche("TFicheConfigClientsHttp", true, 10000)) << Console().Ecran();
    verifier("configuration-http");
    {
      const std::optional<TElementEcran> ligne = Controle("TFicheConfigClientsHttp", "lbChoixEnregistres");
      const std::optional<TElementEcran> fermer = Controle("TFicheConfigClientsHttp", "btnFermer");
      ASSERT_TRUE(ligne && fermer) << Console().Ecran();
      EXPECT_EQ(ligne->Texte, "Chaque choix fait dans cette fenêtre est enregistré aussitôt : «\u00a0Fermer\u00a0» ne "
                              "l'annule pas.");
      EXPECT_LE(ligne->Y + ligne->H, fermer->Y) << Console().Ecran();
      EXPECT_TRUE(bulleDuControle("TFicheConfigClientsHttp", "btnCopierConfigQuorlinVersConfigSysteme",
                                  "comme paramètres de proxy par défaut de cette machine"))
          << Console().Ecran();
    }
    ASSERT_TRUE(Ecran().Touches("Escape"));
    EXPECT_TRUE(AttendreFiche("TFicheConfigClientsHttp", false, 10000)) << Console().Ecran();

    // Another user's password, from the users' list's menu on his row.
    {
      const std::optional<TElementEcran> onglet = Attendre([&](const TElementEcran& E) {
        return estOnglet(E) && E.Texte == "Utilisateurs du réseau";
      }, 10000);
      ASSERT_TRUE(onglet) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*onglet));
      ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("Morel", {"Modifier", "Mot de passe..."}));
      ASSERT_TRUE(AttendreFiche("TFicheSaisirMotDePasse", true, 10000)) << Console().Ecran();
      verifier("mot-de-passe-d-un-autre");
      ASSERT_TRUE(Ecran().Touches("Escape"));
      EXPECT_TRUE(AttendreFiche("TFicheSaisirMotDePasse", false, 10000)) << Console().Ecran();
    }

    // This computer's mail settings and, from their "..." button, the SMTP
    // server's window.
    ASSERT_NO_FATAL_FAILURE(menuConfiguration("Paramètres d'envoi des e-mails"));
    ASSERT_TRUE(AttendreFiche("TFicheParametresInternet", true, 10000)) << Console().Ecran();
    verifier("envoi-d-e-mails");
    {
      // No SMTP settings yet: the test greyed, the button that gives them
      // named.
      const std::optional<TElementEcran> tester = Controle("TFicheParametresInternet", "BtnTesterSmtp");
      ASSERT_TRUE(tester) << Console().Ecran();
      EXPECT_FALSE(tester->Actif) << Console().Ecran();
      const std::optional<TElementEcran> smtp = Controle("TFicheParametresInternet", "BtnParamSMTPServeur");
      ASSERT_TRUE(smtp) << Console().Ecran();
      EXPECT_EQ(smtp->Texte, "Paramètres SMTP...");
      // The test under the line above it, from the same left edge, no
      // empty row between.
      const std::optional<TElementEcran> ligne = Controle("TFicheParametresInternet", "lblParamSMTPServeur");
      ASSERT_TRUE(ligne) << Console().Ecran();
      EXPECT_LE(std::abs(tester->X - ligne->X), int(4 * AEchelle)) << Console().Ecran();
      EXPECT_LE(tester->Y - (smtp->Y + smtp->H), int(16 * AEchelle)) << Console().Ecran();
      // Which computer "ce poste" is.
      EXPECT_TRUE(bulleDuControle("TFicheParametresInternet", "lblParamSMTPServeur",
                                  "Ce poste : l'ordinateur sur lequel cette console est ouverte ("))
          << Console().Ecran();
      ASSERT_TRUE(Cliquer(*smtp));
      ASSERT_TRUE(AttendreFiche("TFicheConfigurationSmtp", true, 10000)) << Console().Ecran();
      // At 144 dpi a few pixels of the mail settings' window show on each
      // side of this narrower one, which the missing pictures' search takes
      // for an empty glyph's box: its layout checked, no screenshot kept.
      if (AEchelle == 1.0) {
        verifier("serveur-smtp");
      } else {
        for (const std::string& d : DefautsMiseEnPage(AnalyserEcran(EcranStable())))
          defauts += "serveur-smtp: " + d + "\n";
      }
      // Its bar's buttons a button's height, apart, off the window's edge.
      const std::optional<TElementEcran> fiche = Chercher([](const TElementEcran& E) {
        return E.Profondeur == 0 && E.Classe == "TFicheConfigurationSmtp";
      });
      const std::optional<TElementEcran> annuler = Controle("TFicheConfigurationSmtp", "btnAnnuler");
      const std::optional<TElementEcran> valider = Controle("TFicheConfigurationSmtp", "btnValider");
      ASSERT_TRUE(fiche && annuler && valider) << Console().Ecran();
      for (const TElementEcran& b : {*annuler, *valider}) EXPECT_LE(b.H, int(30 * AEchelle)) << b.Nom;
      EXPECT_GE(valider->X - (annuler->X + annuler->L), int(4 * AEchelle)) << Console().Ecran();
      EXPECT_GE(fiche->X + fiche->L - (valider->X + valider->L), int(4 * AEchelle)) << Console().Ecran();
      EXPECT_GE(fiche->Y + fiche->H - (valider->Y + valider->H), int(4 * AEchelle)) << Console().Ecran();
      // No server named: the client's options greyed, their sub-options too,
      // and the query; each says why.
      for (const char* nom : {"rbTLSExplicite", "cbAccepterAnciennesVersionsTLS", "EditNomCompteSMTP", "rbOAuth",
                              "btnInterroger"}) {
        const std::optional<TElementEcran> c = Controle("TFicheConfigurationSmtp", nom);
        ASSERT_TRUE(c) << nom << "\n" << Console().Ecran();
        EXPECT_FALSE(c->Actif) << nom;
      }
      EXPECT_TRUE(bulleDuControle("TFicheConfigurationSmtp", "btnInterroger",
                                  "Saisissez d'abord le nom du serveur SMTP ci-dessus : il n'y a pas encore de serveur"))
          << Console().Ecran();
      EXPECT_TRUE(bulleDuControle("TFicheConfigurationSmtp", "CheckBoxRequiertAuthentification",
                                  "Saisissez d'abord le nom du serveur SMTP ci-dessus : la configuration du client"))
          << Console().Ecran();
      // No GMail address: no room kept for its warning between the
      // password and the OAuth choice.
      const std::optional<TElementEcran> motDePasse = Controle("TFicheConfigurationSmtp", "EditMotDePasseSMTP");
      const std::optional<TElementEcran> oauth = Controle("TFicheConfigurationSmtp", "rbOAuth");
      ASSERT_TRUE(motDePasse && oauth) << Console().Ecran();
      EXPECT_LE(oauth->Y - (motDePasse->Y + motDePasse->H), int(12 * AEchelle)) << Console().Ecran();
      ASSERT_TRUE(Ecran().Touches("Escape"));
      ASSERT_TRUE(AttendreFiche("TFicheConfigurationSmtp", false, 10000)) << Console().Ecran();
    }
    ASSERT_TRUE(Ecran().Touches("Escape"));
    EXPECT_TRUE(AttendreFiche("TFicheParametresInternet", false, 10000)) << Console().Ecran();

    // A block of addresses of the remote administration, once it is
    // switched on.
    {
      ASSERT_NO_FATAL_FAILURE(ActiverAdministrationADistance());
      verifier("administration-a-distance-activee");
      ASSERT_NO_FATAL_FAILURE(CliquerAjoutBlocIp());
      ASSERT_TRUE(AttendreFiche("TFicheAjoutePlageIP", true, 10000)) << Console().Ecran();
      // It opens with the keyboard on its choice of mode, framed: the focus
      // frame's dotted top line above the caption's letters.
      const std::optional<TElementEcran> parBloc = Attendre([](const TElementEcran& E) {
        return E.Fiche == "TFicheAjoutePlageIP" && E.Nom == "irdbtnConfigMasque" && E.Focus;
      }, 10000);
      EXPECT_TRUE(parBloc) << Console().Ecran();
      if (parBloc) {
        const fs::path capture = Banc.Racine() / "focus-par-bloc.png";
        const std::string bande = std::to_string(parBloc->L * 2 / 3) + "x2+" +
                                  std::to_string(parBloc->X + parBloc->L / 4) + "+" + std::to_string(parBloc->Y);
        int sombre = 255;
        EXPECT_TRUE(TEcranXEssai::Attendre([&] {
          if (!Ecran().Capturer(capture)) return false;
          auto [statut, sortie] = Ecran().Executer("convert " + MotShell(capture.string()) + " -crop " + bande +
                                                   " +repage -format '%[fx:int(255*minima)]' info:");
          return statut == 0 && std::sscanf(sortie.c_str(), "%d", &sombre) == 1 && sombre < 128;
        }, 5000)) << "no focus frame on « Par bloc » (" << sombre << ")";
      }
      verifier("bloc-d-adresses");
      // Under the block's fields the frame keeps only the room of the
      // block's text, the buttons right under the frame.
      {
        const std::optional<TElementEcran> cadre = Controle("TFicheAjoutePlageIP", "QLGroupBox1");
        const std::optional<TElementEcran> champ = Controle("TFicheAjoutePlageIP", "QLPanelEditIPDebut");
        const std::optional<TElementEcran> valider = Controle("TFicheAjoutePlageIP", "btnOk");
        ASSERT_TRUE(cadre && champ && valider) << Console().Ecran();
        EXPECT_LE(cadre->Y + cadre->H - (champ->Y + champ->H), int(60 * AEchelle)) << Console().Ecran();
        EXPECT_GE(valider->Y, cadre->Y + cadre->H) << Console().Ecran();
        EXPECT_LE(valider->Y - (cadre->Y + cadre->H), int(12 * AEchelle)) << Console().Ecran();
      }
      ASSERT_TRUE(Ecran().Touches("Escape"));
      EXPECT_TRUE(AttendreFiche("TFicheAjoutePlageIP", false, 10000)) << Console().Ecran();
    }

    // The host configuration's window, as the console starts it elevated
    // (root here: at once), on this screen, over a service manager of the
    // test's own: each of its pages by its tab.
    {
      TGestionnaireServicesEssai services(
          std::string(QUORLIN_SOURCES) + "/common/foundation/tests/data/gestionnaire_services.py",
          "mise_en_page_hote");
      services.Demarrer("[\"CTRLVN20Service1a.service\", \"Quorlin - Contrôleur\", 0]");
      ASSERT_FALSE(HasFatalFailure());
      Quorlin::TypeParamConfigAdminWindows parametres;
      parametres.Affichages = Quorlin::TypeAffichagesConfigAdminWindows{
          Quorlin::TypeAffichageConfigAdminWindows::cawServeurHttp, Quorlin::TypeAffichageConfigAdminWindows::cawServices};
      // The title the menu gives it.
      parametres.Titre = u"Administration des paramètres de l'hôte";
      TBancConsole hote(Banc);
      hote.DefinirAffichage(Ecran().Affichage(), Ecran().BusSession());
      hote.DefinirVariable("DBUS_SYSTEM_BUS_ADDRESS", services.Adresse());
      hote.DefinirVariable("QL_ENVIRONNEMENT", "development");
      if (AEchelle > 1) hote.DefinirVariable("QT_FONT_DPI", "");
      ASSERT_TRUE(hote.Lancer({"CONFIG_ADMIN_WINDOWS",
                               Quorlin::U8(Quorlin::ParamConfigAdminWindowsVersTexte(parametres))}));
      const auto lire = [&] { return AnalyserEcran(hote.Ecran()); };
      const auto estOngletHote = [](const TElementEcran& E) {
        return E.Fiche == "TFicheConfigAdminWindowsSkinnee" && E.Classe == "onglet" && !E.Texte.empty();
      };
      ASSERT_TRUE(TEcranXEssai::Attendre([&] {
        for (const TElementEcran& e : lire())
          if (e.Profondeur == 0 && e.Classe == "TFicheConfigAdminWindowsSkinnee") return true;
        return false;
      }, 60000)) << hote.Ecran() << hote.Sortie();
      EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == "Administration des paramètres de l'hôte"; }))
          << Ecran().FenetreFocus();
      std::vector<std::string> onglets;
      for (const TElementEcran& e : lire())
        if (estOngletHote(e) && std::find(onglets.begin(), onglets.end(), e.Texte) == onglets.end())
          onglets.push_back(e.Texte);
      // The host's window in front before each of its pictures: a loaded
      // machine may bring the console's own window back over it (its
      // start-up work ending late); a person brings it forward again from
      // the task list.
      const std::string titreHote = "Administration des paramètres de l'hôte";
      const auto auPremierPlan = [&] {
        if (Ecran().FenetreFocus() == titreHote) return true;
        std::printf("[ tournée  ] fenêtre de l'hôte ramenée devant (fenêtre active : « %s »)\n",
                    Ecran().FenetreFocus().c_str());
        std::string id = Ecran().Executer("xdotool search --name " + MotShell("^" + titreHote + "$")).second;
        id = id.substr(0, id.find('\n'));
        if (!id.empty()) Ecran().Executer("xdotool windowactivate --sync " + id);
        return TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == titreHote; }, 10000);
      };
      const auto verifierHote = [&](const std::string& ANom) {
        EXPECT_TRUE(auPremierPlan()) << ANom << " : fenêtre active « " << Ecran().FenetreFocus() << " »";
        std::string avant, apres = hote.Ecran();
        TEcranXEssai::Attendre([&] {
          avant = apres;
          apres = hote.Ecran();
          return avant == apres;
        }, 10000);
        Etape(ANom);
        for (const std::string& d : DefautsMiseEnPage(AnalyserEcran(apres))) defauts += ANom + ": " + d + "\n";
      };
      verifierHote("hote");
      bool champHoteVu = false;
      for (const std::string& onglet : onglets) {
        std::optional<TElementEcran> o;
        for (const TElementEcran& e : lire())
          if (estOngletHote(e) && e.Texte == onglet) o = e;
        if (!o) continue;
        ASSERT_TRUE(Cliquer(*o));
        // The window as wide as its widest page: the host's field within
        // the certificate bindings' creation, once that page shows (a
        // loaded machine may still show the tab before).
        std::optional<TElementEcran> creation, champHote;
        const auto lireCreation = [&] {
          creation.reset();
          champHote.reset();
          for (const TElementEcran& e : lire()) {
            if (e.Fiche == "TFicheConfigAdminWindowsSkinnee" && e.Nom == "GroupBoxCreation" && e.L > 0) creation = e;
            if (e.Fiche == "TFicheConfigAdminWindowsSkinnee" && e.Nom == "edHote" && e.L > 0) champHote = e;
          }
          return creation && champHote;
        };
        // A click that a loaded machine let pass before the window took
        // it is given again.
        // A loaded machine may also bring the console's own window back
        // over it (its start-up work ending late): the host's window is then
        // brought forward again, as a person would from the task list.
        if (onglet == "Liaisons avec les certificats")
          for (int essai = 0; essai < 3 && !TEcranXEssai::Attendre(lireCreation, 10000); ++essai) {
            const std::string focus = Ecran().FenetreFocus();
            std::printf("[ tournée  ] onglet « %s » cliqué à nouveau (fenêtre active : « %s »)\n", onglet.c_str(),
                        focus.c_str());
            if (focus != "Administration des paramètres de l'hôte") {
              const std::string id =
                  Ecran().Executer("xdotool search --name " + MotShell("^Administration des paramètres de l'hôte$"))
                      .second;
              Ecran().Executer("xdotool windowactivate --sync " + id);
            }
            ASSERT_TRUE(Cliquer(*o));
          }
        verifierHote("hote " + onglet);
        if (!lireCreation()) continue;
        champHoteVu = true;
        EXPECT_LE(champHote->X + champHote->L, creation->X + creation->L) << hote.Ecran();
      }
      ASSERT_TRUE(champHoteVu) << "fenêtre active : " << Ecran().FenetreFocus() << "\n" << hote.Ecran();
      ::kill(hote.Pid(), SIGTERM);
      EXPECT_EQ(hote.AttendreFin(), 0) << hote.Sortie();
    }
    EXPECT_EQ(defauts, "");
  }
};

class TourneeMiseEnPage144 : public TourneeMiseEnPage {
protected:
  std::string GeometrieEcran() const override { return KGeometrie144Dpi; }
  void PreparerConsole() override { PreparerConsoleA144Dpi(); }
};

TEST_F(TourneeMiseEnPage, EcransA96Dpi) { VerifierEcrans(1.0); }

TEST_F(TourneeMiseEnPage144, EcransA144Dpi) { VerifierEcrans(1.5); }

// The brightest value of any channel over a rectangle of a screenshot, as
// ImageMagick reads it (0 to 255); -1 when it cannot.
int Eclat(const TEcranXEssai& AEcran, const fs::path& AFichier, const TElementEcran& AZone) {
  auto [statut, sortie] = AEcran.Executer(
      "convert " + MotShell(AFichier.string()) + " -crop " + std::to_string(AZone.L) + "x" + std::to_string(AZone.H) +
      "+" + std::to_string(AZone.X) + "+" + std::to_string(AZone.Y) + " +repage -format '%[fx:int(255*maxima+0.5)]' info:");
  return statut == 0 && !sortie.empty() ? std::atoi(sortie.c_str()) : -1;
}

// The toolbar's captions are white while the main window has the keyboard
// and light grey while another window, of another program, has it; the
// keyboard back, white again.
TEST_F(Tournee, LesLegendesDeLaBarreGrisentHorsDuFocus) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::optional<TElementEcran> fichier =
      Attendre([](const TElementEcran& E) { return E.Classe == "TToolButton" && E.Texte == "Fichier"; });
  ASSERT_TRUE(fichier) << Console().Ecran();
  // The pointer away from the toolbar: a caption under it is drawn as hot.
  ASSERT_TRUE(Ecran().Deplacer(fichier->X + 600, fichier->Y + 400));
  const fs::path capture = Banc.Racine() / "barre.png";
  const auto eclat = [&] {
    EXPECT_TRUE(Ecran().Capturer(capture));
    return Eclat(Ecran(), capture, *fichier);
  };
  const std::string principale = "Administration Contrôleur Varnelle";
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == principale; }))
      << Ecran().FenetreFocus();
  int vu = -1;
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (vu = eclat()) >= 250; }, 10000)) << "white while active: " << vu;
  Etape("barre-active");

  // Another program's window takes the keyboard.
  const pid_t xmessage = ::fork();
  if (xmessage == 0) {
    ::setenv("DISPLAY", Ecran().Affichage().c_str(), 1);
    ::execlp("xmessage", "xmessage", "-name", "autre", "-title", "Autre fenetre", "-geometry", "+900+500",
             "Autre fenetre", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(xmessage, 0);
  const auto finir = [&] {
    ::kill(xmessage, SIGTERM);
    ::waitpid(xmessage, nullptr, 0);
  };
  std::string id;
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    id = Ecran().Executer("xdotool search --name " + MotShell("^Autre fenetre$")).second;
    return !id.empty() && id.find_first_not_of("0123456789\n") == std::string::npos;
  }));
  id = id.substr(0, id.find('\n'));
  Ecran().Executer("xdotool windowactivate --sync " + id);
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == "Autre fenetre"; }))
      << Ecran().FenetreFocus();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return std::abs((vu = eclat()) - 0xC5) <= 6; }, 10000))
      << "light grey while another window has the keyboard: " << vu;
  Etape("barre-inactive");

  // A click on the main window's title bar gives it the keyboard back.
  ASSERT_TRUE(Ecran().Cliquer(fichier->X + 600, fichier->Y - 10));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == principale; }))
      << Ecran().FenetreFocus();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (vu = eclat()) >= 250; }, 10000)) << "white again: " << vu;
  Etape("barre-reactivee");
  finir();
}

// Remote administration switched on from its page, as a new administrator
// does: the listen address offered is all of the host's IPv4 addresses
// (0.0.0.0), so the box works at once.  A port another program holds is refused in a box
// and the box is cleared again; the port freed, the controller listens there.
TEST_F(Tournee, LAdministrationADistanceSActiveDepuisSaPage) {
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  const std::optional<TElementEcran> onglet =
      Attendre([](const TElementEcran& E) { return E.Texte == "Administration à distance" && E.Profondeur > 0; });
  ASSERT_TRUE(onglet) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*onglet));
  std::optional<TElementEcran> caseAutoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
  ASSERT_TRUE(caseAutoriser) << Console().Ecran();
  ASSERT_FALSE(caseAutoriser->Coche);
  const std::optional<TElementEcran> adresse = AttendreControle("TFormePrincipaleAdminServeur", "cbAdresseEcoute");
  ASSERT_TRUE(adresse) << Console().Ecran();
  EXPECT_EQ(adresse->Texte, "Toutes les adresses IPv4");
  const std::optional<TElementEcran> champPort = AttendreControle("TFormePrincipaleAdminServeur", "QLPanelEditPort");
  ASSERT_TRUE(champPort) << Console().Ecran();
  const int port = std::atoi(champPort->Texte.c_str());
  ASSERT_GT(port, 0) << champPort->Texte;
  Etape("administration-a-distance");

  // Another program holds the port.
  const int occupant = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(occupant, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(::bind(occupant, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << port;
  ASSERT_EQ(::listen(occupant, 1), 0);
  ASSERT_TRUE(Cliquer(*caseAutoriser));
  const auto refus = [](const TElementEcran& E) {
    return E.Texte.find("Impossible d'activer l'administration à distance") != std::string::npos;
  };
  const std::optional<TElementEcran> boite = Attendre([&](const TElementEcran& E) {
    return refus(E) && E.Fiche != "TFormePrincipaleAdminServeur" && E.Texte.find("écouter") != std::string::npos;
  });
  ASSERT_TRUE(boite) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Texte.find("n'est pas une adresse IPv4 ou IPv6") != std::string::npos;
  })) << Console().Ecran();
  // The address named as its field reads it, one parenthesis at a time.
  EXPECT_NE(boite->Texte.find("sur « Toutes les adresses IPv4 », port " + std::to_string(port)), std::string::npos)
      << boite->Texte;
  EXPECT_EQ(boite->Texte.find("0.0.0.0"), std::string::npos) << boite->Texte;
  EXPECT_EQ(boite->Texte.find(") ("), std::string::npos) << boite->Texte;
  Etape("port-occupe-refuse");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(refus); })) << Console().Ecran();
  caseAutoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
  ASSERT_TRUE(caseAutoriser);
  EXPECT_FALSE(caseAutoriser->Coche) << "the box follows what the controller kept\n" << Console().Ecran();
  // The page keeps why, under the box.
  const std::optional<TElementEcran> pourquoi = AttendreControle("TFormePrincipaleAdminServeur", "LabelErreurActivation");
  ASSERT_TRUE(pourquoi) << Console().Ecran();
  EXPECT_EQ(pourquoi->Texte.rfind("Le contrôleur ne peut pas écouter sur « Toutes les adresses IPv4 », port " +
                                      std::to_string(port),
                                  0),
            0u)
      << pourquoi->Texte;
  // It says how to go on, and the port stays open for another one.
  EXPECT_NE(pourquoi->Texte.find("Choisissez un autre port ou une autre adresse d'écoute ci-dessous, puis cochez de "
                                 "nouveau la case."),
            std::string::npos)
      << pourquoi->Texte;
  std::optional<TElementEcran> portOuvert = AttendreControle("TFormePrincipaleAdminServeur", "QLPanelEditPort");
  ASSERT_TRUE(portOuvert) << Console().Ecran();
  EXPECT_TRUE(portOuvert->Actif) << Console().Ecran();
  Etape("case-decochee-apres-refus");

  // Another port typed over the one held, the box ticked again: the
  // controller listens there, the other program keeps its own.
  const int autre = Pairs::PortLibre();
  ASSERT_TRUE(Cliquer(*portOuvert));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TChampsSaisieSimple" && E.Focus; }))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+a"));
  ASSERT_TRUE(Ecran().Taper(std::to_string(autre)));
  ASSERT_TRUE(Ecran().Touches("Return"));
  portOuvert = Attendre([&](const TElementEcran& E) {
    return E.Nom == "QLPanelEditPort" && E.Texte == std::to_string(autre);
  });
  ASSERT_TRUE(portOuvert) << Console().Ecran();
  EXPECT_TRUE(portOuvert->Actif) << Console().Ecran();
  caseAutoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
  ASSERT_TRUE(caseAutoriser);
  EXPECT_FALSE(caseAutoriser->Coche) << Console().Ecran();
  Etape("autre-port-tape");

  ASSERT_TRUE(Cliquer(*caseAutoriser));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && E.Coche; }))
      << Console().Ecran();
  EXPECT_FALSE(Chercher(refus)) << "switched on, the refusal's line goes\n" << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Nom == "LabelErreurActivation"; }))
      << Console().Ecran();
  ::close(occupant);
  // The controller listens on that port.
  const auto ecoute = [port = autre] {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in b{};
    b.sin_family = AF_INET;
    b.sin_port = htons(uint16_t(port));
    b.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
    ::close(s);
    return ok;
  };
  EXPECT_TRUE(TEcranXEssai::Attendre(ecoute, 30000)) << autre;
  const std::optional<TElementEcran> active = AttendreControle("TFormePrincipaleAdminServeur", "cbAdresseEcoute");
  ASSERT_TRUE(active);
  EXPECT_TRUE(active->Actif);
  Etape("administration-a-distance-active");
}

} // namespace QuorlinTest::TourneeMiseEnPageTest
