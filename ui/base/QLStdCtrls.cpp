/*
 * Gives buttons, scroll bars, entry-like panels and track bars the look of the skin, with some
 * behaviour added. A button can size itself from its caption and, when it has a group index,
 * repacks the buttons of its parent that share it. A scroll bar turns scroll codes into events for
 * the beginning and end of a scroll, helped by a timer. The classes share no state here: they
 * paint from their own properties and the common colour functions.
 */
#include "ui/base/QLStdCtrls.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TQLButton

TQLButton::TQLButton(TComponent* AOwner) : TButton(AOwner) {
  InitialiserPoliceStandard(Font());
  // Keeps the parent's font from replacing the one just set.
  SetParentFont(false);
  InitialiserBoutonSkin(this);
}

void TQLButton::SetAutoSize(bool A) {
  if (A == FAutoSizeBouton) return;
  FAutoSizeBouton = A;
  AjusterTaille();
}

void TQLButton::SetGroupeAlignement(TLeftRight A) {
  if (A == FGroupeAlignement) return;
  FGroupeAlignement = A;
  // An index of -1 means no group. Without this test, the ungrouped buttons of the parent would
  // match one another and take the new side too.
  if (FGroupeAlignementIndex == -1) return;
  std::vector<TQLButton*> groupe;
  ListerGroupe(groupe, false);
  // The field is written directly, so the other setters do not list the group again. Positions
  // stay as they are until the next realignment.
  for (TQLButton* b : groupe)
    if (b != this) b->FGroupeAlignement = A;
}

void TQLButton::SetGroupeAlignementIndex(int32_t A) {
  if (A == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = A;
  if (A != -1) RealignerGroupe();
}

// Collects the buttons of the same parent that carry this button's index, itself included, in the
// parent's order or by Left. Without a parent the list is empty and the answer is false.
bool TQLButton::ListerGroupe(std::vector<TQLButton*>& AListe, bool ATrier) const {
  AListe.clear();
  TWinControl* parent = Parent();
  if (!parent) return false;
  for (int32_t i = 0; i < parent->ControlCount(); ++i) {
    auto* b = dynamic_cast<TQLButton*>(parent->Controls(i));
    if (!b || b->FGroupeAlignementIndex != FGroupeAlignementIndex) continue;
    if (!ATrier) {
      AListe.push_back(b);
      continue;
    }
    // Before the first listed button further right: equal Left keeps the
    // parent's order.
    auto place = std::find_if(AListe.begin(), AListe.end(), [b](TQLButton* x) { return x->Left() > b->Left(); });
    AListe.insert(place, b);
  }
  return !AListe.empty();
}

void TQLButton::AjusterTaille() {
  // Nothing is measured or moved during loading, when the caption, the font and the neighbours may
  // still be incomplete.
  if (ComponentState().Contient(csLoading)) return;
  if (FAutoSizeBouton) {
    const int32_t dpi = CurrentPPI();
    // Measured as painted: the access key's "&" takes no room.
    uint32_t format = DT_HIDEPREFIX;
    if (WordWrap()) format |= DT_WORDBREAK;
    FTailleTexte = MesurerTexteDansRectAuDPI(Font(), Caption(), Rect(0, 0, ValeurPourDPI(Width(), dpi), Height()),
                                             format, dpi);
    // At 96 dpi a text of 40 by 13 gives a button of 70 by 22: the width is 40 + 30, and the
    // height of 21 is raised to its minimum. A text 20 wide would give 50 and is held at 69.
    FTailleTexte.cx = std::max(FTailleTexte.cx + 2 * ValeurPourDPI(15, dpi), ValeurPourDPI(69, dpi));
    FTailleTexte.cy = std::max(FTailleTexte.cy + ValeurPourDPI(8, dpi), ValeurPourDPI(22, dpi));
    int32_t gauche = Left();
    // Keeps the right edge in place: a button at 100, 80 wide, that shrinks to 70 moves to 110 and
    // still ends at 180.
    if (FGroupeAlignement == taRightJustify) gauche = Left() + Width() - FTailleTexte.cx;
    SetBounds(gauche, Top(), FTailleTexte.cx, FTailleTexte.cy);
  }
  // Done after the resizing, as the neighbours are placed from the new width.
  if (FGroupeAlignementIndex != -1) RealignerGroupe();
}

void TQLButton::RealignerGroupe() {
  std::vector<TQLButton*> groupe;
  if (!ListerGroupe(groupe, false)) return;
  // In the order of the packing edge, which a resizing never moves: a
  // button widened past its neighbour's Left keeps its place in the row.
  const bool aDroite = FGroupeAlignement == taRightJustify;
  auto bord = [aDroite](const TQLButton* b) { return aDroite ? b->Left() + b->Width() : b->Left(); };
  std::stable_sort(groupe.begin(), groupe.end(), [&](TQLButton* x, TQLButton* y) { return bord(x) < bord(y); });
  const int32_t ecart = ValeurPourDPI(6, CurrentPPI());
  const int32_t n = int32_t(groupe.size());
  // Taken before anything moves, because the loops below shift this button too and still compare
  // with its old edge.
  const int32_t bordCeluiCi = bord(this);
  if (aDroite) {
    // The rightmost button is the anchor and does not move; the others are placed leftwards from
    // it. With a neighbour at 200 and a gap of 6, a button 80 wide goes to 114.
    for (int32_t i = n - 2; i >= 0; --i) {
      TQLButton* b = groupe[size_t(i)];
      // Buttons further right than this one keep their places, as packing only runs on from this
      // button.
      if (b != this && bord(b) > bordCeluiCi) continue;
      b->SetLeft(groupe[size_t(i) + 1]->Left() - ecart - b->Width());
    }
  } else {
    // The mirror case: the leftmost button is the anchor, and after a button at 10, 80 wide, the
    // next one starts at 96.
    for (int32_t i = 1; i < n; ++i) {
      TQLButton* b = groupe[size_t(i)];
      if (b != this && bord(b) < bordCeluiCi) continue;
      TQLButton* precedent = groupe[size_t(i) - 1];
      b->SetLeft(precedent->Left() + precedent->Width() + ecart);
    }
  }
}

void TQLButton::TextChanged() {
  TButton::TextChanged();
  AjusterTaille();
}

void TQLButton::FontChanged() {
  TButton::FontChanged();
  AjusterTaille();
}

void TQLButton::Paint() {
  TButton::Paint();
  if (!Focused() || ComponentState().Contient(csDesigning)) return;
  TCanvas& c = *Canvas();
  const TRect client = ClientRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurSurlignage());
  c.FrameRect(client);
  // FrameRect draws a line one pixel thick, so a second frame just inside makes the focus mark two
  // pixels thick.
  c.FrameRect(Rect(client.Left + 1, client.Top + 1, client.Right - 1, client.Bottom - 1));
}

