/*
 * Drives a window from creation through its first showing to later resizes. Showing runs in a
 * fixed order: VisibleChanging fits the form to the work area, DoShow notes the reference form and
 * the wanted point, then SetVisible places the window once and posts a last correction through the
 * loop. FPointDemande and FPositionDemandee carry a requested position between these steps, and
 * FDejaAffiche tells whether a request is applied now or kept for later. The fitting code and the
 * scroll bar code work on the same ranges, and alignment or a change of scale refreshes the bars.
 * An embedded form, one with a Parent, skips placement and fitting.
 */
#include "ui/controls/QLForm.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>
#include <vector>

namespace Quorlin {

namespace {

constexpr uint32_t KMinuterieResizeForme = 1;

// A form made for the application belongs to the main form when there is one.
TComponent* ProprietaireForme(TComponent* AOwner) {
  // While the main form does not exist yet, the application itself stays the owner.
  if (Application && AOwner == Application && Application->MainForm()) return Application->MainForm();
  return AOwner;
}

// Without a Screen an 800 by 600 area at the origin stands in, so callers can compute with the
// result without testing it. A null control gives the screen's default work area.
TRect ZoneTravailDe(const TControl* AControle) {
  if (!Screen) return Rect(0, 0, 800, 600);
  return AControle ? Screen->WorkAreaRectDe(AControle->BoundsRect()) : Screen->WorkAreaRect();
}

} // namespace

// Owner() is read after ProprietaireForme has chosen, so a form created for the application gets
// the main form as its popup parent. InitialiserProprietes is virtual, but called from here it
// runs this class's version; a derived override is not reached.
TQLCustomForm::TQLCustomForm(TComponent* AOwner) : TImplemente<TCustomForm, IQLForm>(ProprietaireForme(AOwner)) {
  if (auto* f = dynamic_cast<TCustomForm*>(Owner())) FPopupParent = f;
  InitialiserProprietes();
}

// The toast is released here, before the members and the base form begin to be destroyed.
TQLCustomForm::~TQLCustomForm() { FToast.Liberer(); }

// DoCreate ends in the virtual ApresCreation, which is why it runs from here and not from the
// constructor, where a derived override would not be reached.
void TQLCustomForm::AfterConstruction() {
  TImplemente<TCustomForm, IQLForm>::AfterConstruction();
  DoCreate();
}

void TQLCustomForm::InitialiserProprietes() {
  InitialiserFicheSkin(this);
  // Key preview lets KeyDown see Escape whichever control has the focus.
  SetKeyPreview(true);
  TCustomForm::SetPosition(poDesigned);
  SetResizeable(false);
  FSansBordure = false;
  FPositionDemandee = false;
}

// FCreee makes a second call do nothing. The fields are reset before OnCreate runs, so a position
// that OnCreate or ApresCreation asks for is kept for the first showing.
void TQLCustomForm::DoCreate() {
  if (FCreee) return;
  FCreee = true;
  // The smallest side is 100 units scaled to the form's dpi, for instance 150 pixels at 144 dpi.
  // SetParent lifts this limit for an embedded form.
  Constraints().SetMinHeight(ValeurPourDPI(100, CurrentPPI()));
  Constraints().SetMinWidth(Constraints().MinHeight());
  FDejaAffiche = false;
  FDefilementMolette = false;
  FPointDemande = {};
  if (OnCreate) OnCreate(this);
  ApresCreation();
}

namespace {

// A control's geometry as it was laid out, before it scales.
struct TGeometrieConcue {
  // Not owned: the records live only for one call of EchelonnerDepuis96Dpi, during which the
  // controls must not be destroyed.
  TControl* Controle;
  TRect Bornes;
  // Margins and paddings borrow the four fields of a rectangle; they are distances, not corners.
  // Retraits stays zero for a control that is not a TWinControl.
  TRect Marges;
  TRect Retraits;
  int32_t MinL, MinH, MaxL, MaxH;
};

// Walks depth first and adds a control before its children. The scaling loop relies on that order
// to size parents first.
void ReleverGeometrie(TControl* AControle, std::vector<TGeometrieConcue>& AListe) {
  const TMargins& m = AControle->Margins();
  TGeometrieConcue g{AControle, AControle->BoundsRect(), Rect(m.Left(), m.Top(), m.Right(), m.Bottom()), TRect(),
                     AControle->Constraints().MinWidth(), AControle->Constraints().MinHeight(),
                     AControle->Constraints().MaxWidth(), AControle->Constraints().MaxHeight()};
  auto* fenetre = dynamic_cast<TWinControl*>(AControle);
  if (fenetre) {
    const TMargins& r = fenetre->Padding();
    g.Retraits = Rect(r.Left(), r.Top(), r.Right(), r.Bottom());
  }
  AListe.push_back(g);
  if (fenetre)
    for (int32_t i = 0; i < fenetre->ControlCount(); ++i) ReleverGeometrie(fenetre->Controls(i), AListe);
}

} // namespace

void TQLCustomForm::EchelonnerDepuis96Dpi() {
  const int32_t dpi = CurrentPPI();
  // The flag is set only when scaling really happens, so a call at 96 dpi leaves a later call at
  // another dpi free to do the work.
  if (FEchelonnee || dpi == 96 || dpi <= 0) return;
  FEchelonnee = true;
  const auto e = [dpi](int32_t V) { return MulDiv(V, dpi, 96); };
  // Everything read first, as laid out; then set parents before their
  // children with every alignment held, so that a child's anchors are
  // taken from its parent's new size and nothing moves twice; the
  // alignments then run, children first.
  std::vector<TGeometrieConcue> controles;
  for (int32_t i = 0; i < ControlCount(); ++i) ReleverGeometrie(Controls(i), controles);
  // The client size is read before paddings and bounds change, since those changes could alter it.
  const int32_t largeur = e(ClientWidth()), hauteur = e(ClientHeight());
  // The form comes first, then each window control in the order of the list, so walking this list
  // backwards always reaches children before their parent.
  std::vector<TWinControl*> tenus{this};
  for (const TGeometrieConcue& g : controles)
    if (auto* w = dynamic_cast<TWinControl*>(g.Controle)) tenus.push_back(w);
  for (TWinControl* w : tenus) w->DisableAlign();
  try {
    const TMargins& r = Padding();
    Padding().SetBounds(e(r.Left()), e(r.Top()), e(r.Right()), e(r.Bottom()));
    SetClientWidth(largeur);
    SetClientHeight(hauteur);
    for (const TGeometrieConcue& g : controles) {
      TControl* c = g.Controle;
      c->Margins().SetBounds(e(g.Marges.Left), e(g.Marges.Top), e(g.Marges.Right), e(g.Marges.Bottom));
      if (auto* w = dynamic_cast<TWinControl*>(c))
        w->Padding().SetBounds(e(g.Retraits.Left), e(g.Retraits.Top), e(g.Retraits.Right), e(g.Retraits.Bottom));
      TSizeConstraints& limites = c->Constraints();
      limites.SetMinWidth(e(g.MinL));
      limites.SetMinHeight(e(g.MinH));
      limites.SetMaxWidth(e(g.MaxL));
      limites.SetMaxHeight(e(g.MaxH));
      // A control that sizes itself to its content measured it at the
      // form's dpi already: only its place scales; a button measures
      // itself again, its packing edge where it scaled to.
      const int32_t l = e(g.Bornes.Left), t = e(g.Bornes.Top);
      auto* bouton = dynamic_cast<TQLButton*>(c);
      // The right and bottom edges are scaled, not the width and height, so that neighbours still
      // touch after rounding. At 120 dpi a control from 3 to 13 goes from 4 to 16, and one that
      // started at 13 starts at 16; scaling its width of 10 to 13 would have ended it at 17, over
      // its neighbour.
      if (c->AutoSize()) c->SetBounds(l, t, g.Bornes.Width(), g.Bornes.Height());
      else c->SetBounds(l, t, e(g.Bornes.Right) - l, e(g.Bornes.Bottom) - t);
      if (bouton && bouton->AutoSize()) bouton->AjusterTaille();
    }
  } catch (...) {
    // Each DisableAlign needs its EnableAlign even on an exception, or the controls would stay
    // without alignment for good.
    for (auto it = tenus.rbegin(); it != tenus.rend(); ++it) (*it)->EnableAlign();
    throw;
  }
  for (auto it = tenus.rbegin(); it != tenus.rend(); ++it) (*it)->EnableAlign();
}

bool TQLCustomForm::EstModale() { return FormState().Contient(fsModal); }

bool TQLCustomForm::FicheReferenceModale() {
  TCustomForm* f = FFicheReference.Get();
  return f && f->FormState().Contient(fsModal);
}

// Placements are folded before the range test, so poDesktopCenter is accepted as poScreenCenter.
// The base setter is called by its qualified name, which avoids recursion.
void TQLCustomForm::SetPosition(TPosition A) {
  switch (A) {
    case poDesigned:
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly: A = poDesigned; break;
    case poDesktopCenter: A = poScreenCenter; break;
    default: break;
  }
  if (A > poOwnerFormCenter) return;
  TCustomForm::SetPosition(A);
}

// The point is kept even when it is applied at once. Before the first showing it is only recorded,
// and PositionnerALAffichage uses it.
void TQLCustomForm::SetPositionEcran(TPoint APoint) {
  FPointDemande = APoint;
  FPositionDemandee = true;
  if (FDejaAffiche) PlacerAuPoint(APoint);
}

void TQLCustomForm::PlacerAuPoint(TPoint APoint) {
  // (0, 0) means that no point was asked for; DoShow reads it the same way.
  if (APoint.X == 0 && APoint.Y == 0) return;
  PlacerDansZoneTravail(APoint.X, APoint.Y);
}

// The reference form noted by DoShow decides first, then the main form, then this form's own
// place.
TRect TQLCustomForm::ZoneTravailReference() const {
  if (TCustomForm* f = FFicheReference.Get()) return ZoneTravailDe(f);
  if (TCustomForm* p = Application ? Application->MainForm() : nullptr) return ZoneTravailDe(p);
  return ZoneTravailDe(this);
}

// Pulls the form back by its overhang: with a right limit of 1920, a width of 300 asked for at X
// 1800 lands at 1620. The size is not changed.
void TQLCustomForm::PlacerDansZoneTravail(int32_t X, int32_t Y) {
  const TRect w = ZoneTravailReference();
  int32_t l = X;
  if (X < w.Left) l = w.Left;
  else if (X + Width() > w.Right) l = w.Right - Width();
  int32_t t = Y;
  if (Y < w.Top) t = w.Top;
  else if (Y + Height() > w.Bottom) t = w.Bottom - Height();
  SetBounds(l, t, Width(), Height());
}

// Null stands for the main form. When that one is absent, hidden or this very form, the form is
// centred in its work area at once. Otherwise the point goes through SetPositionEcran and so may
// wait for the first showing. For example, a 400 wide form over one at 100 that is 1000 wide gets
// X = 100 + 300 = 400.
void TQLCustomForm::CentrerSur(TCustomForm* AForme) {
  if (Parent()) return;
  if (!AForme) {
    TCustomForm* principale = Application ? Application->MainForm() : nullptr;
    if (!principale || !principale->Visible() || principale == this) {
      const TRect w = ZoneTravailDe(this);
      PlacerDansZoneTravail((w.Width() - Width()) / 2 + w.Left, (w.Height() - Height()) / 2 + w.Top);
      return;
    }
    AForme = principale;
  }
  SetPositionEcran({AForme->Left() + (AForme->Width() - Width()) / 2, AForme->Top() + (AForme->Height() - Height()) / 2});
}

void TQLCustomForm::DeplacerParSouris(TMouseButton AButton) {
  if (AButton == mbLeft) DemarrerDeplacementSysteme(this);
}

void TQLCustomForm::SetBordureDessinee(bool AValeur) {
  FBordureDessinee = AValeur;
  if (AValeur) {
    TMargins& p = Padding();
    // At least 2 pixels of padding keep aligned controls off the drawn border. Larger paddings are
    // kept, and turning the border off does not take the padding back.
    p.SetBounds(std::max(2, p.Left()), std::max(2, p.Top()), std::max(2, p.Right()), std::max(2, p.Bottom()));
  }
  Repaint();
}

void TQLCustomForm::AfficherAnime(uint32_t) {
  if (Visible()) return;
  Show();
  Repaint();
}

void TQLCustomForm::MasquerAnime(uint32_t) {
  if (!Visible()) return;
  Hide();
}

void TQLCustomForm::SetResizeable(bool A) {
  // The value is recorded even when the form has no border, so that SetSansBordure(false) can
  // restore the right style through this method.
  FResizeable = A;
  if (FSansBordure) return;
  // No minimise button; a maximise button only on a form that may grow.
  TBorderIcons icones{biSystemMenu};
  if (A && FMaximiser) icones.Inclure(biMaximize);
  SetBorderIcons(icones);
  SetBorderStyle(A ? bsSizeable : bsSingle);
}

void TQLCustomForm::SetSansBordure(bool A) {
  FSansBordure = A;
  if (A) SetBorderStyle(bsNone);
  else SetResizeable(FResizeable);
}

void TQLCustomForm::SetMaximiser(bool A) {
  FMaximiser = A;
  // Applies the same resize setting again, only to rebuild the border icons.
  SetResizeable(FResizeable);
}

void TQLCustomForm::SetShowCaption(const String& A) {
  FShowCaption = A;
  Invalidate();
}

void TQLCustomForm::SetShowCaptionFormat(TypePCaptionFormat A) {
  FShowCaptionFormat = A;
  Invalidate();
}

void TQLCustomForm::SetShowCaptionHAlign(TAlignment A) {
  FShowCaptionHAlign = A;
  Invalidate();
}

void TQLCustomForm::SetShowCaptionVAlign(TVerticalAlignment A) {
  FShowCaptionVAlign = A;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Showing

void TQLCustomForm::VisibleChanging() {
  TImplemente<TCustomForm, IQLForm>::VisibleChanging();
  if (Visible()) return;
  const int32_t l = Left();
  const int32_t t = Top();
  AvantAffichage();
  if (!Parent() && !FDejaAffiche && (Left() != l || Top() != t)) SetPositionEcran({Left(), Top()});
  AjusterAuMoniteur();
}

void TQLCustomForm::DoShow() {
  if (!Parent()) {
    // With no point asked for, the form's own Position is remembered and the fallback point is one
    // cursor width to the right of the mouse. With a point, poDesigned is remembered, which leads
    // PositionnerALAffichage to that point in its modal cases.
    if (FPointDemande.X == 0 && FPointDemande.Y == 0) {
      FPositionALAffichage = Position();
      const TPoint souris = GetCursorPos();
      FPointDemande = {souris.X + GetSystemMetricsForDpi(SM_CXCURSOR, CurrentPPI()), souris.Y};
    } else {
      FPositionALAffichage = poDesigned;
    }
    FFicheReference = GetFicheParentePourDialogue(this);
  }
  // A forced close holds only until the next showing.
  FFermetureForcee = false;
  TImplemente<TCustomForm, IQLForm>::DoShow();
}

void TQLCustomForm::SetVisible(bool A) {
  // Taken before the base call, which changes Visible. The test after it also covers a showing
  // that did not last.
  const bool devientVisible = A && !Visible();
  TImplemente<TCustomForm, IQLForm>::SetVisible(A);
  if (!devientVisible || !Visible()) return;
  // The window is on screen: its first showing places it.
  if (!Parent()) {
    if (!FDejaAffiche) {
      // Set before placing, because SetPositionEcran, reached through CentrerSur, moves the window
      // only once this flag is true.
      FDejaAffiche = true;
      PositionnerALAffichage();
    }
    PosterMessage(KMessageAjusterALAffichage);
  }
  // A resize still waiting for its timer is settled now, so OnPostResize has run by the time
  // SetVisible returns.
  if (FMinuterieResize) {
    ArreterMinuterieResize();
    DoPostResize();
  }
  AjusterAuMoniteur();
}

// An explicit request wins over centring as soon as there is a reference form. Without one the
// form is centred by CentrerSur. The two modal cases differ for poScreenCenter: over a modal
// reference the form stays where it is, while a modal form over a non-modal reference is centred
// on it. A non-modal form with neither a request nor a modal reference is not moved.
void TQLCustomForm::PositionnerALAffichage() {
  TCustomForm* reference = FFicheReference.Get();
  if (!reference) {
    CentrerSur(nullptr);
  } else if (FPositionDemandee) {
    PlacerAuPoint(FPointDemande);
  } else if (FicheReferenceModale()) {
    switch (FPositionALAffichage) {
      case poMainFormCenter:
      case poOwnerFormCenter: CentrerSur(reference); break;
      case poScreenCenter: break;
      default: PlacerAuPoint(FPointDemande); break;
    }
  } else if (EstModale()) {
    switch (FPositionALAffichage) {
      case poScreenCenter:
      case poMainFormCenter:
      case poOwnerFormCenter: CentrerSur(reference); break;
      default: PlacerAuPoint(FPointDemande); break;
    }
  }
}

void TQLCustomForm::PosterMessage(uint32_t AMessage) {
  // The weak pointer lets the form be destroyed before the loop runs the task; the message is then
  // dropped.
  TPointeurFaible<TQLCustomForm> moi(this);
  TBoucle::DuThread().Poster([moi, AMessage] {
    if (TQLCustomForm* f = moi.Get()) f->MessagePrive(AMessage);
  });
}

void TQLCustomForm::DemanderAjustement() { PosterMessage(KMessageAjustement); }

void TQLCustomForm::MessagePrive(uint32_t AMessage) {
  if (AMessage == KMessageAjusterALAffichage) {
    // Limits the corner and the size first, then pulls back what still sticks out: in an area from
    // 0 to 1920, a 400 wide form at 1800 moves to 1520.
    const TRect w = ZoneTravailDe(this);
    const int32_t l = std::max(Left(), w.Left);
    const int32_t t = std::max(Top(), w.Top);
    const int32_t wd = std::min(Width(), w.Width());
    const int32_t ht = std::min(Height(), w.Height());
    SetBounds(l + wd > w.Right ? w.Right - wd : l, t + ht > w.Bottom ? w.Bottom - ht : t, wd, ht);
  } else if (AMessage == KMessageAjustement) {
    // A vertical bar whose range no longer equals the client height is removed first, so that the
    // fit decides anew whether one is needed.
    if (VertScrollBar()->Visible() && VertScrollBar()->Range() != ClientHeight()) RetirerBarreVerticale();
    AjusterAuMoniteur();
  }
}

// ---------------------------------------------------------------------------
// The monitor's work area

bool TQLCustomForm::PeutAjouterBarres() { return true; }

void TQLCustomForm::AvantBarresDefilement() {
  TStyleElements e = StyleElements();
  // Once the border element is gone, later calls stop here. Wheel scrolling is switched on only by
  // the call that removes it.
  if (!e.Contient(seBorder)) return;
  e.Exclure(seBorder);
  SetStyleElements(e);
  FDefilementMolette = true;
}

// Works on a copy of the bounds and applies it once at the end. A form too large for the area
// takes the area's size on that side and, if allowed, a scroll bar whose range is the former
// client size. For example, an 800 by 1200 form in a 1920 by 1040 area becomes 1040 high, wider by
// one vertical bar, and the result is 10.
uint8_t TQLCustomForm::AjusterAuMoniteur() {
  if (Parent()) return 0;
  const bool autoriser = PeutAjouterBarres();
  TRect r0 = BoundsRect();
  // Before the first showing the window is not yet at the requested point, so the fit is computed
  // as if it were.
  if (!FDejaAffiche && FPositionDemandee) r0 = Bounds(FPointDemande.X, FPointDemande.Y, r0.Width(), r0.Height());
  TRect r = r0;
  TRect w;
  if (TCustomForm* p = PopupParent()) w = ZoneTravailDe(p);
  else if (TCustomForm* d = GetFicheParentePourDialogue(this)) w = ZoneTravailDe(d);
  else w = ZoneTravailDe(this);
  uint8_t resultat = 0;
  const int32_t dpi = CurrentPPI();
  if (w.Width() < r.Width()) {
    if (autoriser) {
      AvantBarresDefilement();
      // Room for the bar, as far as the work area allows: a form taller than
      // it keeps its height (and gets the other bar below).
      if (!HorzScrollBar()->Visible() && r.Height() < w.Height())
        r.SetHeight(std::min(r.Height() + GetSystemMetricsForDpi(SM_CYHSCROLL, dpi), w.Height()));
      // Read before the form shrinks: this is the full extent the bar must let the user reach.
      const int32_t etendue = ClientWidth();
      HorzScrollBar()->SetVisible(true);
      HorzScrollBar()->SetRange(etendue);
      HorzScrollBar()->SetPosition(0);
    }
    const int32_t largeur = w.Width();
    r.Left = w.Left;
    r.SetWidth(largeur);
    // 5 is 1 + 4, moved and narrowed; below, 10 is 2 + 8, moved and shortened.
    resultat = 5;
  } else if (HorzScrollBar()->Visible() && ClientWidth() >= HorzScrollBar()->Range()) {
    RetirerBarreHorizontale();
  }
  if (w.Height() < r.Height()) {
    if (autoriser) {
      AvantBarresDefilement();
      if (!VertScrollBar()->Visible() && r.Width() < w.Width())
        r.SetWidth(std::min(r.Width() + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi), w.Width()));
      const int32_t etendue = ClientHeight();
      VertScrollBar()->SetVisible(true);
      VertScrollBar()->SetRange(etendue);
      VertScrollBar()->SetPosition(0);
    }
    const int32_t hauteur = w.Height();
    r.Top = w.Top;
    r.SetHeight(hauteur);
    resultat |= 10;
  } else if (VertScrollBar()->Visible() && ClientHeight() >= VertScrollBar()->Range()) {
    RetirerBarreVerticale();
  }
  const TPosition pos = Position();
  // A form with a centred placement is not pushed back from the right or bottom edge here, since
  // that would undo its centring.
  if (pos != poScreenCenter && pos != poMainFormCenter && pos != poOwnerFormCenter) {
    if (r.Right > w.Right) {
      r.Offset(w.Right - r.Right, 0);
      resultat |= 1;
    }
    if (r.Bottom > w.Bottom) {
      r.Offset(0, w.Bottom - r.Bottom);
      resultat |= 2;
    }
  }
  if (r == r0) return resultat;
  // Records the corrected corner as the requested point, so that the first placement does not
  // bring back the old one. SetBoundsRect comes after it and has the last word on place and size.
  if (r.TopLeft() != r0.TopLeft() && pos != poScreenCenter && pos != poMainFormCenter) SetPositionEcran(r.TopLeft());
  SetBoundsRect(r);
  Realign();
  return resultat;
}

void TQLCustomForm::RetirerBarreHorizontale() {
  if (!HorzScrollBar()->Visible()) return;
  // Gives back the height AjusterAuMoniteur added for the bar. The range goes to zero as well,
  // otherwise MAJBarresDefilement could show the bar again.
  SetHeight(Height() - GetSystemMetricsForDpi(SM_CYHSCROLL, CurrentPPI()));
  HorzScrollBar()->SetPosition(0);
  HorzScrollBar()->SetRange(0);
  HorzScrollBar()->SetVisible(false);
  Realign();
}

void TQLCustomForm::RetirerBarreVerticale() {
  if (!VertScrollBar()->Visible()) return;
  SetWidth(Width() - GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()));
  VertScrollBar()->SetPosition(0);
  VertScrollBar()->SetRange(0);
  VertScrollBar()->SetVisible(false);
  Realign();
}

