// The meta-cell matrix of a layout: its regions and line rows for a grid
// scrolled right with a fixed right column and a fixed bottom row, the
// cache that only grows, the translations and lookups by coordinate, the
// row under a vertical position, a meta-cell's borders and the one-line
// text rectangle.
#include "ui/list/QLSkinListeMetaCellules.h"
#include "ui/list/tests/GrilleEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeStructureTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

using TLimites = std::array<int32_t, 2>;

TLimites Limites(const TQuorlinListe& AGrille, TypeCadranMatrix ACadran) {
  const TypeDelimiteurCadranMatrix& c = AGrille.StructPaint.FCadranMatrice;
  return {c.GetLimite(ACadran, TypeLimite::lDebut), c.GetLimite(ACadran, TypeLimite::lFin)};
}

class QLSkinListeStructure : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    // Two fixed columns of 40, then scrolled columns of 60; a title row of
    // 30 over ten rows of 20; lines of 1.
    FGrille->SetColCount(20);
    FGrille->SetFixedCols(2);
    FGrille->SetRowCount(11);
    for (int32_t c = 0; c < 20; ++c) FGrille->SetColWidths(c, c < 2 ? 40 : 60);
  }
  // The layout for the present size, as the outer list's layout runs it.
  void Disposer() {
    FGrille->CalculerDisposition();
    FGrille->CalculerMatriceCadrans(FGrille->StructPaint, FGrille->StructPaint.FDrawInfo);
  }
  std::unique_ptr<TColonneEssai> FColonneDroite = std::make_unique<TColonneEssai>(u"Droite", 30);
  TAbstractInfoColonne* FDroite = FColonneDroite.get();
  std::unique_ptr<TTableEssai> FTable;
  TRef<TInterfaceurEssai> FInterfaceur;
};

// Scrolled to column 10 with a fixed right column: columns 10 to 14 show
// (14 in part), the right column follows them in the matrix; a row of
// height 0 takes no line, the fixed bottom row comes last.
TEST_F(QLSkinListeStructure, RegionsEtLignes) {
  FListe->Droite = {{30, FDroite}};
  FListe->Bas = {{25}};
  FGrille->SetRowHeights(3, 0);
  FGrille->SetLeftCol(10);
  Disposer();
  const TQuorlinListe::TypeStructPaint& s = FGrille->StructPaint;
  ASSERT_EQ(s.FDrawInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle), 14);

  EXPECT_EQ(s.FNBColsVisible, 8);
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmLeftFixed), (TLimites{0, 1}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmHorzNormal), (TLimites{2, 6}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmRightFixed), (TLimites{7, 7}));
  EXPECT_EQ(FGrille->PositionVisibleColonne(1), 1);
  EXPECT_EQ(FGrille->PositionVisibleColonne(12), 4);
  EXPECT_EQ(FGrille->IndiceMetaColonneDroite(0), 7);

  EXPECT_EQ(s.FListYToRow, (std::vector<int32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(s.FNbRowsVisible, 11);
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmTopFixed), (TLimites{0, 0}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmVertNormal), (TLimites{1, 9}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmBottomFixed), (TLimites{10, 10}));
  EXPECT_EQ(FGrille->IndiceMetaLigne(0), 0);
  EXPECT_EQ(FGrille->IndiceMetaLigne(4), 3);
  EXPECT_EQ(FGrille->IndiceMetaLigne(3), -1);
  EXPECT_EQ(FGrille->IndiceMetaLigneBas(0), 10);
  EXPECT_EQ(FGrille->IndiceMetaLigneBas(1), -1);
  EXPECT_EQ(FGrille->CoordonneesMeta({12, 4}), (TListCoord{4, 3}));
  EXPECT_EQ(FGrille->CoordonneesMeta({1, 0}), (TListCoord{1, 0}));

  // The cache holds the lines, each its row.
  ASSERT_GE(s.FMatricesInfosCells.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_GE(s.FMatricesInfosCells[i]->Count(), 8);
    EXPECT_EQ(s.FMatricesInfosCells[i]->FRow, s.FListYToRow[i]);
  }
}

