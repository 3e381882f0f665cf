// The group box: a frame with a caption along its top edge around a group
// of controls, which are placed inside the frame, below the caption.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

class TCustomGroupBox : public TCustomControl {
  QL_CLASSE(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent* AOwner);

protected:
  // Below the caption's height and two pixels inside the frame.
  void AdjustClientRect(TRect& ARect) const override;
  // The frame, and the caption on the background over it.
  void Paint() override;
  void TextChanged() override;
  // The height of the text "0" in the control's font.
  int32_t HauteurTexte() const;
  // The colour of the frame's line.
  virtual TColor CouleurCadre() const { return clBtnShadow; }
};

class TGroupBox : public TCustomGroupBox {
  QL_CLASSE(TGroupBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;
};

} // namespace Quorlin
