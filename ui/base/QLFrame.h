// The base frame of the console's screens: the skin's background and font,
// a caption drawn on its own background under the children, one
// OnPostResize after a burst of resizes, and mouse-wheel scrolling on
// request.
#pragma once

#include "platform/ihm/Panneaux.h"
#include "ui/base/QLShowCaption.h"

namespace Quorlin {

class TQLCustomFrame : public TCustomFrame {
  QL_CLASSE(TQLCustomFrame, TCustomFrame)
public:
  explicit TQLCustomFrame(TComponent* AOwner);

  // The wheel scrolls the vertical bar (by 120 a notch) when it is shown.
  bool DefilementMolette = false;
  // Where the caption was last drawn; empty when it was not.
  TRect RectShowCaption;
  TNotifyEvent OnPostResize;

  const String& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(const String& A);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat A);
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(TAlignment A);
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(TVerticalAlignment A);

  // Whether an OnPostResize is pending.
  bool PostResizeEnAttente() const { return FMinuterieResize; }
  void SetVisible(bool A) override;
  void Minuterie(uint32_t AId) override;
  void ChangeScale(int32_t M, int32_t D) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;

protected:
  virtual void DoPostResize();
  virtual void DessinerShowCaption(TCanvas& ACanvas);
  void PaintWindow(TCanvas& ACanvas) override;
  void Resize() override;
  void AlignControls(TControl* AControle, TRect& ARect) override;
  // Each bar is shown exactly when its range passes the frame's extent.
  void MettreAJourBarresDefilement();

private:
  void ArreterMinuterieResize();
  bool DefilerMolette(int32_t ADelta);
  String FShowCaption;
  TypePCaptionFormat FShowCaptionFormat = TypePCaptionFormat::pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  bool FMinuterieResize = false;
};

class TQLFrame : public TQLCustomFrame {
  QL_CLASSE(TQLFrame, TQLCustomFrame)
public:
  explicit TQLFrame(TComponent* AOwner) : TQLCustomFrame(AOwner) {}
};

} // namespace Quorlin
