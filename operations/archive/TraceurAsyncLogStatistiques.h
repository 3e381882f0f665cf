// An asynchronous tracer whose previous daily file takes part in the daily
// transfer of log statistics.
#pragma once

#include "foundation/TraceurAsync.h"
#include "operations/archive/FournisseurLogStatistiques.h"

namespace Quorlin {

class TFournisseurTraceurAsync;

class TTraceurAsyncLogStatistiques : public TTraceurAsync {
  QL_CLASSE(TTraceurAsyncLogStatistiques, TTraceurAsync)
public:
  // Registers its provider in AListe (when given) until it is destroyed.
  TTraceurAsyncLogStatistiques(const String& ADossier, int32_t ANbFichiersMax, IListeFournisseurLogStatistiques* AListe,
                               const String& ANomFournisseur, TypeOptionsTraceurAsync AOptions = {});
  ~TTraceurAsyncLogStatistiques() override;

  // The provider the list holds: the previous file, whatever the day delta.
  TRef<IFournisseurLogStatistiques> Fournisseur() const;

private:
  TRef<IListeFournisseurLogStatistiques> FListe;
  TRef<TFournisseurTraceurAsync> FFournisseur;
};

} // namespace Quorlin
