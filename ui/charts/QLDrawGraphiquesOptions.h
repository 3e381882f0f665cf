// The appearance of the bar and dot chart, in five small option objects the
// chart owns: bar sizes, colours, texts, axis options and drawing options.
// Every setter asks the chart to repaint.  A form stores each object as the
// record of its published properties (field lists below, under the stored
// names); reading one back goes through the setters, so the loading rules
// hold.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

// What the option objects ask of the chart that owns them.
class TGraphiqueOptions {
public:
  virtual ~TGraphiqueOptions() = default;
  // Redraws when the chart is ready and not inside an update.
  virtual void Repaint() = 0;
  // True while the chart is read from a stored form.
  virtual bool ChargementEnCours() const = 0;
  // The automatic ordinate bounds, computed at once.
  virtual void CalcAutoOrds() = 0;
  // A length at 96 dpi at the chart's drawing resolution.
  virtual int32_t EchelleDPI(int32_t ALongueur) const = 0;
};

// Base of the five: made for one chart, copied only into its own kind.
class TGraphOptions : public TObjet {
  QL_CLASSE(TGraphOptions, TObjet)
public:
  explicit TGraphOptions(TGraphiqueOptions* AGraph) : FGraph(AGraph) {}
  TGraphOptions(const TGraphOptions&) = delete;
  TGraphOptions& operator=(const TGraphOptions&) = delete;
  // ASource->AssignTo(this).
  void Assign(const TGraphOptions* ASource);
  // Into an object of the same class; any other raises EConvertError.
  virtual void AssignTo(TGraphOptions* ADest) const;
  TGraphiqueOptions* Graph() const { return FGraph; }

protected:
  void Repaint();
  bool ChargementEnCours() const;
  // EConvertError "Impossible d'affecter un <source> à un <dest>".
  [[noreturn]] void ErreurAffectation(const TGraphOptions* ADest) const;

  TGraphiqueOptions* FGraph;
};

// ---------------------------------------------------------------------------

// What a form stores of each object: its published properties under their
// names, read back through the setters.
struct TypeProprietesBarSizes {
  int32_t MinSize{};
  int32_t MaxSize{};
  int32_t BarSpace{};
  int32_t BarValueSpace{};
};
QL_CHAMPS(TypeProprietesBarSizes, MinSize, MaxSize, BarSpace, BarValueSpace)

class TBarSizes : public TGraphOptions {
  QL_CLASSE(TBarSizes, TGraphOptions)
public:
  explicit TBarSizes(TGraphiqueOptions* AGraph) : TGraphOptions(AGraph) {}
  void AssignTo(TGraphOptions* ADest) const override;

  int32_t MinSize() const { return FMin; }
  int32_t MaxSize() const { return FMax; }
  int32_t BarSpace() const { return FBarSpace; }
  int32_t BarValueSpace() const { return FBarValueSpace; }
  // Outside loading, at most MaxSize.
  void SetMinSize(int32_t A);
  // Outside loading, at least MinSize.
  void SetMaxSize(int32_t A);
  void SetBarSpace(int32_t A);
  void SetBarValueSpace(int32_t A);
  // Both at once (the bar zoom); nothing when either equals its current
  // value, or when the minimum is above a non-zero maximum.
  void SetMinMaxSize(int32_t AMin, int32_t AMax);
  // The drawing narrows the space for one drawing, without repainting.
  void SetBarSpaceDessin(int32_t A) { FBarSpace = A; }

  TypeProprietesBarSizes Proprietes() const;
  void ChargerProprietes(const TypeProprietesBarSizes& A);

private:
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FBarSpace = 0;
  int32_t FBarValueSpace = 0;
};

// ---------------------------------------------------------------------------

struct TypeProprietesGraphColors {
  TColor TitleBkgColor{};
  TColor TitleTxtColor{};
  TColor SelectedColor{};
  TColor SelectedTxtColor{};
  TColor AbsColor{};
  TColor OrdsColor{};
  TColor GraphTxtColor{};
  TColor AxisColor{};
  TColor SelectedFrameColor{};
  TColor GraphBkgClr{};
};
QL_CHAMPS(TypeProprietesGraphColors, TitleBkgColor, TitleTxtColor, SelectedColor, SelectedTxtColor, AbsColor,
          OrdsColor, GraphTxtColor, AxisColor, SelectedFrameColor, GraphBkgClr)

class TGraphColors : public TGraphOptions {
  QL_CLASSE(TGraphColors, TGraphOptions)
public:
  explicit TGraphColors(TGraphiqueOptions* AGraph) : TGraphOptions(AGraph) {}
  void AssignTo(TGraphOptions* ADest) const override;

