// The pie chart and its legend.  The pie shows the values of one series as
// slices (or as a ring, with the hovered or selected value written in its
// hole), groups the values too small to be seen into one "Autres" slice,
// writes labels beside the slices, and answers the mouse: hover, click,
// double click, the wheel turns it, the arrows walk the selection.  The
// legend lists the values with their colour, number and percentage, the
// grouped values under their "Autres" row, the null values under their own
// heading, and the total.  Both draw their whole picture into the buffer of
// the double-buffered control, and write the geometry back into the values
// (percentages, angles, label and legend rectangles) for hit tests and hints.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLDoubleBufferedCtrl.h"
#include "ui/charts/QLGraphObjects.h"

#include <functional>

namespace Quorlin {

QL_RESSOURCE(QLPieGraph, QLPieGraph_RS_GRAPH_OTHERS, u"Autres")
QL_RESSOURCE(QLPieGraph, QLPieGraph_RS_NULL_VALUES, u"Valeurs nulles")
QL_RESSOURCE(QLPieGraph, QLPieGraph_RS_LEGEND_TOTAL, u"Total")
QL_RESSOURCE(QLPieGraph, QLPieGraph_RS_PieMode, u"Mode camembert")
QL_RESSOURCE(QLPieGraph, QLPieGraph_RS_DonutMode, u"Mode beignet")

class TQLPieLegend;

class TQLPieGraph : public TQLDoubleBufferedCtrl {
  QL_CLASSE(TQLPieGraph, TQLDoubleBufferedCtrl)
public:
  enum TTextStyle : uint8_t { tsNormal, tsAngular };
  enum TOrientation : uint8_t { CounterClockWise, ClockWise };
  // 0..100.
  using TPerCent = uint8_t;
  using TValueClickEvent = std::function<void(TQLPieGraph* Sender, TGraphValue* Value, int32_t X, int32_t Y)>;
  using TValueHintEvent = std::function<void(TQLPieGraph* Sender, TGraphValue* AValue, bool& AShow, String& AHint)>;
  using TValueDrawTxtEvent = std::function<void(TQLPieGraph* Sender, TGraphValue* AValue, String& AText)>;
  // False: nothing is written in the ring's hole.
  using TValueDonutEvent =
      std::function<bool(TQLPieGraph* Sender, TGraphValue* AValue, String& AValText, String& AValDesc)>;

  explicit TQLPieGraph(TComponent* AOwner);
  ~TQLPieGraph() override;

  // The values; every change recomputes the total and the percentages.
  TSerie* Valeurs() const { return FValeurs; }
  // The value standing for the grouped ones, as the last drawing left it.
  TGraphValue* Autres() const { return FAutres; }
  // Sum of the values, NaN counted as 0.
  double Total() const { return FTotal; }

  TQLPieLegend* Legend() const { return FLegend; }
  void SetLegend(TQLPieLegend* ALegende);
  // The ring flag, or no label at all.
  bool DonutMode() const;
  void SetDonutMode(bool A);
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation A);
  bool DrawLabels() const { return FDrawLabels; }
  void SetDrawLabels(bool A);
  bool DrawLines() const { return FDrawLines; }
  void SetDrawLines(bool A);
  bool DrawValues() const { return FDrawValues; }
  void SetDrawValues(bool A);
  bool ContrastedText() const { return FContrastedText; }
  void SetContrastedText(bool A);
  TTextStyle TextStyle() const { return FTextStyle; }
  void SetTextStyle(TTextStyle A);
  TPerCent ValuesSpacePerCent() const { return FValuesSpacePerCent; }
  void SetValuesSpacePerCent(TPerCent A);
  double RegroupAngleLessThan() const { return FRegroupAngleLessThan; }
  void SetRegroupAngleLessThan(double A);
  // Kept within -360..360, a negative angle turned positive.
  double StartAtAngle() const { return FStartAtAngle; }
  void SetStartAtAngle(double A);
  int32_t TitleFontSize() const { return FTitleFontSize; }
  void SetTitleFontSize(int32_t A);
  int32_t TitleLineCount() const { return FTitleLineCount; }
  void SetTitleLineCount(int32_t A);
  // The wheel turns the pie.
  bool RotationMolette() const { return FRotationMolette; }
  void SetRotationMolette(bool A) { FRotationMolette = A; }

