/*
 * Implements push buttons, scroll bars, track bars, check boxes and radio buttons as controls that
 * paint themselves and keep their own pressed or dragging state. Mouse, key and timer input ends
 * in a state change, which asks for a repaint and then notifies the owner's handler. In the scroll
 * bar, input passes through Defiler, which limits the position and lets OnScroll alter it; its
 * geometry methods and the track bar's convert between positions and pixels in both directions.
 * Check boxes and radio buttons share the press tracking of TButtonControl and differ in what
 * NotificationClic does.
 */
#include "platform/ihm/Boutons.h"

#include "platform/ihm/Canvas.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csSetCaption);
  SetControlStyle(style);
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetWordWrap(bool A) {
  if (A == FWordWrap) return;
  FWordWrap = A;
  Invalidate();
}

void TButton::Paint() {
  TCanvas& c = *Canvas();
  const TRect client = ClientRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(CouleurFace());
  c.FillRect(client);
  c.Brush()->SetColor(CouleurCadre());
  c.FrameRect(client);
  if (FEnfonce) c.FrameRect(Rect(client.Left + 1, client.Top + 1, client.Right - 1, client.Bottom - 1));
  c.Brush()->SetStyle(bsClear);
  c.SetFont(*Font());
  // The colour is set after the font, since setting the font afterwards would replace it.
  c.Font()->SetColor(CouleurTexte());
  TRect r = Rect(client.Left + 4, client.Top + 2, client.Right - 4, client.Bottom - 2);
  // A push button's "&" marks its accelerator: the next letter underlined.
  uint32_t format = DT_CENTER;
  if (FWordWrap) {
    TRect mesure = r;
    c.DrawText(Caption(), mesure, format | DT_WORDBREAK | DT_CALCRECT);
    // DT_VCENTER works with DT_SINGLELINE alone, so wrapped text is measured and centred by hand:
    // in a 25-pixel button the area is 21 high, and text 13 high starts 4 pixels lower.
    r.Top += (r.Height() - mesure.Height()) / 2;
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE | DT_VCENTER;
  }
  c.DrawText(Caption(), r, format);
  if (OnPaint) OnPaint(this);
}

void TButton::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !Enabled()) return;
  FEnfonce = true;
  Invalidate();
}

void TButton::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  const bool etaitEnfonce = FEnfonce;
  // The button is up again before the inherited call, so handlers run from there find it released.
  FEnfonce = false;
  if (etaitEnfonce) Invalidate();
  TCustomControl::MouseUp(AButton, AShift, X, Y);
}

void TButton::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  if (AKey != VK_SPACE || !Enabled()) return;
  // Zeroing the key marks it as handled.
  AKey = 0;
  FEspaceEnfonce = FEnfonce = true;
  Invalidate();
}

void TButton::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TCustomControl::KeyUp(AKey, AShift);
  // FEspaceEnfonce shows that the space bar went down on this button; a release that follows a
  // press elsewhere does not click.
  if (AKey != VK_SPACE || !FEspaceEnfonce) return;
  AKey = 0;
  FEspaceEnfonce = FEnfonce = false;
  Invalidate();
  // Click comes after the flags are cleared. A button disabled while the key was held comes up
  // without clicking.
  if (Enabled()) Click();
}

