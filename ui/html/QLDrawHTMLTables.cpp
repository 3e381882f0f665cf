// The grid of a table: rows and cells turned into a rectangular grid that
// honours column and row spans, columns sized from their cells (fixed,
// percent and free widths, shrunk or grown to the table's room), rows sized
// from their cells, the caption placed, and every cell filled, drawn and
// framed.  The cells' content is laid out and drawn by the document; the
// grid only computes rectangles.
#include "ui/html/QLDrawHTML.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace Quorlin {

namespace QLDrawHTMLTables {

// Works on an HTML table in three steps: build, measure, draw. The constructor builds Cells, in
// which a null Block marks a place covered by a span or missing from its row. Measure takes
// natural widths, fits them to the room, derives heights from the final widths, and leaves in the
// placed cells rectangles relative to the table's corner. Draw relies on a Measure that left
// WidthFinal above zero; it shifts those rectangles to the current pen, draws the contents, then
// the borders. OrigSize, FinalSize and the Cache vectors carry results between the steps, so their
// order matters.
bool ACelluleReelle(const TTableManager::TypeCellSizes& ACellule) { return ACellule.Block != nullptr; }

// A placeholder answers 0, the same as a real cell without a span once BuildCells has normalised
// spans of 1 to 0. Callers that must tell the two apart test Block.
int32_t ColSpan(const TTableManager::TypeCellSizes& ACellule) { return ACellule.Block ? ACellule.Block->FColSpan : 0; }
int32_t RowSpan(const TTableManager::TypeCellSizes& ACellule) { return ACellule.Block ? ACellule.Block->FRowSpan : 0; }

// Returns a reference, so the same column code can read and write natural widths (OrigSize) or
// fitted ones (FinalSize).
int32_t& Largeur(TTableManager::TypeCellSizes& ACellule, bool AFinale) {
  return AFinale ? ACellule.FinalSize.cx : ACellule.OrigSize.cx;
}

int32_t Tronquer(double AValeur) { return static_cast<int32_t>(std::trunc(AValeur)); }

// Spans are rescanned from the start after each scaling.  A scaling
// satisfies its spanning cell for good (sizes only grow), so there are at
// most as many rescans as cells.
int32_t ReprisesMax(const TTableManager& AGrille) {
  // Starting at 1 gives the rescan loops at least one pass, even on an empty grid.
  size_t n = 1;
  for (const auto& ligne : AGrille.Cells) n += ligne.size();
  return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
}

// The rows one under the other from the pen, each checked against the
// bottom: APoser receives each row placed, with its top and whether it
// fitted; the row that crosses the bottom is placed too unless the pass must
// stop at once, and ends the walk.  True when every row fitted.
template <class TPoser>
bool PoserLignes(TTableManager& AGrille, const TRect& ARect, TPoint& APos, TPoser APoser) {
  // Row tops are counted from this fixed start plus CacheTops, not from the moving pen, because
  // CacheTops already holds the grid gaps and the room of empty rows.
  const int32_t debut = APos.Y;
  for (int32_t r = 0; r < AGrille.MaxRows; ++r) {
    auto& ligne = AGrille.Cells[static_cast<size_t>(r)];
    int32_t haut = debut + AGrille.CacheTops[static_cast<size_t>(r)];
    int32_t u = AGrille.CacheRowHeights[static_cast<size_t>(r)];
    // A cell spanning rows is as tall as all of them: it does not make
    // its first row taller.
    for (const auto& c : ligne)
      if (RowSpan(c) == 0) u = std::max(u, c.FinalSize.cy);
    bool continuer = true;
    // haut is a local copy that CheckRowFits may move; the row's real position still comes from
    // CacheTops.
    const bool tient = AGrille.CheckRowFits(ARect, haut, u, continuer);
    if (tient)
      APos.Y += u;
    else if (!continuer)
      return false;
    // debut is the top of the whole grid, the same for each row; the callbacks add the row's own
    // offset themselves.
    APoser(r, ligne, debut, tient);
    if (!tient) return false;
  }
  return true;
}

// Lays the cell's content out at that width: its natural size.
TSize MesurerCellule(TTableManager& AGrille, THtmlBlock* b, int32_t AWidth, bool AWithLines) {
  THtmlDocument& doc = *AGrille.Table->FDocument;
  // Each cell starts from the block that preceded the table, so that what the previous cell left
  // in FLastBlock does not influence this one.
  doc.FLastBlock = AGrille.BlocAvantTable;
  doc.ApplyNodeStyle(b);
  int32_t w = AWidth;
  const int32_t ph = b->GetPaddingLeft(0) + b->GetPaddingRight(0);
  const int32_t pv = b->GetPaddingTop() + b->GetPaddingBottom();
  const TSize fixe{b->RealSize(b->FWidth) + ph, b->RealSize(b->FHeight) + pv};
  TSize resultat{0, 0};
  bool aligne = false, aligneV = false;
  // With both dimensions declared, and clipping or enough room, the size is known in advance. The
  // content is still laid out below, for its lines and its real height.
  if (b->FWidth > 0 && b->FHeight > 0 && (b->IsClipped() || w >= fixe.cx)) {
    resultat = fixe;
    aligne = b->IsHAligned();
    aligneV = b->FVAlign == TypeVAlignment::vaAlignCenter || b->FVAlign == TypeVAlignment::vaAlignBottom;
    if (AWithLines && aligne) w = fixe.cx;
  }
  // A declared width narrows the layout when there is room for it: 100 with 10 of padding on both
  // sides lays out at 120 even if 500 is offered. With less room, the offered width stays.
  if (b->FWidth > 0 && w >= fixe.cx) w = fixe.cx;

  // The layout takes place at origin 0,0, so the pen and maxX read afterwards are directly
  // distances from the cell's corner. The height is that of the document's area, leaving the
  // content free to grow.
  const TRect interieur{b->GetPaddingLeft(w), b->GetPaddingTop(), w - b->GetPaddingRight(w),
                        b->GetPaddingTop() + doc.FDestRect.Height()};
  // When the padding uses up the width, the answer is the declared size if it was accepted above,
  // otherwise 0,0.
  if (interieur.IsEmpty()) return resultat;
  if (AWithLines && aligne) b->InitLinesInfo();
  TPoint pos = interieur.TopLeft();
  int32_t maxX = 0;
  const bool place = doc.DrawChildren(b, interieur, pos, maxX);
  // A pen away from the left edge means that the last line is still open, so its height is added;
  // a pen at the left edge already stands below the content.
  const int32_t basContenu =
      (pos.X <= interieur.Left ? pos.Y : pos.Y + doc.LineHeight()) + b->GetPaddingBottom();
  if (place) {
    if (AWithLines && doc.FCurrInline && doc.FCurrInline->IsHAligned()) b->AddLineInfo(doc.FCurrInline, interieur, pos);
    if (aligneV) {
      // A cell centred or set at the bottom reports its content's height, not the declared one,
      // because Draw shifts the content by the difference. Without padding, a declared 100 with
      // content of 30 gives 30 here, and centring moves it down by 35.
      resultat.cy = std::min(resultat.cy, basContenu);
      doc.ResetLine();
      return resultat;
    }
  }
  if (aligne) {
    doc.ResetLine();
    return resultat;
  }
  // maxX already contains the left padding, so only the right one is added; the declared width
  // acts as a minimum.
  resultat.cx = std::max(maxX + b->GetPaddingRight(w), fixe.cx);
  resultat.cy = basContenu;
  // For a clipped block the declared dimensions become maximums: content that overflows does not
  // enlarge the cell.
  if (b->IsClipped()) {
    if (b->FWidth > 0) resultat.cx = std::min(resultat.cx, fixe.cx);
    if (b->FHeight > 0) resultat.cy = std::min(resultat.cy, fixe.cy);
  }
  doc.ResetLine();
  return resultat;
}

} // namespace QLDrawHTMLTables

