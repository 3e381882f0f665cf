/*
 * Copies values and series, writes numbers as text, orders values and reacts to list changes.
 * Values enter a series through AddValue or Assign; both end in Add, whose Notify may number the
 * value, forgets the sort and tells the handler. Copying a list goes level by level, series then
 * values, with a new object for each item.
 */
#include "ui/charts/QLGraphObjects.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"

#include <cmath>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TGraphValue

TGraphValue::TGraphValue() : VecCenterGraphCenterRect(std::make_unique<TPoint2D>()) {}

TGraphValue::~TGraphValue() = default;

void TGraphValue::Assign(const TGraphValue* ASource) {
  if (!ASource || ASource == this) return;
  ValId = ASource->ValId;
  ValSerie = ASource->ValSerie;
  ValSelected = ASource->ValSelected;
  ValColor = ASource->ValColor;
  ValTxtColor = ASource->ValTxtColor;
  ValTxtBrushColor = ASource->ValTxtBrushColor;
  ValName = ASource->ValName;
  ValDouble = ASource->ValDouble;
  ValBrushStyle = ASource->ValBrushStyle;
  ValPenStyle = ASource->ValPenStyle;
  ValPenWidth = ASource->ValPenWidth;
  ValObject = ASource->ValObject;
  ValTag = ASource->ValTag;
  ValPieInfo = ASource->ValPieInfo;
  ValHint = ASource->ValHint;
  ValBrushAlpha = ASource->ValBrushAlpha;
  // Each value owns its vector, so the coordinates are copied, not the pointer.
  AssignValuesVector(ASource->VecCenterGraphCenterRect->X(), ASource->VecCenterGraphCenterRect->Y());
}

void TGraphValue::AssignValuesVector(double AX, double AY) {
  VecCenterGraphCenterRect->SetCoord(0, AX);
  VecCenterGraphCenterRect->SetCoord(1, AY);
}

double TGraphValue::ValDoubleNoNan() const { return std::isnan(ValDouble) ? 0.0 : ValDouble; }

String TGraphValue::ValDoubleToString() const {
  // NaN differs from 0 here, so a missing value with a backup shows the backup.
  const double v = (ValDoubleBackup != 0 && ValDouble != 0) ? ValDoubleBackup : ValDouble;
  if (std::isnan(v)) return String();
  // The whole-number test sees the unrounded number: 3 gives "3", but 2.999 gives "3" followed by
  // the separator and "00".
  return AvecSeparateurDecimal(Format(v == std::trunc(v) ? u"%.0f" : u"%.2f", {v}));
}

TRect TGraphValue::ValRectMin() const {
  TRect r = ValRect;
  const int32_t h = GetSystemMetricsForDpi(SM_CYDOUBLECLK, PixelsParPouceEcran());
  if (r.Height() > h) return r;
  // With h = 4, a rectangle from 100 to 102 becomes 96 to 102 for the value 5 and 100 to 106 for
  // -5. Zero and missing values grow upwards; ValRect itself is unchanged.
  if (ValDoubleNoNan() < 0) r.Bottom += h;
  else r.Top -= h;
  return r;
}

// ---------------------------------------------------------------------------
// TValueComparer

int32_t ComparerReelsTolerance(double A, double B) {
  // Relative to the smaller magnitude, never under 1E-12: near 1000 the tolerance is 1E-9.
  // Equality does not chain: 0 equals 0.8E-12, which equals 1.6E-12, yet 0 is below 1.6E-12. A NaN
  // would compare equal to everything, so callers must replace it first.
  const double tolerance = std::max(std::min(std::fabs(A), std::fabs(B)) * 1E-12, 1E-12);
  if (std::fabs(A - B) > tolerance) return A < B ? -1 : 1;
  return 0;
}

int32_t TValueComparer::Compare(const TGraphValue* ALeft, const TGraphValue* ARight) const {
  if (int32_t c = ComparerReelsTolerance(ALeft->ValDoubleNoNan(), ARight->ValDoubleNoNan())) return c;
  return CompareText(ALeft->ValName, ARight->ValName);
}

// ---------------------------------------------------------------------------
// TSerie

TSerie::TSerie() : TObjectsSorted<TGraphValue>(true) {}

TSerie::TSerie(IComparer<TGraphValue> AComparer, bool AOwnsObjects)
    : TObjectsSorted<TGraphValue>(std::move(AComparer), AOwnsObjects) {}

// Clearing cannot be left to the base destructor: by then Notify no longer reaches this class, and
// SerOnNotify would hear nothing.
TSerie::~TSerie() {
  SerPattern.reset();
  // Each removal is heard (SerOnNotify) as the values go, as while cleared.
  Clear();
}

TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor, TBrushStyle ABrushStyle) {
  auto* valeur = Nouveau<TGraphValue>();
  valeur->ValName = AName;
  valeur->ValDouble = AValue;
  valeur->ValColor = AColor;
  valeur->ValBrushStyle = ABrushStyle;
  valeur->ValTag = 0;
  valeur->ValObject = nullptr;
  // Added last, because the handler runs inside Add and must find the fields filled.
  Add(valeur);
  return valeur;
}

TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor) {
  return AddValue(AName, AValue, AColor, bsSolid);
}

// Takes the series' colour as it is now; changing SerColor later does not recolour the value.
TGraphValue* TSerie::AddValue(const String& AName, double AValue) { return AddValue(AName, AValue, SerColor, bsSolid); }

TBitmap* TSerie::Pattern() {
  if (!SerPattern) SerPattern.reset(Nouveau<TBitmap>());
  return SerPattern.get();
}

bool TSerie::HasPattern() const { return SerPattern && SerPattern->Width() > 0 && SerPattern->Height() > 0; }

void TSerie::Assign(const TSerie* ASource) {
  // Without the self test, Clear below would empty the source before it is copied.
  if (!ASource || ASource == this) return;
  SerId = ASource->SerId;
  SerName = ASource->SerName;
  SerHint = ASource->SerHint;
  SerColor = ASource->SerColor;
  SerKind = ASource->SerKind;
  SerDotShape = ASource->SerDotShape;
  SerArea = ASource->SerArea;
  SerFlag = ASource->SerFlag;
  SerPenWidth = ASource->SerPenWidth;
  SerShowAverage = ASource->SerShowAverage;
  SerShowMedian = ASource->SerShowMedian;
  SerMedian = ASource->SerMedian;
  SerAverage = ASource->SerAverage;
  SerObject = ASource->SerObject;
  SerTag = ASource->SerTag;
  SerNoLgdSymbol = ASource->SerNoLgdSymbol;
  // Only a receiver that already shows a pattern takes the source's.
  if (HasPattern() && ASource->SerPattern) SerPattern->Assign(*ASource->SerPattern);
  // The receiver keeps its own SerOnNotify, which hears these removals and the additions that
  // follow.
  Clear();
  for (const TGraphValue* source : *ASource) {
    auto* copie = Nouveau<TGraphValue>();
    copie->Assign(source);
    Add(copie);
  }
}

void TSerie::Notify(TGraphValue* AItem, TCollectionNotification AAction) {
  if (AAction == cnAdded && OwnsObjects() && AItem->ValId == -1 && !AItem->ValSerie) {
    // Count already includes the new value, so the first gets 0. Sorting or removing does not
    // renumber, and a value arriving with an id or a series keeps both.
    AItem->ValId = Count() - 1;
    AItem->ValSerie = this;
  }
  if (AAction == cnRemoved && OwnsObjects()) {
    // A removed value is freed only once the handler has heard of it, so
    // that what it is told about is still there.
    std::unique_ptr<TGraphValue> retiree(AItem);
    // The base Notify is bypassed here since it would free the value before the handler runs, so
    // the sorted mark must be dropped by hand.
    OublierTri();
    if (SerOnNotify) SerOnNotify(AItem, AAction);
    return;
  }
  // Also reached by removals from a list that does not own its values: nothing is freed.
  TObjectsSorted<TGraphValue>::Notify(AItem, AAction);
  if (SerOnNotify) SerOnNotify(AItem, AAction);
}

// ---------------------------------------------------------------------------
// TSeries

TSeries::TSeries(bool AOwnsObjects) : TObjectsSorted<TSerie>(AOwnsObjects) {}

TSeries::~TSeries() = default;

void TSeries::Assign(const TSeries* ASource) {
  if (!ASource || ASource == this) return;
  Clear();
  for (const TSerie* source : *ASource) {
    auto* copie = Nouveau<TSerie>();
    copie->Assign(source);
    Add(copie);
  }
}

void TSeries::Notify(TSerie* AItem, TCollectionNotification AAction) {
  // Set on each addition, whether or not the list owns the series, so it replaces the SerId that
  // Assign has just copied.
  if (AAction == cnAdded) AItem->SerId = Count() - 1;
  TObjectsSorted<TSerie>::Notify(AItem, AAction);
}

} // namespace Quorlin
