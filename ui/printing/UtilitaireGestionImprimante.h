// Checks that a printer can be used, telling the user what is wrong.
#pragma once

#include <cstdint>

namespace Quorlin {

// A printer driver's settings block.
struct TDeviceMode;
using PDeviceMode = TDeviceMode*;
using THandle = uintptr_t;

class TUtilitaireGestionImprimante {
public:
  TUtilitaireGestionImprimante() = delete;

  // The caller releases the block.  Shows the error and aborts silently
  // when it cannot be read.
  static bool GetDevMode(THandle AHandle, PDeviceMode& ADevMode);
  static bool GetPrinterHandle(THandle& AHandle);
  static bool ImprimanteDisponible();
  static bool ImprimanteParDefautExiste();
};

} // namespace Quorlin
