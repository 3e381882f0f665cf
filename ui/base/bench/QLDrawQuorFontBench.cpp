// 10,000 glyph records drawn in 20 x 20 frames with DessinerInfoChar, beside
// the same code points written by a bare QPainter in the same font and the
// same image.  The gap is what fitting each glyph to its frame (the font
// sized to the box, then measured) and the canvas cost; the goal is at most
// twice the bare drawing.
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Polices.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLQuorFont.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Quorlin;

namespace {

constexpr int KCote = 20;
constexpr int KColonnes = 100;
constexpr int KGlyphes = 10000;

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
  ChargerPoliceQuorFont();
}

std::vector<TypeCodeChar> Codes() {
  std::vector<TypeCodeChar> codes;
  const auto table = ListeCodesQuorFont();
  for (int i = 0; i < KGlyphes; ++i) codes.push_back(table[size_t(i) % table.size()].Code);
  return codes;
}

TRect Cadre(int i) { return Bounds((i % KColonnes) * KCote, (i / KColonnes) * KCote, KCote, KCote); }

void BM_DessinerInfoChar(benchmark::State& AEtat) {
  AssurerApplication();
  const auto codes = Codes();
  std::vector<TypeInfoChar> infos;
  for (TypeCodeChar c : codes)
    infos.push_back(TypeInfoChar::CreateBasic(c, clBlack, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
  TBitmap image(KColonnes * KCote, KGlyphes / KColonnes * KCote);
  TCanvas& c = *image.Canvas();
  for (auto _ : AEtat) {
    for (int i = 0; i < KGlyphes; ++i) DessinerInfoChar(c, Cadre(i), infos[size_t(i)], taCenter, taVerticalCenter, clNone);
    benchmark::DoNotOptimize(image.Pixel(0, 0));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KGlyphes);
}

void BM_QPainterDrawText(benchmark::State& AEtat) {
  AssurerApplication();
  const auto codes = Codes();
  QImage image(KColonnes * KCote, KGlyphes / KColonnes * KCote, QImage::Format_RGB32);
  QFont police(QString::fromStdU16String(NomPoliceQuorFont));
  police.setPixelSize(KCote);
  for (auto _ : AEtat) {
    QPainter p(&image);
    p.setFont(police);
    p.setPen(Qt::black);
    for (int i = 0; i < KGlyphes; ++i) {
      const TRect r = Cadre(i);
      p.drawText(QRect(r.Left, r.Top, KCote, KCote), Qt::AlignCenter, QString(QChar(codes[size_t(i)])));
    }
    p.end();
    benchmark::DoNotOptimize(image.pixel(0, 0));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KGlyphes);
}

} // namespace

BENCHMARK(BM_DessinerInfoChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawText)->Unit(benchmark::kMillisecond);
