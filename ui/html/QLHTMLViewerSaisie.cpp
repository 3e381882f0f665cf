// Pointer input, in-place editing, selection and plain-text export of the
// HTML viewer.  The selection and the plain text are done; the pointer
// events and the editors are still to come (no editor is ever shown yet).
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/QLHTMLViewerPointeur.h"
#include "ui/html/QLHTMLViewerTexte.h"

namespace Quorlin {

String TQLCustomHTMLViewer::GetTexteSelection() { return TexteSelection(FSelection); }

void TQLCustomHTMLViewer::SelectionnerTout() {
  if (!FDocument->DocumentReady()) return;
  EffacerSelection();
  const TRect r = FDocument->Rects().empty() ? TRect() : FDocument->Rects()[0];
  CalculerSelection(*FDocument, r.TopLeft(), r.BottomRight(), Width(), FSelection);
  DessinerSurcouches();
}

// Nothing redrawn: the callers draw the overlays when they are done.
void TQLCustomHTMLViewer::EffacerSelection() {
  FAncreSelection = TPoint();
  FSelection.Effacer();
  FLienSurvole = nullptr;
  FSaisieSurvolee = nullptr;
}

String TQLCustomHTMLViewer::GetTexteBrut() { return TexteBrutDocument(*FDocument); }

void TQLCustomHTMLViewer::TerminerEdition() {}

void TQLCustomHTMLViewer::ZoneMouseDown(TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneMouseMove(TObjet*, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneMouseUp(TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {}

void TQLCustomHTMLViewer::ZoneClick(TObjet*) {
  if (OnClick) OnClick(this);
}

// The title of the innermost element under the point that has one; OnHint
// sees every element there, innermost first, and may change it.
void TQLCustomHTMLViewer::ZoneGetHint(TObjet*, int32_t X, int32_t Y, String& AHint) {
  std::vector<THtmlContent*> noeuds;
  AHint = HintSousPoint(*FDocument, Point(X, Y), noeuds);
  if (OnHint) OnHint(this, noeuds, AHint);
}

void TQLCustomHTMLViewer::FinSurvol() { ArreterTimer(tvSurvol); }

} // namespace Quorlin
