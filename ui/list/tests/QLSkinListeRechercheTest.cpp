// The search in the displayed rows: the lines it searches, the rows it
// hides as the user types (group rows of a match and titles staying, the
// counter counting the rows shown), the
// row chosen, closing with the selection given back, and a sort while it
// is open.
#include "platform/ihm/Application.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSmartSearch.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/tests/ListeVillesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeRechercheTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeRecherche : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    FListe->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
    Application->ProcessMessages();
  }
  static void Pomper() {
    Application->ProcessMessages();
    TBoucle::DuThread().Traiter(0);
    Application->ProcessMessages();
  }
  // Types into the search edit and lets its delay run out.
  void Chercher(const String& ATexte) {
    TQLSmartSearch* e = FListe->EditRecherche();
    e->SetText(ATexte);
    THorlogeIhm::Avancer(TQLSmartSearch::DelaiRechercheMs);
    Pomper();
  }
  void Ctrl(char16_t ALettre) {
    TaperTouche(FGrille, uint16_t(ALettre), {ssCtrl}, String(1, char16_t(ALettre - u'A' + 1)));
    Pomper();
  }
};

TEST_F(QLSkinListeRecherche, LignesChercheesEtLignesCachees) {
  FListe->OuvrirRecherche();
  ASSERT_TRUE(FListe->RechercheEnCours());
  // One line per data row, each keeping its grid row.
  const auto& items = FListe->EditRecherche()->Items();
  ASSERT_EQ(items.size(), size_t(KNombreVilles));
  for (int32_t i = 0; i < KNombreVilles; ++i) {
    EXPECT_EQ(items[size_t(i)].Texte, String(KVilles[i]) + u" C" + IntToStr(i + 1));
    EXPECT_EQ(reinterpret_cast<intptr_t>(items[size_t(i)].Objet), i + 1);
  }
  // Over the title row, at the right.
  const TRect panneau = FListe->PanneauRecherche()->BoundsRect();
  EXPECT_EQ(panneau.Top, 0);
  EXPECT_EQ(panneau.Right, FListe->AscenseurV()->BoundsRect().Right);
  // It follows the bar when a column widens.
  FGrille->SetColWidths(0, 120);
  FListe->ArrangerControles();
  EXPECT_EQ(FListe->PanneauRecherche()->BoundsRect().Right, FListe->AscenseurV()->BoundsRect().Right);
  EXPECT_GT(FListe->PanneauRecherche()->BoundsRect().Right, panneau.Right);

  // The counter of the rows listed counts those the search shows.
  const auto listees = [&] { return FListe->LibelleExtraction().Caption(); };
  EXPECT_EQ(listees(), u"6");
  Chercher(u"li");
  // Lille; the title row stays.
  EXPECT_EQ(LignesCachees(), (std::vector<int32_t>{1, 2, 4, 5, 6}));
  EXPECT_EQ(listees(), u"1");
  Chercher(u"l");
  EXPECT_EQ(LignesCachees(), (std::vector<int32_t>{1, 4, 6}));
  EXPECT_EQ(listees(), u"3");
  // An empty text shows every row, the search still open.
  Chercher(u"");
  EXPECT_TRUE(LignesCachees().empty());
  EXPECT_EQ(listees(), u"6");
  EXPECT_TRUE(FListe->RechercheEnCours());
}

// A row of no height exports no line: each line still names the row it
// was read from.
TEST_F(QLSkinListeRecherche, LigneSansHauteurSansDecalage) {
  FGrille->SetRowHeights(2, 0);
  FListe->OuvrirRecherche();
  const auto& items = FListe->EditRecherche()->Items();
  ASSERT_EQ(items.size(), size_t(KNombreVilles - 1));
  EXPECT_EQ(items[1].Texte, u"Lille C3");
  EXPECT_EQ(reinterpret_cast<intptr_t>(items[1].Objet), 3);
  Chercher(u"lille");
  EXPECT_EQ(LignesCachees(), (std::vector<int32_t>{1, 2, 4, 5, 6}));
}

