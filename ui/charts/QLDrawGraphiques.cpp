/*
 * Paints a chart of side-by-side or stacked bars, dots, filled areas and background series into a
 * buffered control. Each paint starts in DessinerTampon and goes through DrawGraph, which works
 * out the ordinate scale, the plot's bounds, the width of an abscissa's slot and the visible
 * range, then draws layer by layer. The steps pass their results on in shared fields such as
 * FPlotRect, FZeroY, FAxisX and FAbsWidth, so their order matters. AbsToX and OrdToY turn these
 * into pixels for the drawing methods. Drawing also leaves each value's rectangle behind, for the
 * texts drawn later.
 */
#include "ui/charts/QLDrawGraphiques.h"

#include "foundation/MethodesMathematique.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorlin {

namespace {

// Marks a bound as not found yet in CalcAutoOrds.
constexpr double KNaN = std::numeric_limits<double>::quiet_NaN();
// Divisors of a power of ten that give the steps tried for the ordinate scale: a base of 100 gives
// 100, 50, 25 and 20, after which the base drops to 10.
constexpr double KDiviseurs[4] = {1, 2, 4, 5};

int32_t Floor(double A) { return TMethodesMathematique::DoubleEnEntier(A, TRoundingMode::rmDown); }
int32_t Nearest(double A) { return TMethodesMathematique::DoubleEnEntier(A, TRoundingMode::rmNearest); }
// The run time's Trunc, held to 32 bits instead of overflowing.
int32_t Trunc(double A) {
  if (std::isnan(A)) return 0;
  return int32_t(std::clamp(std::trunc(A), -2147483647.0, 2147483647.0));
}
// Rounding halves to even, as the run time's Round.
int32_t Round(double A) {
  if (std::isnan(A)) return 0;
  return int32_t(std::clamp(std::nearbyint(A), -2147483647.0, 2147483647.0));
}

// True for NaN as well, which is unequal to itself; CalcOrdScale therefore tests its values for
// NaN first.
bool AvecDecimales(double A) { return std::trunc(A) != A; }

// Held to the range, the upper end winning when the range is empty.
int32_t Borner(int32_t A, int32_t AMin, int32_t AMax) { return std::min(std::max(A, AMin), AMax); }

} // namespace

// AFormat serves only numbers with decimals: with "%.1f", 12 gives "12", while 12.34 keeps one
// decimal and gets the local separator.
String TexteNombreGraphique(StringView AFormat, double AValeur) {
  if (!AvecDecimales(AValeur)) return Format(u"%.0f", {AValeur});
  return AvecSeparateurDecimal(Format(AFormat, {AValeur}));
}

TQLDrawGraphique::TAbscisse TQLDrawGraphique::TAbscisse::Default(const String& ATexte) {
  TAbscisse a;
  a.AbsText = ATexte;
  return a;
}

// ---------------------------------------------------------------------------
// Life

TQLDrawGraphique::TQLDrawGraphique(TComponent* AOwner) : TQLDoubleBufferedCtrl(AOwner) {
  FSeries = new TSeries(true);
  FGraphBarSizes = new TBarSizes(this);
  FGraphColors = new TGraphColors(this);
  FGraphStrings = new TGraphStrings(this);
  FGraphAxisOptions = new TGraphAxisOptions(this);
  FGraphDrawOptions = new TGraphDrawOptions(this);
  SetColor(16316664);
  SetCaption(String());
  TFontStyles style = Font()->Style();
  style.Inclure(fsBold);
  Font()->SetStyle(style);
  FFirstAbs = 0;
}

TQLDrawGraphique::~TQLDrawGraphique() {
  delete FSeries;
  delete FGraphBarSizes;
  delete FGraphColors;
  delete FGraphStrings;
  delete FGraphAxisOptions;
  delete FGraphDrawOptions;
}

void TQLDrawGraphique::AddSerie(TSerie* ASerie) {
  FSeries->Add(ASerie);
  Repaint();
}

// The series is complete before it is added, because adding it repaints the chart. The caller may
// keep filling it through the pointer returned.
TSerie* TQLDrawGraphique::AddSerie(const String& ANom, TColor ACouleur, TSerieKind AKind) {
  auto* s = new TSerie();
  s->SerName = ANom;
  s->SerColor = ACouleur;
  s->SerKind = AKind;
  s->SerObject = nullptr;
  s->SerTag = 0;
  s->SerPenWidth = 1;
  AddSerie(s);
  return s;
}

// Grows the list to the longest series first, so each value's index has an entry. Growth may move
// the entries: a reference taken earlier must not be kept across a later call.
std::vector<TQLDrawGraphique::TAbscisse>& TQLDrawGraphique::Abscisses() {
  UpdateAbscisses();
  return FAbscisses;
}

// Background series are not found, as OrderedSeries leaves them out. Null when no value lies under
// the point.
TGraphValue* TQLDrawGraphique::GetValueAt(int32_t X, int32_t Y) const {
  // Dots over bars: the last drawn is found first.
  std::vector<TSerie*> liste = OrderedSeries();
  std::reverse(liste.begin(), liste.end());
  for (TSerie* s : liste)
    for (TGraphValue* v : *s)
      if (v->ValRectMin().Contains(Point(X, Y))) return v;
  return nullptr;
}

// Copies the contents of the series and option objects, so the two charts share none of them.
// FAbscisses and the event handlers stay as they are.
void TQLDrawGraphique::Assign(const TQLDrawGraphique* ASource) {
  if (!ASource) return;
  SetColor(ASource->Color());
  SetFont(*ASource->Font());
  SetShowHint(ASource->ShowHint());
  FSeries->Assign(ASource->FSeries);
  SetGraphBarSizes(ASource->FGraphBarSizes);
  SetGraphColors(ASource->FGraphColors);
  SetGraphStrings(ASource->FGraphStrings);
  SetGraphAxisOptions(ASource->FGraphAxisOptions);
  SetGraphDrawOptions(ASource->FGraphDrawOptions);
}

void TQLDrawGraphique::Loaded() {
  if (!ComponentState().Contient(csDesigning)) return;
  // Samples that show the chart's look while a form is designed.
  FSeries->Clear();
  struct TEchantillon {
    const char16_t* Nom;
    TColor Couleur;
    TSerieKind Genre;
    double Valeurs[4];
  };
  static const TEchantillon KEchantillons[] = {
      {u"Sample Bars", 255, TSerieKind::skBars, {15, -5, 30, 5}},
      {u"Sample Dots", 16711680, TSerieKind::skDots, {20, 10, 15, -10}},
      {u"Sample Bkgs", 12632256, TSerieKind::skBackground, {4, 8, 12, -5}}};
  for (const TEchantillon& e : KEchantillons) {
    TSerie* s = AddSerie(e.Nom, e.Couleur, e.Genre);
    for (int i = 0; i < 4; ++i) s->AddValue(Format(u"DESIGN %d", {i + 1}), e.Valeurs[i]);
  }
}

// Scales the pixel margins along with the control: a margin of 8 becomes 12 for M = 144 and D =
// 96. Equal values change nothing, and a D of zero is kept out of the division.
void TQLDrawGraphique::ChangeScale(int32_t M, int32_t D) {
  TQLDoubleBufferedCtrl::ChangeScale(M, D);
  if (M == D || D == 0) return;
  for (int32_t* v : {&FRightMargin, &FBottomMargin, &FSpacing, &FMarkMargin, &FLabelIndent}) *v = MulDiv(*v, M, D);
}

// Like the four setters after it, copies the contents into the chart's own object and leaves the
// argument to the caller. Null changes no option and only repaints.
void TQLDrawGraphique::SetGraphBarSizes(const TBarSizes* A) {
  if (A) FGraphBarSizes->Assign(A);
  Repaint();
}
void TQLDrawGraphique::SetGraphColors(const TGraphColors* A) {
  if (A) FGraphColors->Assign(A);
  Repaint();
}
void TQLDrawGraphique::SetGraphStrings(const TGraphStrings* A) {
  if (A) FGraphStrings->Assign(A);
  Repaint();
}
void TQLDrawGraphique::SetGraphAxisOptions(const TGraphAxisOptions* A) {
  if (A) FGraphAxisOptions->Assign(A);
  Repaint();
}
void TQLDrawGraphique::SetGraphDrawOptions(const TGraphDrawOptions* A) {
  if (A) FGraphDrawOptions->Assign(A);
  Repaint();
}

TCanvas& TQLDrawGraphique::C() { return *GetCanvas(); }

void TQLDrawGraphique::Repaint() { TQLDoubleBufferedCtrl::Repaint(); }
bool TQLDrawGraphique::ChargementEnCours() const { return ComponentState().Contient(csLoading); }
int32_t TQLDrawGraphique::EchelleDPI(int32_t ALongueur) const {
  // While drawing, the resolution read once for the whole picture.
  if (FDpiDessin > 0) return ValeurPourDPI(ALongueur, FDpiDessin);
  return const_cast<TQLDrawGraphique*>(this)->ValeurAuDPICanvas(ALongueur);
}

// Remembers one colour and its dark shade: a run of values of the same colour computes it once, a
// change of colour computes it again.
TColor TQLDrawGraphique::Assombrie(TColor ACouleur) {
  // Thousands of values share a few colours.
  if (ACouleur != FCouleurAssombrie.first) FCouleurAssombrie = {ACouleur, AssombrirCouleur(ACouleur, 80)};
  return FCouleurAssombrie.second;
}

bool TQLDrawGraphique::BarSerie(const TSerie* ASerie) const { return ASerie->SerKind == TSerieKind::skBars; }
bool TQLDrawGraphique::DotSerie(const TSerie* ASerie) const { return ASerie->SerKind == TSerieKind::skDots; }
bool TQLDrawGraphique::BackgroundSerie(const TSerie* ASerie) const {
  return ASerie->SerKind == TSerieKind::skBackground;
}
// In this style the bar series are stacked in one bar per abscissa, instead of standing side by
// side.
bool TQLDrawGraphique::Repartition() const {
  return FGraphDrawOptions->DrawBarStyle() == bsRepartition;
}

