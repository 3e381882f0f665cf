/*
 * Keeps one glyph record and draws it in a square placed inside the control. The setters store
 * their value and repaint at once, so the drawing works from the fields alone. The glyph is
 * resized with the control at each drawing, unless an explicit size was set, which then follows
 * changes of scale.
 */
#include "ui/base/QLQuorFontImage.h"

#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

TQLQuorFontImage::TQLQuorFontImage(TComponent* AOwner)
    : TQLCustomDrawingZone(AOwner),
      FInfoChar(TypeInfoChar::CreateBasic(C_icon_bug, clNone, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rNormal)) {}

void TQLQuorFontImage::SetInfoChar(const TypeInfoChar& A) {
  FInfoChar = A;
  Repaint();
}

void TQLQuorFontImage::SetCodeCouleur(TypeCodeChar ACode, TColor ACouleur) {
  SetInfoChar(TypeInfoChar::CreateBasic(ACode, ACouleur, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
}

void TQLQuorFontImage::SetEncadre(bool A) {
  FEncadre = A;
  Repaint();
}

void TQLQuorFontImage::SetGlyphSize(uint16_t A) {
  FGlyphSize = A;
  Repaint();
}

void TQLQuorFontImage::SetVerticalAlignment(TVerticalAlignment A) {
  FVerticalAlignment = A;
  Repaint();
}

void TQLQuorFontImage::ChangeScale(int32_t M, int32_t D) {
  TQLCustomDrawingZone::ChangeScale(M, D);
  // A glyph size of 24 scaled by 120/96 becomes 30. Zero is left out because it stands for the
  // automatic size, and a zero divisor leaves the size as it was.
  if (FGlyphSize != 0 && D != 0) FGlyphSize = uint16_t(MulDiv(FGlyphSize, M, D));
}

void TQLQuorFontImage::DoDraw() {
  TQLCustomDrawingZone::DoDraw();
  TCanvas& c = *DrawCanvas();
  const TRect r = Rect(0, 0, Width(), Height());
  if (FEncadre) {
    c.Brush()->SetColor(GetCouleurFond());
    c.Pen()->SetColor(GetCouleurBordure());
    c.Rectangle(r);
  }
  const int32_t cote = FGlyphSize != 0 ? FGlyphSize : std::min(r.Width(), r.Height());
  const TRect g = RectAligne(cote, cote, r, taCenter, FVerticalAlignment);
  // The disabled state goes on a copy, so the state given by the caller shows again once the
  // control is enabled.
  TypeInfoChar info = FInfoChar;
  if (!Enabled()) info.PictoState = TypeQuorFontState::efsDisabled;
  DessinerInfoChar(c, g, info, taCenter, taVerticalCenter, clNone);
}

} // namespace Quorlin
