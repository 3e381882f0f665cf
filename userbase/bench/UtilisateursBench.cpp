// Look-ups of the user table by login and by name over 50,000 users beside
// SQLite in memory with the same indexes.  Both sides do the same work
// around the index: the login's digest is computed from the login, and the
// found user's scrambled login compared with the one given; names compare
// with the same locale collation (registered with SQLite).  The look-up by
// the login's digest alone shows the indexes without the work around them.
#include "tests/support/DureesBanc.h"
#include "userbase/TableUTI_Utilisateur.h"

#include "database/bench/SqliteBenchCommun.h"
#include "foundation/GestionIcu.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace QuorlinBenchUtilisateurs {

using namespace Quorlin;

// Fewer when the test command runs each benchmark once.
const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 2000);

struct TypeIdentite {
  String Nom, Prenom, Login;
};

TypeIdentite Identite(int32_t AIndice) {
  const int64_t melange = (int64_t(AIndice) * 7919) % 1000003;
  return {u"Nom" + IntToStr(melange) + u"é", u"Prénom" + IntToStr(AIndice), u"login." + IntToStr(melange)};
}

const std::vector<TypeIdentite>& Identites() {
  static const std::vector<TypeIdentite> identites = [] {
    std::vector<TypeIdentite> v;
    for (int32_t i = 0; i < cNbUtilisateurs; ++i) v.push_back(Identite(i));
    return v;
  }();
  return identites;
}

// The logins asked, scrambled beforehand as callers hold them.
const std::vector<TypeLoginOffusque>& LoginsDemandes() {
  static const std::vector<TypeLoginOffusque> logins = [] {
    std::vector<TypeLoginOffusque> v;
    for (const auto& i : Identites()) v.push_back(TypeLoginOffusque::Create(i.Login));
    return v;
  }();
  return logins;
}

const std::vector<TBytes>& EmpreintesDemandees() {
  static const std::vector<TBytes> empreintes = [] {
    std::vector<TBytes> v;
    for (const auto& i : Identites()) v.push_back(CalculerEmpreinteEmpreinteLogin(i.Login));
    return v;
  }();
  return empreintes;
}

// --- the user table ----------------------------------------------------------------------------

struct TCoteXi {
  std::unique_ptr<TXiPaysBU> Pays{Nouveau<TXiPaysBU>()};
  std::unique_ptr<TXiRegionBU> Regions{Nouveau<TXiRegionBU>()};
  std::unique_ptr<TXiVilleBU> Villes{Nouveau<TXiVilleBU>()};
  std::unique_ptr<TXiUtilisateur> Table{Nouveau<TXiUtilisateur>(Pays.get(), Regions.get(), Villes.get())};

  TCoteXi() {
    for (const auto& i : Identites()) {
      TypeUtilisateur u;
      Table->InitialiserNouvelArticle(&u);
      u.Nom = i.Nom;
      u.Prenom = i.Prenom;
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(i.Login));
      Table->CreerArticle(u);
    }
  }
  uint32_t ParLogin(const TypeLoginOffusque& ALogin) { return Table->NumeroParLogin(ALogin); }
  uint32_t ParEmpreinte(const TBytes& AEmpreinte) { return Table->NumeroParEmpreinteLogin(AEmpreinte); }
  uint32_t ParNomPrenom(const String& ANom, const String& APrenom) { return Table->NumeroParNomPrenom(ANom, APrenom); }
};

// --- SQLite ------------------------------------------------------------------------------------

