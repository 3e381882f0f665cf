// The label: a caption drawn on its parent, without a window, that may size
// itself to its caption.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
  QL_CLASSE(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* AOwner);

  void SetAutoSize(bool A) override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment A);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout A);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool A);
  // Whether "&" marks the next character as the accelerator.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool A);
  // A transparent label leaves its parent's background under the text.
  bool Transparent() const { return !ControlStyle().Contient(csOpaque); }
  void SetTransparent(bool A);

  // The DrawText format of the caption (alignment, word break, prefix).
  uint32_t FormatTexte() const;
  // The caption measured with DT_CALCRECT in ARect, in the label's font.
  void MesurerTexte(TRect& ARect, uint32_t AFormat) const;
  void Paint() override;

protected:
  // With AutoSize, the label takes the size of its caption (wrapped within
  // its width when it wraps its words); the edge of its alignment stays.
  virtual void AdjustBounds();
  void TextChanged() override;
  void FontChanged() override;

private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  bool FAjustement = false;
};

} // namespace Quorlin
