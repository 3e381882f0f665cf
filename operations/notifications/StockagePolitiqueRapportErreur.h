// Whether the administrator allowed the controller to send its error reports
// to the maker: kept in the controller's settings, off until set.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr const char16_t* NomElementParamRapportErreur = u"TypeParamRapportErreur";

struct TypeParamRapportErreur {
  bool ActiveAuto = false;
};

struct IStockagePolitiqueRapportErreur : IInterface {
  QL_INTERFACE(IStockagePolitiqueRapportErreur, IInterface, "{C4E27B19-8F3A-4D5E-A061-2B9D7E35F14A}")
  // Read again from the file each time; false without the setting.
  virtual bool GetActiveAuto() = 0;
  virtual void SetActiveAuto(bool AActiveAuto) = 0;
};

class TStockagePolitiqueRapportErreur : public TImplemente<TObjetInterfacable, IStockagePolitiqueRapportErreur> {
  QL_CLASSE(TStockagePolitiqueRapportErreur, TObjetInterfacable)
public:
  explicit TStockagePolitiqueRapportErreur(IPersistanceParametresApplicatif* AParametres) : FParametres(AParametres) {}
  bool GetActiveAuto() override;
  void SetActiveAuto(bool AActiveAuto) override;

private:
  TRef<IPersistanceParametresApplicatif> FParametres;
};

} // namespace Quorlin
