// Saving and loading the articles of a persisted table (10^5 groups of the
// tests' base: an Ident and a unique name): the table block written into memory and read
// back into a fresh table with its indexes, plain and enciphered, with names
// in no order or in the order of the block, beside
// SQLite in memory storing the same rows in a table with the same unique keys,
// reading them all back, and reading them back into a fresh table whose name
// key compares as the table's does.
#include "tests/support/DureesBanc.h"
#include "database/persistence/NetXi.h"

#include "database/bench/SqliteBenchCommun.h"
#include "database/tests/BaseEssai.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FormatSerialisation.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace QuorlinBenchNetXi {

using namespace Quorlin;

// Fewer when the test command runs each benchmark once.
const int32_t cNbArticles = QuorlinTest::QuantiteBanc(100000, 4000);

using Essai::TBaseEssai;
using Essai::TypeGroupe;

// The persisted layout is the in-memory one.
class TNetMembres : public TNetXi {
  QL_OBJET_SERIALISABLE(TNetMembres, TNetXi)
public:
  using TNetXi::TNetXi;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeGroupe>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    if (AArticle) *static_cast<TypeGroupe*>(AArticle) = *static_cast<const TypeGroupe*>(ADonnees);
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    *static_cast<TypeGroupe*>(ADonnees) = *static_cast<const TypeGroupe*>(AArticle);
    return nullptr;
  }
  uint32_t Creer(void*) override { return 0; }
  bool Modifier(uint32_t, const void*) override { return false; }
  bool Supprimer(const std::vector<uint32_t>&) override { return false; }
};

TypeGroupe Membre(int64_t AIndice) {
  return {0, u"Membre " + IntToStr((AIndice * 7919) % 1000003) + u" " + IntToStr(AIndice)};
}

// Names that sort as the members were created (a block read back in key order).
TypeGroupe MembreEnOrdre(int64_t AIndice) {
  String chiffres = IntToStr(AIndice);
  chiffres.insert(0, 7 - chiffres.size(), u'0');
  return {0, u"Membre " + chiffres};
}

TypeGroupe MembreNumero(int64_t AIndice, bool AEnOrdre) { return AEnOrdre ? MembreEnOrdre(AIndice) : Membre(AIndice); }

// A base of tables with its persisted table.
struct TBasePersistee {
  std::unique_ptr<TBaseEssai> Base = Essai::NouvelleBase();
  TNetMembres* Bloc = nullptr;

  explicit TBasePersistee(bool AChiffree, bool AAvecTable = true) {
    Essai::DonnerSecretFixe(Base->GetChiffreur().Get());
    TypeCreationNetXi c;
    c.Owner = Base.get();
    c.Table = AAvecTable ? Base->Groupes : nullptr;
    c.Nom = u"MEMBRES";
    c.TailleMoyenne = 40;
    c.ChiffreurBase = Base->GetChiffreur().Get();
    c.PersistanceChiffree = AChiffree;
    Bloc = Nouveau<TNetMembres>(c);
    // Changes made here go straight to the table.
    Bloc->Detacher();
  }
  ~TBasePersistee() {
    Bloc->Detacher();
    Bloc->Liberer();
  }
  void Remplir(bool AEnOrdre = false) {
    for (int32_t i = 0; i < cNbArticles; ++i) {
      TypeGroupe m = MembreNumero(i, AEnOrdre);
      Base->Groupes->CreerArticle(m);
    }
  }
  TBytes Ecrire() {
    TBytesStream flux;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    Bloc->Serialiser(f.get(), TFSTout::ClasseFormat());
    f.reset();
    return flux.ExtraireBytes();
  }
  void Lire(const TBytes& AOctets) {
    TBytesStream flux(AOctets);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    Bloc->Deserialiser(f.get(), TFSTout::ClasseFormat());
  }
};

void EcritureBloc(benchmark::State& AEtat, bool AChiffree) {
  TBasePersistee base(AChiffree);
  base.Remplir();
  size_t taille = 0;
  for (auto _ : AEtat) taille = base.Ecrire().size();
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
  AEtat.counters["octets"] = static_cast<double>(taille);
}

