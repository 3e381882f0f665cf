// A control that frames an input area: where an in-place editor opens.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IControleFacadeEdition : IInterface {
  QL_INTERFACE(IControleFacadeEdition, IInterface, "{331FC059-5A73-43ED-A37E-DB928F064646}")
  virtual TRect GetRectangleEdition(int32_t AGenre) = 0;
};

} // namespace Quorlin
