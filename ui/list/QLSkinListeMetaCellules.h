// What the grid knows of one painted cell between its layout and its paint
// (a meta-cell: the column's description of the cell, the row's total-row
// description, state, rectangle, borders, position, column), the line of
// meta-cells of one displayed row, and the matrix of those lines the grid
// keeps as the metrics cache of its displayed rows.  The cache only grows:
// lines and meta-cells past what a paint needs stay allocated, unused, so
// that a scroll allocates nothing.
#pragma once

#include "ui/list/QLSkinListe.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TQuorlinListe::TMetaInfosCell {
public:
  // Made invalid.
  TMetaInfosCell();

  // Invalid: not initialised, central, at (-1, -1), no record, no column,
  // no description asked; the total-row description is cleared only when it
  // had been filled, the cell description made ready for reuse.
  void Invalider();
  void AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ACellRect);

  TypeInfosCell FInfosCell;
  bool FInitialized = false;
  TypeInfoCumul FInfosCumul;
  TListOrvikDrawState FState;
  // The alternate-row state: an ordinal of TOrvikDrawState, 0xFF for none.
  uint8_t FAlternance = 0xFF;
  TRect FCellRect;
  int32_t FWidthVert = 0;
  int32_t FWidthHorz = 0;
  TColor FColorHorz = clNone;
  TColor FColorVert = clNone;
  // Grid column and row; X is -1 for a cell a merged block at its left
  // covers, or one the layout did not fill.
  TListCoord FPositionCell{-1, -1};
  // Border polylines, two points each once set.
  std::vector<TPoint> FTabRightVertPoints;
  std::vector<TPoint> FTabHorzPoints;
  std::vector<TPoint> FTabLeftVertPoints;
  // The column answered the request for a description.
  bool FResultatGetInfosCell = false;
  uint32_t FNumeroArticle = 0;
  int32_t FPropagateToJ = 0;
  TAbstractInfoColonne* FInfoCol = nullptr;  // nothing to paint without; not owned
  int32_t FLeftCol = 0;
  int32_t FRightCol = 0;
  TypeCadran FCadran = TypeCadran::cCentral;
  TColor FBrushColor = clNone;
  TColor FFontColor = clNone;
};

// The meta-cells of one displayed row (one per displayed column, owned),
// the row's total-row description and the row it shows: a grid row, or
// for a line of the fixed bottom rows the index of that bottom row.
class TQuorlinListe::TLigneMetaInfosCells {
public:
  int32_t Count() const { return int32_t(FCellules.size()); }
  // 0-based; the index must be below Count.
  TMetaInfosCell& operator[](int32_t AIndice) const { return *FCellules[size_t(AIndice)]; }
  // New invalid meta-cells until there are at least ANombre.
  void Completer(int32_t ANombre);
  // Clears the row's total-row description when it had been filled.
  void InvaliderCumul();

  TypeInfoCumul FInfosCumul;
  int32_t FRow = -1;

private:
  std::vector<std::unique_ptr<TMetaInfosCell>> FCellules;
};

} // namespace Quorlin
