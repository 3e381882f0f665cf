/*
 * Implements a combo box painted by the program and the popup list it opens. The box owns the
 * items and the chosen index; the list receives a copy at each opening, and its own index is a
 * mere highlight until Fermer(true) hands it to Choisir. SetDroppedDown opens the list through
 * AdjustDropDown and installs a mouse hook; Fermer removes the hook, hides the list and then
 * raises the events. Rows and box are drawn by the same DrawItem, the list lending its canvas for
 * its rows. Handlers may destroy the box, so weak pointers are tested between events.
 */
#include "platform/ihm/ListeDeroulante.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TListeComboBox

TListeComboBox::TListeComboBox(TComponent* AOwner, TCustomComboBox* ACombo) : TCustomListBox(AOwner), FCombo(ACombo) {
  SetVisible(false);
  SetTabStop(false);
  // Its lines as high as the box asks.
  SetStyle(lbOwnerDrawFixed);
  // Its edge stands out from the windows it opens over.
  SetEpaisseurCadre(1);
}

void TListeComboBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  TCustomComboBox* combo = FCombo;
  // The callbacks can run after the box is gone, so they hold a weak pointer; both close the list
  // without taking its highlight.
  TPointeurFaible<TCustomComboBox> vivant(combo);
  RendreSurgissanteSansActivation(this, combo, [vivant] {
    if (TCustomComboBox* c = vivant.Get()) c->SetDroppedDown(false);
  });
  SurveillerArrierePlan(this, [vivant] {
    if (TCustomComboBox* c = vivant.Get()) c->SetDroppedDown(false);
  });
}

void TListeComboBox::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  // Lends the list's canvas to the box for one row. It is taken back on an exception too, or the
  // box would go on drawing into the list.
  FCombo->FCanvasItem = Canvas();
  try {
    FCombo->DrawItem(AIndex, ARect, AEtat);
  } catch (...) {
    FCombo->FCanvasItem = nullptr;
    throw;
  }
  FCombo->FCanvasItem = nullptr;
}

void TListeComboBox::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TCustomListBox::MouseMove(AShift, X, Y);
  // The item under the mouse is the one shown selected.
  const int32_t i = ItemAtPos({X, Y});
  // Moves the highlight alone; the box keeps its index until the button is released on an item.
  if (i >= 0 && i != ItemIndex()) SetItemIndex(i);
}

void TListeComboBox::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomListBox::MouseUp(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  const int32_t i = ItemAtPos({X, Y});
  if (i < 0) return;
  SetItemIndex(i);
  // Last on purpose: this runs the box's handlers, which may destroy it and the list it owns. A
  // release off the items has left the list open.
  FCombo->Fermer(true);
}

// ---------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::Destroying() {
  // The hook goes before the base teardown, and the zero keeps a later Fermer from removing it
  // twice.
  if (FCrochet) UnhookWindowsHookEx(FCrochet);
  FCrochet = 0;
  TCustomControl::Destroying();
}

int32_t TCustomComboBox::AddItem(const String& AItem) {
  int32_t i = int32_t(FItems.size());
  // upper_bound places a new item after its equals and relies on FItems being sorted already.
  if (FTrie)
    i = int32_t(std::upper_bound(FItems.begin(), FItems.end(), AItem) - FItems.begin());
  InsertItem(i, AItem);
  return i;
}

void TCustomComboBox::InsertItem(int32_t AIndex, const String& AItem) {
  AIndex = std::clamp<int32_t>(AIndex, 0, Count());
  FItems.insert(FItems.begin() + AIndex, AItem);
  // The selection follows its item: with index 2 selected, inserting at 2 moves it to 3, inserting
  // at 3 leaves it. No selection, -1, is never shifted.
  if (FItemIndex >= AIndex) ++FItemIndex;
  ItemsChanged();
  Invalidate();
}

void TCustomComboBox::DeleteItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
  // Losing the selected item empties the caption without raising OnSelect or OnChange; removing an
  // earlier one shifts the index down.
  if (FItemIndex == AIndex) {
    FItemIndex = -1;
    SetCaption(String());
  } else if (FItemIndex > AIndex) {
    --FItemIndex;
  }
  ItemsChanged();
  Invalidate();
}

