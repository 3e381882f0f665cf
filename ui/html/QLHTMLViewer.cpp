/*
 * Lays an HTML document out into a buffered child zone, slides that zone under the control to
 * scroll, and draws overlays on top. Loading runs from ChargerDocument to Recharger, which pushes
 * colours and font to the document, then to Recalculer, which measures it and sizes zone, bar and
 * control. Painting has two layers: ZoneCustomDraw fills the buffer from the document, and
 * PasseSurcouches adds selection, link underline, zoom label and outlines on the screen canvas.
 * Keyboard, wheel, menu and timer handlers change state, then ask for a layout or just an overlay
 * pass. FMiseEnPageFaite and FEnPeinture stop these paths from re-entering each other.
 */
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/FichierPrive.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "foundation/Temps.h"
#include "common/foundation/DateFormat.h"
#include "common/foundation/UtilitairesHote.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {
// Serves both as the height offered to the document for layout and as the ceiling of the zone's
// height: content measured at 70000 pixels gets a zone and a scroll range of 65535.
constexpr int32_t HauteurMaxDessin = 65535;

}  // namespace

// The viewer's zone: its painting shows the buffer, then the viewer draws
// its overlays over it.
class TZoneVisionneuse : public TQLDrawingZone {
  QL_CLASSE(TZoneVisionneuse, TQLDrawingZone)
public:
  explicit TZoneVisionneuse(TQLCustomHTMLViewer* AVue) : TQLDrawingZone(AVue), FVue(AVue) {}
  void Paint() override {
    TQLDrawingZone::Paint();
    FVue->PeindreSurcouches();
  }

private:
  TQLCustomHTMLViewer* FVue;
};

namespace {
constexpr uint16_t VK_ESCAPE_ = 0x1B, VK_PRIOR_ = 0x21, VK_NEXT_ = 0x22, VK_END_ = 0x23, VK_HOME_ = 0x24,
                   VK_UP_ = 0x26, VK_DOWN_ = 0x28, VK_0_ = 0x30, VK_NUMPAD0_ = 0x60, VK_A_ = 0x41, VK_C_ = 0x43;
}  // namespace

// --- Pieces of text ------------------------------------------------------------

TListTxtInfo TListTxtInfo::CreateSort() {
  TListTxtInfo L;
  L.FTrie = true;
  return L;
}

// In a sorted list upper_bound puts an equal position after those already there, so duplicates are
// kept in order of arrival. With (Top 0, Left 10) and (20, 0) present, (0, 50) goes between them.
void TListTxtInfo::Ajouter(const TRectTextInfo& AInfo) {
  if (!FTrie) {
    FElements.push_back(AInfo);
    return;
  }
  auto Avant = [](const TRectTextInfo& A, const TRectTextInfo& B) {
    return A.FTxtRect.Top != B.FTxtRect.Top ? A.FTxtRect.Top < B.FTxtRect.Top : A.FTxtRect.Left < B.FTxtRect.Left;
  };
  FElements.insert(std::upper_bound(FElements.begin(), FElements.end(), AInfo, Avant), AInfo);
}

// Compares text and rectangles pairwise, so order counts; whether either list is sorted does not.
bool TListTxtInfo::operator==(const TListTxtInfo& A) const {
  if (FElements.size() != A.FElements.size()) return false;
  for (size_t I = 0; I < FElements.size(); ++I)
    if (FElements[I].FTxtInfo != A.FElements[I].FTxtInfo || !(FElements[I].FTxtRect == A.FElements[I].FTxtRect))
      return false;
  return true;
}

// --- Life cycle ------------------------------------------------------------------

TQLCustomHTMLViewer::TQLCustomHTMLViewer(TComponent* AOwner) : THerite(AOwner) {
  // FontChanged and ColorChanged dereference both the document and the zone, so the two are
  // created before anything below touches font or colour.
  FDocument = std::make_unique<THtmlDocument>();
  FZone = new TZoneVisionneuse(this);
  FZone->SetBuffered(true);
  FZone->SetParent(this);
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  // A null skin leaves the document's current colours in place.
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* ASkin) {
    if (ASkin != nullptr) FDocument->SetJeuCouleur(ASkin->JeuCouleurs);
  });
  InitialiserPoliceStandard(Font());
  SetShowHint(true);
  SetControlStyle(ControlStyle() - TControlStyle{csParentBackground});
  SetParentColor(true);
  FZone->OnCustomDraw = [this](TQLDrawingZone* S, TCanvas* C, TDrawContexts D) { ZoneCustomDraw(S, C, D); };
  FZone->OnGetHint = [this](TObjet* S, int32_t X, int32_t Y, String& H) { ZoneGetHint(S, X, Y, H); };
  // In design mode the zone gets no mouse handlers and FMenuContextuel stays null. MenuItem
  // dereferences that pointer, so code that can run in design mode tests it first.
  if (!ComponentState().Contient(csDesigning)) {
    FZone->OnMouseDown = [this](TObjet* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      ZoneMouseDown(S, B, Sh, X, Y);
    };
    FZone->OnMouseMove = [this](TObjet* S, TShiftState Sh, int32_t X, int32_t Y) { ZoneMouseMove(S, Sh, X, Y); };
    FZone->OnMouseUp = [this](TObjet* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      ZoneMouseUp(S, B, Sh, X, Y);
    };
    FZone->OnClick = [this](TObjet* S) { ZoneClick(S); };
    ConstruireMenu();
  }
}