// Without table: the records are decoded and converted, nothing is added.
void LectureBloc(benchmark::State& AEtat, bool AChiffree, bool AAvecTable, bool AEnOrdre = false) {
  TBasePersistee source(AChiffree);
  source.Remplir(AEnOrdre);
  const TBytes octets = source.Ecrire();
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto cible = std::make_unique<TBasePersistee>(AChiffree, AAvecTable);
    AEtat.ResumeTiming();
    cible->Lire(octets);
    benchmark::DoNotOptimize(cible->Base->Groupes->NbArticles());
    AEtat.PauseTiming();
    cible.reset();
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
}

// --- SQLite: the same rows, Ident as the row id, the name unique ---------------------------

struct TSqlite {
  sqlite3* Db = nullptr;
  // ACollationUtilisateur: the names unique under the table's own collation
  // rather than byte for byte.
  explicit TSqlite(bool ACollationUtilisateur = false) {
    sqlite3_open(":memory:", &Db);
    if (ACollationUtilisateur) {
      // Texts as the collation takes them: nothing converted per comparison.
      sqlite3_exec(Db, "PRAGMA encoding='UTF-16le'", nullptr, nullptr, nullptr);
      QuorlinBenchCommun::CollationUtilisateur(Db);
    }
    sqlite3_exec(Db,
                 ACollationUtilisateur ? "CREATE TABLE m (id INTEGER PRIMARY KEY, nom TEXT UNIQUE COLLATE UTILISATEUR)"
                                       : "CREATE TABLE m (id INTEGER PRIMARY KEY, nom TEXT UNIQUE)",
                 nullptr, nullptr, nullptr);
  }
  ~TSqlite() { sqlite3_close(Db); }
  void Inserer(const std::vector<TypeGroupe>& AMembres) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Db, "INSERT INTO m (id, nom) VALUES (?, ?)", -1, &s, nullptr);
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    for (const TypeGroupe& m : AMembres) {
      sqlite3_bind_int64(s, 1, m.Ident);
      sqlite3_bind_text16(s, 2, m.Nom.data(), int(m.Nom.size() * 2), SQLITE_STATIC);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(s);
  }
  std::vector<TypeGroupe> Tout() {
    std::vector<TypeGroupe> membres;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Db, "SELECT id, nom FROM m ORDER BY id", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      TypeGroupe m;
      m.Ident = uint32_t(sqlite3_column_int64(s, 0));
      m.Nom.assign(static_cast<const char16_t*>(sqlite3_column_text16(s, 1)), size_t(sqlite3_column_bytes16(s, 1)) / 2);
      membres.push_back(std::move(m));
    }
    sqlite3_finalize(s);
    return membres;
  }
};

std::vector<TypeGroupe> MembresNumerotes(bool AEnOrdre = false) {
  std::vector<TypeGroupe> membres;
  for (int32_t i = 0; i < cNbArticles; ++i) {
    membres.push_back(MembreNumero(i, AEnOrdre));
    membres.back().Ident = uint32_t(i + 1);
  }
  return membres;
}

void EcritureSqlite(benchmark::State& AEtat, bool AEnOrdre) {
  const std::vector<TypeGroupe> membres = MembresNumerotes(AEnOrdre);
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto base = std::make_unique<TSqlite>();
    AEtat.ResumeTiming();
    base->Inserer(membres);
    AEtat.PauseTiming();
    base.reset();
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
}

void LectureSqlite(benchmark::State& AEtat) {
  TSqlite base;
  base.Inserer(MembresNumerotes());
  for (auto _ : AEtat) benchmark::DoNotOptimize(base.Tout().size());
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
}

// The rows read back from SQLite into a fresh table with the same unique key
// under the same collation: what reading the block back into a table with
// its indexes does.
void RelectureSqliteIndexee(benchmark::State& AEtat) {
  TSqlite source;
  source.Inserer(MembresNumerotes());
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto cible = std::make_unique<TSqlite>(true);
    AEtat.ResumeTiming();
    cible->Inserer(source.Tout());
    AEtat.PauseTiming();
    cible.reset();
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbArticles);
}

BENCHMARK_CAPTURE(EcritureBloc, Clair, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EcritureBloc, Chiffre, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EcritureSqlite, Melange, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EcritureSqlite, EnOrdre, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LectureBloc, Clair, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LectureBloc, Chiffre, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LectureBloc, ClairEnOrdre, false, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LectureBloc, ClairSansTable, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LectureBloc, ChiffreSansTable, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK(LectureSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(RelectureSqliteIndexee)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchNetXi
