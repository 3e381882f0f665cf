/*
 * Keeps a tree of nodes in a flat record table and shows it as rows of a list. Each node holds its
 * parent's number and its ordered children list; number 0 stands for FRacine, which is kept
 * outside the table. Operations read copies of nodes, change both sides of the link, write them
 * back and call Refresh, which numbers the nodes in depth order and recomputes which are visible.
 * Two indexes on that number serve the node order and the displayed rows. BeginUpdate suspends
 * Refresh until EndUpdate, which runs it in full.
 */
#include "ui/listframework/QLTreeTabAffList.h"

#include "database/tables/InfosChamps.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/listframework/XiObj.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The index is clamped, so a position out of range still inserts: with 3 children, 5 becomes 3
// (appended) and -1 becomes 0 (first).
void InsererFils(TypeListe<uint32_t>& AFils, int32_t AIndice, uint32_t ANumero) {
  std::vector<uint32_t> fils = AFils.VersTableau();
  AIndice = std::clamp(AIndice, 0, static_cast<int32_t>(fils.size()));
  fils.insert(fils.begin() + AIndice, ANumero);
  AFils.AffecterTableau(std::move(fils));
}

// The item moves to ANouvelle, those between shift by one.
void DeplacerFils(TypeListe<uint32_t>& AFils, int32_t AAncienne, int32_t ANouvelle) {
  // Both indices must be valid, as nothing is clamped here. ANouvelle is the final position,
  // counted after the removal: in [a,b,c,d], 0 to 2 gives [b,c,a,d] and 3 to 1 gives [a,d,b,c].
  std::vector<uint32_t> fils = AFils.VersTableau();
  const uint32_t n = fils[static_cast<size_t>(AAncienne)];
  fils.erase(fils.begin() + AAncienne);
  fils.insert(fils.begin() + ANouvelle, n);
  AFils.AffecterTableau(std::move(fils));
}

// Marks of the nodes met in one walk: a children list or a parent link
// written wrong must not make it endless.
class TNoeudsVus {
public:
  // The marks are sized once, from the table's length at construction. A number added beyond that
  // length during the walk is refused like one already met.
  explicit TNoeudsVus(const TCustomXi& ATable)
      : FBase(ATable.NumeroBase()), FVus(static_cast<size_t>(ATable.LongueurLogique()), false) {}
  // False when already met.
  bool Marquer(uint32_t ANumero) {
    // Numbers start just above the base: with base 0 and length 3, numbers 1 to 3 use slots 0 to
    // 2. Number 0 wraps around in this unsigned subtraction, so the bounds are tested before FVus
    // is read.
    const size_t i = ANumero - FBase - 1;
    if (ANumero <= FBase || i >= FVus.size() || FVus[i]) return false;
    FVus[i] = true;
    return true;
  }

private:
  uint32_t FBase;
  std::vector<bool> FVus;
};

} // namespace

TTableAffTreeList::TTableAffTreeList() {
  // Both indexes sort on ChampTri, which Refresh writes. This one ranks the nodes whether shown or
  // not; the next is restricted by the Visible field and becomes the list's display index below.
  FIndexNoeuds = CreerIndex({u"ChampTri"}, false);
  FIndexVisibles = CreerIndex({u"ChampTri"}, false, u"Visible");
  TInfosChamps& infos = GetInfosChamps();
  // The calculation fills Visible by following NumeroPere, asking EstVisibleNoeud for each node's
  // answer. It runs only when MettreAJour is called, which Refresh does under cVisibilite.
  FCalculVisibiliteArbre =
      CreerCalculChampBoolAvecParente(this, infos.GetInfoChamp(u"Visible"), infos.GetInfoChamp(u"NumeroPere"),
                                      [this](uint32_t n, const void* contenu) { return EstVisibleNoeud(n, contenu); });
  TXiTableAffListe_::SetIndexTri(FIndexVisibles.Index());
  // The root is a member and not a record, so the indexes and the node count do not include it.
  // LireNoeud and EcrireNoeud give access to it under number 0.
  FRacine = DefaultTreeNode(String(), nullptr);
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
}

void TTableAffTreeList::AfterConstruction() {
  TImplemente::AfterConstruction();
  // The base's function is named on purpose of scope: this class's own SetHierarchique would also
  // recompute the visibility.
  TXiTableAffListe_::SetHierarchique(true);
}

// The list is told the clear, then that the tree goes, here rather than by
// the base's destructor: a list bound to the tree's own interface unbinds
// through it, which must still reach the whole tree.
TTableAffTreeList::~TTableAffTreeList() {
  Vider();
  AnnoncerDestruction();
}

// --- nodes ----------------------------------------------------------------------------

bool TTableAffTreeList::LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) {
  // Number 0 succeeds even in an empty table, which lets callers treat top-level nodes like any
  // other children. The result is a copy: changes count only once passed to EcrireNoeud.
  if (ANumero == 0) {
    ANoeud = FRacine;
    return true;
  }
  return Lire(ANumero, ANoeud);
}

void TTableAffTreeList::EcrireNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  if (ANumero == 0)
    FRacine = ANoeud;
  else
    Modifier(ANumero, ANoeud);
}

// Looks one level up only, so the parent's Visible must already be up to date. If A is folded, its
// child B is hidden, and B's child C is hidden too because B is not Visible, even when B itself is
// deployed. A node whose parent is missing is hidden.
bool TTableAffTreeList::EstVisibleNoeud(uint32_t, const void* AContenu) {
  const auto& noeud = *static_cast<const TypeTreeNode*>(AContenu);
  if (noeud.NumeroPere == 0) return true;
  const TypeTreeNode* pere = DonneesSiExiste(noeud.NumeroPere);
  return pere && pere->Visible && pere->EstDeploye;
}

// The result is a snapshot, in which a parent comes before its children, so the caller may write
// nodes while going through it. The root's 0 is not in it.
std::vector<uint32_t> TTableAffTreeList::NumerosEnProfondeur() {
  std::vector<uint32_t> numeros;
  AjouterSousArbre(0, numeros);
  return numeros;
}

// Visits the descendants in depth order with an explicit stack, so a deep tree does not use up the
// call stack. The start itself is not visited, and its children are given level 1 whatever their
// depth in the tree.
void TTableAffTreeList::Parcourir(uint32_t ANumero, const std::function<void(uint32_t, int32_t)>& AVisiter) {
  const TypeTreeNode* depart = ANumero == 0 ? &FRacine : DonneesSiExiste(ANumero);
  if (!depart) return;
  TNoeudsVus vus(*this);
  // With the start marked, a link leading back to it does not get it visited as its own
  // descendant.
  if (ANumero != 0) vus.Marquer(ANumero);
  struct TCadre {
    std::vector<uint32_t> Fils;
    size_t Suivant;
    int32_t Niveau;
  };
  // Each frame holds its own copy of a children list, so the visitor may rewrite nodes without
  // disturbing the iteration.
  std::vector<TCadre> pile{{depart->NumerosFils.VersTableau(), 0, 1}};
  while (!pile.empty()) {
    TCadre& cadre = pile.back();
    if (cadre.Suivant == cadre.Fils.size()) {
      pile.pop_back();
      continue;
    }
    const uint32_t n = cadre.Fils[cadre.Suivant++];
    // Copied out because the push_back below may reallocate the stack and leave cadre dangling.
    const int32_t niveau = cadre.Niveau;
    if (!DonneesSiExiste(n) || !vus.Marquer(n)) continue;
    AVisiter(n, niveau);
    // Read after the visit, which may write the node.
    if (const TypeTreeNode* noeud = DonneesSiExiste(n))
      pile.push_back({noeud->NumerosFils.VersTableau(), 0, niveau + 1});
  }
}

// Appends without clearing AResultat, the node first and then its descendants. Calls for
// overlapping subtrees therefore produce duplicates, which DeleteNodes has to remove.
void TTableAffTreeList::AjouterSousArbre(uint32_t ANumero, std::vector<uint32_t>& AResultat) {
  if (ANumero != 0 && DonneesSiExiste(ANumero)) AResultat.push_back(ANumero);
  Parcourir(ANumero, [&](uint32_t n, int32_t) { AResultat.push_back(n); });
}

// Climbs the parent links instead of walking down the children. A node belongs to its own subtree,
// and ARacine 0 gives False because the climb stops before comparing 0.
bool TTableAffTreeList::EstDansSousArbre(uint32_t ANumero, uint32_t ARacine) {
  TNoeudsVus vus(*this);
  for (uint32_t n = ANumero; n != 0 && vus.Marquer(n);) {
    if (n == ARacine) return true;
    const TypeTreeNode* noeud = DonneesSiExiste(n);
    if (!noeud) return false;
    n = noeud->NumeroPere;
  }
  return false;
}

// The records keep their pointers to the freed documents, so they must be removed right
// afterwards. A number must appear once only, or its document would be deleted twice.
void TTableAffTreeList::LibererDocuments(const std::vector<uint32_t>& ANumeros) {
  // A document's destructor raises nothing.
  for (uint32_t n : ANumeros)
    if (const TypeTreeNode* noeud = DonneesSiExiste(n)) delete noeud->HtmlDocument;
}

// --- refresh -----------------------------------------------------------------------------

void TTableAffTreeList::Refresh(uint8_t AFlags) {
  // The flags of a call made during an update are not remembered; EndUpdate makes up for it by
  // asking for everything.
  if (FMiseAJour) return;
  if (AFlags & cRenumeroter) {
    MaxLeftImages = 0;
    MaxLevel = 1;
    // Numbers follow the depth order. For top-level nodes A and C, with B under A, ChampTri
    // becomes A 1, B 2, C 3 and Level becomes 1, 2, 1.
    int32_t compteur = 1;
    TypeTreeNode noeud;
    Parcourir(0, [&](uint32_t n, int32_t niveau) {
      Lire(n, noeud);
      noeud.ChampTri = compteur++;
      noeud.Level = niveau;
      Modifier(n, noeud);
      MaxLeftImages = std::max(MaxLeftImages, noeud.LeftImageIndex.Nombre());
      MaxLevel = std::max(MaxLevel, niveau);
    });
  }
  // Gives each node its present check again, so that SetChecked restores the group and link rules
  // after a change of shape. The node is read anew at each turn because an earlier SetChecked may
  // have changed it. OnChecked fires for the nodes SetChecked accepts even when their value stays
  // the same.
  if (AFlags & cContraintesCoches)
    for (uint32_t n : NumerosEnProfondeur())
      if (const TypeTreeNode* noeud = DonneesSiExiste(n))
        SetChecked(n, noeud->Checked, TypeCheckContext::ccConstraints);
  if (AFlags & cVisibilite) FCalculVisibiliteArbre->MettreAJour();
  // Fires whatever the flags, even if nothing was recomputed, but not while an update is open.
  if (OnRefresh) OnRefresh();
}

// The flag does not count nested calls. The opening call gets True, an inner one False, and the
// first EndUpdate closes the update for both, so only the caller that got True should end it.
bool TTableAffTreeList::BeginUpdate() {
  const bool etait = FMiseAJour;
  FMiseAJour = true;
  return !etait;
}

bool TTableAffTreeList::EndUpdate() {
  if (!FMiseAJour) return false;
  // Cleared first, otherwise Refresh would return at once.
  FMiseAJour = false;
  Refresh(cRenumeroter | cVisibilite | cContraintesCoches);
  return true;
}

// --- adding ----------------------------------------------------------------------------

uint32_t TTableAffTreeList::AddChild(uint32_t AParent, int32_t AKind, const TypeTreeNode& ANode) {
  TypeTreeNode pere;
  // A missing parent refuses the child before anything is added; parent 0 makes a top-level node.
  if (!LireNoeud(AParent, pere)) return 0;
  TypeTreeNode noeud = ANode;
  noeud.Level = pere.Level + 1;
  noeud.NumeroPere = AParent;
  // Only a parent with ccDisableCascade decides here: a checkable, unchecked one disables the
  // child, any other passes on its own Enabled. Without that option the value in ANode is kept.
  if (pere.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade))
    noeud.Enabled = pere.CheckType != TypeNodeCheck::ncNone && !pere.Checked ? false : pere.Enabled;
  // The record is added before the link because the children list needs its number.
  const uint32_t n = Ajouter(noeud);
  if (n == 0) return 0;
  if (AKind == cTreePremier)
    InsererFils(pere.NumerosFils, 0, n);
  else if (AKind == cTreeDernier)
    pere.NumerosFils.Ajouter(n);
  // Until this write the new child exists only in the copy of the parent's list. Refresh must come
  // after it, since the walk finds nodes through those lists.
  EcrireNoeud(AParent, pere);
  Refresh(cRenumeroter | cVisibilite | cContraintesCoches);
  return n;
}

uint32_t TTableAffTreeList::InsertNode(uint32_t AReference, int32_t AKind, const TypeTreeNode& ANode) {
  TypeTreeNode reference;
  // The root cannot be a reference: it has no siblings.
  if (AReference == 0 || !Lire(AReference, reference)) return 0;
  const uint32_t p = reference.NumeroPere;
  TypeTreeNode pere;
  const bool avecPere = LireNoeud(p, pere);
  TypeTreeNode noeud = ANode;
  noeud.Level = reference.Level;
  noeud.NumeroPere = p;
  // Unlike AddChild, this applies with or without ccDisableCascade, and it only ever disables: an
  // enabled parent does not enable the node.
  if (avecPere && pere.CheckType != TypeNodeCheck::ncNone && !pere.Checked) noeud.Enabled = false;
  const uint32_t n = Ajouter(noeud);
  if (n == 0) return 0;
  if (avecPere) {
    // With children [5,8] and reference 8, the place is 1: before gives [5,n,8] and after gives
    // [5,8,n].
    const int32_t place = pere.NumerosFils.IndiceDe(AReference);
    if (AKind == cTreeAvant && place >= 0)
      InsererFils(pere.NumerosFils, place, n);
    else if (AKind == cTreeApres && place >= 0)
      InsererFils(pere.NumerosFils, place + 1, n);
    else if (AKind == cTreePremier)
      InsererFils(pere.NumerosFils, 0, n);
    else if (AKind == cTreeDernier)
      pere.NumerosFils.Ajouter(n);
    EcrireNoeud(p, pere);
  }
  Refresh(cRenumeroter | cVisibilite | cContraintesCoches);
  return n;
}

// --- reading the shape -----------------------------------------------------------------------

uint32_t TTableAffTreeList::GetNodeAtRow(int32_t ARow) { return NumeroDeLigne(ARow); }

// Rows count from 1 here, as the table gives them; TTableAff<T> subtracts 1 from the same answer
// to obtain its ranks from 0.
int32_t TTableAffTreeList::GetRowOfNode(uint32_t ANumero) { return LigneDeNumero(ANumero); }

// The index counts from 0. The parent is looked up among the records only, so the children of
// FRacine get -1, as does a missing node.
int32_t TTableAffTreeList::GetIndexInParent(uint32_t ANumero) {
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  const TypeTreeNode* pere = noeud ? DonneesSiExiste(noeud->NumeroPere) : nullptr;
  if (!pere) return -1;
  return std::max(pere->NumerosFils.IndiceDe(ANumero), -1);
}

// Counts the loaded children only: a node that merely announces some through HasChildren gives 0.
int32_t TTableAffTreeList::GetChildCount(uint32_t ANumero) {
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  return noeud ? noeud->NumerosFils.Nombre() : 0;
}

// Counts the steps up to the root and adds 1: a top-level node gives 2, its child 3, a missing
// node 1. That is one more than Level on a numbered tree.
int32_t TTableAffTreeList::GetDepth(uint32_t ANumero) {
  int32_t profondeur = 1;
  TNoeudsVus vus(*this);
  for (const TypeTreeNode* noeud = DonneesSiExiste(ANumero); noeud && vus.Marquer(ANumero);
       noeud = DonneesSiExiste(ANumero)) {
    ++profondeur;
    ANumero = noeud->NumeroPere;
  }
  return profondeur;
}

// For number 0 this is the first top-level node. A result of 0 means no child or no such node.
uint32_t TTableAffTreeList::GetFirstChild(uint32_t ANumero) {
  const TypeTreeNode* noeud = ANumero == 0 ? &FRacine : DonneesSiExiste(ANumero);
  return noeud && !noeud->NumerosFils.EstVide() ? noeud->NumerosFils[0] : 0;
}

uint32_t TTableAffTreeList::GetLastChild(uint32_t ANumero) {
  const TypeTreeNode* noeud = ANumero == 0 ? &FRacine : DonneesSiExiste(ANumero);
  // Index -1 reads the last element, which requires the list not to be empty.
  return noeud && !noeud->NumerosFils.EstVide() ? noeud->NumerosFils[-1] : 0;
}

uint32_t TTableAffTreeList::GetFirstNode() { return FIndexNoeuds->NumeroDeRang(1); }

// Ranks start at 1, so the count is the last rank. This is the last node in depth order, hidden
// ones included, and it may lie deep under the last top-level node.
uint32_t TTableAffTreeList::GetLastNode() { return FIndexNoeuds->NumeroDeRang(FIndexNoeuds->Count()); }

// The node must exist, as its record is used without a test. Among children [4,7,9], 7 gives 9 and
// 9 gives 0.
uint32_t TTableAffTreeList::GetNextSibling(uint32_t ANumero) {
  const auto* noeud = static_cast<const TypeTreeNode*>(DonneesDe(GetArticle(ANumero, 1)));
  const TypeTreeNode* pere = noeud->NumeroPere == 0 ? &FRacine : DonneesSiExiste(noeud->NumeroPere);
  if (!pere) return 0;
  const int32_t i = pere->NumerosFils.IndiceDe(ANumero);
  return i >= 0 && i + 1 < pere->NumerosFils.Nombre() ? pere->NumerosFils[i + 1] : 0;
}

uint32_t TTableAffTreeList::GetPrevSibling(uint32_t ANumero) {
  const auto* noeud = static_cast<const TypeTreeNode*>(DonneesDe(GetArticle(ANumero, 1)));
  const TypeTreeNode* pere = noeud->NumeroPere == 0 ? &FRacine : DonneesSiExiste(noeud->NumeroPere);
  if (!pere) return 0;
  const int32_t i = pere->NumerosFils.IndiceDe(ANumero);
  return i > 0 ? pere->NumerosFils[i - 1] : 0;
}

// Counts the stored nodes, those under folded parents included; GetRowCount counts only the
// displayed ones.
int32_t TTableAffTreeList::GetNodeCount() { return NbArticles(); }

int32_t TTableAffTreeList::GetRowCount() { return NbLignes(); }

std::vector<uint32_t> TTableAffTreeList::GetAllNumbers() { return GetNumeros(); }

// 0 is the answer for a top-level node and for a missing one alike, so loops that climb with it
// end in both cases.
uint32_t TTableAffTreeList::GetParent(uint32_t ANumero) {
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  return noeud ? noeud->NumeroPere : 0;
}

// Uses the same bounds as MoveNode. Among [4,7,9], 4 can only go down, 9 only up, 7 both ways; an
// only child can do neither.
void TTableAffTreeList::GetMoveStates(uint32_t ANumero, bool& ACanDown, bool& ACanUp) {
  ACanDown = ACanUp = false;
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  const TypeTreeNode* pere = !noeud ? nullptr : noeud->NumeroPere == 0 ? &FRacine : DonneesSiExiste(noeud->NumeroPere);
  if (!pere) return;
  const int32_t i = pere->NumerosFils.IndiceDe(ANumero);
  ACanUp = i > 0;
  ACanDown = i >= 0 && i + 1 < pere->NumerosFils.Nombre();
}

bool TTableAffTreeList::ReadNode(uint32_t ANumero, TypeTreeNode& ANode) { return Lire(ANumero, ANode); }

// No Refresh follows: after changing links or EstDeploye this way, the caller has to ask for it.
// Number 0 does not reach FRacine here, unlike in EcrireNoeud.
void TTableAffTreeList::WriteNode(uint32_t ANumero, const TypeTreeNode& ANode) { Modifier(ANumero, ANode); }

// --- deployment -------------------------------------------------------------------------------

bool TTableAffTreeList::AcceptExpandChange(uint32_t ANumero, const TypeTreeNode& ANode) {
  // A node without children can still change if it announces some, which gives OnExpanding the
  // chance to load them.
  if (ANode.NumerosFils.EstVide() && !ANode.HasChildren) return false;
  bool accepte = true;
  // The node's stored state, not the state asked for, picks the event. Without a handler the
  // change is accepted.
  if (ANode.EstDeploye) {
    if (OnCollapsing) OnCollapsing(this, ANumero, ANode, accepte);
  } else if (OnExpanding) {
    OnExpanding(this, ANumero, ANode, accepte);
  }
  return accepte;
}

bool TTableAffTreeList::DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t&, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  TypeTreeNode noeud;
  if (!Lire(ANumero, noeud) || !AcceptExpandChange(ANumero, noeud)) return false;
  // The handler of OnExpanding may have loaded the children.
  if (noeud.HasChildren && noeud.NumerosFils.EstVide() && OnExpanding)
    if (!Lire(ANumero, noeud) || noeud.NumerosFils.EstVide()) return false;
  // When the handler loaded the children, noeud was read again above; writing back the earlier
  // copy would erase the new children list.
  noeud.EstDeploye = ADeployer;
  Modifier(ANumero, noeud);
  // Folding changes neither the order nor the levels, so only the visibility is recomputed.
  Refresh(cVisibilite);
  return true;
}

bool TTableAffTreeList::DeployerArticles(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer,
                                         int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  return TXiTableAffListe_::DeployerArticles(ANumerosADeployer, ADeployer, AOption, ANumeros);
}

bool TTableAffTreeList::DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  // Each node goes through its own events and its own visibility refresh, which an open update
  // would put off to the end. A refused node does not stop the others or change the result.
  for (uint32_t n : GetNumeros()) DeployerArticle(n, ADeployer, AOption, ANumeros);
  ANumeros.clear();
  return true;
}