TQLCustomHTMLViewer::~TQLCustomHTMLViewer() {
  // Covers the identifiers of TypeTimerViewer, 1 to 6. A new timer needs this bound and the size
  // of FTimers, whose slot 0 is unused, raised with it.
  for (uint32_t Id = 1; Id <= 6; ++Id) ArreterTimer(Id);
  // The form is reached through FDebugger, so it is freed while the reference is still held.
  if (FDebugger) {
    if (TCustomForm* F = FDebugger->GetFiche()) F->Free();
    FDebugger = nullptr;
  }
}

// --- Options, sizes ----------------------------------------------------------------

TypeDrawOptions TQLCustomHTMLViewer::OptionsDessin(bool ACalcSize) const {
  // Measuring and painting differ only by doCalcSize. An option added to one and not the other
  // would make the painted text disagree with the measured size.
  TypeDrawOptions O{TypeDrawOption::doViewerMode};
  if (ACalcSize) O.Inclure(TypeDrawOption::doCalcSize);
  if (!HTMLFontSize) O.Inclure(TypeDrawOption::doForceFontSize);
  if (CompactMode) O.Inclure(TypeDrawOption::doCompactMode);
  return O;
}

// Zero or a negative value means no limit, since Recalculer tests each one with > 0.
void TQLCustomHTMLViewer::SetDimensionsMax(int32_t ALargeurFixe, int32_t AHauteurMax) {
  FLargeurFixe = ALargeurFixe;
  FHauteurMax = AHauteurMax;
}

// Because the bar is counted even while hidden, the layout width does not depend on whether the
// content overflows, and Recalculer can settle everything with a single measurement.
int32_t TQLCustomHTMLViewer::LargeurBarre() const {
  return RemoveScroll ? 0 : TControlScrollBar::Epaisseur(CurrentPPI());
}

int32_t TQLCustomHTMLViewer::PositionDefilement() const { return VertScrollBar()->Position(); }

void TQLCustomHTMLViewer::SetPositionDefilement(int32_t A) {
  // Callers may pass any value, even one past either end. The zone is placed from the position
  // read back from the bar, so the two agree: at position 120 the zone's top is -120.
  A = std::clamp(A, 0, std::max(0, VertScrollBar()->Range()));
  VertScrollBar()->SetPosition(A);
  FZone->SetBounds(FZone->Left(), -VertScrollBar()->Position(), FZone->Width(), FZone->Height());
}

void TQLCustomHTMLViewer::SetEditable(bool A) {
  // An open edit is ended first, so no editor is left on screen once editing is switched off.
  TerminerEdition();
  FEditable = A;
}

// --- Timers ---------------------------------------------------------------------------

void TQLCustomHTMLViewer::DemarrerTimer(uint32_t AId, uint32_t AMs) {
  // Starting a running timer again pushes its deadline back. A burst of calls, such as resizes 20
  // ms apart with a 50 ms delay, therefore ends in one tick after the last of them.
  ArreterTimer(AId);
  SetTimer(AId, AMs);
  FTimers[AId] = true;
}

void TQLCustomHTMLViewer::ArreterTimer(uint32_t AId) {
  // The flag lets callers stop a timer without knowing whether it runs. AId indexes the array
  // directly and must stay below 7.
  if (!FTimers[AId]) return;
  KillTimer(AId);
  FTimers[AId] = false;
}

// The one-shot timers stop themselves before acting, so their work may arm them again. tvEditeur
// instead keeps ticking, polling the focus until no editor is active.
void TQLCustomHTMLViewer::Minuterie(uint32_t AId) {
  switch (AId) {
    case tvRecalcul:
      ArreterTimer(AId);
      Recalculer(0);
      break;
    case tvEditeur:
      if (FEditeurActif == nullptr)
        ArreterTimer(AId);
      else if (!static_cast<TWinControl*>(FEditeurActif)->Focused())
        TerminerEdition();
      break;
    case tvZoom:
      ArreterTimer(AId);
      // The label is cleared before the reload, so the overlay pass that ends the layout no longer
      // draws it.
      FLibelleZoom.clear();
      if (FMiseEnPageFaite)
        Recharger();
      else
        Repaint();
      if (OnPostZoom) OnPostZoom(this);
      // A last pass after OnPostZoom shows whatever its handler changed.
      DessinerSurcouches();
      break;
    case tvAjout:
      ArreterTimer(AId);
      // Position 1 scrolls to the end, which brings the appended HTML into view.
      Recalculer(1);
      break;
    case tvSurvol:
      FinSurvol();
      break;
    case tvDefilement:
      ArreterTimer(AId);
      if (OnPostScroll) OnPostScroll(this);
      break;
    default:
      THerite::Minuterie(AId);
  }
}

// --- Loading and layout -------------------------------------------------------------------

bool TQLCustomHTMLViewer::AfficherHTML(const String& AHTML) {
  FDocument->SetHTMLString(AHTML);
  return ChargerDocument();
}

bool TQLCustomHTMLViewer::AjouterHTML(const String& AHTML) {
  bool R = FDocument->AppendDocument(AHTML);
  // Layout is put off so that several appends in a row cost only one; a refused append schedules
  // nothing.
  if (R) DemarrerTimer(tvAjout, 50);
  return R;
}

void TQLCustomHTMLViewer::Loaded() { ChargerDocument(); }

