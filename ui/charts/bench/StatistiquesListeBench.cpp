// The five functions of the statistics engine (minimum, maximum, sum,
// average, count) over 100,000 number cells in four columns, as a list in
// its spreadsheet mode asks them at each selection, beside a bare loop
// that computes the same over the same values held as doubles.  The gap is
// what reading the statistics lines and making the five result cells
// cost; the goal is at most twice the bare loop.
#include "ui/charts/StatistiquesListe.h"
#include "ui/charts/tests/StatsSansListe.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quorlin;
using QuorlinTest::TStatsSansListe;

namespace {

constexpr int KCellules = 100000;

double Valeur(int AIndex) { return std::fmod(AIndex * 7.31, 1000.0) - 200; }

TRef<TStatsSansListe> Statistiques() {
  std::vector<TypeInfosCell> cellules(KCellules);
  for (int i = 0; i < KCellules; ++i) {
    cellules[size_t(i)].CreateNombre(Valeur(i), 2, TypeAffichageZero::azVide, false);
    cellules[size_t(i)].FCellPos = TPoint{1 + i % 4, 1 + i / 4};
  }
  TRef<TStatsSansListe> stats(Nouveau<TStatsSansListe>());
  stats->CalculerStatistiques(-1, &cellules);
  return stats;
}

void BM_CinqFonctionsMoteur(benchmark::State& AEtat) {
  TRef<TStatsSansListe> stats = Statistiques();
  TFuncResult resultat;
  for (auto _ : AEtat) {
    if (!CalculerFonctionsStats(stats->FStatsData, TypeDrawCell::dwNombre, -1, -1, resultat))
      AEtat.SkipWithError("no result");
    benchmark::DoNotOptimize(resultat[size_t(TFuncType::ftSum)].FValue);
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KCellules);
}

void BM_CinqFonctionsBoucleNue(benchmark::State& AEtat) {
  std::vector<double> valeurs(KCellules);
  for (int i = 0; i < KCellules; ++i) valeurs[size_t(i)] = Valeur(i);
  for (auto _ : AEtat) {
    double min = std::numeric_limits<double>::infinity(), max = -min, somme = 0;
    int n = 0;
    for (double v : valeurs) {
      if (std::isnan(v)) continue;
      min = v < min ? v : min;
      max = v > max ? v : max;
      somme += v;
      ++n;
    }
    const double moyenne = n ? somme / n : 0;
    benchmark::DoNotOptimize(min);
    benchmark::DoNotOptimize(max);
    benchmark::DoNotOptimize(moyenne);
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * KCellules);
}

} // namespace

BENCHMARK(BM_CinqFonctionsMoteur)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CinqFonctionsBoucleNue)->Unit(benchmark::kMicrosecond);
