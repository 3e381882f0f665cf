// The page control: a row of tabs along its top edge, one page below them
// for each tab, the page of the selected tab shown.  It draws itself.
#pragma once

#include "platform/ihm/Control.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TPageControl;

// A page of a page control: its caption is its tab's.
class TTabSheet : public TWinControl {
  QL_CLASSE(TTabSheet, TWinControl)
public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* A);
  int32_t PageIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool A);

protected:
  void TextChanged() override;

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TObjet* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
  QL_CLASSE(TPageControl, TCustomControl)
public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int32_t PageCount() const { return int32_t(FPages.size()); }
  TTabSheet* Pages(int32_t AIndex) const { return FPages.at(size_t(AIndex)); }
  TTabSheet* ActivePage() const { return FActive; }
  void SetActivePage(TTabSheet* A);
  int32_t ActivePageIndex() const;
  void SetActivePageIndex(int32_t A);
  // The tabs' height; 0: from the font.
  int32_t TabHeight() const { return FTabHeight; }
  void SetTabHeight(int32_t A);
  // The height the tabs take now.
  int32_t HauteurOnglets() const;
  // The tab of a page in the control's coordinates; empty for a hidden tab.
  TRect TabRect(int32_t AIndex) const;
  // The page of the tab at a point; -1 when none.
  int32_t IndexOfTabAt(int32_t X, int32_t Y) const;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

protected:
  friend class TTabSheet;
  void InsererPage(TTabSheet* APage);
  void RetirerPage(TTabSheet* APage);
  // The page next to APage whose tab shows made the active one.
  void ActiverVoisine(TTabSheet* APage);
  void AdjustClientRect(TRect& ARect) const override;
  void Paint() override;
  virtual void Change();

private:
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActive = nullptr;
  int32_t FTabHeight = 0;
};

} // namespace Quorlin
