// The meta-cell matrix of the grid: the meta-cells and their lines, the
// cache that only grows, the regions of a layout (fixed top, scrolled and
// fixed bottom lines; fixed left, scrolled and fixed right columns), the
// translations between grid and matrix coordinates, the lookups by
// coordinate and by point, the row under a position, a meta-cell's borders
// and one text line in a rectangle.
#include "ui/list/QLSkinListeMetaCellules.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Meta-cells and their lines

TQuorlinListe::TMetaInfosCell::TMetaInfosCell() { Invalider(); }

// Puts the meta-cell back to its unfilled state. The position {-1, -1} matters beyond the reset:
// MetaCelluleDeCellule reads X = -1 as a cell without a position of its own and goes on to the
// left.
void TQuorlinListe::TMetaInfosCell::Invalider() {
  FInitialized = false;
  FCadran = TypeCadran::cCentral;
  FPositionCell = {-1, -1};
  FNumeroArticle = 0;
  FResultatGetInfosCell = false;
  FInfoCol = nullptr;
  if (FInfosCumul.Initialized) FInfosCumul = TypeInfoCumul();
  FInfosCell.Invalider();
  FCellRect = TRect();
}

void TQuorlinListe::TMetaInfosCell::AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ACellRect) {
  FPositionCell = {ACol, ARow};
  FCellRect = ACellRect;
}

// Only adds cells. Each one is allocated on its own, so a pointer to a meta-cell stays valid while
// its line grows.
void TQuorlinListe::TLigneMetaInfosCells::Completer(int32_t ANombre) {
  while (Count() < ANombre) FCellules.push_back(std::make_unique<TMetaInfosCell>());
}

void TQuorlinListe::TLigneMetaInfosCells::InvaliderCumul() {
  if (FInfosCumul.Initialized) FInfosCumul = TypeInfoCumul();
}

// Neither count ever shrinks, and lines beyond ALignes are widened too: a cache of 10 lines by 6
// cells asked for 4 by 8 ends as 10 by 8. Readers must therefore take the bounds from the layout's
// counts, not from the cache.
void TQuorlinListe::DimensionnerCacheMeta(TMatriceMetaInfosCells& ACache, int32_t ALignes, int32_t AColonnes) {
  while (int32_t(ACache.size()) < ALignes) ACache.push_back(std::make_unique<TLigneMetaInfosCells>());
  for (auto& l : ACache) l->Completer(AColonnes);
}

// Created at first use and then shared: every call returns the same object, so a caller's contents
// last only until the next one fills it.
TQuorlinListe::TMetaInfosCell& TQuorlinListe::MetaCelluleTravail() {
  if (!FMetaCelluleTravail) FMetaCelluleTravail = std::make_unique<TMetaInfosCell>();
  return *FMetaCelluleTravail;
}

// ---------------------------------------------------------------------------
// Regions of a layout