// The number of bars next to each other in a slot. At least 1 even without bar series, because
// CalcAbsWidth and DrawSeries divide by it.
int32_t TQLDrawGraphique::NbBarSlots() const {
  if (Repartition()) return 1;
  int32_t n = 0;
  for (TSerie* s : *FSeries)
    if (BarSerie(s)) ++n;
  return std::max(n, 1);
}

// Bars first, then dots, so dots are painted over bars. Background series are absent:
// DrawBackgroundSeries paints them earlier.
std::vector<TSerie*> TQLDrawGraphique::OrderedSeries() const {
  std::vector<TSerie*> r;
  for (TSerie* s : *FSeries)
    if (BarSerie(s)) r.push_back(s);
  for (TSerie* s : *FSeries)
    if (DotSerie(s)) r.push_back(s);
  return r;
}

// ---------------------------------------------------------------------------
// Drawing order

void TQLDrawGraphique::DessinerTampon(int32_t, int32_t) {
  // Read before anything else, as margins, legend rows and label boxes are all measured in text
  // heights.
  FTextHeight = C().TextHeight(u"0");
  // The pixels that 96 units take on this canvas are its resolution. While it is above zero,
  // EchelleDPI uses it instead of asking the canvas.
  FDpiDessin = ValeurAuDPICanvas(96);
  try {
    DrawGraph();
  } catch (...) {
    // A value left above zero would make later calls outside a paint use this picture's
    // resolution.
    FDpiDessin = 0;
    throw;
  }
  FDpiDessin = 0;
}

// The order carries the data. The vertical bounds give the ticks and the width of their labels,
// which the horizontal bounds need together with the legend's width. The slot width needs the
// finished plot, the visible range needs the slot width, and the domains need the first visible
// abscissa.
void TQLDrawGraphique::DrawGraph() {
  // Kept because CalcAbsWidth may lower the spacing for a picture that is too narrow; it is put
  // back once the series are drawn.
  const int32_t barSpace = FGraphBarSizes->BarSpace();
  UpdateAbscisses();
  CalcAutoOrds();
  CalcLegendSize();
  CalcPlotVerticalBounds();
  ClipLegendHeight();
  CalcPlotHorizontalBounds();
  TCanvas& c = C();
  c.Brush()->SetColor(FGraphColors->GraphBkgClr());
  c.Brush()->SetStyle(bsSolid);
  c.FillRect(FPlotRect);
  CalcAbsWidth();
  // In a metafile the first and last visible abscissas stay as they were.
  if (!EstMetafile()) CalcVisibleAbs();
  CalcValueDomains();
  DrawAbsBackgrounds();
  DrawBackgroundSeries();
  DrawAbsAxis();
  // With full lines the ordinate axis goes under the series, so that the lines do not cross them;
  // with ticks alone it is drawn after them.
  if (FGraphAxisOptions->DrawOrdsLines()) DrawOrdAxis();
  DrawSeries();
  DrawBackgroundLabels();
  if (!FGraphAxisOptions->DrawOrdsLines()) DrawOrdAxis();
  // Without abscissas there is no last slot: an empty chart keeps its plot.
  const int32_t x = AbsToX(FLastAbs + 1);
  if (FNbAbs > 0 && x < FPlotRect.Right) {
    // The plot ends at the last visible slot from here on: the axis lines, the legend and the
    // statistics lines all start from this edge. What lies to its right is painted over with the
    // control's colour.
    FPlotRect.Right = x;
    c.Brush()->SetColor(Color());
    c.Brush()->SetStyle(bsSolid);
    c.FillRect(Rect(x + 1, FPlotRect.Top, ClientWidth(), FPlotRect.Bottom + 1));
  }
  AfterDrawGraph();
  FGraphBarSizes->SetBarSpaceDessin(barSpace);
  // Both axes are drawn once more, since bars and areas may have covered them.
  DrawAbsLine(0, FGraphColors->AxisColor(), psSolid);
  DrawOrdLine(0, FGraphColors->AxisColor(), psSolid);
  DrawLegend();
  // Must come after DrawSeries, which computes the averages and medians.
  DrawStatLines();
  DrawTitle();
}

// FNbAbs follows the longest series both ways, but FAbscisses only grows: texts and colours set on
// an abscissa survive a series that gets shorter. FAbscisses may thus hold more entries than
// FNbAbs.
void TQLDrawGraphique::UpdateAbscisses() {
  FNbAbs = 0;
  for (TSerie* s : *FSeries) FNbAbs = std::max(FNbAbs, int32_t(s->Count()));
  while (int32_t(FAbscisses.size()) < FNbAbs) FAbscisses.push_back(TAbscisse::Default(String()));
}

void TQLDrawGraphique::ShowAbsScrollBar(bool) {}
void TQLDrawGraphique::AfterDrawGraph() {}

// ---------------------------------------------------------------------------
// Bounds and scale

void TQLDrawGraphique::CalcAutoOrds() {
  TGraphAxisOptions& axes = *FGraphAxisOptions;
  if (!axes.AutoOrds()) {
    // Stacked bars start from zero, so a fixed lower bound is replaced with 0.
    if (Repartition()) axes.SetBornesCalculees(0, axes.MaxOrd());
    return;
  }
  FNbAbs = 0;
  for (TSerie* s : *FSeries) FNbAbs = std::max(FNbAbs, int32_t(s->Count()));
  double minOrd = KNaN;
  double maxOrd = KNaN;
  // The sum of the bar series for each abscissa: 3, 4 and 5 give 12. When stacked, the greatest
  // sum is the upper bound, and GetRepartitionText writes these sums.
  FAbsTotals.assign(size_t(FNbAbs), 0.0);
  for (int32_t i = 0; i < FNbAbs; ++i) {
    double total = 0;
    for (TSerie* s : *FSeries)
      if (BarSerie(s) && i < int32_t(s->Count())) total += (*s)[i]->ValDoubleNoNan();
    FAbsTotals[size_t(i)] = total;
    if (Repartition() && (std::isnan(maxOrd) || total > maxOrd)) maxOrd = total;
  }
  // When stacked, minOrd is left NaN and becomes 0 below.
  if (!Repartition()) {
    for (TSerie* s : *FSeries)
      for (TGraphValue* v : *s) {
        if (std::isnan(v->ValDouble)) continue;
        if (std::isnan(maxOrd) || v->ValDouble > maxOrd) maxOrd = v->ValDouble;
        if (std::isnan(minOrd) || v->ValDouble < minOrd) minOrd = v->ValDouble;
      }
    // One single level would give a scale without height. It is widened by a tenth each way: 50
    // gives 45 to 55, -50 gives -55 to -45. For 0 the bounds stay equal; CalcOrdScale then returns
    // no ticks and OrdToY gives FZeroY.
    if (!std::isnan(minOrd) && !std::isnan(maxOrd) && minOrd == maxOrd) {
      const double v = minOrd;
      minOrd = v - 0.1 * std::fabs(v);
      maxOrd = v + 0.1 * std::fabs(v);
    }
  }
  // No value at all leaves both bounds at 0.
  if (std::isnan(minOrd)) minOrd = 0;
  if (std::isnan(maxOrd)) maxOrd = 0;
  axes.SetBornesCalculees(minOrd, maxOrd);
}

// Returns the ordinates of the lines, at least ANbMinOrdLines of them unless the search gives up
// or settles on a step of 1. With AAutoOrds the bounds passed in are also widened to fit the
// lines. For 0 to 47 and 5 lines, the steps 100, 50, 25 and 20 give too few, 10 gives 5; a sixth
// line is then added and the upper bound becomes 50.
std::vector<double> TQLDrawGraphique::CalcOrdScale(const TSeries* ASeries, double& AMinOrd, double& AMaxOrd,
                                                   int32_t ANbMinOrdLines, bool AAutoOrds) {
  std::vector<double> ticks;
  // Bounds that are not finite give no scale (the search below would not end).
  if (!(AMaxOrd > AMinOrd) || !std::isfinite(AMaxOrd - AMinOrd)) return ticks;
  // Stays true when there is no series or no value. Whole values get whole steps.
  bool tousEntiers = true;
  if (ASeries)
    for (TSerie* s : *ASeries)
      for (TGraphValue* v : *s)
        if (!std::isnan(v->ValDouble) && AvecDecimales(v->ValDouble)) tousEntiers = false;

  const double range = AMaxOrd - AMinOrd;
  // Starts from the power of ten nearest to the range on a logarithmic scale: a range of 47 starts
  // at 100, one of 30 at 10.
  double base = std::pow(10.0, std::nearbyint(std::log10(range)));
  double step = base;
  int32_t count = Floor(range / step) + 1;
  int pos = 0;

  // With fixed bounds, refuses a step when the next finer one, counted from the first or last
  // line, lands exactly on a bound. For 0 to 75, step 50 ends at 50, and 50 + 25 is 75: the search
  // goes on to 25, whose last line is the bound itself.
  const auto bornesFixes = [&] {
    if (AAutoOrds) return true;
    const int32_t first = Floor(AMinOrd / step);
    const double start = first * step;
    const double end = double(count + first - 1) * step;
    // pos already points to the divisor that the loop tries next; at 4 the next step is the
    // smaller power of ten.
    const double next = pos == 4 ? base / 10 : base / KDiviseurs[pos];
    return !(start + next == AMinOrd || start - next == AMinOrd || end + next == AMaxOrd || end - next == AMaxOrd);
  };
  // A fractional step above 1, such as 2.5, is refused and the search goes on to 2. One below 1 is
  // replaced with 1 and accepted, which changes step and count.
  const auto entiers = [&] {
    if (!tousEntiers || !AvecDecimales(step)) return true;
    if (step > 1) return false;
    step = 1;
    count = Floor(range) + 1;
    return true;
  };
  // The tests run only once there are lines enough, the integer test last:
  // it may settle on a step of 1 with fewer lines.
  while (count < ANbMinOrdLines || !bornesFixes() || !entiers()) {
    if (pos == 4) {
      base = base / 10;
      pos = 0;
    }
    step = base / KDiviseurs[pos];
    count = Floor(range / step) + 1;
    ++pos;
    // Steps below what a double can tell apart from the range: give up.
    if (count >= 2147483647 || step == 0) return ticks;
  }

  // Lines are whole multiples of the step; this is the multiple nearest to the lower bound, so it
  // may lie on either side of it.
  int32_t first = Nearest(AMinOrd / step);
  if (AAutoOrds) {
    const double start = first * step;
    if (AMinOrd > start) AMinOrd = start;
    double end = double(count + first - 1) * step;
    if (end > AMaxOrd) AMaxOrd = end;
    // A line is added below when the bound lies more than a fifth of a step under the first one.
    // With a step of 10, a bound of 17 gets a line at 10 and moves there; 19 is close enough to
    // the line at 20 and stays.
    if (start - step / 5 > AMinOrd) {
      --first;
      ++count;
      AMinOrd = first * step;
    }
    end = double(count + first - 1) * step;
    // The same rule at the upper end: 47 is beyond 40 + 2, so a line at 50 is added.
    if (AMaxOrd > end + step / 5) {
      ++count;
      AMaxOrd = double(count + first - 1) * step;
    }
  }
  // Each ordinate is a product, not a running sum, so rounding errors do not pile up and the line
  // at zero is exactly 0, as DrawOrdAxis expects.
  for (int32_t i = first; i <= first + count - 1; ++i) {
    const double t = i * step;
    if (std::find(ticks.begin(), ticks.end(), t) == ticks.end()) ticks.push_back(t);
  }
  return ticks;
}

