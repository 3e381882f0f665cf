// Pointer input, in-place editing, selection and plain-text export of the
// HTML viewer.  For now only what the layout needs: the selection is cleared
// and no editor is ever shown.
#include "ui/html/QLHTMLViewer.h"

namespace Quorlin {

String TQLCustomHTMLViewer::GetTexteSelection() { return String(); }

void TQLCustomHTMLViewer::SelectionnerTout() {}

void TQLCustomHTMLViewer::EffacerSelection() {
  if (FSelection.Vide()) return;
  FSelection.Effacer();
  DessinerSurcouches();
}

String TQLCustomHTMLViewer::GetTexteBrut() { return String(); }

void TQLCustomHTMLViewer::TerminerEdition() {}

void TQLCustomHTMLViewer::ZoneMouseDown(TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneMouseMove(TObjet*, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneMouseUp(TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneClick(TObjet*) {}

void TQLCustomHTMLViewer::ZoneGetHint(TObjet*, int32_t, int32_t, String&) {}

void TQLCustomHTMLViewer::FinSurvol() { ArreterTimer(tvSurvol); }

} // namespace Quorlin
