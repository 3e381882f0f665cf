// A display table of 100,000 rows re-sorted on a text key beside SQLite
// ordering the same rows with the same locale collation (registered with
// SQLite): flat, and grouped under 1,000 group rows (each group's rows
// after it, groups and rows by name).  Each run reverses the order, so
// that every rank is rewritten: the table hands its rows to a grid in the
// new order, SQLite hands its ids.
#include "ui/listframework/XiTableAffListe.h"

#include "foundation/GestionIcu.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <type_traits>

namespace QuorlinBenchTableAffListe {

using namespace Quorlin;

constexpr int32_t cNbArticles = 100000;
constexpr int32_t cNbGroupes = 1000;

struct TypeLigne {
  String Nom;
  uint32_t FNumeroPere = 0;
  bool FEstUnCumul = false;
  bool FEstDeploye = false;
  int32_t FValeurTri = 0;
  bool FVisible = false;
};
QL_CHAMPS(TypeLigne, Nom, FNumeroPere, FEstUnCumul, FEstDeploye, FValeurTri, FVisible)

// Groups first, then the rows, each row in group i % cNbGroupes; the names
// are not in number order.
TypeLigne Ligne(int32_t AIndice, bool AGroupes) {
  TypeLigne ligne;
  if (AGroupes && AIndice < cNbGroupes) {
    ligne.Nom = u"Groupe " + IntToStr((AIndice * 7919) % 1009) + u" " + IntToStr(AIndice);
    ligne.FEstUnCumul = ligne.FEstDeploye = true;
  } else {
    ligne.Nom = u"Élève " + IntToStr((int64_t(AIndice) * 7919) % 1000003) + u" " + IntToStr(AIndice);
    if (AGroupes) ligne.FNumeroPere = uint32_t(AIndice % cNbGroupes) + 1;
  }
  return ligne;
}

int32_t ComparerNoms(const String& A, const String& B) { return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE); }

// --- the display table ------------------------------------------------------------------

class TTableLignes : public TXiTableAffListe<TypeLigne> {
public:
  int32_t ComparerContenus(const TypeLigne& A, const TypeLigne& B) override {
    return GetSensTri(1) * ComparerNoms(A.Nom, B.Nom);
  }
};

struct TCoteTable {
  explicit TCoteTable(bool AGroupes) : FTable(Nouveau<TTableLignes>()) {
    FTable->DeclarerChamps(AGroupes ? u"FNumeroPere" : u"", u"FEstUnCumul", u"FEstUnCumul", u"FEstDeploye",
                           u"FValeurTri", u"FVisible");
    for (int32_t i = 0; i < cNbArticles; ++i) FTable->Ajouter(Ligne(i, AGroupes));
    FTable->SetHierarchique(AGroupes);
  }
  ~TCoteTable() { FTable->Liberer(); }
  // The rows in the other order; the first row's article.
  uint32_t Trier(bool ADescendant) {
    FTable->GetInterfaceurListe()->SetSensDeTri({int8_t(ADescendant ? -1 : 1), 1});
    FTable->ActualiserIndexTri();
    return FTable->NumeroDeLigne(1);
  }
  int32_t NbLignes() { return FTable->NbLignes(); }
  std::vector<uint32_t> Ordre() {
    std::vector<uint32_t> ordre;
    for (int32_t i = 1; i <= FTable->NbLignes(); ++i) ordre.push_back(FTable->NumeroDeLigne(i));
    return ordre;
  }

  TTableLignes* FTable;
};

// --- SQLite -----------------------------------------------------------------------------------

int CollationNoms(void*, int ALongueurA, const void* A, int ALongueurB, const void* B) {
  return ComparerNoms(String(static_cast<const char16_t*>(A), size_t(ALongueurA) / 2),
                      String(static_cast<const char16_t*>(B), size_t(ALongueurB) / 2));
}

struct TCoteSqlite {
  explicit TCoteSqlite(bool AGroupes) {
    sqlite3_open(":memory:", &FDb);
    sqlite3_create_collation16(FDb, u"QL", SQLITE_UTF16, nullptr, &CollationNoms);
    sqlite3_exec(FDb, "CREATE TABLE m (id INTEGER PRIMARY KEY, nom TEXT COLLATE QL, pere INTEGER)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(FDb, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* inserer = nullptr;
    sqlite3_prepare_v2(FDb, "INSERT INTO m (nom, pere) VALUES (?, ?)", -1, &inserer, nullptr);
    for (int32_t i = 0; i < cNbArticles; ++i) {
      const TypeLigne ligne = Ligne(i, AGroupes);
      sqlite3_bind_text16(inserer, 1, ligne.Nom.data(), int(ligne.Nom.size() * 2), SQLITE_TRANSIENT);
      sqlite3_bind_int64(inserer, 2, ligne.FNumeroPere);
      sqlite3_step(inserer);
      sqlite3_reset(inserer);
    }
    sqlite3_finalize(inserer);
    sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr);
    // Grouped: a group, then its rows; groups by name, rows by name.
    for (int32_t i = 0; i < 2; ++i) {
      const char* sens = i == 0 ? "ASC" : "DESC";
      const std::string ordre =
          AGroupes ? std::string("SELECT m.id FROM m LEFT JOIN m AS g ON g.id = m.pere") +
                         " ORDER BY COALESCE(g.nom, m.nom) " + sens + ", m.pere <> 0, m.nom " + sens
                   : std::string("SELECT id FROM m ORDER BY nom ") + sens;
      sqlite3_prepare_v2(FDb, ordre.c_str(), -1, &FOrdres[i], nullptr);
    }
  }
  ~TCoteSqlite() {
    for (sqlite3_stmt* s : FOrdres) sqlite3_finalize(s);
    sqlite3_close(FDb);
  }
  uint32_t Trier(bool ADescendant) {
    sqlite3_stmt* ordre = FOrdres[ADescendant ? 1 : 0];
    FIds.clear();
    while (sqlite3_step(ordre) == SQLITE_ROW) FIds.push_back(uint32_t(sqlite3_column_int64(ordre, 0)));
    sqlite3_reset(ordre);
    return FIds.empty() ? 0 : FIds.front();
  }
  int32_t NbLignes() { return int32_t(FIds.size()); }
  std::vector<uint32_t> Ordre() { return FIds; }

  sqlite3* FDb = nullptr;
  sqlite3_stmt* FOrdres[2] = {nullptr, nullptr};
  std::vector<uint32_t> FIds;
};

// --- the work, written once for both sides ---------------------------------------------------------

template <class TCote> void Tri(benchmark::State& AEtat, bool AGroupes) {
  TCote cote(AGroupes);
  bool descendant = false;
  for (auto _ : AEtat) {
    descendant = !descendant;
    benchmark::DoNotOptimize(cote.Trier(descendant));
  }
  if (cote.NbLignes() != cNbArticles) AEtat.SkipWithError("rows missing");
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
  // Once, untimed: both sides give the rows in the same order.
  if constexpr (std::is_same_v<TCote, TCoteTable>) {
    TCoteSqlite sqlite(AGroupes);
    sqlite.Trier(descendant);
    if (sqlite.Ordre() != cote.Ordre()) AEtat.SkipWithError("orders differ from SQLite's");
  }
}

template <class TCote> void TriPlat(benchmark::State& AEtat) { Tri<TCote>(AEtat, false); }
template <class TCote> void TriGroupes(benchmark::State& AEtat) { Tri<TCote>(AEtat, true); }

BENCHMARK_TEMPLATE(TriPlat, TCoteTable)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(6));
BENCHMARK_TEMPLATE(TriPlat, TCoteSqlite)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(6));
BENCHMARK_TEMPLATE(TriGroupes, TCoteTable)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(6));
BENCHMARK_TEMPLATE(TriGroupes, TCoteSqlite)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(6));

} // namespace QuorlinBenchTableAffListe
