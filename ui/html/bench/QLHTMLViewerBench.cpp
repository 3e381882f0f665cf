// Scrolling the 200 KB rich text through the viewer by 100 page steps,
// beside QTextBrowser scrolling the same HTML, same size, same run: each
// step moves the view and paints it.  The goal is at most 1.5 times
// QTextBrowser's time.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/bench/DocumentBench.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

using namespace Quorlin;
using namespace QuorlinBench;

namespace {

constexpr int32_t KLargeurVue = 800;
constexpr int32_t KHauteurVue = 600;
constexpr int KPas = 100;

// With AToutChoisi the whole document is selected: every painting blends
// the selection's bands over the buffer.
void BM_VisionneuseDefilement(benchmark::State& AEtat, bool AToutChoisi) {
  AssurerApplication();
  TForm* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, KLargeurVue + 20, KHauteurVue + 20);
  forme->Show();
  TQLHTMLViewer* vue = Nouveau<TQLHTMLViewer>(forme);
  vue->SetBounds(0, 0, KLargeurVue, KHauteurVue);
  vue->SetParent(forme);
  vue->AfficherHTML(Document());
  if (AToutChoisi) vue->SelectionnerTout();
  AEtat.counters["hauteur"] = vue->VertScrollBar()->Range();
  for (auto _ : AEtat) {
    for (int i = 0; i < KPas; ++i) {
      uint16_t touche = 0x22;  // page down
      vue->KeyDown(touche, {});
      QApplication::processEvents();
    }
    uint16_t debut = 0x24;  // home
    vue->KeyDown(debut, {});
  }
  forme->Free();
}

void BM_QTextBrowserDefilement(benchmark::State& AEtat) {
  AssurerApplication();
  QTextBrowser vue;
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  vue.setFont(f);
  vue.resize(KLargeurVue, KHauteurVue);
  vue.setHtml(QString::fromStdU16String(Document()));
  vue.show();
  QScrollBar* barre = vue.verticalScrollBar();
  AEtat.counters["hauteur"] = barre->maximum() + barre->pageStep();
  for (auto _ : AEtat) {
    for (int i = 0; i < KPas; ++i) {
      barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
      QApplication::processEvents();
    }
    barre->setValue(0);
  }
}

} // namespace

BENCHMARK_CAPTURE(BM_VisionneuseDefilement, seul, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VisionneuseDefilement, tout_choisi, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextBrowserDefilement)->Unit(benchmark::kMillisecond);