// The result is that of PrepareDocument alone: layout and OnDocumentLoaded follow even when it is
// false.
bool TQLCustomHTMLViewer::ChargerDocument() {
  AfficherDebugger(false);
  if (FMenuContextuel) {
    MenuItem(mvContoursBlocs).SetChecked(false);
    MenuItem(mvContoursInlines).SetChecked(false);
  }
  VertScrollBar()->SetPosition(0);
  // Handed over before PrepareDocument so that the handler is in place while the document is being
  // prepared.
  FDocument->SetOnDecodeClass(OnDecodeClass);
  bool R = FDocument->PrepareDocument();
  Recharger();
  TCanvas* C = FZone->DrawCanvas();
  C->Font()->SetSize(FDocument->RealDPISize(Font()->Size()));
  // Height of one text line at the default font, used as the base of the wheel step; the minimum
  // of 1 keeps that base from being zero.
  FIncrementLigne = std::max(1, C->TextHeight(u"0"));
  if (OnDocumentLoaded) OnDocumentLoaded(this);
  return R;
}

void TQLCustomHTMLViewer::Recharger() {
  // These are bare pointers to document nodes and describe the hover before the reload, so they
  // are dropped before the document is laid out again.
  FDernierNoeudSurvole = nullptr;
  FNoeudMouseOver = nullptr;
  FNoeudMouseOut = nullptr;
  FEffetSurvol = {};
  AfficherDebugger(false);
  FZone->SetColor(Color());
  FZone->Font()->SetColor(Font()->Color());
  // The control's own colours and font are the document's defaults and are passed again at each
  // reload, before the measurement that depends on them.
  FDocument->SetColorFont(Font()->Color());
  FDocument->SetColorBack(Color());
  FDocument->SetDefaultFont(Font()->Name(), Font()->Size(), Font()->Style());
  Recalculer(0);
}

void TQLCustomHTMLViewer::Recalculer(uint8_t APosition) {
  EffacerSelection();
  FNoeudContour = nullptr;
  ArreterTimer(tvRecalcul);
  TerminerEdition();
  // Stays false until the sizes below are set. Resize looks at it, so the bounds this method gives
  // the control do not schedule another layout, which would otherwise repeat after each one.
  FMiseEnPageFaite = false;
  int32_t W = Width();
  int32_t H = ClientHeight();
  TControlScrollBar* Barre = VertScrollBar();
  // With no document ready the zone just fills the control, cut to the maximum height, and the bar
  // is hidden.
  if (!FDocument->DocumentReady()) {
    SetParentColor(true);
    if (FHauteurMax > 0) H = std::min(H, FHauteurMax);
    FZone->SetBounds(0, 0, W, H);
    Barre->SetPosition(0);
    Barre->SetRange(0);
    Barre->SetVisible(false);
  } else {
    TCursor CurseurAvant = Cursor();
    SetCursor(crHourGlass);
    const int32_t S = LargeurBarre();
    const int32_t L = FLargeurFixe > 0 ? FLargeurFixe : W;
    TypeDrawErrors Erreurs;
    // Measures at the available width less the bar. With a control 600 wide and a bar of 17, text
    // is laid out in 583, and R comes back with the extent the content takes.
    TRect R = FDocument->Draw(FZone->DrawCanvas(), Rect(0, 0, L - S, HauteurMaxDessin), OptionsDessin(true), Erreurs);
    // The zone must not draw while its bounds and the bar change.
    auto Dessin = std::move(FZone->OnCustomDraw);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to be sure
    // nothing is called.
    FZone->OnCustomDraw = nullptr;
    // With a maximum of 400 and content 1400 high, H becomes 400 and D 1400: the bar gets a range
    // of 1400 and the zone is 1400 high. Content 250 high gives H = 250 and no bar. Without a
    // maximum H stays the client height.
    if (FHauteurMax > 0) H = std::min(FHauteurMax, R.Bottom);
    // A fixed width is only the width offered; the control then shrinks or grows to what the
    // content used plus the bar.
    if (FLargeurFixe > 0) W = R.Right + S;
    const int32_t D = std::min(HauteurMaxDessin, R.Bottom);
    if (AutoScroll && !RemoveScroll && H < D) {
      Barre->SetRange(D);
      Barre->SetVisible(true);
      if (APosition == 0)
        Barre->SetPosition(0);
      else if (APosition == 1)
        Barre->SetPosition(Barre->Range());
      // A position other than 0 or 1 leaves the bar where it was, and the zone is placed to match.
      FZone->SetBounds(0, -Barre->Position(), W - S, D);
    } else {
      Barre->SetPosition(0);
      Barre->SetRange(0);
      Barre->SetVisible(false);
      // The maximum guards against a control narrower than the bar, which would give a negative
      // width.
      FZone->SetBounds(0, 0, std::max(0, W - S), H);
    }
    if (FDocument->ColorBack() == clNone)
      SetParentColor(true);
    else
      SetColor(FDocument->ColorBack());
    // The handler goes back before the buffer is invalidated, since refilling the buffer depends
    // on it.
    FZone->OnCustomDraw = std::move(Dessin);
    FZone->InvalidateDrawing();
    FZone->Repaint();
    // If the cursor was already an hourglass, restoring it would leave it stuck, so the default is
    // used.
    SetCursor(CurseurAvant == crHourGlass ? crDefault : CurseurAvant);
  }
  // Only the dimensions the alignment leaves free follow the content: top and bottom take the
  // height, left and right the width, and the remaining alignments neither.
  switch (Align()) {
    case alNone:
      SetBounds(Left(), Top(), W, H);
      break;
    case alTop:
    case alBottom:
      SetHeight(H);
      break;
    case alLeft:
    case alRight:
      SetWidth(W);
      break;
    default:
      break;
  }
  FMiseEnPageFaite = true;
  DessinerSurcouches();
}

