/*
 * Hands out reference devices at the screen's resolution, whatever the window asked for; the
 * caller owns each one and returns it through ReleaseDC.
 */
#include "platform/impression/Peripherique.h"

namespace Quorlin {

HDC GetDC(uintptr_t) { return new TPeripheriqueReference({PixelsParPouceEcran(), PixelsParPouceEcran()}); }

void ReleaseDC(uintptr_t, HDC ADC) { delete ADC; }

int32_t GetDeviceCaps(HDC ADC, int32_t AIndice) {
  if (!ADC) return 0;
  switch (AIndice) {
    case LOGPIXELSX: return ADC->PixelsParPouce().cx;
    case LOGPIXELSY: return ADC->PixelsParPouce().cy;
    default: return 0;
  }
}

} // namespace Quorlin
