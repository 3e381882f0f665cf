// The hosting statistics export as the administration services reach it.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

struct IGestionStatistiquesHebergement : IInterface {
  QL_INTERFACE(IGestionStatistiquesHebergement, IInterface, "{418CEDBB-A10E-43D3-9284-F66D5E60829D}")
  // Stores the setting (and saves it unless ASansSauvegarde), then
  // reprograms the task from now.  A destination that is not an absolute
  // path is refused.
  virtual void Configurer(bool AActif, TDateTime AHeure, const String& ADestination, bool ASansSauvegarde) = 0;
  virtual String GetDestination() = 0;
  // The export at once, of the day ADeltaJour days back.
  virtual void ExporterMaintenant(int32_t ADeltaJour) = 0;
};

} // namespace Quorlin