// ALargeur includes the bar: 400 with a bar of 17 measures at 383. AProc runs while the document
// still holds that measurement. As the zone's own drawing canvas was used, the buffer is then
// invalidated and redrawn.
void TQLCustomHTMLViewer::MesurerDocument(TRect& ARect, int32_t ALargeur,
                                          const std::function<void(THtmlDocument*)>& AProc) {
  TypeDrawErrors Erreurs;
  ARect = FDocument->Draw(FZone->DrawCanvas(), Rect(0, 0, ALargeur - LargeurBarre(), HauteurMaxDessin),
                          OptionsDessin(true), Erreurs);
  if (AProc) AProc(FDocument.get());
  FZone->InvalidateDrawing();
  FZone->Repaint();
}

void TQLCustomHTMLViewer::ZoneCustomDraw(TQLDrawingZone* ASender, TCanvas* ACanvas, TDrawContexts) {
  // Read at each drawing, so a change of Enabled shows as soon as the buffer is refilled.
  FDocument->SetVCLEnabled(Enabled());
  TypeDrawErrors Erreurs;
  FDocument->Draw(ACanvas, ASender->ClientRect(), OptionsDessin(false), Erreurs);
  // The overlays go over the buffer when the zone paints, never into it.
}

// --- Zoom, keyboard, wheel -------------------------------------------------------------------

void TQLCustomHTMLViewer::PasZoom(bool AAvant) {
  float Z = FDocument->ZoomFactor();
  // Steps double or halve up to 1 and add or subtract 1 above it, giving 0.25, 0.5, 1, 2, 3 in
  // both directions. The test includes 1 so that zooming out from there gives 0.5 and not 0.
  if (Z <= 1.0f)
    Z = AAvant ? Z * 2.0f : Z * 0.5f;
  else
    Z = AAvant ? Z + 1.0f : Z - 1.0f;
  FDocument->SetZoomFactor(Z);
}

bool TQLCustomHTMLViewer::ToucheTraitee(uint16_t AKey, TShiftState AShift) {
  if (AKey == VK_ESCAPE_) {
    // Escape is kept only while an editor is open; otherwise it goes on to the form.
    if (FEditeurActif == nullptr) return false;
    TerminerEdition();
    return true;
  }
  TControlScrollBar* Barre = VertScrollBar();
  // Scrolling keys are claimed only when there is something to scroll, whatever the modifiers
  // held. Overshoot needs no check here, as SetPositionDefilement clamps it.
  if (Barre->Visible()) {
    switch (AKey) {
      case VK_PRIOR_: SetPositionDefilement(Barre->Position() - ClientHeight()); return true;
      case VK_NEXT_: SetPositionDefilement(Barre->Position() + ClientHeight()); return true;
      case VK_END_: SetPositionDefilement(Barre->Range()); return true;
      case VK_HOME_: SetPositionDefilement(0); return true;
      case VK_UP_: SetPositionDefilement(Barre->Position() - 10); return true;
      case VK_DOWN_: SetPositionDefilement(Barre->Position() + 10); return true;
      default: break;
    }
  }
  if (!AShift.Contient(ssCtrl)) return false;
  if (AKey == VK_0_ || AKey == VK_NUMPAD0_) {
    FDocument->SetZoomFactor(1.0f);
    Recharger();
  } else if (AKey == VK_A_) {
    SelectionnerTout();
  } else if (AKey == VK_C_) {
    FixerTextePressePapiers(GetTexteSelection());
  } else {
    return false;
  }
  return true;
}

void TQLCustomHTMLViewer::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (ToucheTraitee(AKey, AShift)) {
    // Zeroing the key tells the caller that it has been used.
    AKey = 0;
    return;
  }
  THerite::KeyDown(AKey, AShift);
  // A key the viewer has no use for is its form's (Enter for the default
  // button, Escape to close, shortcuts), unless the form saw it first.
  if (AKey == 0) return;
  TCustomForm* Forme = FormeParente();
  if (Forme != nullptr && Forme != static_cast<TWinControl*>(this) && !Forme->KeyPreview()) Forme->KeyDown(AKey, AShift);
}

bool TQLCustomHTMLViewer::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint) {
  // While an in-place editor has the focus, the wheel is left unhandled here.
  if (FEditeurActif != nullptr && static_cast<TWinControl*>(FEditeurActif)->Focused()) return false;
  if (AShift.Contient(ssCtrl) && (OptionsLibrairies.debug || (AutoScroll && !RemoveScroll))) {
    InitialiserPoliceStandard(FZone->DrawCanvas()->Font());
    Repaint();
    // Only the factor and the label change at each step. The layout waits for tvZoom, restarted
    // each time, so a fast spin of the wheel costs one layout 500 ms after its last step.
    PasZoom(AWheelDelta > 0);
    AfficherZoom();
    FZone->DrawCanvas()->Font()->SetSize(FDocument->RealDPISize(8));
    DemarrerTimer(tvZoom, 500);
    return true;
  }
  TControlScrollBar* Barre = VertScrollBar();
  if (!Barre->Visible()) return false;
  // One line at the current zoom plus the line spacing: 16 pixels at zoom 2 with a spacing of 3
  // moves by 35.
  const int32_t Pas = int32_t(float(FIncrementLigne) * FDocument->ZoomFactor()) + FDocument->LineSpacingPx();
  SetPositionDefilement(Barre->Position() + (AWheelDelta > 0 ? -Pas : Pas));
  Defilement();
  return true;
}

void TQLCustomHTMLViewer::BarreDefilee(TControlScrollBar* ABarre) {
  THerite::BarreDefilee(ABarre);
  Defilement();
}

