// The bar and dot chart: its layout (plot rectangle, legend, title), the
// ordinate scale and the automatic bounds, the abscissa slots and the
// window of visible abscissas, the mapping between values and pixels, the
// axes, grid lines and labels, and the painting of its series (bars side by
// side or stacked, background bars, dots with lines or areas, value texts,
// overflow marks, averages and medians).  Everything is drawn into the
// double-buffered control's buffer; the interactive chart (QLGraphiques.h)
// adds what is drawn over it on the screen.
#pragma once

#include "ui/base/QLDoubleBufferedCtrl.h"
#include "ui/charts/QLDrawGraphiquesOptions.h"
#include "ui/charts/QLGraphObjects.h"

#include <functional>
#include <utility>
#include <vector>

namespace Quorlin {

class TQLDrawGraphique : public TQLDoubleBufferedCtrl, public TGraphiqueOptions {
  QL_CLASSE(TQLDrawGraphique, TQLDoubleBufferedCtrl)
public:
  enum TypeTextPosition : uint8_t { tpHorizontal, tpVertical };

  struct TAbscisse {
    TGraphValue::TDomain AbsDomain{};
    String AbsText;
    TColor AbsPenClr = clNone;
    TPenStyle AbsPenStyle = psSolid;
    TColor AbsBkgBrushColor = clNone;
    TColor AbsLblBrushColor = clNone;
    TBrushStyle AbsLblBrushStyle = bsSolid;
    static TAbscisse Default(const String& ATexte);
  };

  using TAbsTextEvent = std::function<void(TQLDrawGraphique* Sender, int32_t AAbs, String& ACaption)>;
  using TOrdTextEvent = std::function<void(TQLDrawGraphique* Sender, double AOrd, String& ACaption)>;
  using TValueTextEvent = std::function<void(TQLDrawGraphique* Sender, TGraphValue* AValue,
                                             TypeTextPosition ATextDrawing, String& ACaption)>;
  using TValueDrawEvent = std::function<void(TQLDrawGraphique* Sender, TCanvas* ACanvas, TGraphValue* AValue,
                                             bool& ADefaultDraw)>;

  // Spacings at 96 dpi.
  static constexpr int32_t KRightMargin = 20;
  static constexpr int32_t KBottomMargin = 10;
  static constexpr int32_t KSpacing = 5;
  static constexpr int32_t KMarkMargin = 8;
  static constexpr int32_t KLabelIndent = 1;

  explicit TQLDrawGraphique(TComponent* AOwner);
  ~TQLDrawGraphique() override;

  // The series list owns the series added to it.
  void AddSerie(TSerie* ASerie);
  TSerie* AddSerie(const String& ANom, TColor ACouleur, TSerieKind AKind);
  TSeries* Series() const { return FSeries; }
  // One record per abscissa of the current series (brought up to date first).
  std::vector<TAbscisse>& Abscisses();

  TGraphValue* GetValueAt(int32_t X, int32_t Y) const;
  void Assign(const TQLDrawGraphique* ASource);
  void Loaded();
  void ChangeScale(int32_t M, int32_t D) override;

  TBarSizes* GraphBarSizes() const { return FGraphBarSizes; }
  TGraphColors* GraphColors() const { return FGraphColors; }
  TGraphStrings* GraphStrings() const { return FGraphStrings; }
  TGraphAxisOptions* GraphAxisOptions() const { return FGraphAxisOptions; }
  TGraphDrawOptions* GraphDrawOptions() const { return FGraphDrawOptions; }
  void SetGraphBarSizes(const TBarSizes* A);
  void SetGraphColors(const TGraphColors* A);
  void SetGraphStrings(const TGraphStrings* A);
  void SetGraphAxisOptions(const TGraphAxisOptions* A);
  void SetGraphDrawOptions(const TGraphDrawOptions* A);

  // Coordinates (abscissas 0-based; relative: counted from the first
  // visible one).
  int32_t AbsToX(int32_t AAbs, bool ARelatif = true) const;
  int32_t OrdToY(double AOrd, bool AClip = false) const;
  double XToAbs(int32_t X) const;
  double YToOrd(int32_t Y) const;

  // The automatic ordinate bounds, written into the axis options.
  void CalcAutoOrds() override;
  // What the option objects ask of their chart.
  void Repaint() override;
  bool ChargementEnCours() const override;
  int32_t EchelleDPI(int32_t ALongueur) const override;
  // The ordinate scale of the series between the two bounds (which it may
  // widen when automatic); the ticks, empty when the bounds are equal.
  static std::vector<double> CalcOrdScale(const TSeries* ASeries, double& AMinOrd, double& AMaxOrd,
                                          int32_t ANbMinOrdLines, bool AAutoOrds);

  // The state of the last drawing.
  const TRect& PlotRect() const { return FPlotRect; }
  int32_t AxisX() const { return FAxisX; }
  int32_t ZeroY() const { return FZeroY; }
  int32_t TextHeight() const { return FTextHeight; }
  int32_t AbsWidth() const { return FAbsWidth; }
  int32_t NbAbs() const { return FNbAbs; }
  int32_t FirstAbs() const { return FFirstAbs; }
  int32_t LastAbs() const { return FLastAbs; }
  int32_t VisibleAbs() const { return FVisibleAbs; }
  const std::vector<double>& OrdTicks() const { return FOrdTicks; }
  const std::vector<double>& AbsTotals() const { return FAbsTotals; }
  int32_t LegendHeight() const { return FLegendHeight; }
  int32_t LegendWidth() const { return FLegendWidth; }

  TAbsTextEvent OnAbsTxtEvt;
  TOrdTextEvent OnOrdTxtEvt;
  TValueTextEvent OnValTxtEvt;
  TValueDrawEvent OnValDrawEvt;
  TValueDrawEvent OnValAfterDrawEvt;

protected:
  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;

  virtual void CalcLegendSize();
  virtual void ClipLegendHeight();
  virtual void DrawLegend();
  virtual void ShowAbsScrollBar(bool AVisible);
  virtual void AfterDrawGraph();
  virtual void CalcPlotVerticalBounds();

  void DrawGraph();
  void UpdateAbscisses();
  void CalcPlotHorizontalBounds();
  void CalcAbsWidth();
  void CalcVisibleAbs();
  void CalcValueDomains();
  void DrawAbsBackgrounds();
  void DrawAbsAxis();
  void DrawAbsLine(int32_t AAbs, TColor ACouleur, TPenStyle AStyle);
  void DrawAbsTick(int32_t AAbs);
  String GetAbsText(int32_t AAbs);
  void DrawAbsLabel(int32_t AAbs, const String& ATexte);
  void DrawOrdAxis();
  void DrawOrdLine(double AOrd, TColor ACouleur, TPenStyle AStyle);
  void DrawOrdTick(double AOrd);
  String GetOrdText(double AOrd);
  void DrawStatLines();
  void DrawTitle();

  // Series.
  std::vector<TSerie*> OrderedSeries() const;
  int32_t NbBarSlots() const;
  void DrawSeries();
  void DrawBackgroundSeries();
  void DrawBackgroundLabels();
  void DrawValue(TGraphValue* AValeur);
  void DrawDotShape(const TRect& ARect, TSerie* ASerie);
  String GetValueText(StringView AFormat, TGraphValue* AValeur, TypeTextPosition APosition);
  String GetRepartitionText(StringView AFormat, TGraphValue* AValeur);
  void DrawValueText(TGraphValue* AValeur);
  void PaintBar(TGraphValue* AValeur, const TRect& ARect);
  void CloreAire(std::vector<TPoint>& APolygone, int32_t X, const TSerie* ASerie);
  int32_t DernierVisible(const TSerie* ASerie) const;
  void DrawBarLabel(TGraphValue* AValeur, int32_t ADecalage);

  // Texts.
  void DrawText(int32_t X, int32_t Y, const String& ATexte, TColor ACouleurTexte, TColor ACouleurFond);
  void DrawAlignedText(int32_t X, int32_t Y, const String& ATexte, int32_t AAncreH, int32_t AAncreV,
                       TColor ACouleurTexte, TColor ACouleurFond);
  void DrawTextEllipsis(int32_t X, int32_t Y, int32_t ALargeur, const String& ATexte, TColor ACouleur);
  void DrawRotatedText(const TRect& ARect, int32_t AAngle, const String& ATexte, TColor ACouleur);
  TSize RotatedTextExtent(const String& ATexte);

  bool BarSerie(const TSerie* ASerie) const;
  bool DotSerie(const TSerie* ASerie) const;
  bool BackgroundSerie(const TSerie* ASerie) const;
  bool Repartition() const;
  bool MarquesDansPlot(int32_t X) const { return X >= FPlotRect.Left && X <= FPlotRect.Right; }
  TCanvas& C();
  TColor Assombrie(TColor ACouleur);

  int32_t FRightMargin = KRightMargin;
  int32_t FBottomMargin = KBottomMargin;
  int32_t FSpacing = KSpacing;
  int32_t FMarkMargin = KMarkMargin;
  int32_t FLabelIndent = KLabelIndent;
  std::vector<TAbscisse> FAbscisses;
  int32_t FAbsWidth = 0;
  int32_t FNbAbs = 0;
  TSeries* FSeries = nullptr;
  int32_t FOrdLabelWidth = 0;
  int32_t FLegendWidth = 0;
  int32_t FLegendHeight = 0;
  TRect FPlotRect{};
  int32_t FTextHeight = 0;
  int32_t FAxisX = 0;
  int32_t FZeroY = 0;
  // The interactive chart's state.
  bool FTargetShown = false;
  TPoint FMouseDownPos{};
  uint64_t FLastUpTime = 0;
  int32_t FFirstAbs = 0;
  int32_t FLastAbs = -1;
  int32_t FVisibleAbs = 0;
  std::vector<double> FOrdTicks;
  std::vector<double> FAbsTotals;
  TBarSizes* FGraphBarSizes = nullptr;
  TGraphColors* FGraphColors = nullptr;
  TGraphStrings* FGraphStrings = nullptr;
  TGraphAxisOptions* FGraphAxisOptions = nullptr;
  TGraphDrawOptions* FGraphDrawOptions = nullptr;
  // The drawing's resolution while it draws, 0 otherwise.
  int32_t FDpiDessin = 0;
  std::pair<TColor, TColor> FCouleurAssombrie{clNone, clNone};
};

// A number as the charts write it: no decimals when it is whole, else the
// format's ("%.1f", "%.2f"), with the user's decimal separator.
String TexteNombreGraphique(StringView AFormat, double AValeur);

} // namespace Quorlin
