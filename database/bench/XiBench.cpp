// A record table with three indexes beside SQLite in memory doing the same
// work on the same keys: loading N articles, look-ups by name, and a
// transaction of 10^4 changes committed or rolled back.  Names compare with
// the same locale collation on both sides (registered with SQLite).
#include "database/tables/Xi.h"

#include "foundation/GestionIcu.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

namespace QuorlinBenchXi {

using namespace Quorlin;

// Fewer when the test command runs each benchmark once.
const int32_t cNbArticles = QuorlinTest::QuantiteBanc(100000, 4000);
// Both values divide by four, so Transaction's cycle of four kinds of change ends evenly and makes
// as many additions as deletions.
const int32_t cNbChangements = QuorlinTest::QuantiteBanc(10000, 400);

// One row of the benchmark, stored as it is in the record table and as columns nom, groupe and
// actif in SQLite.
struct TypeMembre {
  String Nom;
  uint32_t Groupe = 0;
  bool Actif = false;
};
QL_CHAMPS(TypeMembre, Nom, Groupe, Actif)

class TTableMembres : public TXi<TypeMembre> {
public:
  // These three indexes must stay in step with the ones TSqlite creates, or the two sides no
  // longer do the same work.
  TIndexType<TypeMembre> ParNom = CreerIndex({u"Nom"}, true);
  TIndexType<TypeMembre> ParGroupe = CreerIndex({u"Groupe"}, false);
  // Sorted by name but limited to records whose Actif is true, like m_actifs with its WHERE
  // clause.
  TIndexType<TypeMembre> Actifs = CreerIndex({u"Nom"}, false, u"Actif");
};

// The multiplication scatters the names so that they don't arrive sorted, and the index at the end
// keeps them distinct. Index 200 gives 1583800 % 1000003 = 583797, so "Membre 583797 200", group
// 6, not active.
TypeMembre Membre(int64_t AIndice) {
  return {u"Membre " + IntToStr((AIndice * 7919) % 1000003) + u" " + IntToStr(AIndice), uint32_t(AIndice % 97),
          AIndice % 3 == 0};
}

// Built at the first call and then shared by every benchmark, so both sides load identical rows in
// the same order.
const std::vector<TypeMembre>& Membres() {
  static const std::vector<TypeMembre> membres = [] {
    std::vector<TypeMembre> m;
    for (int32_t i = 0; i < cNbArticles; ++i) m.push_back(Membre(i));
    return m;
  }();
  return membres;
}

// --- SQLite ---------------------------------------------------------------------------

int CollationNoms(void*, int ALongueurA, const void* A, int ALongueurB, const void* B) {
  // SQLite gives lengths in bytes, while StringView counts UTF-16 units: 12 bytes make 6 units.
  return ComparerChainesUtilisateur(StringView(static_cast<const char16_t*>(A), size_t(ALongueurA) / 2),
                                    StringView(static_cast<const char16_t*>(B), size_t(ALongueurB) / 2),
                                    NORM_IGNORECASE);
}

// One in-memory connection with four statements prepared once and reused, so parsing SQL isn't
// counted in each operation.
class TSqlite {
public:
  TSqlite() {
    sqlite3_open(":memory:", &FDb);
    // Registered before the schema, because creating an index on nom needs the collation QL to
    // exist.
    sqlite3_create_collation16(FDb, u"QL", SQLITE_UTF16, nullptr, &CollationNoms);
    Executer("CREATE TABLE m (id INTEGER PRIMARY KEY, nom TEXT COLLATE QL, groupe INTEGER, actif INTEGER);"
             "CREATE UNIQUE INDEX m_nom ON m (nom);"
             "CREATE INDEX m_groupe ON m (groupe);"
             "CREATE INDEX m_actifs ON m (nom) WHERE actif;");
    FInserer = Preparer("INSERT INTO m (nom, groupe, actif) VALUES (?, ?, ?)");
    // The comparison takes the collation of the column, so this look-up ignores case and can use
    // m_nom.
    FChercher = Preparer("SELECT id FROM m WHERE nom = ?");
    FModifier = Preparer("UPDATE m SET nom = ?, groupe = ?, actif = ? WHERE id = ?");
    FSupprimer = Preparer("DELETE FROM m WHERE id = ?");
  }
  ~TSqlite() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (sqlite3_stmt* s : {FInserer, FChercher, FModifier, FSupprimer}) sqlite3_finalize(s);
    sqlite3_close(FDb);
  }
  void Executer(const char* ASql) { sqlite3_exec(FDb, ASql, nullptr, nullptr, nullptr); }
  int64_t Inserer(const TypeMembre& AMembre) {
    Lier(FInserer, AMembre);
    Executer(FInserer);
    return sqlite3_last_insert_rowid(FDb);
  }
  int64_t Chercher(const String& ANom) {
    // The length is in bytes. SQLITE_STATIC means the characters must stay valid while the
    // statement uses them, which holds here as ANom outlives the step.
    sqlite3_bind_text16(FChercher, 1, ANom.data(), int(ANom.size() * 2), SQLITE_STATIC);
    // 0 can mean "not found" because SQLite numbers these rows from 1.
    const int64_t id = sqlite3_step(FChercher) == SQLITE_ROW ? sqlite3_column_int64(FChercher, 0) : 0;
    // Ends the read, without which the statement couldn't be bound again.
    sqlite3_reset(FChercher);
    return id;
  }
  void Modifier(int64_t AId, const TypeMembre& AMembre) {
    Lier(FModifier, AMembre);
    // Lier fills the first three placeholders; the id is the fourth.
    sqlite3_bind_int64(FModifier, 4, AId);
    Executer(FModifier);
  }
  void Supprimer(int64_t AId) {
    sqlite3_bind_int64(FSupprimer, 1, AId);
    Executer(FSupprimer);
  }

private:
  sqlite3_stmt* Preparer(const char* ASql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(FDb, ASql, -1, &s, nullptr);
    return s;
  }
  // Serves both INSERT and UPDATE, which therefore must keep nom, groupe and actif as placeholders
  // 1 to 3.
  static void Lier(sqlite3_stmt* AInstruction, const TypeMembre& AMembre) {
    sqlite3_bind_text16(AInstruction, 1, AMembre.Nom.data(), int(AMembre.Nom.size() * 2), SQLITE_STATIC);
    sqlite3_bind_int64(AInstruction, 2, AMembre.Groupe);
    sqlite3_bind_int(AInstruction, 3, AMembre.Actif);
  }
  static void Executer(sqlite3_stmt* AInstruction) {
    sqlite3_step(AInstruction);
    sqlite3_reset(AInstruction);
  }

