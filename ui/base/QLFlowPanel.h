// The flow panel bound to the skin.
#pragma once

#include "platform/ihm/Panneaux.h"
#include "ui/base/QLSkinnable.h"

#include <memory>

namespace Quorlin {

class TQLCustomFlowPanel : public TImplemente<TCustomFlowPanel, ISkinnable> {
  QL_CLASSE(TQLCustomFlowPanel, TCustomFlowPanel)
public:
  explicit TQLCustomFlowPanel(TComponent* AOwner);
  ~TQLCustomFlowPanel() override;
  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())
  TQLCustomSkinnable* QLSkinInformations() const { return FQLSkinInformations.get(); }
  void SetParent(TWinControl* AParent) override;

protected:
  virtual void InitialiserSkinData(TQLSkinData*) {}
  // The first painting binds the skin when nothing did before.
  void PaintWindow(TCanvas& ACanvas) override;

private:
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
};

class TQLFlowPanel : public TQLCustomFlowPanel {
  QL_CLASSE(TQLFlowPanel, TQLCustomFlowPanel)
public:
  explicit TQLFlowPanel(TComponent* AOwner) : TQLCustomFlowPanel(AOwner) {}
};

} // namespace Quorlin
