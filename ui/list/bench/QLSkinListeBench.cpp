// The grid's hit test and row positions over 100,000 rows of mixed heights
// (one in a hundred hidden by the search), beside QHeaderView's
// visualIndexAt and sectionViewportPosition on the same section sizes.
// The grid keeps the positions of its rows between the changes that move
// them, as the header keeps its sections' start positions: the goal is at
// most one and a half times the header.
#include "platform/ihm/Application.h"
#include "ui/list/QLSkinListe.h"
#include "tests/support/DureesBanc.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <set>
#include <vector>

using namespace Quorlin;

namespace {

// Fewer when the test command runs each benchmark once.
inline int KLignes() { return QuorlinTest::QuantiteBanc(100000, 2000); }
constexpr int KHauteurClient = 800;
constexpr int KRequetes = 1000;

int32_t HauteurLigne(int i) {
  static const int32_t hauteurs[] = {18, 22, 26, 40, 20};
  return hauteurs[i % 5];
}
bool Masquee(int i) { return i % 100 == 37; }

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

// The outer list: its search shows and hides one row in a hundred.
class TListeBench : public IListeExterne {
public:
  bool RechercheAffichee() override { return true; }
  bool LigneMasqueeParRecherche(int32_t ARow) override { return Masquee(ARow - 1); }
};

struct TGrilleBench {
  TListeBench Liste;
  TQuorlinListe* Grille = nullptr;
  TListOrvikDrawInfo Info;
  TGrilleBench() {
    AssurerApplication();
    Grille = TQuorlinListe::CreateListe(Liste);
    Grille->HauteurTitre1 = 30;
    Grille->SetBounds(0, 0, 400, KHauteurClient);
    Grille->DebutMiseAJour();
    Grille->SetRowCount(KLignes() + 1);
    for (int i = 0; i < KLignes(); ++i) Grille->SetRowHeights(i + 1, HauteurLigne(i));
    Grille->FinMiseAJour();
    Grille->CalculerDrawInfo(Info);
  }
};

TGrilleBench& Grille() {
  static TGrilleBench g;
  return g;
}

class TModeleBench : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = QModelIndex()) const override { return KLignes(); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }
};

// Made first, so that the header's widget finds the application when this
// benchmark runs alone.
struct TApplicationBench {
  TApplicationBench() { AssurerApplication(); }
};

struct TEnteteBench {
  TApplicationBench Application;
  TModeleBench Modele;
  QHeaderView Entete{Qt::Vertical};
  TEnteteBench() {
    Entete.setModel(&Modele);
    Entete.setMinimumSectionSize(1);
    Entete.resize(100, KHauteurClient);
    // The lines between rows count in the sections, as in the grid.
    for (int i = 0; i < KLignes(); ++i) {
      Entete.resizeSection(i, HauteurLigne(i) + 1);
      if (Masquee(i)) Entete.setSectionHidden(i, true);
    }
  }
};

TEnteteBench& Entete() {
  static TEnteteBench e;
  return e;
}

std::vector<int> Rangs() {
  std::vector<int> r;
  for (int i = 0; i < KRequetes; ++i) r.push_back(int((uint64_t(i) * 2654435761u) % KLignes()));
  return r;
}

void BM_Grille_CoordDepuisPoint(benchmark::State& AEtat) {
  TGrilleBench& g = Grille();
  // Positions kept from a first look-up, as after the first paint.
  int64_t somme = g.Grille->CoordDepuisPoint(200, 40, g.Info).Y;
  for (auto _ : AEtat)
    for (int i = 0; i < KRequetes; ++i)
      somme += g.Grille->CoordDepuisPoint(200, 31 + i * 769 % (KHauteurClient - 31), g.Info).Y;
  benchmark::DoNotOptimize(somme);
  AEtat.SetItemsProcessed(AEtat.iterations() * KRequetes);
}
BENCHMARK(BM_Grille_CoordDepuisPoint)->Unit(benchmark::kMicrosecond);

void BM_QHeaderView_VisualIndexAt(benchmark::State& AEtat) {
  TEnteteBench& e = Entete();
  int64_t somme = e.Entete.visualIndexAt(10);
  for (auto _ : AEtat)
    for (int i = 0; i < KRequetes; ++i) somme += e.Entete.visualIndexAt(i * 769 % (KHauteurClient - 31));
  benchmark::DoNotOptimize(somme);
  AEtat.SetItemsProcessed(AEtat.iterations() * KRequetes);
}
BENCHMARK(BM_QHeaderView_VisualIndexAt)->Unit(benchmark::kMicrosecond);

void BM_Grille_PositionLigne(benchmark::State& AEtat) {
  TGrilleBench& g = Grille();
  const auto rangs = Rangs();
  int64_t somme = g.Grille->PositionLigne(2, g.Info, false);
  for (auto _ : AEtat)
    for (int r : rangs) somme += g.Grille->PositionLigne(r + 1, g.Info, false);
  benchmark::DoNotOptimize(somme);
  AEtat.SetItemsProcessed(AEtat.iterations() * KRequetes);
}
BENCHMARK(BM_Grille_PositionLigne)->Unit(benchmark::kMicrosecond);

void BM_QHeaderView_SectionViewportPosition(benchmark::State& AEtat) {
  TEnteteBench& e = Entete();
  const auto rangs = Rangs();
  int64_t somme = e.Entete.sectionViewportPosition(1);
  for (auto _ : AEtat)
    for (int r : rangs) somme += e.Entete.sectionViewportPosition(r);
  benchmark::DoNotOptimize(somme);
  AEtat.SetItemsProcessed(AEtat.iterations() * KRequetes);
}
BENCHMARK(BM_QHeaderView_SectionViewportPosition)->Unit(benchmark::kMicrosecond);

} // namespace
