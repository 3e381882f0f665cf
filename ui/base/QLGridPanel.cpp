#include "ui/base/QLGridPanel.h"

#include "ui/base/QLFlowPanel.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

// What both panels take of the skin at their creation.
void PreparerPanneau(TCustomPanel* APanneau) {
  InitialiserStyleControle(APanneau, {});
  InitialiserPoliceStandard(APanneau->Font());
  APanneau->SetBevelOuter(bvNone);
  APanneau->SetBevelInner(bvNone);
  APanneau->SetBevelWidth(1);
  APanneau->SetBorderStyle(bsNone);
  APanneau->SetBorderWidth(0);
  APanneau->SetParentFont(false);
  APanneau->SetShowCaption(false);
  APanneau->SetParentColor(true);
}

} // namespace

// ---------------------------------------------------------------------------

TQLCustomFlowPanel::TQLCustomFlowPanel(TComponent* AOwner) : TImplemente<TCustomFlowPanel, ISkinnable>(AOwner) {
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* A) { InitialiserSkinData(A); });
  PreparerPanneau(this);
}

TQLCustomFlowPanel::~TQLCustomFlowPanel() { FQLSkinInformations.reset(); }

void TQLCustomFlowPanel::SetParent(TWinControl* AParent) {
  TImplemente<TCustomFlowPanel, ISkinnable>::SetParent(AParent);
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLCustomFlowPanel::PaintWindow(TCanvas& ACanvas) {
  if (FQLSkinInformations && !FQLSkinInformations->IsInitialized()) FQLSkinInformations->Init();
  TImplemente<TCustomFlowPanel, ISkinnable>::PaintWindow(ACanvas);
}

// ---------------------------------------------------------------------------

TQLCustomGridPanel::TQLCustomGridPanel(TComponent* AOwner) : TImplemente<TCustomGridPanel, ISkinnable>(AOwner) {
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* A) { InitialiserSkinData(A); });
  SetColor(GetCouleurFond());
  PreparerPanneau(this);
}

TQLCustomGridPanel::~TQLCustomGridPanel() { FQLSkinInformations.reset(); }

void TQLCustomGridPanel::SetParent(TWinControl* AParent) {
  TImplemente<TCustomGridPanel, ISkinnable>::SetParent(AParent);
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLCustomGridPanel::PaintWindow(TCanvas& ACanvas) {
  if (FQLSkinInformations && !FQLSkinInformations->IsInitialized()) FQLSkinInformations->Init();
  TImplemente<TCustomGridPanel, ISkinnable>::PaintWindow(ACanvas);
}

void TQLCustomGridPanel::SetDrawBorders(bool A) {
  FDrawBorders = A;
  Invalidate();
}

TSize TQLCustomGridPanel::TailleCellule(const TControlItem& AItem) const {
  TSize t{0, 0};
  const auto& colonnes = ColumnCollection();
  const auto& lignes = RowCollection();
  const int32_t finC = std::min(AItem.Column + AItem.ColumnSpan - 1, int32_t(colonnes.size()) - 1);
  const int32_t finL = std::min(AItem.Row + AItem.RowSpan - 1, int32_t(lignes.size()) - 1);
  for (int32_t i = std::max(0, AItem.Column); i <= finC; ++i) t.cx += colonnes[size_t(i)].Size;
  for (int32_t i = std::max(0, AItem.Row); i <= finL; ++i) t.cy += lignes[size_t(i)].Size;
  return t;
}

TRect TQLCustomGridPanel::RectCellule(const TControlItem* AItem) const {
  if (!AItem) return {};
  const auto& colonnes = ColumnCollection();
  const auto& lignes = RowCollection();
  if (AItem->Column < 0 || AItem->Row < 0 || AItem->Column >= int32_t(colonnes.size()) ||
      AItem->Row >= int32_t(lignes.size()))
    return {};
  if (colonnes[size_t(AItem->Column)].Value == 0 || lignes[size_t(AItem->Row)].Value == 0) return {};
  TRect r = CellRect(AItem->Column, AItem->Row);
  const TSize t = TailleCellule(*AItem);
  r.SetWidth(t.cx);
  r.SetHeight(t.cy);
  if (AItem->Column > 0) r.Offset(-1, 0);
  if (AItem->Row > 0) r.Offset(0, -1);
  return r;
}

void TQLCustomGridPanel::Paint() {
  TImplemente<TCustomGridPanel, ISkinnable>::Paint();
  if (!FDrawBorders) return;
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordure());
  for (const TControlItem& item : ControlCollection()) {
    const TRect r = RectCellule(&item);
    if (!r.IsEmpty()) c.FrameRect(r);
  }
}

} // namespace Quorlin
