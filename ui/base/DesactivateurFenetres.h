// Makes every other window of the application unusable while a waiting
// window runs: the forms that are up are disabled, then enabled again when
// the last reference to the disabler goes.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"

#include <vector>

namespace Quorlin {

struct IDesactivateurFenetres : IInterface {
  QL_INTERFACE(IDesactivateurFenetres, IInterface, "{C33A8B64-364F-40F4-AC22-31E21A0477E6}")
  virtual void Desactiver() = 0;
  virtual void Reactiver() = 0;
};

class TDesactivateurFenetres : public TImplemente<TObjetInterfacable, IDesactivateurFenetres> {
  QL_CLASSE(TDesactivateurFenetres, TObjetInterfacable)
public:
  TDesactivateurFenetres() : TImplemente(true) {}
  ~TDesactivateurFenetres() override;
  // The visible, enabled forms with a window, but those that ask to stay
  // active (IRequeteFenetreDesactivable), the most recently activated first.
  void Desactiver() override;
  // Those still there, from the last to the first; then the form that was
  // active becomes so again.
  void Reactiver() override;

private:
  std::vector<HWND> FFenetres;
  int32_t FIndiceActive = -1;
};

TRef<IDesactivateurFenetres> CreerDesactivateurFenetres();

} // namespace Quorlin
