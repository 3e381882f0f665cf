#include "database/tables/BTreeSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <vector>

using namespace Quorlin;

namespace BTreeSetTest {

namespace {

uint32_t PremiereValeur(const Node* ANoeud) {
  while (!ANoeud->isLeaf()) ANoeud = ANoeud->children[0];
  return const_cast<Node*>(ANoeud)->keys()[0];
}

// Checks the whole structure: counts, sizes, separators, parents and the
// neighbour chains; answers the number of leaves.
void VerifierNoeud(const BTreeSet& AEnsemble, const Node* ANoeud, std::vector<std::vector<const Node*>>& AParProfondeur,
                   size_t AProfondeur) {
  const TreeParams& p = AEnsemble.Params();
  if (AParProfondeur.size() <= AProfondeur) AParProfondeur.resize(AProfondeur + 1);
  AParProfondeur[AProfondeur].push_back(ANoeud);
  if (ANoeud != AEnsemble.Racine()) {
    ASSERT_GE(ANoeud->keysCount, p.minkeys);
  }
  ASSERT_LE(ANoeud->keysCount, p.maxkeys);
  if (ANoeud->isLeaf()) {
    ASSERT_EQ(ANoeud->size, ANoeud->keysCount);
    return;
  }
  int32_t taille = 0;
  for (int32_t i = 0; i <= ANoeud->keysCount; ++i) {
    const Node* c = ANoeud->children[i];
    ASSERT_EQ(c->pParent, ANoeud);
    if (i > 0) {
      ASSERT_EQ(const_cast<Node*>(ANoeud)->keys()[i - 1], PremiereValeur(c)) << "stale separator";
    }
    taille += c->size;
    VerifierNoeud(AEnsemble, c, AParProfondeur, AProfondeur + 1);
  }
  ASSERT_EQ(ANoeud->size, taille);
}

void VerifierArbre(const BTreeSet& AEnsemble, const std::vector<uint32_t>& AAttendu) {
  std::vector<std::vector<const Node*>> parProfondeur;
  ASSERT_EQ(AEnsemble.Racine()->pParent, nullptr);
  ASSERT_NO_FATAL_FAILURE(VerifierNoeud(AEnsemble, AEnsemble.Racine(), parProfondeur, 0));
  for (const auto& niveau : parProfondeur)
    for (size_t i = 0; i < niveau.size(); ++i) {
      ASSERT_EQ(niveau[i]->pLeft, i ? niveau[i - 1] : nullptr);
      ASSERT_EQ(niveau[i]->pRight, i + 1 < niveau.size() ? niveau[i + 1] : nullptr);
    }
  ASSERT_EQ(AEnsemble.GetItems(), AAttendu);
  ASSERT_EQ(AEnsemble.Count(), static_cast<int32_t>(AAttendu.size()));
  for (size_t i = 0; i < AAttendu.size(); ++i) {
    const int32_t rang = static_cast<int32_t>(i + 1);
    ASSERT_EQ(AEnsemble.FindNThElement(rang), AAttendu[i]);
    LeafNodeRef r = AEnsemble.FindNodeRef(AAttendu[i]);
    ASSERT_TRUE(r.found);
    ASSERT_EQ(r.GetOrder(AEnsemble.Count()), rang);
    ASSERT_EQ(AEnsemble.FindNThElementNodeRef(rang).Value(), AAttendu[i]);
  }
}

std::vector<uint32_t> Intervalle(uint32_t ADe, uint32_t AA) {
  std::vector<uint32_t> v;
  for (uint32_t i = ADe; i <= AA; ++i) v.push_back(i);
  return v;
}

// A step of a random walk that may begin, commit or roll back a level: below
// ASeuils[0] a level begins (while fewer than AMaxNiveaux are open), below
// ASeuils[1] the newest is committed, below ASeuils[2] rolled back, the
// model following; False when the step is left to the caller.
template <class TModele>
bool ChangerDeNiveau(BTreeSet& AEnsemble, TModele& AModele, std::vector<TModele>& APile, uint32_t AChoix,
                     const uint32_t (&ASeuils)[3], size_t AMaxNiveaux) {
  if (AChoix < ASeuils[0] && APile.size() < AMaxNiveaux) {
    AEnsemble.InitTrans();
    APile.push_back(AModele);
  } else if (AChoix < ASeuils[1] && !APile.empty()) {
    AEnsemble.Commit();
    APile.pop_back();
  } else if (AChoix < ASeuils[2] && !APile.empty()) {
    AEnsemble.Rollback();
    AModele = APile.back();
    APile.pop_back();
  } else {
    return false;
  }
  return true;
}

// Rolls every open level back, the tree checked against the model after
// each.
template <class TModele>
void DefaireNiveaux(BTreeSet& AEnsemble, TModele& AModele, std::vector<TModele>& APile) {
  while (!APile.empty()) {
    AEnsemble.Rollback();
    AModele = APile.back();
    APile.pop_back();
    ASSERT_NO_FATAL_FAILURE(VerifierArbre(AEnsemble, std::vector<uint32_t>(AModele.begin(), AModele.end())));
  }
}

std::vector<int32_t> TaillesFeuilles(const BTreeSet& AEnsemble) {
  std::vector<int32_t> r;
  const Node* f = AEnsemble.Racine();
  while (!f->isLeaf()) f = f->children[0];
  for (; f; f = f->pRight) r.push_back(f->keysCount);
  return r;
}

TEST(BTreeSet, SixtyFourAscendingValuesSplitTheRootLeafOnce) {
  BTreeSet e(32);
  for (uint32_t v = 1; v <= 63; ++v) ASSERT_TRUE(e.Add(v));
  EXPECT_TRUE(e.Racine()->isLeaf());
  ASSERT_TRUE(e.Add(64));
  const Node* racine = e.Racine();
  ASSERT_FALSE(racine->isLeaf());
  ASSERT_EQ(racine->keysCount, 1);
  EXPECT_EQ(const_cast<Node*>(racine)->keys()[0], 33u);
  EXPECT_EQ(TaillesFeuilles(e), (std::vector<int32_t>{32, 32}));
  VerifierArbre(e, Intervalle(1, 64));
  EXPECT_FALSE(e.Add(40));
}

TEST(BTreeSet, UnderfullLeafMergesWithAMinimalNeighbourOrBorrowsFromARicherOne) {
  struct Cas {
    bool retirerDuVoisin;
    std::vector<int32_t> feuilles;
    std::vector<uint32_t> separateurs;
  };
  const Cas cas[] = {
      {true, {61, 32}, {65}},        // neighbour at 31: merged
      {false, {31, 31, 32}, {34, 65}},  // neighbour at 32: one value moves across
  };
  for (const Cas& c : cas) {
    BTreeSet e(32);
    for (uint32_t v = 96; v >= 1; --v) e.Add(v);  // each leaf split in halves
    ASSERT_EQ(TaillesFeuilles(e), (std::vector<int32_t>{32, 32, 32}));
    std::vector<uint32_t> attendu = Intervalle(3, 96);
    if (c.retirerDuVoisin) {
      e.Remove(64);
      attendu.erase(attendu.begin() + (64 - 3));
    }
    e.Remove(1);
    e.Remove(2);  // the first leaf drops to 30
    EXPECT_EQ(TaillesFeuilles(e), c.feuilles);
    const Node* racine = e.Racine();
    EXPECT_EQ(std::vector<uint32_t>(const_cast<Node*>(racine)->keys(),
                                    const_cast<Node*>(racine)->keys() + racine->keysCount),
              c.separateurs);
    VerifierArbre(e, attendu);
  }
}

TEST(BTreeSet, RanksAndPositionsAtTheEnds) {
  BTreeSet e(32);
  EXPECT_EQ(e.FindNThElement(1), 0u);
  EXPECT_EQ(e.FindLastRefForInsert().GetOrder(e.Count()), 1);
  for (int32_t v = 1000; v > 0; v -= 7) e.Add(static_cast<uint32_t>(v));
  EXPECT_EQ(e.FindNThElement(1), 6u);
  EXPECT_EQ(e.FindNThElement(e.Count()), 1000u);
  EXPECT_EQ(e.FindNThElement(0), 0u);
  EXPECT_EQ(e.FindNThElement(e.Count() + 1), 0u);
  EXPECT_EQ(e.FindLastRefForInsert().GetOrder(e.Count()), e.Count() + 1);
  LeafNodeRef absent = e.FindNodeRef(8);
  EXPECT_FALSE(absent.found);
  EXPECT_EQ(absent.GetOrder(e.Count()), 2);
  // The chain walk meets every value once, in order.
  LeafNodeRef r = e.FindNThElementNodeRef(1);
  std::vector<uint32_t> vus{r.Value()};
  while (r.Next()) vus.push_back(r.Value());
  EXPECT_EQ(vus, e.GetItems());
  EXPECT_FALSE(e.Remove(8));
}

TEST(BTreeSet, RollbackRestoresTheSetWithoutCallingTheComparer) {
  bool comparerInterdit = false;
  int appelsInterdits = 0;
  BTreeSet e(32, [&](uint32_t a, uint32_t b) {
    if (comparerInterdit) ++appelsInterdits;
    return a < b ? -1 : (a > b ? 1 : 0);
  });
  for (uint32_t v = 10; v <= 1000; v += 10) e.Add(v);
  const std::vector<uint32_t> avant = e.GetItems();

  e.InitTrans();
  e.Add(5);
  e.Clear();
  e.Add(7);
  comparerInterdit = true;
  e.Rollback();
  comparerInterdit = false;
  VerifierArbre(e, avant);
  EXPECT_FALSE(e.EnTransaction());

  e.InitTrans();
  for (uint32_t v = 1; v < 2000; v += 3) e.Add(v);
  for (uint32_t v = 20; v <= 600; v += 20) e.Remove(v);
  comparerInterdit = true;
  e.Rollback();
  comparerInterdit = false;
  VerifierArbre(e, avant);
  EXPECT_EQ(appelsInterdits, 0);
}

TEST(BTreeSet, NestedClearsKeepOnlyTheOldestBackup) {
  BTreeSet e(32);
  for (uint32_t v = 1; v <= 200; ++v) e.Add(v);
  e.InitTrans();
  e.Clear();
  e.Add(1000);
  e.InitTrans();
  e.Clear();
  e.Add(2000);
  ASSERT_EQ(e.Journal()->FNbBackups, 2);
  e.Commit();
  EXPECT_EQ(e.Journal()->FNbBackups, 1);  // the inner backup was released
  VerifierArbre(e, {2000});
  e.Rollback();
  VerifierArbre(e, Intervalle(1, 200));
}

TEST(BTreeSet, InnerBackupPassesToAnEnclosingLevelWithoutOne) {
  BTreeSet e(32);
  for (uint32_t v = 1; v <= 100; ++v) e.Add(v);
  e.InitTrans();
  e.Remove(50);
  e.InitTrans();
  e.Clear();
  e.Add(3);
  e.Commit();
  e.Add(4);
  VerifierArbre(e, {3, 4});
  e.Rollback();
  VerifierArbre(e, Intervalle(1, 100));
}

TEST(BTreeSet, PositionsBetweenLeavesAndPastTheEnds) {
  BTreeSet e(32);
  for (uint32_t v = 96; v >= 1; --v) e.Add(v);
  for (uint32_t v = 97; v <= 100; ++v) e.Add(v);
  ASSERT_EQ(TaillesFeuilles(e), (std::vector<int32_t>{32, 32, 36}));

  LeafNodeRef apres32 = e.FindNThRefForInsert(33, true);  // behind the first leaf
  EXPECT_FALSE(apres32.IsValid());
  EXPECT_EQ(apres32.Value(), 0u);
  EXPECT_TRUE(apres32.AfterLastElemFromInnerNode());
  EXPECT_FALSE(apres32.IsMaxElem());
  EXPECT_EQ(apres32.GetOrder(e.Count()), 33);
  apres32.NextRealRef();
  EXPECT_EQ(apres32.Value(), 33u);
  EXPECT_EQ(e.FindNThRefForInsert(33, false).Value(), 33u);

  LeafNodeRef fin = e.FindLastRefForInsert();
  EXPECT_TRUE(fin.IsMaxElem());
  EXPECT_FALSE(fin.AfterLastElemFromInnerNode());
  EXPECT_EQ(fin.GetOrder(e.Count()), 101);
  LeafNodeRef auDela = e.FindNThElementNodeRef(101);
  EXPECT_EQ(auDela.node, fin.node);
  EXPECT_EQ(auDela.index, fin.index);

  LeafNodeRef avant = e.FindNThElementNodeRef(0);
  EXPECT_EQ(avant.index, -1);
  EXPECT_EQ(avant.GetOrder(e.Count()), 0);
  EXPECT_FALSE(avant.Next());

  LeafNodeRef dernier = e.FindNThElementNodeRef(100);
  EXPECT_EQ(dernier.Value(), 100u);
  EXPECT_FALSE(dernier.Next());
  EXPECT_EQ(dernier.index, -1);

  // Inserting at a position found for a value keeps ranks and separators.
  e.Remove(40);
  LeafNodeRef p = e.FindNodeRef(40);
  EXPECT_FALSE(p.found);
  e.SupprimerALaPosition(40, p);  // not found: nothing happens
  e.InsererALaPosition(40, p);
  VerifierArbre(e, Intervalle(1, 100));
}

// Levels in which the set does not change, below, between and above levels
// in which it does: each script is run against a model kept per level.
// "(" begins a level, ")" commits it, "!" rolls it back, "+v" / "-v" add or
// remove v, "X" clears.
TEST(BTreeSet, LevelsWithoutChangeCommitAndRollBackLikeTheOthers) {
  const char* const scripts[] = {
      "( ( +50 ) !",             // an empty level around a committed one: all undone
      "( ( ( -3 ) ) )",          // committed through empty levels: kept
      "( -3 ( ( +47 ! ) !",      // empty levels between two changed ones
      "( ( X +1 ) ( ) +2 !",     // a clear under an empty outer level
      "( -1 ( ) ! ( ( ) )",      // an empty level rolled back inside a changed one
      "( ( ) -2 ( -4 ) ( +4 ! ) ( !",
      "( ( ( X ) ! -6 )",        // a clear rolled back with its empty enclosing level
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    BTreeSet e(2);
    std::set<uint32_t> modele;
    for (uint32_t v = 1; v <= 40; ++v) {
      e.Add(v);
      modele.insert(v);
    }
    std::vector<std::set<uint32_t>> aLaPile;
    for (const char* c = script; *c; ++c) {
      switch (*c) {
      case '(':
        e.InitTrans();
        aLaPile.push_back(modele);
        break;
      case ')':
        e.Commit();
        aLaPile.pop_back();
        break;
      case '!':
        e.Rollback();
        modele = aLaPile.back();
        aLaPile.pop_back();
        break;
      case 'X':
        e.Clear();
        modele.clear();
        break;
      case '+':
      case '-': {
        const uint32_t v = static_cast<uint32_t>(std::strtoul(c + 1, nullptr, 10));
        if (*c == '+') ASSERT_EQ(e.Add(v), modele.insert(v).second);
        else ASSERT_EQ(e.Remove(v), modele.erase(v) == 1);
        while (c[1] >= '0' && c[1] <= '9') ++c;
        break;
      }
      default: continue;
      }
      ASSERT_EQ(e.EnTransaction(), !aLaPile.empty());
      ASSERT_NO_FATAL_FAILURE(VerifierArbre(e, std::vector<uint32_t>(modele.begin(), modele.end())));
    }
    ASSERT_TRUE(aLaPile.empty());
    EXPECT_EQ(e.Journal(), nullptr);
  }
  // A level the set never changes in keeps no journal.
  BTreeSet e(32);
  e.Add(1);
  e.InitTrans();
  e.InitTrans();
  EXPECT_TRUE(e.EnTransaction());
  EXPECT_EQ(e.Journal(), nullptr);
  e.Commit();
  e.Rollback();
  EXPECT_FALSE(e.EnTransaction());
  VerifierArbre(e, {1});
}

// Values appended after the last one (numbers read back, a tree laid in
// order) leave full leaves behind them; the tree then takes any change.
TEST(BTreeSet, AppendedValuesFillTheLeavesBehindThem) {
  for (int32_t degre : {2, 3, 32}) {
    SCOPED_TRACE(degre);
    BTreeSet e(degre);
    const int32_t maxCles = e.Params().maxkeys;
    std::set<uint32_t> modele;
    for (uint32_t v = 1; v <= 2000; ++v) {
      ASSERT_TRUE(e.Add(v));
      modele.insert(v);
    }
    const std::vector<int32_t> feuilles = TaillesFeuilles(e);
    for (size_t i = 0; i + 2 < feuilles.size(); ++i) ASSERT_EQ(feuilles[i], maxCles) << "leaf " << i;
    ASSERT_NO_FATAL_FAILURE(VerifierArbre(e, Intervalle(1, 2000)));

    // Appends mixed with removals, insertions inside and nested levels.
    std::vector<std::set<uint32_t>> aLaPile;
    std::mt19937 alea(77u + static_cast<uint32_t>(degre));
    uint32_t prochain = 2001;
    for (int pas = 0; pas < 4000; ++pas) {
      const uint32_t choix = alea() % 100;
      if (ChangerDeNiveau(e, modele, aLaPile, choix, {3, 6, 9}, 4)) {
      } else if (choix < 70) {
        ASSERT_TRUE(e.Add(prochain));
        modele.insert(prochain++);
      } else {
        const uint32_t v = 1 + alea() % (prochain - 1);
        if (choix < 85) ASSERT_EQ(e.Add(v), modele.insert(v).second);
        else ASSERT_EQ(e.Remove(v), modele.erase(v) == 1);
      }
      if (pas % 97 == 0)
        ASSERT_NO_FATAL_FAILURE(VerifierArbre(e, std::vector<uint32_t>(modele.begin(), modele.end())))
            << "step " << pas;
    }
    ASSERT_NO_FATAL_FAILURE(DefaireNiveaux(e, modele, aLaPile));
    ASSERT_NO_FATAL_FAILURE(VerifierArbre(e, std::vector<uint32_t>(modele.begin(), modele.end())));
  }
}

// Random changes in random nested levels against a std::set, at degrees
// small enough to exercise every split, borrow and merge path, and with a
// comparer that reverses the order.
TEST(BTreeSet, MatchesAModelThroughNestedLevels) {
  for (int32_t degre : {2, 3, 32}) {
    SCOPED_TRACE(degre);
    BTreeSet e(degre, [](uint32_t a, uint32_t b) { return a > b ? -1 : (a < b ? 1 : 0); });
    std::set<uint32_t, std::greater<uint32_t>> modele;
    std::vector<std::set<uint32_t, std::greater<uint32_t>>> aLaPile;
    std::mt19937 alea(1234u + static_cast<uint32_t>(degre));
    const uint32_t etendue = degre == 32 ? 3000 : 300;
    for (int pas = 0; pas < 8000; ++pas) {
      const uint32_t choix = alea() % 1000;
      const uint32_t v = alea() % etendue;
      if (ChangerDeNiveau(e, modele, aLaPile, choix, {15, 25, 35}, 5)) {
      } else if (choix < 38) {
        e.Clear();
        modele.clear();
      } else if (choix < 650) {
        ASSERT_EQ(e.Add(v), modele.insert(v).second);
      } else {
        ASSERT_EQ(e.Remove(v), modele.erase(v) == 1);
      }
      ASSERT_EQ(e.Contains(v), modele.count(v) == 1);
      if (pas % 97 == 0 || choix < 38) {
        ASSERT_NO_FATAL_FAILURE(VerifierArbre(e, std::vector<uint32_t>(modele.begin(), modele.end())))
            << "step " << pas;
      }
    }
    ASSERT_NO_FATAL_FAILURE(DefaireNiveaux(e, modele, aLaPile));
  }
}

} // namespace

}  // namespace BTreeSetTest
