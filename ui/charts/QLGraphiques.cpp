/*
 * Adds scrolling, selection, highlighting and mouse handling to a buffered chart. DessinerTampon
 * fills the buffer through the base class, then decides whether the scroll bar is needed and draws
 * again if that changed. AfficherTampon copies the buffer to the window and adds the selected
 * abscissa; series frames and the crosshair are drawn over that copy, so a new copy erases them.
 * The window of shown abscissas counts from 0 (FFirstAbs to FLastAbs) while FSelectedAbs counts
 * from 1. Selections made by mouse or keys are reported later, through a message posted to the
 * loop.
 */
#include "ui/charts/QLGraphiques.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLStdCtrls.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace Quorlin {

namespace {
constexpr TColor KCouleurSelection = 14972161;
constexpr uint8_t KOpaciteSelection = 32;

// Milliseconds of the tick count: the manual clock's in tests.
uint64_t Ticks() {
  if (THorlogeIhm::Manuelle()) return uint64_t(THorlogeIhm::Maintenant());
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}
} // namespace

TQLGraphique::TQLGraphique(TComponent* AOwner) : TQLDrawGraphique(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csCaptureMouse);
  style.Inclure(csDisplayDragImage);
  SetControlStyle(style);
  SetShowHint(true);
  // Owned by the chart as its component and hidden until ShowAbsScrollBar is asked for it;
  // AfterDrawGraph gives it its range and its OnChange.
  FScrollBar = new TQLScrollBar(this);
  FScrollBar->SetParent(this);
  FScrollBar->SetVisible(false);
  FScrollBar->SetAlign(alBottom);
  FScrollBar->SetAlignWithMargins(true);
}

TQLGraphique::~TQLGraphique() {
  // The scroll bar is a component of the chart: freed with it.
  FScrollBar = nullptr;
}

// While this is true a redraw leaves the bar's position, range and visibility alone, so that
// drawing caused by the scrolling does not disturb it.
bool TQLGraphique::BarreOccupee() const { return FScrollBar && FScrollBar->DefilementEnCours(); }

int32_t TQLGraphique::HauteurBarre() const {
  return FScrollBar && FScrollBar->Visible() ? FScrollBar->Height() + FScrollBar->Margins().Top() +
                                                   FScrollBar->Margins().Bottom()
                                             : 0;
}

// ---------------------------------------------------------------------------
// Selection and window

bool TQLGraphique::SelectAbs(int32_t AAbs) {
  // AAbs counts from 1: with a window of 0 to 9, 1 to 10 can be selected. Another number, or the
  // option switched off, clears the selection instead.
  if (GraphDrawOptions()->SelectionAbscisse() && AAbs - 1 >= FFirstAbs && AAbs - 1 <= FLastAbs) {
    FSelectedAbs = AAbs;
    AfficherTampon();
    return true;
  }
  ClearAbsSelection();
  return false;
}

void TQLGraphique::ClearAbsSelection() {
  // -1 stands for no selection; leaving early then spares a copy of the buffer.
  if (FSelectedAbs < 0) return;
  FTargetShown = false;
  FSelectedAbs = -1;
  AfficherTampon();
}

void TQLGraphique::SetFirstAbs(int32_t AAbs) {
  if (AAbs == FFirstAbs || AAbs < 0 || AAbs > FNbAbs - FVisibleAbs + 1) return;
  FFirstAbs = AAbs;
  Repaint();
}

bool TQLGraphique::UpdateFirstAbs(int32_t AAbs) {
  if (BarreOccupee()) return true;
  if (AAbs < 0 || AAbs > FNbAbs - FVisibleAbs) return false;
  FFirstAbs = AAbs;
  // The bar is hidden once the window covers the whole range, first 0 and last FNbAbs - 1, and
  // shown at AAbs otherwise. Nothing is repainted here: DessinerTampon compares the visibility
  // before and after.
  if (FLastAbs == FNbAbs - 1 && FFirstAbs == 0) {
    ShowAbsScrollBar(false);
  } else if (!FScrollBar->Visible()) {
    ShowAbsScrollBar(true);
    FScrollBar->SetPositionSansEvenement(AAbs);
  }
  return true;
}

