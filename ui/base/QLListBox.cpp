/*
 * Provides a skinned list box and the pop-up list that combo boxes share through a linker.
 * Derouler fills the list, computes its screen rectangle in FRectListe, shows it and takes the
 * focus; Masquer gives the focus back to the host and hides it. Enter or a click on an item goes
 * through Accepter, which hides first and then reports the choice. Losing the focus posts a
 * deferred close, unless the mouse is over the combo box rectangle the host supplied. Event
 * handlers may free the list, so the paths that go on after calling them hold a weak pointer.
 */
#include "ui/base/QLListBox.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TQLListBox

TQLListBox::TQLListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  InitialiserStyleControle(this, TStyleElements{seBorder});
  InitialiserPoliceGras(Font(), clWindowText);
  SetColor(GetCouleurFondSaisie(false));
}

bool TQLListBox::DonnerFocus() { return DonnerFocusSiPossible(this); }

// ---------------------------------------------------------------------------
// TAutoCloseListBox

TAutoCloseListBox::TAutoCloseListBox(TComponent* AOwner) : TQLListBox(AOwner) {
  SetVisible(false);
  TControlStyle style = ControlStyle();
  style.Inclure(csCaptureMouse);
  style.Inclure(csClickEvents);
  SetControlStyle(style);
  SetStyle(lbOwnerDrawFixed);
  FDropDownCount = 8;
}

TAutoCloseListBox::~TAutoCloseListBox() = default;

void TAutoCloseListBox::CreateWnd() {
  TQLListBox::CreateWnd();
  // A pop-up of the host's window, above the others.
  RendreSurgissante(this, Parent());
  // The watcher may call after the list is gone, so it holds a weak pointer rather than this.
  TPointeurFaible<TAutoCloseListBox> moi(this);
  SurveillerArrierePlan(this, [moi] {
    TAutoCloseListBox* l = moi.Get();
    if (l && l->Visible()) l->Masquer();
  });
}

void TAutoCloseListBox::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  if (FOnDrawItem) FOnDrawItem(this, AIndex, ARect, AEtat);
  else TQLListBox::DrawItem(AIndex, ARect, AEtat);
}

int32_t TAutoCloseListBox::LargeurContenu() {
  TCanvas& c = *Canvas();
  // Measures with the font currently on the canvas, so Derouler sets that font first. An empty
  // list is five line heights wide. Otherwise it is the widest item, a scroll bar if there are
  // more items than rows shown, and one line height as margin: 120 + 17 + 16 = 153.
  if (Count() == 0) return 5 * c.TextHeight(u"0");
  int32_t w = 0;
  for (const String& s : Items()) w = std::max(w, c.TextWidth(s));
  if (Count() > FDropDownCount) w += GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI());
  return w + c.TextHeight(u"0");
}

void TAutoCloseListBox::Derouler(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth,
                                 int32_t ARefHeight, int32_t AItemIndex) {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  const int32_t d = ValeurPourDPI(4, CurrentPPI());
  const int32_t h = c.TextHeight(u"0");
  SetItems(AItems);

  const TPoint origine = Parent() ? Parent()->ClientToScreen(APos) : APos;
  FRectListe.Left = origine.X;
  FRectListe.Top = origine.Y;
  FRectListe.Right = FRectListe.Left + std::max(LargeurContenu(), ARefWidth);

  const int32_t n = std::min(Count(), FDropDownCount);
  // One row is a line plus the padding d, and one more d is added for the whole list. At 96 dpi
  // with a 15 pixel line and 8 rows: 4 + (4 + 15) * 8 = 156.
  int32_t m = d + (d + h) * n;
  int32_t b = FRectListe.Top + ARefHeight + 1;
  if (Screen) {
    // The work area of the monitor nearest to the host's window.
    TRect fenetre;
    if (Parent()) {
      const TPoint o = Parent()->ClientToScreen({0, 0});
      fenetre = Rect(o.X, o.Y, o.X + Parent()->Width(), o.Y + Parent()->Height());
    } else {
      fenetre = FRectListe;
    }
    const TRect zone = Screen->WorkAreaRectDe(fenetre);
    // Below is preferred; when the list does not fit there, the side with more room wins. With a
    // work area from 0 to 600, a combo box at 500 that is 21 high and a list of 156, b is 522 and
    // 78 pixels remain below, so the list goes above, from 344 to 500.
    if (b + m > zone.Bottom) {
      m = std::min(m, std::max(b - zone.Top, zone.Bottom - b));
      if (zone.Bottom - b < b - zone.Top) {
        // Above, the room ends at the combo box's top edge: cut to it, so
        // that the list does not run past the top of the work area.
        m = std::min(m, FRectListe.Top - zone.Top);
        b = FRectListe.Top - m;
      }
    }
  }
  FRectListe.Top = b;
  FRectListe.Bottom = b + m;

  // FRectListe must be complete before the list becomes visible, because from then on SetBounds
  // uses that rectangle and ignores its arguments.
  SetItemHeight(d + h);
  SetVisible(true);
  MontrerAuPremierPlan(this, FRectListe);
  SetItemIndex(AItemIndex);
  DonnerFocus();
}

