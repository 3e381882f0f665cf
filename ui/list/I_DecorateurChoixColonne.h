// An extra panel a screen may put into the column chooser.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TControl;

struct IDecorateurChoixColonne : IInterface {
  QL_INTERFACE(IDecorateurChoixColonne, IInterface, "{9898C731-FA1F-41B7-B9BF-5D61AE467E77}")
  // Top-aligned: placed under the grouping box; bottom-aligned: over the
  // footer.
  virtual TControl* GetControle() = 0;
  virtual bool AvecNotification() = 0;
  // After each change: the shown columns in order and the number of
  // grouping columns chosen.
  virtual void SurChangement(const std::vector<String>& ANomsAffiches, int32_t ANombreCumuls) = 0;
};

} // namespace Quorlin
