// The tour of a list's print: from the list's menu, and by Ctrl+P, the
// list print dialog; the users' list written to a PDF file through it, and
// read back.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace QuorlinTest::TourneeImpressionTest {

using namespace ControleurEssai;
using Tournee = TTourneeEssai;

// The console on a home folder of its own, where its save dialogs start.
class TourneeImpressionMaison : public TTourneeEssai {
protected:
  void PreparerConsole() override { FDocuments = PreparerMaisonDeLaConsole(); }
  fs::path FDocuments;
};

// The users' list printed to PDF as a person prints it: "Imprimer..." of
// the list's menu, which opens on "PDF" without a printer ("Imprimer"
// greyed, and why, when the printer is chosen), "Imprimer", the file named
// after the list in the save dialog, which starts in the user's documents,
// where it went said; the file, its writer's alone,
// holds the users' logins and names, in the font the dialog shows
// chosen among the machine's, and the columns of icons with their icons.  Ctrl+P in the list opens
// the same dialog.
TEST_F(TourneeImpressionMaison, LaListeDesUtilisateursImprimeeEnPdf) {
  ASSERT_FALSE(Pairs::CheminProgramme("pdftotext").empty())
      << "pdftotext is missing: install the Debian package poppler-utils (scripts/setup.sh)";
  ASSERT_NE(CreerUtilisateurSoap("jdurand", "Durand", "Jeanne"), 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  ASSERT_TRUE(AttendreCellule("jdurand")) << Console().Ecran();

  const auto dialogueMontre = [this] { return AttendreFiche("TFicheImpressionListe", true, 10000); };
  // A control of the dialog by its caption.
  const auto duDialogue = [this](const std::string& AClasse, const std::string& ATexte) {
    return Attendre([&](const TElementEcran& E) {
      return E.Fiche == "TFicheImpressionListe" && E.Classe == AClasse && E.Texte == ATexte;
    }, 10000);
  };
  const auto fermerDialogue = [&] {
    const std::optional<TElementEcran> fermer = duDialogue("TQLButton", "Fermer");
    ASSERT_TRUE(fermer) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*fermer));
    ASSERT_TRUE(AttendreFiche("TFicheImpressionListe", false, 10000)) << Console().Ecran();
  };
  // Ctrl+P with the focus in the list.
  const std::optional<TElementEcran> cellule = AttendreCellule("jdurand");
  ASSERT_TRUE(cellule);
  ASSERT_TRUE(Cliquer(*cellule));
  ASSERT_TRUE(Ecran().Touches("ctrl+p"));
  ASSERT_TRUE(dialogueMontre()) << "Ctrl+P opens the print dialog\n" << Console().Ecran();
  Etape("ctrl-p");
  ASSERT_NO_FATAL_FAILURE(fermerDialogue());

  // The list's menu: the button of its vertical bar that offers the copies.
  const std::optional<TElementEcran> boutonMenu = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "_bExport" && E.Actif && E.X > cellule->X &&
           E.Y > cellule->Y - 200;
  });
  ASSERT_TRUE(boutonMenu) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*boutonMenu));
  const std::optional<TElementEcran> imprimer =
      Attendre([](const TElementEcran& E) { return E.Classe == "element" && E.Texte == "Imprimer...\tCtrl+P"; },
               10000);
  ASSERT_TRUE(imprimer) << Console().Ecran();
  Etape("menu-de-la-liste");
  ASSERT_TRUE(Cliquer(*imprimer));
  ASSERT_TRUE(dialogueMontre()) << Console().Ecran();
  Etape("dialogue-impression");
  // Its buttons in the order of the console's other boxes, on one row,
  // the command that prints rightmost: "Fermer | Aperçu | Imprimer".
  {
    std::vector<TElementEcran> boutons;
    for (const char* texte : {"Fermer", "Aperçu", "Imprimer"}) {
      const std::optional<TElementEcran> b = duDialogue("TQLButton", texte);
      ASSERT_TRUE(b) << texte << "\n" << Console().Ecran();
      boutons.push_back(*b);
    }
    for (size_t i = 1; i < boutons.size(); ++i) {
      EXPECT_LE(boutons[i - 1].X + boutons[i - 1].L, boutons[i].X) << boutons[i - 1].Texte << " | " << boutons[i].Texte;
      EXPECT_EQ(boutons[i - 1].Y, boutons[i].Y) << boutons[i - 1].Texte << " | " << boutons[i].Texte;
    }
  }
  // The font list offers this machine's fonts, one chosen: the one the
  // list is printed in.
  const auto [statutFc, famillesFc] = ExecuterCommande("fc-list : family");
  ASSERT_EQ(statutFc, 0) << famillesFc;
  std::set<std::string> familles;
  std::istringstream lignesFc(famillesFc);
  for (std::string l; std::getline(lignesFc, l);) familles.insert(l.substr(0, l.find(',')));
  const std::optional<TElementEcran> police = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Classe == "TQLComboBox" && familles.count(E.Texte);
  }, 10000);
  ASSERT_TRUE(police) << "no font of fc-list chosen in the dialog\n" << Console().Ecran();
  // The one the screens are drawn in: their "Arial" as this machine has it,
  // not the first family of the list (a serif face).
  const auto [statutEcran, familleEcran] = ExecuterCommande("fc-match -f '%{family[0]}' Arial");
  ASSERT_EQ(statutEcran, 0) << familleEcran;
  EXPECT_EQ(police->Texte, familleEcran) << Console().Ecran();

  // The tours start no print server: the dialog opens on the PDF, the
  // printer's area not shown.
  const auto pdfCoche = [](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Texte == "PDF" && E.Coche;
  };
  const auto nomImprimante = [](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Texte == "Nom :";
  };
  EXPECT_TRUE(Attendre(pdfCoche, 10000)) << "no printer: the PDF chosen\n" << Console().Ecran();
  EXPECT_FALSE(Chercher(nomImprimante)) << Console().Ecran();
  // The printer chosen all the same: "Imprimer" greyed.
  const std::optional<TElementEcran> imprimante = duDialogue("TQLRadioButton", "Imprimante");
  ASSERT_TRUE(imprimante) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*imprimante));
  const std::optional<TElementEcran> grise = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Classe == "TQLButton" && E.Texte == "Imprimer" && !E.Actif;
  }, 10000);
  ASSERT_TRUE(grise) << "no printer: nothing to print on\n" << Console().Ecran();
  // The click gave it the keyboard: its frame, not the PDF's, shows it.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Classe == "TQLRadioButton" && E.Texte == "Imprimante" && E.Focus;
  }, 10000)) << Console().Ecran();
  EXPECT_TRUE(Chercher(nomImprimante)) << Console().Ecran();
  // The pointer on the greyed button: its hint says why.
  ASSERT_TRUE(Ecran().Deplacer(grise->CentreX() - 3, grise->CentreY()));
  ASSERT_TRUE(Ecran().Deplacer(grise->CentreX(), grise->CentreY()));
  const std::optional<TElementEcran> pourquoi = Attendre(
      [](const TElementEcran& E) { return E.Fiche == "bulle" && E.Texte.find("Aucune imprimante") != std::string::npos; },
      10000);
  EXPECT_TRUE(pourquoi) << Console().Ecran();
  // The printer's box shown, the window has grown with it: the page's
  // settings below are whole, their last one inside its tab.
  const std::optional<TElementEcran> pages = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Classe == "TQLPageControl";
  }, 10000);
  const std::optional<TElementEcran> numero = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Texte == "Numéro de page";
  }, 10000);
  ASSERT_TRUE(pages && numero) << Console().Ecran();
  EXPECT_LE(numero->Y + numero->H, pages->Y + pages->H) << Console().Ecran();
  Etape("sans-imprimante");

  const std::optional<TElementEcran> pdf = duDialogue("TQLRadioButton", "PDF");
  ASSERT_TRUE(pdf) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*pdf));
  ASSERT_TRUE(Attendre(pdfCoche, 10000)) << Console().Ecran();
  const std::optional<TElementEcran> lancer = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFicheImpressionListe" && E.Classe == "TQLButton" && E.Texte == "Imprimer" && E.Actif;
  }, 10000);
  ASSERT_TRUE(lancer) << Console().Ecran();
  EXPECT_FALSE(Chercher(nomImprimante)) << Console().Ecran();
  Etape("sortie-pdf");
  ASSERT_TRUE(Cliquer(*lancer));

  // The save dialog, titled with what it saves; the name it proposes, the
  // list's, kept.
  ASSERT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Profondeur == 0 && E.Classe == "QFileDialog" && E.Texte == "Enregistrer la liste en PDF";
  })) << Console().Ecran();
  const fs::path fichier = FDocuments / "Utilisateurs.pdf";
  Etape("enregistrer-sous");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return fs::exists(fichier); }, 60000)) << Console().Ecran();
  // Names, logins and addresses: the file is its writer's alone.
  EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Where it went, said; no viewer on this machine opened it.
  const std::optional<TElementEcran> dit =
      Attendre(BoiteDeMessage("La liste a été enregistrée dans le fichier «\u00A0" + fichier.string() + "\u00A0»."));
  ASSERT_TRUE(dit) << Console().Ecran();
  EXPECT_NE(dit->Texte.find("Aucun lecteur de PDF n'est installé"), std::string::npos) << dit->Texte;
  Etape("pdf-ecrit");
  ASSERT_NO_FATAL_FAILURE(FermerBoite(dit->Fiche));
  EXPECT_TRUE(AttendreFiche("TFicheImpressionListe", false, 10000)) << "printed, the dialog closes\n"
                                                                    << Console().Ecran();
  const auto [statut, texte] = ExecuterCommande("pdftotext " + MotShell(fichier.string()) + " -");
  ASSERT_EQ(statut, 0) << texte;
  // "Actif" and "Statut" show only icons: their columns are printed all the
  // same, the icons drawn in the icon font.
  for (const char* attendu : {KLogin, "jdurand", "Durand", "Jeanne", "Actif", "Statut"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << " in\n" << texte;
  // PDF font names drop the family's spaces.
  std::string nomPdf = police->Texte;
  std::erase(nomPdf, ' ');
  const auto [statutPf, polices] = ExecuterCommande("pdffonts " + MotShell(fichier.string()));
  ASSERT_EQ(statutPf, 0) << polices;
  EXPECT_NE(polices.find(nomPdf), std::string::npos) << police->Texte << " embedded in\n" << polices;
  EXPECT_NE(polices.find("Quor"), std::string::npos) << "the icons' font embedded in\n" << polices;
}

} // namespace QuorlinTest::TourneeImpressionTest
