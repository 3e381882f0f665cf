// The data every chart draws: one value, a series of values, the list of a
// chart's series, the comparer that orders a series, and the owning list
// that remembers whether it is sorted.  The charts write their drawing
// results back into these objects (rectangles, slot extents, legend
// rectangles, averages and medians, pie geometry) for hit tests and hints.
// Also a stand-alone point-in-polygon test (the calendar's colour picker).
#pragma once

#include "common/foundation/Point2D.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

class TBitmap;
class TCanvas;
class TQLPngImage;
class TSerie;

// What happened to an item of a list, as its Notify hears it.
enum TCollectionNotification : uint8_t { cnAdding, cnAdded, cnExtracting, cnExtracted, cnDeleting, cnRemoved };

// An order over objects of T: negative, zero or positive.  Held through a
// counted reference (IComparer), so that temporary lists may share one.
template <class T> class TComparer {
public:
  virtual ~TComparer() = default;
  virtual int32_t Compare(const T* ALeft, const T* ARight) const = 0;
};
template <class T> using IComparer = std::shared_ptr<const TComparer<T>>;

// The order of a list made without a comparer: by object reference.
template <class T> class TComparerParReference : public TComparer<T> {
public:
  int32_t Compare(const T* ALeft, const T* ARight) const override {
    return ALeft == ARight ? 0 : (std::less<const T*>()(ALeft, ARight) ? -1 : 1);
  }
};

// A list of objects, owning them unless told otherwise, that remembers
// whether it is sorted: Sort does nothing until the list changes again.
// Every change goes through Notify (after the change), which frees a removed
// item when the list owns its items and forgets that the list was sorted.
template <class T> class TObjectsSorted : public TObjet {
public:
  explicit TObjectsSorted(bool AOwnsObjects = true)
      : FComparer(std::make_shared<TComparerParReference<T>>()), FOwnsObjects(AOwnsObjects) {}
  TObjectsSorted(IComparer<T> AComparer, bool AOwnsObjects)
      : FComparer(AComparer ? std::move(AComparer) : std::make_shared<TComparerParReference<T>>()),
        FOwnsObjects(AOwnsObjects) {}
  // Owned items are freed here without notification: a descendant that must
  // hear the removals clears the list in its own destructor.
  ~TObjectsSorted() override {
    if (FOwnsObjects)
      for (T* item : FItems) delete item;
  }
  TObjectsSorted(const TObjectsSorted&) = delete;
  TObjectsSorted& operator=(const TObjectsSorted&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  // Outside the list: EArgumentOutOfRangeException.
  T* Items(int32_t AIndex) const {
    VerifierIndice(AIndex);
    return FItems[size_t(AIndex)];
  }
  T* operator[](int32_t AIndex) const { return Items(AIndex); }
  T* First() const { return Items(0); }
  T* Last() const { return Items(Count() - 1); }
  int32_t IndexOf(const T* AItem) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == AItem) return static_cast<int32_t>(i);
    return -1;
  }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool A) { FOwnsObjects = A; }
  const IComparer<T>& Comparer() const { return FComparer; }

  int32_t Add(T* AItem) {
    FItems.push_back(AItem);
    Notify(AItem, cnAdded);
    return Count() - 1;
  }
  void Insert(int32_t AIndex, T* AItem) {
    if (AIndex < 0 || AIndex > Count()) throw EArgumentOutOfRangeException(u"Argument hors limites");
    FItems.insert(FItems.begin() + AIndex, AItem);
    Notify(AItem, cnAdded);
  }
  void Delete(int32_t AIndex) {
    VerifierIndice(AIndex);
    T* item = FItems[size_t(AIndex)];
    FItems.erase(FItems.begin() + AIndex);
    Notify(item, cnRemoved);
  }
  // The index the item had, -1 when it was not there.
  int32_t Remove(T* AItem) {
    const int32_t i = IndexOf(AItem);
    if (i >= 0) Delete(i);
    return i;
  }
  // Takes the item out without freeing it; nullptr when it was not there.
  T* Extract(T* AItem) {
    const int32_t i = IndexOf(AItem);
    if (i < 0) return nullptr;
    FItems.erase(FItems.begin() + i);
    Notify(AItem, cnExtracted);
    return AItem;
  }
  // Last item first, each removal notified.
  void Clear() {
    while (!FItems.empty()) {
      T* item = FItems.back();
      FItems.pop_back();
      Notify(item, cnRemoved);
    }
  }
  // Reversed, the list is no longer in its sorted order.
  void Reverse() {
    std::reverse(FItems.begin(), FItems.end());
    FSorted = false;
  }
  // With the list's comparer, unless nothing changed since the last sort.
  // Equal items keep no promised order.
  void Sort() {
    if (FSorted) return;
    // A merge never reads outside the list, even under a comparer that is
    // not a strict order (the tolerant comparison of reals is not one).
    const TComparer<T>* c = FComparer.get();
    std::stable_sort(FItems.begin(), FItems.end(), [c](const T* a, const T* b) { return c->Compare(a, b) < 0; });
    FSorted = true;
  }
  bool Sorted() const { return FSorted; }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

protected:
  virtual void Notify(T* AItem, TCollectionNotification AAction) {
    if (FOwnsObjects && AAction == cnRemoved) delete AItem;
    FSorted = false;
  }
  // For a descendant that frees a removed item itself, later.
  void OublierTri() { FSorted = false; }

private:
  void VerifierIndice(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException(u"Argument hors limites");
  }

  std::vector<T*> FItems;
  IComparer<T> FComparer;
  bool FOwnsObjects = true;
  bool FSorted = false;
};

// One value of a chart.
class TGraphValue : public TObjet {
  QL_CLASSE(TGraphValue, TObjet)
public:
  // Left and right pixel columns of a value's slot.
  struct TDomain {
    int32_t X1 = 0;
    int32_t X2 = 0;
    friend bool operator==(const TDomain&, const TDomain&) = default;
  };
  // Where the pie chart put the value; the pie alone reads it.
  struct TPieValueRec {
    bool ValGrouped = false;
    TRect ValLgdRect;
    TPoint ValM1;
    TPoint ValM2;
    float ValStartAngle = 0;
    float ValSweepAngle = 0;
    float ValMedianAngle = 0;
    TPoint ValANG1;
    TPoint ValANG2;
    friend bool operator==(const TPieValueRec&, const TPieValueRec&) = default;
  };

  TGraphValue();
  ~TGraphValue() override;
  TGraphValue(const TGraphValue&) = delete;
  TGraphValue& operator=(const TGraphValue&) = delete;

  // Copies the value's data, its id and series included, but neither what
  // the drawing wrote (domain, rectangle, percentage) nor the backup number.
  void Assign(const TGraphValue* ASource);
  void AssignValuesVector(double AX, double AY);
  // ValDouble, a missing value (NaN) read as 0.
  double ValDoubleNoNan() const;
  // "" for a missing value, "3" for a whole number, else two decimals with
  // the user's decimal separator.
  String ValDoubleToString() const;
  // ValRect grown, when not taller than the double-click height, by that
  // height away from the zero line: what clicks, hints and frames use.
  TRect ValRectMin() const;

  int32_t ValId = -1;
  TSerie* ValSerie = nullptr;
  std::unique_ptr<TPoint2D> VecCenterGraphCenterRect;
  TDomain ValDomain;
  TPieValueRec ValPieInfo;
  bool ValSelected = false;
  TColor ValColor = clNone;
  TColor ValTxtColor = clNone;
  TColor ValTxtBrushColor = clNone;
  String ValName;
  String ValHint;
  TAlignment ValTxtHAlign = taLeftJustify;
  TypeInfoChar ValInfoChar;
  TQLPngImage* ValGraphic = nullptr;
  TAlignment ValPicHAlign = taLeftJustify;
  bool ValAvecSuperposition = false;
  double ValDouble = 0;
  double ValDoubleBackup = 0;
  uint8_t ValBrushAlpha = 0;
  TBrushStyle ValBrushStyle = bsSolid;
  TPenStyle ValPenStyle = psSolid;
  int32_t ValPenWidth = 0;
  double ValPerCent = 0;
  TRect ValRect;
  TObjet* ValObject = nullptr;
  int32_t ValTag = 0;
};

// The run time's CompareValue of two reals with its default tolerance.
int32_t ComparerReelsTolerance(double A, double B);

// Ascending by value (a missing value as 0, reals equal within the run
// time's tolerance), then by name with ASCII letters folded.
class TValueComparer : public TComparer<TGraphValue> {
public:
  int32_t Compare(const TGraphValue* ALeft, const TGraphValue* ARight) const override;
};

enum TSerieKind : uint8_t { skDots, skBars, skBackground };
enum TDotShape : uint8_t { dsSquare, dsCircle, dsTriangle };

using TSerieNotifyEvent = std::function<void(TGraphValue* AItem, TCollectionNotification AAction)>;

// The values of one series.  Made with the plain constructor it owns its
// values and numbers them as they are added.
class TSerie : public TObjectsSorted<TGraphValue> {
  QL_CLASSE(TSerie, TObjectsSorted<TGraphValue>)
public:
  TSerie();
  // For temporary sorted copies: the caller says whether it owns the values.
  TSerie(IComparer<TGraphValue> AComparer, bool AOwnsObjects);
  ~TSerie() override;

  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor, TBrushStyle ABrushStyle);
  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor);
  TGraphValue* AddValue(const String& AName, double AValue);
  // Made empty on first call, owned.
  TBitmap* Pattern();
  bool HasPattern() const;
  // The series' settings, then a copy of each of the source's values.
  void Assign(const TSerie* ASource);

  int32_t SerId = 0;
  // Heard after each change of the list, a removed value still alive; the
  // series' own freeing removes its values too, so an owner that is going
  // away detaches it first.
  TSerieNotifyEvent SerOnNotify;
  String SerName;
  String SerHint;
  TColor SerColor = 0;
  double SerMedian = 0;
  double SerAverage = 0;
  int32_t SerPenWidth = 0;
  TSerieKind SerKind = skDots;
  TDotShape SerDotShape = dsSquare;
  bool SerArea = false;
  // Kept and copied; no chart reads it.
  uint8_t SerFlag = 0;
  TRect SerLgdRect;
  bool SerShowAverage = false;
  bool SerShowMedian = false;
  TObjet* SerObject = nullptr;
  int32_t SerTag = 0;
  bool SerNoLgdSymbol = false;

protected:
  void Notify(TGraphValue* AItem, TCollectionNotification AAction) override;

private:
  std::unique_ptr<TBitmap> SerPattern;
};

// The series of a chart.  The chart's own list owns them; temporary lists
// do not.
class TSeries : public TObjectsSorted<TSerie> {
  QL_CLASSE(TSeries, TObjectsSorted<TSerie>)
public:
  explicit TSeries(bool AOwnsObjects);
  ~TSeries() override;
  // A new owning copy of each of the source's series.
  void Assign(const TSeries* ASource);

protected:
  void Notify(TSerie* AItem, TCollectionNotification AAction) override;
};

// ---------------------------------------------------------------------------
// Painting of bars and gradients, which the bar and dot chart's drawing
// shares (defined in QLGraphObjectsDessin.cpp).

// A gradient from light (top or left) to dark, outlined when asked.
void FillGradient(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur, bool AVertical, bool AContour);
// The rectangle inset (when the insets leave something), then painted;
// returns what was painted.
TRect DrawBarRect(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur, int32_t AMargeH, int32_t AMargeV,
                  bool ADegrade, bool AVertical, bool AContour);
// The value's rectangle in its bar colour.
TRect DrawValueBar(TCanvas& ACanvas, const TGraphValue* AValeur, int32_t AMargeH, int32_t AMargeV, bool ADegrade,
                   bool AVertical, bool AContour);
// The colour a bar is painted in: its own, else its series'.
TColor CouleurBarre(const TGraphValue* AValeur);
// The pattern laid over the rectangle as a brush would (from the origin).
void RemplirMotif(TCanvas& ACanvas, const TRect& ARect, const TBitmap& AMotif);

} // namespace Quorlin
