// The rectangle of a page lent to a printable, seen as lines of one height
// below a reference line, optionally split into columns.
#pragma once

#include "platform/ihm/Canvas.h"

#include <cstdint>

namespace Quorlin {

// A column layout of a block.
class TColonnesImprimable {
public:
  virtual ~TColonnesImprimable() = default;
  virtual int32_t GetNbColonnes() const = 0;
  int32_t NbColonnes() const { return GetNbColonnes(); }
  // Left edge of a column from the block's left; for the column after the
  // last, the right edge of the last.
  virtual int32_t PositionColonne(int32_t ANumColonne) const = 0;
  virtual void SetLargeurVisible(int32_t AValeur) { FLargeurVisible = AValeur; }
  int32_t LargeurVisible() const { return FLargeurVisible; }

private:
  int32_t FLargeurVisible = 0;
};

class TBlocImpression {
public:
  TBlocImpression() = default;
  TBlocImpression(const TBlocImpression&) = delete;
  TBlocImpression& operator=(const TBlocImpression&) = delete;

  // One line as high as the block, no columns.
  void Reset(TCanvas* ACanvas, const TRect& ARect);
  void InitPositions();
  // -1: what remains below the reference line.
  void SetHauteurCellule(int32_t AValue);
  int32_t HauteurCellule() const { return FHauteurCellule; }
  int32_t NbLignesLibres() const;
  void AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit);
  // Lines ANumLigne.. of columns ANumCol..; ANbCols -1 runs to the block's
  // right.  Columns other than the whole width need a layout.
  TRect GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes, int32_t ANbCols) const;
  TRect GetLignes(int32_t ANumLigne, int32_t ANbLignes) const;
  int32_t PremierPixelYLibre() const;

  TCanvas* Canvas() const { return FCanvas; }
  const TRect& Rect() const { return FRect; }
  const TSize& Taille() const { return FTaille; }
  int32_t NumLigneRef() const { return FNumLigneRef; }
  void SetNumLigneRef(int32_t A) { FNumLigneRef = A; }
  int32_t PosLigneRef() const { return FPosLigneRef; }
  void SetPosLigneRef(int32_t A) { FPosLigneRef = A; }
  int32_t Reserve() const { return FReserve; }
  void SetReserve(int32_t A) { FReserve = A; }
  // Not owned; nil for one column.  A printable that lays its block out in
  // columns gives the layout after each Reset.
  TColonnesImprimable* Colonnes() const { return FColonnes; }
  void SetColonnes(TColonnesImprimable* A) { FColonnes = A; }

private:
  TCanvas* FCanvas = nullptr;
  TRect FRect;
  TSize FTaille;
  int32_t FReserve = 0;
  int32_t FHauteurCellule = 0;
  int32_t FNumLigneRef = 0;
  int32_t FPosLigneRef = 0;
  TColonnesImprimable* FColonnes = nullptr;
};

} // namespace Quorlin
