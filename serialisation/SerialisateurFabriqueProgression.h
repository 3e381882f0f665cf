// A progress factory passed to a remote method: the peer gets a factory over
// the asynchronous interface, whose calls come back to the caller's display.
#pragma once

#include "serialisation/SerialisateurParametreCallback.h"

namespace Quorlin {

class TConvertisseurFabriqueProgression : public TImplemente<TObjetInterfacable, IConvertisseurInterfaceAsync> {
  QL_CLASSE(TConvertisseurFabriqueProgression, TObjetInterfacable)
public:
  TGUID GetGuidInterface() override;
  // Raise EInvalidCast for a value of another interface.
  TRef<IInterface> ConvertirVersAsync(IInterface* AValeur) override;
  TRef<IInterface> ConvertirDepuisAsync(IInterface* AValeur) override;
};

class TSerialisateurFabriqueProgression : public TSerialisateurParametreCallback {
  QL_OBJET_SERIALISABLE(TSerialisateurFabriqueProgression, TSerialisateurParametreCallback)
public:
  using TSerialisateurParametreCallback::TSerialisateurParametreCallback;
  TRef<IConvertisseurInterfaceAsync> GetConvertisseur() override;
};

} // namespace Quorlin
