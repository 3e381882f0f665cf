// The console's drop-down lists: a fixed box height and the bold input
// font, a list of 30 visible items by default that widens itself to its
// widest item (never past two thirds of the monitor unless the width is
// measured by the caller), an italic grey default text while nothing is
// selected, owner-draw events for the closed box and the list, and a hint
// that shows the full text when the box cuts it.
#pragma once

#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/ListeDeroulante.h"

#include <functional>

namespace Quorlin {

using TQLDrawItem = std::function<void(TWinControl* AControl, TCanvas* ACnvs, int32_t AIndex, int32_t AItemWidth,
                                       int32_t AItemHeight, const TRect& ATxtRect, TOwnerDrawState AState)>;
using TQLCalcItemWidth = std::function<int32_t(TWinControl* AControl, TCanvas* ACnvs, int32_t AIndex)>;

class TQLCustomComboBox : public TCustomComboBox {
  QL_CLASSE(TQLCustomComboBox, TCustomComboBox)
public:
  explicit TQLCustomComboBox(TComponent* AOwner);

  const String& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const String& AText);
  // Whether the default text shows now: nothing selected, the list
  // closed, no edit part.
  bool DefaultTextAffiche() const;
  // The drop-down width wanted: the widest item (capped at two thirds of
  // the monitor unless measured by OnCalcItemWidth), plus a scroll bar and
  // 10 pixels.
  int32_t GetLargeurIdeale();
  // Selects the item of that text; its index, -1 when absent.
  int32_t SelectionnerTexte(const String& AText);
  bool FocaliserSaisieSiPossible();
  // The rectangle of the item last drawn in the closed box.
  TRect RectBoiteFermee() const { return FRectBoiteFermee; }

  TQLDrawItem OnComboBoxDrawItem;
  TQLDrawItem OnClosedBoxDrawItem;
  TQLCalcItemWidth OnCalcItemWidth;

  void HintShow(THintInfo& AInfo) override;
  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void CreateWnd() override;
  // Greyed with the other greyed fields while it is disabled.
  void EnabledChanged() override;
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override;
  void AdjustDropDown() override;
  void ItemsChanged() override;
  void SelectionChanged() override;
  void Paint() override;

private:
  int32_t FHauteurEdition = 20;
  bool FLargeurARecalculer = true;
  String FDefaultText;
  TRect FRectBoiteFermee;
  bool FConstruit = false;
};

class TQLComboBox : public TQLCustomComboBox {
  QL_CLASSE(TQLComboBox, TQLCustomComboBox)
public:
  explicit TQLComboBox(TComponent* AOwner) : TQLCustomComboBox(AOwner) {}
};

} // namespace Quorlin
