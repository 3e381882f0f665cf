#include "ui/base/QLDrawControls.h"

#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

TSize TailleCaractere(TCanvas* ACanvas, TCanvas* ACanvasDirect) {
  TCanvas* c = ACanvas ? ACanvas : ACanvasDirect;
  return c ? c->TextExtent(u"0") : TSize{};
}

} // namespace

TDrawControl::TDrawControl(TWinControl* AOwner, TCanvas* ACanvas, TCanvas* ACanvasDirect, bool AToujoursDirect,
                           TCursor ACursor)
    : TImplemente(false) {
  // The host's side: state, host and canvases, and the character unit.
  if (AToujoursDirect) Etats.Inclure(edToujoursDirect);
  Owner = AOwner;
  Canvas = ACanvas;
  CanvasDirect = ACanvasDirect;
  TailleCar = TailleCaractere(ACanvas, ACanvasDirect);
  Enabled = true;
  Cursor = ACursor;
  Couleurs = TCtrlColors::CreateOne(clNone, 0);
  AjusterAuContenu = true;
  DispositionPicto = 0;
}

TDrawControl::~TDrawControl() {
  // Freed otherwise than by Liberer: its holders still hear of it.
  try {
    AnnoncerDestruction();
  } catch (...) {
  }
}

void TDrawControl::AfterConstruction() {
  TImplemente::AfterConstruction();
  Initialiser();
}

void TDrawControl::AnnoncerDestruction() {
  if (FDestructionAnnoncee) return;
  FDestructionAnnoncee = true;
  if (OnBeforeDestroy) OnBeforeDestroy(this);
}

void TDrawControl::Liberer() {
  // A widget still referenced, or already being destroyed, is refused by the
  // object's own Liberer before anything is announced or freed.
  if (CompteurReferences() == 0 && !EstDetruit()) {
    AnnoncerDestruction();
    LibererRessources();
  }
  TObjetInterfacable::Liberer();
}

TColor TDrawControl::GetCouleurFondCanvas() {
  TCanvas* c = GetCanvas();
  if (!c || c->Brush()->Style() == bsClear) return clNone;
  return c->Brush()->Color();
}

void TDrawControl::DessinerFond() {
  if (Couleurs.FBackgroundColor == 0) return;
  TCanvas* c = GetCanvas();
  if (!c) return;
  c->Brush()->SetColor(Couleurs.FBackgroundColor);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(GetBoundsRect());
}

void TDrawControl::Effacer() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  c->Brush()->SetColor(Couleurs.FClientColor == clNone ? GetCouleurFond() : Couleurs.FClientColor);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(GetBoundsRect());
}

uint32_t TDrawControl::GetWidth() { return Width != 0 ? Width : uint32_t(std::max(0, LargeurPreferee())); }

TRect TDrawControl::GetBoundsRect() {
  const TPoint p = GetPosition();
  return Rect(p.X, p.Y, p.X + int32_t(GetWidth()), p.Y + int32_t(GetHeight()));
}

void TDrawControl::SetPosition(TPoint P) {
  if (OnCanMove && !OnCanMove(this)) return;
  Position = P;
  // Without a colour of its own, the widget takes the background the host
  // has just painted under it (a row's selection or stripe).
  if (!CouleurFondImposee) Couleurs.FClientColor = GetCouleurFondCanvas();
  if (Etats.EstVide()) Redessiner();
}

void TDrawControl::SetCaption(const String& S) {
  if (S == Caption) return;
  Caption = S;
  MesurerTexte();
  Redessiner();
}

void TDrawControl::SetEnabled(bool B) {
  Enabled = B;
  Redessiner();
}

void TDrawControl::SetVisible(bool B) {
  Etats.Exclure(edSurvol);
  Visible = B;
}

void TDrawControl::SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

void TDrawControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  SetWidth(uint32_t(std::max(0, AWidth)));
  SetHeight(uint32_t(std::max(0, AHeight)));
  SetPosition({ALeft, ATop});
}

void TDrawControl::Redessiner() {
  if (!GetVisible()) return;
  if (OnCanDraw && !OnCanDraw(this)) return;
  Effacer();
  // A redraw leaves the widget unhovered, unless it is always direct.
  if (GetVisible()) SetSurvol(Etats.Contient(edToujoursDirect), TailleCar);
  if (OnAfterDraw) OnAfterDraw(this);
}

void TDrawControl::SetSurvol(bool ASurvol, const TSize& ATailleCar) {
  TailleCar = ATailleCar;
  if (!GetVisible()) return;
  if (ASurvol)
    Etats.Inclure(edSurvol);
  else
    Etats.Exclure(edSurvol);
  RectTexte = TRect{};
  DessinerFond();
  Dessiner();
}

void TDrawControl::MouseDown(TShiftState, int32_t X, int32_t Y) {
  if (!Enabled) {
    ReinitialiserSouris();
    return;
  }
  Presse = true;
  PointPresse = {X, Y};
  Redessiner();
}

void TDrawControl::MouseMove(TShiftState, int32_t, int32_t) { Etats.Inclure(edSurvol); }

