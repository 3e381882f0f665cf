/*
 * Draws a flat splitter and keeps a separator line two pixels thick. The splitter repaints when
 * the mouse enters or leaves, and its painting looks up the pointer itself, so no hover flag is
 * kept. The separator restores its thickness at each resize, on the side chosen by its
 * orientation.
 */
#include "ui/base/QLSplitter.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

TQLSplitter::TQLSplitter(TComponent* AOwner) : TSplitter(AOwner) {
  SetResizeStyle(rsUpdate);
  RequestAlign();
}

void TQLSplitter::RequestAlign() {
  TSplitter::RequestAlign();
  // Under another cursor the thickness stays as it is.
  if (Cursor() != crHSplit && Cursor() != crVSplit) return;
  if (Align() == alTop || Align() == alBottom) SetHeight(8);
  else SetWidth(8);
}

void TQLSplitter::Paint() {
  TCanvas& c = *Canvas();
  const TPoint souris = GetCursorPos();
  // The pointer comes in screen coordinates, so the control's rectangle is moved to its screen
  // origin before the test.
  const bool sousSouris = Bounds(ClientOrigin().X, ClientOrigin().Y, Width(), Height()).Contains(souris);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(sousSouris ? EchelleGris[8] : GetCouleurBordure());
  if (Cursor() == crHSplit) {
    // Columns 3 and 4 are the middle of the 8 pixels, with 3 free on either side.
    c.MoveTo(3, 0);
    c.LineTo(3, Height());
    c.Pen()->SetColor(clWhite);
    c.MoveTo(4, 0);
    c.LineTo(4, Height());
  } else {
    c.MoveTo(0, 3);
    c.LineTo(Width(), 3);
    c.Pen()->SetColor(clWhite);
    c.MoveTo(0, 4);
    c.LineTo(Width(), 4);
  }
}

void TQLSplitter::MouseEnter() {
  TSplitter::MouseEnter();
  Repaint();
}

void TQLSplitter::MouseLeave() {
  TSplitter::MouseLeave();
  Repaint();
}

TQLLineSep::TQLLineSep(TComponent* AOwner) : TBevel(AOwner) { SetVertical(false); }

void TQLLineSep::SetVertical(bool A) {
  // Stored before the size changes, because Resize reads it to choose between width and height.
  FVertical = A;
  if (A) {
    TBevel::SetShape(bsLeftLine);
    SetWidth(2);
  } else {
    TBevel::SetShape(bsTopLine);
    SetHeight(2);
  }
}

void TQLLineSep::Resize() {
  TBevel::Resize();
  if (FVertical) SetWidth(2);
  else SetHeight(2);
}

} // namespace Quorlin
