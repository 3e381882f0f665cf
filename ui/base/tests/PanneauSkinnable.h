// A skinnable container as the skinned panels and forms are: one binding,
// freed with the control, and a record of the skins it was told about.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/base/QLSkinnable.h"

#include <memory>
#include <vector>

namespace QuorlinTest {

class TPanneauSkinnable : public Quorlin::TImplemente<Quorlin::TCustomControl, Quorlin::ISkinnable> {
public:
  explicit TPanneauSkinnable(Quorlin::TComponent* AOwner)
      : TImplemente(AOwner), FLiaison(std::make_unique<Quorlin::TQLCustomSkinnable>(this)) {
    FLiaison->SetOnInitialiseSkinData([this](Quorlin::TQLSkinData* A) { Recus.push_back(A); });
  }
  ~TPanneauSkinnable() override { FLiaison.reset(); }
  QL_SKINNABLE_PAR_DELEGATION(FLiaison.get())

  Quorlin::TQLCustomSkinnable* Liaison() { return FLiaison.get(); }
  std::vector<Quorlin::TQLSkinData*> Recus;

private:
  std::unique_ptr<Quorlin::TQLCustomSkinnable> FLiaison;
};

} // namespace QuorlinTest
