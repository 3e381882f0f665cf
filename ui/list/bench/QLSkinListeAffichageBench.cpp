// The list on screen: 100,000 rows of 8 texts in an 800 x 600 list, beside
// a QTableView over a QAbstractTableModel of the same texts, at the same
// size, font, row pitch and column widths, both in offscreen windows of
// the same run.  Measured: opening (making the view, binding it to its
// data and its first paint), a page down and its repaint, the thumb to
// the end and its repaint, and the memory that the data and the open view
// take.  Goals: at most twice the table view to open, one and a half
// times to page and to reach the end, and no more memory than it.
#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/bench/TextesBench.h"
#include "ui/list/tests/InterfaceurEssai.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Quorlin;

namespace QLSkinListeAffichageBench {

using namespace QuorlinBench::TextesListe;

constexpr int KLargeur = 800;
constexpr int KHauteur = 600;
constexpr int KLargeurColonne = 90;
constexpr int KHauteurLigne = 22;

size_t OctetsAlloues() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// ---------------------------------------------------------------------------
// The list over a record table

class TColonneBench : public TInfoColonne {
public:
  TColonneBench(const TTableBench& ATable, int AColonne)
      : TInfoColonne(u"C" + IntToStr(AColonne), KLargeurColonne, String()), FTable(ATable), FColonne(AColonne) {
    Autorisee = true;
    FLargeurLuePersistance = true;
    Largeur = KLargeurColonne;
  }
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(FTable.Cellule(ANumero, FColonne));
    return true;
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AGenre, int32_t, TListOrvikDrawState,
                         TypeInfosCell& AInfos) override {
    if (AGenre != TypeFixedCellKind::fckFixedRow) return false;
    AInfos.CreateStd(u"Colonne " + IntToStr(FColonne + 1));
    return true;
  }

private:
  const TTableBench& FTable;
  int FColonne;
};

struct TListeOuverte {
  TForm* Forme = nullptr;
  TQLSkinListe* Liste = nullptr;
  TRef<QuorlinTest::GrilleEssai::TInterfaceurEssai> Interfaceur;

  explicit TListeOuverte(const TTableBench& ATable) {
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, KLargeur, KHauteur);
    Liste = Nouveau<TQLSkinListe>(Forme);
    Liste->SetParent(Forme);
    TQuorlinListe* g = Liste->Liste();
    Liste->DebutMiseAJour();
    Liste->SetFixedCols(0);
    for (int c = 0; c < KColonnes; ++c) g->AjouterColonne(Nouveau<TColonneBench>(ATable, c));
    Interfaceur = Nouveau<QuorlinTest::GrilleEssai::TInterfaceurEssai>(const_cast<TTableBench&>(ATable).ParRang.Index());
    g->LierInterfaceur(TRef<IInterfaceurListe>(Interfaceur.Get()));
    g->SetRowCount(KLignes() + g->FixedRows());
    Liste->SetBounds(0, 0, KLargeur, KHauteur);
    Liste->FinMiseAJour();
    Forme->Show();
    // The window is exposed before its first paint, as on a screen.
    QApplication::processEvents();
    Liste->Repaint();
  }
  ~TListeOuverte() { Forme->Free(); }
  TQLScrollBar* Barre() const { return Liste->AscenseurV()->ScrollBar(); }
};

// ---------------------------------------------------------------------------
// The table view over a model of the same texts

class TModeleBench : public QAbstractTableModel {
public:
  TModeleBench() {
    FTextes.resize(size_t(KLignes()));
    for (int i = 0; i < KLignes(); ++i)
      for (int c = 0; c < KColonnes; ++c) {
        const String t = Texte(i, c);
        FTextes[size_t(i)][size_t(c)] = QString::fromUtf16(t.data(), qsizetype(t.size()));
      }
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return KLignes(); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return KColonnes; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return QVariant();
    return FTextes[size_t(AIndex.row())][size_t(AIndex.column())];
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal) return QVariant();
    return QStringLiteral("Colonne %1").arg(ASection + 1);
  }

private:
  std::vector<std::array<QString, KColonnes>> FTextes;
};

struct TVueOuverte {
  std::unique_ptr<QTableView> Vue;
  explicit TVueOuverte(TModeleBench& AModele) {
    Vue = std::make_unique<QTableView>();
    Vue->setFont(QFont(QStringLiteral("Arial"), 8));
    Vue->verticalHeader()->hide();
    Vue->verticalHeader()->setMinimumSectionSize(1);
    // The list's pitch: a row and its line, a column and its line.
    Vue->verticalHeader()->setDefaultSectionSize(KHauteurLigne + 1);
    Vue->horizontalHeader()->setDefaultSectionSize(KLargeurColonne + 1);
    Vue->setModel(&AModele);
    Vue->resize(KLargeur, KHauteur);
    Vue->show();
    QApplication::processEvents();
    Vue->repaint();
  }
  QScrollBar* Barre() const { return Vue->verticalScrollBar(); }
};

