// Files dragged from other programs over the list: the cell they would go
// to is marked on the grid, the whole visible row over the creation row,
// nothing over the titles.
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>

namespace Quorlin {

TRect TQLCustomSkinListe::RectCibleFichier(TPoint APoint) {
  TQuorlinListe& g = *FListe;
  const TListCoord c = g.MouseCoord(APoint.X - g.Left(), APoint.Y - g.Top());
  TRect r;
  if (c.X >= 0 && c.Y >= 0) {
    const int32_t derniereFixe = g.FixedRows() - 1;
    const bool creation = g.OrvikOptions().Contient(TOrvikOption::AvecCreation) && c.Y == derniereFixe;
    if (creation) {
      r = g.CellRect(c.X, c.Y, true);
      TListOrvikDrawInfo info;
      g.CalculerDrawInfo(info);
      r = Rect(0, r.Top, std::min(info.ListBoundaryX, info.ListWidth), r.Bottom);
    } else if (c.Y > derniereFixe) {
      r = g.CellRect(c.X, c.Y, true);
    }
    // Any other fixed row is a title: files are not dropped on titles.
  }
  if (OnFileCustomDrag) OnFileCustomDrag(this, APoint, c.X, c.Y, r);
  return r;
}

void TQLCustomSkinListe::EffacerMarqueFichier() {
  if (FListe) FListe->EffacerMarqueDepot();
}

bool TQLCustomSkinListe::DoFileDragEnter(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  const bool r = THerite::DoFileDragEnter(AShift, APoint, ACursor);
  FDernierRectFichier = {};
  return r;
}

bool TQLCustomSkinListe::DoFileDragOver(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  const bool accepte = THerite::DoFileDragOver(AShift, APoint, ACursor);
  const TRect r = RectCibleFichier(APoint);
  if (r != FDernierRectFichier) EffacerMarqueFichier();
  if (!r.IsEmpty() && r != FDernierRectFichier) FListe->DessinerMarqueDepot(r, accepte);
  FDernierRectFichier = r;
  return accepte;
}

bool TQLCustomSkinListe::DoFileDrop(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  const bool r = THerite::DoFileDrop(AShift, APoint, ACursor);
  EffacerMarqueFichier();
  FDernierRectFichier = {};
  return r;
}

bool TQLCustomSkinListe::DoFileDragLeave() {
  const bool r = THerite::DoFileDragLeave();
  EffacerMarqueFichier();
  FDernierRectFichier = {};
  return r;
}

} // namespace Quorlin