void TQuorlinListe::CalculerMatriceCadrans(TypeStructPaint& AStruct, const TListOrvikDrawInfo& AInfo) {
  constexpr TypeVisible partiel = TypeVisible::vPartielle;
  TypeDelimiteurCadranMatrix& cadrans = AStruct.FCadranMatrice;
  // A region left at -1 is absent from the layout; the lookups below test for it or take the
  // larger of two ends.
  for (auto& l : cadrans.FTabLimitesCadransMatrix) l = {-1, -1};

  const int32_t gauche = AInfo.GetIndexCol(TypePartieColonne::pcLeft, partiel);
  const int32_t centre = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, partiel);
  const int32_t droite = AInfo.GetIndexCol(TypePartieColonne::pcRight, partiel);
  const bool avecCentre = centre > gauche;
  // Example with FFixedCols 1, FTopLeft.X 4, gauche 0, centre 7 and droite 1: 1 + 4 + 2 = 7
  // columns. The last scrolled position is 7 + 1 - 4 = 4, so the regions are 0..0, 1..4 and 5..6.
  int32_t colonnes = gauche >= 0 ? gauche + 1 : 0;
  if (FColCount - FFixedCols > 0 && FTopLeft.X >= 0 && avecCentre) colonnes += centre - FTopLeft.X + 1;
  if (droite >= 0) colonnes += droite + 1;
  AStruct.FNBColsVisible = std::clamp(colonnes, 0, FColCount + Externe().NombreColonnesFixesDroite());

  // The right columns follow the last scrolled column of this layout.
  const int32_t dernierePosition = PositionVisibleColonne(centre);
  if (gauche >= 0) cadrans.SetLimites(TypeCadranMatrix::cmLeftFixed, 0, gauche);
  if (avecCentre) cadrans.SetLimites(TypeCadranMatrix::cmHorzNormal, FFixedCols, dernierePosition);
  if (droite >= 0) cadrans.SetLimites(TypeCadranMatrix::cmRightFixed, dernierePosition + 1, dernierePosition + droite + 1);

  // Maps a matrix line to its row. Top and scrolled lines hold grid rows, bottom lines hold an
  // index counted from 0 among the bottom rows, so one number can occur twice and a search must
  // stay within its region.
  std::vector<int32_t>& lignes = AStruct.FListYToRow;
  lignes.clear();
  // The fixed rows, hidden ones too: a top line's index is its row.
  for (int32_t r = 0; r <= AInfo.GetIndexRow(TypePartieLigne::plTopFixed, partiel); ++r) lignes.push_back(r);
  if (!lignes.empty()) cadrans.SetLimites(TypeCadranMatrix::cmTopFixed, 0, int32_t(lignes.size()) - 1);
  int32_t debut = int32_t(lignes.size());
  if (FRowCount - FFixedRows > 0 && FTopLeft.Y >= 0) {
    const int32_t fin = AInfo.GetIndexRow(TypePartieLigne::plTopFixedCenter, partiel);
    // Hidden scrolled rows get no line, so a line cannot be computed from its row. With one fixed
    // row, top row 5, row 6 hidden and fin 8, the list is 0, 5, 7, 8 and the scrolled region is
    // 1..3.
    for (int32_t r = FTopLeft.Y; r <= fin; ++r)
      if (GetRowHeight(r) > 0) lignes.push_back(r);
  }
  if (int32_t(lignes.size()) > debut)
    cadrans.SetLimites(TypeCadranMatrix::cmVertNormal, debut, int32_t(lignes.size()) - 1);
  debut = int32_t(lignes.size());
  for (int32_t b = 0; b <= AInfo.GetIndexRow(TypePartieLigne::plBottomFixed, partiel); ++b) lignes.push_back(b);
  if (int32_t(lignes.size()) > debut)
    cadrans.SetLimites(TypeCadranMatrix::cmBottomFixed, debut, int32_t(lignes.size()) - 1);

  AStruct.FNbRowsVisible = int32_t(lignes.size());
  // The cache must be large enough before the loop below writes the row into each line.
  DimensionnerCacheMeta(AStruct.FMatricesInfosCells, AStruct.FNbRowsVisible, AStruct.FNBColsVisible);
  if (AStruct.FNBColsVisible > 0)
    for (size_t i = 0; i < lignes.size(); ++i) AStruct.FMatricesInfosCells[i]->FRow = lignes[i];
}

// ---------------------------------------------------------------------------
// Grid and matrix coordinates

int32_t TQuorlinListe::PositionVisibleColonne(int32_t ACol) const {
  // Fixed columns keep their index, the others shift with the scroll: with one fixed column and
  // FTopLeft.X 4, column 7 is at position 4. The result is not bounded here.
  return ACol < FFixedCols ? ACol : ACol + FFixedCols - FTopLeft.X;
}

int32_t TQuorlinListe::IndiceMetaColonneDroite(int32_t AIndice) const {
  return PositionVisibleColonne(
             StructPaint.FDrawInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle)) +
         AIndice + 1;
}

// Stops at the last top or scrolled line, since a bottom line may hold the same number with
// another meaning. A row that is hidden or scrolled out gives -1.
int32_t TQuorlinListe::IndiceMetaLigne(int32_t ARow) const {
  const TypeDelimiteurCadranMatrix& c = StructPaint.FCadranMatrice;
  const int32_t h = std::max(c.GetLimite(TypeCadranMatrix::cmTopFixed, TypeLimite::lFin),
                             c.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin));
  const std::vector<int32_t>& lignes = StructPaint.FListYToRow;
  for (int32_t i = 0; i <= h && i < int32_t(lignes.size()); ++i)
    if (lignes[size_t(i)] == ARow) return i;
  return -1;
}

int32_t TQuorlinListe::IndiceMetaLigneBas(int32_t AIndice) const {
  const TypeDelimiteurCadranMatrix& c = StructPaint.FCadranMatrice;
  const int32_t debut = c.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
  if (debut < 0) return -1;
  const int32_t fin = c.GetLimite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lFin);
  const std::vector<int32_t>& lignes = StructPaint.FListYToRow;
  for (int32_t i = debut; i <= fin && i < int32_t(lignes.size()); ++i)
    if (lignes[size_t(i)] == AIndice) return i;
  return -1;
}

// A fixed row needs no search, its line index being the row itself. A scrolled row without a line
// gets Y = -1, which EtatCoordMeta reports as 1.
TListCoord TQuorlinListe::CoordonneesMeta(TListCoord ACellule) const {
  return {PositionVisibleColonne(ACellule.X), ACellule.Y < FFixedRows ? ACellule.Y : IndiceMetaLigne(ACellule.Y)};
}