  // Colours; clNone as the border stands for the control's colour.
  TColor CouleurBordure() const { return FCouleurBordure; }
  void SetCouleurBordure(TColor A);
  TColor CouleurAutres() const { return FCouleurAutres; }
  void SetCouleurAutres(TColor A);
  TColor CouleurSelection() const { return FCouleurSelection; }
  void SetCouleurSelection(TColor A);
  TColor CouleurFondTitre() const { return FCouleurFondTitre; }
  void SetCouleurFondTitre(TColor A);
  TColor CouleurTexteTitre() const { return FCouleurTexteTitre; }
  void SetCouleurTexteTitre(TColor A);

  TValueClickEvent OnValueClick;
  TValueClickEvent OnValueDblClick;
  TValueHintEvent OnValueHint;
  TValueDrawTxtEvent OnValueDrawTxtEvent;
  TValueDrawTxtEvent OnFormatColValEvent;
  TValueDonutEvent OnValueDonut;

  // Selects a value of the series (others keep their flag) and, with
  // ANotifier, fires OnValueClick at the centre.
  void SelectionnerValeur(TGraphValue* AValeur, bool ANotifier);
  void DeselectionnerTout();
  void SelectionnerSuivante();
  void SelectionnerPrecedente();
  TGraphValue* ValeurSelectionnee() const { return FValeurSelectionnee; }
  TGraphValue* ValeurSurvolee() const { return FValeurSurvolee; }
  void SetValeurSurvolee(TGraphValue* AValeur);
  // The slice under a point, else the value whose label holds it.
  TGraphValue* ValeurAuPoint(int32_t X, int32_t Y) const;
  // Name, line break, value/total (percentage); OnValueHint has the last word.
  String TexteBulle(TGraphValue* AValeur);
  // The label of a value: name and/or percentage, then OnValueDrawTxtEvent.
  String TexteEtiquette(TGraphValue* AValeur);
  void Assign(const TQLPieGraph& ASource);

  // Geometry of the last drawing.
  int32_t Diametre() const { return FDiametre; }
  int32_t Rayon() const { return FRayon; }
  TPoint Centre() const { return FCentre; }
  TRect RectCamembert() const { return FRectCamembert; }
  TRect RectTrou() const { return FRectTrou; }
  int32_t HauteurLigne() const { return FHauteurLigne; }
  TRect RectBoutonCamembert() const { return FRectBoutonCamembert; }
  TRect RectBoutonBeignet() const { return FRectBoutonBeignet; }
  // The antialiased shapes of the platform are in use for this drawing.
  bool AntiAliasingActif();

  // Fill and pen of a slice (also the legend's colour boxes).
  void CouleursPart(TCanvas& ACanvas, const TGraphValue* AValeur) const;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseLeave() override;
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void HintShow(THintInfo& AInfo) override;

protected:
  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;
  void Destroying() override;

private:
  friend class TQLPieLegend;
  void ValeursModifiees(TGraphValue* AValeur, TCollectionNotification AAction);
  void CalculerTotal();
  TPoint PointA(double ASomme, double AFacteur) const;
  TPoint DebutArc(const TGraphValue::TPieValueRec& AInfo) const;
  TPoint FinArc(const TGraphValue::TPieValueRec& AInfo) const;
  double AngleDebut(double ASomme) const;
  void DessinerPart(TCanvas& ACanvas, TGraphValue* AValeur);
  void DessinerEtiquette(TCanvas& ACanvas, TGraphValue* AValeur, int32_t AIndice);
  void PlacerEtiquette(TCanvas& ACanvas, TGraphValue* AValeur, int32_t AIndice, int32_t ALargeur, int32_t AHauteur);
  void DessinerTitre(TCanvas& ACanvas, int32_t AWidth);
  void DessinerSurvol(TCanvas& ACanvas);
  void DessinerBoutons(TCanvas& ACanvas, int32_t AWidth);
  TGraphValue* ValeurALAngle(double AAngle) const;
  bool EnConception() const;
  template <class T> void Changer(T& AChamp, const T& AValeur) {
    AChamp = AValeur;
    Repaint();
  }