TEST_F(QLSkinListeRecherche, GroupesDUnResultatGardes) {
  // Lyon and Lille under Paris, Lens under Lille.
  FInterfaceur->Peres = {{2, 1}, {3, 1}, {5, 3}};
  FListe->OuvrirRecherche();
  Chercher(u"lens");
  EXPECT_EQ(LignesCachees(), (std::vector<int32_t>{2, 4, 6}));
}

TEST_F(QLSkinListeRecherche, EchapRendToutEtLaSelection) {
  FListe->SelectionnerLigne(4);
  Ctrl(u'F');
  ASSERT_TRUE(FListe->RechercheEnCours());
  // The buttons that act on the rows wait for the end of the search.
  EXPECT_FALSE(FListe->GetBoutonInterne(TypeBoutonInterne::bRecherche)->Enabled());
  Chercher(u"ly");
  // A result clears the selection.
  EXPECT_EQ(FListe->GetNombreLignesSelectionnees(), 0);
  TaperTouche(FGrille, VK_ESCAPE, {}, u"\x1b");
  Pomper();
  EXPECT_FALSE(FListe->RechercheEnCours());
  EXPECT_TRUE(LignesCachees().empty());
  EXPECT_EQ(FListe->GetSelection(), (std::vector<uint32_t>{4}));
  EXPECT_TRUE(FListe->GetBoutonInterne(TypeBoutonInterne::bRecherche)->Enabled());
}

TEST_F(QLSkinListeRecherche, LigneChoisieGardeeApresLaRecherche) {
  FListe->SelectionnerLigne(1);
  FListe->OuvrirRecherche();
  Chercher(u"n");
  // Nantes and Nice show; the user takes Nice.
  const TRect r = FGrille->CellRect(0, 6);
  Cliquer(FGrille, {r.Left + 5, r.Top + 3}, mbLeft, TGenreClic::Appui);
  Cliquer(FGrille, {r.Left + 5, r.Top + 3}, mbLeft, TGenreClic::Relache);
  Pomper();
  ASSERT_EQ(FListe->GetSelection(), (std::vector<uint32_t>{6}));
  FListe->FermerRecherche(true);
  EXPECT_EQ(FListe->GetSelection(), (std::vector<uint32_t>{6}));
  // Back in view among the rows that all show again.
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  EXPECT_LE(FGrille->TopRow(), 6);
  EXPECT_GE(info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle), 6);
}

TEST_F(QLSkinListeRecherche, UnTriGardeLesMemesFichesCachees) {
  FListe->SetNombreTris(1);
  FListe->SurTrierColonnes = [this](TObjet*, const TypeTrisChanges&) { Inverser(); };
  FListe->OuvrirRecherche();
  Chercher(u"li");
  ASSERT_EQ(LignesCachees(), (std::vector<int32_t>{1, 2, 4, 5, 6}));
  FGrille->ClicTitre(u"Ville", 5, 5);
  // Lille (record 3) now stands on row 4.
  ASSERT_EQ(LigneDe(3), 4);
  EXPECT_EQ(LignesCachees(), (std::vector<int32_t>{1, 2, 3, 5, 6}));
  EXPECT_TRUE(FListe->RechercheEnCours());
}

TEST_F(QLSkinListeRecherche, RienAChercherRienNOuvre) {
  FListe->SetRowCount(1);
  FListe->OuvrirRecherche();
  EXPECT_FALSE(FListe->RechercheEnCours());
  // Nor Ctrl+F on a list whose search button is hidden.
  FListe->SetRowCount(KNombreVilles + 1);
  FListe->SetAvecBouton(TypeBoutonInterne::bRecherche, false);
  Ctrl(u'F');
  EXPECT_FALSE(FListe->RechercheEnCours());
}

TEST_F(QLSkinListeRecherche, QuitterLaBoite) {
  FListe->OuvrirRecherche();
  Chercher(u"ly");
  // With text, leaving keeps the search open.
  FListe->EditRecherche()->OnFocusLost(FListe->EditRecherche());
  EXPECT_TRUE(FListe->RechercheEnCours());
  Chercher(u"");
  FListe->EditRecherche()->OnFocusLost(FListe->EditRecherche());
  EXPECT_FALSE(FListe->RechercheEnCours());
}

} // namespace QuorlinTest::QLSkinListeRechercheTest
