// Where the grid's cells lie: the layout record for a set of client sizes,
// cells and pixels both ways, rows the search hides, scrolling to a cell,
// the wheel and the zoom.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

#include <array>

namespace QuorlinTest::QLSkinListeGeometrieTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

using TChamps = std::array<int32_t, 26>;

TChamps Champs(const TListOrvikDrawInfo& I) {
  return {I.EffectiveHorzLineWidth, I.EffectiveVertLineWidth, I.FixedBoundaryX, I.FixedBoundaryY,
          I.FullVisBoundaryX,       I.FullVisBoundaryY,       I.ListBoundaryX,  I.ListBoundaryY,
          I.CoinFixeDroitX,         I.CoinFixeDroitY,         I.ListHeight,     I.ListWidth,
          I.FTabIndexCol[0][0],     I.FTabIndexCol[0][1],     I.FTabIndexCol[1][0], I.FTabIndexCol[1][1],
          I.FTabIndexCol[2][0],     I.FTabIndexCol[2][1],     I.FTabIndexRow[0][0], I.FTabIndexRow[0][1],
          I.FTabIndexRow[1][0],     I.FTabIndexRow[1][1],     I.FTabIndexRow[2][0], I.FTabIndexRow[2][1],
          I.FSumFixedRight,         I.FSumFixedBottom};
}

class QLSkinListeGeometrie : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    // A 30-pixel title row over ten rows of 20; a 40-pixel fixed column
    // before four of 60; lines of 1.
    FGrille->SetRowCount(11);
    FGrille->SetColWidths(0, 40);
    for (int32_t c = 1; c < 5; ++c) FGrille->SetColWidths(c, 60);
  }
};

