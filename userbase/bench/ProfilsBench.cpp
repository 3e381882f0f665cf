// The controller's user base of 50,000 users in its ".profils" file beside
// SQLite holding the same users:
// - one changed user committed, appended to the file and flushed (fsync),
//   beside a one-row update in SQLite (write-ahead log, synchronous=FULL);
// - the whole file written (image, temporary file, flush, rename) and read
//   back into a fresh base, beside SQLite bulk-loading the rows in one
//   transaction (synchronous=FULL), reading them all back, and reading them
//   back into a base in memory with the user table's indexes.
#include "tests/support/DureesBanc.h"
#include "database/bench/SqliteBenchCommun.h"
#include "foundation/Path.h"
#include "userbase/tests/ProfilsEssai.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace QuorlinBenchProfils {

using namespace Quorlin;
using namespace EssaiBaseXiUTI;

// Fewer when the test command runs each benchmark once.
const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 2000);

using namespace QuorlinBenchCommun;

// A user as a school's base holds one: names, login, an enciphered address
// and e-mail, a city.
struct TJeuProfils {
  TDossierBench Dossier{"profils"};
  String NomBase = Dossier.Nom("utilisateurs.profils");
  std::unique_ptr<TBaseProfilsOuverte> Base = std::make_unique<TBaseProfilsOuverte>();

  TJeuProfils() {
    Base->Creer(NomBase);
    TBaseXiUTI* B = Base->Base();
    TRef<IFournisseurChiffreurs> f = B->GetFournisseurChiffreurs();
    TypeVilleBU ville;
    B->VilleBU()->InitialiserNouvelArticle(&ville);
    ville.Nom = u"Liège";
    const uint32_t nVille = B->VilleBU()->CreerArticle(ville);
    for (int32_t i = 0; i < cNbUtilisateurs; ++i) {
      TypeUtilisateur u;
      B->Utilisateur()->InitialiserNouvelArticle(&u);
      u.Nom = Format(u"Nom de famille %d", {i});
      u.Prenom = u"Prénom";
      u.Civilite = u"M.";
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant};
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(Format(u"login%d", {i})));
      u.Adresse1 = TypeChaineChiffree::CreateAvecFournisseur(Format(u"%d rue des Écoles", {i}), f.Get());
      u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(Format(u"prof%d@ecole.be", {i}), f.Get());
      u.NumeroVille = nVille;
      B->Utilisateur()->CreerArticle(u);
    }
    Base->Enregistrer();
  }
};

TJeuProfils& JeuProfils() {
  static TJeuProfils jeu;
  return jeu;
}

void BM_Profils_ValidationUnUtilisateur(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const String nom = jeu.Dossier.Nom("ajout.profils");
  std::filesystem::copy_file(U8(jeu.NomBase), U8(nom), std::filesystem::copy_options::overwrite_existing);
  {
    TProfilsSurDisque b(nom, false);
    TBaseXiUTI* B = b.Ouverte.Base();
    const std::vector<uint32_t> numeros = B->Utilisateur()->GetNumeros();
    if (numeros.size() != size_t(cNbUtilisateurs)) AEtat.SkipWithError("base incomplète");
    int32_t i = 0;
    for (auto _ : AEtat) {
      ++i;
      b.Valider([&] {
        const uint32_t n = numeros[size_t(i) % numeros.size()];
        TypeUtilisateur u = B->Utilisateur()->Get(n);
        u.Prenom = IntToStr(i);
        B->Utilisateur()->ModifierArticle(n, &u);
      });
    }
    AEtat.counters["octets"] = double(std::filesystem::file_size(U8(nom)));
  }
  std::filesystem::remove(U8(nom));
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_Profils_ValidationUnUtilisateur)->Unit(benchmark::kMicrosecond);

void BM_Profils_EcritureEntiere(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  for (auto _ : AEtat) jeu.Base->Enregistrer();
  AEtat.counters["octets"] = double(std::filesystem::file_size(U8(jeu.NomBase)));
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_Profils_EcritureEntiere)->Unit(benchmark::kMillisecond);