using namespace QLDrawHTMLTables;

TTableManager::TTableManager(THtmlBlock* ATable) : Table(ATable) { BuildCells(); }

TTableManager::~TTableManager() = default;

int32_t TTableManager::GetGridWidth() const { return std::max(1, Table->GetBorderWidth()); }

// Widens by half the grid, rounded down but at least 1: a grid of 1 or 3 gives 1, a grid of 4
// gives 2. Two neighbouring cells thus meet on the line between them.
TRect TTableManager::InflateByGrid(const TRect& ARect) const {
  const int32_t g = GetGridWidth();
  const int32_t d = g < 2 ? 1 : g / 2;
  TRect r = ARect;
  r.Inflate(d, d);
  return r;
}

// A change of height alone does not count, since column widths depend on the width only. The
// reference is the area given to the last Measure.
bool TTableManager::AreaChanged(const TRect& ARect) const { return ARect.Width() != FLastContextArea.Width(); }

// Past the end of a short row, the gap is filled with placeholders up to ACol; inside the row, the
// cells from ACol on move one place right.
void TTableManager::InsertEmptyCell(int32_t ARow, int32_t ACol) {
  auto& ligne = Cells[static_cast<size_t>(ARow)];
  if (ACol >= static_cast<int32_t>(ligne.size()))
    ligne.resize(static_cast<size_t>(ACol) + 1);
  else
    ligne.insert(ligne.begin() + ACol, TypeCellSizes{});
}

