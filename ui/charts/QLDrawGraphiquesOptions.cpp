/*
 * Holds the chart's settings in groups (bar sizes, colours, texts, axes, drawing) and tells the
 * chart when one changes. A setter stores its value, limited in some cases, then asks for a
 * repaint through the base class, which passes it on to the chart in FGraph if there is one.
 * Copying starts in Assign, which hands over to the source's AssignTo; that accepts only a
 * destination of the same class and throws otherwise. Proprietes takes a plain snapshot of a
 * group, and ChargerProprietes plays one back through the setters, so their limits and repaints
 * apply then too.
 */
#include "ui/charts/QLDrawGraphiquesOptions.h"

#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TGraphOptions

void TGraphOptions::Assign(const TGraphOptions* ASource) {
  // A null source is refused here, before the call through it; the message can then name only the
  // destination's class.
  if (!ASource) throw EConvertError(u"Impossible d'affecter un nil à un " + String(ClassName()));
  ASource->AssignTo(this);
}

// The base knows no fields to copy, so it refuses any destination; a group becomes assignable by
// supplying its own AssignTo.
void TGraphOptions::AssignTo(TGraphOptions* ADest) const { ErreurAffectation(ADest); }

// Always throws. The AssignTo methods rely on this: they call it when the destination doesn't fit
// and then use the pointer without another test. A null destination is reported as "nil".
void TGraphOptions::ErreurAffectation(const TGraphOptions* ADest) const {
  throw EConvertError(u"Impossible d'affecter un " + String(ClassName()) + u" à un " +
                      (ADest ? String(ADest->ClassName()) : String(u"nil")));
}

// An options object without a chart can still be changed; the repaint is then simply dropped.
void TGraphOptions::Repaint() {
  if (FGraph) FGraph->Repaint();
}

// Without a chart the answer is false, so a free-standing options object keeps its minimum and
// maximum in order like one whose chart has finished loading.
bool TGraphOptions::ChargementEnCours() const { return FGraph && FGraph->ChargementEnCours(); }

