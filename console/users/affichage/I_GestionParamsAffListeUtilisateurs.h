// The stored display choices of one controller's user list: the family
// whose sub-families group the list, the family its family column shows,
// and whether the list is grouped.  Families are numbers of the console's
// copy of the families table (0: none); the settings store their idents.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

struct IGestionParamsAffListeUtilisateurs : IInterface {
  QL_INTERFACE(IGestionParamsAffListeUtilisateurs, IInterface, "{03B48943-765D-44ED-9447-5D738F0B2399}")
  virtual uint32_t GetFamilleUtiCumul() = 0;
  virtual void SetFamilleUtiCumul(uint32_t AFamille) = 0;
  virtual uint32_t GetFamilleUtiCourante() = 0;
  virtual void SetFamilleUtiCourante(uint32_t AFamille) = 0;
  virtual bool GetFamilleAvecCumul() = 0;
  virtual void SetFamilleAvecCumul(bool AAvecCumul) = 0;
};

} // namespace Quorlin