  // By the published index: 0 TitleBkgColor … 9 GraphBkgClr.
  TColor GetColor(int32_t AIndex) const;
  void SetColor(int32_t AIndex, TColor A);

  TColor TitleBkgColor() const { return FTitleBkgColor; }
  TColor TitleTxtColor() const { return FTitleTxtColor; }
  TColor SelectedColor() const { return FSelectedColor; }
  TColor SelectedTxtColor() const { return FSelectedTxtColor; }
  TColor AbsColor() const { return FAbsColor; }
  TColor OrdsColor() const { return FOrdsColor; }
  TColor GraphTxtColor() const { return FGraphTxtColor; }
  TColor AxisColor() const { return FAxisColor; }
  TColor SelectedFrameColor() const { return FSelectedFrameColor; }
  TColor GraphBkgClr() const { return FGraphBkgClr; }
  void SetTitleBkgColor(TColor A) { SetColor(0, A); }
  void SetTitleTxtColor(TColor A) { SetColor(1, A); }
  void SetSelectedColor(TColor A) { SetColor(2, A); }
  void SetSelectedTxtColor(TColor A) { SetColor(3, A); }
  void SetAbsColor(TColor A) { SetColor(4, A); }
  void SetOrdsColor(TColor A) { SetColor(5, A); }
  void SetGraphTxtColor(TColor A) { SetColor(6, A); }
  void SetAxisColor(TColor A) { SetColor(7, A); }
  void SetSelectedFrameColor(TColor A) { SetColor(8, A); }
  void SetGraphBkgClr(TColor A) { SetColor(9, A); }

  TypeProprietesGraphColors Proprietes() const;
  void ChargerProprietes(const TypeProprietesGraphColors& A);

private:
  TColor FAxisColor = clBlack;
  TColor FSelectedColor = 14972161;
  TColor FSelectedTxtColor = clHighlightText;
  TColor FSelectedFrameColor = 14972161;
  TColor FTitleBkgColor = 12961221;
  TColor FTitleTxtColor = clBlack;
  TColor FAbsColor = clWhite;
  TColor FOrdsColor = clWhite;
  TColor FGraphTxtColor = 4934475;
  TColor FGraphBkgClr = 15592941;
};

// ---------------------------------------------------------------------------

struct TypeProprietesGraphStrings {
  String Title{};
  String AbsString{};
  String OrdString{};
  String Abs0String{};
};
QL_CHAMPS(TypeProprietesGraphStrings, Title, AbsString, OrdString, Abs0String)

class TGraphStrings : public TGraphOptions {
  QL_CLASSE(TGraphStrings, TGraphOptions)
public:
  explicit TGraphStrings(TGraphiqueOptions* AGraph) : TGraphOptions(AGraph) {}
  void AssignTo(TGraphOptions* ADest) const override;

  // By the published index: 0 Title, 1 AbsString, 2 OrdString, 3 Abs0String.
  const String& GetString(int32_t AIndex) const;
  void SetString(int32_t AIndex, const String& A);

  const String& Title() const { return FTitle; }
  const String& AbsString() const { return FAbsString; }
  const String& OrdString() const { return FOrdString; }
  const String& Abs0String() const { return FAbs0String; }
  void SetTitle(const String& A) { SetString(0, A); }
  void SetAbsString(const String& A) { SetString(1, A); }
  void SetOrdString(const String& A) { SetString(2, A); }
  void SetAbs0String(const String& A) { SetString(3, A); }

  TypeProprietesGraphStrings Proprietes() const;
  void ChargerProprietes(const TypeProprietesGraphStrings& A);

private:
  String& Champ(int32_t AIndex);

  String FAbsString = u"ABSCISSES";
  String FOrdString = u"ORDONNEES";
  String FTitle = u"TITRE";
  String FAbs0String;
};

// ---------------------------------------------------------------------------

struct TypeProprietesGraphAxisOptions {
  bool AutoOrds{};
  bool DrawAbsLines{};
  bool DrawOrdsLines{};
  bool AbsLabelOnAbsLine{};
  bool ForceFullLabels{};
  int32_t NbMinOrdLines{};
  int32_t PenWidth{};
  double MinOrd{};
  double MaxOrd{};
  TVerticalAlignment AbsLabelVAlignment{};
};
QL_CHAMPS(TypeProprietesGraphAxisOptions, AutoOrds, DrawAbsLines, DrawOrdsLines, AbsLabelOnAbsLine,
          ForceFullLabels, NbMinOrdLines, PenWidth, MinOrd, MaxOrd, AbsLabelVAlignment)

class TGraphAxisOptions : public TGraphOptions {
  QL_CLASSE(TGraphAxisOptions, TGraphOptions)
public:
  explicit TGraphAxisOptions(TGraphiqueOptions* AGraph) : TGraphOptions(AGraph) {}
  void AssignTo(TGraphOptions* ADest) const override;