void TQLCustomHTMLViewer::Defilement() {
  // Restarted at each move, so OnPostScroll fires once, 500 ms after scrolling stops; without a
  // handler no timer is used.
  if (OnPostScroll) DemarrerTimer(tvDefilement, 500);
}


void TQLCustomHTMLViewer::AfficherZoom() {
  const float Z = FDocument->ZoomFactor();
  // Whole factors are shown without decimals: 2 gives "X 2" and 0.5 gives "X 0.50".
  FLibelleZoom = Z == float(int32_t(Z)) ? Format(u"X %d", {int32_t(Z)}) : Format(u"X %.2f", {double(Z)});
  DessinerSurcouches();
}

void TQLCustomHTMLViewer::PeindreLibelleZoom(TCanvas& C) {
  C.Font()->SetSize(48);
  TSize T = C.TextExtent(FLibelleZoom);
  // Falls back to a small font when the large label would not fit in the control.
  if (T.cx > Width() || T.cy > Height()) {
    C.Font()->SetSize(12);
    T = C.TextExtent(FLibelleZoom);
  }
  int32_t Y = (Height() - T.cy) / 2;
  // The canvas is in zone coordinates, so the scroll position is added to centre the label in the
  // visible part. With a height of 400, text 60 high and position 300, Y is 170 + 300 = 470.
  if (VertScrollBar()->Visible()) Y += VertScrollBar()->Position();
  C.Brush()->SetStyle(bsClear);
  TextOutAvecHalo(C, (Width() - T.cx) / 2, Y, FLibelleZoom, clWhite, TColor(0x444444));
}

// --- Messages ------------------------------------------------------------------------------------

void TQLCustomHTMLViewer::SetParent(TWinControl* AParent) {
  THerite::SetParent(AParent);
  // Detaching the control, with a null parent, must not start the skin's initialisation.
  if (AParent != nullptr) FQLSkinInformations->InitSiNecessaire();
}

// Refreshes the overlays only. To redraw the document itself, the zone's InvalidateDrawing has to
// be called first.
void TQLCustomHTMLViewer::Repaint() { DessinerSurcouches(); }

void TQLCustomHTMLViewer::PaintWindow(TCanvas& ACanvas) {
  ACanvas.Brush()->SetColor(Color());
  ACanvas.FillRect(ClientRect());
  THerite::PaintWindow(ACanvas);
}

void TQLCustomHTMLViewer::Resize() {
  TerminerEdition();
  // Before the first layout, and during one, there is nothing to redo; afterwards the delay groups
  // the many sizes of a window being dragged.
  if (FMiseEnPageFaite) DemarrerTimer(tvRecalcul, 50);
}

void TQLCustomHTMLViewer::SetEnabled(bool A) {
  THerite::SetEnabled(A);
  // The enabled look is drawn into the buffer, so an overlay pass would not be enough. The
  // inherited call comes first because ZoneCustomDraw reads Enabled.
  FZone->InvalidateDrawing();
  FZone->Repaint();
}

void TQLCustomHTMLViewer::SetVisible(bool A) {
  // Taken before the inherited call changes Visible, so that showing an already visible viewer
  // does not lay it out again and scroll it to the top.
  const bool Apparait = A && !Visible();
  THerite::SetVisible(A);
  if (Apparait) Recalculer(0);
}

// Passes the new defaults on without asking for a layout; sizes follow the font at the next one.
void TQLCustomHTMLViewer::FontChanged() {
  THerite::FontChanged();
  FDocument->SetColorFont(Font()->Color());
  FDocument->SetDefaultFont(Font()->Name(), Font()->Size(), Font()->Style());
  FZone->Font()->Assign(*Font());
}

void TQLCustomHTMLViewer::ColorChanged() {
  THerite::ColorChanged();
  FZone->SetColor(Color());
  FDocument->SetColorBack(Color());
}

void TQLCustomHTMLViewer::MouseLeave() {
  THerite::MouseLeave();
  SetCursor(crDefault);
  FLienSurvole = nullptr;
}

// The canvas overlays go to, as opposed to the zone's DrawCanvas, which is the buffer.
TCanvas* TQLCustomHTMLViewer::GetCanvasDessin() { return FZone->Canvas(); }

// --- Overlays ------------------------------------------------------------------------------------

bool TQLCustomHTMLViewer::LienEnSurvol(THtmlContent*& ALien) const {
  // ALien can be set even when the result is false, for a link that does not underline on hover,
  // so callers must test the result.
  ALien = FLienSurvole != nullptr ? THtmlDocument::GetAHrefParent(FLienSurvole) : nullptr;
  return ALien != nullptr && ALien->AsInLine() != nullptr && ALien->AsInLine()->UrlType() == TypeUrlType::utRollOver;
}

// What is drawn on the screen canvas outside a painting would not stay on
// the window: the pass runs in a painting of the window, asked for at once.
void TQLCustomHTMLViewer::DessinerSurcouches() {
  if (Parent() == nullptr) return;
  if (FEnPeinture) return;  // a handler of the pass asking again
  // A fresh request drops the outline kept by DessinerContourNoeud.
  FNoeudContour = nullptr;
  // PeindreSurcouches raises this count, so comparing it after Update tells whether a painting
  // really ran the pass.
  const uint32_t Avant = FNombrePasses;
  FZone->Invalidate();
  Update();
  // A window not shown yet paints nothing: the pass's events and timers
  // still go on, its drawing goes nowhere.
  if (FNombrePasses == Avant) ExecuterPasse();
}

