// The export of the displayed rows: 100,000 rows of 8 texts, each cell
// painted again on the capturing canvas through the standard text
// procedure and read back, beside a direct walk of the same interfaceur
// and table writing the same lines (the same fields, quoting and
// delimiter), in the same run.  A third case reads the columns'
// descriptions instead of painting.  Goal: the repainting export at most
// three times the direct walk.
#include "database/tables/IndexComparaison.h"
#include "platform/ihm/Form.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/bench/TextesBench.h"
#include "ui/list/tests/InterfaceurEssai.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

using namespace Quorlin;

namespace QLSkinListeExportBench {

using QuorlinBench::TextesListe::PreparerApplication;
using QuorlinBench::TextesListe::Table;
inline int KLignesExport() { return QuorlinBench::TextesListe::KLignes(); }
constexpr int KColonnesExport = QuorlinBench::TextesListe::KColonnes;

// The lines of one export (some 26 MB) are freed after each pass.  Whether
// the allocator hands the top of its heap back to the system then depends
// on what the run freed before (its thresholds follow the largest blocks
// it has seen), so that one side or the other, by its place in the run,
// would pay the page faults of growing it again.  Both keep what they grew.
void TasStable() {
  static const bool fait = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
  }();
  (void)fait;
}

// A column that paints its text (ADecrite: that describes it instead).
class TColonneExport : public TInfoColonne {
public:
  TColonneExport(int AColonne, bool ADecrite)
      : TInfoColonne(u"C" + IntToStr(AColonne), 90, String()), FColonne(AColonne), FDecrite(ADecrite) {
    Autorisee = true;
    FLargeurLuePersistance = true;
    Largeur = 90;
    TitreLong = u"Colonne " + IntToStr(AColonne + 1);
  }
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    if (!FDecrite) return false;
    AInfos.CreateStd(Table().Cellule(ANumero, FColonne));
    return true;
  }
  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState AEtat) override {
    uint32_t numero = 0;
    if (!ORVIKStringList->NumeroDeLigne(ARow, numero)) return;
    TRect o;
    ORVIKStringList->DrawStdCell(o, ARect, Table().Cellule(numero, FColonne), AEtat, taLeftJustify, {}, clNone,
                                 bsSolid);
  }

private:
  int FColonne;
  bool FDecrite;
};

struct TListeExport {
  TForm* Forme = nullptr;
  TQLSkinListe* Liste = nullptr;
  TRef<QuorlinTest::GrilleEssai::TInterfaceurEssai> Interfaceur;

  explicit TListeExport(bool ADecrite) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 800, 600);
    Liste = Nouveau<TQLSkinListe>(Forme);
    Liste->SetParent(Forme);
    TQuorlinListe* g = Liste->Liste();
    Liste->DebutMiseAJour();
    Liste->SetFixedCols(0);
    for (int c = 0; c < KColonnesExport; ++c) g->AjouterColonne(Nouveau<TColonneExport>(c, ADecrite));
    Interfaceur = Nouveau<QuorlinTest::GrilleEssai::TInterfaceurEssai>(Table().ParRang.Index());
    g->LierInterfaceur(TRef<IInterfaceurListe>(Interfaceur.Get()));
    g->SetRowCount(KLignesExport() + g->FixedRows());
    Liste->SetBounds(0, 0, 800, 600);
    Liste->FinMiseAJour();
  }
  ~TListeExport() { Forme->Free(); }
};

std::vector<String> LignesDirectes(QuorlinTest::GrilleEssai::TInterfaceurEssai& AInterfaceur);

void Exporter(benchmark::State& AEtat, bool ADecrite) {
  PreparerApplication();
  TasStable();
  Table();
  TListeExport l(ADecrite);
  for (auto _ : AEtat) {
    std::vector<String> r = l.Liste->Liste()->ExporterLignes(u'\t', nullptr, -1, false, false);
    benchmark::DoNotOptimize(r.data());
  }
  // Once more, outside the timing: the export gives exactly the direct
  // walk's lines, so both sides do the same work.
  if (l.Liste->Liste()->ExporterLignes(u'\t', nullptr, -1, false, false) != LignesDirectes(*l.Interfaceur))
    AEtat.SkipWithError("the export differs from the direct walk");
  AEtat.SetItemsProcessed(int64_t(AEtat.iterations()) * KLignesExport());
}

void BM_Export_Repeinte(benchmark::State& AEtat) { Exporter(AEtat, false); }
BENCHMARK(BM_Export_Repeinte)->Unit(benchmark::kMillisecond);

void BM_Export_Descriptions(benchmark::State& AEtat) { Exporter(AEtat, true); }
BENCHMARK(BM_Export_Descriptions)->Unit(benchmark::kMillisecond);

// The same lines from the interfaceur's index and the table, directly.
std::vector<String> LignesDirectes(QuorlinTest::GrilleEssai::TInterfaceurEssai& AInterfaceur) {
  TIndexComparaison_* index = AInterfaceur.GetIndexTri();
  std::vector<String> r;
  r.reserve(size_t(KLignesExport()) + 1);
  std::vector<String> champs;
  for (int c = 0; c < KColonnesExport; ++c) champs.push_back(u"Colonne " + IntToStr(c + 1));
  r.push_back(TQuorlinListe::LigneDelimitee(champs, u'\t'));
  const int32_t n = index->Count();
  for (int32_t rang = 1; rang <= n; ++rang) {
    const uint32_t numero = index->NumeroDeRang(rang);
    champs.clear();
    for (int c = 0; c < KColonnesExport; ++c) champs.push_back(Table().Cellule(numero, c));
    r.push_back(TQuorlinListe::LigneDelimitee(champs, u'\t'));
  }
  return r;
}

void BM_Parcours_Direct(benchmark::State& AEtat) {
  PreparerApplication();
  TasStable();
  Table();
  TRef<QuorlinTest::GrilleEssai::TInterfaceurEssai> interfaceur =
      Nouveau<QuorlinTest::GrilleEssai::TInterfaceurEssai>(Table().ParRang.Index());
  for (auto _ : AEtat) {
    std::vector<String> r = LignesDirectes(*interfaceur);
    benchmark::DoNotOptimize(r.data());
  }
  AEtat.SetItemsProcessed(int64_t(AEtat.iterations()) * KLignesExport());
}
BENCHMARK(BM_Parcours_Direct)->Unit(benchmark::kMillisecond);

} // namespace QLSkinListeExportBench