void TTableAffTreeList::DeployerRecursivement(uint32_t ANumero, bool ADeployer, bool ARecursive) {
  TNoeudsVus vus(*this);
  std::function<void(uint32_t)> deployer = [&](uint32_t n) {
    int32_t option = 0;
    std::vector<uint32_t> numeros;
    // A refusal ends this branch only. The leaves stop here too, since AcceptExpandChange refuses
    // a node without children.
    if (!vus.Marquer(n) || !DeployerArticle(n, ADeployer, option, numeros) || !ARecursive) return;
    if (const TypeTreeNode* noeud = DonneesSiExiste(n))
      for (uint32_t fils : noeud->NumerosFils.VersTableau()) deployer(fils);
  };
  deployer(ANumero);
}

void TTableAffTreeList::ExpandNode(uint32_t ANumero, bool ARecursive) {
  DeployerRecursivement(ANumero, true, ARecursive);
}

void TTableAffTreeList::CollapseNode(uint32_t ANumero, bool ARecursive) {
  DeployerRecursivement(ANumero, false, ARecursive);
}

// Deploys the ancestors from the parent upwards. A refusal ends the climb, and the ancestors
// already deployed below it stay so.
void TTableAffTreeList::MakeVisible(uint32_t ANumero) {
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  if (!noeud || noeud->Visible) return;
  TNoeudsVus vus(*this);
  vus.Marquer(ANumero);
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  for (uint32_t p = noeud->NumeroPere; p != 0 && vus.Marquer(p); p = GetParent(p))
    if (!DeployerArticle(p, true, option, numeros)) break;
}

// Nodes without loaded children are ignored. A tree in which no node has any gives False, so an
// empty or flat tree does not pass for deployed.
bool TTableAffTreeList::ToutEstDeploye() {
  bool avecFils = false;
  for (uint32_t n : Numeros()) {
    const TypeTreeNode& noeud = Donnees(n);
    if (noeud.NumerosFils.EstVide()) continue;
    avecFils = true;
    if (!noeud.EstDeploye) return false;
  }
  return avecFils;
}

// Each existing node counts as a total row, which is how the list draws it with its level. A
// top-level node gets level 1 with a depth of 2. AInfo is left as it was when the node is missing.
bool TTableAffTreeList::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  const TypeTreeNode* noeud = DonneesSiExiste(ANumero);
  if (!noeud) return false;
  AInfo =
      TypeInfoCumul::CreateLevel(noeud->EstDeploye, noeud->Level, GetDepth(ANumero), TypeDessinCumul::dcLigneCustom);
  AInfo.AvecCouleurs = false;
  return true;
}

// The two options are ignored. A caller must test for the value 0 in the result, which is a marker
// here and not the root.
std::vector<uint32_t> TTableAffTreeList::GetNumerosFils(uint32_t ANumero, bool, bool) {
  const TypeTreeNode* noeud = ANumero == 0 ? &FRacine : DonneesSiExiste(ANumero);
  if (!noeud) return {};
  // [0]: children that are not loaded yet.
  if (noeud->NumerosFils.EstVide() && noeud->HasChildren) return {0};
  return noeud->NumerosFils.VersTableau();
}

// True as well for a node whose children are only announced, since the marker makes the list
// non-empty.
bool TTableAffTreeList::AFils(uint32_t ANumero) { return !GetNumerosFils(ANumero, true, false).empty(); }

// The node must exist; GetParent is the version that accepts a missing one.
uint32_t TTableAffTreeList::GetNumeroPere(uint32_t ANumero) {
  return static_cast<const TypeTreeNode*>(DonneesDe(GetArticle(ANumero, 1)))->NumeroPere;
}

// --- deleting ------------------------------------------------------------------------------

void TTableAffTreeList::RegleDernierFils(uint32_t ANumero, TypeTreeNode& ANoeud) {
  // Concerns a node that has just lost its last child while deployed. Only the caller's copy is
  // changed, so the caller must write it afterwards.
  if (!ANoeud.NumerosFils.EstVide() || !ANoeud.EstDeploye) return;
  bool accepte = true;
  if (OnChildlessCollapsing) OnChildlessCollapsing(this, ANumero, ANoeud, accepte);
  if (accepte) ANoeud.EstDeploye = false;
}

void TTableAffTreeList::DeleteNodes(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> tous;
  for (uint32_t n : ANumeros)
    if (n != 0) AjouterSousArbre(n, tous);
  // Asking for node 3 and its child 5 collects 3, 5, 5; after sorting and unique each number is
  // there once, as LibererDocuments requires.
  std::sort(tous.begin(), tous.end());
  tous.erase(std::unique(tous.begin(), tous.end()), tous.end());
  if (tous.empty()) return;
  bool accepte = true;
  // The handler is asked before anything changes and receives the descendants too. A refusal
  // leaves the tree whole.
  if (OnDeleting) OnDeleting(this, tous, accepte);
  if (!accepte) return;
  TypeTreeNode noeud, pere;
  // Only the nodes asked for are taken out of their parent's list; their descendants disappear
  // along with the lists that name them.
  for (uint32_t n : ANumeros) {
    if (n == 0 || !Lire(n, noeud)) continue;
    if (noeud.NumeroPere == 0) {
      FRacine.NumerosFils.Supprimer(n);
    } else if (Lire(noeud.NumeroPere, pere)) {
      pere.NumerosFils.Supprimer(n);
      RegleDernierFils(noeud.NumeroPere, pere);
      Modifier(noeud.NumeroPere, pere);
    }
  }
  Supprimer(tous);
  // No renumbering is needed: removing the second of 1, 2, 3, 4 leaves 1, 3, 4, which still sort
  // correctly. MaxLevel and MaxLeftImages keep their values until the next renumbering.
  Refresh(cVisibilite);
}