void TQLDrawGraphique::CalcPlotVerticalBounds() {
  const TRect client = ClientRect();
  // One text height stays free above the plot, and one and a half more under a title: with a
  // height of 16 the plot starts at 16 or at 40.
  FPlotRect.Top = FTextHeight;
  if (!FGraphStrings->Title().empty()) FPlotRect.Top += Trunc(1.5 * FTextHeight);
  FPlotRect.Bottom = client.Bottom;
  if (!FGraphStrings->AbsString().empty()) FPlotRect.Bottom -= FTextHeight;

  TGraphAxisOptions& axes = *FGraphAxisOptions;
  double minOrd = axes.MinOrd();
  double maxOrd = axes.MaxOrd();
  // The ticks are worked out here, ahead of the horizontal bounds, because the width of their
  // labels decides where the axis stands.
  FOrdTicks = CalcOrdScale(FSeries, minOrd, maxOrd, axes.NbMinOrdLines(), axes.AutoOrds());
  // The bounds widened to the lines are written back, so OrdToY scales to them; fixed bounds are
  // left as set.
  if (axes.AutoOrds()) axes.SetBornesCalculees(minOrd, maxOrd);
  FOrdLabelWidth = 0;
  for (double t : FOrdTicks) FOrdLabelWidth = std::max(FOrdLabelWidth, C().TextWidth(GetOrdText(t)));

  const TVerticalAlignment alignement = axes.AbsLabelVAlignment();
  // Abscissa texts need room below the plot when they are bottom-aligned, or centred on a zero
  // line that is itself the bottom.
  if (FGraphDrawOptions->DrawAbsValues() &&
      (alignement == taAlignBottom || (alignement == taVerticalCenter && axes.MinOrd() >= 0)))
    FPlotRect.Bottom -= FTextHeight;
  // Applies when neither a title nor abscissa texts have taken any room below.
  if (FPlotRect.Bottom == client.Bottom) FPlotRect.Bottom -= FBottomMargin;
}

void TQLDrawGraphique::CalcPlotHorizontalBounds() {
  const TRect client = ClientRect();
  // Beside the tick labels, one text height is left free, or two when the rotated ordinate title
  // stands there.
  FAxisX = FOrdLabelWidth + (FGraphStrings->OrdString().empty() ? FTextHeight : 2 * FTextHeight);
  FPlotRect.Left = FAxisX;
  FPlotRect.Right = client.Right - FRightMargin;
  if (FGraphDrawOptions->ShowLegend()) {
    FPlotRect.Right -= FLegendWidth;
  } else {
    // Without a legend, the text at the end of an average's line needs extra room on the right. It
    // is taken once, however many series show an average.
    for (TSerie* s : *FSeries)
      if (s->SerShowAverage) {
        FPlotRect.Right -= 2 * FRightMargin;
        break;
      }
  }
  const double minOrd = FGraphAxisOptions->MinOrd();
  const double maxOrd = FGraphAxisOptions->MaxOrd();
  // FZeroY is where bars start. With bounds on one side of zero it is the plot's bottom or top;
  // otherwise it divides the height in proportion: from -10 to 30 over 200 pixels it lies 50 above
  // the bottom.
  if (minOrd >= 0)
    FZeroY = FPlotRect.Bottom;
  else if (maxOrd > 0)
    FZeroY = FPlotRect.Bottom + Round(minOrd * FPlotRect.Height() / (maxOrd - minOrd));
  else
    FZeroY = FPlotRect.Top;
  // A window too small for the margins gives a plot of no width instead of a reversed one.
  if (FPlotRect.Width() > client.Width() || FPlotRect.Width() < 0) FPlotRect.Right = FPlotRect.Left;
}

// Each row has room for the name and a symbol as wide as a text height. The extra pixel per row is
// the gap DrawLegend leaves between rows.
void TQLDrawGraphique::CalcLegendSize() {
  FLegendWidth = 0;
  FLegendHeight = 0;
  if (!FGraphDrawOptions->ShowLegend()) return;
  for (TSerie* s : *FSeries) {
    const TSize e = C().TextExtent(s->SerName);
    FLegendWidth = std::max(FLegendWidth, e.cx + FTextHeight);
    FLegendHeight += e.cy + 1;
  }
  FLegendWidth += FRightMargin;
}

void TQLDrawGraphique::ClipLegendHeight() { FLegendHeight = std::min(FLegendHeight, FPlotRect.Height()); }

// Finds the pixels one abscissa takes: its bars, a space on both sides and the pen. For a plot 400
// wide, 10 abscissas, pen 1, space 2 and two bar series, w is 34, a bar is 15 and the slot is 35.
// The minimum bar size may make the slots wider than the plot altogether; CalcVisibleAbs then
// shows part of them.
void TQLDrawGraphique::CalcAbsWidth() {
  const int32_t n = NbBarSlots();
  const int32_t largeur = FPlotRect.Width();
  FAbsWidth = largeur;
  if (FNbAbs == 0) return;
  const int32_t pen = FGraphAxisOptions->PenWidth();
  const int32_t space = FGraphBarSizes->BarSpace();
  int32_t w = (largeur - 2 * pen - 2 * FNbAbs * space) / FNbAbs - pen;
  w = std::max(w, n + 2 * space);
  int32_t bar = (w - 2 * space) / n;
  if (bar < FGraphBarSizes->MinSize())
    bar = FGraphBarSizes->MinSize();
  else
    bar = std::max(1, bar);
  // A maximum of zero sets no limit.
  if (FGraphBarSizes->MaxSize() > 0) bar = std::min(bar, FGraphBarSizes->MaxSize());
  FAbsWidth = 2 * space + n * bar + pen;
  // One slot never exceeds the plot. If its bars do not fit beside the spacing either, the spacing
  // is lowered for this drawing, and DrawGraph restores it.
  if (FAbsWidth > largeur) {
    FAbsWidth = largeur;
    if (largeur - 2 * space < n) FGraphBarSizes->SetBarSpaceDessin((largeur - n) / 2);
  }
}

// Looks for the largest number of slots that fit, then moves the first visible one back until the
// last one exists. With 10 abscissas, room for 4 and FFirstAbs at 8, the last would be 11; the
// first goes back to 6 and the last becomes 9. Without abscissas FLastAbs ends at -1, so loops
// over the visible range do not run.
void TQLDrawGraphique::CalcVisibleAbs() {
  for (int32_t k = 0; k < FNbAbs; ++k) {
    if (AbsToX(FNbAbs - k, false) - FPlotRect.Left <= FPlotRect.Width()) {
      do {
        FLastAbs = FNbAbs - k + FFirstAbs - 1;
        if (FLastAbs < FNbAbs) break;
        --FFirstAbs;
      } while (FFirstAbs != 0);
      if (FLastAbs < FNbAbs) {
        FVisibleAbs = FLastAbs - FFirstAbs + 1;
        return;
      }
      break;
    }
  }
  ShowAbsScrollBar(false);
  FFirstAbs = 0;
  FLastAbs = FNbAbs - 1;
  FVisibleAbs = FNbAbs;
}

// ---------------------------------------------------------------------------
// Coordinates

int32_t TQLDrawGraphique::AbsToX(int32_t AAbs, bool ARelatif) const {
  // Without slots, every abscissa falls on the ordinate axis.
  if (FNbAbs <= 0 || FAbsWidth <= 0) return FAxisX;
  // Relative positions count from the first visible abscissa, and those before it are held to the
  // axis. With slots of 35, the axis at 50 and FFirstAbs at 6, abscissa 8 is at 120.
  if (ARelatif) AAbs -= FFirstAbs;
  return std::max(0, AAbs) * FAbsWidth + FAxisX;
}

// Larger ordinates give smaller Y. From 0 to 50 on a plot between Y 240 and 40, the ordinate 20 is
// at 240 - 200 * 20 / 50 = 160. NaN and a scale without height give FZeroY. AClip holds negative
// ordinates to the plot's bottom and the others to its top.
int32_t TQLDrawGraphique::OrdToY(double AOrd, bool AClip) const {
  const double minOrd = FGraphAxisOptions->MinOrd();
  const double maxOrd = FGraphAxisOptions->MaxOrd();
  if (maxOrd == minOrd || std::isnan(AOrd)) return FZeroY;
  const int32_t top = FPlotRect.Top;
  const int32_t bottom = FPlotRect.Bottom;
  int32_t y = FZeroY;
  if (AOrd < 0) {
    if (minOrd != 0 && bottom - FZeroY >= 0) {
      // With bounds on both sides of zero, each side is scaled on its own from FZeroY. Otherwise
      // FZeroY is the edge that stands for the bound nearest zero, so that bound is subtracted
      // first.
      if (maxOrd > 0 && minOrd < 0)
        y = FZeroY + Trunc((bottom - FZeroY) * AOrd / minOrd);
      else
        y = FZeroY + Trunc((bottom - FZeroY) * (AOrd - maxOrd) / (minOrd - maxOrd));
    }
    if (AClip) y = std::min(y, bottom);
  } else {
    if (maxOrd != 0 && FZeroY - top >= 0) {
      if (maxOrd > 0 && minOrd < 0)
        y = FZeroY - Trunc((FZeroY - top) * AOrd / maxOrd);
      else
        y = FZeroY - Trunc((FZeroY - top) * (AOrd - minOrd) / (maxOrd - minOrd));
    }
    if (AClip) y = std::max(y, top);
  }
  return y;
}