// Without data rows the bottom lines follow the top ones; without fixed
// columns or when nothing scrolls in, the regions stay (-1, -1).
TEST_F(QLSkinListeStructure, RegionsVides) {
  FListe->Bas = {{25}, {25}};
  FGrille->SetRowCount(1);
  Disposer();
  const TQuorlinListe::TypeStructPaint& s = FGrille->StructPaint;
  EXPECT_EQ(s.FListYToRow, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmVertNormal), (TLimites{-1, -1}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmBottomFixed), (TLimites{1, 2}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmRightFixed), (TLimites{-1, -1}));
  EXPECT_EQ(FGrille->IndiceMetaLigneBas(1), 2);

  // Fixed columns wider than the grid: no scrolled column, nothing at the
  // right.
  FGrille->SetColWidths(0, 500);
  Disposer();
  EXPECT_EQ(s.FNBColsVisible, 1);
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmLeftFixed), (TLimites{0, 0}));
  EXPECT_EQ(Limites(*FGrille, TypeCadranMatrix::cmHorzNormal), (TLimites{-1, -1}));
}

// The cache only grows, and keeps its meta-cells where they were.
TEST_F(QLSkinListeStructure, CacheQuiNeDiminuePas) {
  TQuorlinListe::TMatriceMetaInfosCells cache;
  TQuorlinListe::DimensionnerCacheMeta(cache, 10, 6);
  ASSERT_EQ(cache.size(), 10u);
  TQuorlinListe::TMetaInfosCell* coin = &(*cache[9])[5];
  TQuorlinListe::DimensionnerCacheMeta(cache, 4, 3);
  ASSERT_EQ(cache.size(), 10u);
  for (const auto& l : cache) EXPECT_EQ(l->Count(), 6);
  TQuorlinListe::DimensionnerCacheMeta(cache, 11, 7);
  EXPECT_EQ(cache.size(), 11u);
  EXPECT_EQ(cache[10]->Count(), 7);
  EXPECT_EQ(&(*cache[9])[5], coin);

  // A smaller layout uses less of the grid's cache and frees nothing.
  Disposer();
  const size_t lignes = FGrille->StructPaint.FMatricesInfosCells.size();
  FGrille->SetBounds(0, 0, 200, 100);
  Disposer();
  EXPECT_LT(FGrille->StructPaint.FNbRowsVisible, int32_t(lignes));
  EXPECT_EQ(FGrille->StructPaint.FMatricesInfosCells.size(), lignes);
}

// A meta-cell is made invalid, and its total-row description cleared only
// when it was filled.
TEST_F(QLSkinListeStructure, MetaCelluleInvalide) {
  TQuorlinListe::TMetaInfosCell m;
  EXPECT_FALSE(m.FInitialized);
  EXPECT_EQ(m.FPositionCell, (TListCoord{-1, -1}));
  m.FInitialized = true;
  m.FResultatGetInfosCell = true;
  m.FNumeroArticle = 7;
  m.FCadran = TypeCadran::cBottom;
  m.FInfoCol = FDroite;
  m.FInfosCell.CreateStd(u"texte");
  m.FInfosCumul.Texte = u"pas rempli";
  m.AssignPosCellRect(3, 4, Rect(1, 2, 3, 4));
  EXPECT_EQ(m.FPositionCell, (TListCoord{3, 4}));
  EXPECT_EQ(m.FCellRect, Rect(1, 2, 3, 4));
  m.Invalider();
  EXPECT_FALSE(m.FInitialized);
  EXPECT_FALSE(m.FResultatGetInfosCell);
  EXPECT_EQ(m.FNumeroArticle, 0u);
  EXPECT_EQ(m.FCadran, TypeCadran::cCentral);
  EXPECT_EQ(m.FInfoCol, nullptr);
  EXPECT_FALSE(m.FInfosCell.Initialized());
  EXPECT_EQ(m.FPositionCell, (TListCoord{-1, -1}));
  EXPECT_TRUE(m.FCellRect.IsEmpty());
  EXPECT_EQ(m.FInfosCumul.Texte, u"pas rempli");
  m.FInfosCumul.Initialized = true;
  m.Invalider();
  EXPECT_TRUE(m.FInfosCumul.Texte.empty());

  TQuorlinListe::TLigneMetaInfosCells l;
  l.FInfosCumul.Initialized = true;
  l.FInfosCumul.FLevel = 2;
  l.InvaliderCumul();
  EXPECT_FALSE(l.FInfosCumul.Initialized);
  EXPECT_EQ(l.FInfosCumul.FLevel, 0);
}