// Works from the end, so no remaining item has to move, and DeleteItem clears the selection on the
// way.
void TCustomComboBox::ClearItems() {
  while (Count() > 0) DeleteItem(Count() - 1);
}

void TCustomComboBox::SetItems(const std::vector<String>& AItems) {
  ClearItems();
  for (const String& s : AItems) AddItem(s);
}

int32_t TCustomComboBox::IndexOf(StringView AItem) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == AItem) return int32_t(i);
  return -1;
}

void TCustomComboBox::Retrier() {
  if (!FTrie) return;
  // Sorting moves the items, so the selection is found again by its text. Among duplicates the
  // first is taken, which leaves the caption right.
  const String choisi = FItemIndex >= 0 ? FItems[size_t(FItemIndex)] : String();
  std::stable_sort(FItems.begin(), FItems.end());
  if (FItemIndex >= 0) FItemIndex = IndexOf(choisi);
}

void TCustomComboBox::SetSorted(bool A) {
  FTrie = A;
  Retrier();
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle A) {
  FStyle = A;
  Invalidate();
}

// Common path of selection by code and by the user. An index out of range means no selection and
// an empty caption; the events are raised for the user alone, and when the index really changed.
void TCustomComboBox::Choisir(int32_t AIndex, bool AUtilisateur) {
  if (AIndex < -1 || AIndex >= Count()) AIndex = -1;
  const bool change = AIndex != FItemIndex;
  FItemIndex = AIndex;
  SetCaption(AIndex >= 0 ? FItems[size_t(AIndex)] : String());
  if (FListe && FListe->Visible()) FListe->SetItemIndex(AIndex);
  SelectionChanged();
  Invalidate();
  if (AUtilisateur && change) {
    // OnSelect may destroy the box, so OnChange is looked at only if it is still alive.
    TPointeurFaible<TCustomComboBox> vivant(this);
    if (OnSelect) OnSelect(this);
    if (vivant && OnChange) OnChange(this);
  }
}

void TCustomComboBox::SetItemIndex(int32_t A) { Choisir(A, false); }

int32_t TCustomComboBox::ItemHeight() const {
  // A height set explicitly wins; otherwise it is the font's text height plus two pixels, measured
  // on a temporary canvas.
  if (FHauteurItem > 0) return FHauteurItem;
  TCanvas mesure;
  mesure.SetFont(*Font());
  return mesure.TextHeight(u"0") + 2;
}

int32_t TCustomComboBox::LargeurFleche() const { return GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()); }

TRect TCustomComboBox::RectBoite() const {
  // Inside a two-pixel edge, left of the arrow: a 145 by 21 box with a 17-pixel arrow gives (2, 2,
  // 126, 19). The maxima keep a tiny box from producing an inverted rectangle.
  return Rect(2, 2, std::max(2, Width() - 2 - LargeurFleche()), std::max(2, Height() - 2));
}

// The list's visibility is the open state; no separate flag can disagree with it.
bool TCustomComboBox::DroppedDown() const { return FListe && FListe->Visible(); }

void TCustomComboBox::AdjustDropDown() {
  const int32_t h = ItemHeight();
  // At least one line, even without items; FDropDownCount must be 1 or more, as std::clamp needs
  // ordered bounds.
  int32_t n = std::clamp(Count(), 1, FDropDownCount);
  const int32_t largeur = std::max(Width(), FLargeurDeroulee);
  // The lines and the frame's two pixels.
  const int32_t cadre = 2;
  int32_t hauteur = n * h + cadre;
  const TPoint o = ClientToScreen({0, 0});
  TRect r = Bounds(o.X, o.Y + Height(), largeur, hauteur);
  if (Screen) {
    const TRect zone = Screen->WorkAreaRectDe(Bounds(o.X, o.Y, Width(), Height()));
    // No more lines than the room on the larger side, the others scrolled.
    const int32_t place = std::max(zone.Bottom - (o.Y + Height()), o.Y - zone.Top);
    // With lines of 17, a limit of 8 and plenty of items, the height is 8 * 17 + 2 = 138. A box at
    // 700 to 721 in an area ending at 800 has 79 below and 700 above: all 8 lines stay and the
    // list opens at 562.
    n = std::clamp((place - cadre) / std::max(1, h), 1, n);
    hauteur = n * h + cadre;
    r = Bounds(o.X, o.Y + Height(), largeur, hauteur);
    // Above the box when there is no room below and more above.
    if (r.Bottom > zone.Bottom && o.Y - zone.Top > zone.Bottom - (o.Y + Height())) r = Bounds(o.X, o.Y - hauteur, largeur, hauteur);
    // Kept within the monitor's width.
    if (r.Right > zone.Right) r.Offset(std::max(zone.Left - r.Left, zone.Right - r.Right), 0);
  }
  FRectListe = r;
  FListe->SetItemHeight(h);
  FListe->SetItems(FItems);
  FListe->SetFont(*Font());
  FListe->SetBoundsRect(r);
  FListe->HandleNeeded();
  // Shown without activation, so the focus stays with the box, whose DoExit would close the list.
  ShowWindow(FListe, SW_SHOWNOACTIVATE);
  FListe->SetItemIndex(FItemIndex);
}

void TCustomComboBox::SetDroppedDown(bool A) {
  if (A == DroppedDown()) return;
  if (!A) {
    Fermer(false);
    return;
  }
  // Raised before the items are copied, so a handler can still fill them for this opening.
  if (OnDropDown) OnDropDown(this);
  if (!FListe) FListe = Nouveau<TListeComboBox>(this, this);
  AdjustDropDown();
  // A press anywhere but on the list or on the box closes the list.
  TPointeurFaible<TCustomComboBox> vivant(this);
  FCrochet = SetWindowsHookSouris([vivant](uint32_t AMessage, const TMouseHookStruct& AInfo) {
    TCustomComboBox* c = vivant.Get();
    if (!c || !c->FListe) return false;
    if (AMessage != WM_LBUTTONDOWN && AMessage != WM_RBUTTONDOWN && AMessage != WM_MBUTTONDOWN &&
        AMessage != WM_NCLBUTTONDOWN)
      return false;
    const HWND liste = c->FListe->HandleAllocated() ? c->FListe->Handle() : 0;
    const HWND boite = c->HandleAllocated() ? c->Handle() : 0;
    // Presses on the box are left to its MouseDown, which would otherwise find the list closed and
    // open it again. The null test stops a press without a window from matching a handle of 0.
    if (AInfo.hwnd && (AInfo.hwnd == liste || AInfo.hwnd == boite)) return false;
    // The press that opened the list may reach the new hook as well; it is known by its screen
    // point and forgiven once.
    if (c->FAppuiOuverture && AInfo.pt.X == c->FPointOuverture.X && AInfo.pt.Y == c->FPointOuverture.Y) {
      c->FAppuiOuverture = false;
      return false;
    }
    c->Fermer(false);
    return false;
  });
  Invalidate();
}

void TCustomComboBox::Fermer(bool AAccepter) {
  // Removed before the early return, so no hook outlives a list hidden by other means.
  if (FCrochet) UnhookWindowsHookEx(FCrochet);
  FCrochet = 0;
  if (!DroppedDown()) return;
  // Read before hiding; the list is hidden before Choisir, so handlers see a closed box. An
  // accepted change raises OnSelect, OnChange, then OnCloseUp.
  const int32_t choisi = FListe->ItemIndex();
  if (FListe->HandleAllocated()) ShowWindow(FListe, SW_HIDE);
  FListe->SetVisible(false);
  TPointeurFaible<TCustomComboBox> vivant(this);
  if (AAccepter) Choisir(choisi, true);
  if (vivant && OnCloseUp) OnCloseUp(this);
  if (vivant) Invalidate();
}

