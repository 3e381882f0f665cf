// A dot chart of 10,000 points joined by lines (ten series of 1,000),
// rebuilt through the double-buffered host and TCanvas, beside the same
// points and lines (one line a segment, as the chart draws them) drawn by a
// bare anti-aliased QPainter in the paintEvent of a widget of the same size.  The gap is what
// the chart's own work costs (layout, scale, hit rectangles, each dot drawn
// again over the line that reaches it) and the canvas; the goal is at most
// 1.3 times the bare drawing.
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/charts/QLDrawGraphiques.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Quorlin;

namespace {

constexpr int KSeries = 10;
constexpr int KPoints = 1000;
constexpr int KLargeur = 2300;
constexpr int KHauteur = 300;

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

double Valeur(int ASerie, int APoint) { return 50 + 40 * std::sin(APoint * 0.05 + ASerie) + ASerie; }

TColor Couleur(int ASerie) { return RGB(uint8_t(40 + ASerie * 20), uint8_t(200 - ASerie * 15), 120); }

// The chart as the statistics windows would set it for many points (no
// texts, no legend, no grid), shown and drawn once.
TQLDrawGraphique* Graphique(TForm* AForme) {
  auto* g = Nouveau<TQLDrawGraphique>(AForme);
  g->SetBounds(0, 0, KLargeur, KHauteur);
  g->SetParent(AForme);
  g->BeginUpdate();
  g->GraphStrings()->SetTitle(u"");
  g->GraphStrings()->SetAbsString(u"");
  g->GraphStrings()->SetOrdString(u"");
  g->GraphDrawOptions()->SetShowLegend(false);
  g->GraphDrawOptions()->SetDrawAbsValues(false);
  g->GraphDrawOptions()->SetDrawLabels(false);
  g->GraphDrawOptions()->SetDrawValueDotStyle(dvsNot);
  g->GraphDrawOptions()->SetDotSize(2);
  g->GraphAxisOptions()->SetDrawAbsLines(false);
  g->GraphAxisOptions()->SetDrawOrdsLines(false);
  for (int s = 0; s < KSeries; ++s) {
    TSerie* serie = g->AddSerie(u"", Couleur(s), skDots);
    for (int i = 0; i < KPoints; ++i) serie->AddValue(u"", Valeur(s, i));
  }
  g->EndUpdate();
  AForme->Show();
  g->ForcerDejaPeint();
  g->Repaint();
  return g;
}

TForm* NouvelleForme() {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, KLargeur + 20, KHauteur + 40);
  return forme;
}

void BM_GraphiquePointsTCanvas(benchmark::State& AEtat) {
  AssurerApplication();
  TForm* forme = NouvelleForme();
  TQLDrawGraphique* g = Graphique(forme);
  if (g->VisibleAbs() != KPoints) AEtat.SkipWithError("not every point is visible");
  for (auto _ : AEtat) {
    g->Repaint();
    benchmark::DoNotOptimize(g->Tampon()->Pixel(0, 0));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KSeries * KPoints);
  forme->Free();
}

// The peer: the same plot and points drawn by a bare anti-aliased QPainter
// in a widget's own paintEvent, timed through repaint() as the chart is
// through Repaint(): both pay the widget's backing store.
class TPairGraphique : public QWidget {
public:
  std::vector<std::vector<QPointF>> Series;
  std::vector<QColor> Couleurs;
  QRect Trace;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(248, 248, 248));
    p.fillRect(Trace, QColor(237, 237, 237));
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t s = 0; s < Series.size(); ++s) {
      p.setPen(QPen(Couleurs[s], 1));
      p.setBrush(Couleurs[s]);
      const auto& points = Series[s];
      for (size_t i = 1; i < points.size(); ++i) p.drawLine(points[i - 1], points[i]);
      for (const QPointF& pt : points) p.drawRect(QRectF(pt.x() - 1, pt.y() - 1, 2, 2));
    }
  }
};

void BM_GraphiquePointsQPainter(benchmark::State& AEtat) {
  AssurerApplication();
  // The same plot and points as the chart's.
  TForm* forme = NouvelleForme();
  TQLDrawGraphique* g = Graphique(forme);
  TPairGraphique pair;
  pair.Series.resize(KSeries);
  for (int s = 0; s < KSeries; ++s) {
    for (int i = 0; i < KPoints; ++i) {
      const TGraphValue* v = (*(*g->Series())[s])[i];
      pair.Series[size_t(s)].emplace_back((v->ValRect.Left + v->ValRect.Right) / 2.0,
                                          (v->ValRect.Top + v->ValRect.Bottom) / 2.0);
    }
    const TColor c = Couleur(s);
    pair.Couleurs.emplace_back(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  const TRect plot = g->PlotRect();
  pair.Trace = QRect(plot.Left, plot.Top, plot.Width(), plot.Height());
  forme->Free();

  pair.resize(KLargeur, KHauteur);
  pair.show();
  QCoreApplication::processEvents();
  pair.repaint();
  for (auto _ : AEtat) {
    pair.repaint();
    benchmark::ClobberMemory();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KSeries * KPoints);
}

} // namespace

BENCHMARK(BM_GraphiquePointsTCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphiquePointsQPainter)->Unit(benchmark::kMillisecond);