// ---------------------------------------------------------------------------
// TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 121, 17);
  SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind A) {
  if (A == FKind) return;
  FKind = A;
  // Turning the bar swaps its sides, 121 x 17 becoming 17 x 121; while loading, the bounds are
  // left as they are.
  if (!ComponentState().Contient(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
  // Bad limits throw before any field changes, whereas a position outside good limits is merely
  // clamped: lowering the maximum from 100 to 50 moves a position of 80 to 50 and calls Change.
  if (AMax < AMin || AMax < FPageSize) throw EInvalidOperation(u"Scroll bar property out of range");
  const int32_t position = std::clamp(APosition, AMin, AMax);
  if (position == FPosition && AMin == FMin && AMax == FMax) return;
  const bool change = position != FPosition;
  FMin = AMin;
  FMax = AMax;
  FPosition = position;
  Invalidate();
  if (change) Change();
}

void TScrollBar::SetPageSize(int32_t A) {
  if (A == FPageSize) return;
  // With the check in SetParams this keeps the page between 0 and FMax. To raise both past the
  // current maximum, set the maximum first; to lower both, set the page first.
  if (A < 0 || A > FMax) throw EInvalidOperation(u"Scroll bar property out of range");
  FPageSize = A;
  Invalidate();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ACode, int32_t& APosition) {
  if (OnScroll) OnScroll(this, ACode, APosition);
}

// Works out where a scroll request leads, then offers that position to OnScroll, which may change
// it before it is applied. APosition counts for scPosition and scTrack alone; the other codes
// start from FPosition or a limit.
void TScrollBar::Defiler(TScrollCode ACode, int32_t APosition) {
  int32_t position = FPosition;
  switch (ACode) {
    case scLineUp: position -= FSmallChange; break;
    case scLineDown: position += FSmallChange; break;
    case scPageUp: position -= FLargeChange; break;
    case scPageDown: position += FLargeChange; break;
    case scPosition:
    case scTrack: position = APosition; break;
    case scTop: position = FMin; break;
    case scBottom: position = FMax; break;
    case scEndScroll: break;
  }
  // The last position leaves a full page in view: for 0 to 100 with a page of 10 it is 91. The
  // outer max keeps the clamp's upper bound from falling below FMin.
  position = std::clamp(position, FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
  Scroll(ACode, position);
  SetPosition(position);
}

int32_t TScrollBar::Epaisseur() const { return FKind == sbHorizontal ? Height() : Width(); }
int32_t TScrollBar::Longueur() const { return FKind == sbHorizontal ? Width() : Height(); }
// The arrow buttons are square, halved on a bar shorter than two of them.
int32_t TScrollBar::Fleche() const { return std::min(Epaisseur(), Longueur() / 2); }

TRect TScrollBar::RectCurseur() const {
  const int32_t fleche = Fleche();
  const int32_t piste = std::max(0, Longueur() - 2 * fleche);
  const int32_t etendue = std::max(1, FMax - FMin + 1);
  // The thumb's length is to the track as the page is to the range, or equals the bar's thickness
  // when there is no page. It is at least 8 pixels unless the track itself is shorter.
  const int32_t taille = std::clamp(FPageSize > 0 ? piste * FPageSize / etendue : Epaisseur(), std::min(8, piste), piste);
  const int32_t course = std::max(1, FMax - FMin - std::max(FPageSize - 1, 0));
  // On a 121 x 17 bar the track is 121 - 34 = 87 long. With a range of 0 to 100 and no page the
  // thumb takes 17, so position 50 starts it at 17 + 70 * 50 / 100 = 52.
  const int32_t debut = fleche + (piste - taille) * std::clamp(FPosition - FMin, 0, course) / course;
  return FKind == sbHorizontal ? Rect(debut, 0, debut + taille, Height()) : Rect(0, debut, Width(), debut + taille);
}

// The inverse of RectCurseur: takes the coordinate where the thumb would start, not the pointer's.
// On that same bar, 52 gives 35 * 100 / 70 = 50.
int32_t TScrollBar::PositionAuPoint(int32_t ACoordonnee) const {
  const int32_t fleche = Fleche();
  const TRect curseur = RectCurseur();
  const int32_t taille = FKind == sbHorizontal ? curseur.Width() : curseur.Height();
  const int32_t course = std::max(1, Longueur() - 2 * fleche - taille);
  const int32_t etendue = FMax - FMin - std::max(FPageSize - 1, 0);
  return FMin + std::clamp(ACoordonnee - fleche, 0, course) * etendue / course;
}

void TScrollBar::Paint() {
  TCanvas& c = *Canvas();
  const TRect client = ClientRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(CouleurPiste());
  c.FillRect(client);
  const int32_t fleche = Fleche();
  c.Brush()->SetColor(CouleurFleches());
  const TRect debut = FKind == sbHorizontal ? Rect(0, 0, fleche, Height()) : Rect(0, 0, Width(), fleche);
  const TRect fin = FKind == sbHorizontal ? Rect(Width() - fleche, 0, Width(), Height())
                                          : Rect(0, Height() - fleche, Width(), Height());
  c.FillRect(debut);
  c.FillRect(fin);
  c.Brush()->SetColor(CouleurCurseur());
  c.FrameRect(debut);
  c.FrameRect(fin);
  c.FillRect(RectCurseur());
  if (OnPaint) OnPaint(this);
}

void TScrollBar::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !Enabled()) return;
  const int32_t p = FKind == sbHorizontal ? X : Y;
  const int32_t fleche = Fleche();
  const TRect curseur = RectCurseur();
  const int32_t debutCurseur = FKind == sbHorizontal ? curseur.Left : curseur.Top;
  const int32_t finCurseur = FKind == sbHorizontal ? curseur.Right : curseur.Bottom;
  if (p >= fleche && p < Longueur() - fleche && p >= debutCurseur && p < finCurseur) {
    FGlisse = true;
    // Remembers where the thumb was grabbed, so it does not jump under the pointer. Grabbed at 60
    // with its start at 52, it stores 25; moving the pointer to 67 then asks for 67 - 25 + 17 =
    // 59, which is position 60.
    FDecalageGlisse = p - debutCurseur + fleche;
    return;
  }
  // An arrow or the track: a step now, repeated while the button is held,
  // the end of scroll at its release.
  FRepetition = p < fleche                  ? scLineUp
                : p >= Longueur() - fleche ? scLineDown
                : p < debutCurseur         ? scPageUp
                                           : scPageDown;
  // With the thumb at 52 to 69 on a 121-pixel bar, a press at 5 steps a line up, at 30 a page up,
  // at 90 a page down and at 110 a line down. The flag is set before the first step, as MouseUp
  // and Minuterie rely on it to end the repetition.
  FRepetee = true;
  Defiler(FRepetition, FPosition);
  SetTimer(IdRepetition, DelaiAvantRepetitionMs);
}

void TScrollBar::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(AShift, X, Y);
  if (!FGlisse) return;
  Defiler(scTrack, PositionAuPoint((FKind == sbHorizontal ? X : Y) - FDecalageGlisse + Fleche()));
}