TEST_F(QLSkinListeGeometrie, DispositionSelonLaTaille) {
  TAbstractInfoColonne* droite0 = Nouveau<TColonneEssai>(u"D0", 50);
  TAbstractInfoColonne* droite1 = Nouveau<TColonneEssai>(u"D1", 30);
  struct TCas {
    const char* Nom;
    int32_t Largeur, Hauteur, Fixes, Lignes;
    std::vector<TypeFixedRightCol> Droite;
    std::vector<TypeFixedBottomRow> Bas;
    uint8_t Mode;
    TChamps Attendu;
  };
  const TCas cas[] = {
      {"large", 400, 300, 1, 11, {}, {}, 2,
       {1, 1, 41, 31, 285, 240, 285, 240, 285, 240, 300, 400, 0, 0, 4, 4, -1, -1, 0, 0, 10, 10, -1, -1, 0, 0}},
      {"lignes coupees", 400, 100, 1, 11, {}, {}, 2,
       {1, 1, 41, 31, 285, 94, 285, 100, 285, 100, 100, 400, 0, 0, 4, 4, -1, -1, 0, 0, 3, 4, -1, -1, 0, 0}},
      // The last fixed column cut at the client width; no scrolled column.
      {"plus etroite que les fixes", 80, 300, 2, 11, {}, {}, 2,
       {1, 1, 80, 31, 0, 240, 80, 240, 80, 240, 300, 80, 0, 1, 2, 1, -1, -1, 0, 0, 10, 10, -1, -1, 0, 0}},
      // One line width of column 2 shows: not partly visible; two do.
      {"une ligne d'une colonne", 103, 300, 1, 11, {}, {}, 2,
       {1, 1, 41, 31, 102, 240, 103, 240, 103, 240, 300, 103, 0, 0, 1, 1, -1, -1, 0, 0, 10, 10, -1, -1, 0, 0}},
      {"deux pixels d'une colonne", 104, 300, 1, 11, {}, {}, 2,
       {1, 1, 41, 31, 102, 240, 104, 240, 104, 240, 300, 104, 0, 0, 1, 2, -1, -1, 0, 0, 10, 10, -1, -1, 0, 0}},
      // Few rows: the fixed bottom row stands at the bottom of the client
      // area in the paint's layout, after the last row in the others.
      {"lignes du bas, mode 2", 400, 300, 1, 4, {}, {{25}}, 2,
       {1, 1, 41, 31, 285, 94, 285, 275, 285, 300, 300, 400, 0, 0, 4, 4, -1, -1, 0, 0, 3, 3, 0, 0, 0, 25}},
      {"lignes du bas, mode 1", 400, 300, 1, 4, {}, {{25}}, 1,
       {1, 1, 41, 31, 285, 94, 285, 94, 285, 119, 300, 400, 0, 0, 4, 4, -1, -1, 0, 0, 3, 3, 0, 0, 0, 25}},
      {"colonnes fixes a droite", 400, 300, 1, 11, {{50, droite0}, {30, droite1}}, {}, 2,
       {1, 1, 41, 31, 285, 240, 285, 240, 366, 240, 300, 400, 0, 0, 4, 4, 1, 1, 0, 0, 10, 10, -1, -1, 81, 0}},
      {"colonnes fixes a droite, etroite", 300, 300, 1, 11, {{50, droite0}, {30, droite1}}, {}, 2,
       {1, 1, 41, 31, 163, 240, 219, 240, 300, 240, 300, 300, 0, 0, 2, 3, 1, 1, 0, 0, 10, 10, -1, -1, 81, 0}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FGrille->SetFixedCols(c.Fixes);
    FGrille->SetRowCount(c.Lignes);
    FListe->Droite = c.Droite;
    FListe->Bas = c.Bas;
    TListOrvikDrawInfo info;
    FGrille->CalculerAxes(info, c.Largeur, c.Hauteur, c.Mode);
    EXPECT_EQ(Champs(info), c.Attendu);
  }
  // The fixed right columns' descriptions were laid out from the right.
  EXPECT_EQ(droite0->DisplayRect(), Rect(250, 0, 300, FGrille->Height()));
  EXPECT_EQ(droite1->DisplayRect(), Rect(219, 0, 249, FGrille->Height()));
  FListe->Droite.clear();
  delete droite0;
  delete droite1;
}

// Every visible cell's rectangle maps back to the cell, from its first and
// its last pixel; a row the search hides takes no pixel and no line.
TEST_F(QLSkinListeGeometrie, CellulesEtPixels) {
  FGrille->SetBounds(0, 0, 300, 150);
  FListe->Recherche = true;
  FListe->MasquerLigne(3);
  FGrille->SetTopRow(2);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
  const int32_t derniereColonne = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  ASSERT_GT(derniereLigne, 4);
  int32_t vues = 0;
  for (int32_t r : {0, 2, 4, 5, derniereLigne})
    for (int32_t c = 0; c <= derniereColonne; ++c) {
      SCOPED_TRACE(testing::Message() << c << "," << r);
      const TRect rect = FGrille->CellRect(c, r, true);
      ASSERT_FALSE(rect.IsEmpty());
      EXPECT_EQ(FGrille->CoordDepuisPoint(rect.Left, rect.Top, info), (TListCoord{c, r}));
      EXPECT_EQ(FGrille->CoordDepuisPoint(rect.Right - 1, rect.Bottom - 1, info), (TListCoord{c, r}));
      // The line after a cell belongs to it.
      EXPECT_EQ(FGrille->CoordDepuisPoint(rect.Right, rect.Bottom, info), (TListCoord{c, r}));
      ++vues;
    }
  EXPECT_GT(vues, 10);

  EXPECT_EQ(FGrille->GetRowHeight(3), 0);
  EXPECT_EQ(FGrille->PositionLigne(4, info, false), FGrille->PositionLigne(3, info, false));
  EXPECT_EQ(FGrille->PositionLigne(4, info, false), FGrille->PositionLigne(2, info, false) + 21);
  EXPECT_TRUE(FGrille->CellRect(1, 3).IsEmpty());
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, FGrille->PositionLigne(3, info, false), info), (TListCoord{1, 4}));

  // The row shows again once the search lets it: the positions follow.
  FListe->MasquerLigne(3, false);
  FGrille->CalculerDrawInfo(info);
  EXPECT_EQ(FGrille->PositionLigne(4, info, false), FGrille->PositionLigne(2, info, false) + 42);
  FGrille->SetRowHeights(2, 35);
  EXPECT_EQ(FGrille->PositionLigne(4, info, false), FGrille->PositionLigne(2, info, false) + 36 + 21);
  // Closing the search shows every row whatever it hid.
  FListe->MasquerLigne(4);
  FListe->Recherche = false;
  EXPECT_EQ(FGrille->GetRowHeight(4), 20);
}

TEST_F(QLSkinListeGeometrie, HorsDesCellules) {
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  const TListCoord aucune{-1, -1};
  EXPECT_EQ(FGrille->CoordDepuisPoint(-1, 40, info), aucune);
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, -1, info), aucune);
  // Right of the last column, below the client area.
  EXPECT_EQ(FGrille->CoordDepuisPoint(info.ListBoundaryX + 1, 40, info), aucune);
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, info.ListHeight + 1, info), aucune);
  // Below the last row: a column but no row.
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, info.ListBoundaryY + 5, info), aucune);
  EXPECT_EQ(FGrille->MouseCoord(50, 40), (TListCoord{1, 1}));
  // Rows well below the top one: the second last and the last.
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, 31 + 8 * 21 + 5, info), (TListCoord{1, 9}));
  EXPECT_EQ(FGrille->CoordDepuisPoint(50, 31 + 9 * 21 + 19, info), (TListCoord{1, 10}));
  // Reversed boxes and cells at -1 are empty rectangles.
  EXPECT_TRUE(FGrille->BoxRect(3, 1, 2, 1).IsEmpty());
  EXPECT_TRUE(FGrille->BoxRect(1, 3, 1, 2).IsEmpty());
  EXPECT_TRUE(FGrille->CellRectDansInfo(-1, 2, info).IsEmpty());
  EXPECT_EQ(FGrille->BoxRect(1, 1, 2, 2), Rect(41, 31, 41 + 60 + 1 + 60, 31 + 20 + 1 + 20));
}