void TCustomComboBox::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  // The inherited handling may have consumed the key by setting it to 0.
  if (!AKey) return;
  const bool deroulee = DroppedDown();
  if ((AKey == VK_DOWN || AKey == VK_UP) && AShift.Contient(ssAlt)) {
    SetDroppedDown(!deroulee);
    AKey = 0;
    return;
  }
  switch (AKey) {
    case VK_F1 + 3:  // F4
      SetDroppedDown(!deroulee);
      AKey = 0;
      return;
    case VK_RETURN:
    case VK_ESCAPE:
      // Consumed only while the list is open; otherwise Return and Escape stay in AKey for the
      // caller.
      if (deroulee) {
        Fermer(AKey == VK_RETURN);
        AKey = 0;
      }
      return;
    default: break;
  }
  // Movement starts from the highlight when open, from the selection when closed. From 3 of 10
  // items with a page of 8, VK_NEXT stops at 9 and VK_PRIOR at 0.
  int32_t cible = deroulee ? FListe->ItemIndex() : FItemIndex;
  switch (AKey) {
    case VK_DOWN: cible = std::min(Count() - 1, cible + 1); break;
    case VK_UP: cible = std::max(0, cible - 1); break;
    case VK_HOME: cible = 0; break;
    case VK_END: cible = Count() - 1; break;
    case VK_NEXT: cible = std::min(Count() - 1, cible + FDropDownCount); break;
    case VK_PRIOR: cible = std::max(0, cible - FDropDownCount); break;
    default: return;
  }
  AKey = 0;
  if (Count() == 0) return;
  // Open, this moves the highlight without events; closed, it selects at once and raises them.
  if (deroulee)
    FListe->SetItemIndex(cible);
  else
    Choisir(cible, true);
}

void TCustomComboBox::KeyPress(char16_t& AKey) {
  TCustomControl::KeyPress(AKey);
  if (AKey < 32 || Count() == 0) return;
  // The next item that starts with the letter, case aside.
  auto bas = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  const int32_t depart = DroppedDown() ? FListe->ItemIndex() : FItemIndex;
  for (int32_t k = 1; k <= Count(); ++k) {
    // Starts after the current item and wraps: from 2 among 4 the order is 3, 0, 1, 2, so
    // repeating a letter cycles through its items. Case is ignored for A to Z alone.
    const int32_t i = (std::max(depart, -1) + k) % Count();
    const String& s = FItems[size_t(i)];
    if (!s.empty() && bas(s[0]) == bas(AKey)) {
      if (DroppedDown())
        FListe->SetItemIndex(i);
      else
        Choisir(i, true);
      break;
    }
  }
  AKey = 0;
}

void TCustomComboBox::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !Enabled()) return;
  if (CanFocus() && !Focused()) SetFocus();
  // Noted before opening, in screen coordinates, because the hook installed by SetDroppedDown
  // compares them with its own point.
  FAppuiOuverture = !DroppedDown();
  FPointOuverture = ClientToScreen({X, Y});
  SetDroppedDown(!DroppedDown());
}

void TCustomComboBox::DoExit() {
  Fermer(false);
  TCustomControl::DoExit();
}

void TCustomComboBox::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  TCanvas& c = *CanvasItem();
  const bool choisi = AEtat.Contient(odSelected);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(choisi ? clHighlight : Color());
  // Filled before the index test, so a box without a selection still gets its background.
  c.FillRect(ARect);
  if (AIndex < 0 || AIndex >= Count()) return;
  c.Font()->SetColor(choisi ? clHighlightText : (Enabled() ? Font()->Color() : clGrayText));
  // Set after the colour, which would make the brush solid again.
  c.Brush()->SetStyle(bsClear);
  TRect r = ARect;
  r.Left += 2;
  c.DrawText(FItems[size_t(AIndex)], r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  c.Brush()->SetStyle(bsSolid);
}

void TCustomComboBox::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(ClientRect());
  // The frame.
  c.Pen()->SetColor(clBtnShadow);
  c.Pen()->SetWidth(1);
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(0, 0, Width(), Height());
  // The arrow.
  const int32_t f = LargeurFleche();
  const int32_t cx = Width() - 2 - f / 2, cy = Height() / 2;
  // For a 145 by 21 box and a 17-pixel arrow, d is 3 and the triangle is (132, 9), (138, 9), (135,
  // 12).
  const int32_t d = std::max(2, f / 5);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  c.Pen()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  const TPoint fleche[] = {{cx - d, cy - d / 2}, {cx + d, cy - d / 2}, {cx, cy + d / 2 + 1}};
  c.Polygon(fleche);
  TOwnerDrawState etat{odComboBoxEdit};
  // While the list is open it shows the highlight, so the box is drawn plain.
  if (Focused() && !DroppedDown()) etat.Inclure(odSelected), etat.Inclure(odFocused);
  if (!Enabled()) etat.Inclure(odDisabled);
  c.SetFont(*Font());
  DrawItem(FItemIndex, RectBoite(), etat);
}

} // namespace Quorlin