// A bar that is hidden with a zero range was never set up and is left alone; the others show only
// while the client area is smaller than their range.
void TQLCustomForm::MAJBarresDefilement() {
  if (ComponentState().Contient(csDesigning)) return;
  if (HorzScrollBar()->Range() > 0 || HorzScrollBar()->Visible())
    HorzScrollBar()->SetVisible(ClientWidth() < HorzScrollBar()->Range());
  if (VertScrollBar()->Range() > 0 || VertScrollBar()->Visible())
    VertScrollBar()->SetVisible(ClientHeight() < VertScrollBar()->Range());
}

void TQLCustomForm::AlignControls(TControl* AControle, TRect& ARect) {
  // The base aligns first, because the bars depend on the client size that results.
  TImplemente<TCustomForm, IQLForm>::AlignControls(AControle, ARect);
  MAJBarresDefilement();
}

void TQLCustomForm::ChangeScale(int32_t M, int32_t D) {
  TImplemente<TCustomForm, IQLForm>::ChangeScale(M, D);
  MAJBarresDefilement();
}

bool TQLCustomForm::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  // Handlers and the base come first; the form scrolls only if they did not take the wheel, and
  // returns false when it has nothing to scroll.
  if (TImplemente<TCustomForm, IQLForm>::DoMouseWheelDown(AShift, AMousePos)) return true;
  if (!FDefilementMolette || !VertScrollBar()->Visible()) return false;
  VertScrollBar()->SetPosition(VertScrollBar()->Position() + 120);
  return true;
}

