// A 200 KB rich text (headings, paragraphs with bold, italic and links,
// nested lists, bordered tables) laid out at 800 px by our engine's
// measuring pass, beside QTextDocument laying out the same HTML at the same
// width, in the same font, in the same run.  Twice: parsed and laid out
// from the text, then laid out again once parsed.  The goal is at most the
// time QTextDocument takes.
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

// The document, built the same way every run.
const String& Document() {
  static const String html = [] {
    const String phrase =
        u"Les utilisateurs <b>importés</b> gardent leur <i>identifiant</i> et leur <a href=\"#profil\">profil</a>; "
        u"les autres sont créés avec le mot de passe indiqué et devront le changer à la première connexion. ";
    String h;
    int n = 0;
    // 200 K characters, nearly all ASCII: about 200 KB of UTF-8.
    while (h.size() < KTaille) {
      ++n;
      const String num = IntToStr(n);
      h += u"<h2>Section " + num + u"</h2>";
      h += u"<p>" + phrase + phrase + phrase + u"</p>";
      h += u"<ul><li>Premier point " + num + u"<ul><li>détail a</li><li>détail b</li></ul></li><li>Second point</li></ul>";
      h += u"<ol><li>un</li><li>deux</li><li>trois</li></ol>";
      h += u"<table border=\"1\" cellpadding=\"2\"><tr><th>Nom</th><th>Profil</th><th>Serveur</th></tr>";
      for (int r = 0; r < 4; ++r)
        h += u"<tr><td>Utilisateur " + IntToStr(r) + u"</td><td>administrateur</td><td>serveur-" + num + u"</td></tr>";
      h += u"</table>";
      h += u"<p>" + phrase + u"<b>Fin de la section " + num + u".</b></p>";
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

void BM_MoteurAnalyseEtMesure(benchmark::State& AEtat) {
  AssurerApplication();
  TBitmap image(KLargeur, 16);
  for (auto _ : AEtat) {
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