void TAutoCloseListBox::Masquer() {
  // Emptied before the focus moves: DoExit may run during that move, and must not take this
  // closing for a press on the combo box. A list already closed leaves the focus where it is.
  FRectCombo = TRect();
  if (Visible()) DonnerFocusSiPossible(Parent());
  if (HandleAllocated()) ShowWindow(this, SW_HIDE);
  else SetVisible(false);
  if (FOnHide) FOnHide(this);
}

void TAutoCloseListBox::Accepter() {
  // The FOnHide handler run by Masquer may free the list, in which case the acceptance is not
  // reported. The host sees the list hidden before it hears of the choice.
  TPointeurFaible<TAutoCloseListBox> vivant(this);
  Masquer();
  if (vivant && FOnCloseAccept) FOnCloseAccept(this);
}

void TAutoCloseListBox::Deplacer(bool ABas) { SetItemIndex(ABas ? ItemIndex() + 1 : ItemIndex() - 1); }

void TAutoCloseListBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Nothing else moves or resizes the open list.
  if (Visible()) TQLListBox::SetBounds(FRectListe.Left, FRectListe.Top, FRectListe.Width(), FRectListe.Height());
  else TQLListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TAutoCloseListBox::SetVisible(bool A) {
  TQLListBox::SetVisible(A);
  // Forgets the hover, so that the next opening draws no frame at the old mouse position until the
  // mouse moves.
  if (!A) FSurvol = false;
  if (Visible()) FPremierVisible = TopIndex();
}

void TAutoCloseListBox::Defilement() {
  TQLListBox::Defilement();
  if (Visible()) FPremierVisible = TopIndex();
}

void TAutoCloseListBox::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TQLListBox::KeyUp(AKey, AShift);
  if (!Visible()) return;
  if (AKey == VK_RETURN) {
    // The key is marked as handled before closing, since closing runs the host's handlers.
    AKey = 0;
    Accepter();
  } else if (AKey == VK_ESCAPE) {
    AKey = 0;
    Masquer();
  }
}

void TAutoCloseListBox::MouseDownNonClient(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLListBox::MouseDownNonClient(AButton, AShift, X, Y);
  // Remembers a press on the scroll bar, so that releasing the button over an item afterwards does
  // not accept it. The mark stays until the left button is pressed on the items.
  if (Visible() && AButton == mbLeft) FClicNonClient = true;
}

void TAutoCloseListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // A press at or beyond the client width while the scroll bar shows belongs to the bar, so it
  // does not clear the mark.
  const bool client = !(BarreVerticaleVisible() && X >= ClientWidth());
  TQLListBox::MouseDown(AButton, AShift, X, Y);
  if (client && Visible() && AButton == mbLeft) FClicNonClient = false;
}

void TAutoCloseListBox::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TPointeurFaible<TAutoCloseListBox> vivant(this);
  TQLListBox::MouseUp(AButton, AShift, X, Y);
  if (!vivant || !Visible() || AButton != mbLeft || FClicNonClient) return;
  // FOnHide is raised twice, by Accepter and then by Masquer.
  Accepter();
  if (vivant) Masquer();
}

void TAutoCloseListBox::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TQLListBox::MouseMove(AShift, X, Y);
  if (!Visible()) return;
  FSurvol = true;
  FPointSurvol = {X, Y};
  Invalidate();
}

void TAutoCloseListBox::Paint() {
  TQLListBox::Paint();
  if (FSurvol) DessinerCadresSurvol(*Canvas(), FPointSurvol);
}

void TAutoCloseListBox::DessinerCadresSurvol(TCanvas& ACanvas, TPoint APoint) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(GetCouleurFondSaisie(false));
  // Painting the background colour over each frame wipes the blue one left on the item hovered
  // before. The loop stops at the first item that starts below the list.
  for (int32_t i = FPremierVisible; i < Count(); ++i) {
    const TRect r = ItemRect(i);
    if (r.Top > Height()) break;
    ACanvas.FrameRect(r);
  }
  const int32_t sous = ItemAtPos(APoint);
  if (sous < 0) return;
  ACanvas.Brush()->SetColor(RGB(0x01, 0x75, 0xE4));
  ACanvas.FrameRect(ItemRect(sous));
}

void TAutoCloseListBox::DoExit() {
  TQLListBox::DoExit();
  if (!Visible()) return;
  // The focus may still be on this very window, and then nothing was left.
  if (HandleAllocated() && GetFocus() == Handle()) return;
  // A press on the combo box that opened the list leaves the decision to
  // the combo box: the host takes the focus back and the list stays.
  if (Parent() && FRectCombo.Contains(Parent()->ScreenToClient(GetCursorPos()))) {
    DonnerFocusSiPossible(Parent());
    return;
  }
  PosterMessage(WM_QL_FERMETURE_DIFFEREE);
}

void TAutoCloseListBox::PosterMessage(uint32_t AMessage) {
  // The list can be freed before the loop gets to the message, which is then dropped.
  TPointeurFaible<TAutoCloseListBox> moi(this);
  TBoucle::DuThread().Poster([moi, AMessage] {
    if (TAutoCloseListBox* l = moi.Get()) l->MessagePrive(AMessage);
  });
}

void TAutoCloseListBox::MessagePrive(uint32_t AMessage) {
  // The list may have been closed since the message was posted; testing Visible avoids raising
  // FOnHide once more.
  if (AMessage == WM_QL_FERMETURE_DIFFEREE && Visible()) Masquer();
}

// ---------------------------------------------------------------------------
// TAutoCloseListBoxAbstractLinker

TAutoCloseListBoxAbstractLinker::TAutoCloseListBoxAbstractLinker(TWinControl* AOwner) {
  FListBox = Nouveau<TAutoCloseListBox>(AOwner);
  // FListBox serves the calls; this weak pointer tells the destructor whether the host has already
  // freed the list.
  FVieListe = FListBox;
  FListBox->SetParent(AOwner);
}

TAutoCloseListBoxAbstractLinker* TAutoCloseListBoxAbstractLinker::CreateControl(TWinControl* AOwner) {
  return Nouveau<TAutoCloseListBoxAbstractLinker>(AOwner);
}

TAutoCloseListBoxAbstractLinker::~TAutoCloseListBoxAbstractLinker() {
  // The host frees the list first when it goes before the linker.
  delete FVieListe.Get();
}

// The accessors below go straight through FListBox, so they may be called only while the host's
// list exists.
TNotifyEvent TAutoCloseListBoxAbstractLinker::GetOnCloseAccept() { return FListBox->FOnCloseAccept; }
void TAutoCloseListBoxAbstractLinker::SetOnCloseAccept(TNotifyEvent A) { FListBox->FOnCloseAccept = std::move(A); }
TNotifyEvent TAutoCloseListBoxAbstractLinker::GetOnHide() { return FListBox->FOnHide; }
void TAutoCloseListBoxAbstractLinker::SetOnHide(TNotifyEvent A) { FListBox->FOnHide = std::move(A); }
TAbstractAutoCloseListBox::TDrawItemEvent TAutoCloseListBoxAbstractLinker::GetOnDrawItem() {
  return FListBox->FOnDrawItem;
}
void TAutoCloseListBoxAbstractLinker::SetOnDrawItem(TDrawItemEvent A) { FListBox->FOnDrawItem = std::move(A); }
int32_t TAutoCloseListBoxAbstractLinker::GetItemIndex() { return FListBox->ItemIndex(); }
void TAutoCloseListBoxAbstractLinker::SetItemIndex(int32_t A) { FListBox->SetItemIndex(A); }
TFont* TAutoCloseListBoxAbstractLinker::GetFont() { return FListBox->Font(); }
TCanvas* TAutoCloseListBoxAbstractLinker::GetCanvas() { return FListBox->Canvas(); }
void TAutoCloseListBoxAbstractLinker::SetDropDownCount(int32_t A) { FListBox->FDropDownCount = A; }
// Merely stored: an open list takes it at its next SetBounds, and Derouler computes it anew.
void TAutoCloseListBoxAbstractLinker::SetBoundsRect(const TRect& A) { FListBox->FRectListe = A; }
// Expected in the host's client coordinates, which DoExit compares with the mouse position.
// Masquer empties it, so the host gives it again for each opening.
void TAutoCloseListBoxAbstractLinker::SetComboRect(const TRect& A) { FListBox->FRectCombo = A; }
bool TAutoCloseListBoxAbstractLinker::DroppedDown() { return FListBox->Visible(); }
void TAutoCloseListBoxAbstractLinker::Hide() { FListBox->Masquer(); }
void TAutoCloseListBoxAbstractLinker::DropDown(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth,
                                               int32_t ARefHeight, int32_t AItemIndex) {
  FListBox->Derouler(APos, AItems, ARefWidth, ARefHeight, AItemIndex);
}

} // namespace Quorlin
