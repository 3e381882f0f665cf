// The global event bus: a first failing subscriber stops a global
// notification and its exception reaches the code that raised it.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "serialisation/I_GestionGlobaleEvenements.h"

#include <memory>

namespace Quorlin {

class TGestionGlobaleEvenements : public TImplemente<TObjetInterfacable, IGestionGlobaleEvenements> {
  QL_CLASSE(TGestionGlobaleEvenements, TObjetInterfacable)
public:
  TGestionGlobaleEvenements();
  ~TGestionGlobaleEvenements() override;

  TGestionnaireInvocateursMultiples* GetGestionnaire() override { return FGestionnaire.get(); }

private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FGestionnaire;
};

} // namespace Quorlin