TEST_F(QLSkinListeGeometrie, DefilementJusquALaCellule) {
  FGrille->SetBounds(0, 0, 200, 150);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  // Below the 31 pixels of the title, 150 pixels hold the last five rows
  // whole; beside the fixed 41, 200 pixels hold the last two columns.
  EXPECT_EQ(FGrille->CalculerTopLeftMax({4, 10}, info), (TListCoord{3, 6}));
  FGrille->MontrerCellule({4, 10});
  EXPECT_EQ(FGrille->TopLeft(), (TListCoord{3, 6}));
  const int32_t changes = FListe->TopLeftChanges;
  // Already visible: nothing moves.
  FGrille->MontrerCellule({3, 8});
  EXPECT_EQ(FGrille->TopLeft(), (TListCoord{3, 6}));
  EXPECT_EQ(FListe->TopLeftChanges, changes);
  FGrille->MontrerCellule({1, 2});
  EXPECT_EQ(FGrille->TopLeft(), (TListCoord{1, 2}));
  // Title rows and fixed columns are shown by the first scrolled cell.
  FGrille->MontrerCellule({0, 0});
  EXPECT_EQ(FGrille->TopLeft(), (TListCoord{1, 1}));
}

// Ctrl and the wheel zoom between levels 1 and 6, the zoom buttons enabled
// as the level allows; the wheel alone scrolls by rows within the range.
TEST_F(QLSkinListeGeometrie, MoletteEtZoom) {
  FGrille->SetBounds(0, 0, 300, 150);
  FForme->Show();
  Application->ProcessMessages();
  const TPoint p{100, 60};
  for (int32_t i = 0; i < 6; ++i) TournerMolette(FGrille, p, 120, {ssCtrl});
  EXPECT_EQ(FGrille->NiveauZoom(), 6);
  EXPECT_FALSE(FListe->ZoomPlus->Enabled());
  EXPECT_TRUE(FListe->ZoomMoins->Enabled());
  EXPECT_GT(FGrille->RatioZoomVertical, 1.0);
  EXPECT_GT(FGrille->GetRowHeight(2), 20);
  for (int32_t i = 0; i < 6; ++i) TournerMolette(FGrille, p, -120, {ssCtrl});
  EXPECT_EQ(FGrille->NiveauZoom(), 1);
  EXPECT_FALSE(FListe->ZoomMoins->Enabled());
  EXPECT_TRUE(FListe->ZoomPlus->Enabled());
  EXPECT_EQ(FGrille->GetRowHeight(2), 20);

  // No zoom when the bar shows no scroll area.
  FListe->BarreDefilante = false;
  TournerMolette(FGrille, p, 120, {ssCtrl});
  EXPECT_EQ(FGrille->NiveauZoom(), 1);

  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  const int32_t max = FGrille->CalculerTopLeftMax({4, 10}, info).Y;
  for (int32_t i = 0; i < 20; ++i) TournerMolette(FGrille, p, -120);
  EXPECT_EQ(FGrille->TopRow(), max);
  for (int32_t i = 0; i < 20; ++i) TournerMolette(FGrille, p, 120);
  EXPECT_EQ(FGrille->TopRow(), FGrille->FixedRows());
  // Without the vertical bar the wheel does not scroll.
  FListe->BarreVisible = false;
  TournerMolette(FGrille, p, -120);
  EXPECT_EQ(FGrille->TopRow(), FGrille->FixedRows());
}

TEST_F(QLSkinListeGeometrie, BordsDeRedimension) {
  TListOptions o = FGrille->Options();
  o.Inclure(TListOption::goColSizing);
  o.Inclure(TListOption::goRowSizing);
  FGrille->SetOptions(o);
  FGrille->CalculerDisposition();
  uint8_t etat = 0;
  int32_t indice = 0, position = 0;
  // The right border of column 1 (41 + 60), in the title row.
  FGrille->DetecterBordTaille(103, 10, etat, indice, position);
  EXPECT_EQ(etat, 2);
  EXPECT_EQ(indice, 1);
  EXPECT_EQ(position, 101);
  // Fixed columns are not sized unless the outer list says so.
  FGrille->DetecterBordTaille(40, 10, etat, indice, position);
  EXPECT_EQ(etat, 0);
  // Below the titles columns are not sized; rows are, by their header.
  FGrille->DetecterBordTaille(103, 60, etat, indice, position);
  EXPECT_EQ(etat, 0);
  FGrille->DetecterBordTaille(20, 52, etat, indice, position);
  EXPECT_EQ(etat, 1);
  EXPECT_EQ(indice, 1);
  EXPECT_EQ(position, 51);
}

} // namespace QuorlinTest::QLSkinListeGeometrieTest
