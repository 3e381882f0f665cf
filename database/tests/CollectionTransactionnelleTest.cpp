/*
 * Drives the transactional collections through begin, commit and rollback and checks that a
 * rollback gives back the content seen at its begin. The two random tests repeat each change on a
 * plain standard container and keep a stack of its copies, one per open level: a commit drops the
 * top copy, a rollback makes it current again. The other tests fix short sequences to pin down how
 * the journal counts backups, what emptying does to the storage, and what refused changes leave
 * behind.
 */
#include "database/tables/CollectionTransactionnelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace Quorlin;

namespace CollectionTransactionnelleTest {

namespace {

class TListeCardinaux : public TCollection_Transactionnelle_Cardinal {
public:
  // Removes the first match only; a later duplicate stays. False means nothing was extracted.
  bool SupprimerValeur(uint32_t AValeur) override {
    for (int32_t i = 0; i < Count(); ++i)
      if (GetElement(i) == AValeur) {
        Extraire(i);
        return true;
      }
    return false;
  }
};

// A collection of references, as the slot list of a table holds them.
class TListeReferences : public TCollection_Transactionnelle<int*> {
protected:
  // Carries out each kind literally, with no inversion here: opInsert inserts and opDel extracts,
  // so the operation passed in must already be the one to perform. For opMove the value slot holds
  // the destination index rather than an element.
  void AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOp) override {
    switch (AGenre) {
    case TypeGenreRollback::opInsert: Inserer(AOp->Indice(), AOp->Valeur<int*>()); break;
    case TypeGenreRollback::opDel: Extraire(AOp->Indice()); break;
    case TypeGenreRollback::opMove: Deplacer(AOp->Indice(), static_cast<int32_t>(AOp->Valeur<uint32_t>())); break;
    case TypeGenreRollback::opSet: Ecrire(AOp->Indice(), AOp->Valeur<int*>()); break;
    default: break;
    }
  }
};

template <class C> auto Contenu(const C& AColl) {
  std::vector<decltype(AColl.GetElement(0))> v;
  for (int32_t i = 0; i < AColl.Count(); ++i) v.push_back(AColl.GetElement(i));
  return v;
}

// Random changes inside randomly nested levels; every rollback must give
// back exactly the content seen at the matching begin.
template <class C, class FValeur> void EprouverContreModele(uint32_t AGraine, FValeur AValeur) {
  using T = decltype(AValeur(0u));
  C coll;
  std::vector<T> modele;
  std::vector<std::vector<T>> aLaPile;
  std::mt19937 alea(AGraine);
  auto tirer = [&](uint32_t n) { return static_cast<int32_t>(alea() % n); };
  for (int pas = 0; pas < 6000; ++pas) {
    const int choix = tirer(100);
    const int32_t n = static_cast<int32_t>(modele.size());
    // A draw whose condition fails falls to the next branch that accepts it. With six levels open
    // a draw of 3 commits instead of beginning; with none open a draw of 10 empties the
    // collection.
    if (choix < 8 && aLaPile.size() < 6) {
      coll.DebutTransaction();
      aLaPile.push_back(modele);
    } else if (choix < 13 && !aLaPile.empty()) {
      coll.ValiderTransaction();
      // The model stays as it is: the changes now belong to the enclosing level, whose own older
      // copy is what its rollback must restore.
      aLaPile.pop_back();
    } else if (choix < 18 && !aLaPile.empty()) {
      coll.AnnulerTransaction();
      modele = aLaPile.back();
      aLaPile.pop_back();
    } else if (choix < 20) {
      coll.Vider();
      // An empty collection always lands here at the latest, so the branches below never draw
      // modulo zero.
      modele.clear();
    } else if (choix < 55 || n == 0) {
      // n + 1 places, so that inserting at the end is drawn too.
      const int32_t i = tirer(static_cast<uint32_t>(n + 1));
      const T v = AValeur(alea());
      coll.Inserer(i, v);
      modele.insert(modele.begin() + i, v);
    } else if (choix < 75) {
      const int32_t i = tirer(static_cast<uint32_t>(n));
      ASSERT_EQ(coll.Extraire(i), modele[static_cast<size_t>(i)]);
      modele.erase(modele.begin() + i);
    } else if (choix < 88) {
      // The destination is an index in the list after the removal: moving 0 to 2 in {a, b, c}
      // gives {b, c, a}.
      const int32_t de = tirer(static_cast<uint32_t>(n)), vers = tirer(static_cast<uint32_t>(n));
      coll.Deplacer(de, vers);
      const T v = modele[static_cast<size_t>(de)];
      modele.erase(modele.begin() + de);
      modele.insert(modele.begin() + vers, v);
    } else {
      const int32_t i = tirer(static_cast<uint32_t>(n));
      const T v = AValeur(alea());
      ASSERT_EQ(coll.Remplacer(i, v), modele[static_cast<size_t>(i)]);
      modele[static_cast<size_t>(i)] = v;
    }
    ASSERT_EQ(Contenu(coll), modele) << "step " << pas;
    ASSERT_EQ(coll.EnTransaction(), !aLaPile.empty());
    // The journal may still be null before a first level is begun. Once it exists, a level
    // accounts for at most one backup.
    if (coll.Journal()) {
      ASSERT_EQ(coll.Journal()->FNbTrans, static_cast<int32_t>(aLaPile.size()));
      ASSERT_LE(coll.Journal()->FNbBackups, coll.Journal()->FNbTrans);
    }
  }
  // Levels still open when the steps run out are rolled back from the innermost outwards, each
  // against its own copy.
  while (!aLaPile.empty()) {
    coll.AnnulerTransaction();
    modele = aLaPile.back();
    aLaPile.pop_back();
    ASSERT_EQ(Contenu(coll), modele);
  }
}

TEST(CollectionTransactionnelle, LevelsRestoreTheirBeginStateAgainstAModel) {
  EprouverContreModele<TListeCardinaux>(20261214u, [](uint32_t v) { return v; });
  // Only the addresses matter. With 64 of them, the same reference turns up several times in the
  // list.
  static int cibles[64];
  EprouverContreModele<TListeReferences>(4242u, [](uint32_t v) { return &cibles[v % 64]; });
}

TEST(CollectionTransactionnelle, EmptyingTwiceInALevelKeepsTheFirstBackup) {
  TListeCardinaux c;
  for (uint32_t v : {10u, 20u, 30u}) c.Ajouter(v);
  c.DebutTransaction();
  c.Vider();
  EXPECT_EQ(c.Count(), 0);
  // Inside a level the storage leaves with the backup, so the capacity drops to 0; without a level
  // it is kept.
  EXPECT_EQ(c.Capacite(), 0);
  c.Ajouter(40);
  c.Vider();
  c.Ajouter(50);
  EXPECT_EQ(c.Journal()->FNbBackups, 1);
  c.AnnulerTransaction();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_FALSE(c.EnTransaction());
  // The restored storage is usable as any other.
  c.Ajouter(60);
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{10, 20, 30, 60}));
}