// The reverse of AbsToX, with a fraction for places inside a slot. With the axis at 50, slots of
// 35 and FFirstAbs at 6, X = 120 gives 6 + 70 / 35 = 8.
double TQLDrawGraphique::XToAbs(int32_t X) const {
  if (X <= 0 || FNbAbs <= 0) return 0;
  const int32_t diviseur = AbsToX(FNbAbs, false) - FAxisX;
  if (diviseur == 0) return 0;
  return double(FNbAbs) * (AbsToX(FFirstAbs, false) + X - 2 * FAxisX) / diviseur;
}

// The reverse of OrdToY, with the same cases for the signs of the bounds. Each case divides by the
// pixels that OrdToY puts between the two levels, and a span of zero pixels counts as 0 instead of
// being divided by.
double TQLDrawGraphique::YToOrd(int32_t Y) const {
  const double minOrd = FGraphAxisOptions->MinOrd();
  const double maxOrd = FGraphAxisOptions->MaxOrd();
  if (Y <= 0 || maxOrd == minOrd) return 0;
  const auto division = [](double A, int32_t B) { return B == 0 ? 0.0 : A / B; };
  if (maxOrd > 0 && minOrd < 0) {
    if (Y < FZeroY) return division(maxOrd * (FZeroY - Y), FZeroY - OrdToY(maxOrd));
    return division(minOrd * (Y - FZeroY), OrdToY(minOrd) - FZeroY);
  }
  if (maxOrd > 0 && minOrd >= 0)
    return division((maxOrd - minOrd) * (FZeroY - Y), OrdToY(minOrd) - OrdToY(maxOrd)) + minOrd;
  return division((minOrd - maxOrd) * (Y - FZeroY), OrdToY(minOrd) - OrdToY(maxOrd)) + maxOrd;
}

void TQLDrawGraphique::CalcValueDomains() {
  if (FNbAbs <= 0) return;
  // Positions of the last paint are wiped from all values first: one that has scrolled out of view
  // must not keep a place on the screen.
  for (TSerie* s : *FSeries)
    for (TGraphValue* v : *s) {
      v->ValDomain = {};
      v->ValRect = {};
    }
  for (TAbscisse& a : FAbscisses) a.AbsDomain = {};
  const int32_t pen = FGraphAxisOptions->PenWidth();
  for (TSerie* s : *FSeries)
    for (int32_t i = FFirstAbs; i < FNbAbs && i < int32_t(s->Count()); ++i) {
      // The slot's right end stops short of the pen's width, where the next abscissa line is
      // drawn.
      const TGraphValue::TDomain d{AbsToX(i), AbsToX(i + 1) - pen + 1};
      (*s)[i]->ValDomain = d;
      FAbscisses[size_t(i)].AbsDomain = d;
    }
}

// ---------------------------------------------------------------------------
// Axes

void TQLDrawGraphique::DrawAbsBackgrounds() {
  TCanvas& c = C();
  for (const TAbscisse& a : FAbscisses) {
    if (a.AbsBkgBrushColor == clNone) continue;
    c.Brush()->SetColor(a.AbsBkgBrushColor);
    c.FillRect(Rect(a.AbsDomain.X1, FPlotRect.Top, a.AbsDomain.X2, FPlotRect.Bottom));
  }
}

void TQLDrawGraphique::DrawAbsAxis() {
  const bool valeurs = FGraphDrawOptions->DrawAbsValues();
  for (int32_t a = FFirstAbs + 1; a <= FLastAbs + 1; ++a) {
    if (FGraphAxisOptions->DrawAbsLines())
      DrawAbsLine(a, FGraphColors->AbsColor(), psSolid);
    else if (valeurs)
      DrawAbsTick(a);
    if (valeurs) {
      const String texte = GetAbsText(a);
      if (!texte.empty()) DrawAbsLabel(a, texte);
    }
  }
  // The text at the origin makes sense only when labels stand on lines and the first abscissa is
  // in view.
  const String& origine = FGraphStrings->Abs0String();
  if (!origine.empty() && valeurs && FGraphAxisOptions->AbsLabelOnAbsLine() && FFirstAbs == 0)
    DrawAbsLabel(0, origine);
}

void TQLDrawGraphique::DrawAbsLine(int32_t AAbs, TColor ACouleur, TPenStyle AStyle) {
  const int32_t x = AbsToX(AAbs);
  if (x > FPlotRect.Right) return;
  TCanvas& c = C();
  c.Pen()->SetWidth(FGraphAxisOptions->PenWidth());
  c.Pen()->SetStyle(AStyle);
  // The brush colour fills the gaps of a dotted pen.
  if (AStyle == psDot) c.Brush()->SetColor(Color());
  c.Pen()->SetColor(ACouleur == clNone ? FGraphColors->AbsColor() : ACouleur);
  c.MoveTo(x, OrdToY(FGraphAxisOptions->MinOrd()));
  c.LineTo(x, OrdToY(FGraphAxisOptions->MaxOrd()));
  // The pen is handed back solid and in the axis colour, whatever style was asked for.
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(FGraphColors->AxisColor());
}

void TQLDrawGraphique::DrawAbsTick(int32_t AAbs) {
  const int32_t x = AbsToX(AAbs);
  if (x > FPlotRect.Right) return;
  TCanvas& c = C();
  c.Pen()->SetWidth(FGraphAxisOptions->PenWidth());
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(FGraphColors->AxisColor());
  c.MoveTo(x, FZeroY);
  c.LineTo(x, FZeroY + 5);
}

// AAbs counts from 1: 3 reads the third abscissa, and without a text of its own it shows "3". The
// handler has the last word and may empty the text, in which case DrawAbsAxis writes nothing.
String TQLDrawGraphique::GetAbsText(int32_t AAbs) {
  String texte;
  if (AAbs - 1 >= 0 && AAbs - 1 < int32_t(FAbscisses.size())) texte = FAbscisses[size_t(AAbs - 1)].AbsText;
  if (texte.empty()) texte = IntToStr(AAbs);
  if (OnAbsTxtEvt) OnAbsTxtEvt(this, AAbs, texte);
  return texte;
}