void TQLCustomHTMLViewer::PeindreSurcouches() {
  if (Parent() == nullptr || FEnPeinture) return;
  ++FNombrePasses;
  ExecuterPasse();
}

void TQLCustomHTMLViewer::ExecuterPasse() {
  // Both entry points return at once while this is set. It is therefore cleared on an exception
  // too, otherwise no overlay would be drawn again.
  FEnPeinture = true;
  try {
    PasseSurcouches();
  } catch (...) {
    FEnPeinture = false;
    throw;
  }
  FEnPeinture = false;
}

void TQLCustomHTMLViewer::PasseSurcouches() {
  // Stopped at the start of each pass and armed again below only if a link is still underlined.
  ArreterTimer(tvSurvol);
  TCanvas* Ecran = GetCanvasDessin();
  if (!FDocument->DocumentLoaded()) {
    Ecran->Brush()->SetColor(Color());
    Ecran->FillRect(FZone->ClientRect());
    return;
  }
  // While an in-place editor is open no overlay is drawn, and OnAfterDraw is not called.
  if (FEditeurActif != nullptr) return;
  // The selection's bands, one per line of text, blended over the buffer
  // the painting has just shown; only those in sight cost anything.
  const TColor Surlignage = GetCouleurSurlignage();
  const TRect Visible = Ecran->ClipRect();
  auto Fondre = [&](TRect Bande) {
    Bande.Inflate(1, 1);
    TRect Inter;
    // The intersection only decides whether the band is worth drawing; the whole band is then
    // blended.
    if (Bande.Width() <= 0 || Bande.Height() <= 0 || !IntersectRect(Inter, Bande, Visible)) return;
    TBitmap Teinte(Bande.Width(), Bande.Height());
    Teinte.Canvas()->Brush()->SetColor(Surlignage);
    Teinte.Canvas()->FillRect(Rect(0, 0, Bande.Width(), Bande.Height()));
    Ecran->AlphaBlend(Bande.Left, Bande.Top, Teinte, 48);
  };
  bool Ouverte = false;
  TRect Bande;
  for (const TRectTextInfo& I : FSelection) {
    // Relies on FSelection being sorted by top, then left. Pieces from 10 to 50 and from 55 to 90
    // with the same top become one band from 10 to 90, so gaps are covered and the inflated edges
    // are not tinted twice.
    if (Ouverte && I.FTxtRect.Top == Bande.Top) {
      Bande.Right = I.FTxtRect.Right;
      continue;
    }
    if (Ouverte) Fondre(Bande);
    Bande = I.FTxtRect;
    Ouverte = true;
  }
  if (Ouverte) Fondre(Bande);
  THtmlContent* Lien = nullptr;
  if (LienEnSurvol(Lien)) {
    const int32_t Epaisseur = FDocument->RealDPISize(1);
    Ecran->Pen()->SetColor(Lien->ColorFont());
    Ecran->Pen()->SetWidth(Epaisseur);
    // The line is drawn under the rectangles of the link's children, one for each, so a link
    // wrapped over several lines is underlined on each of them.
    for (THtmlContent* Enfant : Lien->ChildNodes())
      for (const TRect& R : Enfant->Rects()) {
        Ecran->MoveTo(R.Left, R.Bottom - Epaisseur);
        Ecran->LineTo(R.Right, R.Bottom - Epaisseur);
      }
    DemarrerTimer(tvSurvol, 200);
  } else if (FNoeudMouseOver != nullptr && PointeurDansViewer()) {
    // Fired again by each pass that gets here, because a repaint of the buffer covers what the
    // handler drew before.
    DeclencherEvenementNoeud({}, FNoeudMouseOver, TypeEvenementNoeud::enSurvol);
  }
  if (!FLibelleZoom.empty()) PeindreLibelleZoom(*Ecran);
  if (FNoeudContour != nullptr) PeindreContourNoeud(*Ecran, FNoeudContour);
  if (FMenuContextuel)
    FDocument->ShowDebugBorders(Ecran, MenuItem(mvContoursBlocs).Checked(), MenuItem(mvContoursInlines).Checked());
  if (OnAfterDraw) {
    try {
      OnAfterDraw(this);
    } catch (...) {
      // A handler's fault must not break painting.
    }
  }
}

// Inside a painting the outline goes on at once; outside one it is kept and
// drawn by the passes that follow, until the overlays are drawn afresh.
void TQLCustomHTMLViewer::DessinerContourNoeud(THtmlContent* ANode) {
  if (ANode == nullptr) return;
  if (FEnPeinture) {
    PeindreContourNoeud(*GetCanvasDessin(), ANode);
    return;
  }
  FNoeudContour = ANode;
  // Invalidates directly instead of calling DessinerSurcouches, which would clear the node just
  // stored.
  FZone->Invalidate();
}

void TQLCustomHTMLViewer::PeindreContourNoeud(TCanvas& C, THtmlContent* ANode) {
  C.Pen()->SetWidth(2);
  C.Brush()->SetStyle(bsClear);
  C.Pen()->SetColor(ANode->AsBlock() != nullptr ? clRed : clLime);
  // A node without rectangles of its own is outlined by its whole zone.
  if (ANode->Rects().empty())
    C.Rectangle(ANode->ZoneRect());
  else
    for (const TRect& R : ANode->Rects()) C.Rectangle(R);
}

// --- Menu and debug tools --------------------------------------------------------------------------