// Returns 1 for a line outside the layout, 0 for a column outside it and 2 when both are inside.
// The line is tested first, so 1 also covers both being outside.
uint8_t TQuorlinListe::EtatCoordMeta(TListCoord AMeta) const {
  if (AMeta.Y < 0 || AMeta.Y >= StructPaint.FNbRowsVisible) return 1;
  if (AMeta.X < 0 || AMeta.X >= StructPaint.FNBColsVisible) return 0;
  return 2;
}

// Adds the state 3 to those of EtatCoordMeta: the meta-cell exists but is not filled. AMetaCellule
// is set exactly when the result is 2 or more.
uint8_t TQuorlinListe::LireMetaCellule(TListCoord AMeta, TMetaInfosCell*& AMetaCellule) const {
  AMetaCellule = nullptr;
  const uint8_t etat = EtatCoordMeta(AMeta);
  if (etat != 2) return etat;
  // The counts come from the layout that sized the cache: a line holds them.
  const TMatriceMetaInfosCells& m = StructPaint.FMatricesInfosCells;
  if (AMeta.Y >= int32_t(m.size()) || AMeta.X >= m[size_t(AMeta.Y)]->Count()) return 0;
  AMetaCellule = &(*m[size_t(AMeta.Y)])[AMeta.X];
  return AMetaCellule->FInitialized ? 2 : 3;
}

// For a block starting at position 3, a cell at position 5 is read at 5, 4, then 3, where a
// position is found. If the walk runs off the left edge, the last meta-cell read is returned; null
// means that the starting coordinates were already outside.
TQuorlinListe::TMetaInfosCell* TQuorlinListe::MetaCelluleDeCellule(TListCoord ACellule) const {
  TListCoord m = CoordonneesMeta(ACellule);
  TMetaInfosCell* lue = nullptr;
  TMetaInfosCell* r = nullptr;
  // A cell covered by the merged block at its left has no position: the
  // block's own meta-cell lies further left.
  for (uint8_t etat = LireMetaCellule(m, lue); etat >= 2; etat = LireMetaCellule(m, lue)) {
    r = lue;
    if (lue->FPositionCell.X != -1) break;
    --m.X;
  }
  return r;
}

TQuorlinListe::TMetaInfosCell* TQuorlinListe::MetaCelluleAuPoint(TPoint APoint, TypeCadran ACadran) const {
  const TMatriceMetaInfosCells& m = StructPaint.FMatricesInfosCells;
  if (m.empty() || StructPaint.FNbRowsVisible <= 0) return nullptr;
  const TypeDelimiteurCadranMatrix& c = StructPaint.FCadranMatrice;
  auto limite = [&](TypeCadranMatrix ACadranMatrice, TypeLimite ALimite) { return c.GetLimite(ACadranMatrice, ALimite); };
  const int32_t finHaut = std::max(limite(TypeCadranMatrix::cmTopFixed, TypeLimite::lFin),
                                   limite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin));
  int32_t col0, col1, ligne0, ligne1;
  if (ACadran == TypeCadran::cCentral || ACadran == TypeCadran::cBottom) {
    col0 = StructPaint.FNBColsVisible <= 0 ? -1 : 0;
    col1 = std::max(limite(TypeCadranMatrix::cmLeftFixed, TypeLimite::lFin),
                    limite(TypeCadranMatrix::cmHorzNormal, TypeLimite::lFin));
  } else {
    col0 = limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
    col1 = limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin);
  }
  if (ACadran == TypeCadran::cCentral || ACadran == TypeCadran::cRight) {
    ligne0 = 0;
    ligne1 = finHaut;
  } else {
    // The corner of the fixed right columns and bottom rows holds the
    // footer cells of the bottom lines.
    ligne0 = limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
    ligne1 = limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lFin);
  }
  // An absent region, or a layout without columns, starts at -1.
  if (col0 < 0 || ligne0 < 0) return nullptr;
  ligne1 = std::min(ligne1, std::min(StructPaint.FNbRowsVisible, int32_t(m.size())) - 1);
  for (int32_t i = ligne0; i <= ligne1; ++i) {
    const TLigneMetaInfosCells& l = *m[size_t(i)];
    if (l.Count() == 0) continue;
    // The first cell's rectangle stands for the height of the whole line, even in a search among
    // the right columns, so it must be laid out for the line to be found.
    const TRect& r0 = l[0].FCellRect;
    if (APoint.Y < r0.Top || APoint.Y > r0.Bottom) continue;
    const int32_t fin = std::min(col1, l.Count() - 1);
    for (int32_t j = col0; j <= fin; ++j) {
      TMetaInfosCell& mc = l[j];
      // Both edges count as inside, so a point on an edge shared by two cells goes to the left
      // one.
      if (mc.FInitialized && mc.FCellRect.Left <= APoint.X && APoint.X <= mc.FCellRect.Right) return &mc;
    }
    return nullptr;
  }
  return nullptr;
}

