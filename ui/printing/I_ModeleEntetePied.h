// A header or footer model a printable holds.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

class TObjet;

struct IModeleEntetePied : IInterface {
  QL_INTERFACE(IModeleEntetePied, IInterface, "{3F51CA1D-5EF3-4831-8451-65A998F9EBB4}")
  // Height the model needs for that width.
  virtual int32_t Hauteur(TCanvas& ACanvas, int32_t ALargeur) = 0;
  // The engine passes True, False and 0 as the three options.
  virtual void Dessiner(TCanvas& ACanvas, const TRect& ARect, bool AOption1, bool AOption2, int32_t AOption3) = 0;
  // The printable's context, at each page start.
  virtual void AffecterContexte(TObjet* AContexte) = 0;
  // Compared with the model identifiers of the printable's options.
  virtual uint32_t Identifiant() = 0;
};

} // namespace Quorlin
