// The grid panel bound to the skin, optionally framing its cells.
#pragma once

#include "platform/ihm/Panneaux.h"
#include "ui/base/QLSkinnable.h"

#include <memory>

namespace Quorlin {

class TQLCustomGridPanel : public TImplemente<TCustomGridPanel, ISkinnable> {
  QL_CLASSE(TQLCustomGridPanel, TCustomGridPanel)
public:
  explicit TQLCustomGridPanel(TComponent* AOwner);
  ~TQLCustomGridPanel() override;
  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())
  TQLCustomSkinnable* QLSkinInformations() const { return FQLSkinInformations.get(); }
  void SetParent(TWinControl* AParent) override;

  bool DrawBorders() const { return FDrawBorders; }
  void SetDrawBorders(bool A);
  // The size of the item's cells, its spans included (to the last column
  // or row at most).
  TSize TailleCellule(const TControlItem& AItem) const;
  // The item's cells, moved a pixel up and left past the first column and
  // row so that neighbouring borders overlap; empty for a column or row of
  // value 0.
  TRect RectCellule(const TControlItem* AItem) const;

protected:
  virtual void InitialiserSkinData(TQLSkinData*) {}
  void PaintWindow(TCanvas& ACanvas) override;
  void Paint() override;

private:
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
  bool FDrawBorders = false;
};

// Rows (and columns, unless the panel fills its width: then all but the
// last) sized to the controls they hold, their margins included, a control
// spanning several cells giving what its cells lack to the last of them; the
// panel's client height (and width) becomes their sum.  Nothing for a
// missing or hidden panel.
void AjusterGridPanelAuContenu(TCustomGridPanel* APanneau);

class TQLGridPanel : public TQLCustomGridPanel {
  QL_CLASSE(TQLGridPanel, TQLCustomGridPanel)
public:
  explicit TQLGridPanel(TComponent* AOwner) : TQLCustomGridPanel(AOwner) {}
};

} // namespace Quorlin