  // Booleans by the published index: 0 AutoOrds, 1 DrawAbsLines,
  // 2 DrawOrdsLines, 3 AbsLabelOnAbsLine, 4 ForceFullLabels.
  bool GetBoolean(int32_t AIndex) const;
  void SetBoolean(int32_t AIndex, bool A);
  // 0 NbMinOrdLines (2..50), 1 PenWidth (1..8).
  int32_t GetInteger(int32_t AIndex) const;
  void SetInteger(int32_t AIndex, int32_t A);
  // 0 MinOrd, 1 MaxOrd; outside loading, MinOrd stays at most MaxOrd and
  // MaxOrd at least MinOrd.
  double GetDouble(int32_t AIndex) const;
  void SetDouble(int32_t AIndex, double A);

  bool AutoOrds() const { return FAutoOrds; }
  bool DrawAbsLines() const { return FDrawAbsLines; }
  bool DrawOrdsLines() const { return FDrawOrdsLines; }
  bool AbsLabelOnAbsLine() const { return FAbsLabelOnAbsLine; }
  bool ForceFullLabels() const { return FForceFullLabels; }
  int32_t NbMinOrdLines() const { return FNbMinOrdLines; }
  int32_t PenWidth() const { return FPenWidth; }
  double MinOrd() const { return FMinOrd; }
  double MaxOrd() const { return FMaxOrd; }
  TVerticalAlignment AbsLabelVAlignment() const { return FAbsLabelVAlignment; }
  // A change computes the automatic bounds at once.
  void SetAutoOrds(bool A) { SetBoolean(0, A); }
  void SetDrawAbsLines(bool A) { SetBoolean(1, A); }
  void SetDrawOrdsLines(bool A) { SetBoolean(2, A); }
  void SetAbsLabelOnAbsLine(bool A) { SetBoolean(3, A); }
  void SetForceFullLabels(bool A) { SetBoolean(4, A); }
  void SetNbMinOrdLines(int32_t A) { SetInteger(0, A); }
  void SetPenWidth(int32_t A) { SetInteger(1, A); }
  void SetMinOrd(double A) { SetDouble(0, A); }
  void SetMaxOrd(double A) { SetDouble(1, A); }
  void SetAbsLabelVAlignment(TVerticalAlignment A);
  // The drawing writes the bounds it computed, without the rules above and
  // without repainting (NaN while they are computed).
  void SetBornesCalculees(double AMinOrd, double AMaxOrd) {
    FMinOrd = AMinOrd;
    FMaxOrd = AMaxOrd;
  }

  TypeProprietesGraphAxisOptions Proprietes() const;
  void ChargerProprietes(const TypeProprietesGraphAxisOptions& A);

private:
  int32_t FNbMinOrdLines = 5;
  double FMinOrd = -10;
  double FMaxOrd = 10;
  bool FAutoOrds = true;
  bool FDrawAbsLines = true;
  bool FDrawOrdsLines = true;
  bool FAbsLabelOnAbsLine = false;
  bool FForceFullLabels = false;
  TVerticalAlignment FAbsLabelVAlignment = taAlignBottom;
  int32_t FPenWidth = 1;
};

// ---------------------------------------------------------------------------

// How the numbers of values are written: none, vertically inside a bar,
// horizontally at its end (above a dot).
enum TDrawValueStyle : uint8_t { dvsNot, dvsVertical, dvsHorizontal };
inline constexpr const char* QlNomsEnumeration(TDrawValueStyle) { return "dvsNot, dvsVertical, dvsHorizontal"; }
inline constexpr const char* QlNomEnumeration(TDrawValueStyle) { return "TDrawValueStyle"; }
// Bars of one abscissa side by side, or stacked.
enum TDrawBarStyle : uint8_t { bsHistogram, bsRepartition };
inline constexpr const char* QlNomsEnumeration(TDrawBarStyle) { return "bsHistogram, bsRepartition"; }
inline constexpr const char* QlNomEnumeration(TDrawBarStyle) { return "TDrawBarStyle"; }

struct TypeProprietesGraphDrawOptions {
  bool DrawAbsValues{};
  bool ContrastedTxt{};
  bool DrawLabels{};
  bool ShowLegend{};
  bool ShowTarget{};
  bool SelectionAbscisse{};
  bool DrawDotLines{};
  bool BarGradientColor{};
  bool BarVerticalGradient{};
  bool BarDarkPerimeterColor{};
  int32_t DotSize{};
  TDrawValueStyle DrawValueBarStyle{};
  TDrawValueStyle DrawValueDotStyle{};
  TDrawBarStyle DrawBarStyle{};
};
QL_CHAMPS(TypeProprietesGraphDrawOptions, DrawAbsValues, ContrastedTxt, DrawLabels, ShowLegend, ShowTarget,
          SelectionAbscisse, DrawDotLines, BarGradientColor, BarVerticalGradient, BarDarkPerimeterColor, DotSize,
          DrawValueBarStyle, DrawValueDotStyle, DrawBarStyle)

class TGraphDrawOptions : public TGraphOptions {
  QL_CLASSE(TGraphDrawOptions, TGraphOptions)
public:
  using TDrawValueStyle = ::Quorlin::TDrawValueStyle;
  using TDrawBarStyle = ::Quorlin::TDrawBarStyle;

  explicit TGraphDrawOptions(TGraphiqueOptions* AGraph) : TGraphOptions(AGraph) {}
  // Not the three bar-painting options nor DrawDotLines.
  void AssignTo(TGraphOptions* ADest) const override;

  // Booleans by the published index: 0 DrawAbsValues, 1 ContrastedTxt,
  // 2 DrawLabels, 3 ShowLegend, 4 ShowTarget, 5 SelectionAbscisse,
  // 6 DrawDotLines, 7 BarGradientColor, 8 BarVerticalGradient,
  // 9 BarDarkPerimeterColor.
  bool GetBoolean(int32_t AIndex) const;
  void SetBoolean(int32_t AIndex, bool A);
  // 0 DrawValueBarStyle, 1 DrawValueDotStyle.
  TDrawValueStyle GetValueStyle(int32_t AIndex) const;
  void SetValueStyle(int32_t AIndex, TDrawValueStyle A);

  bool DrawAbsValues() const { return FDrawAbsValues; }
  bool ContrastedTxt() const { return FContrastedTxt; }
  bool DrawLabels() const { return FDrawLabels; }
  bool ShowLegend() const { return FShowLegend; }
  bool ShowTarget() const { return FShowTarget; }
  bool SelectionAbscisse() const { return FSelectionAbs; }
  bool DrawDotLines() const { return FDrawDotLines; }
  bool BarGradientColor() const { return FBarGradientColor; }
  bool BarVerticalGradient() const { return FBarVerticalGradient; }
  bool BarDarkPerimeterColor() const { return FBarDarkPerimeterColor; }
  // At the chart's drawing resolution; stored at 96 dpi.
  int32_t DotSize() const;
  int32_t DotSizeNonMisALEchelle() const { return FDotSize; }
  TDrawValueStyle DrawValueBarStyle() const { return FDrawValueBarStyle; }
  TDrawValueStyle DrawValueDotStyle() const { return FDrawValueDotStyle; }
  TDrawBarStyle DrawBarStyle() const { return FDrawBarStyle; }
  void SetDrawAbsValues(bool A) { SetBoolean(0, A); }
  void SetContrastedTxt(bool A) { SetBoolean(1, A); }
  void SetDrawLabels(bool A) { SetBoolean(2, A); }
  void SetShowLegend(bool A) { SetBoolean(3, A); }
  void SetShowTarget(bool A) { SetBoolean(4, A); }
  void SetSelectionAbscisse(bool A) { SetBoolean(5, A); }
  void SetDrawDotLines(bool A) { SetBoolean(6, A); }
  void SetBarGradientColor(bool A) { SetBoolean(7, A); }
  void SetBarVerticalGradient(bool A) { SetBoolean(8, A); }
  void SetBarDarkPerimeterColor(bool A) { SetBoolean(9, A); }
  void SetDotSize(int32_t A);
  void SetDrawValueBarStyle(TDrawValueStyle A) { SetValueStyle(0, A); }
  void SetDrawValueDotStyle(TDrawValueStyle A) { SetValueStyle(1, A); }
  void SetDrawBarStyle(TDrawBarStyle A);

  TypeProprietesGraphDrawOptions Proprietes() const;
  void ChargerProprietes(const TypeProprietesGraphDrawOptions& A);

private:
  bool FDrawAbsValues = true;
  bool FContrastedTxt = true;
  bool FBarGradientColor = true;
  bool FBarVerticalGradient = false;
  bool FBarDarkPerimeterColor = true;
  int32_t FDotSize = 8;
  bool FDrawLabels = true;
  bool FDrawDotLines = true;
  TDrawValueStyle FDrawValueBarStyle = dvsVertical;
  TDrawValueStyle FDrawValueDotStyle = dvsHorizontal;
  bool FShowLegend = true;
  bool FShowTarget = true;
  bool FSelectionAbs = true;
  TDrawBarStyle FDrawBarStyle = bsHistogram;
};


} // namespace Quorlin
