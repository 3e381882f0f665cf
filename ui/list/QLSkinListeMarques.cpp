// Marks the paint draws for the selection in each selected row's leading
// cell, and the type-ahead box drawn over the window.
#include "ui/base/QLDraw6Etats.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

constexpr uint8_t KOpaciteMarque = 30;

} // namespace

TRect TQuorlinListe::RectCelluleTete(int32_t ARow) const {
  const int32_t col = FFixedCols > 0 ? FFixedCols - 1 : LeftCol();
  TMetaInfosCell* m = MetaCelluleDeCellule({col, ARow});
  if (!m || !m->FInitialized || m->FCellRect.IsEmpty()) return TRect();
  TRect r = m->FCellRect;
  r.Left = 0;
  return r;
}

void TQuorlinListe::DessinerMarquesSelection() {
  if (CanvasExport || FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol) || Externe().ModeTableur()) return;
  std::set<int32_t> lignes;
  if (FOptions.Contient(TListOption::goCellSelect)) {
    for (const TListCoord& c : CellulesSelectionnees) lignes.insert(c.Y);
  } else {
    for (size_t i = 0; i < size_t(LignesSelectionnees.Nombre()); ++i)
      lignes.insert(int32_t(LignesSelectionnees[i]) + FFixedRows - 1);
  }
  TCanvas& c = *GetCanvasDessin();
  const int32_t epaisseur = 2;
  for (int32_t row : lignes) {
    const TRect r = RectCelluleTete(row);
    if (r.IsEmpty()) continue;
    RemplirRectTransparent(c, KOpaciteMarque, r, clNone, FCouleurSelection);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(FCouleurSelection);
    c.FillRect(Rect(std::max(r.Left, r.Right - epaisseur), r.Top, r.Right, r.Bottom));
  }
}

} // namespace Quorlin