  sqlite3* FDb = nullptr;
  sqlite3_stmt* FInserer = nullptr;
  sqlite3_stmt* FChercher = nullptr;
  sqlite3_stmt* FModifier = nullptr;
  sqlite3_stmt* FSupprimer = nullptr;
};

// --- the work, written once for both sides -----------------------------------------------------

struct TCoteXi {
  // Held by pointer so that Chargement can replace a whole side by a move.
  std::unique_ptr<TTableMembres> Table = std::make_unique<TTableMembres>();
  int64_t Inserer(const TypeMembre& AMembre) { return Table->Ajouter(AMembre); }
  int64_t Chercher(const String& ANom) {
    // The index compares Nom alone, so the other fields of the key can keep their defaults.
    TypeMembre cle;
    cle.Nom = ANom;
    return Table->ParNom.ChercherNumero(cle);
  }
  void Modifier(int64_t AId, const TypeMembre& AMembre) { Table->Modifier(uint32_t(AId), AMembre); }
  void Supprimer(int64_t AId) { Table->SupprimerArticle(uint32_t(AId)); }
  void Debuter() { Table->DebuterTransaction(); }
  void Valider() { Table->ValiderTransaction(); }
  void Annuler() { Table->AnnulerTransaction(); }
  // Non-unique entries are sorted in at the first read: read every index.
  void Lire() {
    for (TIndexComparaison_* index : {Table->ParNom.Index(), Table->ParGroupe.Index(), Table->Actifs.Index()})
      benchmark::DoNotOptimize(index->Count());
  }
};

// Offers the same operations as TCoteXi, since the templates below call either side by these
// names.
struct TCoteSqlite {
  std::unique_ptr<TSqlite> Base = std::make_unique<TSqlite>();
  int64_t Inserer(const TypeMembre& AMembre) { return Base->Inserer(AMembre); }
  int64_t Chercher(const String& ANom) { return Base->Chercher(ANom); }
  void Modifier(int64_t AId, const TypeMembre& AMembre) { Base->Modifier(AId, AMembre); }
  void Supprimer(int64_t AId) { Base->Supprimer(AId); }
  void Debuter() { Base->Executer("BEGIN"); }
  void Valider() { Base->Executer("COMMIT"); }
  void Annuler() { Base->Executer("ROLLBACK"); }
  // Nothing to do: SQLite updates its indexes within each statement.
  void Lire() {}
};