TModeleBench& Modele() {
  static TModeleBench m;
  return m;
}

// ---------------------------------------------------------------------------
// Opening

void BM_Liste_Ouverture(benchmark::State& AEtat) {
  PreparerApplication();
  Table();
  for (auto _ : AEtat) {
    TListeOuverte l(Table());
    benchmark::DoNotOptimize(l.Liste);
  }
}
BENCHMARK(BM_Liste_Ouverture)->Unit(benchmark::kMillisecond);

void BM_QTableView_Ouverture(benchmark::State& AEtat) {
  PreparerApplication();
  Modele();
  for (auto _ : AEtat) {
    TVueOuverte v(Modele());
    benchmark::DoNotOptimize(v.Vue.get());
  }
}
BENCHMARK(BM_QTableView_Ouverture)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// A page down and its repaint; from the top again at the end

void BM_Liste_PageSuivante(benchmark::State& AEtat) {
  PreparerApplication();
  TListeOuverte l(Table());
  TQLScrollBar* barre = l.Barre();
  for (auto _ : AEtat) {
    if (l.Liste->Liste()->TopRow() > KLignes() - 100) barre->Defiler(scTop, 0);
    barre->Defiler(scPageDown, 0);
    l.Liste->Repaint();
  }
}
BENCHMARK(BM_Liste_PageSuivante)->Unit(benchmark::kMicrosecond);

void BM_QTableView_PageSuivante(benchmark::State& AEtat) {
  PreparerApplication();
  TVueOuverte v(Modele());
  QScrollBar* barre = v.Barre();
  for (auto _ : AEtat) {
    if (barre->value() > barre->maximum() - 100) barre->setValue(0);
    barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
    v.Vue->repaint();
  }
}
BENCHMARK(BM_QTableView_PageSuivante)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The thumb to the end and the repaint; back to the top between two

void BM_Liste_PouceAuBout(benchmark::State& AEtat) {
  PreparerApplication();
  TListeOuverte l(Table());
  TQLScrollBar* barre = l.Barre();
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    barre->Defiler(scTop, 0);
    l.Liste->Repaint();
    AEtat.ResumeTiming();
    barre->Defiler(scTrack, barre->Max());
    barre->Defiler(scEndScroll, barre->Position());
    l.Liste->Repaint();
  }
}
BENCHMARK(BM_Liste_PouceAuBout)->Unit(benchmark::kMicrosecond);

void BM_QTableView_PouceAuBout(benchmark::State& AEtat) {
  PreparerApplication();
  TVueOuverte v(Modele());
  QScrollBar* barre = v.Barre();
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    barre->setValue(0);
    v.Vue->repaint();
    AEtat.ResumeTiming();
    barre->setSliderPosition(barre->maximum());
    v.Vue->repaint();
  }
}
BENCHMARK(BM_QTableView_PouceAuBout)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Memory: the data and the open view, after the first paint, in bytes the
// allocator hands out (its heap and its mapped blocks).  What the first
// view of each kind leaves for the rest of the run (fonts, glyph caches,
// styles) is paid before either is measured.

void Rodage() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  {
    auto table = std::make_unique<TTableBench>();
    TListeOuverte l(*table);
  }
  {
    auto modele = std::make_unique<TModeleBench>();
    TVueOuverte v(*modele);
  }
}

template <typename TDonnees, typename TVue>
void MesurerMemoire(benchmark::State& AEtat) {
  PreparerApplication();
  Rodage();
  size_t octets = 0;
  for (auto _ : AEtat) {
    const size_t avant = OctetsAlloues();
    auto donnees = std::make_unique<TDonnees>();
    auto vue = std::make_unique<TVue>(*donnees);
    octets = OctetsAlloues() - avant;
  }
  AEtat.counters["octets"] = double(octets);
  AEtat.counters["Mo"] = double(octets) / (1 << 20);
}

void BM_Memoire_Liste(benchmark::State& AEtat) { MesurerMemoire<TTableBench, TListeOuverte>(AEtat); }
BENCHMARK(BM_Memoire_Liste)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Memoire_QTableView(benchmark::State& AEtat) { MesurerMemoire<TModeleBench, TVueOuverte>(AEtat); }
BENCHMARK(BM_Memoire_QTableView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace QLSkinListeAffichageBench