void BM_Profils_Relecture(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const String nom = jeu.Dossier.Nom("relecture.profils");
  std::filesystem::copy_file(U8(jeu.NomBase), U8(nom), std::filesystem::copy_options::overwrite_existing);
  for (auto _ : AEtat) {
    TBaseProfilsOuverte b;
    b.Net->LireBaseDepuisFichiers(nom, {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, 0, 0, 0, false, nullptr,
                                  nullptr);
    if (b.Base()->Utilisateur()->NbArticles() != cNbUtilisateurs) AEtat.SkipWithError("base incomplète");
  }
  AEtat.counters["octets"] = double(std::filesystem::file_size(U8(nom)));
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_Profils_Relecture)->Unit(benchmark::kMillisecond);

// --- SQLite, the same users ----------------------------------------------------------------------

// A user's login, names, functions and enciphered address and e-mail, bound
// to the seven columns from APremiere on; the texts live in ATextes.
void LierChampsUtilisateur(sqlite3_stmt* AInsertion, int APremiere, const TypeUtilisateur& AUtilisateur,
                           std::array<std::string, 4>& ATextes) {
  ATextes = {U8(AUtilisateur.SecretAuthentification.Login.GetEnClair()), U8(AUtilisateur.Nom),
             U8(AUtilisateur.Prenom), U8(AUtilisateur.Civilite)};
  for (int i = 0; i < 4; ++i)
    sqlite3_bind_text(AInsertion, APremiere + i, ATextes[size_t(i)].c_str(), int(ATextes[size_t(i)].size()),
                      SQLITE_TRANSIENT);
  sqlite3_bind_int(AInsertion, APremiere + 4, 9);
  sqlite3_bind_blob(AInsertion, APremiere + 5, AUtilisateur.Adresse1.FValeurChiffree.data(),
                    int(AUtilisateur.Adresse1.FValeurChiffree.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(AInsertion, APremiere + 6, AUtilisateur.Email.FValeurChiffree.data(),
                    int(AUtilisateur.Email.FValeurChiffree.size()), SQLITE_TRANSIENT);
}

// The users as rows: the enciphered values as their bytes.
void ChargerSqlite(sqlite3* ABase, TBaseXiUTI* B) {
  VerifierSqlite(sqlite3_exec(ABase,
                              "CREATE TABLE utilisateurs(ident INTEGER PRIMARY KEY, login TEXT UNIQUE, nom TEXT,"
                              " prenom TEXT, civilite TEXT, fonctions INTEGER, adresse BLOB, email BLOB, ville INTEGER)",
                              nullptr, nullptr, nullptr),
                 ABase);
  VerifierSqlite(sqlite3_exec(ABase, "BEGIN", nullptr, nullptr, nullptr), ABase);
  sqlite3_stmt* insertion = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(ABase, "INSERT INTO utilisateurs VALUES(?,?,?,?,?,?,?,?,?)", -1, &insertion,
                                    nullptr),
                 ABase);
  std::array<std::string, 4> textes;
  for (uint32_t n : B->Utilisateur()->GetNumeros()) {
    const TypeUtilisateur& u = B->Utilisateur()->Donnees(n);
    sqlite3_bind_int64(insertion, 1, u.Ident);
    LierChampsUtilisateur(insertion, 2, u, textes);
    sqlite3_bind_int64(insertion, 9, u.NumeroVille);
    VerifierSqlite(sqlite3_step(insertion), ABase);
    sqlite3_reset(insertion);
  }
  sqlite3_finalize(insertion);
  VerifierSqlite(sqlite3_exec(ABase, "COMMIT", nullptr, nullptr, nullptr), ABase);
}

void BM_SQLite_MiseAJourUnUtilisateur(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const std::string nom = U8(jeu.Dossier.Nom("maj.sqlite"));
  for (const char* suffixe : {"", "-wal", "-shm"}) std::remove((nom + suffixe).c_str());
  sqlite3* base = OuvrirSqlite(nom, "WAL");
  ChargerSqlite(base, jeu.Base->Base());
  sqlite3_stmt* miseAJour = nullptr;
  VerifierSqlite(sqlite3_prepare_v2(base, "UPDATE utilisateurs SET prenom=? WHERE ident=?", -1, &miseAJour, nullptr),
                 base);
  int32_t i = 0;
  for (auto _ : AEtat) {
    ++i;
    const std::string prenom = std::to_string(i);
    sqlite3_bind_text(miseAJour, 1, prenom.c_str(), int(prenom.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(miseAJour, 2, 1 + i % cNbUtilisateurs);
    VerifierSqlite(sqlite3_step(miseAJour), base);
    sqlite3_reset(miseAJour);
    if (sqlite3_changes(base) != 1) AEtat.SkipWithError("ligne absente");
  }
  sqlite3_finalize(miseAJour);
  sqlite3_close(base);
  AEtat.SetItemsProcessed(AEtat.iterations());
}
BENCHMARK(BM_SQLite_MiseAJourUnUtilisateur)->Unit(benchmark::kMicrosecond);

void BM_SQLite_ChargementEnBloc(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const std::string nom = U8(jeu.Dossier.Nom("bloc.sqlite"));
  for (auto _ : AEtat) {
    for (const char* suffixe : {"", "-journal"}) std::remove((nom + suffixe).c_str());
    sqlite3* base = OuvrirSqlite(nom, "DELETE");
    ChargerSqlite(base, jeu.Base->Base());
    sqlite3_close(base);
  }
  AEtat.counters["octets"] = double(std::filesystem::file_size(nom));
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_SQLite_ChargementEnBloc)->Unit(benchmark::kMillisecond);

void BM_SQLite_Relecture(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const std::string nom = U8(jeu.Dossier.Nom("bloc.sqlite"));
  if (!std::filesystem::exists(nom)) {
    sqlite3* base = OuvrirSqlite(nom, "DELETE");
    ChargerSqlite(base, jeu.Base->Base());
    sqlite3_close(base);
  }
  for (auto _ : AEtat) {
    sqlite3* base = OuvrirSqlite(nom, "DELETE");
    sqlite3_stmt* lecture = nullptr;
    VerifierSqlite(sqlite3_prepare_v2(base, "SELECT * FROM utilisateurs", -1, &lecture, nullptr), base);
    std::vector<TypeUtilisateur> lus;
    lus.reserve(cNbUtilisateurs);
    auto texte = [&](int AColonne) { return TexteColonne(lecture, AColonne); };
    auto octets = [&](int AColonne) { return OctetsColonne(lecture, AColonne); };
    while (sqlite3_step(lecture) == SQLITE_ROW) {
      TypeUtilisateur u;
      u.Ident = uint32_t(sqlite3_column_int64(lecture, 0));
      u.SecretAuthentification.Login = TypeLoginOffusque::Create(texte(1));
      u.Nom = texte(2);
      u.Prenom = texte(3);
      u.Civilite = texte(4);
      u.Adresse1.FValeurChiffree = octets(6);
      u.Email.FValeurChiffree = octets(7);
      u.NumeroVille = uint32_t(sqlite3_column_int64(lecture, 8));
      lus.push_back(std::move(u));
    }
    sqlite3_finalize(lecture);
    sqlite3_close(base);
    if (lus.size() != size_t(cNbUtilisateurs)) AEtat.SkipWithError("lignes manquantes");
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_SQLite_Relecture)->Unit(benchmark::kMillisecond);

// The same rows with the same fields as our file (the enciphered address and
// e-mail, the functions among them) and the login digest users are looked
// up by, read back into a fresh base in memory that keeps the user table's
// indexes: the digest unique, the name and first name unique under the
// collation our index compares by, the country, the region and the city.
// What reading our file back builds.
void BM_SQLite_RelectureIndexee(benchmark::State& AEtat) {
  TJeuProfils& jeu = JeuProfils();
  const std::string nom = U8(jeu.Dossier.Nom("indexee.sqlite"));
  if (!std::filesystem::exists(nom)) {
    sqlite3* base = OuvrirSqlite(nom, "DELETE");
    // Texts as the collation takes them: nothing converted per comparison.
    VerifierSqlite(sqlite3_exec(base, "PRAGMA encoding='UTF-16le'", nullptr, nullptr, nullptr), base);
    VerifierSqlite(sqlite3_exec(base,
                                "CREATE TABLE utilisateurs(ident INTEGER PRIMARY KEY, empreinte BLOB, login TEXT, nom TEXT,"
                                " prenom TEXT, civilite TEXT, fonctions INTEGER, adresse BLOB, email BLOB, pays INTEGER,"
                                " region INTEGER, ville INTEGER)",
                                nullptr, nullptr, nullptr),
                   base);
    VerifierSqlite(sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr), base);
    sqlite3_stmt* insertion = nullptr;
    VerifierSqlite(
        sqlite3_prepare_v2(base, "INSERT INTO utilisateurs VALUES(?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insertion, nullptr),
        base);
    TXiUtilisateur* utilisateurs = jeu.Base->Base()->Utilisateur();
    std::array<std::string, 4> textes;
    for (uint32_t n : utilisateurs->GetNumeros()) {
      const TypeUtilisateur& u = utilisateurs->Donnees(n);
      const TBytes& empreinte = u.SecretAuthentification.EmpreinteEmpreinteLogin;
      sqlite3_bind_int64(insertion, 1, u.Ident);
      sqlite3_bind_blob(insertion, 2, empreinte.data(), int(empreinte.size()), SQLITE_TRANSIENT);
      LierChampsUtilisateur(insertion, 3, u, textes);
      sqlite3_bind_int64(insertion, 10, u.NumeroPays);
      sqlite3_bind_int64(insertion, 11, u.NumeroRegion);
      sqlite3_bind_int64(insertion, 12, u.NumeroVille);
      VerifierSqlite(sqlite3_step(insertion), base);
      sqlite3_reset(insertion);
    }
    sqlite3_finalize(insertion);
    VerifierSqlite(sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr), base);
    sqlite3_close(base);
  }
  for (auto _ : AEtat) {
    sqlite3* memoire = OuvrirMemoireCollationUtilisateur();
    VerifierSqlite(sqlite3_exec(memoire, ("ATTACH DATABASE '" + nom + "' AS fichier").c_str(), nullptr, nullptr, nullptr),
                   memoire);
    VerifierSqlite(sqlite3_exec(memoire,
                                "CREATE TABLE utilisateurs(ident INTEGER PRIMARY KEY, empreinte BLOB, login TEXT,"
                                " nom TEXT COLLATE UTILISATEUR, prenom TEXT COLLATE UTILISATEUR, civilite TEXT,"
                                " fonctions INTEGER, adresse BLOB, email BLOB, pays INTEGER, region INTEGER,"
                                " ville INTEGER);"
                                "CREATE UNIQUE INDEX par_empreinte ON utilisateurs(empreinte);"
                                "CREATE UNIQUE INDEX par_nom ON utilisateurs(nom, prenom);"
                                "CREATE INDEX par_pays ON utilisateurs(pays);"
                                "CREATE INDEX par_region ON utilisateurs(region);"
                                "CREATE INDEX par_ville ON utilisateurs(ville);"
                                "INSERT INTO utilisateurs SELECT * FROM fichier.utilisateurs;",
                                nullptr, nullptr, nullptr),
                   memoire);
    sqlite3_stmt* compte = nullptr;
    VerifierSqlite(sqlite3_prepare_v2(memoire, "SELECT count(*) FROM utilisateurs", -1, &compte, nullptr), memoire);
    const bool complet = sqlite3_step(compte) == SQLITE_ROW && sqlite3_column_int(compte, 0) == cNbUtilisateurs;
    sqlite3_finalize(compte);
    sqlite3_close(memoire);
    if (!complet) AEtat.SkipWithError("lignes manquantes");
  }
  AEtat.counters["octets"] = double(std::filesystem::file_size(nom));
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_SQLite_RelectureIndexee)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchProfils
