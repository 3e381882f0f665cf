// The HTML debugger's check of the rectangles (every node of the tree read,
// compared and written back with its mark) over a document of about 2,000
// nodes, beside one layout of the same document by the engine, in the same
// run.  The goal: the check costs no more than a layout.
#include "console/support/QLHTMLTVDebugger.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Chaine.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Quorlin;

namespace {

constexpr int32_t KLargeur = 800;
constexpr int32_t KSections = 125;

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

// Headings, paragraphs with bold and italic, and two-cell tables: 16 nodes a
// section.
const String& Document() {
  static const String html = [] {
    String h;
    for (int32_t i = 1; i <= KSections; ++i) {
      const String n = IntToStr(i);
      h += u"<h2>Section " + n + u"</h2><p>Le texte " + n + u" <b>en gras</b> puis <i>penché</i> et la fin.</p>";
      h += u"<table border=\"1\"><tr><td>cellule " + n + u"</td><td>autre</td></tr></table>";
    }
    return h;
  }();
  return html;
}

TRect Mesurer(THtmlDocument& ADoc, TCanvas& ACanvas) {
  TypeDrawErrors erreurs;
  return ADoc.Draw(&ACanvas, Rect(0, 0, KLargeur, 10), {TypeDrawOption::doCalcSize}, erreurs);
}

void BM_MiseEnPage(benchmark::State& AEtat) {
  AssurerApplication();
  TBitmap image(KLargeur, 16);
  THtmlDocument doc;
  doc.SetHTMLString(Document());
  doc.SetDefaultFont(u"Arial", 8, {});
  Mesurer(doc, *image.Canvas());
  AEtat.counters["noeuds"] = double(doc.FlatChildNodes().Count());
  for (auto _ : AEtat) benchmark::DoNotOptimize(Mesurer(doc, *image.Canvas()));
}

void BM_VerificationRectangles(benchmark::State& AEtat) {
  AssurerApplication();
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, KLargeur + 40, 600);
  forme->Show();
  auto* vue = Nouveau<TQLHTMLViewer>(forme);
  vue->SetParent(forme);
  vue->SetBounds(0, 0, KLargeur, 500);
  vue->AfficherHTML(Document());
  vue->Repaint();
  // Every node with a rectangle; one in eight drawn elsewhere than computed.
  int32_t i = 0;
  for (THtmlContent* n : vue->Document()->FlatChildNodes()) {
    if (n->FRects.empty()) n->FRects = {Bounds(0, i, 100, 10)};
    n->FCalcRects = n->FRects;
    if (i++ % 8 == 0) n->FRects[0].Offset(0, 2);
  }
  auto* debogueur = Nouveau<TQLHtmlDebugger>(forme, vue);
  debogueur->ChargerDocument();
  AEtat.counters["noeuds"] = double(vue->Document()->FlatChildNodes().Count());
  int32_t marques = 0;
  for (auto _ : AEtat) benchmark::DoNotOptimize(marques = debogueur->VerifierRectangles());
  AEtat.counters["marques"] = marques;
  delete forme;
}

} // namespace

BENCHMARK(BM_MiseEnPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerificationRectangles)->Unit(benchmark::kMillisecond);