// Returns the grid row under Y, or -1 outside the list and below the last row. The line under a
// row belongs to that row.
int32_t TQuorlinListe::LigneAuY(int32_t Y, const TListOrvikDrawInfo& AInfo) {
  if (Y > AInfo.ListHeight || Y < 0) return -1;
  const int32_t l = AInfo.EffectiveVertLineWidth;
  if (Y < AInfo.FixedBoundaryY) {
    int32_t y = 0;
    // With a line width of 1 and fixed heights 20, 0 and 30, the rows end at 21 and 52, so Y = 21
    // gives row 2. The hidden row adds neither height nor line.
    for (int32_t r = 0; r < FFixedRows; ++r) {
      const int32_t h = GetRowHeight(r);
      if (h <= 0) continue;
      y += h + l;
      if (Y < y) return r;
    }
    return -1;
  }
  if (FTopLeft.Y >= FRowCount) return -1;
  // The first scrolled row whose bottom edge and line lie beyond Y: rows of
  // height 0 end where the row before them ends, so they are never it.
  AssurerCachePositions(l);
  // Y moved to the scale of FCumul, whose entry k is the lower edge of row FFixedRows + k - 1.
  const int64_t cible = int64_t(Y) - AInfo.FixedBoundaryY + CumulLignes(FTopLeft.Y);
  // The row is near the top row: the search widens from there.
  auto debut = FCumul.begin() + (std::max(FTopLeft.Y, FFixedRows) - FFixedRows) + 1;
  auto fin = debut;
  // Steps of 8, 16, 32 and so on until the entry at fin exceeds the target or the end is reached.
  // The binary search then needs only the last step, and returns fin itself when nothing before it
  // exceeds the target.
  for (ptrdiff_t pas = 8; fin != FCumul.end() && *fin <= cible; pas *= 2) {
    debut = fin;
    fin = FCumul.end() - debut > pas ? debut + pas : FCumul.end();
  }
  const auto it = std::upper_bound(debut, fin, cible);
  return it == FCumul.end() ? -1 : FFixedRows + int32_t(it - FCumul.begin()) - 1;
}

// ---------------------------------------------------------------------------
// Borders and edit rectangles

void TQuorlinListe::DefinirBordsMetaCellule(TMetaInfosCell& AMeta, int32_t ALargeurVert, int32_t ALargeurHorz,
                                            bool ADroite, bool ABas, TColor ACouleur, int32_t ADx, int32_t ADy) const {
  // Must precede the borders, which read the narrowed rectangle through r. Each call narrows it
  // again, so the rectangle has to be assigned anew before another call.
  if (AMeta.FInfoCol && AMeta.FInfoCol->IsListBreaker()) AMeta.FCellRect.Right -= 2 * LargeurSeparateur;
  const TRect& r = AMeta.FCellRect;
  if (ADroite) {
    AMeta.FWidthVert = ALargeurVert;
    AMeta.FColorVert = ACouleur;
    // Each border runs past the corner by its own width: for a right edge of 100, a bottom of 20,
    // widths of 1 and no offsets, the vertical one ends at y 21 and the horizontal one at x 101.
    AMeta.FTabRightVertPoints = {{r.Right + ADx, r.Top}, {r.Right + ADx, r.Bottom + ALargeurVert}};
  }
  if (ABas) {
    AMeta.FWidthHorz = ALargeurHorz;
    AMeta.FColorHorz = ACouleur;
    AMeta.FTabHorzPoints = {{r.Left, r.Bottom + ADy}, {r.Right + ALargeurHorz, r.Bottom + ADy}};
  }
}

// Without a margin the rectangle comes back whole, neither centred nor cut to one line of text.
TRect TQuorlinListe::RectUneLigne(const TRect& ARect, int32_t AMarge) const {
  if (AMarge <= 0) return ARect;
  TRect r = ARect;
  if (HauteurSuffisante(r, AMarge, HauteurCaractere)) {
    r.Top += AMarge;
    r.Bottom -= AMarge;
  } else {
    // The difference may be negative: a text height of 20 in a rectangle of 16 starts 2 above its
    // top and ends 2 below its bottom.
    r.Top += (r.Height() - HauteurCaractere) / 2;
  }
  r.Left += AMarge;
  r.Right -= AMarge;
  r.Bottom = r.Top + HauteurCaractere;
  return r;
}

} // namespace Quorlin