bool TQLCustomForm::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  if (TImplemente<TCustomForm, IQLForm>::DoMouseWheelUp(AShift, AMousePos)) return true;
  if (!FDefilementMolette || !VertScrollBar()->Visible()) return false;
  VertScrollBar()->SetPosition(VertScrollBar()->Position() - 120);
  return true;
}

// ---------------------------------------------------------------------------
// Resizing, keys, closing, painting

void TQLCustomForm::ArreterMinuterieResize() {
  if (!FMinuterieResize) return;
  KillTimer(KMinuterieResizeForme);
  FMinuterieResize = false;
}

void TQLCustomForm::Resize() {
  TImplemente<TCustomForm, IQLForm>::Resize();
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) return;
  // Restarting the timer at each resize is what merges a burst into one DoPostResize. The flag
  // also tells SetVisible that one is pending.
  ArreterMinuterieResize();
  SetTimer(KMinuterieResizeForme, 1);
  FMinuterieResize = true;
}

void TQLCustomForm::AfficherToast(uint8_t AGenre, const String& AMessage, bool ABasDroite) {
  FToast.Afficher(this, AGenre, AMessage, ABasDroite);
}

void TQLCustomForm::MasquerToast() { FToast.FinTemporaire(this); }

void TQLCustomForm::AfficherToastTemporaire(uint8_t AGenre, const String& AMessage, bool ABasDroite,
                                            uint32_t ADureeMs) {
  FToast.AfficherTemporaire(this, AGenre, AMessage, ABasDroite, ADureeMs);
}

