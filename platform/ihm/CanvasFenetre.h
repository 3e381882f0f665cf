// The canvas of a control's window outside its painting, as the original
// platform's window device context was: what is drawn on it shows on the
// window at once and stays there until the window is painted again.  The
// window's pixels are kept in an image of the control's size; drawing on
// the canvas asks the window to show that image, and the control's
// painting shows it (Peindre).  A control that paints through it tells a
// painting that must draw again (Invalide) from one that only shows what
// the window already holds (an exposure, a capture).
#pragma once

#include "platform/ihm/Canvas.h"

#include <functional>
#include <memory>

namespace Quorlin {

class TWinControl;

class TCanvasFenetre : public TCanvas {
public:
  explicit TCanvasFenetre(TWinControl* AControle);
  ~TCanvasFenetre() override;
  // Non-zero while the control has a window.
  uintptr_t Handle() const override;
  // The window must be painted before it is shown: it never was, it was
  // invalidated since, or its size changed.
  bool Invalide() const;
  void Invalider();
  // Inside the control's painting: APeindre paints the window first when
  // it must be (on this canvas), then the window's pixels go onto the
  // painting's canvas and the window is valid again.
  void Peindre(TCanvas& APeinture, const std::function<void()>& APeindre);

protected:
  bool OuvrirPeripherique() override;

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

} // namespace Quorlin
