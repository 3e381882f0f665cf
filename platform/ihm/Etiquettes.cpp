/*
 * Measures and paints a caption with the same DrawText flags, so the size computed matches the
 * text drawn. Changes that affect the text's extent go through AdjustBounds, which resizes the
 * label only when AutoSize is on; alignment, layout and transparency only ask for a repaint.
 * Transparency has no field of its own: it is the absence of csOpaque in the control style.
 */
#include "platform/ihm/Etiquettes.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"

namespace Quorlin {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csOpaque);
  style.Inclure(csSetCaption);
  SetControlStyle(style);
  SetBounds(0, 0, 65, 17);
  // The base version is called by name, so no measuring takes place here and the 65x17 size stands
  // for now.
  TControl::SetAutoSize(true);
}

void TCustomLabel::SetAutoSize(bool A) {
  if (A == AutoSize()) return;
  TControl::SetAutoSize(A);
  AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment A) {
  if (A == FAlignment) return;
  FAlignment = A;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout A) {
  if (A == FLayout) return;
  FLayout = A;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool A) {
  if (A == FWordWrap) return;
  FWordWrap = A;
  AdjustBounds();
  // Needed besides AdjustBounds, which returns at once when AutoSize is off.
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool A) {
  if (A == FShowAccelChar) return;
  FShowAccelChar = A;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool A) {
  if (A == Transparent()) return;
  TControlStyle style = ControlStyle();
  if (A)
    style.Exclure(csOpaque);
  else
    style.Inclure(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

uint32_t TCustomLabel::FormatTexte() const {
  uint32_t f = DT_EXPANDTABS;
  if (FAlignment == taRightJustify) f |= DT_RIGHT;
  if (FAlignment == taCenter) f |= DT_CENTER;
  if (FWordWrap) f |= DT_WORDBREAK;
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return f;
}

void TCustomLabel::MesurerTexte(TRect& ARect, uint32_t AFormat) const {
  // A one-pixel bitmap supplies a canvas to measure on, so the label needs none of its own yet.
  TBitmap mesure(1, 1);
  mesure.Canvas()->SetFont(*Font());
  // An empty caption keeps the height of one line.
  const String texte = Caption().empty() ? String(u" ") : Caption();
  mesure.Canvas()->DrawText(texte, ARect, AFormat | DT_CALCRECT);
}

void TCustomLabel::AdjustBounds() {
  // FAjustement stops a nested call while SetBounds runs; during loading the stored bounds are
  // left alone.
  if (!AutoSize() || FAjustement || ComponentState().Contient(csLoading)) return;
  FAjustement = true;
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  MesurerTexte(r, FormatTexte() & ~uint32_t(DT_RIGHT | DT_CENTER));
  // A wrapped label keeps its width, the room its lines are laid out in:
  // only its height follows its text (narrowed to its longest line, or to
  // a space while its caption is still empty, it would wrap its next
  // caption word by word).
  if (FWordWrap) {
    SetBounds(Left(), Top(), Width(), r.Height());
    FAjustement = false;
    return;
  }
  // Shifts the left edge so the aligned edge or centre stays put. With Left 100, width 65 and text
  // 45 wide, right alignment gives 120 (right edge still 165) and centring gives 110.
  int32_t gauche = Left();
  if (FAlignment == taRightJustify) gauche += Width() - r.Width();
  if (FAlignment == taCenter) gauche += (Width() - r.Width()) / 2;
  SetBounds(gauche, Top(), r.Width(), r.Height());
  FAjustement = false;
}

void TCustomLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustBounds();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TCustomLabel::Paint() {
  TCanvas& c = *Canvas();
  TRect client = ClientRect();
  if (!Transparent()) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(client);
  }
  c.Brush()->SetStyle(bsClear);
  c.SetFont(*Font());
  const uint32_t format = FormatTexte();
  TRect r = client;
  if (FLayout != tlTop) {
    // Measured in a copy, since DT_CALCRECT overwrites the rectangle. In a label 40 high, text 16
    // high starts at 24 for tlBottom and 12 for tlCenter; text taller than the label gives a
    // negative offset and starts above it.
    TRect mesure = client;
    c.DrawText(Caption(), mesure, format | DT_CALCRECT);
    const int32_t decalage = FLayout == tlBottom ? r.Height() - mesure.Height() : (r.Height() - mesure.Height()) / 2;
    r.Top += decalage;
  }
  // Comes after SetFont, which would bring back the label's own colour.
  if (!Enabled()) c.Font()->SetColor(clGrayText);
  c.DrawText(Caption(), r, format);
  // Runs last, so a handler draws over the finished text.
  if (OnPaint) OnPaint(this);
}

} // namespace Quorlin
