// Commits and reads of the single-file store beside SQLite doing the same
// work durably (WAL, synchronous=FULL, one transaction per commit).
#include "database/store/MonoFichierTransactionnel.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

fs::path NouveauDossier(const char* ANom) {
  fs::path d = fs::temp_directory_path() / (std::string("quorlin-bench-") + ANom + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

constexpr int NbCles = 16;

void Mft_Commit(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const fs::path d = NouveauDossier("mft");
  {
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", Utf8VersChaine((d / "b.bee").string()), 0);
    TBytes valeur(taille, 0x42);
    int i = 0;
    for (auto _ : AEtat) {
      valeur[0] = static_cast<uint8_t>(i);
      m.InterdireEcriture(true);
      m.EcrireValeur<TBytes>(u"/cles/" + IntToStr(i++ % NbCles), valeur, false);
      m.Commit();
      m.AutoriserEcriture();
    }
    AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(taille));
  }
  fs::remove_all(d);
}

void Mft_Lecture(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const fs::path d = NouveauDossier("mftl");
  {
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", Utf8VersChaine((d / "b.bee").string()), 0);
    m.InterdireEcriture(true);
    for (int i = 0; i < NbCles; ++i) m.EcrireValeur<TBytes>(u"/cles/" + IntToStr(i), TBytes(taille, uint8_t(i)), false);
    m.Commit();
    m.AutoriserEcriture();
    while (!m.DeltasPersistes()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int i = 0;
    for (auto _ : AEtat) {
      m.InterdireEcriture(true);
      // Without the value cache: each read goes to the blocks.
      benchmark::DoNotOptimize(m.LireValeur<TBytes>(u"/cles/" + IntToStr(i++ % NbCles), false));
      m.AutoriserEcriture();
    }
    AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(taille));
  }
  fs::remove_all(d);
}

sqlite3* OuvrirSqlite(const fs::path& ADossier) {
  sqlite3* db = nullptr;
  sqlite3_open((ADossier / "b.sqlite").string().c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE IF NOT EXISTS kv (cle TEXT PRIMARY KEY, valeur BLOB NOT NULL);",
               nullptr, nullptr, nullptr);
  return db;
}

void Sqlite_Commit(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const fs::path d = NouveauDossier("sqlite");
  sqlite3* db = OuvrirSqlite(d);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES (?, ?)", -1, &ins, nullptr);
  std::string valeur(taille, 'B');
  int i = 0;
  for (auto _ : AEtat) {
    valeur[0] = static_cast<char>(i);
    const std::string cle = "/cles/" + std::to_string(i++ % NbCles);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_text(ins, 1, cle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 2, valeur.data(), static_cast<int>(taille), SQLITE_STATIC);
    sqlite3_step(ins);
    sqlite3_reset(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(taille));
  sqlite3_finalize(ins);
  sqlite3_close(db);
  fs::remove_all(d);
}

void Sqlite_Lecture(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const fs::path d = NouveauDossier("sqlitel");
  sqlite3* db = OuvrirSqlite(d);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES (?, ?)", -1, &ins, nullptr);
  std::string valeur(taille, 'B');
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < NbCles; ++i) {
    const std::string cle = "/cles/" + std::to_string(i);
    sqlite3_bind_text(ins, 1, cle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 2, valeur.data(), static_cast<int>(taille), SQLITE_STATIC);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(ins);
  sqlite3_stmt* sel = nullptr;
  sqlite3_prepare_v2(db, "SELECT valeur FROM kv WHERE cle = ?", -1, &sel, nullptr);
  int i = 0;
  for (auto _ : AEtat) {
    const std::string cle = "/cles/" + std::to_string(i++ % NbCles);
    sqlite3_bind_text(sel, 1, cle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(sel);
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(sel, 0));
    TBytes copie(p, p + sqlite3_column_bytes(sel, 0));
    benchmark::DoNotOptimize(copie);
    sqlite3_reset(sel);
  }
  AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * int64_t(taille));
  sqlite3_finalize(sel);
  sqlite3_close(db);
  fs::remove_all(d);
}

} // namespace

BENCHMARK(Mft_Commit)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Sqlite_Commit)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Mft_Lecture)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sqlite_Lecture)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
