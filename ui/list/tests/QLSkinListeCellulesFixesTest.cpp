// The outer list's fixed bottom rows and right columns found under a point
// as the last paint laid them out, the column name under an X position, the
// zoom switch and the configurable list the grid keeps.
#include "ui/list/tests/ListeExterneEssai.h"
#include "ui/list/tests/ListeFixture.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/list/QLSkinListeAscenseurs.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeCellulesFixesTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeFixture;

// Looks up cells and column names by position in a list with one fixed right column and one fixed
// bottom row, then tries the zoom switch and the link to the configurable list. SetUp fills the
// grid, adds the fixed parts, arranges the controls, and only then shows the form and pumps
// messages, because the lookups depend on what a paint has laid out. The fixture owns the right
// column and the list gets a plain pointer to it, so TearDown frees the form while the column
// still exists.
class QLSkinListeCellulesFixes : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    RemplirGrilleFixture(*FGrille);
    FDroite = ColonneDroiteFixture(*FGrille);
    FListe->AjouterColonneFixeDroite(FDroite.get()).SetColWidth(60);
    FListe->SetNombreLignesFixesBas(1);
    FListe->ArrangerControles();
    FForme->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    FForme->Free();
    FForme = nullptr;
  }
  std::unique_ptr<TColonneFixture> FDroite;
};

TEST_F(QLSkinListeCellulesFixes, CellulesSousUnPoint) {
  const TListOrvikDrawInfo& info = FGrille->DrawInfo();
  const TRect droite = FDroite->DisplayRect();
  // An empty rectangle would mean that the right column was never painted, and the points computed
  // from it below would be meaningless.
  ASSERT_FALSE(droite.IsEmpty());
  const TRect c3 = FGrille->CellRect(3, 3, true);
  const int32_t xCentre = (c3.Left + c3.Right) / 2, yCentre = (c3.Top + c3.Bottom) / 2;
  // Four pixels below ListBoundaryY falls inside the fixed bottom row, under the scrolling rows.
  const int32_t xDroite = (droite.Left + droite.Right) / 2, yBas = info.ListBoundaryY + 4;
  struct TCas {
    const char* Nom;
    TPoint Point;
    const char16_t* Bas;  // the bottom rows' description found, nil for none
    TListCoord PositionBas;
    const char16_t* Droite;
    TListCoord PositionDroite;
  };
  // Positions count within the fixed part: {3, 0} is grid column 3 in the first bottom row, {0, 3}
  // the first right column at grid row 3. A miss gives null and {-1, -1}.
  const TCas cas[] = {
      {"cellule ordinaire", {xCentre, yCentre}, nullptr, {-1, -1}, nullptr, {-1, -1}},
      {"ligne du bas", {xCentre, yBas}, u"T3", {3, 0}, nullptr, {-1, -1}},
      {"colonne de droite", {xDroite, yCentre}, nullptr, {-1, -1}, u"R3", {0, 3}},
  };
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.Nom);
    // Starting from 7, a value no case expects, shows that a miss really writes -1 to both
    // outputs.
    int32_t col = 7, row = 7;
    const TypeInfosCell* bas = FListe->TrouverCelluleLigneFixeBas(k.Point, col, row);
    EXPECT_EQ((TListCoord{col, row}), k.PositionBas);
    ASSERT_EQ(bas != nullptr, k.Bas != nullptr);
    if (bas) {
      EXPECT_EQ(bas->ToString(TypeInfoCellExport::iceDefault), k.Bas);
    }
    // The outputs still hold the first lookup's result, so in the bottom row case {3, 0} has to be
    // overwritten with {-1, -1}.
    const TypeInfosCell* d = FListe->TrouverCelluleColonneFixeDroite(k.Point, col, row);
    EXPECT_EQ((TListCoord{col, row}), k.PositionDroite);
    ASSERT_EQ(d != nullptr, k.Droite != nullptr);
    if (d) {
      EXPECT_EQ(d->ToString(TypeInfoCellExport::iceDefault), k.Droite);
    }
  }
}

TEST_F(QLSkinListeCellulesFixes, NomDeColonneEnX) {
  const TRect c3 = FGrille->CellRect(3, 3, true);
  const TRect droite = FDroite->DisplayRect();
  EXPECT_EQ(FListe->NomColonneEnX((c3.Left + c3.Right) / 2), u"Html");
  // The left edge already belongs to the column.
  EXPECT_EQ(FListe->NomColonneEnX(c3.Left), u"Html");
  EXPECT_EQ(FListe->NomColonneEnX((droite.Left + droite.Right) / 2), u"Droite");
  // Past the last fixed column the name is empty.
  EXPECT_EQ(FListe->NomColonneEnX(droite.Right + 5), u"");
}

// The zoom switch shows or hides the zoom buttons, and Ctrl with the wheel
// zooms only while it is on.
TEST_F(QLSkinListeCellulesFixes, InterrupteurDeZoom) {
  FGrille->SetRowCount(80);
  FListe->ArrangerControles();
  Application->ProcessMessages();
  TQLAscenseurHListe* barre = FListe->AscenseurH();
  ASSERT_TRUE(FGrille->ZoomPossible());
  ASSERT_TRUE(barre->ZoomPlus()->Visible());
  FListe->SetAvecZoom(false);
  EXPECT_FALSE(barre->ZoomPlus()->Visible());
  EXPECT_FALSE(barre->ZoomMoins()->Visible());
  // The same turn of the wheel is made twice: with the switch off the level stays at 1, with it on
  // the level goes to 2.
  TournerMolette(FGrille, {10, 40}, 120, {ssCtrl});
  EXPECT_EQ(FGrille->NiveauZoom(), 1);
  FListe->SetAvecZoom(true);
  EXPECT_TRUE(barre->ZoomPlus()->Visible());
  EXPECT_TRUE(barre->ZoomMoins()->Visible());
  TournerMolette(FGrille, {10, 40}, 120, {ssCtrl});
  EXPECT_EQ(FGrille->NiveauZoom(), 2);
}

// The list hands the pointer on to its grid, where it is null until then; the test only compares
// it.
TEST_F(QLSkinListeCellulesFixes, ListeParametrable) {
  EXPECT_EQ(FGrille->ListeParametrable, nullptr);
  auto* hote = reinterpret_cast<TQLSkinListeParametrable*>(FForme);
  FListe->SetListeParametrable(hote);
  EXPECT_EQ(FGrille->ListeParametrable, hote);
}

} // namespace QuorlinTest::QLSkinListeCellulesFixesTest
