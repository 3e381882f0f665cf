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

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QString>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace Quorlin;

namespace {

constexpr int32_t KLargeur = 800;
constexpr size_t KTaille = 200 * 1024;

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

// A phrase of words drawn from a vocabulary of 4,000 made-up words, more
// often the first ones (as in a text, a few words make most of it): the
// same every run.
String Phrase(uint32_t& AGraine, int32_t AMots) {
  static const char16_t* const syllabes[] = {u"ra", u"to", u"lé", u"mi", u"su", u"ver", u"con", u"dan",
                                             u"pè", u"chi", u"bor", u"nu", u"qué", u"fa", u"li", u"gon"};
  String p;
  for (int32_t i = 0; i < AMots; ++i) {
    AGraine = AGraine * 1103515245u + 12345u;
    const uint32_t tirage = (AGraine >> 8) % 4000;
    uint32_t n = tirage * tirage / 4000;  // the first words come more often
    String mot;
    do {
      mot += syllabes[n % 16];
      n /= 16;
    } while (n);
    p += (i ? u" " : u"") + mot;
  }
  return p;
}

// The document, built the same way every run.
const String& Document() {
  static const String html = [] {
    uint32_t graine = 1;
    String h;
    int n = 0;
    // 200 K characters, nearly all ASCII: about 200 KB of UTF-8.
    while (h.size() < KTaille) {
      ++n;
      const String num = IntToStr(n);
      h += u"<h2>Section " + num + u" " + Phrase(graine, 3) + u"</h2>";
      h += u"<p>" + Phrase(graine, 25) + u" <b>" + Phrase(graine, 3) + u"</b> " + Phrase(graine, 20) + u" <i>" +
           Phrase(graine, 2) + u"</i> " + Phrase(graine, 15) + u" <a href=\"#profil\">" + Phrase(graine, 2) +
           u"</a>; " + Phrase(graine, 30) + u".</p>";
      h += u"<ul><li>" + Phrase(graine, 4) + u"<ul><li>" + Phrase(graine, 3) + u"</li><li>" + Phrase(graine, 5) +
           u"</li></ul></li><li>" + Phrase(graine, 6) + u"</li></ul>";
      h += u"<ol><li>" + Phrase(graine, 2) + u"</li><li>" + Phrase(graine, 3) + u"</li><li>" + Phrase(graine, 4) +
           u"</li></ol>";
      h += u"<table border=\"1\" cellpadding=\"2\"><tr><th>Nom</th><th>Profil</th><th>Serveur</th></tr>";
      for (int r = 0; r < 4; ++r)
        h += u"<tr><td>" + Phrase(graine, 2) + u"</td><td>" + Phrase(graine, 1) + u"</td><td>serveur-" + num +
             u"</td></tr>";
      h += u"</table>";
      h += u"<p>" + Phrase(graine, 20) + u" <b>" + Phrase(graine, 4) + u".</b></p>";
    }
    return h;
  }();
  return html;
}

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
