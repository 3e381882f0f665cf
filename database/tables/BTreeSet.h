// Ordered set of 32-bit values in a B+ tree whose nodes count the values
// below them, so that rank to value and position to rank are logarithmic.
// Undo records hold ranks, not values: a rollback never calls the comparer,
// whose records may already have been restored or released.
#pragma once

#include "database/tables/JournalRollback.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

// Negative when a sorts before b, 0 when equal, positive after.
using NodeComparer = std::function<int32_t(uint32_t a, uint32_t b)>;

struct Node;
using PNode = Node*;

struct Node {
  PNode* children;  // behind the leaf part of an inner node; nullptr for a leaf
  int32_t size;     // values in the subtree
  int32_t keysCount;
  PNode pParent;
  PNode pLeft, pRight;  // neighbours at the same depth, across parents

  bool isLeaf() const { return children == nullptr; }
  uint32_t* keys() { return reinterpret_cast<uint32_t*>(this + 1); }
};

// A position in the leaf chain.
struct LeafNodeRef {
  PNode node = nullptr;
  int32_t index = 0;  // may be keysCount (after the leaf) or -1 (before everything)
  bool found = false;

  uint32_t Value() const;
  bool IsValid() const;
  bool Next();
  void NextRealRef();
  bool AfterLastElemFromInnerNode() const;
  bool IsMaxElem() const;
  // 1-based rank of the position: the rank a value inserted there would take.
  int32_t GetOrder(int32_t ACount) const;
};

class TAllocNodes : public TAllocateurParBloc {
  QL_CLASSE(TAllocNodes, TAllocateurParBloc)
public:
  explicit TAllocNodes(uint32_t ATailleNoeud) : TAllocateurParBloc(ATailleNoeud, 16) {}
  ~TAllocNodes() override { TAllocateurParBloc::Clear(); }
  void* ZeroAlloc();
};

struct TreeParams {
  uint32_t innerSize;
  uint32_t leafSize;
  int32_t minkeys;
  int32_t maxkeys;
  NodeComparer comparer;
};

class BTreeSet : public TObjet {
  QL_CLASSE(BTreeSet, TObjet)
public:
  // Without comparer the values compare as unsigned numbers.
  explicit BTreeSet(int32_t ADegre = 32, NodeComparer AComparer = nullptr);
  ~BTreeSet() override;
  BTreeSet(const BTreeSet&) = delete;
  BTreeSet& operator=(const BTreeSet&) = delete;

  int32_t Count() const { return root->size; }
  bool Contains(uint32_t AValeur) const;
  bool Add(uint32_t AValeur);
  bool Remove(uint32_t AValeur);
  void Clear();
  std::vector<uint32_t> GetItems() const;
  // Value at 1-based rank; 0 outside 1..Count.
  uint32_t FindNThElement(int32_t ARang) const;
  LeafNodeRef FindNodeRef(uint32_t AValeur) const;
  LeafNodeRef FindNThElementNodeRef(int32_t ARang) const { return FindNThRef(ARang); }
  LeafNodeRef FindLastRefForInsert() const;
  LeafNodeRef FindNThRefForInsert(int32_t ARang, bool AApresDernier) const;
  // AComparaison(v) compares the value v of the set with what is looked
  // for; one that never answers 0 gives a lower or upper bound.  Called
  // directly, without a wrapper: it runs at every step of every search.
  template <class F> LeafNodeRef FindRef(const F& AComparaison) const;
  void InsererALaPosition(uint32_t AValeur, const LeafNodeRef& APosition);
  void SupprimerALaPosition(uint32_t AValeur, const LeafNodeRef& APosition);

  void InitTrans();
  void Commit();
  void Rollback();
  bool EnTransaction() const { return FJournal != nullptr || FNiveauxSansChangement > 0; }
  const TJournalRollbackTree* Journal() const { return FJournal; }

  const Node* Racine() const { return root; }
  const TreeParams& Params() const { return FParams; }

protected:
  struct TComparaisonPropre {};
  // For a subclass that gives the order itself (ComparerValeurs).
  BTreeSet(int32_t ADegre, TComparaisonPropre);

  // Called before every change of the set, rollbacks included.
  virtual void NotifierModification() {}
  // The order of two values: the comparer given, else unsigned numbers.
  virtual int32_t ComparerValeurs(uint32_t A, uint32_t B) const;

private:
  LeafNodeRef FindNThRef(int32_t ARang) const;
  PNode NouvelleFeuille();
  PNode NouveauNoeudInterne();
  void LibererNoeud(PNode ANoeud);
  void LibererSeul(PNode ANoeud);
  void SplitChild(PNode AParent, int32_t AIndice);
  void MergeChildren(PNode AParent, int32_t AIndice);
  void Reequilibrer(PNode ANoeud);
  void ReduireRacine();
  void MajSeparateur(PNode AFeuille);
  void Preparer(int32_t ADegre);
  // The journal the next change is recorded in, its pending levels opened
  // first; nullptr outside any transaction.
  TJournalRollbackTree* JournalDesChangements();

  PNode root = nullptr;
  TAllocNodes* FAllocInner;
  TAllocNodes* FAllocLeaf;
  TreeParams FParams;
  TJournalRollbackTree* FJournal = nullptr;
  // Levels begun since the last change, above those of the journal: most
  // transactions leave most indexes untouched, so a level gets its journal
  // only when the set first changes in it.
  int32_t FNiveauxSansChangement = 0;
  // Values in the order of numbers: one above the last needs no search.
  bool FOrdreNumerique = true;
};

template <class F> LeafNodeRef BTreeSet::FindRef(const F& AComparaison) const {
  PNode n = root;
  for (;;) {
    int32_t bas = 0, haut = n->keysCount - 1;
    bool trouve = false;
    const uint32_t* cles = n->keys();
    while (bas <= haut) {
      const int32_t milieu = (bas + haut) / 2;
      const int32_t c = AComparaison(cles[milieu]);
      if (c < 0)
        bas = milieu + 1;
      else if (c == 0) {
        bas = milieu;
        trouve = true;
        break;
      } else
        haut = milieu - 1;
    }
    if (n->isLeaf()) return {n, bas, trouve};
    if (trouve) {
      // The separator is the first value of the branch on its right.
      n = n->children[bas + 1];
      while (!n->isLeaf()) n = n->children[0];
      return {n, 0, true};
    }
    n = n->children[bas];
  }
}

} // namespace Quorlin