void TQLCustomForm::Minuterie(uint32_t AId) {
  if (AId == KMinuterieResizeForme) {
    // Stopped before the handler runs, so that it fires once and a resize made inside OnPostResize
    // can start a new wait.
    ArreterMinuterieResize();
    DoPostResize();
    return;
  }
  if (AId == TToastHote::KMinuterieToast) {
    FToast.FinTemporaire(this);
    return;
  }
  TImplemente<TCustomForm, IQLForm>::Minuterie(AId);
}

void TQLCustomForm::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  // The drawn caption is placed from the client size, so a new size needs a full repaint.
  if (!FShowCaption.empty()) Invalidate();
}

void TQLCustomForm::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The key is tested after the base has run, so a handler that sets AKey to 0 keeps Escape from
  // closing the form.
  TImplemente<TCustomForm, IQLForm>::KeyDown(AKey, AShift);
  if (!Parent() && AKey == VK_ESCAPE) {
    AKey = 0;
    // The cancel button, when the form has one, is pressed as by its user.
    if (!ToucheDialogue(VK_ESCAPE, AShift)) Close();
  }
}

bool TQLCustomForm::CloseQuery() {
  // A forced close skips the base's query, and with it any refusal from there.
  if (FFermetureForcee) return true;
  return TImplemente<TCustomForm, IQLForm>::CloseQuery();
}