void TQLCustomHTMLViewer::ConstruireMenu() {
  FMenuContextuel = Nouveau<TPopupMenu>(this);
  // An entry given no action keeps an empty OnClick, which is how GetCommandesDebug knows to leave
  // it out.
  auto Item = [this](const char16_t* ACaption, std::function<void()> AAction) {
    auto* M = Nouveau<TMenuItem>(FMenuContextuel->Items());
    M->SetCaption(ACaption);
    if (AAction) M->OnClick = [Action = std::move(AAction)](TObjet*) { Action(); };
    return M;
  };
  // In the order of TypeMenuViewer.
  auto Contours = [this](TypeMenuViewer A) {
    MenuItem(A).SetChecked(!MenuItem(A).Checked());
    DessinerSurcouches();
  };
  Item(u"Afficher les contours des blocs", [Contours] { Contours(mvContoursBlocs); });
  Item(u"Afficher les contours des inlines", [Contours] { Contours(mvContoursInlines); });
  Item(u"Afficher les parents", [this] { AfficherParents(FPointMenu); });
  Item(u"Voir debugger", [this] {
    MenuItem(mvDebugger).SetChecked(!MenuItem(mvDebugger).Checked());
    AfficherDebugger(MenuItem(mvDebugger).Checked());
  });
  Item(u"Voir le source", [this] { ShowSource(); });
  Item(u"SaveToFile", [this] { SauverDansFichier(); });
  Item(u"Extraire le texte", [this] { ExtraireTexte(FPointMenu); });
  // Stays disabled until MajMenuDebugger finds a debugger attached.
  Item(u"Navigation automatique", nullptr)->SetEnabled(false);
  Item(u"Recharger", [this] { Recharger(); });
  Item(u"-", nullptr);
  Item(u"Copier la sélection", [this] { FixerTextePressePapiers(GetTexteSelection()); });
  Item(u"Transformer en texte brut", [this] { FixerTextePressePapiers(GetTexteBrut()); });
}

void TQLCustomHTMLViewer::PreparerMenu(TPoint APointMenu) {
  // Kept because the entries that need the point, parents and text extraction, run later, when
  // they are clicked.
  FPointMenu = APointMenu;
  const bool Debug = OptionsLibrairies.debug;
  // Relies on the debug entries being contiguous in TypeMenuViewer, from the block outlines to the
  // reload.
  for (int32_t I = mvContoursBlocs; I <= mvRecharger; ++I) MenuItem(TypeMenuViewer(I)).SetVisible(Debug);
  MenuItem(mvCopierSelection).SetVisible(SelectText);
  MenuItem(mvCopierSelection).SetEnabled(!FSelection.Vide());
  if (OnBeforePopup) OnBeforePopup(this);
}

void TQLCustomHTMLViewer::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  if (!FMenuContextuel) return;
  // Converts from the control to the zone: with the zone's top at -200, a click at (20, 30)
  // becomes (20, 230).
  PreparerMenu({AMousePos.X - FZone->Left(), AMousePos.Y - FZone->Top()});
  FMenuContextuel->SetPopupComponent(this);
  const TPoint Ecran = ClientToScreen(AMousePos);
  FMenuContextuel->Popup(Ecran.X, Ecran.Y);
  AHandled = true;
}

std::unique_ptr<TDbgCommandList> TQLCustomHTMLViewer::GetCommandesDebug() {
  auto L = std::make_unique<TDbgCommandList>();
  if (!FMenuContextuel) return L;
  for (int32_t I = 0; I < mvNombre; ++I) {
    const TMenuItem& M = MenuItem(TypeMenuViewer(I));
    if (M.EstSeparateur() || !M.OnClick) continue;
    // The entry's position travels as the command's tag, so the command finds its menu entry again
    // when it runs and clicks it.
    L->Ajouter(M.Caption(), [this](const TDbgCommand& ACmd) { MenuItem(TypeMenuViewer(ACmd.Tag)).Click(); }, I,
               nullptr);
  }
  return L;
}


void TQLCustomHTMLViewer::MajMenuDebugger() {
  // The ticks are set from the reference itself, so they are right however the debugger was opened
  // or closed, or if it failed to open.
  const bool Attache = bool(FDebugger);
  if (FMenuContextuel) {
    MenuItem(mvNavigationAuto).SetEnabled(Attache);
    MenuItem(mvNavigationAuto).SetChecked(Attache);
    MenuItem(mvDebugger).SetChecked(Attache);
  }
  FZone->Invalidate();
}

void TQLCustomHTMLViewer::AfficherDebugger(bool AAfficher) {
  if (ComponentState().Contient(csDesigning)) return;
  if (AAfficher && !InstanciateurTVDebugger) return;
  // Asking to show the debugger with no document loaded falls into the other branch and closes an
  // open one.
  if (AAfficher && FDocument->DocumentLoaded()) {
    bool DejaVisible = false;
    if (!FDebugger)
      FDebugger = CreerTVDebugger(this);
    else if (TCustomForm* F = FDebugger->GetFiche())
      DejaVisible = F->Visible();
    if (FDebugger && !DejaVisible) {
      if (TCustomForm* F = FDebugger->GetFiche()) {
        // When the user closes the window, the form frees itself and FermetureDebugger only has to
        // remember its place and drop the reference.
        F->OnClose = [this](TObjet*, TCloseAction& AAction) {
          AAction = caFree;
          FermetureDebugger();
        };
        FDebugger->Remplir();
        F->Show();
        AppliquerRectMemorise(F);
      }
    }
  } else if (FDebugger) {
    if (TCustomForm* F = FDebugger->GetFiche()) {
      // Detached first, so that freeing the form here cannot come back through FermetureDebugger.
      F->OnClose = nullptr;
      F->Free();
    }
    FDebugger = nullptr;
  }
  MajMenuDebugger();
}

