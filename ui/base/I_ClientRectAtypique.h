// A container whose content is placed in another rectangle than its client
// rectangle (the automatic sizing of containers asks for it).
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IClientRectAtypique : IInterface {
  QL_INTERFACE(IClientRectAtypique, IInterface, "{372238FB-8C02-49E3-AA96-402153D4F1B9}")
  virtual TRect GetClientRectAtypique() = 0;
};

} // namespace Quorlin