// The codes of a matrix coordinate, and the meta-cell carrying a grid
// cell: a cell covered by a merged block at its left gives the block's.
TEST_F(QLSkinListeStructure, LecturesParCoordonnee) {
  // Before any layout the matrix is empty.
  EXPECT_EQ(FGrille->MetaCelluleDeCellule({2, 1}), nullptr);
  EXPECT_EQ(FGrille->IndiceMetaLigne(1), -1);
  Disposer();
  const TQuorlinListe::TypeStructPaint& s = FGrille->StructPaint;
  auto meta = [&](int32_t X, int32_t Y) -> TQuorlinListe::TMetaInfosCell& {
    return (*s.FMatricesInfosCells[size_t(Y)])[X];
  };
  // Row 1 (line 1): column 2 starts a block over columns 3 and 4.
  meta(2, 1).FInitialized = true;
  meta(2, 1).FPositionCell = {2, 1};
  meta(3, 1).FInitialized = true;
  meta(4, 1).FInitialized = true;

  struct TCas {
    TListCoord Meta;
    uint8_t Etat, Lecture;
  };
  const TCas cas[] = {{{0, -1}, 1, 1}, {{0, s.FNbRowsVisible}, 1, 1}, {{-1, 0}, 0, 0},
                      {{s.FNBColsVisible, 1}, 0, 0}, {{2, 1}, 2, 2}, {{5, 1}, 2, 3}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Meta.X << "," << c.Meta.Y);
    TQuorlinListe::TMetaInfosCell* m = nullptr;
    EXPECT_EQ(FGrille->EtatCoordMeta(c.Meta), c.Etat);
    EXPECT_EQ(FGrille->LireMetaCellule(c.Meta, m), c.Lecture);
    EXPECT_EQ(m != nullptr, c.Lecture >= 2);
  }

  EXPECT_EQ(FGrille->MetaCelluleDeCellule({4, 1}), &meta(2, 1));
  EXPECT_EQ(FGrille->MetaCelluleDeCellule({2, 1}), &meta(2, 1));
  // A line the layout left without positions: the walk stops at column 0.
  EXPECT_EQ(FGrille->MetaCelluleDeCellule({4, 2}), &meta(0, 2));
  EXPECT_EQ(FGrille->MetaCelluleDeCellule({4, 99}), nullptr);
}

// The row under a vertical position: a row's last pixel and its line
// belong to it, the next pixel to the next row shown; rows of height 0 and
// rows the search hides are never found.
TEST_F(QLSkinListeStructure, LigneAuY) {
  FGrille->SetRowHeights(3, 0);
  FListe->Recherche = true;
  FListe->MasquerLigne(5);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  // Rows of their own heights: the title row is 20 high like the others.
  ASSERT_EQ(info.FixedBoundaryY, 21);
  struct TCas {
    int32_t Y, Ligne;
  };
  // Rows 1 and 2 from 21 and 42; row 4 from 63, row 6 from 84 ... row 10
  // from 168 to 188.
  const TCas cas[] = {{-1, -1}, {0, 0},   {20, 0},   {21, 1},   {41, 1},   {42, 2},   {62, 2},
                      {63, 4},  {83, 4},  {84, 6},   {188, 10}, {189, -1}, {300, -1}, {301, -1}};
  for (const TCas& c : cas) EXPECT_EQ(FGrille->LigneAuY(c.Y, info), c.Ligne) << c.Y;
  // Scrolled: the walk starts at the top row.
  FGrille->SetTopRow(6);
  FGrille->CalculerDrawInfo(info);
  EXPECT_EQ(FGrille->LigneAuY(21, info), 6);
  EXPECT_EQ(FGrille->LigneAuY(42, info), 7);
}

// The borders asked for are set from the rectangle; a list breaker first
// gives up its gap.
TEST_F(QLSkinListeStructure, BordsMetaCellule) {
  TQuorlinListe::TMetaInfosCell m;
  m.FCellRect = Rect(10, 20, 70, 40);
  FGrille->DefinirBordsMetaCellule(m, 1, 2, true, false, clRed, 0, 1);
  EXPECT_EQ(m.FWidthVert, 1);
  EXPECT_EQ(m.FColorVert, clRed);
  EXPECT_EQ(m.FTabRightVertPoints, (std::vector<TPoint>{{70, 20}, {70, 41}}));
  EXPECT_TRUE(m.FTabHorzPoints.empty());
  FGrille->DefinirBordsMetaCellule(m, 3, 2, false, true, clBlue, 0, 1);
  EXPECT_EQ(m.FColorVert, clRed);
  EXPECT_EQ(m.FWidthHorz, 2);
  EXPECT_EQ(m.FTabHorzPoints, (std::vector<TPoint>{{10, 41}, {72, 41}}));

  TColonneEssai breaker(u"B", 60);
  breaker.SetIsListBreaker(true);
  m.FInfoCol = &breaker;
  FGrille->DefinirBordsMetaCellule(m, 1, 1, true, true, clRed, -1, 0);
  EXPECT_EQ(m.FCellRect.Right, 60);
  EXPECT_EQ(m.FTabRightVertPoints, (std::vector<TPoint>{{59, 20}, {59, 41}}));
}