void TScrollBar::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (FGlisse) {
    FGlisse = false;
    Defiler(scPosition, PositionAuPoint((FKind == sbHorizontal ? X : Y) - FDecalageGlisse + Fleche()));
    // The final position is reported first, then the end of the scroll, which leaves the position
    // where it is unless OnScroll changes it.
    Defiler(scEndScroll, FPosition);
  } else if (FRepetee) {
    FRepetee = false;
    KillTimer(IdRepetition);
    Defiler(scEndScroll, FPosition);
  }
  TCustomControl::MouseUp(AButton, AShift, X, Y);
}

void TScrollBar::Minuterie(uint32_t AId) {
  if (AId != IdRepetition) {
    TCustomControl::Minuterie(AId);
    return;
  }
  // A tick that arrives after the release stops the timer instead of scrolling once more.
  if (!FRepetee) {
    KillTimer(IdRepetition);
    return;
  }
  // The timer is set again at each tick, so the repeat interval takes over from the longer-named
  // first delay.
  SetTimer(IdRepetition, IntervalleRepetitionMs);
  Defiler(FRepetition, FPosition);
}

// ---------------------------------------------------------------------------
// TTrackBar

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
}

void TTrackBar::SetOrientation(TTrackBarOrientation A) {
  if (A == FOrientation) return;
  FOrientation = A;
  if (!ComponentState().Contient(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TTrackBar::SetRange(int32_t AMin, int32_t AMax) {
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  // Setting the current position again clamps it to the new limits, and OnChange is called if that
  // moves it.
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::SetPosition(int32_t A) {
  const int32_t p = std::clamp(A, FMin, FMax);
  if (p == FPosition) return;
  FPosition = p;
  Invalidate();
  if (OnChange) OnChange(this);
}

int32_t TTrackBar::PositionAuPoint(int32_t X, int32_t Y) const {
  const int32_t longueur = std::max(1, (FOrientation == trHorizontal ? Width() : Height()) - 16);
  const int32_t p = (FOrientation == trHorizontal ? X : Y) - 8;
  // The 8 pixels at each end are margin. Adding half the length before dividing rounds to the
  // nearest position: on a 150-pixel bar with a range of 0 to 10, X = 75 gives (670 + 67) / 134 =
  // 5.
  return FMin + (std::clamp(p, 0, longueur) * (FMax - FMin) + longueur / 2) / longueur;
}

int32_t TTrackBar::CentreDePosition(int32_t APosition) const {
  const int32_t longueur = std::max(1, (FOrientation == trHorizontal ? Width() : Height()) - 16);
  const int32_t etendue = std::max(1, FMax - FMin);
  // Places position 5 of that bar at 8 + 5 * 134 / 10 = 75, the centre of the 11-pixel thumb that
  // Paint draws.
  return 8 + (std::clamp(APosition, FMin, FMax) - FMin) * longueur / etendue;
}

void TTrackBar::Paint() {
  TCanvas& c = *Canvas();
  const TRect client = ClientRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(client);
  const int32_t curseur = CentreDePosition(FPosition);
  c.Brush()->SetColor(clBtnShadow);
  if (FOrientation == trHorizontal) {
    c.FrameRect(Rect(8, Height() / 2 - 2, Width() - 8, Height() / 2 + 2));
    c.Brush()->SetColor(clHighlight);
    c.FillRect(Rect(curseur - 5, 2, curseur + 6, Height() - 2));
  } else {
    c.FrameRect(Rect(Width() / 2 - 2, 8, Width() / 2 + 2, Height() - 8));
    c.Brush()->SetColor(clHighlight);
    c.FillRect(Rect(2, curseur - 5, Width() - 2, curseur + 6));
  }
  if (OnPaint) OnPaint(this);
}

void TTrackBar::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !Enabled()) return;
  FGlisse = true;
  SetPosition(PositionAuPoint(X, Y));
}

void TTrackBar::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(AShift, X, Y);
  if (FGlisse) SetPosition(PositionAuPoint(X, Y));
}

void TTrackBar::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  FGlisse = false;
  TCustomControl::MouseUp(AButton, AShift, X, Y);
}

