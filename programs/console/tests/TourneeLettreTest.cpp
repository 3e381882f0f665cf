// The console's tour (programs/console/tests/TourneeEssai.h): the letter
// that hands a new password over, saved as a PDF as a person saves it, by
// X input on the real program beside the real controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace QuorlinTest::TourneeLettreTest {

using namespace ControleurEssai;

// A desktop of its own for the console: a home folder with its documents,
// and no program that opens PDF files.
class TourneeLettre : public TTourneeEssai {
protected:
  void PreparerConsole() override { PreparerMaisonDeLaConsole(); }
  // Jeanne Durand's password reset asked from the users' page, logged in:
  // AMessage is the window that hands it over.
  void ReinitialiserLeMotDePasseDeJeanne(std::optional<TElementEcran>& AMessage) {
    ASSERT_NE(CreerUtilisateurSoap("jdurand", "Durand", "Jeanne"), 0u);
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
    ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
    ASSERT_NO_FATAL_FAILURE(DemanderReinitialisationDuMotDePasse("jdurand", AMessage));
  }
};

// The same desktop at 144 dpi.
class TourneeLettre144 : public TourneeLettre {
protected:
  std::string GeometrieEcran() const override { return KGeometrie144Dpi; }
  void PreparerConsole() override {
    TourneeLettre::PreparerConsole();
    PreparerConsoleA144Dpi();
  }
  // The window that hands the password over: its text above its
  // commands, the line that says the copy is made below them, there once
  // the copy is made (ACopieFaite).
  void LeTexteAuDessusDesCommandes(const std::string& AFiche, const char* AEtape, bool ACopieFaite) {
    std::optional<TElementEcran> texte, imprimer, copie;
    for (const TElementEcran& e : LireEcran()) {
      if (e.Fiche != AFiche) continue;
      if (e.Classe == "TQLHTMLViewer") texte = e;
      if (e.Nom == "BtnImprimer") imprimer = e;
      if (e.Nom == "LabelCopie") copie = e;
    }
    ASSERT_TRUE(texte && imprimer) << Console().Ecran();
    EXPECT_LE(texte->Y + texte->H, imprimer->Y) << AEtape << "\n" << Console().Ecran();
    if (ACopieFaite) {
      ASSERT_TRUE(copie && copie->H > 0) << "the line that says the copy is made shows\n" << Console().Ecran();
      EXPECT_EQ(copie->Texte.rfind("Mot de passe copié", 0), 0u) << Console().Ecran();
    }
    if (copie && copie->H > 0) EXPECT_LE(imprimer->Y + imprimer->H, copie->Y) << AEtape << "\n" << Console().Ecran();
  }
};

TEST_F(TourneeLettre144, LaFenetreDuMotDePasseGardeSonTexteEntier) {
  std::optional<TElementEcran> message;
  ASSERT_NO_FATAL_FAILURE(ReinitialiserLeMotDePasseDeJeanne(message));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Nom == "BtnImprimer"; }))
      << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(LeTexteAuDessusDesCommandes(message->Fiche, "avant la copie", false));
  Etape("nouveau-mot-de-passe");
  const std::optional<TElementEcran> copier =
      Attendre([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Classe == "champ" && E.Nom == "BtnCopie"; });
  ASSERT_TRUE(copier) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*copier));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == message->Fiche && E.Texte.rfind("Mot de passe copié", 0) == 0;
  })) << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(LeTexteAuDessusDesCommandes(message->Fiche, "après la copie", true));
  Etape("mot-de-passe-copie");
}

// "Générer un PDF pour l'imprimer": the French save dialog opens in the
// user's documents with the letter's name; Enter saves it there, his alone
// (0600), holding the new password; a box says where it went, and that no
// PDF reader could open it on this desktop.  The button reads dark on
// light.
TEST_F(TourneeLettre, LaLettreSEnregistreDansLesDocuments) {
  ASSERT_FALSE(Pairs::CheminProgramme("pdftotext").empty())
      << "pdftotext is missing: install the Debian package poppler-utils (scripts/setup.sh)";
  std::optional<TElementEcran> message;
  ASSERT_NO_FATAL_FAILURE(ReinitialiserLeMotDePasseDeJeanne(message));
  const std::string entete = "Mot de passe de Jeanne Durand (jdurand) : ";
  const size_t p = message->Texte.find(entete);
  ASSERT_NE(p, std::string::npos) << message->Texte;
  const size_t debut = p + entete.size();
  const std::string motDePasse = message->Texte.substr(debut, message->Texte.find_first_of(" \t\r\n", debut) - debut);
  const std::optional<TElementEcran> imprimer =
      Attendre([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Nom == "BtnImprimer"; });
  ASSERT_TRUE(imprimer) << Console().Ecran();
  Etape("bouton-pdf");
  ASSERT_TRUE(Cliquer(*imprimer));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "QFileDialog"; })) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus() == "Enregistrer la lettre en PDF"; }))
      << Ecran().FenetreFocus();
  Etape("enregistrer-la-lettre");
  // The name proposed, in the folder proposed.
  ASSERT_TRUE(Ecran().Touches("Return"));
  const fs::path documents = Banc.Racine() / "maison" / "Documents";
  fs::path lettre;
  ASSERT_TRUE(TEcranXEssai::Attendre([&] {
    std::error_code e;
    for (const fs::directory_entry& f : fs::directory_iterator(documents, e))
      if (f.path().extension() == ".pdf") lettre = f.path();
    return !lettre.empty();
  })) << Console().Ecran();
  struct stat etat {};
  ASSERT_EQ(::stat(lettre.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u) << lettre;
  const auto [statut, texte] = ExecuterCommande("pdftotext " + MotShell(lettre.string()) + " -");
  ASSERT_EQ(statut, 0) << texte;
  EXPECT_NE(texte.find(motDePasse), std::string::npos) << motDePasse << " in\n" << texte;
  // Told at once, over the window that hands the password over, which
  // stays open for its other commands.
  const std::optional<TElementEcran> dit =
      Attendre(BoiteDeMessage("La lettre a été enregistrée dans le fichier «\u00A0" + lettre.string() + "\u00A0»."));
  ASSERT_TRUE(dit) << Console().Ecran();
  EXPECT_NE(dit->Texte.find("Aucun lecteur de PDF n'est installé"), std::string::npos) << dit->Texte;
  EXPECT_TRUE(Chercher([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Texte == "&Fermer"; }))
      << Console().Ecran();
  Etape("lettre-enregistree");
  ASSERT_NO_FATAL_FAILURE(FermerBoite(dit->Fiche));
  const std::optional<TElementEcran> fermer =
      Attendre([&](const TElementEcran& E) { return E.Fiche == message->Fiche && E.Texte == "&Fermer"; });
  ASSERT_TRUE(fermer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fermer));
  EXPECT_TRUE(AttendreFiche(message->Fiche, false, 10000)) << Console().Ecran();
}

} // namespace QuorlinTest::TourneeLettreTest