void TQLDrawGraphique::DrawAbsLabel(int32_t AAbs, const String& ATexte) {
  TCanvas& c = C();
  int32_t y = FPlotRect.Bottom;
  switch (FGraphAxisOptions->AbsLabelVAlignment()) {
    case taAlignTop: y = FPlotRect.Top - FTextHeight; break;
    case taAlignBottom: y = FPlotRect.Bottom; break;
    case taVerticalCenter: y = FZeroY; break;
  }
  c.Font()->SetColor(FGraphColors->GraphTxtColor());
  c.Brush()->SetStyle(bsClear);
  // The origin's text has no slot before it, so it is placed just right of the axis and never gets
  // a box.
  if (AAbs <= 0) {
    const int32_t gauche = FPlotRect.Left + FGraphAxisOptions->PenWidth() + FLabelIndent;
    TRect r = Rect(gauche, y, gauche + AbsToX(1), y + 2 * FTextHeight);
    c.DrawText(ATexte, r, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX);
    return;
  }
  TRect r;
  uint32_t format = DT_WORDBREAK | DT_NOPREFIX;
  // On a line, the box runs one slot to the right of line AAbs; otherwise it is the slot itself,
  // with the text centred. Both are two lines high.
  if (FGraphAxisOptions->AbsLabelOnAbsLine()) {
    r = Rect(AbsToX(AAbs), y, 2 * AbsToX(AAbs) - AbsToX(AAbs - 1), y + 2 * FTextHeight);
    format |= DT_LEFT;
  } else {
    r = Rect(AbsToX(AAbs - 1), y, AbsToX(AAbs), y + 2 * FTextHeight);
    format |= DT_CENTER;
  }
  TRect dessin = r;
  // The text is drawn first because its height, as DrawText returns it, sizes the box below.
  const int32_t hauteur = c.DrawText(ATexte, dessin, format);
  if (FGraphAxisOptions->AbsLabelOnAbsLine() || AAbs - 1 >= int32_t(FAbscisses.size())) return;
  const TAbscisse& a = FAbscisses[size_t(AAbs - 1)];
  if (a.AbsPenClr == clNone && a.AbsLblBrushColor == clNone) return;
  // A fill without a pen colour gives the outline the fill's colour.
  const TColor crayon = a.AbsPenClr != clNone ? a.AbsPenClr : a.AbsLblBrushColor;
  TRect boite = r;
  boite.Bottom = boite.Top + std::min(r.Height(), hauteur);
  if (a.AbsLblBrushColor == clNone) {
    c.Pen()->SetColor(crayon);
    c.Pen()->SetStyle(a.AbsPenStyle);
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(boite);
    c.Pen()->SetStyle(psSolid);
  } else {
    c.Brush()->SetStyle(a.AbsLblBrushStyle);
    // The fill goes over the text already drawn, which is therefore written a second time.
    RemplirRectTransparent(c, 100, boite, crayon, a.AbsLblBrushColor);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(FGraphColors->GraphTxtColor());
    TRect texte = r;
    c.DrawText(ATexte, texte, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  }
}

void TQLDrawGraphique::DrawOrdAxis() {
  TCanvas& c = C();
  for (double v : FOrdTicks) {
    const int32_t y = OrdToY(v);
    // With fixed bounds the first or last line may fall outside the plot.
    if (y < FPlotRect.Top || y > FPlotRect.Bottom) continue;
    if (v == 0)
      DrawOrdLine(0, FGraphColors->AxisColor(), psSolid);
    else if (FGraphAxisOptions->DrawOrdsLines())
      DrawOrdLine(v, FGraphColors->OrdsColor(), psSolid);
    else
      DrawOrdTick(v);
    const String texte = GetOrdText(v);
    const TSize e = c.TextExtent(texte);
    c.Font()->SetColor(FGraphColors->GraphTxtColor());
    c.Brush()->SetStyle(bsClear);
    // The text ends 2 pixels left of the axis, centred on its line.
    c.TextOut(FAxisX - 2 - e.cx, y - e.cy / 2, texte);
  }
  const String& ordonnees = FGraphStrings->OrdString();
  if (!ordonnees.empty()) {
    // The title is turned by 90 degrees: its length e.cx runs along the plot's height and its
    // thickness e.cy is the width it takes.
    const TSize e = RotatedTextExtent(ordonnees);
    const int32_t haut = FPlotRect.Top + (FPlotRect.Height() - e.cx) / 2;
    DrawRotatedText(Rect(0, haut, e.cy, haut + e.cx), 900, ordonnees, FGraphColors->GraphTxtColor());
  }
  const String& abscisses = FGraphStrings->AbsString();
  if (!abscisses.empty()) {
    const TSize e = c.TextExtent(abscisses);
    // The title goes one row lower when abscissa texts are shown.
    const int32_t y = FGraphDrawOptions->DrawAbsValues() ? FPlotRect.Bottom + e.cy : FPlotRect.Bottom;
    c.Font()->SetColor(FGraphColors->GraphTxtColor());
    c.Brush()->SetStyle(bsClear);
    c.TextOut(FPlotRect.Left + (FPlotRect.Width() - e.cx) / 2, y, abscisses);
  }
}

void TQLDrawGraphique::DrawOrdLine(double AOrd, TColor ACouleur, TPenStyle AStyle) {
  const int32_t y = OrdToY(AOrd);
  TCanvas& c = C();
  c.Pen()->SetWidth(FGraphAxisOptions->PenWidth());
  c.Pen()->SetStyle(AStyle);
  if (AStyle == psDot) c.Brush()->SetColor(Color());
  c.Pen()->SetColor(ACouleur == clNone ? FGraphColors->OrdsColor() : ACouleur);
  c.MoveTo(FAxisX + FGraphAxisOptions->PenWidth(), y);
  c.LineTo(FPlotRect.Right, y);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(FGraphColors->AxisColor());
}

void TQLDrawGraphique::DrawOrdTick(double AOrd) {
  const int32_t y = OrdToY(AOrd);
  TCanvas& c = C();
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(FGraphColors->AxisColor());
  c.MoveTo(FAxisX + FGraphAxisOptions->PenWidth(), y);
  c.LineTo(FAxisX + 5, y);
}

// Runs once to measure and again to draw, so a handler has to give the same text for the same
// ordinate, or the width reserved will not match.
String TQLDrawGraphique::GetOrdText(double AOrd) {
  String texte = AvecSeparateurDecimal(FloatToStr(AOrd));
  if (OnOrdTxtEvt) OnOrdTxtEvt(this, AOrd, texte);
  return texte;
}

// ---------------------------------------------------------------------------
// Legend, statistics lines, title

void TQLDrawGraphique::DrawLegend() {
  if (!FGraphDrawOptions->ShowLegend()) return;
  TCanvas& c = C();
  // A row and its symbol are one text height; x0 is the symbol's left edge.
  const int32_t s = FTextHeight;
  const int32_t x0 = FPlotRect.Right + FRightMargin / 2;
  int32_t y = FPlotRect.Top;
  c.Pen()->SetStyle(psSolid);
  c.Brush()->SetStyle(bsSolid);
  const int32_t nb = int32_t(FSeries->Count());
  for (int32_t i = 0; i < nb; ++i) {
    TSerie* serie = (*FSeries)[i];
    if (!serie->SerNoLgdSymbol) {
      if (DotSerie(serie)) {
        c.Pen()->SetWidth(EchelleDPI(serie->SerPenWidth));
        c.Pen()->SetColor(serie->SerColor);
        if (FGraphDrawOptions->DrawDotLines()) {
          c.MoveTo(x0, y + s / 2);
          c.LineTo(x0 + s, y + s / 2);
        }
      }
      c.Brush()->SetColor(serie->SerColor);
      c.Pen()->SetColor(AssombrirCouleur(serie->SerColor, 80));
      // A pattern brush: the pattern laid first, then the outline alone.
      const auto rectangle = [&](const TRect& ARect) {
        if (serie->HasPattern()) {
          RemplirMotif(c, ARect, *serie->Pattern());
          c.Brush()->SetStyle(bsClear);
          c.Rectangle(ARect);
          c.Brush()->SetStyle(bsSolid);
        } else {
          c.Rectangle(ARect);
        }
      };
      if (DotSerie(serie)) {
        DrawDotShape(Rect(x0 + s / 3, y + s / 3, x0 + s - s / 3, y + s - s / 3), serie);
      } else if (BackgroundSerie(serie) || Repartition()) {
        rectangle(Rect(x0 + s / 6, y + 1, x0 + s - s / 6, y + s - 1));
      } else {
        // Three bars going down like steps: for a row of 15, t is 5 and the heights are 15, 10 and
        // 5.
        const int32_t t = s / 3;
        rectangle(Rect(x0, y, x0 + t + 1, y + s));
        rectangle(Rect(x0 + t, y + t, x0 + 2 * t + 1, y + s));
        rectangle(Rect(x0 + 2 * t, y + 2 * t, x0 + 3 * t + 1, y + s));
      }
      c.Pen()->SetWidth(1);
    }
    // The row's area reaches to the window's right edge, beyond the name.
    serie->SerLgdRect = Rect(x0, y, ClientWidth(), y + s);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(FGraphColors->GraphTxtColor());
    c.TextOut(x0 + s + 1, y, serie->SerName);
    c.Brush()->SetStyle(bsSolid);
    y += s + 1;
    // When the next row would pass the legend's height, the legend is shortened to the rows drawn
    // and an arrow shows that there are more. The last series does not take this path, as nothing
    // follows it.
    if (i < nb - 1 && FPlotRect.Top + FLegendHeight < y + s) {
      FLegendHeight = y - FPlotRect.Top;
      DessinerFleche(c, ClientWidth() - 2 * s, FPlotRect.Bottom - s, s, FlecheBas, clBlack, clWhite);
      break;
    }
  }
}

void TQLDrawGraphique::DrawStatLines() {
  TCanvas& c = C();
  const int32_t x1 = FAxisX + 1;
  // The lines run past the plot into the right margin, and their text starts where they end.
  const int32_t x2 = FPlotRect.Right + Trunc(1.5 * FRightMargin);
  const auto ligne = [&](const TSerie* ASerie, double AValeur) {
    // Not clipped, so a level outside fixed bounds is drawn at its true height instead of on the
    // plot's edge.
    const int32_t y = OrdToY(AValeur, false);
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetColor(ASerie->SerColor);
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
    c.Pen()->SetColor(clBlack);
    c.MoveTo(x1, y + 1);
    c.LineTo(x2, y + 1);
    const String texte = AvecSeparateurDecimal(Format(u"%.1f", {AValeur}));
    c.Font()->SetColor(ASerie->SerColor);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(x2, y - 1 - c.TextHeight(texte), texte);
  };
  for (TSerie* s : *FSeries) {
    if (s->SerShowAverage) ligne(s, s->SerAverage);
    if (s->SerShowMedian) ligne(s, s->SerMedian);
  }
}

void TQLDrawGraphique::DrawTitle() {
  const String& titre = FGraphStrings->Title();
  if (titre.empty()) return;
  TCanvas& c = C();
  TFontStyles style = c.Font()->Style();
  // Bold is set before measuring, so the box fits the letters as drawn. It is one and a half times
  // the text each way, the height CalcPlotVerticalBounds has reserved.
  style.Inclure(fsBold);
  c.Font()->SetStyle(style);
  const TSize e = c.TextExtent(titre);
  const int32_t l = Trunc(1.5 * e.cx);
  const int32_t h = Trunc(1.5 * e.cy);
  const int32_t gauche = (ClientWidth() - l) / 2;
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(FGraphColors->TitleBkgColor());
  c.Pen()->SetColor(FGraphColors->TitleBkgColor());
  c.Pen()->SetWidth(1);
  c.Rectangle(gauche, 1, gauche + l, h);
  c.Brush()->SetStyle(bsClear);
  c.Font()->SetColor(FGraphColors->TitleTxtColor());
  c.TextOut((ClientWidth() - e.cx) / 2, (h - e.cy) / 2 + 1, titre);
}

// ---------------------------------------------------------------------------
// Text primitives

void TQLDrawGraphique::DrawText(int32_t X, int32_t Y, const String& ATexte, TColor ACouleurTexte,
                                TColor ACouleurFond) {
  TCanvas& c = C();
  // The brush style is put back at the end, because callers go on painting with it.
  const TBrushStyle style = c.Brush()->Style();
  const TColor texte = ACouleurTexte == clNone ? FGraphColors->GraphTxtColor() : ACouleurTexte;
  // With contrasted text a halo in the opposing colour makes the letters stand out, and the
  // background colour is not used. Otherwise a background of clNone leaves what is underneath
  // visible.
  if (FGraphDrawOptions->ContrastedTxt()) {
    c.Brush()->SetStyle(bsClear);
    TextOutAvecHalo(c, X, Y, ATexte, texte, GetCouleurTexteContrastee(texte));
  } else {
    if (ACouleurFond == clNone) {
      c.Brush()->SetStyle(bsClear);
    } else {
      c.Brush()->SetColor(ACouleurFond);
      c.Brush()->SetStyle(bsSolid);
    }
    c.Font()->SetColor(texte);
    c.TextOut(X, Y, ATexte);
  }
  c.Brush()->SetStyle(style);
}

// AAncreH says which part of the text X marks: 1 the right end, 2 the middle, anything else the
// left end. AAncreV of 0 puts the text above Y, 1 below it, 2 across it. A text 30 wide with X =
// 100 and AAncreH = 1 starts at 68.
void TQLDrawGraphique::DrawAlignedText(int32_t X, int32_t Y, const String& ATexte, int32_t AAncreH, int32_t AAncreV,
                                       TColor ACouleurTexte, TColor ACouleurFond) {
  const TSize e = C().TextExtent(ATexte);
  if (AAncreH == 1)
    X -= e.cx + 2;
  else if (AAncreH == 2)
    X -= e.cx / 2;
  if (AAncreV == 0)
    Y -= e.cy + 1;
  else if (AAncreV == 1)
    Y += 1;
  else if (AAncreV == 2)
    Y -= e.cy / 2;
  DrawText(X, Y, ATexte, ACouleurTexte, ACouleurFond);
}

namespace {

// The longest start of the text that fits in the width with "..." after
// it; the whole text when it fits; empty when nothing readable fits.
String TexteCoupe(const TCanvas& ACanvas, const String& ATexte, int32_t ALargeur) {
  const int32_t points = ACanvas.TextWidth(u"...");
  // Nothing is written where the dots alone do not fit, however short the text is.
  if (points >= ALargeur) return String();
  int32_t somme = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // Adding up single letters finds where the text overflows; from there each shorter start is
    // measured whole, dots included. At least two letters must remain.
    somme += ACanvas.TextWidth(StringView(ATexte).substr(i, 1));
    if (somme > ALargeur) {
      String debut = ATexte.substr(0, i);
      while (debut.size() >= 2) {
        const String essai = debut + u"...";
        if (ACanvas.TextWidth(essai) <= ALargeur) return essai;
        debut.pop_back();
      }
      return String();
    }
  }
  return ATexte;
}

} // namespace

void TQLDrawGraphique::DrawTextEllipsis(int32_t X, int32_t Y, int32_t ALargeur, const String& ATexte,
                                        TColor ACouleur) {
  const String texte = TexteCoupe(C(), ATexte, ALargeur);
  if (!texte.empty()) DrawText(X, Y, texte, ACouleur, clNone);
}

// The angle is in tenths of a degree. At 900 the text reads upwards from the bottom left corner,
// otherwise it starts at the top right. It runs along the rectangle's height, which is thus the
// length it is cut to.
void TQLDrawGraphique::DrawRotatedText(const TRect& ARect, int32_t AAngle, const String& ATexte, TColor ACouleur) {
  TCanvas& c = C();
  // The whole font is saved, since the orientation would otherwise turn the texts drawn
  // afterwards.
  const TFont avant = *c.Font();
  c.Font()->SetOrientation(AAngle);
  const String texte = TexteCoupe(c, ATexte, ARect.Height());
  if (!texte.empty()) {
    if (AAngle == 900)
      DrawText(ARect.Left, ARect.Bottom, texte, ACouleur, clNone);
    else
      DrawText(ARect.Right, ARect.Top, texte, ACouleur, clNone);
  }
  c.Font()->Assign(avant);
}

TSize TQLDrawGraphique::RotatedTextExtent(const String& ATexte) {
  // Measured along the text: cx its length, cy its thickness.
  return C().TextExtent(ATexte);
}


// ---------------------------------------------------------------------------
// Series

int32_t TQLDrawGraphique::DernierVisible(const TSerie* ASerie) const {
  // Series may differ in length, so the visible range is cut to what this one holds. An empty
  // series gives -1, and loops up to it do not run.
  return std::min(FLastAbs, int32_t(ASerie->Count()) - 1);
}

// Works in passes, each painted over the one before: bars, their values, their vertical labels,
// then dots and their texts. Averages and medians are computed on the way for DrawStatLines. The
// font is changed in several passes and set back after each.
void TQLDrawGraphique::DrawSeries() {
  if (FNbAbs <= 0) return;
  TCanvas& c = C();
  c.Font()->Assign(*Font());
  const int32_t n = NbBarSlots();
  const int32_t space = FGraphBarSizes->BarSpace();
  const int32_t pen = FGraphAxisOptions->PenWidth();
  // With slots of 35, a space of 2 and two bar series, each bar is 15 wide.
  const int32_t barW = (FAbsWidth - 2 * space) / n;
  TGraphValue* widest = nullptr;
  // Stays 0 when there are no bars; the test before the dot texts reads it too.
  int32_t widestW = 0;
  int32_t textH = 0;
  const std::vector<TSerie*> ordonnees = OrderedSeries();

  // Bars.
  for (int32_t i = FFirstAbs; i <= FLastAbs; ++i) {
    int32_t k = 0;
    double somme = 0;
    for (TSerie* s : ordonnees) {
      if (!BarSerie(s) || i >= int32_t(s->Count())) continue;
      TGraphValue* v = (*s)[i];
      const double d = v->ValDouble;
      if (!Repartition()) {
        // The k-th bar of the slot: for a slot starting at 50, a space of 2 and bars of 15, the
        // first goes from 53 to 68 and the second from 68 to 83.
        const int32_t x1 = v->ValDomain.X1 + 1 + space + k * barW;
        const int32_t x2 = std::min(v->ValDomain.X2 - space, x1 + barW);
        if (std::isnan(d))
          v->ValRect = {};
        else if (d < 0)
          v->ValRect = Rect(x1, FZeroY, x2, OrdToY(d));
        else
          v->ValRect = Rect(x1, OrdToY(d), x2, FZeroY + 1);
      } else if (!std::isnan(d)) {
        // Each share is laid on top of the previous ones by its absolute value, so a negative one
        // takes height as well. The spacing taken off its bottom separates the shares.
        const double a = std::fabs(d);
        v->ValRect = Rect(v->ValDomain.X1 + 1 + space, OrdToY(somme + a), v->ValDomain.X2 - space,
                          OrdToY(somme) - space);
        // A share thinner than that gap would be upside down; at zero height DrawValue does not
        // paint it.
        if (v->ValRect.Height() < 0) v->ValRect.Bottom = v->ValRect.Top;
        somme += a;
      }
      // Counted even for a value that is NaN, so a missing bar leaves its place empty and the
      // others keep theirs.
      ++k;
      if (Repartition() && std::isnan(d)) continue;
      const int32_t largeur = c.TextWidth(GetValueText(u"%.1f", v, tpHorizontal));
      if (largeur > widestW || !widest) {
        widest = v;
        widestW = largeur;
      }
      DrawValue(v);
    }
  }

  const TSize rot = RotatedTextExtent(u"0");
  if (widest && FGraphDrawOptions->DrawValueBarStyle() == dvsHorizontal) {
    // The widest text decides for all bars alike: too wide, and the small font is tried; still too
    // wide, and no bar gets its value written.
    if (widestW > barW - 2 * pen) {
      c.Font()->SetName(u"Small Fonts");
      c.Font()->SetSize(6);
      const String texte = GetValueText(u"%.1f", widest, tpHorizontal);
      widestW = c.TextWidth(texte);
      textH = c.TextHeight(texte);
    } else {
      textH = c.TextHeight(u"0");
    }
    if (widestW <= barW + 2 * pen) {
      if (Repartition()) {
        // The total belongs to the whole stack, so it is written once per abscissa, on the last
        // series.
        if (!ordonnees.empty() && BarSerie(ordonnees.back()))
          for (int32_t i = FFirstAbs; i <= DernierVisible(ordonnees.back()); ++i)
            DrawValueText((*ordonnees.back())[i]);
      } else {
        for (TSerie* s : ordonnees)
          if (BarSerie(s))
            for (int32_t i = FFirstAbs; i <= DernierVisible(s); ++i) DrawValueText((*s)[i]);
      }
    }
  }
  c.Font()->Assign(*Font());

  // Averages and medians.
  for (TSerie* s : ordonnees) {
    s->SerAverage = 0;
    if (s->SerShowAverage && s->Count() > 0) {
      double total = 0;
      for (TGraphValue* v : *s)
        if (!std::isnan(v->ValDouble)) total += v->ValDouble;
      s->SerAverage = total / double(s->Count());
    }
    s->SerMedian = 0;
    if (s->SerShowMedian && s->Count() > 0) {
      // A sorted copy of the pointers leaves the series in its own order. For 3, 9, 5 and 7 the
      // median is (5 + 7) / 2 = 6.
      std::vector<TGraphValue*> tries(s->begin(), s->end());
      std::sort(tries.begin(), tries.end(),
                [](TGraphValue* A, TGraphValue* B) { return TValueComparer().Compare(A, B) < 0; });
      const size_t nb = tries.size();
      s->SerMedian = nb % 2 ? tries[nb / 2]->ValDouble : (tries[nb / 2 - 1]->ValDouble + tries[nb / 2]->ValDouble) / 2;
    }
  }

  // Bar labels, in smaller letters when the bars are narrow.
  int32_t hauteurRot = rot.cy;
  // Vertical labels need a bar as wide as a line of text is high. Narrower bars get a font sized
  // to them, never under 8; if even that is too thick, the labels are left out.
  if (barW < hauteurRot) {
    c.Font()->SetName(u"Small Fonts");
    c.Font()->SetHeight(-std::max(8, barW - 2));
    hauteurRot = RotatedTextExtent(u"0").cy;
  }
  if (barW >= hauteurRot)
    for (TSerie* s : ordonnees)
      if (BarSerie(s))
        for (int32_t i = FFirstAbs; i <= DernierVisible(s); ++i) DrawBarLabel((*s)[i], textH);
  c.Font()->Assign(*Font());

  // Dots.
  const bool lignes = FGraphDrawOptions->DrawDotLines();
  for (TSerie* s : ordonnees) {
    if (!DotSerie(s) || s->Count() == 0) continue;
    bool avecDernier = false;
    TPoint dernier{};
    TGraphValue* precedente = nullptr;
    // Raised by a missing value, so that no line joins the dots on either side of it.
    bool trou = std::isnan((*s)[0]->ValDouble);
    std::vector<TPoint> polygone;
    // The first area starts at the axis on the zero line; after a gap a new one starts at the left
    // edge of its first slot.
    if (s->SerArea) polygone.push_back(Point(FAxisX, FZeroY));
    // A dot drawn sets its own pen: the series' is set again at each point.
    const int32_t largeurTrait = EchelleDPI(s->SerPenWidth);
    for (int32_t j = FFirstAbs; j <= DernierVisible(s); ++j) {
      c.Pen()->SetColor(s->SerColor);
      c.Pen()->SetWidth(largeurTrait);
      TGraphValue* v = (*s)[j];
      if (std::isnan(v->ValDouble)) {
        v->ValRect = {};
        // A missing value ends the area at the left edge of its slot.
        if (s->SerArea) CloreAire(polygone, v->ValDomain.X1, s);
        trou = true;
        continue;
      }
      const int32_t ds = FGraphDrawOptions->DotSize();
      // Centres the dot in the slot: with a slot of 35 and a dot of 7, it starts 14 in and its
      // centre is 17 in.
      const int32_t gauche = (FAbsWidth - ds) / 2 + v->ValDomain.X1;
      const int32_t haut = OrdToY(v->ValDouble) - ds / 2;
      const TPoint centre = Point(gauche + ds / 2, haut + ds / 2);
      if (avecDernier) {
        if (lignes) {
          MoveTo(dernier.X, dernier.Y);
          if (!trou) LineTo(centre.X, centre.Y);
        }
        // The line just drawn ends on the previous dot, so that dot is painted again over it.
        if (!s->SerArea) DrawValue(precedente);
      }
      dernier = centre;
      avecDernier = true;
      precedente = v;
      if (polygone.empty()) polygone.push_back(Point(v->ValDomain.X1, FZeroY));
      polygone.push_back(centre);
      v->ValRect = Rect(gauche, haut, gauche + ds, haut + ds);
      if (!s->SerArea) DrawValue(v);
      trou = false;
    }
    if (s->SerArea) {
      // An area is filled in one go up to the end of the last slot; its dots come afterwards, or
      // the fill would cover them.
      CloreAire(polygone, (*s)[int32_t(s->Count()) - 1]->ValDomain.X2, s);
      for (int32_t j = FFirstAbs; j <= DernierVisible(s); ++j)
        if (!std::isnan((*s)[j]->ValDouble)) DrawValue((*s)[j]);
    }
  }

  // Dot texts.
  if ((FGraphDrawOptions->DrawLabels() || FGraphDrawOptions->DrawValueDotStyle() != dvsNot) &&
      widestW <= barW + 2)
    for (TSerie* s : ordonnees)
      if (DotSerie(s))
        for (int32_t j = FFirstAbs; j <= DernierVisible(s); ++j) DrawValueText((*s)[j]);
  c.Font()->Assign(*Font());
}

// Brings the outline down to the zero line at X, fills it and empties the list, which tells
// DrawSeries to start a new area. With nothing collected, as after two missing values in a row, it
// does nothing.
void TQLDrawGraphique::CloreAire(std::vector<TPoint>& APolygone, int32_t X, const TSerie* ASerie) {
  if (APolygone.empty()) return;
  APolygone.push_back(Point(X, FZeroY));
  TCanvas& c = C();
  c.Brush()->SetColor(ASerie->SerColor);
  c.Brush()->SetStyle(bsSolid);
  Polygon(APolygone, int32_t(APolygone.size()) - 1, 80, HachureUnie);
  APolygone.clear();
}

void TQLDrawGraphique::DrawValue(TGraphValue* AValeur) {
  if (!AValeur || std::isnan(AValeur->ValDouble)) return;
  TCanvas& c = C();
  if (OnValDrawEvt) {
    // A handler that clears this flag has drawn the value itself: the default drawing and the
    // second event are both skipped.
    bool parDefaut = true;
    OnValDrawEvt(this, &c, AValeur, parDefaut);
    if (!parDefaut) return;
  }
  TSerie* s = AValeur->ValSerie;
  if (!s) return;
  if (BackgroundSerie(s)) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(CouleurBarre(AValeur));
    c.FillRect(AValeur->ValRect);
    return;
  }
  TColor brosse;
  // Selection comes before the value's own colour, and that before the series' colour.
  if (AValeur->ValSelected)
    brosse = FGraphColors->SelectedColor();
  else if (AValeur->ValColor == clNone)
    brosse = s->SerColor;
  else
    brosse = AValeur->ValColor;
  c.Brush()->SetColor(brosse);
  c.Brush()->SetStyle(AValeur->ValBrushStyle);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(Assombrie(brosse));
  if (BarSerie(s)) {
    // A reference, so cutting the bar to the plot below also changes the rectangle that the texts
    // use later.
    TRect& r = AValeur->ValRect;
    if (Repartition()) {
      if (r.Height() > 0) PaintBar(AValeur, r);
    } else if (MarquesDansPlot(r.Right)) {
      const String plus = u"+";
      const String moins = u"-";
      // A bar that rises past the plot is cut at its edge and marked with "+"; a negative one that
      // goes below is marked with "-".
      if (r.Top < FPlotRect.Top) {
        r.Top = FPlotRect.Top;
        PaintBar(AValeur, r);
        DrawText(r.Left + (r.Width() - c.TextWidth(plus)) / 2, FPlotRect.Top - FMarkMargin, plus, clNone, clNone);
      } else if ((r.Bottom > FPlotRect.Bottom || r.Bottom == FZeroY) && AValeur->ValDouble < 0) {
        r.Bottom = FPlotRect.Bottom;
        PaintBar(AValeur, r);
        DrawText(r.Left + (r.Width() - c.TextWidth(moins)) / 2,
                 FPlotRect.Bottom + FMarkMargin - c.TextHeight(moins), moins, clNone, clNone);
      } else {
        PaintBar(AValeur, r);
      }
    }
  } else if (DotSerie(s)) {
    const TRect client = ClientRect();
    const TRect& r = AValeur->ValRect;
    // A dot is drawn whole or not at all, and the limit is the window, not the plot.
    if (r.Left >= client.Left && r.Top >= client.Top && r.Right <= client.Right && r.Bottom <= client.Bottom)
      DrawDotShape(r, s);
  }
  if (OnValAfterDrawEvt) {
    bool parDefaut = true;
    OnValAfterDrawEvt(this, &c, AValeur, parDefaut);
  }
}

void TQLDrawGraphique::PaintBar(TGraphValue* AValeur, const TRect& ARect) {
  TCanvas& c = C();
  TSerie* s = AValeur->ValSerie;
  // A pattern takes the place of the colour, the gradient and the dark outline.
  if (s->HasPattern()) {
    RemplirMotif(c, ARect, *s->Pattern());
    return;
  }
  DrawBarRect(c, ARect, CouleurBarre(AValeur), FGraphBarSizes->BarValueSpace(), 0,
              FGraphDrawOptions->BarGradientColor(), FGraphDrawOptions->BarVerticalGradient(),
              FGraphDrawOptions->BarDarkPerimeterColor());
}

void TQLDrawGraphique::DrawDotShape(const TRect& ARect, TSerie* ASerie) {
  TCanvas& c = C();
  const int32_t largeurCrayon = EchelleDPI(ASerie->SerPenWidth);
  c.Pen()->SetWidth(largeurCrayon);
  switch (ASerie->SerDotShape) {
    case TDotShape::dsSquare: c.Rectangle(ARect); break;
    case TDotShape::dsCircle: Ellipse(ARect, 0, HachureUnie); break;
    case TDotShape::dsTriangle: {
      // With an even pen width the left corner is moved out by one pixel. The first point is
      // repeated at the end to close the outline.
      const int32_t e = largeurCrayon % 2 == 0 ? 1 : 0;
      const TPoint points[4] = {Point(ARect.Left - e, ARect.Bottom), Point(ARect.Left + ARect.Width() / 2, ARect.Top),
                                Point(ARect.Right, ARect.Bottom), Point(ARect.Left - e, ARect.Bottom)};
      Polygon(points, 3, 0, HachureUnie);
      break;
    }
  }
  c.Pen()->SetWidth(1);
}

void TQLDrawGraphique::DrawBackgroundSeries() {
  if (FNbAbs <= 0) return;
  int32_t nb = 0;
  for (TSerie* s : *FSeries)
    if (BackgroundSerie(s)) ++nb;
  if (nb == 0) return;
  const int32_t toutes = int32_t(FSeries->Count());
  for (int32_t j = FFirstAbs; j <= FLastAbs; ++j) {
    std::vector<TGraphValue*> liste;
    int32_t k = 0;
    for (TSerie* s : *FSeries) {
      if (!BackgroundSerie(s) || j >= int32_t(s->Count())) continue;
      TGraphValue* v = (*s)[j];
      if (!std::isnan(v->ValDouble)) {
        // The slot is shared equally by the background series. One whose value is missing still
        // uses up its share, so the others keep their places.
        const int32_t w = (v->ValDomain.X2 - v->ValDomain.X1) / nb;
        const int32_t gauche = v->ValDomain.X1 + k * w;
        const int32_t droite = k < toutes - 1 ? gauche + w : v->ValDomain.X2;
        if (v->ValDouble >= 0)
          v->ValRect = Rect(gauche, OrdToY(v->ValDouble), droite, FZeroY + 1);
        else
          v->ValRect = Rect(gauche, FZeroY, droite, OrdToY(v->ValDouble));
        liste.push_back(v);
      }
      ++k;
    }
    std::sort(liste.begin(), liste.end(),
              [](TGraphValue* A, TGraphValue* B) { return TValueComparer().Compare(A, B) < 0; });
    // From the greatest value down to the smallest, in the comparer's order.
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) DrawValue(*it);
  }
}

// Runs after the series so that the bars do not cover these texts, and relies on the rectangles
// DrawBackgroundSeries has set. The number stands just inside the top of a positive block or the
// bottom of a negative one, and a line marks the value's level.
void TQLDrawGraphique::DrawBackgroundLabels() {
  if (FNbAbs <= 0) return;
  TCanvas& c = C();
  // The size is lowered by one for these texts and restored at the end.
  const int32_t taille = c.Font()->Size();
  c.Font()->SetSize(Font()->Size() - 1);
  const int32_t pen = FGraphAxisOptions->PenWidth();
  for (TSerie* s : *FSeries) {
    if (!BackgroundSerie(s)) continue;
    for (int32_t j = FFirstAbs; j <= DernierVisible(s); ++j) {
      TGraphValue* v = (*s)[j];
      if (std::isnan(v->ValDouble)) continue;
      const TRect& r = v->ValRect;
      const bool positive = v->ValDouble >= 0;
      if (positive)
        DrawAlignedText(r.Right - pen, r.Top + pen, v->ValDoubleToString(), 1, 1, clNone, clWhite);
      else
        DrawAlignedText(r.Right - pen, r.Bottom, v->ValDoubleToString(), 1, 0, clNone, clWhite);
      const int32_t y = positive ? r.Top : r.Bottom;
      c.Pen()->SetColor(v->ValTxtColor);
      c.Pen()->SetStyle(psSolid);
      c.MoveTo(r.Left, y);
      c.LineTo(r.Right, y);
    }
  }
  c.Font()->SetSize(taille);
}

// ---------------------------------------------------------------------------
// Texts of values

String TQLDrawGraphique::GetValueText(StringView AFormat, TGraphValue* AValeur, TypeTextPosition APosition) {
  String texte;
  const TSerie* s = AValeur->ValSerie;
  // A missing value gives an empty text, but the handler below is still called and may supply one.
  if (!std::isnan(AValeur->ValDouble) && s) {
    const bool barre = BarSerie(s);
    String nombre;
    // Bars give their number when it is written across them, or in the vertical label if that
    // style is chosen; dots give it unless their style shows none.
    if ((barre && (FGraphDrawOptions->DrawValueBarStyle() == dvsVertical ||
                   APosition == tpHorizontal)) ||
        (DotSerie(s) && FGraphDrawOptions->DrawValueDotStyle() != dvsNot))
      nombre = TexteNombreGraphique(AFormat, AValeur->ValDouble);
    texte = nombre;
    // The name joins the number for dots and for vertical labels. "Nord" with 12 becomes "Nord -
    // [12]"; stacked bars use two lines, which DrawBarLabel splits again.
    if (FGraphDrawOptions->DrawLabels() && !AValeur->ValName.empty() && (DotSerie(s) || APosition == tpVertical)) {
      if (nombre.empty())
        texte = AValeur->ValName;
      else if (Repartition())
        texte = AValeur->ValName + u"\r\n" + nombre;
      else
        texte = Format(u"%s - [%s]", {AValeur->ValName, nombre});
    }
  }
  if (OnValTxtEvt) OnValTxtEvt(this, AValeur, APosition, texte);
  return texte;
}

// Writes the whole stack's total, found by the value's place in its series, and not the value
// itself. A place without a total gives an empty text.
String TQLDrawGraphique::GetRepartitionText(StringView AFormat, TGraphValue* AValeur) {
  const int32_t position = AValeur->ValSerie ? AValeur->ValSerie->IndexOf(AValeur) : -1;
  if (position < 0 || position >= int32_t(FAbsTotals.size())) return String();
  String texte = TexteNombreGraphique(AFormat, FAbsTotals[size_t(position)]);
  if (OnValTxtEvt) OnValTxtEvt(this, AValeur, tpHorizontal, texte);
  return texte;
}

void TQLDrawGraphique::DrawValueText(TGraphValue* AValeur) {
  if (std::isnan(AValeur->ValDouble) || !MarquesDansPlot(AValeur->ValRect.Right)) return;
  const TSerie* s = AValeur->ValSerie;
  const bool barre = BarSerie(s);
  const String texte = barre && Repartition() ? GetRepartitionText(u"%.1f", AValeur)
                                               : GetValueText(u"%.1f", AValeur, tpHorizontal);
  TColor couleur = AValeur->ValTxtColor;
  if (couleur == clNone)
    couleur = DotSerie(s) ? FGraphColors->GraphTxtColor() : GetCouleurTexteContrastee(CouleurBarre(AValeur));
  const TSize e = C().TextExtent(texte);
  const TRect& r = AValeur->ValRect;
  const int32_t x = r.Left + (r.Width() - e.cx) / 2;
  const bool etiquettes = FGraphDrawOptions->DrawAbsValues();
  const TVerticalAlignment alignement = FGraphAxisOptions->AbsLabelVAlignment();
  int32_t y;
  // The text of a negative bar goes inside its lower end, that of a negative dot below it, both
  // held between the zero line and the plot's bottom.
  if (!Repartition() && AValeur->ValDouble < 0) {
    y = Borner(barre ? r.Bottom - e.cy - 2 : r.Bottom + 2, FZeroY, FPlotRect.Bottom - e.cy);
    if (etiquettes) {
      if (alignement == taAlignBottom && y > FPlotRect.Bottom) return;
      // Centred abscissa texts take the first row under the zero line, so a value that would land
      // there is left out.
      if (alignement == taVerticalCenter && y < FZeroY + e.cy) return;
    }
  } else {
    // Dots and stacks carry the text above them, other bars inside their top. A low bar has its
    // text lifted clear of the zero line: with the top at 235, zero at 240 and a text of 15, it
    // goes to 225.
    y = Borner((DotSerie(s) || Repartition()) ? r.Top - e.cy - 2 : r.Top + 2, FPlotRect.Top, FZeroY - e.cy);
    if (etiquettes && alignement == taAlignTop && r.Top < FPlotRect.Top) return;
  }
  DrawText(x, y, texte, couleur, AValeur->ValTxtBrushColor);
}

// Writes the name and number along the bar, or in lines inside a stacked share. ADecalage is the
// height of the value already written across the bar, which the vertical text must leave free.
void TQLDrawGraphique::DrawBarLabel(TGraphValue* AValeur, int32_t ADecalage) {
  if (!MarquesDansPlot(AValeur->ValRect.Right)) return;
  if (!FGraphDrawOptions->DrawLabels() && FGraphDrawOptions->DrawValueBarStyle() != dvsVertical)
    return;
  const String texte = GetValueText(u"%.2f", AValeur, tpVertical);
  if (texte.empty()) return;
  TCanvas& c = C();
  TColor couleur;
  if (AValeur->ValSelected)
    couleur = FGraphDrawOptions->ContrastedTxt() ? FGraphColors->SelectedColor() : FGraphColors->SelectedTxtColor();
  else
    couleur = AValeur->ValTxtColor != clNone ? AValeur->ValTxtColor : GetCouleurTexteContrastee(CouleurBarre(AValeur));
  c.Brush()->SetStyle(bsClear);
  const TRect& barre = AValeur->ValRect;
  const int32_t hauteurLigne = c.TextHeight(u"0");

  if (Repartition()) {
    // A share lower than one line of text gets no label.
    if (barre.Height() < hauteurLigne) return;
    TRect mesure = Rect(0, 0, barre.Width(), 0);
    c.DrawText(texte, mesure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    int32_t hauteur = mesure.Height();
    // Cut down to whole lines: a share of 40 with lines of 15 keeps 30, so two lines, starting 5
    // below its top.
    if (hauteur > barre.Height()) hauteur = barre.Height() - barre.Height() % hauteurLigne;
    int32_t y = barre.Top + (barre.Height() - hauteur) / 2;
    // One line after the other, each cut to the bar's width.
    size_t debut = 0;
    while (debut <= texte.size() && y + hauteurLigne <= barre.Top + (barre.Height() + hauteur) / 2 + 1) {
      size_t fin = texte.find(u"\r\n", debut);
      const String ligne = texte.substr(debut, fin == String::npos ? String::npos : fin - debut);
      const int32_t x = std::max(barre.Left, barre.Left + (barre.Width() - c.TextWidth(ligne)) / 2);
      DrawTextEllipsis(x, y, barre.Width(), ligne, couleur);
      y += hauteurLigne;
      if (fin == String::npos) break;
      // Steps over the two characters of the line break.
      debut = fin + 2;
    }
    return;
  }

  const double minOrd = FGraphAxisOptions->MinOrd();
  const double maxOrd = FGraphAxisOptions->MaxOrd();
  TRect zone = barre;
  // Full labels may run over the whole side of the plot, from the zero line to the bound, instead
  // of staying within the bar.
  if (FGraphAxisOptions->ForceFullLabels()) {
    // On a bar this flat the text stands on the plot's background, so it takes the bar's colour
    // instead of one chosen against it.
    if (!AValeur->ValSelected && barre.Height() <= c.Pen()->Width() + 3) couleur = CouleurBarre(AValeur);
    // A zero value has no side of its own and takes the longer one.
    if (AValeur->ValDouble < 0 || (AValeur->ValDouble == 0 && std::fabs(minOrd) > std::fabs(maxOrd))) {
      zone.Top = FZeroY;
      zone.Bottom = OrdToY(minOrd);
    } else {
      zone.Top = OrdToY(maxOrd);
      zone.Bottom = FZeroY + 1;
    }
  }
  // Leaves 4 pixels free at both ends; the zone is then made one line wide around the bar's
  // middle.
  zone.Top += 4;
  zone.Bottom -= 4;
  const int32_t milieu = barre.Left + barre.Width() / 2;
  zone.Left = milieu - hauteurLigne / 2;
  zone.Right = zone.Left + hauteurLigne;
  // Above the zero line the text reads upwards and stops short of the value at the bar's top.
  // Below it, the text reads downwards and leaves the first row to abscissa texts centred on that
  // line.
  if (zone.Top < FZeroY) {
    zone.Top += ADecalage;
    DrawRotatedText(zone, 900, texte, couleur);
  } else {
    if (FGraphAxisOptions->AbsLabelVAlignment() == taVerticalCenter) {
      zone.Top += hauteurLigne;
      zone.Bottom -= ADecalage;
    }
    DrawRotatedText(zone, -900, texte, couleur);
  }
}

} // namespace Quorlin