// --- Check boxes and radio buttons ------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  TControlStyle style = ControlStyle();
  // csClickEvents is taken out because the descendants call Click themselves when their state
  // changes.
  style.Exclure(csClickEvents);
  SetControlStyle(style);
  SetTabStop(true);
}

void TButtonControl::SetWordWrap(bool A) {
  if (FWordWrap == A) return;
  FWordWrap = A;
  Invalidate();
}

void TButtonControl::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (AButton == mbLeft) FPresse = true;
  TCustomControl::MouseDown(AButton, AShift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Handlers run by the inherited MouseUp may destroy the control, so the weak pointer is tested
  // before it is used again.
  TPointeurFaible<TControl> vivant(this);
  // A click needs the left button pressed on this control and released inside it; this is worked
  // out before FPresse is cleared.
  const bool clic = AButton == mbLeft && FPresse && ClientRect().Contains({X, Y}) && Enabled();
  if (AButton == mbLeft) FPresse = false;
  TCustomControl::MouseUp(AButton, AShift, X, Y);
  if (clic && vivant) NotificationClic();
}

void TButtonControl::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TCustomControl::KeyUp(AKey, AShift);
  // The key is read after the inherited call, so a handler that sets it to 0 prevents the click.
  if (AKey == 32 && Enabled()) NotificationClic();
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCustomCheckBox::SetState(TCheckBoxState A) {
  if (FState == A) return;
  FState = A;
  Invalidate();
  // A change made by code raises Click just as the user's does, unless clicks are disabled.
  if (!ClicksDisabled()) Click();
}

void TCustomCheckBox::Toggle() {
  switch (FState) {
  // With FAllowGrayed the cycle is unchecked, grayed, checked; without it, a grayed state set by
  // code still leads to checked.
  case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
  case cbChecked: SetState(cbUnchecked); break;
  case cbGrayed: SetState(cbChecked); break;
  }
}

bool TCustomCheckBox::NotificationClic() {
  Toggle();
  return true;
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetTabStop(false); }

void TRadioButton::SetChecked(bool A) {
  if (FChecked == A) return;
  FChecked = A;
  // The tab stop follows the check, so Tab reaches the chosen button of a group.
  SetTabStop(A);
  Invalidate();
  if (!A) return;
  // The group is the set of radio buttons directly under the same parent. Unchecking a sibling
  // returns at the test above, so the calls do not cascade, and Click comes once the group is
  // consistent.
  if (TWinControl* parent = Parent())
    for (int32_t i = 0; i < parent->ControlCount(); ++i)
      if (auto* autre = dynamic_cast<TRadioButton*>(parent->Controls(i)); autre != nullptr && autre != this)
        autre->SetChecked(false);
  if (!ClicksDisabled()) Click();
}

void TButtonControl::SetAlignment(TAlignment A) {
  if (FAlignment == A) return;
  FAlignment = A;
  Invalidate();
}

bool TRadioButton::NotificationClic() {
  // Clicking a button that is already checked changes nothing and raises no Click.
  SetChecked(true);
  return true;
}

} // namespace Quorlin
