// A control that shows one glyph of the icon font, in a square centred in
// it, framed or not.
#pragma once

#include "ui/base/QLDrawingZone.h"
#include "ui/base/QLQuorFontCombinaisons.h"

namespace Quorlin {

class TQLQuorFontImage : public TQLCustomDrawingZone {
  QL_CLASSE(TQLQuorFontImage, TQLCustomDrawingZone)
public:
  // Shows C_icon_bug until told otherwise.
  explicit TQLQuorFontImage(TComponent* AOwner);

  const TypeInfoChar& InfoChar() const { return FInfoChar; }
  void SetInfoChar(const TypeInfoChar& A);
  void SetCodeCouleur(TypeCodeChar ACode, TColor ACouleur);
  bool Encadre() const { return FEncadre; }
  void SetEncadre(bool A);
  // 0: the smaller of the control's width and height.
  uint16_t GlyphSize() const { return FGlyphSize; }
  void SetGlyphSize(uint16_t A);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment A);

  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void DoDraw() override;

private:
  TypeInfoChar FInfoChar;
  bool FEncadre = false;
  uint16_t FGlyphSize = 0;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
};

} // namespace Quorlin
