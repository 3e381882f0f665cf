// The interactive bar and dot chart of the statistics windows: a scroll bar
// over the abscissas, the selection of one abscissa by mouse and arrow
// keys, the framing of a series under the mouse, a crosshair with the
// coordinates while the left button is dragged, value hints, click events
// on values, and the zoom of the bar width by Ctrl and the wheel.  What it
// draws over the chart (selection, frames, crosshair) goes on the screen
// only, and goes at the next copy of the buffer.
#pragma once

#include "ui/charts/QLDrawGraphiques.h"

#include <functional>

namespace Quorlin {

class TQLScrollBar;
struct THintInfo;

class TQLGraphique : public TQLDrawGraphique {
  QL_CLASSE(TQLGraphique, TQLDrawGraphique)
public:
  using TValueClickEvent =
      std::function<void(TQLDrawGraphique* Sender, TSerie* ASerie, TGraphValue* AValue, int32_t AX, int32_t AY)>;
  using TAbsSelectionEvent = std::function<void(TQLDrawGraphique* Sender, int32_t AAbs)>;
  using TValueHintEvent = std::function<void(TQLDrawGraphique* Sender, TSerie* ASerie, TGraphValue* AValue,
                                             bool& AShow, String& AHint)>;
  using TTargetTextEvent = std::function<void(TQLDrawGraphique* Sender, int32_t AX, int32_t AY, double AAbs,
                                              double AOrd, String& ATargetStr)>;

  // Posted to the chart after a selection by click or key.
  static constexpr uint32_t WM_CHART_ABSSELECTION = 0x3400;

  explicit TQLGraphique(TComponent* AOwner);
  ~TQLGraphique() override;

  bool SelectAbs(int32_t AAbs);
  void ClearAbsSelection();
  void SetFirstAbs(int32_t AAbs);
  bool UpdateFirstAbs(int32_t AAbs);
  void HighlightSerie(TSerie* ASerie);
  bool FireValueEvent(int32_t X, int32_t Y, const TValueClickEvent& AEvenement);

  int32_t SelectedAbs() const { return FSelectedAbs; }
  TSerie* HighlightedSerie() const { return FHighlightedSerie; }
  bool TargetShown() const { return FTargetShown; }
  bool HighlightEnabled() const { return FHighlightEnabled; }
  void SetHighlightEnabled(bool A) { FHighlightEnabled = A; }
  TQLScrollBar* ScrollBar() const { return FScrollBar; }

  TValueHintEvent OnValueHint;
  TAbsSelectionEvent OnAbsSelectionEvent;
  TTargetTextEvent OnTargetTextEvent;
  TValueClickEvent OnValueLClick;
  TValueClickEvent OnValueRClick;
  TValueClickEvent OnValueDblClick;

  void AfficherTampon() override;

protected:
  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;
  void ShowAbsScrollBar(bool AVisible) override;
  void AfterDrawGraph() override;
  void CalcPlotVerticalBounds() override;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void HintShow(THintInfo& AInfo) override;
  // The chart's private messages, through the loop.
  void PosterMessage(uint32_t AMessage);
  virtual void MessagePrive(uint32_t AMessage);

private:
  void ScrollBarChange(TObjet* Sender);
  void DrawAbsSelection();
  void DrawTarget(TPoint APoint);
  void EffacerCible();
  void CadreBarreDefilement();
  bool BarreOccupee() const;
  int32_t HauteurBarre() const;

  TQLScrollBar* FScrollBar = nullptr;
  int32_t FSelectedAbs = 0;
  TSerie* FHighlightedSerie = nullptr;
  int32_t FSavedMinSize = 0;
  int32_t FSavedMaxSize = 0;
  bool FSaveBarSizes = true;
  bool FHighlightEnabled = true;
};

} // namespace Quorlin
