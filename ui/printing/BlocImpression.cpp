/*
 * Maps line numbers and columns to pixel rectangles inside a block. Reset sets the geometry, then
 * a reference line, a number paired with an offset from the block's top, anchors the positions.
 * Height, reserve and offset must be set before rectangles are requested.
 */
#include "ui/printing/BlocImpression.h"

namespace Quorlin {

void TBlocImpression::Reset(TCanvas* ACanvas, const TRect& ARect) {
  FCanvas = ACanvas;
  FRect = ARect;
  FTaille = {ARect.Width(), ARect.Height()};
  InitPositions();
  FHauteurCellule = FTaille.cy;
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

void TBlocImpression::SetHauteurCellule(int32_t AValue) {
  // Computed once: height 100, reserve 10 and reference at 20 give 70, and later changes to these
  // leave it as is.
  FHauteurCellule = AValue == -1 ? FTaille.cy - FReserve - FPosLigneRef : AValue;
}

int32_t TBlocImpression::NbLignesLibres() const {
  // A block of lines without height holds none.
  if (FHauteurCellule <= 0) return 0;
  return (FTaille.cy - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit) {
  // With ANumeroSuit a given line number keeps its rectangle; without it, the same number lands
  // ADeltaLignes lines lower.
  FPosLigneRef += ADeltaLignes * FHauteurCellule;
  if (ANumeroSuit) FNumLigneRef += ADeltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes,
                                            int32_t ANbCols) const {
  TRect r;
  r.Top = FRect.Top + FPosLigneRef + (ANumLigne - FNumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + ANbLignes * FHauteurCellule;
  r.Left = FRect.Left;
  r.Right = FRect.Right;
  if (FColonnes) {
    r.Left = FRect.Left + FColonnes->PositionColonne(ANumCol);
    if (ANbCols >= 0) r.Right = FRect.Left + FColonnes->PositionColonne(ANumCol + ANbCols);
  }
  return r;
}

TRect TBlocImpression::GetLignes(int32_t ANumLigne, int32_t ANbLignes) const {
  return GetCellulesParNombre(ANumLigne, 0, ANbLignes, -1);
}

int32_t TBlocImpression::PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

} // namespace Quorlin