bool TDrawControl::MouseUp(TShiftState, int32_t, int32_t) {
  const bool etaitPresse = Presse;
  if (etaitPresse) {
    ReinitialiserSouris();
    Redessiner();
  }
  return etaitPresse;
}

void TDrawControl::ReinitialiserSouris() {
  Presse = false;
  PointPresse = {-1, -1};
  Etats.Exclure(edSurvol);
}

void TDrawControl::Click() {
  if (!Enabled || !Presse) return;
  const TPoint p = PointPresse;
  // The widget is released and repainted whatever the handler does.
  try {
    if (OnClick) OnClick(this);
  } catch (...) {
    MouseUp(TShiftState{ssLeft}, p.X, p.Y);
    throw;
  }
  MouseUp(TShiftState{ssLeft}, p.X, p.Y);
}

String TDrawControl::GetHintAt(int32_t, int32_t) {
  MesurerTexte();
  if (!Hint.empty()) return Hint;
  // The caption when it was cut where it was painted.
  TCanvas* c = GetCanvas();
  const int32_t largeur = c ? c->TextWidth(Caption) : 0;
  return largeur >= RectTexte.Width() ? Caption : String();
}

TCursor TDrawControl::GetCursorAt(int32_t, int32_t, TCursor ADefault) { return Enabled ? GetCursor() : ADefault; }

void TDrawControl::ChangerCanvas(TCanvas* ACanvas, TCanvas* ACanvasDirect) {
  Canvas = ACanvas;
  CanvasDirect = ACanvasDirect;
  TailleCar = TailleCaractere(ACanvas, ACanvasDirect);
}

void TDrawControl::SetCouleurs(const TCtrlColors& A) {
  Couleurs = A;
  CouleurFondImposee = A.FClientColor != clNone;
}

bool TDrawControl::ContientPoint(TPoint P) { return GetVisible() && GetBoundsRect().Contains(P); }

TPoint TDrawControl::CoinEcran() {
  const TRect r = GetBoundsRect();
  return {OrigineEcran.X + r.Left, OrigineEcran.Y + r.Top};
}

TRect TDrawControl::RectEcran() {
  const TPoint p = CoinEcran();
  return Bounds(p.X, p.Y, int32_t(GetWidth()), int32_t(GetHeight()));
}

TPoint TDrawControl::PointSousControle() {
  const TPoint p = CoinEcran();
  return {p.X, p.Y + int32_t(GetHeight())};
}

int32_t TDrawControl::AppliquerZoom(int32_t V) {
  if (!OnGetZoom) return V;
  return int32_t(OnGetZoom(this) * V);
}

int32_t TDrawControl::LargeurPreferee() {
  if (LargeurFixe >= 1) return AppliquerZoom(ValeurSelonPolice(LargeurFixe));
  return LargeurAuto();
}

TCanvas* TDrawControl::GetCanvas() {
  if (Etats.Contient(edSurvol) || Etats.Contient(edToujoursDirect)) return CanvasDirect;
  return Canvas;
}

void TDrawControl::AppliquerPolice() {
  TCanvas* c = GetCanvas();
  if (OnSetFont)
    OnSetFont(this);
  else if (c)
    InitialiserPoliceStandard(c->Font());
  if (!c) return;
  if (Couleurs.FFontColor != clNone) c->Font()->SetColor(Couleurs.FFontColor);
  if (Couleurs.FClientColor != clNone) {
    c->Brush()->SetColor(Couleurs.FClientColor);
    if (Couleurs.FFontColor == clNone) c->Font()->SetColor(GetCouleurTexteContrastee(Couleurs.FClientColor));
  }
  if (Couleurs.FBorderColor != clNone) c->Pen()->SetColor(Couleurs.FBorderColor);
  if (c->Font()->Size() != TaillePoliceMesuree) {
    TaillePoliceMesuree = c->Font()->Size();
    MesurerTexte();
  }
}

void TDrawControl::Enfoncer() {
  Enfonce = true;
  SetSurvol(true, TailleCar);
}

void TDrawControl::Relacher() {
  Enfonce = false;
  SetSurvol(false, TailleCar);
}

EnumFBITypeImage EtatImageDrawControl(bool AEnabled, bool APresse, bool ADown, TypeEtatsDrawControl AEtats) {
  if (!AEnabled) return FBITI_Disabled;
  if (APresse && ADown) return FBITI_Down;
  if (APresse) return FBITI_Click;
  if (ADown && AEtats.Contient(edSurvol)) return FBITI_DownMouseOn;
  if (ADown) return FBITI_Down;
  if (AEtats.Contient(edSurvol)) return FBITI_MouseOn;
  return FBITI_Normal;
}

void TListeDrawControls::Supprimer(TDrawControl* A) {
  auto it = std::find(FElements.begin(), FElements.end(), A);
  if (it == FElements.end()) return;
  FElements.erase(it);
  A->Liberer();
}

void TListeDrawControls::Vider() {
  while (!FElements.empty()) {
    TDrawControl* w = FElements.back();
    FElements.pop_back();
    w->Liberer();
  }
}

} // namespace Quorlin
