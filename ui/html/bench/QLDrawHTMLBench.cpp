// A 200 KB rich text (headings, paragraphs with bold, italic and links,
// nested lists, bordered tables; words of a made-up vocabulary) laid out at 800 px by our engine's
// measuring pass, beside QTextDocument laying out the same HTML at the same
// width, in the same font, in the same run.  Twice: parsed and laid out
// from the text on a new canvas, then laid out again once parsed (Qt's
// layout made dirty and done again).  The goal is at most the time
// QTextDocument takes.
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/bench/DocumentBench.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QString>
#include <QTextDocument>

#include <benchmark/benchmark.h>


using namespace Quorlin;
using namespace QuorlinBench;

namespace {

constexpr int32_t KLargeur = 800;

QFont PoliceQt() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  return f;
}

TRect Mesurer(THtmlDocument& ADoc, TCanvas& ACanvas) {
  TypeDrawErrors erreurs;
  return ADoc.Draw(&ACanvas, Rect(0, 0, KLargeur, 10), {TypeDrawOption::doCalcSize}, erreurs);
}

void PreparerDocument(THtmlDocument& ADoc) {
  ADoc.SetHTMLString(Document());
  ADoc.SetDefaultFont(u"Arial", 8, {});
}

// From the text, on a new canvas each time: nothing measured before.
void BM_MoteurAnalyseEtMesure(benchmark::State& AEtat) {
  AssurerApplication();
  for (auto _ : AEtat) {
    TBitmap image(KLargeur, 16);
    THtmlDocument doc;
    PreparerDocument(doc);
    benchmark::DoNotOptimize(Mesurer(doc, *image.Canvas()));
  }
  AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(Document().size()));
}

void BM_QTextDocumentAnalyseEtMesure(benchmark::State& AEtat) {
  AssurerApplication();
  const QString html = QString::fromStdU16String(Document());
  for (auto _ : AEtat) {
    QTextDocument doc;
    doc.setDefaultFont(PoliceQt());
    doc.setHtml(html);
    doc.setTextWidth(KLargeur);
    benchmark::DoNotOptimize(doc.size());
  }
  AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(html.size()));
}

// Laid out again on the canvas it was laid out on, as a control measures
// then draws its text; the canvas knows the advances of its words.
void BM_MoteurMesure(benchmark::State& AEtat) {
  AssurerApplication();
  TBitmap image(KLargeur, 16);
  THtmlDocument doc;
  PreparerDocument(doc);
  AEtat.counters["hauteur"] = Mesurer(doc, *image.Canvas()).Height();
  for (auto _ : AEtat) benchmark::DoNotOptimize(Mesurer(doc, *image.Canvas()));
}

void BM_QTextDocumentMesure(benchmark::State& AEtat) {
  AssurerApplication();
  QTextDocument doc;
  doc.setDefaultFont(PoliceQt());
  doc.setHtml(QString::fromStdU16String(Document()));
  doc.setTextWidth(KLargeur);
  AEtat.counters["hauteur"] = doc.size().height();
  for (auto _ : AEtat) {
    // The whole text laid out again.
    doc.markContentsDirty(0, doc.characterCount());
    benchmark::DoNotOptimize(doc.size());
  }
}

} // namespace

BENCHMARK(BM_MoteurAnalyseEtMesure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentAnalyseEtMesure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoteurMesure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentMesure)->Unit(benchmark::kMillisecond);