void TQLButton::DoEnter() {
  TButton::DoEnter();
  // The focus mark is part of the painting, so a change of focus needs a new drawing.
  Invalidate();
}

void TQLButton::DoExit() {
  TButton::DoExit();
  Invalidate();
}

TColor TQLButton::CouleurFace() const { return GetCouleurFondNeutre(); }
TColor TQLButton::CouleurCadre() const { return GetCouleurBordure(); }
TColor TQLButton::CouleurTexte() const { return GetCouleurTexte(Enabled()); }

void TQLButton::ChangeScale(int32_t M, int32_t D) {
  TButton::ChangeScale(M, D);
  // The scaled size is replaced by a fresh measure of the caption, as text widths do not scale
  // exactly with the resolution.
  if (FAutoSizeBouton) AjusterTaille();
}

// ---------------------------------------------------------------------------
// TQLScrollBar

TQLScrollBar::TQLScrollBar(TComponent* AOwner) : TScrollBar(AOwner) { InitialiserControleSaisie(this, {}); }

// Stops a running timer without raising OnEndScroll.
TQLScrollBar::~TQLScrollBar() { ArreterMinuterie(); }

void TQLScrollBar::CreateWnd() {
  TScrollBar::CreateWnd();
  InitialiserStyleControle(this, {});
}

void TQLScrollBar::Paint() {
  if (Enabled()) {
    TScrollBar::Paint();
    return;
  }
  TCanvas& c = *Canvas();
  // A disabled bar is drawn as a plain track, with no arrows or thumb.
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(CouleurPiste());
  c.FillRect(ClientRect());
  if (OnPaint) OnPaint(this);
}