// Loads everything in one transaction and returns the ids in the order of Membres(). The final
// Lire counts the deferred index sorting as part of the load.
template <class TCote> std::vector<int64_t> Charger(TCote& ACote) {
  std::vector<int64_t> ids;
  ids.reserve(cNbArticles);
  ACote.Debuter();
  for (const TypeMembre& m : Membres()) ids.push_back(ACote.Inserer(m));
  ACote.Valider();
  ACote.Lire();
  return ids;
}

template <class TCote> void Chargement(benchmark::State& AEtat) {
  // Builds the rows before the loop, so that the first iteration doesn't pay for them.
  Membres();
  for (auto _ : AEtat) {
    TCote cote;
    benchmark::DoNotOptimize(Charger(cote));
    AEtat.PauseTiming();
    // Frees the loaded side while the clock is stopped; only an empty one is left to destroy at
    // the end of the iteration.
    cote = TCote();
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
}

template <class TCote> void Recherches(benchmark::State& AEtat) {
  TCote cote;
  Charger(cote);
  std::vector<String> noms;
  for (const TypeMembre& m : Membres()) noms.push_back(m.Nom);
  // The fixed seed gives both sides the same order of look-ups.
  std::shuffle(noms.begin(), noms.end(), std::mt19937(3));
  size_t i = 0;
  for (auto _ : AEtat) {
    // Every other name is written in capitals: the key ignores case.
    String nom = noms[i % noms.size()];
    if (i & 1) std::transform(nom.begin(), nom.end(), nom.begin(), [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; });
    if (cote.Chercher(nom) == 0) AEtat.SkipWithError("name not found");
    ++i;
  }
  AEtat.SetItemsProcessed(AEtat.iterations());
}

// 10^4 changes in one transaction: half modifications (new name, group and
// flag), a quarter additions and a quarter deletions; the table keeps its
// size, committed or not.
template <class TCote> void Transaction(benchmark::State& AEtat, bool AValider) {
  TCote cote;
  std::vector<int64_t> ids = Charger(cote);
  std::mt19937 alea(5);
  // New rows start after the loaded indexes and the counter is never set back, so no name repeats
  // under the unique index, even after a rollback.
  int64_t suivant = cNbArticles;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    // The changes work on a copy, so that ids still describes the table if they are rolled back.
    std::vector<int64_t> vivants = ids;
    AEtat.ResumeTiming();
    cote.Debuter();
    for (int32_t k = 0; k < cNbChangements; ++k) {
      const size_t j = alea() % vivants.size();
      switch (k % 4) {
      case 0:
      case 1: cote.Modifier(vivants[j], Membre(suivant++)); break;
      case 2: vivants.push_back(cote.Inserer(Membre(suivant++))); break;
      default:
        cote.Supprimer(vivants[j]);
        // Fills the gap with the last id, so later draws hit only live rows without shifting the
        // list: deleting the first of 4, 7, 9 leaves 9, 7.
        vivants[j] = vivants.back();
        vivants.pop_back();
        break;
      }
    }
    if (AValider) {
      cote.Valider();
      cote.Lire();
      // The committed rows are the starting point of the next iteration. After a rollback ids is
      // already right.
      ids = std::move(vivants);
    } else {
      cote.Annuler();
    }
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbChangements);
}

BENCHMARK_TEMPLATE(Chargement, TCoteXi)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3));
BENCHMARK_TEMPLATE(Chargement, TCoteSqlite)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3));
BENCHMARK_TEMPLATE(Recherches, TCoteXi);
BENCHMARK_TEMPLATE(Recherches, TCoteSqlite);
// These wrappers fix AValider, as a registered benchmark takes only the state.
template <class TCote> void TransactionValidee(benchmark::State& AEtat) { Transaction<TCote>(AEtat, true); }
template <class TCote> void TransactionAnnulee(benchmark::State& AEtat) { Transaction<TCote>(AEtat, false); }

BENCHMARK_TEMPLATE(TransactionValidee, TCoteXi)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TransactionValidee, TCoteSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TransactionAnnulee, TCoteXi)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(TransactionAnnulee, TCoteSqlite)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchXi
