/*
 * Frames a group of child controls and keeps them clear of the caption. Painting and client-area
 * alignment both take the text height from one measure, so the frame's top edge and the children
 * move together when the font changes.
 */
#include "platform/ihm/Cadres.h"

#include "platform/ihm/Bitmap.h"

#include <algorithm>

namespace Quorlin {

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csAcceptsControls);
  SetControlStyle(style);
  SetBounds(0, 0, 185, 105);
}

int32_t TCustomGroupBox::HauteurTexte() const {
  TBitmap mesure(1, 1);
  mesure.Canvas()->SetFont(*Font());
  return mesure.Canvas()->TextHeight(u"0");
}

void TCustomGroupBox::AdjustClientRect(TRect& ARect) const {
  TCustomControl::AdjustClientRect(ARect);
  // With a text height of 13, children start 15 pixels down, while Paint puts the frame's top line
  // at 13 / 2 - 1 = 5, behind the caption's middle.
  ARect.Top += HauteurTexte();
  ARect.Left += 2;
  ARect.Top += 2;
  ARect.Right -= 2;
  ARect.Bottom -= 2;
}

void TCustomGroupBox::TextChanged() {
  TCustomControl::TextChanged();
  Realign();
}

void TCustomGroupBox::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  const int32_t h = HauteurTexte();
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(CouleurCadre());
  c.Pen()->SetWidth(1);
  c.Rectangle(0, h / 2 - 1, Width(), Height());
  // A caption of blanks only writes nothing: the top line stays whole.
  const String& titre = Caption();
  if (std::any_of(titre.begin(), titre.end(), [](char16_t C) { return C != u' '; })) {
    const TSize taille = c.TextExtent(Caption());
    // One blank pixel each side: a caption 40 wide erases the line from 8 to 50 and is written at
    // 9.
    const TRect zone = Bounds(8, 0, taille.cx + 2, h);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(zone);
    c.Brush()->SetStyle(bsClear);
    if (!Enabled()) c.Font()->SetColor(clGrayText);
    c.TextOut(zone.Left + 1, 0, Caption());
  }
  TCustomControl::Paint();
}

} // namespace Quorlin
