// What the benchmarks that set a base file beside SQLite share: a private
// folder for the run and SQLite opened as durable as our commits.
#pragma once

#include "foundation/Path.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace QuorlinBenchCommun {

using namespace Quorlin;

// A folder of its own for the run, removed at the end.
struct TDossierBench {
  std::filesystem::path Chemin;
  explicit TDossierBench(const char* ANom)
      : Chemin(std::filesystem::temp_directory_path() /
               (std::string("quorlin-bench-") + ANom + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(Chemin);
  }
  ~TDossierBench() {
    std::error_code ec;
    std::filesystem::remove_all(Chemin, ec);
  }
  String Nom(const char* ANom) const { return U((Chemin / ANom).string()); }
};

inline void VerifierSqlite(int ACode, sqlite3* ABase) {
  if (ACode != SQLITE_OK && ACode != SQLITE_DONE && ACode != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(ABase));
}

// synchronous=FULL, and the journal mode given (SQLite's default without).
inline sqlite3* OuvrirSqlite(const std::string& ANom, const char* AModeJournal = nullptr) {
  sqlite3* base = nullptr;
  VerifierSqlite(sqlite3_open(ANom.c_str(), &base), base);
  VerifierSqlite(sqlite3_exec(base, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), base);
  if (AModeJournal)
    VerifierSqlite(
        sqlite3_exec(base, (std::string("PRAGMA journal_mode=") + AModeJournal).c_str(), nullptr, nullptr, nullptr),
        base);
  return base;
}

inline String TexteColonne(sqlite3_stmt* ALecture, int AColonne) {
  return U(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(ALecture, AColonne)),
                            size_t(sqlite3_column_bytes(ALecture, AColonne))));
}

inline TBytes OctetsColonne(sqlite3_stmt* ALecture, int AColonne) {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(ALecture, AColonne));
  return TBytes(p, p + sqlite3_column_bytes(ALecture, AColonne));
}

} // namespace QuorlinBenchCommun
