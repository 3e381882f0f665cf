// One password change committed in the controller's base of 50,000 users,
// as the controller commits it (the record appended to the ".profils" file
// and flushed), beside SQLite updating one row (write-ahead log,
// synchronous=FULL) in the same run.  The new secrets are made beforehand
// on both sides: only the commit is measured.
#include "database/bench/SqliteBenchCommun.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "userbase/NetBaseUTI.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>

namespace QuorlinBenchMotDePasse {

using namespace Quorlin;
using namespace QuorlinBenchCommun;

constexpr int32_t cNbUtilisateurs = 50000;
constexpr size_t cNbSecrets = 64;

struct TJeuMotDePasse {
  TDossierBench Dossier{"motdepasse"};
  std::unique_ptr<BaseControleurEssai::TBaseControleurEssai> Base;
  std::vector<uint32_t> Numeros;
  std::vector<TypeSecretAuthentification> Secrets;

  TJeuMotDePasse() {
    Base = std::make_unique<BaseControleurEssai::TBaseControleurEssai>(Dossier.Chemin);
    Base->AjouterUtilisateurs(cNbUtilisateurs);
    // From now on each commit is appended, as in the running controller.
    Base.reset();
    Base = std::make_unique<BaseControleurEssai::TBaseControleurEssai>(Dossier.Chemin, true);
    Base->Gestion()->NetBaseUTI()->SetEcritureDirecte(true);
    TXiUtilisateur* utilisateurs = Base->Gestion()->BaseXiUTI()->Utilisateur();
    Numeros = utilisateurs->GetNumeros();
    TypeSecretAuthentification secret = utilisateurs->Get(Numeros.front()).SecretAuthentification;
    for (size_t i = 0; i < cNbSecrets; ++i) {
      secret.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(Format(u"Banc-Mot-De-Passe-%d!aB", {int64_t(i)})));
      Secrets.push_back(secret);
    }
  }
};

TJeuMotDePasse& JeuMotDePasse() {
  // Thread-local like the platform loop its base schedules tasks on, and made
  // after it: it goes first at exit, while that loop still exists.
  thread_local TJeuMotDePasse jeu;
  return jeu;
}

void BM_Controleur_ChangementMotDePasse(benchmark::State& AEtat) {
  TJeuMotDePasse& jeu = JeuMotDePasse();
  if (jeu.Numeros.size() != size_t(cNbUtilisateurs)) AEtat.SkipWithError("base incomplète");
  TBaseXiUTI* base = jeu.Base->Gestion()->BaseXiUTI();
  const String fichier = jeu.Base->Gestion()->GetNomFichier();
  size_t i = 0;
  for (auto _ : AEtat) {
    ++i;
    const uint32_t n = jeu.Numeros[(i * 7919) % jeu.Numeros.size()];
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u = base->Utilisateur()->Get(n);
    // The password's part of the secret; the login stays the user's.
    const TypeSecretAuthentification& nouveau = jeu.Secrets[i % cNbSecrets];
    u.SecretAuthentification.StatutMDP_ = nouveau.StatutMDP_;
    u.SecretAuthentification.EmpreinteMotDePasse_ = nouveau.EmpreinteMotDePasse_;
    u.SecretAuthentification.Alea_ = nouveau.Alea_;
    u.SecretAuthentification.DateModif_ = nouveau.DateModif_;
    u.SecretAuthentification.MotDePasseInitial_ = nouveau.MotDePasseInitial_;
    base->Utilisateur()->ModifierArticle(n, u);
    t->Valider();
  }
  AEtat.counters["octets"] = double(std::filesystem::file_size(U8(fichier)));
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_Controleur_ChangementMotDePasse)->Unit(benchmark::kMicrosecond);

void BM_SQLite_ChangementMotDePasse(benchmark::State& AEtat) {
  TJeuMotDePasse& jeu = JeuMotDePasse();
  const std::string nom = U8(jeu.Dossier.Nom("motdepasse.sqlite"));
  for (const char* suffixe : {"", "-wal", "-shm"}) std::remove((nom + suffixe).c_str());
  sqlite3* sqlite = OuvrirSqlite(nom, "WAL");
  VerifierSqlite(sqlite3_exec(sqlite,
                              "CREATE TABLE utilisateurs(ident INTEGER PRIMARY KEY, login TEXT UNIQUE, nom TEXT,"
                              " prenom TEXT, secret BLOB)",
                              nullptr, nullptr, nullptr),
                 sqlite);
  // The secret as its stored bytes would weigh: salt, fingerprint, dates.
  std::mt19937 alea(42);
  std::vector<std::vector<uint8_t>> secrets(cNbSecrets, std::vector<uint8_t>(96));
  for (auto& s : secrets)
    for (uint8_t& o : s) o = uint8_t(alea());
  VerifierSqlite(sqlite3_exec(sqlite, "BEGIN", nullptr, nullptr, nullptr), sqlite);
  sqlite3_stmt* insertion = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(sqlite, "INSERT INTO utilisateurs VALUES(?,?,?,?,?)", -1, &insertion, nullptr),
                 sqlite);
  for (int32_t i = 0; i < cNbUtilisateurs; ++i) {
    const std::string login = "login" + std::to_string(i), nom = "Nom de famille " + std::to_string(i);
    sqlite3_bind_int64(insertion, 1, i + 1);
    sqlite3_bind_text(insertion, 2, login.c_str(), int(login.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insertion, 3, nom.c_str(), int(nom.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insertion, 4, "Prénom", -1, SQLITE_STATIC);
    sqlite3_bind_blob(insertion, 5, secrets[0].data(), int(secrets[0].size()), SQLITE_STATIC);
    VerifierSqlite(sqlite3_step(insertion), sqlite);
    sqlite3_reset(insertion);
  }
  sqlite3_finalize(insertion);
  VerifierSqlite(sqlite3_exec(sqlite, "COMMIT", nullptr, nullptr, nullptr), sqlite);
  sqlite3_stmt* miseAJour = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(sqlite, "UPDATE utilisateurs SET secret=? WHERE ident=?", -1, &miseAJour, nullptr),
                 sqlite);
  size_t i = 0;
  for (auto _ : AEtat) {
    ++i;
    const std::vector<uint8_t>& s = secrets[i % cNbSecrets];
    sqlite3_bind_blob(miseAJour, 1, s.data(), int(s.size()), SQLITE_STATIC);
    sqlite3_bind_int64(miseAJour, 2, int64_t(1 + (i * 7919) % cNbUtilisateurs));
    VerifierSqlite(sqlite3_step(miseAJour), sqlite);
    sqlite3_reset(miseAJour);
    if (sqlite3_changes(sqlite) != 1) AEtat.SkipWithError("ligne absente");
  }
  sqlite3_finalize(miseAJour);
  sqlite3_close(sqlite);
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_SQLite_ChangementMotDePasse)->Unit(benchmark::kMicrosecond);

} // namespace QuorlinBenchMotDePasse
