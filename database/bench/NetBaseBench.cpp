// A whole base file of 50,000 user-like articles (about 300 bytes each, the
// address and the password enciphered): written (image built, written to a
// temporary file, flushed, renamed) and read back into a fresh base with its
// login index; beside it SQLite in a file database with synchronous=FULL
// bulk-loading the same rows in one transaction, and reading them all back
// into the same login index, unique under the same collation.
//
// Then the latency of committing one changed article in a server base of
// 50,000 articles, its commits appended as command records or the whole
// base written anew, beside SQLite (synchronous=FULL, write-ahead log and
// rollback journal) updating one row of a 50,000-row table.
#include "tests/support/DureesBanc.h"
#include "database/bench/SqliteBenchCommun.h"
#include "database/tests/BaseElevesEssai.h"

#include "foundation/Path.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace QuorlinBenchNetBase {

using namespace Quorlin;
using namespace EssaiComptes;

// Fewer when the test command runs each benchmark once.
const int32_t cNbComptes = QuorlinTest::QuantiteBanc(50000, 2000);

using namespace QuorlinBenchCommun;

// The accounts, built once: the base in memory and the rows SQLite stores.
struct TJeu {
  TDossierBench Dossier{"netbase"};
  std::unique_ptr<TBaseComptesOuverte> Base;
  String NomBase = Dossier.Nom("comptes.bee");

  TJeu() {
    TNetBaseComptes::ComptesChiffres = false;
    Base = std::make_unique<TBaseComptesOuverte>();
    Base->Base->CreerBase(NomBase, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    const uint32_t groupes[] = {Base->AjouterGroupe(u"Professeurs"), Base->AjouterGroupe(u"Élèves"),
                                Base->AjouterGroupe(u"Vie scolaire")};
    for (int32_t i = 0; i < cNbComptes; ++i) Base->AjouterCompte(i, groupes[i % 3]);
    Base->Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  }
};

TJeu& Jeu() {
  static TJeu jeu;
  return jeu;
}

void BM_NetBase_EcritureEntiere(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) jeu.Base->Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  AEtat.counters["octets"] = double(jeu.Base->Fichier()->GetTaille());
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbComptes);
}
BENCHMARK(BM_NetBase_EcritureEntiere)->Unit(benchmark::kMillisecond);

void BM_NetBase_Relecture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  jeu.Base->Base->FermerBase();
  for (auto _ : AEtat) {
    TBaseComptesOuverte b;
    b.Base->LireBaseDepuisFichiers(jeu.NomBase, {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, 0, 0, 0, false,
                                   nullptr, nullptr);
    if (b.Tables()->Comptes->NbArticles() != cNbComptes) AEtat.SkipWithError("base incomplète");
  }
  jeu.Base->Base->LireBaseDepuisFichiers(jeu.NomBase, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbComptes);
}
BENCHMARK(BM_NetBase_Relecture)->Unit(benchmark::kMillisecond);

// --- SQLite, the same rows ---------------------------------------------------------------------

