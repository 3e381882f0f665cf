/*
 * Keeps an ordered set of 32-bit values in a tree whose leaves hold the values and are chained
 * left to right, while inner nodes hold separators and children. Each node counts the values below
 * it, so a value can be reached by order or by rank. A search yields a LeafNodeRef, which the
 * insertion and removal methods take; they journal the inverse operation, change the leaf, then
 * repair separators and node sizes upwards. Any change can make earlier positions stale.
 * Transactions nest, and Rollback replays the journaled inverses by rank, newest first, through
 * those same two methods.
 */
#include "database/tables/BTreeSet.h"

#include "platform/rtl/Exception.h"

namespace Quorlin {

namespace {

// Scans the children, since a node does not store its own place. The result is -1 only if parent
// and child links disagree; callers use it as an index without testing it.
int32_t IndiceDansParent(PNode ANoeud) {
  PNode parent = ANoeud->pParent;
  for (int32_t i = 0; i <= parent->keysCount; ++i)
    if (parent->children[i] == ANoeud) return i;
  return -1;
}

PNode PlusAGauche(PNode ANoeud) {
  while (!ANoeud->isLeaf()) ANoeud = ANoeud->children[0];
  return ANoeud;
}

PNode PlusADroite(PNode ANoeud) {
  while (!ANoeud->isLeaf()) ANoeud = ANoeud->children[ANoeud->keysCount];
  return ANoeud;
}

// Each node's size is the number of values in its whole subtree, so a change in a leaf has to
// reach every ancestor. Ranks are computed from these counts.
void AjouterTaille(PNode ANoeud, int32_t ADelta) {
  for (; ANoeud; ANoeud = ANoeud->pParent) ANoeud->size += ADelta;
}

// The overflowing last leaf moves its first values into its left neighbour
// under the same parent until that one holds AMaxCles; False (nothing moved)
// when it has no such neighbour or the neighbour is full.
bool DeborderAGauche(PNode ADerniere, int32_t AMaxCles) {
  PNode parent = ADerniere->pParent;
  if (!parent || parent->keysCount == 0) return false;
  // The last leaf is its parent's last child.
  PNode g = parent->children[parent->keysCount];
  if (g != ADerniere) return false;
  g = parent->children[parent->keysCount - 1];
  // Takes all the room the neighbour has. With a maximum of 5, a neighbour of 3 and an overflowing
  // leaf of 6, two values move: the neighbour ends with 5 and the leaf with 4.
  const int32_t m = AMaxCles - g->keysCount;
  if (m <= 0) return false;
  // The leaf keeps at least g's count plus one, so it stays above the
  // minimum, and gives at least one, so it no longer overflows.
  uint32_t* k = ADerniere->keys();
  std::memcpy(g->keys() + g->keysCount, k, static_cast<size_t>(m) * sizeof(uint32_t));
  ADerniere->keysCount -= m;
  std::memmove(k, k + m, static_cast<size_t>(ADerniere->keysCount) * sizeof(uint32_t));
  g->keysCount += m;
  g->size += m;
  ADerniere->size -= m;
  // The leaf begins with another value now, so the separator between the two follows. The
  // ancestors' sizes stay right because the values remain under the same parent.
  parent->keys()[parent->keysCount - 1] = k[0];
  return true;
}

} // namespace

// --- positions ---------------------------------------------------------------

uint32_t LeafNodeRef::Value() const { return IsValid() ? node->keys()[index] : 0; }

// A position may point one past the last value of a leaf, as an insertion place does, or carry -1;
// neither names a value. Value gives 0 for these, and as 0 can also be a stored value, callers who
// need to tell must ask here.
bool LeafNodeRef::IsValid() const { return node && index >= 0 && index < node->keysCount; }

// Moves on through the leaf chain without going back up the tree. After the last value the index
// becomes -1, and from then on each call returns False.
bool LeafNodeRef::Next() {
  if (index < 0) return false;
  ++index;
  if (index >= node->keysCount) {
    if (node->pRight) {
      node = node->pRight;
      index = 0;
    } else {
      index = -1;
      return false;
    }
  }
  return true;
}

// The end of one leaf and the start of the next are the same place in the order. This picks the
// second form, the one that names a value.
void LeafNodeRef::NextRealRef() {
  if (index == node->keysCount && node->pRight) {
    node = node->pRight;
    index = 0;
  }
}

bool LeafNodeRef::AfterLastElemFromInnerNode() const {
  return node->pRight != nullptr && index >= node->keysCount;
}

bool LeafNodeRef::IsMaxElem() const { return node->pRight == nullptr && index >= node->keysCount; }

// Rank counted from 1; for an insertion place, the rank the new value will have. In the last leaf
// it follows from the total: with 100 values, a last leaf of 4 and index 0, it is 100 + 0 - 4 + 1
// = 97. A leaf that is alone takes the general path, which gives index + 1.
int32_t LeafNodeRef::GetOrder(int32_t ACount) const {
  if (node->pLeft && !node->pRight) return ACount + index - node->size + 1;
  // Everything left of the leaf: the earlier siblings at each level upwards.
  int32_t rang = index + 1;
  for (PNode n = node; n->pParent; n = n->pParent) {
    PNode parent = n->pParent;
    for (int32_t i = 0; parent->children[i] != n; ++i) rang += parent->children[i]->size;
  }
  return rang;
}

// --- allocation --------------------------------------------------------------

void* TAllocNodes::ZeroAlloc() {
  void* p = Allouer();
  std::memset(p, 0, TailleElement());
  return p;
}

BTreeSet::BTreeSet(int32_t ADegre, NodeComparer AComparer) {
  FParams.comparer = std::move(AComparer);
  // Without a comparer the values are ordered as plain numbers, which allows the direct comparison
  // in FindNodeRef and the shortcut for ascending values in Add.
  FOrdreNumerique = !FParams.comparer;
  Preparer(ADegre);
}

BTreeSet::BTreeSet(int32_t ADegre, TComparaisonPropre) {
  // There is no comparer here, yet the order must not be taken for numeric: searches go through
  // ComparerValeurs and Add always searches.
  FOrdreNumerique = false;
  Preparer(ADegre);
}

void BTreeSet::Preparer(int32_t ADegre) {
  if (ADegre < 2) throw EArgumentException(u"BTreeSet: degree below 2");
  // Degree 3 gives 2 to 5 values per node, the root being exempt from the minimum. Two nodes can
  // then be merged without overflowing, and an overflowing one splits into two that are large
  // enough.
  FParams.minkeys = ADegre - 1;
  FParams.maxkeys = 2 * ADegre - 1;
  // Room for one value more than maxkeys: a node overflows by one before it
  // is split.
  const uint32_t entete = sizeof(Node) + static_cast<uint32_t>(2 * ADegre) * sizeof(uint32_t);
  // Rounded up to a multiple of 8, 52 becoming 56 for instance, because the child pointers of an
  // inner node begin at this offset and need that alignment.
  FParams.leafSize = (entete + 7u) & ~7u;
  FParams.innerSize = FParams.leafSize + static_cast<uint32_t>(2 * ADegre + 1) * sizeof(PNode);
  FAllocInner = new TAllocNodes(FParams.innerSize);
  FAllocLeaf = new TAllocNodes(FParams.leafSize);
  // The root is never null; an empty set is a leaf without values, which spares the searches a
  // special case.
  root = NouvelleFeuille();
}

BTreeSet::~BTreeSet() {
  LibererNoeud(root);
  delete FJournal;  // releases any tree it still keeps
  // The allocators go last: the tree and any tree kept by the journal are given back to them
  // through LibererNoeud.
  delete FAllocInner;
  delete FAllocLeaf;
}

PNode BTreeSet::NouvelleFeuille() { return static_cast<PNode>(FAllocLeaf->ZeroAlloc()); }

PNode BTreeSet::NouveauNoeudInterne() {
  auto* n = static_cast<PNode>(FAllocInner->ZeroAlloc());
  // The child array lies in the same block, right behind the part laid out like a leaf. It needs
  // no release of its own, and a node whose children field is left at zero serves as a leaf.
  n->children = reinterpret_cast<PNode*>(reinterpret_cast<uint8_t*>(n) + FParams.leafSize);
  return n;
}

void BTreeSet::LibererSeul(PNode ANoeud) {
  if (ANoeud->isLeaf())
    FAllocLeaf->Liberer(ANoeud);
  else
    FAllocInner->Liberer(ANoeud);
}

void BTreeSet::LibererNoeud(PNode ANoeud) {
  // Children go first, as the array that names them is part of the node's own block. An inner node
  // with no key still has one child, hence the inclusive bound.
  if (!ANoeud->isLeaf() && ANoeud->keysCount >= 0)
    for (int32_t i = 0; i <= ANoeud->keysCount; ++i) LibererNoeud(ANoeud->children[i]);
  LibererSeul(ANoeud);
}

int32_t BTreeSet::ComparerValeurs(uint32_t A, uint32_t B) const {
  if (FParams.comparer) return FParams.comparer(A, B);
  return A < B ? -1 : (A > B ? 1 : 0);
}

// --- searches ----------------------------------------------------------------

LeafNodeRef BTreeSet::FindNodeRef(uint32_t AValeur) const {
  // The callback tells how a stored value stands to the one sought: negative when the stored one
  // comes first. The numeric case compares in place and avoids a call through the comparer for
  // each value.
  if (FOrdreNumerique) return FindRef([AValeur](uint32_t v) { return v < AValeur ? -1 : (v > AValeur ? 1 : 0); });
  return FindRef([&](uint32_t v) { return ComparerValeurs(v, AValeur); });
}

bool BTreeSet::Contains(uint32_t AValeur) const { return FindNodeRef(AValeur).found; }

LeafNodeRef BTreeSet::FindNThRef(int32_t ARang) const {
  // Ranks count from 1. Below that the result is index -1 in the first leaf, which
  // FindNThRefForInsert turns into index 0 by adding one.
  if (ARang < 1) return {PlusAGauche(root), -1, false};
  if (ARang > root->size) {
    PNode feuille = PlusADroite(root);
    // Rank root->size + 1 lands just past the last value: with 10 values and a last leaf of 4,
    // rank 11 gives 11 + 4 - 10 - 1 = 4, the place to append. Rollback uses this to put back a
    // removed last value.
    return {feuille, ARang + feuille->size - root->size - 1, false};
  }
  // Goes down by skipping whole subtrees. With children of 4, 5 and 3 values, rank 7 skips the
  // first, leaves 3, and ends up at index 2 of the second.
  PNode n = root;
  while (!n->isLeaf()) {
    int32_t i = 0;
    while (ARang > n->children[i]->size) ARang -= n->children[i++]->size;
    n = n->children[i];
  }
  return {n, ARang - 1, true};
}

LeafNodeRef BTreeSet::FindNThRefForInsert(int32_t ARang, bool AApresDernier) const {
  if (!AApresDernier) return FindNThRef(ARang);
  // Aims just behind the preceding value rather than in front of the one now at the rank. With
  // leaves of 4 and 5 values, rank 5 gives index 4 of the first leaf instead of index 0 of the
  // second.
  LeafNodeRef r = FindNThRef(ARang - 1);
  ++r.index;
  r.found = false;
  return r;
}

LeafNodeRef BTreeSet::FindLastRefForInsert() const {
  PNode feuille = PlusADroite(root);
  return {feuille, feuille->keysCount, false};
}

uint32_t BTreeSet::FindNThElement(int32_t ARang) const {
  // Out of range gives 0, which cannot be told from a stored 0 without checking the rank.
  if (ARang <= 0 || ARang > root->size) return 0;
  return FindNThRef(ARang).Value();
}

std::vector<uint32_t> BTreeSet::GetItems() const {
  std::vector<uint32_t> r;
  r.reserve(static_cast<size_t>(root->size));
  // Follows the leaf chain, which is in order, and so never reads the separators.
  for (PNode f = PlusAGauche(root); f; f = f->pRight) r.insert(r.end(), f->keys(), f->keys() + f->keysCount);
  return r;
}

// --- changes -----------------------------------------------------------------

bool BTreeSet::Add(uint32_t AValeur) {
  // Numbers mostly come in ascending order (articles read back, pending
  // entries): one above the last goes at the end without a search.
  if (FOrdreNumerique && root->size > 0) {
    PNode feuille = PlusADroite(root);
    // Strictly below: a value equal to the last one falls through to the search, which finds it
    // and refuses the duplicate.
    if (feuille->keysCount > 0 && feuille->keys()[feuille->keysCount - 1] < AValeur) {
      InsererALaPosition(AValeur, {feuille, feuille->keysCount, false});
      return true;
    }
  }
  // One search answers both questions: whether the value is present and, if not, where it belongs.
  LeafNodeRef r = FindNodeRef(AValeur);
  if (r.found) return false;
  InsererALaPosition(AValeur, r);
  return true;
}

bool BTreeSet::Remove(uint32_t AValeur) {
  LeafNodeRef r = FindNodeRef(AValeur);
  if (!r.found) return false;
  SupprimerALaPosition(AValeur, r);
  return true;
}

// The first value of a leaf changed: the separator that names it, in the
// first ancestor where its branch is not the leftmost, follows.
void BTreeSet::MajSeparateur(PNode AFeuille) {
  // An empty leaf has no first value to copy. Removing the last value of a leaf therefore changes
  // no separator here; Reequilibrer and MergeChildren call again once the leaf is filled.
  if (AFeuille->keysCount == 0) return;
  for (PNode n = AFeuille; n->pParent; n = n->pParent) {
    const int32_t j = IndiceDansParent(n);
    if (j > 0) {
      // Separator j - 1 stands left of child j. For a first leaf whose parent is child 2 of the
      // node above, the climb passes one level and changes key 1 of that node.
      n->pParent->keys()[j - 1] = AFeuille->keys()[0];
      return;
    }
  }
}

// Inserts without checking order or duplicates: the position must come from a search on the tree
// as it stands. The journal gets a deletion, the inverse, at the rank the value will take,
// computed before sizes change.
void BTreeSet::InsererALaPosition(uint32_t AValeur, const LeafNodeRef& APosition) {
  NotifierModification();
  if (TJournalRollbackTree* journal = JournalDesChangements())
    journal->AjouterOperation(TypeGenreRollback::opDel, APosition.GetOrder(Count()), AValeur);
  PNode feuille = APosition.node;
  const int32_t i = APosition.index;
  uint32_t* k = feuille->keys();
  // Nodes have room for one value above the maximum, so the value goes in first and the overflow
  // is dealt with afterwards.
  std::memmove(k + i + 1, k + i, static_cast<size_t>(feuille->keysCount - i) * sizeof(uint32_t));
  k[i] = AValeur;
  ++feuille->keysCount;
  AjouterTaille(feuille, 1);
  if (i == 0 && feuille->pParent) MajSeparateur(feuille);
  // A value appended after the last one (numbers read back, a tree laid in
  // order) fills the previous leaf up before the last is split, so that such
  // a tree ends with full leaves rather than half-full ones.
  if (feuille->keysCount > FParams.maxkeys && !feuille->pRight && i == feuille->keysCount - 1 &&
      DeborderAGauche(feuille, FParams.maxkeys))
    return;
  PNode n = feuille;
  // A split adds one key to the parent, which may overflow in turn, so the loop climbs until a
  // node fits.
  while (n->keysCount > FParams.maxkeys) {
    // A root has nowhere to put its separator, so it first becomes the only child of a new one.
    // The tree grows at the top alone, and the leaves stay at equal depth.
    if (!n->pParent) {
      PNode racine = NouveauNoeudInterne();
      racine->children[0] = n;
      racine->size = n->size;
      n->pParent = racine;
      root = racine;
    }
    SplitChild(n->pParent, IndiceDansParent(n));
    n = n->pParent;
  }
}

// Splits an overflowing node in two and puts a separator between the halves in the parent. The
// parent must have room for one more key; its size stays the same, as no value enters or leaves
// its subtree.
void BTreeSet::SplitChild(PNode AParent, int32_t AIndice) {
  PNode enfant = AParent->children[AIndice];
  const bool feuille = enfant->isLeaf();
  PNode nouveau = feuille ? NouvelleFeuille() : NouveauNoeudInterne();
  nouveau->pParent = AParent;
  // Inner nodes are chained to their neighbours as well as leaves, so the new node is linked in on
  // either level.
  nouveau->pLeft = enfant;
  nouveau->pRight = enfant->pRight;
  if (enfant->pRight) enfant->pRight->pLeft = nouveau;
  enfant->pRight = nouveau;

  const int32_t d = enfant->keysCount / 2;  // the node holds 2d values
  uint32_t separateur;
  if (feuille) {
    std::memcpy(nouveau->keys(), enfant->keys() + d, static_cast<size_t>(d) * sizeof(uint32_t));
    nouveau->keysCount = d;
    enfant->keysCount = d;
    nouveau->size = d;
    enfant->size = d;
    // In a leaf the separator is a copy. Six values 1 to 6 become 1, 2, 3 and 4, 5, 6 with
    // separator 4, and 4 stays in its leaf.
    separateur = nouveau->keys()[0];
  } else {
    // In an inner node the middle key moves up and is kept in neither half. Six keys and seven
    // children leave 3 keys with 4 children on the left and 2 keys with 3 children on the right.
    separateur = enfant->keys()[d];
    const int32_t nbCles = d - 1;
    std::memcpy(nouveau->keys(), enfant->keys() + d + 1, static_cast<size_t>(nbCles) * sizeof(uint32_t));
    int32_t taille = 0;
    for (int32_t j = 0; j < d; ++j) {
      PNode c = enfant->children[d + 1 + j];
      nouveau->children[j] = c;
      c->pParent = nouveau;
      taille += c->size;
    }
    nouveau->keysCount = nbCles;
    enfant->keysCount = d;
    nouveau->size = taille;
    enfant->size -= taille;
  }
  // Room in the parent at AIndice for the separator and at AIndice + 1 for
  // the new child.
  uint32_t* k = AParent->keys();
  std::memmove(k + AIndice + 1, k + AIndice, static_cast<size_t>(AParent->keysCount - AIndice) * sizeof(uint32_t));
  k[AIndice] = separateur;
  PNode* c = AParent->children;
  std::memmove(c + AIndice + 2, c + AIndice + 1, static_cast<size_t>(AParent->keysCount - AIndice) * sizeof(PNode));
  c[AIndice + 1] = nouveau;
  ++AParent->keysCount;
}

void BTreeSet::SupprimerALaPosition(uint32_t AValeur, const LeafNodeRef& APosition) {
  // A place without a value, such as one past the end of a leaf, is ignored, before anything is
  // journaled.
  if (!APosition.found) return;
  NotifierModification();
  if (TJournalRollbackTree* journal = JournalDesChangements())
    journal->AjouterOperation(TypeGenreRollback::opInsert, APosition.GetOrder(Count()), AValeur);
  PNode feuille = APosition.node;
  const int32_t i = APosition.index;
  uint32_t* k = feuille->keys();
  --feuille->keysCount;
  std::memmove(k + i, k + i + 1, static_cast<size_t>(feuille->keysCount - i) * sizeof(uint32_t));
  AjouterTaille(feuille, -1);
  // Comes before rebalancing, which copies separators from the parent into nodes and would
  // otherwise carry the removed value along.
  if (i == 0 && feuille->pParent) MajSeparateur(feuille);
  Reequilibrer(feuille);
  ReduireRacine();
}

void BTreeSet::Reequilibrer(PNode ANoeud) {
  PNode parent = ANoeud->pParent;
  // The root may hold fewer values than the minimum. Other nodes borrow from a neighbour if they
  // can, as this leaves the parent's key count alone, and are merged if they cannot.
  if (!parent || ANoeud->keysCount >= FParams.minkeys) return;
  const int32_t i = IndiceDansParent(ANoeud);
  // Only neighbours under the same parent are used, so that a single separator lies between the
  // two nodes.
  PNode g = i > 0 ? parent->children[i - 1] : nullptr;
  PNode d = i < parent->keysCount ? parent->children[i + 1] : nullptr;
  uint32_t* k = ANoeud->keys();
  uint32_t* kp = parent->keys();

  if (g && g->keysCount > FParams.minkeys) {
    std::memmove(k + 1, k, static_cast<size_t>(ANoeud->keysCount) * sizeof(uint32_t));
    if (ANoeud->isLeaf()) {
      k[0] = g->keys()[g->keysCount - 1];
      kp[i - 1] = k[0];
      --g->size;
      ++ANoeud->size;
    } else {
      PNode c = g->children[g->keysCount];
      std::memmove(ANoeud->children + 1, ANoeud->children,
                   static_cast<size_t>(ANoeud->keysCount + 1) * sizeof(PNode));
      ANoeud->children[0] = c;
      c->pParent = ANoeud;
      // Between inner nodes keys turn through the parent: the separator comes down in front of the
      // child taken over, and the neighbour's last key goes up in its place.
      k[0] = kp[i - 1];
      kp[i - 1] = g->keys()[g->keysCount - 1];
      g->size -= c->size;
      ANoeud->size += c->size;
    }
    --g->keysCount;
    ++ANoeud->keysCount;
    return;
  }
  if (d && d->keysCount > FParams.minkeys) {
    uint32_t* kd = d->keys();
    if (ANoeud->isLeaf()) {
      const bool etaitVide = ANoeud->keysCount == 0;
      k[ANoeud->keysCount] = kd[0];
      std::memmove(kd, kd + 1, static_cast<size_t>(d->keysCount - 1) * sizeof(uint32_t));
      kp[i] = kd[0];
      --d->size;
      ++ANoeud->size;
      // An emptied leaf (degree 2) gets a new first value: its separator
      // must not keep naming the removed one.
      if (etaitVide) {
        // The counts are set before the call, because MajSeparateur does nothing for a leaf that
        // still counts 0 values.
        --d->keysCount;
        ++ANoeud->keysCount;
        MajSeparateur(ANoeud);
        return;
      }
    } else {
      PNode c = d->children[0];
      ANoeud->children[ANoeud->keysCount + 1] = c;
      c->pParent = ANoeud;
      k[ANoeud->keysCount] = kp[i];
      kp[i] = kd[0];
      std::memmove(kd, kd + 1, static_cast<size_t>(d->keysCount - 1) * sizeof(uint32_t));
      // The neighbour still counts its old keys here, and that number is exactly how many children
      // remain after the first has left.
      std::memmove(d->children, d->children + 1, static_cast<size_t>(d->keysCount) * sizeof(PNode));
      d->size -= c->size;
      ANoeud->size += c->size;
    }
    --d->keysCount;
    ++ANoeud->keysCount;
    return;
  }
  // The neighbours left to consider have no value to spare. The merged node fits: at degree 3, 1
  // and 2 values give 3, or 4 keys for inner nodes with the separator brought down, out of 5
  // allowed.
  if (g && g->keysCount == FParams.minkeys)
    MergeChildren(parent, i - 1);
  else if (d && d->keysCount == FParams.minkeys)
    MergeChildren(parent, i);
  else
    return;
  // The merge took a key from the parent, which may now be below the minimum itself. The climb
  // ends at the root, whose case ReduireRacine settles.
  Reequilibrer(parent);
}

// Empties the right child into the left one and frees it. The left node keeps its place, so the
// parent loses separator AIndice and child AIndice + 1, while its size does not change.
void BTreeSet::MergeChildren(PNode AParent, int32_t AIndice) {
  PNode g = AParent->children[AIndice];
  PNode d = AParent->children[AIndice + 1];
  uint32_t* kg = g->keys();
  uint32_t* kp = AParent->keys();
  const bool gaucheVide = g->keysCount == 0;
  if (g->isLeaf()) {
    std::memcpy(kg + g->keysCount, d->keys(), static_cast<size_t>(d->keysCount) * sizeof(uint32_t));
    g->keysCount += d->keysCount;
  } else {
    // The separator comes down between the two runs of keys, to stand between the last child of
    // the left node and the first of the right. Leaves drop it, since it holds no value of its
    // own.
    kg[g->keysCount] = kp[AIndice];
    std::memcpy(kg + g->keysCount + 1, d->keys(), static_cast<size_t>(d->keysCount) * sizeof(uint32_t));
    for (int32_t j = 0; j <= d->keysCount; ++j) {
      PNode c = d->children[j];
      g->children[g->keysCount + 1 + j] = c;
      c->pParent = g;
    }
    g->keysCount += d->keysCount + 1;
  }
  g->size += d->size;
  std::memmove(kp + AIndice, kp + AIndice + 1, static_cast<size_t>(AParent->keysCount - AIndice - 1) * sizeof(uint32_t));
  PNode* c = AParent->children;
  std::memmove(c + AIndice + 1, c + AIndice + 2, static_cast<size_t>(AParent->keysCount - AIndice - 1) * sizeof(PNode));
  --AParent->keysCount;
  g->pRight = d->pRight;
  if (d->pRight) d->pRight->pLeft = g;
  LibererSeul(d);
  // An emptied left leaf has just received its first value. The separator is set only now, when
  // the parent's keys have taken their final places.
  if (gaucheVide && g->isLeaf()) MajSeparateur(g);
}

void BTreeSet::ReduireRacine() {
  // An inner root without keys has one child left, which takes over. Its parent link must be
  // cleared, as climbs through the tree stop at a null parent.
  while (!root->isLeaf() && root->keysCount == 0) {
    PNode ancienne = root;
    root = ancienne->children[0];
    root->pParent = nullptr;
    LibererSeul(ancienne);
  }
}

void BTreeSet::Clear() {
  NotifierModification();
  TJournalRollbackTree* journal = JournalDesChangements();
  // When AddClearRestore returns False the journal has kept the old tree for a rollback, so it
  // must not be freed here.
  if (!journal || journal->AddClearRestore(root, root->size)) LibererNoeud(root);
  root = NouvelleFeuille();
}

// --- transactions ------------------------------------------------------------

void BTreeSet::InitTrans() { ++FNiveauxSansChangement; }

// The pending levels all begin at the journal's newest record, as nothing
// was recorded since they were begun.
TJournalRollbackTree* BTreeSet::JournalDesChangements() {
  // Called at the first change, this opens the counted levels in the journal. After two InitTrans,
  // one Add opens both; a Rollback then undoes the inner one and leaves the outer one open.
  if (FNiveauxSansChangement == 0) return FJournal;
  if (!FJournal) {
    FJournal = new TJournalRollbackTree(16);
    // Trees kept for a rollback were built with this set's allocators, so the journal has to give
    // them back through it.
    FJournal->FBackupMemFree = [this](void* ARacine) { LibererNoeud(static_cast<PNode>(ARacine)); };
  }
  for (; FNiveauxSansChangement > 0; --FNiveauxSansChangement) FJournal->InitNewTrans();
  return FJournal;
}

void BTreeSet::Commit() {
  // Counted levels are the innermost ones and hold no change, so they end first, without touching
  // the journal. Each call must match an InitTrans.
  if (FNiveauxSansChangement > 0) {
    --FNiveauxSansChangement;
    return;
  }
  if (FJournal->FNbTrans == 1) {
    delete FJournal;
    FJournal = nullptr;
  } else {
    FJournal->ValiderNiveauImbrique();
  }
}

void BTreeSet::Rollback() {
  NotifierModification();
  if (FNiveauxSansChangement > 0) {
    --FNiveauxSansChangement;
    return;
  }
  TJournalRollbackTree* journal = FJournal;
  FJournal = nullptr;  // undoing must not be journaled
  journal->ElaguerApresSauvegarde();
  TTransaction* niveau = journal->FTransactionCourante;
  // Undoes from the newest record back to the one that was newest when the level began. The order
  // matters: a rank is right only in the tree as it was just after that change.
  while (journal->FOp && journal->FOp != niveau->PrevOp) {
    TypeOpRollback* op = journal->FOp;
    journal->FOp = op->Next;
    switch (op->Genre) {
    case TypeGenreRollback::opInsert:
      InsererALaPosition(op->Valeur<uint32_t>(), FindNThRef(op->Indice()));
      break;
    case TypeGenreRollback::opDel:
      SupprimerALaPosition(op->Valeur<uint32_t>(), FindNThRef(op->Indice()));
      ReduireRacine();
      break;
    case TypeGenreRollback::opRestore:
      LibererNoeud(root);
      root = static_cast<PNode>(op->Stockage());
      // The kept tree is in use again and belongs to the set, so the record lets go of it before
      // being released.
      op->SetIndice(-1);
      op->SetValeur<void*>(nullptr);
      niveau->FullBackup = nullptr;
      --journal->FNbBackups;
      break;
    default: break;
    }
    journal->ReleaseOp(op);
  }
  if (journal->FNbTrans == 1) {
    delete journal;
  } else {
    journal->FOp = niveau->PrevOp;
    journal->FinTransaction();
    // Outer levels are still open, so the journal is put back for their changes and a later Commit
    // or Rollback.
    FJournal = journal;
  }
}

} // namespace Quorlin