void TQLCustomForm::SetParent(TWinControl* AParent) {
  // Only the step from top-level to embedded resets the form. The minimum sizes are cleared so
  // that the host may make it smaller than a window could be.
  if (AParent && !Parent()) {
    SetBorderStyle(bsNone);
    TCustomForm::SetPosition(poDesigned);
    Constraints().SetMinHeight(0);
    Constraints().SetMinWidth(0);
    SetBounds(0, 0, Width(), Height());
  }
  TImplemente<TCustomForm, IQLForm>::SetParent(AParent);
}

void TQLCustomForm::PaintWindow(TCanvas& ACanvas) {
  TImplemente<TCustomForm, IQLForm>::PaintWindow(ACanvas);
  // Both flags are needed: a form with a system border does not get the drawn one as well.
  if (FBordureDessinee && FSansBordure) {
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Pen()->SetWidth(1);
    ACanvas.Pen()->SetColor(EstModeSombre() ? clWhite : RGB(0xC5, 0xC5, 0xC5));
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(Color());
    ACanvas.Rectangle(0, 0, Width() - 2, Height() - 2);
  }
  if (FShowCaption.empty()) {
    // Without a caption the zone is emptied, so ZoneCaption does not return an old rectangle.
    FZoneCaption = {};
    return;
  }
  TRect zone = ClientRect();
  zone.Left += Padding().Left();
  zone.Top += Padding().Top();
  zone.Right -= Padding().Right();
  zone.Bottom -= Padding().Bottom();
  TRect texte;
  DessinerShowCaptionDansRect(ACanvas, Color(), zone, FShowCaption, FShowCaptionHAlign, FShowCaptionVAlign,
                              FShowCaptionFormat, texte);
  // Keeps the whole client area inside the paddings, not the smaller rectangle of the text.
  FZoneCaption = zone;
}

} // namespace Quorlin