TColor TQLScrollBar::CouleurPiste() const { return GetCouleurFondFenetre(); }
TColor TQLScrollBar::CouleurFleches() const { return GetCouleurFondNeutre(); }
TColor TQLScrollBar::CouleurCurseur() const { return GetCouleurBordure(); }

void TQLScrollBar::DemarrerMinuterie() {
  // One timer at most: a non-zero FMinuterie means it is running, so restarting the delay takes a
  // stop first, as Scroll does.
  if (FMinuterie != 0) return;
  SetTimer(IdMinuterie, DelaiFinDefilementMs);
  FMinuterie = IdMinuterie;
}

void TQLScrollBar::ArreterMinuterie() {
  if (FMinuterie == 0) return;
  KillTimer(FMinuterie);
  FMinuterie = 0;
}

void TQLScrollBar::DebutDefilement() {
  FDefilementEnCours = true;
  if (OnBeginScroll) OnBeginScroll(this);
}

void TQLScrollBar::FinDefilement() {
  FDefilementEnCours = false;
  ArreterMinuterie();
  if (OnEndScroll) OnEndScroll(this);
}

// Follows a scroll from its first code to its end, then passes the code on to OnScroll, which can
// change the position through the reference.
void TQLScrollBar::Scroll(TScrollCode ACode, int32_t& APosition) {
  switch (ACode) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
      if (FDefilementEnCours) {
        // Each further step restarts the delay, so the timer fires only when the steps stop
        // coming. The first step opens the scroll without starting it.
        ArreterMinuterie();
        DemarrerMinuterie();
      } else {
        DebutDefilement();
      }
      break;
    case scTrack:
      // Dragging the thumb sends scTrack repeatedly; only the first of a run announces a
      // beginning.
      if (FDernierCodeDefilement != scTrack) DebutDefilement();
      break;
    default:
      // Any other code closes a scroll in progress at once, without waiting for the timer.
      if (FDefilementEnCours) FinDefilement();
      break;
  }
  FDernierCodeDefilement = ACode;
  if (OnScroll) OnScroll(this, ACode, APosition);
}

void TQLScrollBar::Minuterie(uint32_t AId) {
  // FinDefilement also stops the timer, so it acts once for each start; other timers go to the
  // base class.
  if (AId == IdMinuterie)
    FinDefilement();
  else
    TScrollBar::Minuterie(AId);
}

void TQLScrollBar::Change() {
  if (OnBeforeChange) {
    bool accepter = true;
    OnBeforeChange(this, accepter);
    // A refusal skips the base handling of the change, but the position is not put back here.
    if (!accepter) return;
  }
  TScrollBar::Change();
}

void TQLScrollBar::SetPositionSansEvenement(int32_t APosition) {
  // Its destructor gives the two handlers back, so they return even if setting the position
  // throws.
  struct TRemise {
    TQLScrollBar& Barre;
    TNotifyEvent Change;
    TScrollEvent Defilement;
    ~TRemise() {
      Barre.OnChange = std::move(Change);
      Barre.OnScroll = std::move(Defilement);
    }
  } remise{*this, std::move(OnChange), std::move(OnScroll)};
  // A handler that was moved from is not guaranteed to be empty, so both are cleared explicitly.
  // OnBeforeChange stays attached and can still be called.
  OnChange = nullptr;
  OnScroll = nullptr;
  SetPosition(APosition);
}

void TQLScrollBar::SetParametres(int32_t AMin, int32_t AMax, int32_t APosition, int32_t ATaillePage) {
  // Worked out before the calls below alter the values it compares.
  const bool plageSeule = APosition == Position() && ATaillePage == PageSize() && (AMin != Min() || AMax != Max());
  // The page size is kept from exceeding the maximum while the range changes. With a page of 50
  // and a new maximum of 20, the page first drops to 0; a requested page of 10 is then set after
  // the range, while one of 30 is not applied.
  if (AMax < PageSize()) SetPageSize(0);
  SetParams(APosition, AMin, AMax);
  if (AMax >= ATaillePage) SetPageSize(ATaillePage);
  if (plageSeule && HandleAllocated()) Repaint();
}

