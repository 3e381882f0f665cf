// The scroll box: a container whose scroll bars follow its content (with
// AutoScroll, the ranges are the extents of its visible children), shown
// when the content passes the box, scrolled by the wheel a few lines at a
// notch and by presses on the bars' tracks, a page at a time.
#pragma once

#include "platform/ihm/Boutons.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"

namespace Quorlin {

class TScrollBox : public TScrollingWinControl {
  QL_CLASSE(TScrollBox, TScrollingWinControl)
public:
  // Pixels a line of the wheel scrolls.
  static constexpr int32_t IncrementLigne = 8;
  // Lines a notch of the wheel scrolls.
  static constexpr int32_t LignesParCran = 3;

  explicit TScrollBox(TComponent* AOwner);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool A);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle A);
  bool UseWheelForScrolling() const { return FMoletteDefile; }
  void SetUseWheelForScrolling(bool A) { FMoletteDefile = A; }
  // The content's extent: the ranges AutoScroll gives the bars.
  TSize EtendueContenu() const;

  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;

protected:
  void AlignControls(TControl* AControle, TRect& ARect) override;
  // The ranges from the content, and which bars show (a bar shows when its
  // range passes the client extent).
  virtual void ActualiserBarres();
  // A bar asks to scroll (the scroll messages); APosition is where it goes
  // and may be changed before it is applied.
  virtual void Defiler(bool AVerticale, TScrollCode ACode, int32_t& APosition);
  // A page on a track goes through Defiler, whose handler may change it.
  void PagerBarre(TControlScrollBar* ABarre, bool AAvant) override;
  void PaintWindow(TCanvas& ACanvas) override;

private:
  bool FAutoScroll = true;
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FMoletteDefile = true;
  bool FActualisation = false;
};

} // namespace Quorlin
