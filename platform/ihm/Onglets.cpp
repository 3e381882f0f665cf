/*
 * A page control keeps its pages in tab order as bare pointers, and each page points back to its
 * control; SetPageControl, RetirerPage and the two destructors keep both sides in step.
 * SetActivePage does the switching: it hides the old page, shows the new one and realigns, without
 * raising any event. OnChange comes from the callers that need it, a click on a tab or the hiding
 * of the active tab. Painting and hit testing both take their geometry from TabRect.
 */
#include "platform/ihm/Onglets.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // Fills the area left under the tabs, and stays hidden until SetActivePage shows it.
  SetAlign(alClient);
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RetirerPage(this);
}

void TTabSheet::SetPageControl(TPageControl* A) {
  if (A == FPageControl) return;
  if (FPageControl) FPageControl->RetirerPage(this);
  // Set before InsererPage, which may activate the page: SetActivePage refuses a page whose
  // control is not itself.
  FPageControl = A;
  SetParent(A);
  if (A) A->InsererPage(this);
}

int32_t TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  for (int32_t i = 0; i < FPageControl->PageCount(); ++i)
    if (FPageControl->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetTabVisible(bool A) {
  FTabVisible = A;
  if (!FPageControl) return;
  // A page is shown only under its tab: hiding the tab of the page shown
  // shows the next page that has one (the one before when none follows).
  if (!A && FPageControl->ActivePage() == this) FPageControl->ActiverVoisine(this);
  FPageControl->Invalidate();
}

// The caption sets the tab's width and so shifts the tabs after it: the whole control is
// repainted.
void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (FPageControl) FPageControl->Invalidate();
}

// ---------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // A page destroyed or moved later would otherwise call RetirerPage on a control that is gone.
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

// A page becomes active on arrival when none is, without OnChange.
void TPageControl::InsererPage(TTabSheet* APage) {
  FPages.push_back(APage);
  if (!FActive) SetActivePage(APage);
  Invalidate();
}

void TPageControl::RetirerPage(TTabSheet* APage) {
  auto it = std::find(FPages.begin(), FPages.end(), APage);
  if (it == FPages.end()) return;
  const size_t i = size_t(it - FPages.begin());
  FPages.erase(it);
  if (FActive == APage) {
    // Cleared first, so that SetActivePage makes no call on the leaving page, which may be in its
    // destructor. The page that takes its place follows: of three, removing index 1 activates the
    // old index 2, and removing index 2 activates index 1.
    FActive = nullptr;
    if (!FPages.empty()) SetActivePage(FPages[std::min(i, FPages.size() - 1)]);
  }
  Invalidate();
}

// A null page is accepted and leaves no page shown.
void TPageControl::SetActivePage(TTabSheet* A) {
  if (A && A->PageControl() != this) return;
  if (A == FActive) return;
  if (FActive) FActive->SetVisible(false);
  FActive = A;
  if (A) {
    A->SetVisible(true);
    A->BringToFront();
  }
  Realign();
  Invalidate();
}

void TPageControl::ActiverVoisine(TTabSheet* APage) {
  const auto it = std::find(FPages.begin(), FPages.end(), APage);
  if (it == FPages.end()) return;
  const auto visible = [](const TTabSheet* P) { return P->TabVisible(); };
  auto voisine = std::find_if(it + 1, FPages.end(), visible);
  if (voisine == FPages.end()) {
    // The reverse search starts just before APage and goes back to the nearest tab that shows.
    // base() points one past the element found, hence the - 1.
    const auto avant = std::find_if(std::make_reverse_iterator(it), FPages.rend(), visible);
    if (avant == FPages.rend()) return;
    voisine = avant.base() - 1;
  }
  SetActivePage(*voisine);
  Change();
}

int32_t TPageControl::ActivePageIndex() const { return FActive ? FActive->PageIndex() : -1; }

// An index out of range leaves no page active.
void TPageControl::SetActivePageIndex(int32_t A) {
  SetActivePage(A >= 0 && A < PageCount() ? FPages[size_t(A)] : nullptr);
}

void TPageControl::SetTabHeight(int32_t A) {
  FTabHeight = std::max(0, A);
  Realign();
  Invalidate();
}

// Measured on a canvas of its own, so it can be asked outside painting. A text 15 pixels high
// gives 21 at 96 dpi.
int32_t TPageControl::HauteurOnglets() const {
  if (FTabHeight > 0) return FTabHeight;
  TCanvas c;
  c.SetFont(*Font());
  return c.TextHeight(u"0") + MulDiv(6, CurrentPPI(), 96);
}

// Hidden tabs take no width. At 96 dpi, captions 30 and 40 pixels wide give tabs from 2 to 48 and
// from 48 to 104.
TRect TPageControl::TabRect(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= PageCount() || !FPages[size_t(AIndex)]->TabVisible()) return {};
  TCanvas c;
  c.SetFont(*Font());
  const int32_t h = HauteurOnglets();
  int32_t x = 2;
  for (int32_t i = 0; i < PageCount(); ++i) {
    const TTabSheet* p = FPages[size_t(i)];
    if (!p->TabVisible()) continue;
    // Eight pixels each side of the caption at 96 dpi.
    const int32_t w = c.TextWidth(p->Caption()) + MulDiv(16, CurrentPPI(), 96);
    if (i == AIndex) return Rect(x, 0, x + w, h);
    x += w;
  }
  return {};
}

int32_t TPageControl::IndexOfTabAt(int32_t X, int32_t Y) const {
  for (int32_t i = 0; i < PageCount(); ++i)
    if (TabRect(i).Contains({X, Y})) return i;
  return -1;
}

void TPageControl::AdjustClientRect(TRect& ARect) const {
  TCustomControl::AdjustClientRect(ARect);
  // The tabs, then a one-pixel frame around the pages.
  ARect.Top += HauteurOnglets() + 1;
  ARect.Left += 1;
  ARect.Right -= 1;
  ARect.Bottom -= 1;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

void TPageControl::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  const int32_t i = IndexOfTabAt(X, Y);
  if (i < 0 || FPages[size_t(i)] == FActive) return;
  // OnChanging can refuse by clearing this; with no handler the change goes ahead. OnChange
  // follows once the new page is active.
  bool permis = true;
  if (OnChanging) OnChanging(this, permis);
  if (!permis) return;
  SetActivePage(FPages[size_t(i)]);
  Change();
}

void TPageControl::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(ClientRect());
  const int32_t h = HauteurOnglets();
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(clBtnShadow);
  c.Brush()->SetStyle(bsClear);
  // Drawn before the tabs, so that the active one can go over its top line.
  c.Rectangle(0, h, Width(), Height());
  for (int32_t i = 0; i < PageCount(); ++i) {
    TRect r = TabRect(i);
    if (r.IsEmpty()) continue;
    const bool active = FPages[size_t(i)] == FActive;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(active ? clWindow : Color());
    if (!active) r.Top += MulDiv(2, CurrentPPI(), 96);
    // The active tab reaches one pixel lower, onto the frame, while the others start a little
    // lower, so it stands out.
    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom + (active ? 1 : 0));
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    c.DrawText(FPages[size_t(i)]->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  c.Brush()->SetStyle(bsSolid);
}

} // namespace Quorlin
