// The devices pages are drawn for.  A page is drawn in pixels of a
// reference device (a printer, or a fixed resolution when there is none);
// HDC is our handle on such a device: all it tells is its resolution.
#pragma once

#include "platform/ihm/Graphiques.h"

#include <cstdint>

namespace Quorlin {

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

class TPeripheriqueReference {
public:
  explicit TPeripheriqueReference(TSize APixelsParPouce) : FPixelsParPouce(APixelsParPouce) {}
  TSize PixelsParPouce() const { return FPixelsParPouce; }

private:
  TSize FPixelsParPouce;
};

using HDC = const TPeripheriqueReference*;

// Indices of GetDeviceCaps.
constexpr int32_t LOGPIXELSX = 88;
constexpr int32_t LOGPIXELSY = 90;

// The screen as a reference device, at the screen's pixels per inch of the
// moment; ReleaseDC gives it back.
HDC GetDC(uintptr_t AFenetre);
void ReleaseDC(uintptr_t AFenetre, HDC ADC);
// LOGPIXELSX or LOGPIXELSY of the device; 0 for another index or no device.
int32_t GetDeviceCaps(HDC ADC, int32_t AIndice);

} // namespace Quorlin