// ---------------------------------------------------------------------------
// TQLPanelEdit

TQLPanelEdit::TQLPanelEdit(TComponent* AOwner) : TImplemente(AOwner) {
  InitialiserControleSaisie(this, {});
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsNone);
  SetAlignment(taLeftJustify);
  SetColor(clWhite);
  InitialiserPoliceGras(Font(), clWindowText);
}

void TQLPanelEdit::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t) {
  // The requested height is ignored in favour of the common height of entry fields.
  TCustomPanel::SetBounds(ALeft, ATop, AWidth, GetHauteurChampSaisie());
}

TRect TQLPanelEdit::GetRectangleEdition(int32_t) {
  // The font is measured on a bitmap of its own, which leaves the control's canvas settings
  // untouched.
  TBitmap mesure(1, 1);
  mesure.Canvas()->SetFont(*Font());
  const int32_t h = mesure.Canvas()->TextHeight(u"0");
  // Centres one line of text: a client height of 21 and a text height of 13 give a box from 4 to
  // 17.
  const int32_t haut = (ClientHeight() - h) / 2;
  return Rect(3, haut, ClientWidth() - 3, haut + h);
}

void TQLPanelEdit::EnabledChanged() {
  TCustomPanel::EnabledChanged();
  Repaint();
}

void TQLPanelEdit::Paint() {
  TCustomPanel::Paint();
  TCanvas& c = *Canvas();
  TRect r = ClientRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurFondSaisie(!Enabled()));
  // Leaves the outer pixel to the frame, which is drawn last.
  c.FillRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
  if (!Caption().empty()) {
    c.Brush()->SetStyle(bsClear);
    c.SetFont(*Font());
    // Greyed when disabled, as the other fields' texts.
    c.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    TRect texte = Rect(r.Left + 3, r.Top + 2, r.Right - 3, r.Bottom - 2);
    // DT_NOPREFIX shows an "&" in the caption as it stands instead of underlining the next letter.
    uint32_t format = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (Alignment() == taRightJustify) format |= DT_RIGHT;
    if (Alignment() == taCenter) format |= DT_CENTER;
    c.DrawText(Caption(), texte, format);
  }
  // The text may have left the brush clear, and FrameRect draws with the brush.
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordureSaisie());
  c.FrameRect(r);
}

// ---------------------------------------------------------------------------
// TQLTrackBar

TQLTrackBar::TQLTrackBar(TComponent* AOwner) : TTrackBar(AOwner) {
  InitialiserControleSaisie(this, {seClient, seBorder});
  InitialiserPoliceStandard(Font());
}

void TQLTrackBar::Paint() {
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(ClientRect());
  const bool horizontal = Orientation() == trHorizontal;
  const int32_t curseur = CentreDePosition(Position());
  const int32_t milieu = (horizontal ? Height() : Width()) / 2;
  // The positions' ends stand 8 pixels in: the thumb keeps within them.
  const int32_t demiLargeur = std::min(ValeurAuDPI(8), milieu - 1);
  // The cap matters at high resolutions: at 192 dpi the 4 becomes 8 and is cut to 7, so a thumb
  // centred at 8 starts at 1.
  const int32_t demiEpaisseur = std::min(ValeurAuDPI(4), 7);
  c.Brush()->SetColor(clBtnShadow);
  const int32_t fin = (horizontal ? Width() : Height()) - 8;
  TRect rainure = horizontal ? Rect(8, milieu - 2, fin, milieu + 2) : Rect(milieu - 2, 8, milieu + 2, fin);
  c.FrameRect(rainure);
  c.Brush()->SetColor(Enabled() ? clHighlight : clBtnShadow);
  // The added 1 counts the centre pixel: a half thickness of 4 gives a thumb of 9 pixels, even on
  // both sides of the position.
  c.FillRect(horizontal ? Rect(curseur - demiEpaisseur, milieu - demiLargeur, curseur + demiEpaisseur + 1,
                               milieu + demiLargeur)
                        : Rect(milieu - demiLargeur, curseur - demiEpaisseur, milieu + demiLargeur,
                               curseur + demiEpaisseur + 1));
  if (OnPaint) OnPaint(this);
}

} // namespace Quorlin