namespace {

// The destination when it is of the source's very class.
template <class T> T* MemeClasse(const T* ASource, TGraphOptions* ADest) {
  // Compares the class descriptors by address, so a related but different class gives null, as
  // does a null destination. The exact match is what makes the static_cast valid: a TBarSizes
  // offered a TGraphColors gets null, never a wrongly typed pointer.
  return ADest && &ADest->ClasseDe() == &ASource->ClasseDe() ? static_cast<T*>(ADest) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// TBarSizes

void TBarSizes::AssignTo(TGraphOptions* ADest) const {
  auto* d = MemeClasse(this, ADest);
  if (!d) ErreurAffectation(ADest);
  d->FMin = FMin;
  d->FMax = FMax;
  d->Repaint();
}

void TBarSizes::SetMinSize(int32_t A) {
  // The minimum can't pass the maximum: with FMax at 20, asking for 30 stores 20. While the chart
  // loads, the value is stored as it comes, because the maximum it would be compared with may not
  // have been read yet.
  FMin = ChargementEnCours() ? A : std::min(A, FMax);
  Repaint();
}

void TBarSizes::SetMaxSize(int32_t A) {
  // Mirror of SetMinSize: with FMin at 10, asking for 5 stores 10, except during loading.
  FMax = ChargementEnCours() ? A : std::max(A, FMin);
  Repaint();
}

void TBarSizes::SetBarSpace(int32_t A) {
  FBarSpace = A;
  Repaint();
}

void TBarSizes::SetBarValueSpace(int32_t A) {
  FBarValueSpace = A;
  Repaint();
}

void TBarSizes::SetMinMaxSize(int32_t AMin, int32_t AMax) {
  if (AMin == FMin || AMax == FMax) return;
  if (AMin > AMax && (AMin != 0 || AMax != 0)) return;
  FMin = AMin;
  FMax = AMax;
  Repaint();
}

TypeProprietesBarSizes TBarSizes::Proprietes() const { return {FMin, FMax, FBarSpace, FBarValueSpace}; }

void TBarSizes::ChargerProprietes(const TypeProprietesBarSizes& A) {
  SetMinSize(A.MinSize);
  SetMaxSize(A.MaxSize);
  SetBarSpace(A.BarSpace);
  SetBarValueSpace(A.BarValueSpace);
}

// ---------------------------------------------------------------------------
// TGraphColors

TColor TGraphColors::GetColor(int32_t AIndex) const {
  // These index numbers are shared with SetColor and with the array in ChargerProprietes;
  // renumbering one place alone would swap colours without any error.
  switch (AIndex) {
    case 0: return FTitleBkgColor;
    case 1: return FTitleTxtColor;
    case 2: return FSelectedColor;
    case 3: return FSelectedTxtColor;
    case 4: return FAbsColor;
    case 5: return FOrdsColor;
    case 6: return FGraphTxtColor;
    case 7: return FAxisColor;
    case 8: return FSelectedFrameColor;
    case 9: return FGraphBkgClr;
    default: throw ERangeError(u"Indice de couleur hors limites");
  }
}

void TGraphColors::SetColor(int32_t AIndex, TColor A) {
  switch (AIndex) {
    case 0: FTitleBkgColor = A; break;
    case 1: FTitleTxtColor = A; break;
    case 2: FSelectedColor = A; break;
    case 3: FSelectedTxtColor = A; break;
    case 4: FAbsColor = A; break;
    case 5: FOrdsColor = A; break;
    case 6: FGraphTxtColor = A; break;
    case 7: FAxisColor = A; break;
    case 8: FSelectedFrameColor = A; break;
    case 9: FGraphBkgClr = A; break;
    default: throw ERangeError(u"Indice de couleur hors limites");
  }
  // Reached only for a known index, since the default case throws before anything is stored or
  // repainted.
  Repaint();
}

// Writes the fields directly instead of calling SetColor, so the destination's chart gets one
// repaint request rather than ten. The destination keeps its own chart.
void TGraphColors::AssignTo(TGraphOptions* ADest) const {
  auto* d = MemeClasse(this, ADest);
  if (!d) ErreurAffectation(ADest);
  d->FAxisColor = FAxisColor;
  d->FSelectedColor = FSelectedColor;
  d->FSelectedTxtColor = FSelectedTxtColor;
  d->FSelectedFrameColor = FSelectedFrameColor;
  d->FTitleBkgColor = FTitleBkgColor;
  d->FTitleTxtColor = FTitleTxtColor;
  d->FAbsColor = FAbsColor;
  d->FOrdsColor = FOrdsColor;
  d->FGraphTxtColor = FGraphTxtColor;
  d->FGraphBkgClr = FGraphBkgClr;
  d->Repaint();
}

TypeProprietesGraphColors TGraphColors::Proprietes() const {
  // The values are matched by position, so this order has to follow the fields of
  // TypeProprietesGraphColors.
  return {FTitleBkgColor, FTitleTxtColor, FSelectedColor, FSelectedTxtColor, FAbsColor,
          FOrdsColor,     FGraphTxtColor, FAxisColor,     FSelectedFrameColor, FGraphBkgClr};
}

void TGraphColors::ChargerProprietes(const TypeProprietesGraphColors& A) {
  const TColor couleurs[] = {A.TitleBkgColor, A.TitleTxtColor, A.SelectedColor, A.SelectedTxtColor, A.AbsColor,
                             A.OrdsColor,     A.GraphTxtColor, A.AxisColor,     A.SelectedFrameColor, A.GraphBkgClr};
  // The position in the array is the index given to SetColor: entry 7, AxisColor, lands in case 7,
  // FAxisColor. A new colour needs an entry here, a higher loop limit and a case in both switches.
  for (int32_t i = 0; i < 10; ++i) SetColor(i, couleurs[i]);
}

// ---------------------------------------------------------------------------
// TGraphStrings

String& TGraphStrings::Champ(int32_t AIndex) {
  // The one index table for both reading and writing the texts; it returns the field itself, so
  // SetString can assign through it.
  switch (AIndex) {
    case 0: return FTitle;
    case 1: return FAbsString;
    case 2: return FOrdString;
    case 3: return FAbs0String;
    default: throw ERangeError(u"Indice de texte hors limites");
  }
}

// The const_cast only lets the reader share Champ's switch; nothing is modified. The result refers
// to the live field, so a caller that needs the old text after a SetString must copy it first.
const String& TGraphStrings::GetString(int32_t AIndex) const { return const_cast<TGraphStrings*>(this)->Champ(AIndex); }

void TGraphStrings::SetString(int32_t AIndex, const String& A) {
  Champ(AIndex) = A;
  Repaint();
}

void TGraphStrings::AssignTo(TGraphOptions* ADest) const {
  auto* d = MemeClasse(this, ADest);
  if (!d) ErreurAffectation(ADest);
  d->FAbsString = FAbsString;
  d->FOrdString = FOrdString;
  d->FTitle = FTitle;
  d->FAbs0String = FAbs0String;
  d->Repaint();
}

TypeProprietesGraphStrings TGraphStrings::Proprietes() const { return {FTitle, FAbsString, FOrdString, FAbs0String}; }

void TGraphStrings::ChargerProprietes(const TypeProprietesGraphStrings& A) {
  SetTitle(A.Title);
  SetAbsString(A.AbsString);
  SetOrdString(A.OrdString);
  SetAbs0String(A.Abs0String);
}

// ---------------------------------------------------------------------------
// TGraphAxisOptions

bool TGraphAxisOptions::GetBoolean(int32_t AIndex) const {
  switch (AIndex) {
    case 0: return FAutoOrds;
    case 1: return FDrawAbsLines;
    case 2: return FDrawOrdsLines;
    case 3: return FAbsLabelOnAbsLine;
    case 4: return FForceFullLabels;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
}

void TGraphAxisOptions::SetBoolean(int32_t AIndex, bool A) {
  switch (AIndex) {
    case 0:
      // Only a real change recalculates the bounds; setting the same value again just repaints.
      // The flag is stored before the call so that the chart sees the new mode while calculating.
      if (A != FAutoOrds) {
        FAutoOrds = A;
        if (FGraph) FGraph->CalcAutoOrds();
      }
      break;
    case 1: FDrawAbsLines = A; break;
    case 2: FDrawOrdsLines = A; break;
    case 3: FAbsLabelOnAbsLine = A; break;
    case 4: FForceFullLabels = A; break;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
  Repaint();
}

int32_t TGraphAxisOptions::GetInteger(int32_t AIndex) const {
  switch (AIndex) {
    case 0: return FNbMinOrdLines;
    case 1: return FPenWidth;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
}

void TGraphAxisOptions::SetInteger(int32_t AIndex, int32_t A) {
  switch (AIndex) {
    // Out-of-range values are pulled to the nearest limit rather than refused: 1 becomes 2 and 80
    // becomes 50. The limits are constants, so unlike the ordinate bounds they apply during
    // loading as well.
    case 0: FNbMinOrdLines = std::clamp(A, 2, 50); break;
    case 1: FPenWidth = std::clamp(A, 1, 8); break;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
  Repaint();
}

double TGraphAxisOptions::GetDouble(int32_t AIndex) const {
  switch (AIndex) {
    case 0: return FMinOrd;
    case 1: return FMaxOrd;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
}

void TGraphAxisOptions::SetDouble(int32_t AIndex, double A) {
  // Read the conditions below as (loading or in order) ? A : other bound. While loading, A is
  // stored unchecked, since the other bound may still be an old value. Otherwise, with FMaxOrd at
  // 100, a minimum of 150 is stored as 100; the two bounds may therefore end up equal.
  const bool chargement = ChargementEnCours();
  switch (AIndex) {
    // As the run time's Min and Max: a NaN given takes the other bound.
    case 0: FMinOrd = chargement || A < FMaxOrd ? A : FMaxOrd; break;
    case 1: FMaxOrd = chargement || A > FMinOrd ? A : FMinOrd; break;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
  Repaint();
}

void TGraphAxisOptions::SetAbsLabelVAlignment(TVerticalAlignment A) {
  FAbsLabelVAlignment = A;
  Repaint();
}

// The bounds and the automatic flag are copied straight into the fields, with neither the ordering
// check nor a call to CalcAutoOrds. The pair thus arrives exactly as the source holds it, whatever
// bounds the destination had.
void TGraphAxisOptions::AssignTo(TGraphOptions* ADest) const {
  auto* d = MemeClasse(this, ADest);
  if (!d) ErreurAffectation(ADest);
  d->FNbMinOrdLines = FNbMinOrdLines;
  d->FMinOrd = FMinOrd;
  d->FMaxOrd = FMaxOrd;
  d->FAutoOrds = FAutoOrds;
  d->FDrawAbsLines = FDrawAbsLines;
  d->FDrawOrdsLines = FDrawOrdsLines;
  d->FAbsLabelOnAbsLine = FAbsLabelOnAbsLine;
  d->FForceFullLabels = FForceFullLabels;
  d->FAbsLabelVAlignment = FAbsLabelVAlignment;
  d->FPenWidth = FPenWidth;
  d->Repaint();
}

TypeProprietesGraphAxisOptions TGraphAxisOptions::Proprietes() const {
  return {FAutoOrds,     FDrawAbsLines, FDrawOrdsLines, FAbsLabelOnAbsLine, FForceFullLabels,
          FNbMinOrdLines, FPenWidth,    FMinOrd,        FMaxOrd,            FAbsLabelVAlignment};
}

void TGraphAxisOptions::ChargerProprietes(const TypeProprietesGraphAxisOptions& A) {
  // Has to come before the bounds: a change of this flag makes the chart recalculate them, which
  // would overwrite a minimum and maximum already restored.
  SetAutoOrds(A.AutoOrds);
  SetDrawAbsLines(A.DrawAbsLines);
  SetDrawOrdsLines(A.DrawOrdsLines);
  SetAbsLabelOnAbsLine(A.AbsLabelOnAbsLine);
  SetForceFullLabels(A.ForceFullLabels);
  SetNbMinOrdLines(A.NbMinOrdLines);
  SetPenWidth(A.PenWidth);
  SetMinOrd(A.MinOrd);
  SetMaxOrd(A.MaxOrd);
  SetAbsLabelVAlignment(A.AbsLabelVAlignment);
}

// ---------------------------------------------------------------------------
// TGraphDrawOptions

bool TGraphDrawOptions::GetBoolean(int32_t AIndex) const {
  switch (AIndex) {
    case 0: return FDrawAbsValues;
    case 1: return FContrastedTxt;
    case 2: return FDrawLabels;
    case 3: return FShowLegend;
    case 4: return FShowTarget;
    case 5: return FSelectionAbs;
    case 6: return FDrawDotLines;
    case 7: return FBarGradientColor;
    case 8: return FBarVerticalGradient;
    case 9: return FBarDarkPerimeterColor;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
}

void TGraphDrawOptions::SetBoolean(int32_t AIndex, bool A) {
  switch (AIndex) {
    case 0: FDrawAbsValues = A; break;
    case 1: FContrastedTxt = A; break;
    case 2: FDrawLabels = A; break;
    case 3: FShowLegend = A; break;
    case 4: FShowTarget = A; break;
    case 5: FSelectionAbs = A; break;
    case 6: FDrawDotLines = A; break;
    case 7: FBarGradientColor = A; break;
    case 8: FBarVerticalGradient = A; break;
    case 9: FBarDarkPerimeterColor = A; break;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
  Repaint();
}

TDrawValueStyle TGraphDrawOptions::GetValueStyle(int32_t AIndex) const {
  // Index 0 is the value style for bars, 1 the one for dots; SetValueStyle uses the same
  // numbering.
  switch (AIndex) {
    case 0: return FDrawValueBarStyle;
    case 1: return FDrawValueDotStyle;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
}

void TGraphDrawOptions::SetValueStyle(int32_t AIndex, TDrawValueStyle A) {
  switch (AIndex) {
    case 0: FDrawValueBarStyle = A; break;
    case 1: FDrawValueDotStyle = A; break;
    default: throw ERangeError(u"Indice d'option hors limites");
  }
  Repaint();
}

// Returns the size scaled to the chart's resolution, while FDotSize stays unscaled. Don't pass
// this result back to SetDotSize: if the chart doubles lengths, a stored 4 reads as 8, and storing
// that 8 would then read as 16.
int32_t TGraphDrawOptions::DotSize() const { return FGraph ? FGraph->EchelleDPI(FDotSize) : FDotSize; }

void TGraphDrawOptions::SetDotSize(int32_t A) {
  FDotSize = A;
  Repaint();
}

void TGraphDrawOptions::SetDrawBarStyle(TDrawBarStyle A) {
  FDrawBarStyle = A;
  Repaint();
}

void TGraphDrawOptions::AssignTo(TGraphOptions* ADest) const {
  auto* d = MemeClasse(this, ADest);
  if (!d) ErreurAffectation(ADest);
  d->FDotSize = FDotSize;
  d->FDrawAbsValues = FDrawAbsValues;
  d->FContrastedTxt = FContrastedTxt;
  d->FShowLegend = FShowLegend;
  d->FShowTarget = FShowTarget;
  d->FSelectionAbs = FSelectionAbs;
  d->FDrawLabels = FDrawLabels;
  d->FDrawValueBarStyle = FDrawValueBarStyle;
  d->FDrawValueDotStyle = FDrawValueDotStyle;
  d->FDrawBarStyle = FDrawBarStyle;
  d->Repaint();
}

// Takes FDotSize itself, not DotSize(), so a snapshot is independent of the resolution and can go
// back through SetDotSize without being scaled twice.
TypeProprietesGraphDrawOptions TGraphDrawOptions::Proprietes() const {
  return {FDrawAbsValues,   FContrastedTxt,      FDrawLabels,           FShowLegend, FShowTarget,
          FSelectionAbs,    FDrawDotLines,       FBarGradientColor,     FBarVerticalGradient,
          FBarDarkPerimeterColor, FDotSize,      FDrawValueBarStyle,    FDrawValueDotStyle, FDrawBarStyle};
}

void TGraphDrawOptions::ChargerProprietes(const TypeProprietesGraphDrawOptions& A) {
  // The order must be that of the indexes in SetBoolean, as the loop passes the position on: entry
  // 5, SelectionAbscisse, sets FSelectionAbs. The loop's limit of 10 is the array's length and
  // must grow with it.
  const bool booleens[] = {A.DrawAbsValues, A.ContrastedTxt,    A.DrawLabels,       A.ShowLegend,
                           A.ShowTarget,    A.SelectionAbscisse, A.DrawDotLines,     A.BarGradientColor,
                           A.BarVerticalGradient, A.BarDarkPerimeterColor};
  for (int32_t i = 0; i < 10; ++i) SetBoolean(i, booleens[i]);
  SetDotSize(A.DotSize);
  SetDrawValueBarStyle(A.DrawValueBarStyle);
  SetDrawValueDotStyle(A.DrawValueDotStyle);
  SetDrawBarStyle(A.DrawBarStyle);
}

} // namespace Quorlin