TEST(CollectionTransactionnelle, NestedBackupsGoToTheEnclosingLevelOrAreReleased) {
  TListeCardinaux c;
  c.Ajouter(1);
  c.DebutTransaction();
  c.Ajouter(2);
  c.DebutTransaction();
  c.Vider();  // inner level backs up {1, 2}
  c.Ajouter(3);
  c.ValiderTransaction();  // the outer level takes the backup over
  EXPECT_EQ(c.Journal()->FNbBackups, 1);
  c.DebutTransaction();
  c.Vider();  // the outer level's backup is older: this one is dropped at commit
  c.ValiderTransaction();
  EXPECT_EQ(c.Journal()->FNbBackups, 1);
  // Restoring the backup gives {1, 2}, then undoing the outer level's insertion of 2 leaves {1}.
  c.AnnulerTransaction();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1}));
}

TEST(CollectionTransactionnelle, WithoutLevelEmptyingKeepsTheStorage) {
  TListeCardinaux c;
  for (uint32_t v = 0; v < 21; ++v) c.Ajouter(v);
  EXPECT_EQ(c.Capacite(), 31);  // 20, then half again plus one
  c.Vider();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Capacite(), 31);
  EXPECT_EQ(c.Journal(), nullptr);
}

TEST(EnsembleTransactionnel, SortedUnsignedWithoutDuplicatesAgainstAModel) {
  TEnsemble_Transactionnel e;
  std::set<uint32_t> modele;
  std::vector<std::set<uint32_t>> aLaPile;
  std::mt19937 alea(77u);
  for (int pas = 0; pas < 5000; ++pas) {
    // The largest value is 49 * 0x05000001 = 0xF5000031, so nothing wraps and the 50 values stay
    // distinct. Factors from 26 up pass 2^31, where a signed comparison would order them
    // differently from the model.
    const uint32_t choix = alea() % 100;
    // Few distinct values so that duplicates and absent removals happen;
    // some of them above 2^31.
    const uint32_t v = (alea() % 50) * 0x05000001u;
    if (choix < 7 && aLaPile.size() < 5) {
      e.DebutTransaction();
      aLaPile.push_back(modele);
    } else if (choix < 12 && !aLaPile.empty()) {
      e.ValiderTransaction();
      aLaPile.pop_back();
    } else if (choix < 17 && !aLaPile.empty()) {
      e.AnnulerTransaction();
      modele = aLaPile.back();
      aLaPile.pop_back();
    } else if (choix < 19) {
      e.Vider();
      modele.clear();
    } else if (choix < 65) {
      ASSERT_EQ(e.Ajouter(v), modele.insert(v).second);
    } else {
      ASSERT_EQ(e.Supprimer(v), modele.erase(v) == 1);
    }
    // Both ends are given for both ranges, so a difference in length fails as well as a difference
    // in order.
    ASSERT_TRUE(std::equal(e.begin(), e.end(), modele.begin(), modele.end())) << "step " << pas;
  }
}

TEST(EnsembleTransactionnel, RefusedChangesWriteNothingToTheJournal) {
  TEnsemble_Transactionnel e;
  e.Ajouter(0x80000000u);
  e.Ajouter(5);
  e.DebutTransaction();
  // Counted after the begin, so that only what the refused calls might add is measured.
  const int32_t avant = e.Journal()->Count();
  EXPECT_FALSE(e.Ajouter(5));
  EXPECT_FALSE(e.Retirer(6));
  EXPECT_EQ(e.Journal()->Count(), avant);
  int32_t i = -1;
  EXPECT_TRUE(e.Rechercher(0x80000000u, i));
  // Unsigned order puts 0x80000000 after 5; read as signed it would be negative and come first, at
  // 0.
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(e.Rechercher(7, i));
  EXPECT_EQ(i, 1);
  e.AnnulerTransaction();
  TEnsemble_Transactionnel vide;
  EXPECT_FALSE(vide.Retirer(0));
}

} // namespace

}  // namespace CollectionTransactionnelleTest
