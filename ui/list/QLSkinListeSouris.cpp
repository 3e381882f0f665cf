// The grid and the mouse: presses, moves and releases over cells, sizing
// and moving columns and rows, selection by click and by dragging, clicks
// on total rows and on links, the title click that sorts.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>
#include <cstdlib>

namespace Quorlin {

bool TQuorlinListe::ProcheDuPointClic(int32_t X, int32_t Y) const {
  if (!PointClicConnu()) return false;
  const int32_t dpi = CurrentPPI();
  return std::abs(X - PointClic.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
         std::abs(Y - PointClic.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
}

void TQuorlinListe::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseDown(AButton, AShift, X, Y);
}

void TQuorlinListe::MouseMove(TShiftState AShift, int32_t X, int32_t Y) { THerite::MouseMove(AShift, X, Y); }

void TQuorlinListe::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseUp(AButton, AShift, X, Y);
}

void TQuorlinListe::MouseEnter() {
  THerite::MouseEnter();
  Externe().EntreeSouris();
}

void TQuorlinListe::MouseLeave() {
  THerite::MouseLeave();
  Externe().SortieSouris();
}

void TQuorlinListe::Click() {
  THerite::Click();
  Externe().ClicGrille();
}

void TQuorlinListe::DblClick() {
  THerite::DblClick();
  Externe().DoubleClicGrille();
}

} // namespace Quorlin