// One text line with a margin round it: unchanged without margin, the
// margin taken off a rectangle high enough, the line centred otherwise.
TEST_F(QLSkinListeStructure, RectUneLigne) {
  FGrille->MesurerCaractere();
  const int32_t h = FGrille->HauteurCaractere;
  ASSERT_GT(h, 0);
  struct TCas {
    TRect Rect;
    int32_t Marge;
    TRect Attendu;
  };
  const TCas cas[] = {
      {Rect(10, 10, 100, 60), 0, Rect(10, 10, 100, 60)},
      {Rect(10, 10, 100, 60), -2, Rect(10, 10, 100, 60)},
      {Rect(10, 10, 100, 10 + h + 8), 4, Rect(14, 14, 96, 14 + h)},
      {Rect(10, 10, 100, 10 + h + 7), 4, Rect(14, 13, 96, 13 + h)},
      {Rect(10, 10, 100, 10 + h - 4), 4, Rect(14, 8, 96, 8 + h)},
  };
  for (const TCas& c : cas) EXPECT_EQ(FGrille->RectUneLigne(c.Rect, c.Marge), c.Attendu) << c.Rect.Bottom;
}

} // namespace QuorlinTest::QLSkinListeStructureTest

namespace QuorlinTest::QLSkinListeStructureTest {

// The meta-cell under a point, region by region, in a real layout: the
// cells of the central area, of the fixed bottom row and of the fixed
// right column are found; below the last line of a region, nothing, even
// where a column lies; the corner holds no footer cell here.
TEST_F(QLSkinListeStructure, MetaCelluleAuPoint) {
  AjouterColonnes(*FGrille, {40, 60, 60, 60});
  FGrille->SetFixedCols(1);
  FTable = std::make_unique<TTableEssai>(3);
  FInterfaceur = Nouveau<TInterfaceurEssai>(FTable->ParRang.Index());
  FGrille->LierInterfaceur(FInterfaceur);
  FGrille->SetRowCount(4);
  FListe->Droite = {{30, FDroite}};
  FListe->Bas = {{25}};
  FGrille->DisposerPourPeinture();
  FGrille->CalculerMetaInfos(FGrille->StructPaint.FDrawInfo);
  const TListOrvikDrawInfo& info = FGrille->StructPaint.FDrawInfo;
  const TRect cellule = FGrille->CellRect(2, 2);

  TQuorlinListe::TMetaInfosCell* m = FGrille->MetaCelluleAuPoint({cellule.Left + 5, cellule.Top + 5}, TypeCadran::cCentral);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FPositionCell, (TListCoord{2, 2}));
  m = FGrille->MetaCelluleAuPoint({cellule.Left + 5, info.ListBoundaryY + 5}, TypeCadran::cBottom);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FCadran, TypeCadran::cBottom);
  EXPECT_LE(m->FCellRect.Left, cellule.Left + 5);
  EXPECT_GE(m->FCellRect.Right, cellule.Left + 5);
  m = FGrille->MetaCelluleAuPoint({info.ListBoundaryX + 5, cellule.Top + 5}, TypeCadran::cRight);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FInfoCol, FDroite);

  // Three data rows end well above the bottom row.
  EXPECT_LT(FGrille->CellRect(2, 3).Bottom, 150);
  EXPECT_EQ(FGrille->MetaCelluleAuPoint({cellule.Left + 5, 150}, TypeCadran::cCentral), nullptr);
  EXPECT_EQ(FGrille->MetaCelluleAuPoint({info.ListBoundaryX + 5, 150}, TypeCadran::cRight), nullptr);
  EXPECT_EQ(FGrille->MetaCelluleAuPoint({info.ListBoundaryX + 5, info.ListBoundaryY + 5}, TypeCadran::cFooter),
            nullptr);
  FGrille->DelierInterfaceur();
}

} // namespace QuorlinTest::QLSkinListeStructureTest
