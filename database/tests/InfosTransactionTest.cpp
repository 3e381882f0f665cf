/*
 * Exercises the transaction template TTransactionsXi through a small in-memory table and checks
 * rollbacks against known states. Each change to the table first calls ConcretiserTransaction,
 * then updates three structures together: the article slots, the set of free numbers and a B-tree
 * index. The index comparer reads records through the slots, so a record must be in its slot
 * whenever the index is touched. Counters shared by the table and its shells record live objects,
 * backups and comparisons made during a rollback. The last test drives all of it with random
 * operations against a std::map.
 */
#include "database/tables/InfosTransaction.h"

#include "database/tables/BTreeSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace Quorlin;

namespace InfosTransactionTest {

namespace {

struct TArticleTest {
  int32_t FEtat = 0;
  TArticleTest* FOriginal = nullptr;
  uint32_t FNumero = 0;
  int32_t Valeur = 0;
};

// Held through a shared_ptr by the table and its shells. A creation increments a counter and the
// matching Rendre method decrements it, so the tests can detect a leak by reading the totals.
struct TCompteurs {
  int32_t Articles = 0;
  int32_t Sauvegardes = 0;
  int32_t ComparaisonsPendantAnnulation = 0;
  bool EnAnnulation = false;
};

class TListeArticlesTest : public TCollection_Transactionnelle<TArticleTest*> {
protected:
  // Applies one journal operation to the list. For a move, the payload holds the destination index
  // as a uint32_t and is cast back to int32_t; for an insert or a set, it is the article pointer
  // itself. Other kinds are ignored here.
  void AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOp) override {
    switch (AGenre) {
    case TypeGenreRollback::opInsert: Inserer(AOp->Indice(), AOp->Valeur<TArticleTest*>()); break;
    case TypeGenreRollback::opDel: Extraire(AOp->Indice()); break;
    case TypeGenreRollback::opMove: Deplacer(AOp->Indice(), static_cast<int32_t>(AOp->Valeur<uint32_t>())); break;
    case TypeGenreRollback::opSet: Ecrire(AOp->Indice(), AOp->Valeur<TArticleTest*>()); break;
    default: break;
    }
  }
};

// A small record table: numbered slots, reused free numbers, and one index
// hook ordering the articles by their value through a B-tree set whose
// comparer reads the records.
class TTableTest : public TTransactionsXi<TTableTest> {
public:
  using TArticle = TArticleTest;

  // The comparer captures this, so the index depends on the table staying at the same address.
  TTableTest()
      : FCompteurs(std::make_shared<TCompteurs>()), FArticles(std::make_unique<TListeArticlesTest>()),
        FNumerosLibres(std::make_unique<TEnsemble_Transactionnel>()),
        FIndex(std::make_unique<BTreeSet>(3, [this](uint32_t a, uint32_t b) { return ComparerArticles(a, b); })) {}
  ~TTableTest() {
    if (!FArticles) return;  // a shell owns nothing
    while (FTransaction) {
      // The loop ends only when FTransaction is null. Begins still waiting are dropped first so
      // that the rollback acts on the open level.
      FNbDebutsEnAttente = 0;
      AnnulerTransaction();
    }
    // Runs after the rollbacks, when the slots hold the articles of the state before the first
    // level. Freed slots are null and are skipped.
    for (int32_t i = 0; i < FArticles->Count(); ++i)
      if (FArticles->GetElement(i)) RendreArticle(FArticles->GetElement(i));
  }

  // Numbers start at 1 and number n lives in slot n - 1. A free number is reused before the list
  // grows: with five slots and none free, n is 6 and the article is appended; with 2 free, slot 1
  // is refilled.
  uint32_t Ajouter(int32_t AValeur) {
    ConcretiserTransaction();
    int32_t indice;
    uint32_t n;
    if (FNumerosLibres->Count() > 0) {
      n = FNumerosLibres->GetElement(0);
      FNumerosLibres->Retirer(n);
    } else {
      n = static_cast<uint32_t>(FArticles->Count()) + 1;
    }
    auto* a = new TArticleTest;
    ++FCompteurs->Articles;
    // The creation is declared to the open level so that a rollback can give the article back.
    if (FTransaction) FTransaction->EnregistrerCreation(a);
    a->FNumero = n;
    a->Valeur = AValeur;
    indice = static_cast<int32_t>(n) - 1;
    if (FArticles->Count() > indice)
      FArticles->Remplacer(indice, a);
    else
      FArticles->Ajouter(a);
    ++FNbArticles;
    // Comes last because the comparer looks the new number up in its slot and reads its value.
    FIndex->Add(n);
    return n;
  }

  // The article must exist. Its number leaves the index while the old value is still in place,
  // since the tree finds it by that value, and goes back in once the new value is written.
  void Modifier(uint32_t ANumero, int32_t AValeur) {
    ConcretiserTransaction();
    TArticleTest* a = Article(ANumero);
    FIndex->Remove(ANumero);
    // Only the first change in a level makes a backup. Going from 50 to 51 and then 52 keeps a
    // single copy holding 50. An article created in the level needs none, because a rollback
    // removes it altogether.
    if (FTransaction && !FTransaction->DejaSauvegardeOuCree(a)) {
      auto* b = new TArticleTest;
      ++FCompteurs->Sauvegardes;
      FTransaction->EnregistrerSauvegarde(a, b);
      b->FNumero = a->FNumero;
      b->Valeur = a->Valeur;
    }
    a->Valeur = AValeur;
    FIndex->Add(ANumero);
  }

  // The index entry goes first: once the slot is null, Article returns nullptr and the comparer
  // would dereference it. The slot itself stays in the list, empty, until its number is reused.
  void Supprimer(uint32_t ANumero) {
    ConcretiserTransaction();
    FIndex->Remove(ANumero);
    TArticleTest* a = FArticles->Remplacer(static_cast<int32_t>(ANumero) - 1, nullptr);
    // LibererArticle decides the fate of the object. Outside a rollback's reach it can be given
    // back; an article older than the level has to survive so that the same pointer can return to
    // its slot.
    LibererArticle(a);
    FNumerosLibres->Ajouter(ANumero);
    --FNbArticles;
  }

  // Empties slots and free numbers alike, so numbering restarts at 1. Within a transaction the
  // articles go through LibererArticle, as a rollback may need them; otherwise they are deleted at
  // once.
  void Vider() {
    ConcretiserTransaction();
    FIndex->Clear();
    if (FTransaction) {
      FTransaction->FCreations.Vider();
      for (int32_t i = 0; i < FArticles->Count(); ++i)
        if (FArticles->GetElement(i)) LibererArticle(FArticles->GetElement(i));
    } else {
      for (int32_t i = 0; i < FArticles->Count(); ++i)
        if (FArticles->GetElement(i)) RendreArticle(FArticles->GetElement(i));
    }
    FNumerosLibres->Vider();
    FArticles->Vider();
    FNbArticles = 0;
  }

  // Returns nullptr for 0, for a number past the last slot and for a number whose slot is empty.
  TArticleTest* Article(uint32_t ANumero) const {
    if (ANumero == 0 || static_cast<int32_t>(ANumero) > FArticles->Count()) return nullptr;
    return FArticles->GetElement(static_cast<int32_t>(ANumero) - 1);
  }

  // Keyed by the number stored in the record, not by the slot position, so the result can be
  // compared directly with a model map.
  std::map<uint32_t, int32_t> Contenu() const {
    std::map<uint32_t, int32_t> r;
    for (int32_t i = 0; i < FArticles->Count(); ++i)
      if (TArticleTest* a = FArticles->GetElement(i)) r[a->FNumero] = a->Valeur;
    return r;
  }

  // --- what the transactions need of the table ---
  TTableTest* CreerCoquille() {
    auto* shell = new TTableTest(FCompteurs);
    shell->AssignerEtat(*this);
    return shell;
  }
  // Only the article count is copied. The lists and the index are transactional and restore
  // themselves.
  void AssignerEtat(TTableTest& ASource) { FNbArticles = ASource.FNbArticles; }
  void LibererCoquille(TTableTest* AShell) { delete AShell; }
  int32_t NbHooks() { return 1; }
  // Returns no state object, since the tree keeps its own record of the level.
  TObjet* DebutTransactionHook(int32_t) {
    FIndex->InitTrans();
    return nullptr;
  }
  void ValidationTransactionHook(int32_t, TObjet*) { FIndex->Commit(); }
  // The flag is raised just around the tree's rollback, so ComparerArticles counts any comparison
  // made in that time. Records may not match the tree's order at that moment.
  void AnnulationTransactionHook(int32_t, TObjet*) {
    FCompteurs->EnAnnulation = true;
    FIndex->Rollback();
    FCompteurs->EnAnnulation = false;
  }
  TEnsemble_Transactionnel& NumerosLibres() { return *FNumerosLibres; }
  TCollection_Transactionnelle<TArticleTest*>& ListeArticles() { return *FArticles; }
  void RendreArticle(TArticleTest* A) {
    --FCompteurs->Articles;
    delete A;
  }
  void RendreSauvegarde(TArticleTest* A) {
    --FCompteurs->Sauvegardes;
    delete A;
  }
  // Valeur is the one field Modifier changes, so it is the only one to copy back.
  void RestaurerDonnees(TArticleTest* ASauvegarde, TArticleTest* AArticle) { AArticle->Valeur = ASauvegarde->Valeur; }

  std::shared_ptr<TCompteurs> FCompteurs;
  // Counts live articles, so it is lower than FArticles->Count() when some slots are empty.
  int32_t FNbArticles = 0;
  std::unique_ptr<TListeArticlesTest> FArticles;
  std::unique_ptr<TEnsemble_Transactionnel> FNumerosLibres;
  std::unique_ptr<BTreeSet> FIndex;

private:
  explicit TTableTest(std::shared_ptr<TCompteurs> ACompteurs) : FCompteurs(std::move(ACompteurs)) {}

  // Orders by value, then by number, so 0 comes back only for the same number: articles 2 and 5
  // both worth 10 compare as -1. Both numbers must have a live record.
  int32_t ComparerArticles(uint32_t A, uint32_t B) {
    if (FCompteurs->EnAnnulation) ++FCompteurs->ComparaisonsPendantAnnulation;
    const TArticleTest* a = Article(A);
    const TArticleTest* b = Article(B);
    if (a->Valeur != b->Valeur) return a->Valeur < b->Valeur ? -1 : 1;
    return A < B ? -1 : (A > B ? 1 : 0);
  }
};

// The index must list the live articles by value, then number.
void VerifierIndex(const TTableTest& ATable, const std::map<uint32_t, int32_t>& AModele) {
  std::vector<std::pair<int32_t, uint32_t>> attendu;
  for (auto [n, v] : AModele) attendu.emplace_back(v, n);
  std::sort(attendu.begin(), attendu.end());
  std::vector<uint32_t> numeros;
  for (auto& [v, n] : attendu) numeros.push_back(n);
  ASSERT_EQ(ATable.FIndex->GetItems(), numeros);
}

TEST(TransactionsTable, BegunLevelsWithoutChangeCostNothing) {
  TTableTest t;
  t.Ajouter(1);
  // The outer level is committed through this handle and the inner one through the table. Neither
  // saw a change, so no concrete transaction is created.
  auto a = t.DebuterTransaction();
  t.DebuterTransaction();
  EXPECT_TRUE(t.EnTransaction());
  t.ValiderTransaction();
  a.Valider();
  EXPECT_EQ(a.Table, nullptr);
  EXPECT_FALSE(t.EnTransaction());
  EXPECT_EQ(t.FTransaction, nullptr);
  EXPECT_FALSE(t.FArticles->EnTransaction());
  EXPECT_FALSE(t.FIndex->EnTransaction());
}

TEST(TransactionsTable, CommitOfAnInnerBegunLevelKeepsTheOpenLevel) {
  TTableTest t;
  t.Ajouter(1);
  t.DebuterTransaction();
  t.DebuterTransaction();
  const uint32_t n = t.Ajouter(2);
  // Two begins were waiting at the first change. One became the concrete level and the other is
  // still waiting in the saved state, hence 1.
  EXPECT_EQ(t.FTransaction->FEtatSauve->FNbDebutsEnAttente, 1);
  // Uses up the waiting begin only, so article n still belongs to the open level and the next
  // rollback removes it.
  t.ValiderTransaction();
  ASSERT_NE(t.FTransaction, nullptr);
  EXPECT_EQ(t.FTransaction->FEtatSauve->FNbDebutsEnAttente, 0);
  t.AnnulerTransaction();
  EXPECT_EQ(t.Article(n), nullptr);
  EXPECT_EQ(t.Contenu(), (std::map<uint32_t, int32_t>{{1, 1}}));
  EXPECT_EQ(t.FCompteurs->Articles, 1);
}

TEST(TransactionsTable, ArticlesAreBackedUpOnceAndGivenBackWhenNoLongerNeeded) {
  TTableTest t;
  for (int32_t v = 1; v <= 5; ++v) t.Ajouter(v * 10);
  TArticleTest* deux = t.Article(2);

  t.DebuterTransaction();
  t.Modifier(5, 51);
  t.Modifier(5, 52);
  EXPECT_EQ(t.FCompteurs->Sauvegardes, 1);
  t.AnnulerTransaction();
  EXPECT_EQ(t.Article(5)->Valeur, 50);
  EXPECT_EQ(t.FCompteurs->Sauvegardes, 0);

  t.DebuterTransaction();
  const uint32_t six = t.Ajouter(60);
  ASSERT_EQ(six, 6u);
  // The article was created in this same level, so nothing could bring it back and its memory is
  // returned before the commit.
  t.Supprimer(6);
  EXPECT_EQ(t.FCompteurs->Articles, 5);  // given back at the deletion
  t.ValiderTransaction();

  t.DebuterTransaction();
  t.Supprimer(2);
  // Both 2 and 6 are free at this point, and 2 is handed out first.
  EXPECT_EQ(t.Ajouter(99), 2u);
  t.AnnulerTransaction();
  // The very same object must return to the slot, not a copy, and number 2 must no longer be
  // listed as free.
  EXPECT_EQ(t.Article(2), deux);
  EXPECT_EQ(deux->Valeur, 20);
  int32_t i;
  EXPECT_FALSE(t.FNumerosLibres->Rechercher(2, i));
  EXPECT_EQ(t.FCompteurs->Articles, 5);

  t.DebuterTransaction();
  t.Modifier(3, 31);
  const uint32_t n = t.Ajouter(70);
  EXPECT_EQ(n, 6u);  // the number freed earlier
  t.ValiderTransaction();
  EXPECT_EQ(t.FCompteurs->Sauvegardes, 0);
  EXPECT_EQ(t.Article(n)->FEtat, -2);
}

TEST(TransactionsTable, NestedModificationsRestoreTheMatchingLevel) {
  struct Cas {
    bool validerNiveau2;
    int32_t attendu;
  };
  // Article 3 goes 30, 31, 32 over two levels. Committing the inner level and rolling back the
  // outer gives 30; rolling back the inner one alone gives 31 and leaves the outer level open for
  // the destructor.
  for (const Cas& c : {Cas{true, 30}, Cas{false, 31}}) {
    TTableTest t;
    for (int32_t v = 1; v <= 5; ++v) t.Ajouter(v * 10);
    t.DebuterTransaction();
    t.Modifier(3, 31);
    t.DebuterTransaction();
    t.Modifier(3, 32);
    if (c.validerNiveau2) {
      t.ValiderTransaction();
      t.AnnulerTransaction();
    } else {
      t.AnnulerTransaction();
    }
    EXPECT_EQ(t.Article(3)->Valeur, c.attendu);
    t.FNbDebutsEnAttente = 0;
  }
}

// Random operations in randomly nested begun levels against a map of
// numbers to values; every rollback gives back the state of its begin,
// index included, and never compares records.
TEST(TransactionsTable, MatchesAModelThroughNestedLevels) {
  TTableTest t;
  std::map<uint32_t, int32_t> modele;
  std::vector<std::map<uint32_t, int32_t>> aLaPile;
  std::mt19937 alea(9001u);
  for (int pas = 0; pas < 4000; ++pas) {
    const uint32_t choix = alea() % 100;
    // Only 50 values are possible, so equal values are common and the order by number gets tested
    // too.
    const int32_t valeur = static_cast<int32_t>(alea() % 50);
    // A choice whose condition fails falls through to the next branches. With six levels open, a
    // begin becomes a commit; with none open, choices 10 to 25 all clear the table.
    if (choix < 10 && aLaPile.size() < 6) {
      t.DebuterTransaction();
      aLaPile.push_back(modele);
    } else if (choix < 17 && !aLaPile.empty()) {
      t.ValiderTransaction();
      aLaPile.pop_back();
    } else if (choix < 24 && !aLaPile.empty()) {
      t.AnnulerTransaction();
      modele = aLaPile.back();
      aLaPile.pop_back();
    } else if (choix < 26) {
      t.Vider();
      modele.clear();
    } else if (choix < 60 || modele.empty()) {
      const uint32_t n = t.Ajouter(valeur);
      ASSERT_EQ(modele.count(n), 0u);
      modele[n] = valeur;
    } else {
      auto it = modele.begin();
      std::advance(it, alea() % modele.size());
      if (choix < 80) {
        t.Modifier(it->first, valeur);
        it->second = valeur;
      } else {
        t.Supprimer(it->first);
        modele.erase(it);
      }
    }
    ASSERT_EQ(t.Contenu(), modele) << "step " << pas;
    // The count is restored through the shell, apart from the lists, so it is checked separately.
    ASSERT_EQ(t.FNbArticles, static_cast<int32_t>(modele.size()));
    ASSERT_NO_FATAL_FAILURE(VerifierIndex(t, modele));
    ASSERT_EQ(t.EnTransaction(), !aLaPile.empty());
  }
  // Unwinds the open levels one by one, leaving in modele the state saved by the oldest begin.
  while (!aLaPile.empty()) {
    t.AnnulerTransaction();
    modele = aLaPile.back();
    aLaPile.pop_back();
  }
  EXPECT_EQ(t.Contenu(), modele);
  EXPECT_EQ(t.FCompteurs->ComparaisonsPendantAnnulation, 0);
  // Nothing leaks: every object still alive is in a slot.
  EXPECT_EQ(t.FCompteurs->Articles, static_cast<int32_t>(modele.size()));
  EXPECT_EQ(t.FCompteurs->Sauvegardes, 0);
}

} // namespace

}  // namespace InfosTransactionTest
