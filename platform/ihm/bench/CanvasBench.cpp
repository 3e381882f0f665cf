// A grid of 10,000 cells (background, frame, text), as a list paints its
// visible cells: through our canvas, and beside it the same pixels drawn by
// the cheapest plain QPainter code.  The canvas's rules (pen inside, exclusive edges, text placed
// by its cell, the opaque background decided by the brush) cost what this
// ratio shows.
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Interne.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Quorlin;

namespace {

constexpr int KColonnes = 100;
constexpr int KLignes = 100;
constexpr int KLargeur = 48;
constexpr int KHauteur = 16;

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

std::vector<String> TextesCellules() {
  std::vector<String> t;
  for (int i = 0; i < KColonnes * KLignes; ++i) t.push_back(u"Cellule " + IntToStr(i));
  return t;
}

TFont PoliceCellules() {
  TFont f;
  f.SetName(u"Arial");
  f.SetHeight(-11);
  f.SetColor(clWindowText);
  return f;
}

void CellulesCanvas(benchmark::State& AEtat) {
  AssurerApplication();
  const std::vector<String> textes = TextesCellules();
  TBitmap image(KColonnes * KLargeur, KLignes * KHauteur);
  TCanvas* c = image.Canvas();
  c->SetFont(PoliceCellules());
  for (auto _ : AEtat) {
    for (int l = 0; l < KLignes; ++l)
      for (int k = 0; k < KColonnes; ++k) {
        const TRect r = Bounds(k * KLargeur, l * KHauteur, KLargeur, KHauteur);
        c->Brush()->SetColor((l + k) % 2 ? clWhite : RGB(0xF8, 0xF8, 0xF8));
        c->FillRect(r);
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetColor(RGB(0xC5, 0xC5, 0xC5));
        c->Rectangle(r);
        c->TextOut(r.Left + 2, r.Top + 1, textes[size_t(l * KColonnes + k)]);
      }
    // The image is read: the painter ends, as it would before display.
    benchmark::DoNotOptimize(image.Pixel(0, 0));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KColonnes * KLignes);
}
BENCHMARK(CellulesCanvas)->Unit(benchmark::kMillisecond);

void CellulesQPainter(benchmark::State& AEtat) {
  AssurerApplication();
  std::vector<QString> textes;
  for (const String& t : TextesCellules()) textes.push_back(QString::fromStdU16String(t));
  QImage image(KColonnes * KLargeur, KLignes * KHauteur, QImage::Format_RGB32);
  const QFont police = PoliceQt(PoliceCellules());
  const int ascent = QFontMetrics(police).ascent();
  // The cheapest plain form of the same pixels: the canvas fills the frame
  // as four bands, so does the peer; colours and the text's pen made once.
  const QColor blanc(Qt::white), gris(0xF8, 0xF8, 0xF8), cadre(0xC5, 0xC5, 0xC5);
  for (auto _ : AEtat) {
    QPainter p(&image);
    p.setFont(police);
    p.setPen(QColor(Qt::black));
    for (int l = 0; l < KLignes; ++l)
      for (int k = 0; k < KColonnes; ++k) {
        const int x = k * KLargeur, y = l * KHauteur;
        p.fillRect(QRect(x, y, KLargeur, KHauteur), (l + k) % 2 ? blanc : gris);
        p.fillRect(QRect(x, y, KLargeur, 1), cadre);
        p.fillRect(QRect(x, y + KHauteur - 1, KLargeur, 1), cadre);
        p.fillRect(QRect(x, y + 1, 1, KHauteur - 2), cadre);
        p.fillRect(QRect(x + KLargeur - 1, y + 1, 1, KHauteur - 2), cadre);
        p.drawText(x + 2, y + 1 + ascent, textes[size_t(l * KColonnes + k)]);
      }
    p.end();
    benchmark::DoNotOptimize(image.pixel(0, 0));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KColonnes * KLignes);
}
BENCHMARK(CellulesQPainter)->Unit(benchmark::kMillisecond);

} // namespace
