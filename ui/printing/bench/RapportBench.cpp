// A report of 100 pages of text lines and rules, generated through the
// engine and written as a PDF, beside the same primitives drawn straight on
// a QPdfWriter, page after page, in the same run.  The gap is what the
// engine's recording of each page and its replay cost, with the pass that
// sets the document information; the goal is at most 1.5 times the bare
// writer.
#include "platform/ihm/Application.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImage.h"
#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Quorlin;

namespace {

constexpr int KPages = 100;
constexpr int KLignes = 40;
// At 600 pixels per inch.
constexpr int KMarge = 236;
constexpr int KPasLigne = 150;
constexpr int KLargeur = 4961 - 2 * KMarge;
constexpr int KHauteurPolice = 83;  // 10 points

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

String TexteLigne(int APage, int ALigne) {
  return u"Page " + IntToStr(APage + 1) + u", ligne " + IntToStr(ALigne + 1) + u" : texte et filet du rapport";
}

// One page of lines per block, each line a text and a rule under it.
class TImprimableLignes : public TImprimable {
  QL_CLASSE(TImprimableLignes, TImprimable)
public:
  using TImprimable::TImprimable;
  int Page = 0;
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    TCanvas& c = *ABloc->Canvas();
    c.Font()->SetName(u"Arial");
    c.Font()->SetHeight(-KHauteurPolice);
    c.Font()->SetColor(clBlack);
    c.SetBkMode(TRANSPARENT);
    c.Pen()->SetColor(clBlack);
    const TRect r = ABloc->Rect();
    for (int i = 0; i < KLignes; ++i) {
      const int y = r.Top + i * KPasLigne;
      c.TextOut(r.Left, y, TexteLigne(Page, i));
      c.MoveTo(r.Left, y + KPasLigne - 20);
      c.LineTo(r.Left + KLargeur, y + KPasLigne - 20);
    }
    return true;
  }
  void Suivant() override { ++Page; }
  bool EstTermine() override { return Page >= KPages; }
  void Initialiser() override {
    TImprimable::Initialiser();
    Page = 0;
  }
};

void BM_RapportVersPDF(benchmark::State& AEtat) {
  AssurerApplication();
  size_t taille = 0;
  for (auto _ : AEtat) {
    TRapport rapport;
    rapport.Options()->Orientation = poPortrait;
    Nouveau<TImprimableLignes>(&rapport);
    auto* cible = Nouveau<TCibleRapportGenerationPDF>(&rapport);
    cible->OptionsPDF()->PDFModifiable = true;
    rapport.SetCibleRapport(cible, TypeCibleRapport::impCiblePDF);
    rapport.LancerApercu();
    const TBytes pdf = rapport.GenererStreamPDFDocument(&cible->Documents->DocumentUnique(), false);
    taille = pdf.size();
    rapport.LibererApercu();
    cible->Liberer();
  }
  AEtat.counters["octets"] = double(taille);
  AEtat.SetItemsProcessed(AEtat.iterations() * KPages);
}

void BM_QPdfWriterDirect(benchmark::State& AEtat) {
  AssurerApplication();
  size_t taille = 0;
  for (auto _ : AEtat) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter ecrivain(&tampon);
    ecrivain.setResolution(600);
    ecrivain.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&ecrivain);
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPixelSize(KHauteurPolice);
    police.setKerning(false);
    const int ascendante = QFontMetrics(police).ascent();
    for (int page = 0; page < KPages; ++page) {
      if (page > 0) ecrivain.newPage();
      p.setFont(police);
      p.setPen(QPen(Qt::black, 0));
      for (int i = 0; i < KLignes; ++i) {
        const int y = KMarge + i * KPasLigne;
        p.drawText(KMarge, y + ascendante, QString::fromStdU16String(TexteLigne(page, i)));
        p.drawLine(KMarge, y + KPasLigne - 20, KMarge + KLargeur, y + KPasLigne - 20);
      }
    }
    p.end();
    taille = size_t(octets.size());
  }
  AEtat.counters["octets"] = double(taille);
  AEtat.SetItemsProcessed(AEtat.iterations() * KPages);
}

} // namespace

BENCHMARK(BM_RapportVersPDF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPdfWriterDirect)->Unit(benchmark::kMillisecond);
