/*
 * Runs each inherited method and then corrects or extends its result for three platform
 * containers. The page control keeps a scaled tab height and gives it to its window again whenever
 * that window is created or rescaled. The scroll box decides which bars show, turns wheel notches
 * the base left unhandled into vertical scrolling, and gathers a burst of resizes into one
 * OnPostResize through a timer and a flag shared by Resize, Minuterie, SetVisible and the
 * destructor. The tool bar paints its buttons from its own two colours and a colour set taken at
 * construction.
 */
#include "ui/controls/QLPageControl.h"

#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// TQLPageControl

// 20 pixels at 96 dpi, at the dpi the control is made at: a window made on
// a 144-dpi screen is not scaled afterwards.
TQLPageControl::TQLPageControl(TComponent* AOwner)
    : TPageControl(AOwner), FHauteurOnglets(int16_t(ValeurPourDPI(20, CurrentPPI()))) {}

void TQLPageControl::CreateWnd() {
  TPageControl::CreateWnd();
  // A new window knows nothing of the height kept in the field, and ChangeScale may have changed
  // it while there was no window to receive it.
  SetTabHeight(FHauteurOnglets);
}

void TQLPageControl::ChangeScale(int32_t M, int32_t D) {
  TPageControl::ChangeScale(M, D);
  FHauteurOnglets = int16_t(MulDiv(20, M, D));
  if (HandleAllocated()) SetTabHeight(FHauteurOnglets);
}

// ---------------------------------------------------------------------------
// TQLScrollBox

TQLScrollBox::TQLScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {
  InitialiserStyleControle(this, {});
  InitialiserPoliceStandard(Font());
  SetAutoScroll(true);
  SetBorderStyle(bsNone);
  SetColor(GetCouleurFond());
  SetUseWheelForScrolling(true);
}

TQLScrollBox::~TQLScrollBox() {
  if (FTimerFinRedimensionnement) KillTimer(IdTimerFinRedimensionnement);
}

void TQLScrollBox::CreateWnd() {
  TScrollBox::CreateWnd();
  InitialiserPoliceStandard(Font());
}

void TQLScrollBox::ActualiserBarres() {
  // The base goes first so that its own choice of bars is overruled below. The comparison is
  // strict: a box 300 wide shows the horizontal bar for a range of 400, but not for a range of
  // 300.
  TScrollBox::ActualiserBarres();
  // A bar exactly when the box is narrower (shorter) than its range.
  HorzScrollBar()->SetVisible(Width() < HorzScrollBar()->Range());
  VertScrollBar()->SetVisible(Height() < VertScrollBar()->Range());
}

void TQLScrollBox::ChangeScale(int32_t M, int32_t D) {
  TScrollBox::ChangeScale(M, D);
  ActualiserBarres();
}

bool TQLScrollBox::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  // A notch the base handles is not scrolled a second time. With no visible vertical bar the
  // answer is false, which leaves the notch unhandled for the caller.
  if (TScrollBox::DoMouseWheelDown(AShift, AMousePos)) return true;
  if (!FDefilementMolette || !VertScrollBar()->Visible()) return false;
  VertScrollBar()->SetPosition(VertScrollBar()->Position() + PasMolette);
  return true;
}

bool TQLScrollBox::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  if (TScrollBox::DoMouseWheelUp(AShift, AMousePos)) return true;
  if (!FDefilementMolette || !VertScrollBar()->Visible()) return false;
  VertScrollBar()->SetPosition(VertScrollBar()->Position() - PasMolette);
  return true;
}

void TQLScrollBox::Defiler(bool AVerticale, TScrollCode ACode, int32_t& APosition) {
  const TScrollEvent& evenement = AVerticale ? OnVScroll : OnHScroll;
  // The handler is called before the base does its part of the scrolling.
  if (evenement) evenement(this, ACode, APosition);
  TScrollBox::Defiler(AVerticale, ACode, APosition);
}

void TQLScrollBox::Resize() {
  TScrollBox::Resize();
  if (ComponentState().Contient(csLoading)) return;
  // Once the burst of resizes is over.
  SetTimer(IdTimerFinRedimensionnement, 1);
  FTimerFinRedimensionnement = true;
}

void TQLScrollBox::Minuterie(uint32_t AId) {
  if (AId != IdTimerFinRedimensionnement) {
    TScrollBox::Minuterie(AId);
    return;
  }
  // The timer would fire again if left running. The flag is cleared before the notice, so a resize
  // made by the OnPostResize handler can arm a fresh timer without losing its mark.
  KillTimer(IdTimerFinRedimensionnement);
  FTimerFinRedimensionnement = false;
  DoPostResize();
}

void TQLScrollBox::SetVisible(bool A) {
  TScrollBox::SetVisible(A);
  // A box shown with a notice still pending gets it at once instead of waiting for the timer,
  // which is stopped so that the notice is not given twice.
  if (A && FTimerFinRedimensionnement) {
    KillTimer(IdTimerFinRedimensionnement);
    FTimerFinRedimensionnement = false;
    DoPostResize();
  }
}

void TQLScrollBox::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

// ---------------------------------------------------------------------------
// TQLToolBar

TQLToolBar::TQLToolBar(TComponent* AOwner) : TToolBar(AOwner) {
  InitialiserStyleControle(this, {});
  SetTransparent(false);
  // The menus' font.
  Font()->SetName(u"Segoe UI");
  Font()->SetSize(9);
  FJeuCouleurs = JeuCouleursNeutre();
  FCouleurFondBouton = GetCouleurFond();
}

void TQLToolBar::SetCouleurFondBouton(TColor A) {
  FCouleurFondBouton = A;
  Invalidate();
}

void TQLToolBar::SetCouleurTexteBouton(TColor A) {
  FCouleurTexteBouton = A;
  Invalidate();
}

bool TQLToolBar::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) { return true; }

bool TQLToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TQLToolBar::CustomDrawButton(TToolButton* AButton, TCustomDrawState AState, TCustomDrawStage,
                                  TTBCustomDrawFlags& AFlags) {
  AFlags = {tbNoOffset};
  const TRect r = Rect(AButton->Left(), 0, AButton->Left() + AButton->Width(), Height());
  const bool survol = AState.Contient(cdsHot), choisi = AState.Contient(cdsSelected);
  TColor texte, fond;
  if (survol && !choisi) {
    texte = FCouleurTexteBouton;
    fond = FJeuCouleurs.CouleurFoncee;
  } else if (choisi) {
    texte = FJeuCouleurs.CouleurClaire;
    fond = FJeuCouleurs.CouleurFoncee;
  } else {
    texte = AButton->Enabled() ? FCouleurTexteBouton : FJeuCouleurs.CouleurMoyen;
    fond = FCouleurFondBouton;
  }
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(fond);
  c.FillRect(r);
  // The clear brush keeps the text from painting a background over the fill just made; the solid
  // style is put back before the canvas is left.
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(texte);
  TRect t = r;
  c.DrawText(CaptionMontree(AButton), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.Brush()->SetStyle(bsSolid);
  return true;
}

} // namespace Quorlin
