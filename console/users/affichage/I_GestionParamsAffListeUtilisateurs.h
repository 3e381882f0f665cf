// The stored display choices of one controller's user list: the family
// whose sub-families group the list, the family its family column shows,
// and whether the list is grouped.  Families are numbers of the console's
// copy of the families table (0: none); the console's settings
// (TParametresListeUtilisateurs) store their idents.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

struct IGestionParamsAffListeUtilisateurs : IInterface {
  QL_INTERFACE(IGestionParamsAffListeUtilisateurs, IInterface, "{03B48943-765D-44ED-9447-5D738F0B2399}")
  virtual uint32_t GetNumeroFamilleUtiCumul() = 0;
  virtual void SetNumeroFamilleUtiCumul(uint32_t ANumero) = 0;
  virtual uint32_t GetNumeroFamilleUtiCourante() = 0;
  virtual void SetNumeroFamilleUtiCourante(uint32_t ANumero) = 0;
  virtual bool GetFamilleAvecCumul() = 0;
  virtual void SetFamilleAvecCumul(bool AValeur) = 0;
};

} // namespace Quorlin
