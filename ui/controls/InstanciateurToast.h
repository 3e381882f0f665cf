// The console's toast factory: one toast window per control asked for.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/base/I_Toast.h"

namespace Quorlin {

class TInstanciateurToast : public TImplemente<TObjetInterfacable, IInstanciateurToast> {
  QL_CLASSE(TInstanciateurToast, TObjetInterfacable)
public:
  TRef<IToast> CreerToast(TControl* AControle) override;
};

} // namespace Quorlin