void TQLGraphique::ShowAbsScrollBar(bool AVisible) {
  if (BarreOccupee()) return;
  if (AVisible && !FScrollBar->Visible()) {
    FScrollBar->SetPositionSansEvenement(0);
    FScrollBar->SetVisible(true);
  } else if (!AVisible && FScrollBar->Visible()) {
    FScrollBar->SetPositionSansEvenement(0);
    // No handler while hidden: AfterDrawGraph sets it again at the next drawing with the bar
    // shown.
    FScrollBar->OnChange = nullptr;
    FScrollBar->SetVisible(false);
  }
}

void TQLGraphique::ScrollBarChange(TObjet*) {
  // The bar's range ends at FNbAbs - 1, further than the window may start: with 20 abscissas and 8
  // shown the limit is 12, and position 15 is put back to 12 without an event.
  const int32_t p = std::clamp(FScrollBar->Position(), 0, std::max(0, FNbAbs - FVisibleAbs));
  if (p != FScrollBar->Position())
    FScrollBar->SetPositionSansEvenement(p);
  else
    SetFirstAbs(FScrollBar->Position());
}

// ---------------------------------------------------------------------------
// Drawing

void TQLGraphique::DessinerTampon(int32_t AWidth, int32_t AHeight) {
  // Fresh buffer: the frames of the highlighted series go with the old picture.
  FHighlightedSerie = nullptr;
  const bool visible = FScrollBar->Visible();
  TQLDrawGraphique::DessinerTampon(AWidth, AHeight);
  if (EstMetafile()) return;
  UpdateFirstAbs(FFirstAbs);
  if (visible != FScrollBar->Visible()) {
    // The plot's height depends on the bar: once more with the new one.
    TCanvas& c = *GetCanvas();
    c.Font()->Assign(*Font());
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(Rect(0, 0, AWidth, AHeight));
    TQLDrawGraphique::DessinerTampon(AWidth, AHeight);
  }
  if (!BarreOccupee()) FScrollBar->SetPositionSansEvenement(FFirstAbs);
}

void TQLGraphique::CalcPlotVerticalBounds() {
  TQLDrawGraphique::CalcPlotVerticalBounds();
  // The extra pixel is for the line CadreBarreDefilement draws just above the bar.
  if (FScrollBar->Visible()) FPlotRect.Bottom -= FScrollBar->Height() + 1;
}

void TQLGraphique::AfterDrawGraph() {
  if (BarreOccupee() || !FScrollBar->Visible()) return;
  const int32_t w = GetSystemMetricsForDpi(SM_CXHSCROLL, CurrentPPI());
  // The arrow buttons stand outside the plot so that the track spans its width: a plot left at 60
  // and arrows 17 wide give a left margin of 43.
  FScrollBar->Margins().SetLeft(FPlotRect.Left - w);
  FScrollBar->Margins().SetTop(0);
  FScrollBar->Margins().SetRight(ClientWidth() - FPlotRect.Right - w);
  FScrollBar->Margins().SetBottom(1);
  // Unhooked while the range changes, or setting it could call ScrollBarChange in the middle of a
  // drawing.
  FScrollBar->OnChange = nullptr;
  FScrollBar->SetParametres(0, std::max(0, FNbAbs - 1), FFirstAbs, FVisibleAbs);
  FScrollBar->OnChange = [this](TObjet* ASender) { ScrollBarChange(ASender); };
}

void TQLGraphique::AfficherTampon() {
  if (!Parent()) return;
  // The client area above the scroll bar, which paints itself.
  TCanvas& fenetre = *CanvasFenetre();
  const int32_t etat = fenetre.SaveDC();
  fenetre.IntersectClipRect(Rect(0, 0, ClientWidth(), ClientHeight() - HauteurBarre()));
  fenetre.Draw(0, 0, *Tampon());
  fenetre.RestoreDC(etat);
  DrawAbsSelection();
  CadreBarreDefilement();
}

// The bar can be narrower than the chart: this fills the strips left and right of it in the button
// colour and rules lines along its top and sides.
void TQLGraphique::CadreBarreDefilement() {
  if (!FScrollBar->Visible()) return;
  TCanvas& c = *CanvasFenetre();
  const TRect b = FScrollBar->BoundsRect();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(Rect(0, b.Top - 1, b.Left, Height()));
  c.FillRect(Rect(b.Right, b.Top - 1, ClientWidth(), Height()));
  c.Pen()->SetWidth(1);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(clGrayText);
  c.MoveTo(0, b.Top - 1);
  c.LineTo(ClientWidth(), b.Top - 1);
  c.MoveTo(b.Left - 1, b.Top - 1);
  c.LineTo(b.Left - 1, Height());
  c.MoveTo(b.Right, b.Top - 1);
  c.LineTo(b.Right, Height());
}

void TQLGraphique::DrawAbsSelection() {
  if (!GraphDrawOptions()->SelectionAbscisse() || FSelectedAbs - 1 < FFirstAbs || FSelectedAbs - 1 > FLastAbs)
    return;
  TCanvas& c = *CanvasFenetre();
  const int32_t h = c.TextHeight(u"0");
  // From the selected abscissa's left edge to the next one's, cut at the plot's right, and about a
  // text line beyond the plot above and below: selection 3 runs from AbsToX(2) to AbsToX(3).
  const TRect r = Rect(AbsToX(FSelectedAbs - 1), FPlotRect.Top - h + 1,
                       std::min(AbsToX(FSelectedAbs), FPlotRect.Right), FPlotRect.Bottom + h - 1);
  RemplirRectTransparent(c, KOpaciteSelection, r, KCouleurSelection, KCouleurSelection);
  c.Pen()->SetColor(GraphColors()->SelectedColor());
  c.Pen()->SetWidth(2);
  c.Pen()->SetStyle(psSolid);
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(r);
  c.Pen()->SetWidth(1);
  c.Brush()->SetStyle(bsSolid);
}

void TQLGraphique::HighlightSerie(TSerie* ASerie) {
  if (!ASerie || ASerie == FHighlightedSerie || !FHighlightEnabled) return;
  FHighlightedSerie = ASerie;
  // The copy that follows erases the crosshair as well as older frames, so its flag falls.
  FTargetShown = false;
  AfficherTampon();
  TCanvas& c = *CanvasFenetre();
  c.Pen()->SetColor(clBlack);
  c.Pen()->SetWidth(2);
  c.Pen()->SetStyle(psSolid);
  c.Brush()->SetStyle(bsClear);
  for (TGraphValue* v : *ASerie) c.Rectangle(v->ValRectMin());
  c.Pen()->SetWidth(1);
  c.Brush()->SetStyle(bsSolid);
}

void TQLGraphique::DrawTarget(TPoint APoint) {
  if (!GraphDrawOptions()->ShowTarget()) return;
  // Both ways copy the buffer again, which erases the previous crosshair; the flag is set at the
  // end because ClearAbsSelection resets it.
  if (FSelectedAbs >= 0)
    ClearAbsSelection();
  else
    AfficherTampon();
  TCanvas& c = *CanvasFenetre();
  c.Pen()->SetColor(clSilver);
  c.Pen()->SetWidth(1);
  c.Pen()->SetStyle(psDash);
  c.MoveTo(FAxisX, APoint.Y);
  c.LineTo(FPlotRect.Right, APoint.Y);
  c.MoveTo(APoint.X, FPlotRect.Top);
  c.LineTo(APoint.X, FPlotRect.Bottom);
  c.Pen()->SetStyle(psSolid);
  const double abscisse = XToAbs(APoint.X);
  const double ordonnee = YToOrd(APoint.Y);
  String texte = Format(u"%.1f / %.1f", {abscisse, ordonnee});
  if (OnTargetTextEvent) OnTargetTextEvent(this, APoint.X, APoint.Y, abscisse, ordonnee, texte);
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(GraphColors()->GraphTxtColor());
  c.TextOut(APoint.X + 2, APoint.Y - GetSystemMetricsForDpi(SM_CYCURSOR, CurrentPPI()) / 2, texte);
  c.Brush()->SetStyle(bsSolid);
  FTargetShown = true;
}

void TQLGraphique::EffacerCible() {
  FTargetShown = false;
  AfficherTampon();
}

// ---------------------------------------------------------------------------
// Mouse, keys, wheel, hints

bool TQLGraphique::FireValueEvent(int32_t X, int32_t Y, const TValueClickEvent& AEvenement) {
  // True means a value was hit, even with no handler given; the abscissa selection is dropped in
  // both cases.
  TGraphValue* v = GetValueAt(X, Y);
  if (!v) return false;
  if (AEvenement) AEvenement(this, v->ValSerie, v, X, Y);
  ClearAbsSelection();
  return true;
}

void TQLGraphique::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TQLDrawGraphique::MouseMove(AShift, X, Y);
  if (ComponentState().Contient(csDesigning)) return;
  if (AShift.Contient(ssLeft)) {
    if (FHighlightedSerie) {
      FHighlightedSerie = nullptr;
      AfficherTampon();
    }
    const bool dansPlot = X >= FPlotRect.Left && X < FPlotRect.Right && Y >= FPlotRect.Top && Y < FPlotRect.Bottom;
    // The crosshair starts once the pointer has moved from the press by the double-click
    // tolerance, so a plain click does not show it. Coming back within it, or leaving the plot,
    // erases it.
    if (dansPlot && (std::abs(X - FMouseDownPos.X) >= GetSystemMetricsForDpi(SM_CXDOUBLECLK, CurrentPPI()) ||
                     std::abs(Y - FMouseDownPos.Y) >= GetSystemMetricsForDpi(SM_CYDOUBLECLK, CurrentPPI()))) {
      DrawTarget(Point(X, Y));
    } else if (FTargetShown) {
      EffacerCible();
    }
    return;
  }
  // The value under the pointer comes first, then the legend; over neither, the frames are erased.
  if (TGraphValue* v = GetValueAt(X, Y)) {
    HighlightSerie(v->ValSerie);
    return;
  }
  if (GraphDrawOptions()->ShowLegend())
    for (TSerie* s : *FSeries)
      if (s->SerLgdRect.Contains(Point(X, Y))) {
        HighlightSerie(s);
        return;
      }
  if (FHighlightedSerie) {
    FHighlightedSerie = nullptr;
    FTargetShown = false;
    AfficherTampon();
  }
}

void TQLGraphique::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLDrawGraphique::MouseDown(AButton, AShift, X, Y);
  if (ComponentState().Contient(csDesigning)) return;
  if (AButton == mbLeft) {
    FMouseDownPos = Point(X, Y);
    if (OnValueLClick || OnValueDblClick) {
      FireValueEvent(X, Y, OnValueLClick);
    } else if (GraphDrawOptions()->SelectionAbscisse()) {
      // Left of the axis the selection is cleared. Elsewhere the position is cut to a whole
      // abscissa and counted from 1: 2.7 selects number 3.
      if (X < FAxisX)
        ClearAbsSelection();
      else if (SelectAbs(int32_t(std::trunc(XToAbs(X))) + 1))
        PosterMessage(WM_CHART_ABSSELECTION);
    }
  } else if (AButton == mbRight) {
    FireValueEvent(X, Y, OnValueRClick);
  }
}

void TQLGraphique::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLDrawGraphique::MouseUp(AButton, AShift, X, Y);
  if (ComponentState().Contient(csDesigning) || AButton != mbLeft) return;
  if (FTargetShown) {
    EffacerCible();
  } else {
    // A release away from its press starts the time of a click on a value
    // that follows; such a click within the double-click time fires the
    // double-click event.
    const bool loin = std::abs(X - FMouseDownPos.X) > GetSystemMetricsForDpi(SM_CXDOUBLECLK, CurrentPPI()) ||
                      std::abs(Y - FMouseDownPos.Y) > GetSystemMetricsForDpi(SM_CYDOUBLECLK, CurrentPPI());
    const uint64_t maintenant = Ticks();
    if (loin) {
      FLastUpTime = maintenant;
    } else if (FLastUpTime != 0 && maintenant - FLastUpTime <= GetDoubleClickTime()) {
      FireValueEvent(X, Y, OnValueDblClick);
      FLastUpTime = 0;
    }
  }
  if (CanFocus()) SetFocus();
}

bool TQLGraphique::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  if (AShift.Contient(ssCtrl)) {
    TBarSizes& tailles = *GraphBarSizes();
    // The first step of a zoom keeps the sizes in force before it; later steps leave them, until
    // Ctrl+0 puts them back and arms the saving again.
    if (FSaveBarSizes) {
      FSavedMinSize = tailles.MinSize();
      FSavedMaxSize = tailles.MaxSize();
      FSaveBarSizes = false;
    }
    // Both limits become one size, so the bars get a fixed width: a minimum of 12 becomes 13 and
    // 13. It does not fall below 1.
    const int32_t taille = AWheelDelta > 0 ? tailles.MinSize() + 1 : std::max(1, tailles.MinSize() - 1);
    tailles.SetMinMaxSize(taille, taille);
    return true;
  }
  if (FScrollBar->Visible()) {
    FScrollBar->SetPosition(FScrollBar->Position() + (AWheelDelta > 0 ? 1 : -1));
    return true;
  }
  return TQLDrawGraphique::DoMouseWheel(AShift, AWheelDelta, AMousePos);
}

void TQLGraphique::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The control's own key events are not fired: the chart takes every key.
  const uint16_t touche = AKey;
  AKey = 0;
  if (GraphDrawOptions()->SelectionAbscisse()) {
    if (touche == VK_LEFT) {
      if (FSelectedAbs > 1) {
        --FSelectedAbs;
        // Inside the window the selection is just redrawn; at its edge the window moves by one and
        // the repaint shows it. With first 5, going from 6 to 5 gives 4 < 5 and the window starts
        // at 4.
        if (FSelectedAbs - 1 >= FFirstAbs)
          SelectAbs(FSelectedAbs);
        else
          SetFirstAbs(FFirstAbs - 1);
        PosterMessage(WM_CHART_ABSSELECTION);
      }
    } else if (touche == VK_RIGHT) {
      if (FSelectedAbs < FNbAbs) {
        ++FSelectedAbs;
        if (FLastAbs < FSelectedAbs - 1)
          SetFirstAbs(FFirstAbs + 1);
        else
          SelectAbs(FSelectedAbs);
      }
      PosterMessage(WM_CHART_ABSSELECTION);
    }
  }
  if (AShift.Contient(ssCtrl)) {
    if (touche == u'0' || touche == VK_NUMPAD0) {
      GraphBarSizes()->SetMinMaxSize(FSavedMinSize, FSavedMaxSize);
      FSaveBarSizes = true;
    } else if (touche == u'R' && GraphAxisOptions()->AutoOrds()) {
      GraphDrawOptions()->SetDrawBarStyle(Repartition() ? bsHistogram
                                                        : bsRepartition);
    }
  }
}

void TQLGraphique::HintShow(THintInfo& AInfo) {
  TQLDrawGraphique::HintShow(AInfo);
  if (FTargetShown) return;
  TGraphValue* v = GetValueAt(AInfo.CursorPos.X, AInfo.CursorPos.Y);
  if (!v || !v->ValSerie) return;
  const TSerie* s = v->ValSerie;
  const String titre = s->SerHint.empty() ? s->SerName : s->SerHint;
  const String texte = v->ValHint.empty() ? v->ValName : v->ValHint;
  // A value named like its series would show the same line twice: it gets two lines instead of
  // three.
  String bulle = titre != texte ? Format(u"%s\r\n%s\r\n%s", {titre, texte, v->ValDoubleToString()})
                                : Format(u"%s\r\n%s", {titre, v->ValDoubleToString()});
  bool montrer = true;
  if (OnValueHint) OnValueHint(this, v->ValSerie, v, montrer, bulle);
  if (!montrer) return;
  AInfo.HintStr = bulle;
  AInfo.HintMaxWidth = 400;
  AInfo.ReshowTimeout = 100;
}

void TQLGraphique::PosterMessage(uint32_t AMessage) {
  // The message runs later from the loop, when the chart may be gone: the weak pointer then makes
  // it do nothing.
  TPointeurFaible<TQLGraphique> moi(this);
  TBoucle::DuThread().Poster([moi, AMessage] {
    if (TQLGraphique* g = moi.Get()) g->MessagePrive(AMessage);
  });
}

void TQLGraphique::MessagePrive(uint32_t AMessage) {
  // The handler receives the selection as it is on delivery, not as it was when posted.
  if (AMessage == WM_CHART_ABSSELECTION && OnAbsSelectionEvent) OnAbsSelectionEvent(this, FSelectedAbs);
}

} // namespace Quorlin
