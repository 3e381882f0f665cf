// What a list tells the structure spy that watches it: the descriptions of
// the cells the developer selected.  While one is set the list's mouse
// releases only feed it.
#pragma once

#include "platform/rtl/Interface.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <vector>

namespace Quorlin {

struct IEspionStructureListe : IInterface {
  QL_INTERFACE(IEspionStructureListe, IInterface, "{3C7E2A51-9B64-4F0D-8E21-6A4D5C9B1F37}")
  // ARow -1: cells of the whole list, in the order they were selected.
  virtual void SetInfosCells(const std::vector<TypeInfosCell>& ACellules, int32_t ARow) = 0;
  // The spy's window shows them.
  virtual void Rafraichir() = 0;
};

} // namespace Quorlin
