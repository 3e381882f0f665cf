#include "platform/ihm/BarreOutils.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent) {
  TGraphicControl::SetParent(AParent);
  if (TToolBar* b = ToolBar()) b->PlacerBoutons();
}

void TToolButton::SetDown(bool A) {
  FDown = A;
  Invalidate();
}

void TToolButton::SetEnabled(bool A) {
  TGraphicControl::SetEnabled(A);
  Invalidate();
}

void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  if (TToolBar* b = ToolBar()) b->PlacerBoutons();
}

void TToolButton::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft && Enabled()) {
    FAppui = true;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  const bool appui = FAppui;
  FAppui = false;
  Invalidate();
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  (void)appui;
}

void TToolButton::MouseEnter() {
  TGraphicControl::MouseEnter();
  FSurvol = true;
  Invalidate();
}

void TToolButton::MouseLeave() {
  TGraphicControl::MouseLeave();
  FSurvol = false;
  FAppui = false;
  Invalidate();
}

// ---------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

int32_t TToolBar::ButtonCount() const {
  int32_t n = 0;
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
  return n;
}

TToolButton* TToolBar::Buttons(int32_t AIndex) const {
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && AIndex-- == 0) return b;
  return nullptr;
}

void TToolBar::SetButtonWidth(int32_t A) {
  FLargeurBouton = std::max(1, A);
  PlacerBoutons();
}

void TToolBar::SetTransparent(bool A) {
  FTransparent = A;
  Invalidate();
}

void TToolBar::PlacerBoutons() {
  TCanvas c;
  c.SetFont(*Font());
  int32_t x = 0;
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    const int32_t w = std::max(FLargeurBouton, c.TextWidth(b->Caption()) + 16);
    b->SetBounds(x, 0, w, Height());
    x += w;
  }
  Invalidate();
}

void TToolBar::Resize() {
  TCustomControl::Resize();
  PlacerBoutons();
}

bool TToolBar::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) { return false; }

bool TToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TToolBar::CustomDrawButton(TToolButton*, TCustomDrawState, TCustomDrawStage, TTBCustomDrawFlags&) {
  return true;
}

TCustomDrawState TToolBar::EtatBouton(const TToolButton* AButton) const {
  TCustomDrawState e;
  if (AButton->Hot()) e.Inclure(cdsHot);
  if (AButton->Pressed() || AButton->Down()) e.Inclure(cdsSelected);
  if (AButton->Down()) e.Inclure(cdsChecked);
  if (!AButton->Enabled()) {
    e.Inclure(cdsDisabled);
    e.Inclure(cdsGrayed);
  }
  return e;
}

void TToolBar::DessinerBouton(TToolButton* AButton, TCustomDrawState AState, TTBCustomDrawFlags AFlags,
                              bool AApresPersonnalisation) {
  if (AApresPersonnalisation) return;
  TCanvas& c = *Canvas();
  TRect r = AButton->BoundsRect();
  if (AState.Contient(cdsSelected) || AState.Contient(cdsHot)) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(AState.Contient(cdsSelected) ? clBtnShadow : clBtnHighlight);
    c.FillRect(r);
  }
  if (AState.Contient(cdsSelected) && !AFlags.Contient(tbNoOffset)) r.Offset(1, 1);
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(AState.Contient(cdsDisabled) ? clGrayText : Font()->Color());
  c.DrawText(AButton->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.Brush()->SetStyle(bsSolid);
}

void TToolBar::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  const TRect tout = ClientRect();
  bool defaut = true;
  if (IsCustomDrawn(dtControl, cdPrePaint)) defaut = CustomDraw(tout, cdPrePaint);
  if (defaut && !FTransparent) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(tout);
  }
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    TToolButton* b = Buttons(i);
    if (!b->Visible()) continue;
    const TCustomDrawState etat = EtatBouton(b);
    TTBCustomDrawFlags drapeaux;
    bool personnalise = false;
    if (IsCustomDrawn(dtItem, cdPrePaint)) {
      c.SetFont(*Font());
      if (!CustomDrawButton(b, etat, cdPrePaint, drapeaux)) continue;
      personnalise = true;
    }
    c.SetFont(*Font());
    DessinerBouton(b, etat, drapeaux, personnalise);
  }
}

} // namespace Quorlin
