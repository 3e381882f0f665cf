/*
 * Pops up a list window without activating it, and turns Enter or a double click into a posted
 * call to Valider. Both ways in go through PosterValidation, so Valider runs from the thread's
 * loop, after the input handler has returned.
 */
#include "ui/base/QLSuggestListBox.h"

#include "platform/boucle/Boucle.h"

namespace Quorlin {

TSuggestListBox::TSuggestListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  // The platform's plain look.
  SetStyleElements({});
  SetVisible(false);
}

void TSuggestListBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  // The callback outlives this call, so it holds a weak reference: once the list is gone, Get
  // gives null and nothing is hidden.
  TPointeurFaible<TSuggestListBox> moi(this);
  RendreSurgissanteSansActivation(this, dynamic_cast<TWinControl*>(Owner()), [moi] {
    if (TSuggestListBox* l = moi.Get()) l->Masquer();
  });
}

void TSuggestListBox::Masquer() {
  if (HandleAllocated() && Visible()) ShowWindow(this, SW_HIDE);
}

void TSuggestListBox::AfficherSansActiver() {
  HandleNeeded();
  ShowWindow(this, SW_SHOWNOACTIVATE);
}

void TSuggestListBox::PosterValidation() {
  TPointeurFaible<TSuggestListBox> moi(this);
  TBoucle::DuThread().Poster([moi] {
    if (TSuggestListBox* l = moi.Get()) l->Valider();
  });
}

void TSuggestListBox::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The base comes first and may change AKey, which is tested afterwards.
  TCustomListBox::KeyDown(AKey, AShift);
  if (AKey == VK_RETURN) PosterValidation();
}

void TSuggestListBox::DblClick() {
  TCustomListBox::DblClick();
  PosterValidation();
}

void TSuggestListBox::Paint() {
  TCustomListBox::Paint();
  // The window's one-pixel border.
  Canvas()->Brush()->SetColor(clWindowFrame);
  Canvas()->FrameRect(ClientRect());
}

} // namespace Quorlin
