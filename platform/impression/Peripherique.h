// The devices pages are drawn for.  A page is drawn in pixels of a
// reference device (a printer, the screen, or a fixed resolution when there
// is no printer); HDC is our handle on such a device.
#pragma once

#include "platform/ihm/Graphiques.h"

#include <cstdint>

namespace Quorlin {

// Orientation of a sheet; stored on four bytes where a record holds it.
enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// A reference device: all the pages need of it is its resolution.
class TContexteImpression {
public:
  virtual ~TContexteImpression() = default;
  // Pixels per inch, horizontally and vertically.
  virtual TSize Resolution() const = 0;
};

// The handle of a reference device; nil is no device.
using HDC = const TContexteImpression*;

// A device of a fixed resolution: what pages are recorded against when
// there is no printer.
class TPeripheriqueReference : public TContexteImpression {
public:
  explicit TPeripheriqueReference(TSize APixelsParPouce) : FPixelsParPouce(APixelsParPouce) {}
  TSize Resolution() const override { return FPixelsParPouce; }

private:
  TSize FPixelsParPouce;
};

} // namespace Quorlin