class TCoteSqlite {
public:
  TCoteSqlite() {
    sqlite3_open(":memory:", &FDb);
    sqlite3_create_collation16(FDb, u"QL", SQLITE_UTF16, nullptr, &QuorlinBenchCommun::ComparerCommeUtilisateur);
    sqlite3_exec(FDb,
                 "CREATE TABLE u (id INTEGER PRIMARY KEY, nom TEXT COLLATE QL, prenom TEXT COLLATE QL,"
                 " login BLOB, mode INTEGER, empreinte BLOB);"
                 "CREATE UNIQUE INDEX u_empreinte ON u (empreinte);"
                 "CREATE UNIQUE INDEX u_nom ON u (nom, prenom);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* inserer = Preparer("INSERT INTO u (nom, prenom, login, empreinte) VALUES (?, ?, ?, ?)");
    sqlite3_exec(FDb, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& i : Identites()) {
      const TypeLoginOffusque login = TypeLoginOffusque::Create(i.Login);
      const TBytes empreinte = CalculerEmpreinteEmpreinteLogin(i.Login);
      sqlite3_bind_text16(inserer, 1, i.Nom.data(), int(i.Nom.size() * 2), SQLITE_STATIC);
      sqlite3_bind_text16(inserer, 2, i.Prenom.data(), int(i.Prenom.size() * 2), SQLITE_STATIC);
      sqlite3_bind_blob(inserer, 3, login.ValeurOffusquee.data(), int(login.ValeurOffusquee.size()), SQLITE_STATIC);
      sqlite3_bind_blob(inserer, 4, empreinte.data(), int(empreinte.size()), SQLITE_STATIC);
      sqlite3_step(inserer);
      sqlite3_reset(inserer);
    }
    sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(inserer);
    FParEmpreinte = Preparer("SELECT id, login FROM u WHERE empreinte = ?");
    FParNom = Preparer("SELECT id FROM u WHERE nom = ? AND prenom = ?");
  }
  ~TCoteSqlite() {
    sqlite3_finalize(FParEmpreinte);
    sqlite3_finalize(FParNom);
    sqlite3_close(FDb);
  }

  // The table's look-up: the digest of the login, the row, then the login
  // compared.
  uint32_t ParLogin(const TypeLoginOffusque& ALogin) {
    TypeSecretAuthentification brouillon;
    brouillon.AffecterLogin(ALogin);
    const TBytes& empreinte = brouillon.EmpreinteEmpreinteLogin;
    sqlite3_bind_blob(FParEmpreinte, 1, empreinte.data(), int(empreinte.size()), SQLITE_STATIC);
    uint32_t id = 0;
    if (sqlite3_step(FParEmpreinte) == SQLITE_ROW) {
      TypeLoginOffusque trouve;
      const auto* octets = static_cast<const uint8_t*>(sqlite3_column_blob(FParEmpreinte, 1));
      trouve.ValeurOffusquee.assign(octets, octets + sqlite3_column_bytes(FParEmpreinte, 1));
      trouve.ModeComparaison = ALogin.ModeComparaison;
      if (trouve.MemeValeurQue(ALogin)) id = uint32_t(sqlite3_column_int64(FParEmpreinte, 0));
    }
    sqlite3_reset(FParEmpreinte);
    return id;
  }
  // The index alone: the digest given.
  uint32_t ParEmpreinte(const TBytes& AEmpreinte) {
    sqlite3_bind_blob(FParEmpreinte, 1, AEmpreinte.data(), int(AEmpreinte.size()), SQLITE_STATIC);
    const uint32_t id =
        sqlite3_step(FParEmpreinte) == SQLITE_ROW ? uint32_t(sqlite3_column_int64(FParEmpreinte, 0)) : 0;
    sqlite3_reset(FParEmpreinte);
    return id;
  }
  uint32_t ParNomPrenom(const String& ANom, const String& APrenom) {
    sqlite3_bind_text16(FParNom, 1, ANom.data(), int(ANom.size() * 2), SQLITE_STATIC);
    sqlite3_bind_text16(FParNom, 2, APrenom.data(), int(APrenom.size() * 2), SQLITE_STATIC);
    const uint32_t id = sqlite3_step(FParNom) == SQLITE_ROW ? uint32_t(sqlite3_column_int64(FParNom, 0)) : 0;
    sqlite3_reset(FParNom);
    return id;
  }

private:
  sqlite3_stmt* Preparer(const char* ASql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(FDb, ASql, -1, &s, nullptr);
    return s;
  }
  sqlite3* FDb = nullptr;
  sqlite3_stmt* FParEmpreinte = nullptr;
  sqlite3_stmt* FParNom = nullptr;
};

template <class TCote> TCote& Cote() {
  static TCote cote;
  return cote;
}

// --- the work ----------------------------------------------------------------------------------

template <class TCote> void ParLogin(benchmark::State& AEtat) {
  TCote& cote = Cote<TCote>();
  const auto& logins = LoginsDemandes();
  size_t i = 0;
  for (auto _ : AEtat) {
    const uint32_t n = cote.ParLogin(logins[i]);
    if (n == 0) AEtat.SkipWithError("login introuvable");
    benchmark::DoNotOptimize(n);
    i = (i + 7919) % logins.size();
  }
}

template <class TCote> void ParEmpreinte(benchmark::State& AEtat) {
  TCote& cote = Cote<TCote>();
  const auto& empreintes = EmpreintesDemandees();
  size_t i = 0;
  for (auto _ : AEtat) {
    const uint32_t n = cote.ParEmpreinte(empreintes[i]);
    if (n == 0) AEtat.SkipWithError("empreinte introuvable");
    benchmark::DoNotOptimize(n);
    i = (i + 7919) % empreintes.size();
  }
}

template <class TCote> void ParNomPrenom(benchmark::State& AEtat) {
  TCote& cote = Cote<TCote>();
  const auto& identites = Identites();
  size_t i = 0;
  for (auto _ : AEtat) {
    const uint32_t n = cote.ParNomPrenom(identites[i].Nom, identites[i].Prenom);
    if (n == 0) AEtat.SkipWithError("nom introuvable");
    benchmark::DoNotOptimize(n);
    i = (i + 7919) % identites.size();
  }
}

BENCHMARK(ParLogin<TCoteXi>)->Name("NumeroParLogin/TableUtilisateurs");
BENCHMARK(ParLogin<TCoteSqlite>)->Name("NumeroParLogin/SQLite");
BENCHMARK(ParEmpreinte<TCoteXi>)->Name("NumeroParEmpreinteLogin/TableUtilisateurs");
BENCHMARK(ParEmpreinte<TCoteSqlite>)->Name("NumeroParEmpreinteLogin/SQLite");
BENCHMARK(ParNomPrenom<TCoteXi>)->Name("NumeroParNomPrenom/TableUtilisateurs");
BENCHMARK(ParNomPrenom<TCoteSqlite>)->Name("NumeroParNomPrenom/SQLite");

} // namespace QuorlinBenchUtilisateurs