// Does not take the numbers out of the parents' children lists: DeleteNodes does that before
// calling it.
bool TTableAffTreeList::Supprimer(const std::vector<uint32_t>& ANumeros) {
  // A list naming a missing number deletes nothing: the documents stay too.
  if (std::all_of(ANumeros.begin(), ANumeros.end(), [this](uint32_t n) { return TCustomXi::ArticleExiste(n); }))
    LibererDocuments(ANumeros);
  return TXiTableAffListe_::Supprimer(ANumeros);
}

void TTableAffTreeList::Vider() {
  // The documents go first, while the records that point to them can still be read. The root's
  // list is emptied separately because it is not in the table.
  LibererDocuments(GetNumeros());
  FRacine.NumerosFils.Vider();
  TXiTableAffListe_::Vider();
}

// --- moving ---------------------------------------------------------------------------------

bool TTableAffTreeList::MoveNode(uint32_t ANumero, int32_t ADirection) {
  TypeTreeNode noeud, pere;
  if (!Lire(ANumero, noeud)) return false;
  bool deplace = false;
  if (LireNoeud(noeud.NumeroPere, pere)) {
    const int32_t i = pere.NumerosFils.IndiceDe(ANumero);
    // A direction of 0 counts as up. The move is by one place within the same parent, and at
    // either end nothing is moved.
    const int32_t j = i + (ADirection > 0 ? 1 : -1);
    if (i >= 0 && j >= 0 && j < pere.NumerosFils.Nombre()) {
      DeplacerFils(pere.NumerosFils, i, j);
      EcrireNoeud(noeud.NumeroPere, pere);
      deplace = true;
    }
  }
  Refresh(cRenumeroter);
  return deplace;
}

bool TTableAffTreeList::MoveNodeTo(uint32_t ANumero, uint32_t ATarget, TypeDropKind AKind) {
  TypeTreeNode noeud, cible;
  if (!Lire(ANumero, noeud) || !Lire(ATarget, cible)) return false;
  // Into its own subtree, the node would become its own ancestor.
  if (EstDansSousArbre(ATarget, ANumero) && (AKind == TypeDropKind::dkInside || ATarget != ANumero)) return false;
  // Three cases follow: into the target, beside it under the same parent, or beside it under
  // another parent.
  const uint32_t ancien = noeud.NumeroPere;
  if (AKind == TypeDropKind::dkInside) {
    TypeTreeNode pereAncien;
    const bool avecAncien = LireNoeud(ancien, pereAncien);
    if (avecAncien) {
      pereAncien.NumerosFils.Supprimer(ANumero);
      if (ancien != 0) RegleDernierFils(ancien, pereAncien);
    }
    // If the target is already the parent, cible and pereAncien are two copies of the same record,
    // and only pereAncien has lost the node. Inserting into cible would list the node twice.
    TypeTreeNode& nouveau = ancien == ATarget && avecAncien ? pereAncien : cible;
    if (nouveau.IndexDropIn == TypeIndexDropIn::idiInsertFirst)
      InsererFils(nouveau.NumerosFils, 0, ANumero);
    else
      nouveau.NumerosFils.Ajouter(ANumero);
    // Skipped when both parents are the same, since the write of ATarget then covers the removal
    // as well.
    if (avecAncien && ancien != ATarget) EcrireNoeud(ancien, pereAncien);
    Modifier(ATarget, nouveau);
    noeud.NumeroPere = ATarget;
    noeud.Level = nouveau.Level + 1;
    Modifier(ANumero, noeud);
    // Comes after the target is written: DeployerArticle reads the record again and would refuse a
    // node still without children.
    ExpandNode(ATarget, false);
  } else if (cible.NumeroPere == ancien) {
    TypeTreeNode pere;
    if (LireNoeud(ancien, pere)) {
      const int32_t i = pere.NumerosFils.IndiceDe(ANumero);
      const int32_t j = pere.NumerosFils.IndiceDe(ATarget);
      // After the target coming from above, before it coming from below.
      if (i >= 0 && j >= 0) {
        // AKind plays no part between siblings. In [a,b,c,d], a dropped on c gives [b,c,a,d] and d
        // dropped on b gives [a,d,b,c].
        DeplacerFils(pere.NumerosFils, i, j);
        EcrireNoeud(ancien, pere);
      }
    }
  } else {
    TypeTreeNode pereCible, pereAncien;
    if (LireNoeud(cible.NumeroPere, pereCible)) {
      const int32_t j = pereCible.NumerosFils.IndiceDe(ATarget);
      // If the target is absent from its parent's list, j is -1 and InsererFils puts the node
      // first in either case.
      InsererFils(pereCible.NumerosFils, AKind == TypeDropKind::dkUp ? j : j + 1, ANumero);
      EcrireNoeud(cible.NumeroPere, pereCible);
    }
    // The two parents differ in this branch, so the two copies can be written one after the other
    // without losing a change.
    if (LireNoeud(ancien, pereAncien)) {
      pereAncien.NumerosFils.Supprimer(ANumero);
      if (ancien != 0) RegleDernierFils(ancien, pereAncien);
      EcrireNoeud(ancien, pereAncien);
    }
    noeud.NumeroPere = cible.NumeroPere;
    noeud.Level = cible.Level;
    Modifier(ANumero, noeud);
  }
  // The renumbering also corrects the Level of the moved node's descendants, which were not
  // touched above.
  Refresh(cRenumeroter | cVisibilite);
  return true;
}

void TTableAffTreeList::CustomSortNode(uint32_t ANumero, bool ARefresh) {
  TypeTreeNode noeud;
  if (!LireNoeud(ANumero, noeud) || (ANumero != 0 && noeud.NumerosFils.EstVide())) return;
  std::vector<uint32_t> fils = noeud.NumerosFils.VersTableau();
  // A child that no longer exists gets key -1 and so sorts before the keys from 0 up.
  auto cle = [this](uint32_t n) {
    const TypeTreeNode* f = DonneesSiExiste(n);
    return f ? f->CustomSortIndex : -1;
  };
  // Stability keeps equal keys in their present order: children [4,7,9] with keys 2, 1, 2 become
  // [7,4,9]. Deeper levels are not sorted.
  std::stable_sort(fils.begin(), fils.end(), [&](uint32_t a, uint32_t b) { return cle(a) < cle(b); });
  noeud.NumerosFils.AffecterTableau(std::move(fils));
  EcrireNoeud(ANumero, noeud);
  // Without ARefresh, the new order reaches the rows only at the caller's next renumbering, which
  // lets several nodes be sorted for one refresh.
  if (ARefresh) Refresh(cRenumeroter);
}

// --- checks -----------------------------------------------------------------------------------

void TTableAffTreeList::EcrireCoche(uint32_t ANumero, TypeTreeNode& ANoeud, bool ACoche, TypeCheckContext AContexte) {
  ANoeud.Checked = ACoche;
  // Written before the event, so that a handler reading the node finds the new state.
  Modifier(ANumero, ANoeud);
  if (OnChecked) OnChecked(this, ANumero, ANoeud, AContexte);
}

// Enables or disables the descendants, never the node given. False disables them all; True goes
// down only through enabled nodes that are checked or have no check. If F under a checked node is
// unchecked, F is enabled but its own children are not.
void TTableAffTreeList::CascadeActivation(uint32_t ANumero, bool AValeur) {
  TNoeudsVus vus(*this);
  std::function<void(uint32_t)> cascade = [&](uint32_t p) {
    TypeTreeNode pere, fils;
    if (!vus.Marquer(p) || !Lire(p, pere)) return;
    const bool ouvert = AValeur && pere.Enabled && (pere.CheckType == TypeNodeCheck::ncNone || pere.Checked);
    for (uint32_t f : pere.NumerosFils.VersTableau()) {
      if (!Lire(f, fils)) continue;
      fils.Enabled = ouvert && !fils.LockEnableCheck;
      // Must precede the recursive call, which reads the child's Enabled from the table again.
      Modifier(f, fils);
      cascade(f);
    }
  };
  cascade(ANumero);
}

void TTableAffTreeList::SetChecked(uint32_t ANumero, bool AChecked, TypeCheckContext AContext) {
  TypeTreeNode noeud;
  if (!Lire(ANumero, noeud) || noeud.CheckType == TypeNodeCheck::ncNone || noeud.LockEnableCheck) return;
  // Kept for the radio case, where the value before this call decides which button comes back on.
  const bool avant = noeud.Checked;
  EcrireCoche(ANumero, noeud, AChecked, AContext);
  if (noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) CascadeActivation(ANumero, AChecked);
  const uint32_t p = noeud.NumeroPere;
  TypeTreeNode pere;
  // The list includes the node itself. For a top-level node the siblings are the children of
  // FRacine.
  const std::vector<uint32_t> freres = LireNoeud(p, pere) ? pere.NumerosFils.VersTableau() : std::vector<uint32_t>();
  TypeTreeNode frere;
  if (noeud.CheckType == TypeNodeCheck::ncRadio) {
    // A radio group never ends with none checked.
    std::vector<uint32_t> coches;
    // All the radio buttons under one parent form a single group, whatever their GroupIndex. They
    // are read after the event, so what a handler changed is taken into account.
    for (uint32_t f : freres)
      if (Lire(f, frere) && frere.CheckType == TypeNodeCheck::ncRadio && frere.Checked) coches.push_back(f);
    // Unchecking the only checked button checks it again, so OnChecked fires with False and then
    // True. If this button was not checked before, the first radio sibling is taken.
    if (coches.empty()) {
      uint32_t arecocher = 0;
      if (avant)
        arecocher = ANumero;
      else
        for (uint32_t f : freres)
          if (Lire(f, frere) && frere.CheckType == TypeNodeCheck::ncRadio) {
            arecocher = f;
            break;
          }
      if (arecocher && Lire(arecocher, frere)) EcrireCoche(arecocher, frere, true, TypeCheckContext::ccConstraints);
    } else if (coches.size() > 1) {
      // The button just checked wins; if this call was an uncheck, the first checked one in the
      // parent's order stays.
      const uint32_t garde = AChecked ? ANumero : coches.front();
      for (uint32_t f : coches) {
        if (f == garde || !Lire(f, frere)) continue;
        EcrireCoche(f, frere, false, TypeCheckContext::ccConstraints);
        if (frere.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) CascadeActivation(f, false);
      }
    }
    // Radio buttons stop here and do not affect linked ancestors; the climb below counts only
    // ncCheck and ncToggle children.
    return;
  }
  // A group of boxes keeps one checked.
  if (!AChecked && noeud.GroupIndex >= 0) {
    bool uneCochee = false;
    uint32_t premier = 0;
    for (uint32_t f : freres) {
      if (!Lire(f, frere) || frere.GroupIndex != noeud.GroupIndex) continue;
      if (!premier) premier = f;
      uneCochee = uneCochee || frere.Checked;
    }
    if (!uneCochee && premier) SetChecked(premier, true, TypeCheckContext::ccConstraints);
  }
  // The check goes down to the children only on a user action, so the constraint pass of Refresh
  // does not overwrite them. Each child's call also climbs back here: unchecking P over checked
  // boxes A and B, P comes on again after A and goes off after B, with an OnChecked each time.
  if (AContext == TypeCheckContext::ccUserAction && noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) {
    TypeTreeNode fils;
    for (uint32_t f : noeud.NumerosFils.VersTableau())
      if (Lire(f, fils) && !fils.LockEnableCheck) SetChecked(f, AChecked, TypeCheckContext::ccUserAction);
  }
  // The linked ancestors follow whether a checked child remains.
  if (p == 0 || !Lire(p, pere) || !pere.CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) return;
  TNoeudsVus vus(*this);
  vus.Marquer(ANumero);
  TypeTreeNode ancetre, fils;
  for (uint32_t a = p; a != 0 && vus.Marquer(a) && Lire(a, ancetre); a = ancetre.NumeroPere) {
    // One checked box is enough to check the ancestor, and it is unchecked when the last one goes
    // off.
    bool filsCoche = false;
    for (uint32_t f : ancetre.NumerosFils.VersTableau())
      if (Lire(f, fils) && fils.Checked &&
          (fils.CheckType == TypeNodeCheck::ncCheck || fils.CheckType == TypeNodeCheck::ncToggle)) {
        filsCoche = true;
        break;
      }
    // An ancestor that is already right or is locked is left alone, but the climb goes on above
    // it.
    if (ancetre.Checked == filsCoche || ancetre.LockEnableCheck) continue;
    // Writes directly instead of calling SetChecked, which would apply the group rules and start a
    // climb of its own from each ancestor.
    EcrireCoche(a, ancetre, filsCoche, TypeCheckContext::ccConstraints);
    if (ancetre.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) CascadeActivation(a, filsCoche);
    // The handler of OnChecked put the former value back: the walk ends.
    if (!Lire(a, ancetre) || ancetre.Checked != filsCoche) break;
  }
}

void TTableAffTreeList::SetNodeEnabled(uint32_t ANumero, bool AEnabled) {
  TypeTreeNode noeud;
  if (!Lire(ANumero, noeud)) return;
  noeud.Enabled = AEnabled;
  // Enabling also removes the lock, but disabling does not set it. The children are not touched,
  // unlike with CascadeActivation.
  if (AEnabled) noeud.LockEnableCheck = false;
  Modifier(ANumero, noeud);
}

// --- the list's side ----------------------------------------------------------------------------

TypeSensDeTri TTableAffTreeList::GetSensDeTri() { return Interfaceur()->GetSensDeTri(); }
void TTableAffTreeList::SetSensDeTri(TypeSensDeTri ASens) { Interfaceur()->SetSensDeTri(ASens); }
// The class name in front picks the base's function; without it, this one and its neighbours of
// the same name would call themselves.
bool TTableAffTreeList::ArticleExiste(uint32_t ANumero) { return TCustomXi::ArticleExiste(ANumero); }
TIndexComparaison_* TTableAffTreeList::GetIndexTri() { return TXiTableAffListe_::GetIndexTri(); }
void TTableAffTreeList::SetIndexTri(TIndexComparaison_* AIndex) { TXiTableAffListe_::SetIndexTri(AIndex); }
bool TTableAffTreeList::GetHierarchique() { return EstHierarchique(); }
void TTableAffTreeList::SetHierarchique(bool AHierarchique) {
  TXiTableAffListe_::SetHierarchique(AHierarchique);
  // Brings the Visible field up to date at once, even during an update, because it does not go
  // through Refresh.
  FCalculVisibiliteArbre->MettreAJour();
}
TSurModificationListe TTableAffTreeList::GetSurModification() { return Interfaceur()->GetSurModification(); }
void TTableAffTreeList::SetSurModification(TSurModificationListe ASurModification) {
  Interfaceur()->SetSurModification(std::move(ASurModification));
}
TSurDestructionListe TTableAffTreeList::GetSurDestruction() { return Interfaceur()->GetSurDestruction(); }
void TTableAffTreeList::SetSurDestruction(TSurDestructionListe ASurDestruction) {
  Interfaceur()->SetSurDestruction(std::move(ASurDestruction));
}
TSurColonnesModifiees TTableAffTreeList::GetSurColonnesModifiees() { return Interfaceur()->GetSurColonnesModifiees(); }
void TTableAffTreeList::SetSurColonnesModifiees(TSurColonnesModifiees ASurColonnesModifiees) {
  Interfaceur()->SetSurColonnesModifiees(std::move(ASurColonnesModifiees));
}
TRef<IDrawControlManager> TTableAffTreeList::GetDrawControlManager() { return Interfaceur()->GetDrawControlManager(); }
void TTableAffTreeList::SetDrawControlManager(const TRef<IDrawControlManager>& AManager) {
  Interfaceur()->SetDrawControlManager(AManager);
}
void TTableAffTreeList::SetSelectionLignes(const std::vector<uint32_t>& ALignes) {
  Interfaceur()->SetSelectionLignes(ALignes);
}
void TTableAffTreeList::AjouterLigneSelection(uint32_t ALigne) { Interfaceur()->AjouterLigneSelection(ALigne); }
void TTableAffTreeList::RetirerLigneSelection(uint32_t ALigne) { Interfaceur()->RetirerLigneSelection(ALigne); }
void TTableAffTreeList::RestaurerSelection() { Interfaceur()->RestaurerSelection(); }
TRef<ISelectionManagerListe> TTableAffTreeList::GetSelectionManager() { return Interfaceur()->GetSelectionManager(); }
void TTableAffTreeList::SetSelectionManager(const TRef<ISelectionManagerListe>& AManager) {
  Interfaceur()->SetSelectionManager(AManager);
}
bool TTableAffTreeList::AvecSelectionParReferences() { return AvecReferences(); }
String TTableAffTreeList::GetNomClasseTable() { return Interfaceur()->GetNomClasseTable(); }

} // namespace Quorlin
