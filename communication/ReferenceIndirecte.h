// A counted handle on an object that its holder must not keep alive: the
// object clears the handle when it goes away, and each user asks the handle
// first and does nothing when it is empty.
#pragma once

#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

template <class T> struct IReferenceIndirecte : IInterface {
  using TInterfaceParente = IInterface;
  static constexpr TGUID IID = TGUID::Vide();
  static constexpr const char16_t* NomInterface = u"IReferenceIndirecte";

  virtual T Get() = 0;
  virtual void Set(T AValeur) = 0;
};

template <class T> class TReferenceIndirecte : public TImplemente<TObjetInterfacable, IReferenceIndirecte<T>> {
public:
  explicit TReferenceIndirecte(T AValeur) : FValeur(std::move(AValeur)) {}
  T Get() override { return FValeur; }
  void Set(T AValeur) override { FValeur = std::move(AValeur); }

private:
  T FValeur;
};

template <class T> TRef<IReferenceIndirecte<T>> CreerReferenceIndirecte(T AValeur) {
  return TRef<IReferenceIndirecte<T>>(Nouveau<TReferenceIndirecte<T>>(std::move(AValeur)));
}

} // namespace Quorlin
