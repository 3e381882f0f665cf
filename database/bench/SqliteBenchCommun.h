// What the benchmarks that set a base file beside SQLite share: a private
// folder for the run, SQLite opened as durable as our commits, and the
// collation our tables' text keys compare by.
#pragma once

#include "foundation/GestionIcu.h"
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

// The comparison of our tables' text keys (the user's collation, ignoring
// case), as a collation of SQLite's: CollationUtilisateur(base) names it
// "UTILISATEUR" on that connection.
inline int ComparerCommeUtilisateur(void*, int ALongueurA, const void* A, int ALongueurB, const void* B) {
  return ComparerChainesUtilisateur(StringView(static_cast<const char16_t*>(A), size_t(ALongueurA) / 2),
                                    StringView(static_cast<const char16_t*>(B), size_t(ALongueurB) / 2),
                                    NORM_IGNORECASE);
}
inline void CollationUtilisateur(sqlite3* ABase) {
  VerifierSqlite(sqlite3_create_collation(ABase, "UTILISATEUR", SQLITE_UTF16, nullptr, &ComparerCommeUtilisateur),
                 ABase);
}

// A base in memory whose texts are held as the collation takes them
// (nothing converted per comparison), with the collation "UTILISATEUR".
inline sqlite3* OuvrirMemoireCollationUtilisateur() {
  sqlite3* base = nullptr;
  VerifierSqlite(sqlite3_open(":memory:", &base), base);
  VerifierSqlite(sqlite3_exec(base, "PRAGMA encoding='UTF-16le'", nullptr, nullptr, nullptr), base);
  CollationUtilisateur(base);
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