void TTableManager::BuildCells() {
  Cells.clear();
  MaxRows = 0;
  MaxCols = 0;
  for (THtmlContent* enfant : Table->FChildNodes) {
    // A row without children gets no entry in Cells. Measure applies the same filter and adds the
    // height of such rows separately, so both must change together.
    if (!THtmlDocument::TestBlockType(enfant, {TypeHtmlBlock::hbTr}) || enfant->FChildNodes.Empty()) continue;
    std::vector<TypeCellSizes> ligne;
    for (THtmlContent* cellule : enfant->FChildNodes) ligne.push_back(TypeCellSizes{{}, {}, cellule->AsBlock()});
    // At this point MaxCols counts the cells as written, before placeholders; the span cutting
    // below relies on this first value.
    MaxCols = std::max(MaxCols, static_cast<int32_t>(ligne.size()));
    Cells.push_back(std::move(ligne));
  }
  MaxRows = static_cast<int32_t>(Cells.size());
  if (MaxRows == 0 || MaxCols == 0) {
    Cells.clear();
    MaxRows = 0;
    MaxCols = 0;
    return;
  }
  // The cells' inherited style (cell padding, backgrounds) is known before
  // the columns are measured.
  if (Table->FDocument)
    for (auto& ligne : Cells)
      for (auto& c : ligne)
        if (c.Block && !c.Block->FAttrDecoded) {
          // The flag makes sure that the style is inherited once, even if another manager is built
          // on the same blocks.
          c.Block->InheritStyle();
          c.Block->FAttrDecoded = true;
        }

  auto plusLongue = [this] {
    size_t n = 0;
    for (const auto& ligne : Cells) n = std::max(n, ligne.size());
    return static_cast<int32_t>(n);
  };

  // Column spans, cut to the room left in the row.
  for (int32_t r = 0; r < MaxRows; ++r)
    for (int32_t c = 0; c < static_cast<int32_t>(Cells[static_cast<size_t>(r)].size()); ++c) {
      THtmlBlock* b = Cells[static_cast<size_t>(r)][static_cast<size_t>(c)].Block;
      if (!b) continue;
      // With MaxCols 3, a span of 5 at column 1 becomes 2. Placeholders can push c beyond MaxCols;
      // n is then negative and falls to 0 on the next line.
      int32_t n = std::min(b->FColSpan, MaxCols - c);
      // From here on, 0 means no span, and the tests on ColSpan in the rest of the code depend on
      // it.
      if (n <= 1) n = 0;
      b->FColSpan = n;
      // The loop goes on over the placeholders just inserted, and skips them because they have no
      // Block.
      for (int32_t k = 1; k < n; ++k) InsertEmptyCell(r, c + k);
    }
  MaxCols = plusLongue();

  // Row spans, from the last row up.
  for (int32_t r = MaxRows - 1; r >= 0; --r)
    for (int32_t c = 0; c < static_cast<int32_t>(Cells[static_cast<size_t>(r)].size()); ++c) {
      THtmlBlock* b = Cells[static_cast<size_t>(r)][static_cast<size_t>(c)].Block;
      if (!b || b->FRowSpan <= 1) continue;
      // In a grid of 4 rows, a span of 5 starting at row 2 becomes 2, which keeps the insertions
      // below inside Cells.
      b->FRowSpan = std::min(b->FRowSpan, MaxRows - r);
      // A cell that spans both ways reserves its whole rectangle: 2 columns by 3 rows puts 2
      // placeholders in each of the 2 rows below.
      const int32_t largeur = std::max(1, b->FColSpan);
      for (int32_t i = 1; i < b->FRowSpan; ++i)
        for (int32_t k = 0; k < largeur; ++k) InsertEmptyCell(r + i, c + k);
    }
  MaxCols = plusLongue();

  // Columns made only of placeholders go.
  bool supprimee = false;
  // Going from right to left, an erased column does not shift those still to be examined.
  for (int32_t c = MaxCols - 1; c >= 0; --c) {
    bool reelle = false;
    for (const auto& ligne : Cells)
      if (c < static_cast<int32_t>(ligne.size()) && ligne[static_cast<size_t>(c)].Block) reelle = true;
    if (reelle) continue;
    supprimee = true;
    for (auto& ligne : Cells)
      if (c < static_cast<int32_t>(ligne.size())) ligne.erase(ligne.begin() + c);
  }
  if (supprimee) {
    MaxCols = plusLongue();
    for (auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size(); ++c) {
        // Erased columns may have taken placeholders away, so the span is cut to those that still
        // follow the cell. A span of 3 with one placeholder left becomes 2; with none left it
        // becomes 0.
        THtmlBlock* b = ligne[c].Block;
        if (!b || b->FColSpan == 0) continue;
        int32_t suivantes = 0;
        for (size_t k = c + 1; k < ligne.size() && static_cast<int32_t>(k) < MaxCols && !ligne[k].Block; ++k)
          ++suivantes;
        b->FColSpan = std::min(b->FColSpan, 1 + suivantes);
        if (b->FColSpan <= 1) b->FColSpan = 0;
      }
  }
  for (int32_t r = 0; r < MaxRows; ++r)
    for (size_t c = 0; c < Cells[static_cast<size_t>(r)].size(); ++c) {
      THtmlBlock* b = Cells[static_cast<size_t>(r)][c].Block;
      if (!b || b->FRowSpan == 0) continue;
      int32_t dessous = 0;
      // The span ends at the first real cell, or row too short, under the first row: a span of 3
      // with a placeholder then a real cell below becomes 2. A span of 1 also becomes 0 here.
      for (int32_t i = r + 1; i < MaxRows; ++i) {
        const auto& ligne = Cells[static_cast<size_t>(i)];
        if (c >= ligne.size() || ligne[c].Block) break;
        ++dessous;
      }
      b->FRowSpan = std::min(b->FRowSpan, 1 + dessous);
      if (b->FRowSpan <= 1) b->FRowSpan = 0;
    }

  // What the cells of each column ask for.
  const size_t nc = static_cast<size_t>(MaxCols);
  ColFixedWidth.assign(nc, 0);
  ColPerCentWidth.assign(nc, 0);
  CellWPaddings.assign(nc, 0);
  for (const auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c) {
      THtmlBlock* b = ligne[c].Block;
      if (!b) continue;
      // In one cell a fixed width wins over a percentage; the column keeps the largest of each
      // kind.
      if (b->FWidth > 0)
        ColFixedWidth[c] = std::max(ColFixedWidth[c], b->FWidth);
      else
        ColPerCentWidth[c] = std::max(ColPerCentWidth[c], b->FWidthPerCent);
      CellWPaddings[c] = std::max(CellWPaddings[c], b->RealDPISize(b->FCellPadding));
    }
  const int32_t somme = std::accumulate(ColPerCentWidth.begin(), ColPerCentWidth.end(), 0);
  // Percentages above 100 in total are scaled down, and the first non-zero column takes what
  // truncation lost: 80 and 60 give 57 and 42, then 58 and 42.
  if (somme > 100) {
    int32_t nouvelle = 0;
    for (int32_t& p : ColPerCentWidth) {
      p = Tronquer(p * 100.0 / somme);
      nouvelle += p;
    }
    if (nouvelle < 100)
      for (int32_t& p : ColPerCentWidth)
        if (p > 0) {
          p += 100 - nouvelle;
          break;
        }
    for (const auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size(); ++c)
        if (ligne[c].Block && ligne[c].Block->FWidthPerCent > 0) ligne[c].Block->FWidthPerCent = ColPerCentWidth[c];
  }
  SizePxColCnt = SizePerCentColCnt = NoSizeDefinedColCnt = 0;
  ReservedWidth = 0;
  for (size_t c = 0; c < nc; ++c) {
    // Each column falls into exactly one of the three counts, so they add up to MaxCols;
    // ExpandWidths chooses its way of sharing from them.
    if (ColFixedWidth[c] > 0) {
      ColFixedWidth[c] = std::max(ColFixedWidth[c], ColPerCentWidth[c]);
      ColPerCentWidth[c] = 0;
      ++SizePxColCnt;
      ReservedWidth += ColFixedWidth[c];
    } else if (ColPerCentWidth[c] >= 1)
      ++SizePerCentColCnt;
    else
      ++NoSizeDefinedColCnt;
    // The widest cell padding of the column is reserved on both sides.
    ReservedWidth += 2 * CellWPaddings[c];
  }
  CacheColWidths.assign(nc, 0);
  CacheRowHeights.assign(static_cast<size_t>(MaxRows), 0);
  CacheLefts.assign(nc, 0);
  CacheTops.assign(static_cast<size_t>(MaxRows), 0);
}

TSize TTableManager::MeasureCell(int32_t AWidth, int32_t ARow, int32_t ACol, bool AWithLines) {
  THtmlBlock* b = Cells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].Block;
  if (!b || AWidth <= 0) return {0, 0};
  THtmlDocument& doc = *Table->FDocument;
  // A cell measured with its lines keeps what its lines need: it is always
  // laid out.  Pages make the layout depend on where it lands: so too.
  const bool retenir = !(AWithLines && b->IsHAligned()) && !doc.FDrawOptions.Contient(TypeDrawOption::doMultiPages);
  // Kept sizes are good for one pass of the document; a new pass number empties them, as the
  // content may then lay out differently.
  if (PasseMesures != doc.FNumeroPasse) {
    MesuresCellules.clear();
    PasseMesures = doc.FNumeroPasse;
  }
  // AWithLines belongs to the key because it can change the width at which an aligned cell of
  // fixed size is laid out.
  const auto cle = std::make_tuple(ARow, ACol, AWidth, AWithLines);
  if (retenir)
    if (auto trouvee = MesuresCellules.find(cle); trouvee != MesuresCellules.end()) return trouvee->second;
  const TSize taille = MesurerCellule(*this, b, AWidth, AWithLines);
  if (retenir) MesuresCellules.emplace(cle, taille);
  return taille;
}

// With a final width of 0, a spanning cell no longer asks for its natural width.
// ComputeColWidths(true) then gives it the sum of its columns instead of widening them again.
void TTableManager::ResetSpannedWidths() {
  for (auto& ligne : Cells)
    for (auto& c : ligne)
      if (ColSpan(c) > 0) c.FinalSize.cx = 0;
}

// Takes the widest counted cell of each column, writes that width back to the column's cells, then
// lets spans widen columns. It leaves CacheColWidths and CacheLefts filled and returns the sum
// without the grid; 0 means that no column has a width.
int32_t TTableManager::ComputeColWidths(bool AFinal) {
  const int32_t g = GetGridWidth();
  std::vector<int32_t>& colonnes = CacheColWidths;
  colonnes.assign(static_cast<size_t>(MaxCols), 0);
  // A cell counts for its column when it spans no column, or spans rows.
  auto compte = [](const TypeCellSizes& ACellule) { return ColSpan(ACellule) == 0 || RowSpan(ACellule) > 0; };
  for (size_t c = 0; c < colonnes.size(); ++c) {
    for (auto& ligne : Cells)
      if (c < ligne.size() && compte(ligne[c])) colonnes[c] = std::max(colonnes[c], Largeur(ligne[c], AFinal));
    for (auto& ligne : Cells)
      if (c < ligne.size() && compte(ligne[c])) Largeur(ligne[c], AFinal) = colonnes[c];
  }
  int32_t somme = std::accumulate(colonnes.begin(), colonnes.end(), 0);
  if (somme == 0) return 0;

  // Spanning cells widen the columns they cover when these are too narrow.
  for (int32_t reprise = 0, fin = ReprisesMax(*this); reprise < fin; ++reprise) {
    bool recommencer = false;
    for (auto& ligne : Cells) {
      for (size_t c = 0; c < ligne.size() && !recommencer; ++c) {
        const int32_t n = ColSpan(ligne[c]);
        if (n <= 1) continue;
        const size_t fin = std::min(c + static_cast<size_t>(n), colonnes.size());
        int32_t t = 0;
        for (size_t k = c; k < fin; ++k) t += colonnes[k];
        // Columns that are all at zero offer no proportion to scale by, and t is a divisor below.
        if (t == 0) continue;
        int32_t& w = Largeur(ligne[c], AFinal);
        // The cell takes its columns plus the grid lines it crosses: 50, 60 and 70 with a grid of
        // 2 give 184. In a collapsed table the columns are not widened here, as that would undo
        // the shrinking.
        if (Layout == TypeTableLayout::tlCollapsed || t >= w) {
          w = t + (n - 1) * g;
          // The covered places give up their width, which the spanning cell now holds.
          for (size_t k = c + 1; k < c + static_cast<size_t>(n) && k < ligne.size(); ++k) Largeur(ligne[k], AFinal) = 0;
          continue;
        }
        const int32_t a = w - (n - 1) * g;
        // The inner grid lines alone may make up the shortfall: columns totalling 100 with a grid
        // of 1 are enough for a cell of 101 over two columns.
        if (static_cast<double>(a) / t <= 1) continue;
        int32_t reste = a;
        // Columns grow in proportion and the last takes the remainder, so the sum is exact. For a
        // cell of 152 over columns of 40 and 60 with a grid of 2, 150 is shared as 60 and 90.
        for (size_t k = c; k + 1 < fin; ++k) {
          colonnes[k] = Tronquer(static_cast<double>(colonnes[k]) * a / t);
          reste -= colonnes[k];
        }
        colonnes[fin - 1] = reste;
        for (auto& autre : Cells)
          for (size_t k = c; k < fin && k < autre.size(); ++k)
            if (ColSpan(autre[k]) == 0) Largeur(autre[k], AFinal) = colonnes[k];
        // Spans already visited may cover the columns just widened and hold an outdated width, so
        // the scan starts over.
        recommencer = true;
      }
      if (recommencer) break;
    }
    if (!recommencer) break;
  }
  int32_t gauche = 0;
  CacheLefts.assign(colonnes.size(), 0);
  for (size_t c = 0; c < colonnes.size(); ++c) {
    // Lefts are relative to the table and include one grid width after each column: widths 50 and
    // 30 with a grid of 2 start at 0 and 52.
    CacheLefts[c] = gauche;
    gauche += colonnes[c] + g;
  }
  return std::accumulate(colonnes.begin(), colonnes.end(), 0);
}

// Shrinks the table to TableSize.cx. Columns no wider than an equal share keep their width and the
// others divide the rest in proportion. WidthOrigine must still be the sum without the grid, as it
// is when Measure calls this.
void TTableManager::CollapseWidths() {
  Layout = TypeTableLayout::tlCollapsed;
  ResetSpannedWidths();
  std::vector<int32_t>& colonnes = CacheColWidths;
  const bool egales = std::adjacent_find(colonnes.begin(), colonnes.end(), std::not_equal_to<>()) == colonnes.end();
  if (!egales) {
    // For a room of 300 and columns of 50, 150 and 200, the share is 100, so 50 is kept. The other
    // two go from 350 to 250 in total, which truncation turns into 107 and 142.
    const int32_t c0 = TableSize.cx / std::max(1, MaxCols);
    int32_t d = 0;
    for (int32_t w : colonnes)
      if (w <= c0) d += w;
    const int32_t diviseur = WidthOrigine - d;
    for (int32_t& w : colonnes)
      if (w > c0 && diviseur > 0) w = Tronquer(static_cast<double>(w) * (TableSize.cx - d) / diviseur);
    // The result has to go into FinalSize, because ComputeColWidths(true) clears CacheColWidths
    // and reads the cells again.
    for (auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size() && c < colonnes.size(); ++c)
        if (ColSpan(ligne[c]) == 0) ligne[c].FinalSize.cx = colonnes[c];
  } else if (WidthOrigine > 0) {
    // Equal columns shrink by one common ratio: three of 100 in a room of 240 become 80 each.
    for (auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size() && c < colonnes.size(); ++c)
        if (ligne[c].FinalSize.cx > 0 && ColSpan(ligne[c]) == 0)
          ligne[c].FinalSize.cx = Tronquer(static_cast<double>(colonnes[c]) * TableSize.cx / WidthOrigine);
  }
}

// Shares out the room beyond the natural widths. Without percentage columns it goes to those with
// no declared size, or to all if all are fixed; otherwise the percentage columns take it.
void TTableManager::ExpandWidths() {
  Layout = TypeTableLayout::tlExpanded;
  ResetSpannedWidths();
  std::vector<int32_t>& colonnes = CacheColWidths;
  if (SizePerCentColCnt == 0) {
    const int32_t extra = TableSize.cx - WidthOrigine;
    const bool toutesFixes = SizePxColCnt == MaxCols;
    const int32_t n = toutesFixes ? MaxCols : NoSizeDefinedColCnt;
    if (n <= 0) return;
    for (auto& ligne : Cells) {
      int32_t k = 0;
      for (size_t c = 0; c < ligne.size() && c < colonnes.size(); ++c) {
        TypeCellSizes& cellule = ligne[c];
        if (cellule.OrigSize.cx <= 0 || ColSpan(cellule) > 0 || (!toutesFixes && ColFixedWidth[c] > 0)) continue;
        // The first cells served in the row get one pixel more until the remainder is used up: 10
        // extra over 3 columns gives 4, 3 and 3.
        cellule.FinalSize.cx = cellule.OrigSize.cx + extra / n + (k < extra % n ? 1 : 0);
        ++k;
      }
    }
    return;
  }
  int32_t s0 = 0;
  for (size_t c = 0; c < colonnes.size(); ++c)
    if (ColPerCentWidth[c] == 0) s0 += colonnes[c];
  int32_t s = s0;
  std::vector<size_t> restantes;
  for (size_t c = 0; c < colonnes.size(); ++c) {
    if (ColPerCentWidth[c] == 0) continue;
    // A percentage column whose content is wider than its share keeps its content's width and
    // leaves the sharing; the rest is then computed on what remains.
    if (colonnes[c] > ColPerCentWidth[c] * (TableSize.cx - s0) / 100.0)
      s += colonnes[c];
    else
      restantes.push_back(c);
  }
  if (!restantes.empty()) {
    int32_t donne = 0;
    for (size_t c : restantes) {
      colonnes[c] = Tronquer(ColPerCentWidth[c] * static_cast<double>(TableSize.cx - s) / 100.0);
      donne += colonnes[c];
    }
    // Percentages below 100 in total leave room, which is spread evenly. In 500, with a free
    // column of 100 and columns of 50% and 25%, these first get 200 and 100, then 50 more each.
    const int32_t reste = TableSize.cx - s - donne;
    const int32_t n = static_cast<int32_t>(restantes.size());
    if (reste > 0)
      for (int32_t i = 0; i < n; ++i)
        colonnes[restantes[static_cast<size_t>(i)]] += reste / n + (i < reste % n ? 1 : 0);
  }
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size() && c < colonnes.size(); ++c)
      if (ColSpan(ligne[c]) == 0) ligne[c].FinalSize.cx = colonnes[c];
}

// Needs the final widths, since the height of a cell depends on the width at which its text wraps.
// Rows take their tallest cell without a row span, then row spans stretch them where needed.
void TTableManager::ComputeRowHeights() {
  const int32_t g = GetGridWidth();
  for (int32_t r = 0; r < MaxRows; ++r) {
    auto& ligne = Cells[static_cast<size_t>(r)];
    for (size_t c = 0; c < ligne.size(); ++c) {
      TypeCellSizes& cellule = ligne[c];
      if (!cellule.Block) {
        // Drops the row height that an earlier Measure may have written into this placeholder,
        // which would otherwise keep the row from getting lower.
        cellule.FinalSize.cy = cellule.OrigSize.cy;
        continue;
      }
      const TSize mesure = MeasureCell(cellule.FinalSize.cx, r, static_cast<int32_t>(c), true);
      // The natural height stays in OrigSize for Draw's vertical alignment, while FinalSize also
      // respects the declared height.
      cellule.OrigSize.cy = mesure.cy;
      cellule.FinalSize.cy = std::max(mesure.cy, cellule.Block->RealSize(cellule.Block->FHeight));
    }
  }
  CacheRowHeights.assign(static_cast<size_t>(MaxRows), 0);
  for (int32_t r = 0; r < MaxRows; ++r) {
    auto& ligne = Cells[static_cast<size_t>(r)];
    int32_t h = 0;
    for (auto& c : ligne)
      if (RowSpan(c) == 0) h = std::max(h, c.FinalSize.cy);
    CacheRowHeights[static_cast<size_t>(r)] = h;
    if (h > 0)
      for (auto& c : ligne)
        if (RowSpan(c) == 0) c.FinalSize.cy = h;
  }

  // Cells spanning rows make the rows they cover taller when these are too
  // low.
  for (int32_t reprise = 0, fin = ReprisesMax(*this); reprise < fin; ++reprise) {
    bool recommencer = false;
    for (int32_t r = 0; r < MaxRows && !recommencer; ++r) {
      auto& ligne = Cells[static_cast<size_t>(r)];
      for (size_t c = 0; c < ligne.size() && !recommencer; ++c) {
        const int32_t n = RowSpan(ligne[c]);
        if (n <= 1) continue;
        const int32_t fin = std::min(r + n, MaxRows);
        int32_t t = 0;
        for (int32_t i = r; i < fin; ++i) t += CacheRowHeights[static_cast<size_t>(i)];
        if (t == 0) continue;
        int32_t& h = ligne[c].FinalSize.cy;
        if (t >= h) {
          // The spanning cell takes in the grid lines between its rows, and the places it covers
          // below lose their height.
          h = t + g * (n - 1);
          for (int32_t i = r + 1; i < fin; ++i) {
            auto& dessous = Cells[static_cast<size_t>(i)];
            if (c < dessous.size()) dessous[c].FinalSize.cy = 0;
          }
          continue;
        }
        const int32_t d = h - g * (n - 1);
        if (static_cast<double>(d) / t <= 1) continue;
        int32_t reste = d;
        // Same sharing as for columns, with the remainder on the last row: a cell of 103 over rows
        // of 20 and 30 with a grid of 3 leaves 100, shared as 40 and 60.
        for (int32_t i = r; i + 1 < fin; ++i) {
          int32_t& hi = CacheRowHeights[static_cast<size_t>(i)];
          hi = Tronquer(static_cast<double>(hi) * d / t);
          reste -= hi;
        }
        CacheRowHeights[static_cast<size_t>(fin - 1)] = reste;
        for (int32_t i = r; i < fin; ++i)
          for (auto& autre : Cells[static_cast<size_t>(i)])
            if (RowSpan(autre) == 0) autre.FinalSize.cy = CacheRowHeights[static_cast<size_t>(i)];
        recommencer = true;
      }
    }
    if (!recommencer) break;
  }
}

// Returns true when the row fits. Otherwise AGoOn tells whether to place the cut row anyway: not
// while drawing on several pages, nor when its top is already past the bottom.
bool TTableManager::CheckRowFits(const TRect& ARect, int32_t& ATop, int32_t AHeight, bool& AGoOn) {
  THtmlDocument& doc = *Table->FDocument;
  if (!doc.CheckBottom(ATop, ATop + AHeight, ARect)) {
    AGoOn = true;
    return true;
  }
  const bool multiPages = doc.FDrawOptions.Contient(TypeDrawOption::doMultiPages) && doc.IsDrawing();
  AGoOn = !multiPages && !doc.CheckBottom(ATop, ATop, ARect);
  if (AGoOn) ATop = ARect.Bottom;
  return false;
}

// FCalcRects stays relative to the table's corner and FRects is a shifted copy, so the table can
// be drawn at another pen without measuring again. The cell must have a Block.
void TTableManager::SetCellRects(TypeCellSizes& ACell, const TRect& ARect, int32_t AStartTop) {
  THtmlBlock* b = ACell.Block;
  b->FRects = b->FCalcRects;
  for (TRect& r : b->FRects) r.Offset(ARect.Left, AStartTop);
}

bool TTableManager::Measure(const TRect& ARect, TPoint& APos) {
  THtmlDocument& doc = *Table->FDocument;
  const int32_t g = GetGridWidth();
  FLastContextArea = ARect;
  TableSize = TSize{ARect.Width() - g * MaxCols, ARect.Height() - g};
  // Zeroed first, so that Draw does nothing if the measure stops early.
  WidthFinal = 0;
  if (TableSize.cx <= 0 || TableSize.cy < doc.LineHeight()) return false;
  BlocAvantTable = doc.FLastBlock;
  // Measuring cells changes FLastBlock; the destructor puts it back on each way out of the method.
  struct TRemettre {
    THtmlDocument& Doc;
    THtmlBlock* Bloc;
    ~TRemettre() { Doc.FLastBlock = Bloc; }
  } remettre{doc, BlocAvantTable};

  for (int32_t r = 0; r < MaxRows; ++r) {
    auto& ligne = Cells[static_cast<size_t>(r)];
    for (size_t c = 0; c < ligne.size(); ++c) {
      if (!ligne[c].Block) continue;
      // Each cell is first offered the whole room, which gives the width it would take by itself.
      const TSize taille = MeasureCell(TableSize.cx, r, static_cast<int32_t>(c), false);
      ligne[c].OrigSize = taille;
      ligne[c].FinalSize = taille;
    }
  }
  // Must be set before the first ComputeColWidths: a collapsed layout left by an earlier measure
  // would stop spans from widening columns.
  Layout = TypeTableLayout::tlFixed;
  WidthOrigine = WidthFinal = ComputeColWidths(false);
  if (WidthOrigine == 0) return false;
  // A table with no declared width keeps its natural width when there is room to spare; it only
  // shrinks when it has to.
  if (TableSize.cx < WidthOrigine)
    CollapseWidths();
  else if (TableSize.cx > WidthOrigine && (Table->FWidth > 0 || Table->FWidthPerCent > 0))
    ExpandWidths();
  WidthFinal = ComputeColWidths(true) + MaxCols * g;
  WidthOrigine += MaxCols * g;

  CaptionCalcRect = TRect{};
  for (THtmlContent* enfant : Table->FChildNodes)
    if (THtmlDocument::TestBlockType(enfant, {TypeHtmlBlock::hbCaption})) {
      TRect r = ARect;
      // The caption wraps within the table's final width, which is why it waits for the columns.
      // Laying it out moves the pen, so the rows start below it.
      r.Right = r.Left + WidthFinal;
      int32_t maxX = 0;
      doc.DrawNode(enfant, r, APos, maxX, false);
      r.Bottom = APos.Y + doc.LineHeight();
      CaptionCalcRect = r;
      break;
    }

  if (Canvas) {
    Canvas->Pen()->SetWidth(Table->RealDPISize(1));
    Canvas->Brush()->SetStyle(bsSolid);
  }
  ComputeRowHeights();

  // Row tops: an empty row with a height still takes its room.
  int32_t somme = 0;
  size_t k = 0;
  for (THtmlContent* enfant : Table->FChildNodes) {
    if (!THtmlDocument::TestBlockType(enfant, {TypeHtmlBlock::hbTr})) continue;
    const int32_t hauteurTr = enfant->RealSize(enfant->FHeight);
    if (enfant->FChildNodes.Empty()) {
      // With a grid of 1, a row of 20 followed by an empty one of 10 puts the next row's top at
      // 32.
      if (enfant->FHeight > 0) somme += hauteurTr + g;
      continue;
    }
    // k follows Cells, which has no entry for empty rows; the test keeps the index in range if the
    // table now has more rows than when the grid was built.
    if (k >= Cells.size()) break;
    CacheTops[k] = somme;
    int32_t& h = CacheRowHeights[k];
    if (hauteurTr > h) {
      h = hauteurTr;
      for (auto& c : Cells[k])
        if (RowSpan(c) == 0) c.FinalSize.cy = h;
    }
    somme += h + g;
    ++k;
  }

  auto poser = [&](int32_t ARang, std::vector<TypeCellSizes>& ligne, int32_t debut, bool tient) {
    const size_t r = static_cast<size_t>(ARang);
    for (size_t c = 0; c < ligne.size(); ++c) {
      TypeCellSizes& cellule = ligne[c];
      if (!cellule.Block) continue;
      THtmlBlock* b = cellule.Block;
      const TRect boite = Bounds(CacheLefts[c], CacheTops[r], cellule.FinalSize.cx, cellule.FinalSize.cy);
      TRect contenu = boite;
      contenu.Left += b->GetPaddingLeft(boite.Width());
      contenu.Top += b->GetPaddingTop();
      contenu.Right -= b->GetPaddingRight(boite.Width());
      // In a row cut by the bottom, the content keeps the room of its bottom padding.
      if (tient) contenu.Bottom -= b->GetPaddingBottom();
      // Index 0 is the whole cell, used for borders, and index 1 the room inside the padding, used
      // for the content; Draw depends on this order.
      b->FCalcRects = {boite, contenu};
      SetCellRects(cellule, ARect, debut);
    }
  };
  return PoserLignes(*this, ARect, APos, poser);
}

bool TTableManager::Draw(const TRect& ARect, TPoint& APos) {
  if (WidthFinal <= 0 || MaxRows == 0 || ARect.Height() <= 0) return false;
  THtmlDocument& doc = *Table->FDocument;
  const int32_t g = GetGridWidth();
  BlocAvantTable = doc.FLastBlock;
  APos.X = ARect.Left;
  if (!CaptionCalcRect.IsEmpty()) {
    // Where the measure put it, at the pen of this pass.
    TRect r = CaptionCalcRect;
    // The pen may have moved since the measure, so the caption's rectangle follows it and keeps
    // its size.
    r.Offset(APos.X - r.Left, APos.Y - r.Top);
    for (THtmlContent* enfant : Table->FChildNodes)
      if (THtmlDocument::TestBlockType(enfant, {TypeHtmlBlock::hbCaption})) {
        int32_t maxX = 0;
        doc.DrawNode(enfant, r, APos, maxX, false);
        break;
      }
    APos.X = ARect.Left;
  }
  if (Canvas) {
    Canvas->Pen()->SetWidth(Table->RealDPISize(1));
    Canvas->Brush()->SetStyle(bsSolid);
  }

  const int32_t debut = APos.Y;
  auto dessiner = [&](int32_t, std::vector<TypeCellSizes>& ligne, int32_t, bool) {
    for (auto& cellule : ligne) {
      THtmlBlock* b = cellule.Block;
      // Cells of rows that Measure did not reach have no rectangles and are passed over.
      if (!b || b->FCalcRects.size() < 2) continue;
      SetCellRects(cellule, ARect, debut);
      const TRect contenu = b->FRects[1];
      if (contenu.Width() <= 0) continue;
      doc.FLastBlock = BlocAvantTable;
      doc.ApplyNodeStyle(b);
      if (Canvas && Canvas->Brush()->Style() != bsClear) Canvas->FillRect(contenu);
      // The shift uses the natural height kept by ComputeRowHeights: a cell 60 high with content
      // of 20 starts 20 lower when centred. Alignments other than top and bottom are centred.
      int32_t y = contenu.Top;
      switch (b->FVAlign) {
      case TypeVAlignment::vaAlignBottom: y = contenu.Top + contenu.Height() - cellule.OrigSize.cy; break;
      case TypeVAlignment::vaAlignTop: break;
      default: y = contenu.Top + (cellule.FinalSize.cy - cellule.OrigSize.cy) / 2; break;
      }
      if (b->IsHAligned()) b->InitLinesInfo();
      TPoint pos{contenu.Left, y};
      int32_t maxX = 0;
      doc.DrawChildren(b, contenu, pos, maxX);
      doc.ResetLine();
    }
  };
  const bool resultat = PoserLignes(*this, ARect, APos, dessiner);

  if (Table->HasBorders()) {
    TRect cadre = InflateByGrid(TRect{ARect.Left, debut, ARect.Left + WidthFinal, APos.Y});
    // WidthFinal counts a grid width after the last column too, which the frame must not include.
    cadre.Right -= g;
    Table->FDrawBorderRect = cadre;
    Table->DrawBorders();
    for (auto& ligne : Cells)
      for (auto& cellule : ligne)
        if (cellule.Block && !cellule.Block->FRects.empty() && !cellule.Block->FRects[0].IsEmpty()) {
          Table->FDrawBorderRect = InflateByGrid(cellule.Block->FRects[0]);
          Table->DrawBorders();
        }
  }
  // The cells' own borders come after the table's grid, and so cover it where they meet.
  for (auto& ligne : Cells)
    for (auto& cellule : ligne) {
      THtmlBlock* b = cellule.Block;
      if (!b || b->FRects.empty() || !b->HasBorders()) continue;
      TRect r = b->FRects[0];
      if (g % 2 == 0 && g > 1 && b->FRowSpan == 0) {
        r.Right -= 1;
        r.Bottom -= 1;
      }
      b->FDrawBorderRect = r;
      b->DrawBorders();
    }
  return resultat;
}

// Moves the pen vertically past the table; its horizontal position is left as it was.
void TTableManager::EndTable(TPoint& APos) {
  THtmlDocument& doc = *Table->FDocument;
  APos.Y += doc.FLineSpacingPx + 2 * GetGridWidth() + Table->GetMarginBottom();
}

} // namespace Quorlin