void TQLCustomHTMLViewer::FermetureDebugger() {
  // The rectangle is read before the reference is dropped, since the form is reached through it.
  if (FDebugger)
    if (TCustomForm* F = FDebugger->GetFiche()) RectDebugMemorise() = F->BoundsRect();
  FDebugger = nullptr;
  MajMenuDebugger();
}

void TQLCustomHTMLViewer::ShowSource() {
  TRef<IHTMLMemoDebug> Memo = CreerMemoDebugger(this);
  if (!Memo) return;
  // Text handed back by the source window replaces the document through a full load.
  Memo->AfficherSource(FDocument->HTMLString(), RectDebugMemorise(), [this](const String& ATexte) {
    AfficherHTML(ATexte);
  });
}

void TQLCustomHTMLViewer::ExtraireTexte(TPoint APoint) {
  THtmlContent* Noeud = nullptr;
  if (!FDocument->HitTest(APoint.X, APoint.Y, Noeud) || Noeud == nullptr) return;
  TRef<IHTMLMemoDebug> Memo = CreerMemoDebugger(this);
  if (!Memo) return;
  // With no callback given, the extracted text has no way back into the document.
  Memo->AfficherSource(THtmlDocument::GetNodeText(Noeud), RectDebugMemorise(), nullptr);
}

void TQLCustomHTMLViewer::AfficherParents(TPoint APoint) {
  THtmlContent* Noeud = nullptr;
  if (!FDocument->HitTest(APoint.X, APoint.Y, Noeud) || Noeud == nullptr) return;
  // These frames go into the buffer, not the overlays, so they stay until the buffer is next
  // redrawn.
  TCanvas* C = FZone->DrawCanvas();
  C->Brush()->SetColor(clMaroon);
  C->Font()->SetColor(clWhite);
  std::vector<THtmlContent*> Chaine;
  // Runs from the node hit up to the document, which is left out, so level 1 is the innermost
  // node.
  for (THtmlContent* N = Noeud; N != nullptr && N != FDocument.get(); N = N->Parent()) Chaine.push_back(N);
  for (THtmlContent* N : Chaine) C->FrameRect(N->ZoneRect());
  for (size_t I = 0; I < Chaine.size(); ++I) {
    THtmlContent* N = Chaine[I];
    const int32_t Niveau = int32_t(I) + 1;
    const String Id = N->FId;
    const String Libelle = Id.empty() ? Format(u"%d", {Niveau}) : Format(u"%d [%s]", {Niveau, Id});
    const TSize T = C->TextExtent(Libelle);
    const TRect R = N->ZoneRect();
    // Labels rotate between left, top centre and right, which keeps those of nested boxes apart:
    // level 4 gives 3 % 3 = 0 and is back on the left.
    switch ((Niveau - 1) % 3) {
      case 0: C->TextOut(R.Left, R.Top + (R.Height() - T.cy) / 2, Libelle); break;
      case 1: C->TextOut(R.Left + (R.Width() - T.cx) / 2, R.Top, Libelle); break;
      default: C->TextOut(R.Right - T.cx, R.Top + (R.Height() - T.cy) / 2, Libelle); break;
    }
  }
  // Shows the buffer as it now is; InvalidateDrawing would have it redrawn and lose the frames.
  FZone->Invalidate();
}

String TQLCustomHTMLViewer::NomFichierSauvegarde(const String& ANomApplication, TDateTime AMaintenant) {
  TSystemTime T;
  UtcMsVersSystemTime(T, DateTimeVersUtcMs(AMaintenant, true));
  // The day comes from the regional formats, the rest from fixed-width numbers: month 3 at
  // 14:07:09 adds " 03 14h07 09", which brings no colon into the file name.
  const String Date = FormaterDateSelon(u"ddd dd", AMaintenant, FormatsLocaux()) +
                      Format(u" %.2d %.2dh%.2d %.2d", {int32_t(T.wMonth), int32_t(T.wHour), int32_t(T.wMinute),
                                                      int32_t(T.wSecond)});
  return Format(u"Html %s - %s.html", {ANomApplication, Date});
}

void TQLCustomHTMLViewer::SauverDansFichier() {
  // A private folder and a name nobody else can take: the file is opened by
  // another program afterwards.
  String Chemin;
  if (!CreerFichierPrive(NomFichierSauvegarde(Application != nullptr ? Application->Name() : String(),
                                              UtcMsVersDateTime(MaintenantUtcMs(), false)),
                         Chemin))
    return;
  try {
    FDocument->SaveToFile(Chemin);
  } catch (const Exception&) {
    // A failed save ends quietly, and nothing is opened.
    return;
  }
  // A file the console made itself: the desktop's opener may show it; a
  // refusal or a missing opener is no error.
  OuvrirCheminLocal(Chemin);
}

TRect& RectDebugMemorise() {
  static TRect R;
  return R;
}

void AppliquerRectMemorise(TCustomForm* AFiche) {
  const TRect& R = RectDebugMemorise();
  // A rectangle with neither width nor height means none was remembered; the window is then
  // centred at 800 by 600, scaled to the screen's DPI.
  if (R.Width() != 0 || R.Height() != 0) {
    AFiche->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  } else {
    AFiche->SetPosition(poMainFormCenter);
    AFiche->SetBounds(AFiche->Left(), AFiche->Top(), ValeurAuDPI(800), ValeurAuDPI(600));
  }
}

}  // namespace Quorlin