// The accounts bulk-loaded in one transaction into a new SQLite file.
void ChargerSqlite(TTableComptes* AComptes, const std::vector<uint32_t>& ANumeros, const std::string& ANom) {
  std::remove(ANom.c_str());
  sqlite3* base = OuvrirSqlite(ANom);
  VerifierSqlite(sqlite3_exec(base,
                              "CREATE TABLE comptes(ident INTEGER PRIMARY KEY, login TEXT UNIQUE, nom TEXT, prenom TEXT,"
                              " groupe INTEGER, email BLOB, motdepasse BLOB, profil INTEGER, creation REAL, commentaire TEXT)",
                              nullptr, nullptr, nullptr),
                 base);
  VerifierSqlite(sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr), base);
  sqlite3_stmt* insertion = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(base, "INSERT INTO comptes VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &insertion, nullptr), base);
  for (uint32_t n : ANumeros) {
    const TypeCompte& c = AComptes->Donnees(n);
    const std::string login = U8(c.Login), nomc = U8(c.Nom), prenom = U8(c.Prenom), commentaire = U8(c.Commentaire);
    sqlite3_bind_int64(insertion, 1, c.Ident);
    sqlite3_bind_text(insertion, 2, login.c_str(), int(login.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insertion, 3, nomc.c_str(), int(nomc.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insertion, 4, prenom.c_str(), int(prenom.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insertion, 5, c.Groupe);
    sqlite3_bind_blob(insertion, 6, c.Email.FValeurChiffree.data(), int(c.Email.FValeurChiffree.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insertion, 7, c.MotDePasse.FValeurChiffree.data(), int(c.MotDePasse.FValeurChiffree.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(insertion, 8, c.Profil);
    sqlite3_bind_double(insertion, 9, c.DateCreation);
    sqlite3_bind_text(insertion, 10, commentaire.c_str(), int(commentaire.size()), SQLITE_TRANSIENT);
    VerifierSqlite(sqlite3_step(insertion), base);
    sqlite3_reset(insertion);
  }
  sqlite3_finalize(insertion);
  VerifierSqlite(sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr), base);
  sqlite3_close(base);
}

void BM_SQLite_ChargementEnBloc(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  TTableComptes* comptes = jeu.Base->Tables()->Comptes;
  const std::vector<uint32_t> numeros = comptes->GetNumeros();
  const std::string nom = U8(jeu.Dossier.Nom("comptes.sqlite"));
  for (auto _ : AEtat) ChargerSqlite(comptes, numeros, nom);
  AEtat.counters["octets"] = double(std::filesystem::file_size(nom));
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbComptes);
}
BENCHMARK(BM_SQLite_ChargementEnBloc)->Unit(benchmark::kMillisecond);

void BM_SQLite_Relecture(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  // A file of its own, loaded once: the run never depends on the load's.
  const std::string nom = U8(jeu.Dossier.Nom("comptes-relecture.sqlite"));
  if (!std::filesystem::exists(nom)) {
    TTableComptes* comptes = jeu.Base->Tables()->Comptes;
    ChargerSqlite(comptes, comptes->GetNumeros(), nom);
  }
  for (auto _ : AEtat) {
    sqlite3* base = OuvrirSqlite(nom);
    sqlite3_stmt* lecture = nullptr;
    VerifierSqlite(sqlite3_prepare_v2(base, "SELECT * FROM comptes", -1, &lecture, nullptr), base);
    // The login index our table builds as it reads: unique under the
    // collation it compares by, kept in memory.
    sqlite3* index = OuvrirMemoireCollationUtilisateur();
    VerifierSqlite(sqlite3_exec(index,
                                "CREATE TABLE par_login(login TEXT PRIMARY KEY COLLATE UTILISATEUR, numero INTEGER)"
                                " WITHOUT ROWID; BEGIN",
                                nullptr, nullptr, nullptr),
                   index);
    sqlite3_stmt* insertion = nullptr;
    VerifierSqlite(sqlite3_prepare_v2(index, "INSERT INTO par_login VALUES(?,?)", -1, &insertion, nullptr), index);
    std::vector<TypeCompte> lus;
    lus.reserve(cNbComptes);
    auto texte = [&](int AColonne) { return TexteColonne(lecture, AColonne); };
    auto octets = [&](int AColonne) { return OctetsColonne(lecture, AColonne); };
    while (sqlite3_step(lecture) == SQLITE_ROW) {
      TypeCompte c;
      c.Ident = uint32_t(sqlite3_column_int64(lecture, 0));
      c.Login = texte(1);
      c.Nom = texte(2);
      c.Prenom = texte(3);
      c.Groupe = uint32_t(sqlite3_column_int64(lecture, 4));
      c.Email.FValeurChiffree = octets(5);
      c.MotDePasse.FValeurChiffree = octets(6);
      c.Profil = sqlite3_column_int(lecture, 7);
      c.DateCreation = sqlite3_column_double(lecture, 8);
      c.Commentaire = texte(9);
      sqlite3_bind_text16(insertion, 1, c.Login.data(), int(c.Login.size() * 2), SQLITE_STATIC);
      sqlite3_bind_int64(insertion, 2, int64_t(lus.size()));
      VerifierSqlite(sqlite3_step(insertion), index);
      sqlite3_reset(insertion);
      lus.push_back(std::move(c));
    }
    sqlite3_finalize(insertion);
    VerifierSqlite(sqlite3_exec(index, "COMMIT", nullptr, nullptr, nullptr), index);
    sqlite3_close(index);
    sqlite3_finalize(lecture);
    sqlite3_close(base);
    if (lus.size() != size_t(cNbComptes)) AEtat.SkipWithError("lignes manquantes");
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbComptes);
}
BENCHMARK(BM_SQLite_Relecture)->Unit(benchmark::kMillisecond);

// --- committing one change ----------------------------------------------------------------------

using namespace EssaiEleves;

// The pupils, built once into a base file and into the rows SQLite stores.
struct TJeuEleves {
  TDossierBench Dossier{"netbase"};
  String NomBase = Dossier.Nom("eleves.bee");
  std::vector<TypeEleve> Eleves;

  TJeuEleves() {
    TBaseElevesOuverte b;
    b.Base->CreerBase(NomBase, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    for (int32_t i = 0; i < cNbComptes; ++i)
      b.Ajouter(Format(u"Nom de famille numéro %d", {i}), Format(u"%dA", {6 + i % 4}), i % 20);
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    for (uint32_t n : b.Eleves()->GetNumeros()) Eleves.push_back(b.Eleves()->Donnees(n));
  }
};

TJeuEleves& JeuEleves() {
  static TJeuEleves jeu;
  return jeu;
}

// One transaction changing one article, committed through the base's
// writer: appended command records (false) or the whole base (true).
void BM_NetBaseTrans_ValidationUnArticle(benchmark::State& AEtat, bool ABaseEntiere) {
  TJeuEleves& jeu = JeuEleves();
  const String nom = jeu.Dossier.Nom(ABaseEntiere ? "entiere.bee" : "ajout.bee");
  std::filesystem::copy_file(U8(jeu.NomBase), U8(nom), std::filesystem::copy_options::overwrite_existing);
  {
    TBaseElevesSurDisque b(nom, false, ABaseEntiere);
    const std::vector<uint32_t> numeros = b.Base.Eleves()->GetNumeros();
    if (numeros.size() != size_t(cNbComptes)) AEtat.SkipWithError("base incomplète");
    int32_t i = 0;
    for (auto _ : AEtat) {
      ++i;
      b.Valider([&] {
        const uint32_t n = numeros[size_t(i) % numeros.size()];
        TypeEleve e = b.Base.Eleves()->Lire(n);
        e.Note = i;
        b.Base.Eleves()->ModifierArticle(n, e);
      });
    }
    AEtat.counters["octets"] = double(std::filesystem::file_size(U8(nom)));
  }
  std::filesystem::remove(U8(nom));
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK_CAPTURE(BM_NetBaseTrans_ValidationUnArticle, CommandesAjoutees, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NetBaseTrans_ValidationUnArticle, BaseEntiere, true)->Unit(benchmark::kMicrosecond);

// One row updated in its own transaction, in the journal mode given.
void BM_SQLite_MiseAJourUneLigne(benchmark::State& AEtat, const char* AModeJournal) {
  TJeuEleves& jeu = JeuEleves();
  const std::string nom = U8(jeu.Dossier.Nom("eleves.sqlite"));
  for (const char* suffixe : {"", "-wal", "-shm", "-journal"}) std::remove((nom + suffixe).c_str());
  sqlite3* base = OuvrirSqlite(nom);
  VerifierSqlite(sqlite3_exec(base, (std::string("PRAGMA journal_mode=") + AModeJournal).c_str(), nullptr, nullptr, nullptr),
           base);
  VerifierSqlite(sqlite3_exec(base, "CREATE TABLE eleves(ident INTEGER PRIMARY KEY, nom TEXT, classe TEXT, note INTEGER)",
                        nullptr, nullptr, nullptr),
           base);
  VerifierSqlite(sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr), base);
  sqlite3_stmt* insertion = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(base, "INSERT INTO eleves VALUES(?,?,?,?)", -1, &insertion, nullptr), base);
  for (const TypeEleve& e : jeu.Eleves) {
    const std::string nomEleve = U8(e.Nom), classe = U8(e.Classe);
    sqlite3_bind_int64(insertion, 1, e.Ident);
    sqlite3_bind_text(insertion, 2, nomEleve.c_str(), int(nomEleve.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insertion, 3, classe.c_str(), int(classe.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insertion, 4, e.Note);
    VerifierSqlite(sqlite3_step(insertion), base);
    sqlite3_reset(insertion);
  }
  sqlite3_finalize(insertion);
  VerifierSqlite(sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr), base);

  sqlite3_stmt* miseAJour = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(base, "UPDATE eleves SET note=? WHERE ident=?", -1, &miseAJour, nullptr), base);
  int32_t i = 0;
  for (auto _ : AEtat) {
    ++i;
    sqlite3_bind_int(miseAJour, 1, i);
    sqlite3_bind_int64(miseAJour, 2, jeu.Eleves[size_t(i) % jeu.Eleves.size()].Ident);
    VerifierSqlite(sqlite3_step(miseAJour), base);
    sqlite3_reset(miseAJour);
    if (sqlite3_changes(base) != 1) AEtat.SkipWithError("ligne absente");
  }
  sqlite3_finalize(miseAJour);
  sqlite3_close(base);
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK_CAPTURE(BM_SQLite_MiseAJourUneLigne, JournalWAL, "WAL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SQLite_MiseAJourUneLigne, JournalRollback, "DELETE")->Unit(benchmark::kMicrosecond);

} // namespace QuorlinBenchNetBase