  TSerie* FValeurs = nullptr;
  TGraphValue* FAutres = nullptr;
  double FTotal = 0;
  TQLPieLegend* FLegend = nullptr;
  bool FDonutMode = false;
  TOrientation FOrientation = CounterClockWise;
  bool FDrawLabels = true;
  bool FDrawLines = true;
  bool FDrawValues = true;
  bool FContrastedText = false;
  TTextStyle FTextStyle = tsNormal;
  TPerCent FValuesSpacePerCent = 10;
  double FRegroupAngleLessThan = 0;
  double FStartAtAngle = 0;
  int32_t FTitleFontSize = 8;
  int32_t FTitleLineCount = 1;
  TColor FCouleurBordure = 0x808080;
  TColor FCouleurAutres = 0x767679;
  TColor FCouleurSelection = 0xE47501;
  TColor FCouleurFondTitre = clNone;
  TColor FCouleurTexteTitre = clNone;
  int32_t FHauteurLigne = 0;
  int32_t FDiametre = 0;
  int32_t FRayon = 0;
  TPoint FCentre;
  TRect FRectCamembert;
  TRect FRectTrou;
  TGraphValue* FValeurSurvolee = nullptr;
  TGraphValue* FValeurSelectionnee = nullptr;
  TRect FRectBoutonCamembert;
  TRect FRectBoutonBeignet;
  bool FRotationMolette = true;
  TPoint FPointClic;
  // -1: no click to pair with.
  int64_t FInstantClic = -1;
  // Set during a drawing: whether the antialiased shapes are in use.
  bool FAntiAliasing = false;
};

class TQLPieLegend : public TQLDoubleBufferedCtrl {
  QL_CLASSE(TQLPieLegend, TQLDoubleBufferedCtrl)
public:
  enum TColumn : uint8_t { colVal, colPercent };
  using TColumns = TEnsemble<TColumn>;
  enum TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };
  using TBevelEdges = TEnsemble<TBevelEdge>;

  explicit TQLPieLegend(TComponent* AOwner);
  ~TQLPieLegend() override;

  TQLPieGraph* Camembert() const { return FCamembert; }
  TBevelEdges Edges() const { return FEdges; }
  void SetEdges(TBevelEdges A);
  TColor EdgeClr() const { return FEdgeClr; }
  void SetEdgeClr(TColor A);
  TColumns Columns() const { return FColumns; }
  void SetColumns(TColumns A);
  bool DrawNullValues() const { return FDrawNullValues; }
  void SetDrawNullValues(bool A);
  bool KeepNullValuesPosition() const { return FKeepNullValuesPosition; }
  void SetKeepNullValuesPosition(bool A);
  const String& NullValuesLegend() const { return FNullValuesLegend; }
  void SetNullValuesLegend(const String& A);
  // The content's size, as the last measure or drawing found it.
  TSize Sizes() const { return FSizes; }

  // The value whose legend row holds the point.
  TGraphValue* ValeurAuPoint(int32_t X, int32_t Y) const;
  void Assign(const TQLPieLegend& ASource);
  // Measures the content (auto-sized legend) and sizes the control to it.
  void Mesurer();

  void Repaint() override;
  void SetAutoSize(bool A) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseLeave() override;
  void HintShow(THintInfo& AInfo) override;

  // The texts of the columns, as drawn.
  String TexteNom(TGraphValue* AValeur) const;
  String TexteValeur(TGraphValue* AValeur) const;
  String TextePourcentage(const TGraphValue* AValeur) const;

protected:
  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;
  void Destroying() override;

private:
  friend class TQLPieGraph;
  void Lier(TQLPieGraph* ACamembert);
  template <class T> void Changer(T& AChamp, const T& AValeur) {
    AChamp = AValeur;
    Repaint();
  }
  // Lays the legend out on the canvas; draws it unless AMesure.
  void Dessiner(TCanvas& ACanvas, int32_t AWidth, bool AMesure);

  TQLPieGraph* FCamembert = nullptr;
  TBevelEdges FEdges;
  TColor FEdgeClr = clBlack;
  TColumns FColumns{colVal, colPercent};
  bool FDrawNullValues = true;
  bool FKeepNullValuesPosition = false;
  String FNullValuesLegend;
  TSize FSizes;
  bool FEnMesure = false;
};

} // namespace Quorlin
