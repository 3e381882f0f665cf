// The structure spy's overlay: a frameless, translucent window laid over the
// screen that shows where a control stands (a tint over it, frames for its
// children, margins, padding or client area, or every control of its class)
// and arrows where it sticks out of its parent.  It takes no input: the
// mouse and the keyboard go to what lies under it.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"

#include <memory>

namespace Quorlin {

class TQLTreeviewListe;

class TWCtrlFrameRect : public TForm {
  QL_CLASSE(TWCtrlFrameRect, TForm)
public:
  // In the order of the spy's choice of drawing.
  enum TDrawingType : uint8_t {
    dtControls,          // the control and its direct children with their tab order
    dtMargins,           // the control, its margins and its padding
    dtControl,           // the control and its client area
    dtFindFormControls,  // the controls of its class in its nearest scrolling container
    dtFindTVControls,    // the controls of its class under the root of the spy's tree
    dtNone
  };

  explicit TWCtrlFrameRect(TComponent* AOwner);
  ~TWCtrlFrameRect() override;

  // Places the overlay and draws it for AControl.  The caller shows it
  // before and hides it instead for dtNone.  The find types walk the spy's
  // tree: without its node they change nothing.
  void DessinerControle(TControl* AControl, TDrawingType ADrawingType);

  // The spy's tree, read by the find types; not owned.
  TQLTreeviewListe* TVControls() const { return FTVControls; }
  void SetTVControls(TQLTreeviewListe* A) { FTVControls = A; }
  const TBitmap& Bitmap() const { return *FBitmap; }

protected:
  void PaintWindow(TCanvas& ACanvas) override;

private:
  bool TrouverControlesIdentiques(TControl* AControl, TDrawingType ADrawingType, TRect& ABornes,
                                  std::vector<TRect>& ARects);
  std::unique_ptr<TBitmap> FBitmap;
  TQLTreeviewListe* FTVControls = nullptr;
};

// The control's rectangle on screen: its client area wherever it has
// borders, at least 1 x 1.
TRect RectReferenceControle(TControl* AControl);

} // namespace Quorlin
