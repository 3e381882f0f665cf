// The display table behind the console's tree view.  Every node is an
// article whose record is a TypeTreeNode; the shape of the tree is in the
// nodes themselves (each holds its parent's number and its children's, in
// order), and the root, number 0, is a record kept by the table.  Adding,
// moving or deleting nodes renumbers the tree depth first, so that the
// display index (the visible nodes by rank) lists the rows in tree order;
// deploying a node only recomputes which nodes are visible.  Checks follow
// the rules the nodes carry (radio groups, groups of boxes keeping one
// checked, links between a node and its children, subtrees enabled by
// their parent's check).
//
// Between BeginUpdate and EndUpdate the refreshes wait: EndUpdate makes
// one, with every flag.
#pragma once

#include "ui/listframework/I_TreeTabAffList.h"
#include "ui/listframework/XiTableAffListe.h"

#include <functional>

namespace Quorlin {

using TXiTableAffTreeNodes = TXiTableAffListe<TypeTreeNode>;

class TTableAffTreeList : public TImplemente<TXiTableAffTreeNodes, ITreeTabAffList> {
  QL_CLASSE(TTableAffTreeList, TXiTableAffTreeNodes)
public:
  // What a refresh does.
  static constexpr uint8_t cRenumeroter = 1;
  static constexpr uint8_t cVisibilite = 2;
  static constexpr uint8_t cContraintesCoches = 4;

  TTableAffTreeList();
  // Frees the nodes' documents, then tells the list that the tree goes.
  ~TTableAffTreeList() override;
  void AfterConstruction() override;

  // The list's side: served by the table and its interfaceur.
  TypeSensDeTri GetSensDeTri() override;
  void SetSensDeTri(TypeSensDeTri ASens) override;
  // Every node is a total row of its level.
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  // True, even when the node was already so, unless the event refused or a
  // node awaiting children got none.
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) override;
  bool DeployerArticles(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer, int32_t& AOption,
                        std::vector<uint32_t>& ANumeros) override;
  bool DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) override;
  bool ToutEstDeploye() override;
  // The node's children; [0] while they are not loaded yet.
  std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries) override;
  // The node must exist.
  uint32_t GetNumeroPere(uint32_t ANumero) override;
  bool AFils(uint32_t ANumero) override;
  bool ArticleExiste(uint32_t ANumero) override;
  TIndexComparaison_* GetIndexTri() override;
  void SetIndexTri(TIndexComparaison_* AIndex) override;
  bool GetHierarchique() override;
  // The table's, which also recomputes which nodes are visible.
  void SetHierarchique(bool AHierarchique) override;
  TSurModificationListe GetSurModification() override;
  void SetSurModification(TSurModificationListe ASurModification) override;
  TSurDestructionListe GetSurDestruction() override;
  void SetSurDestruction(TSurDestructionListe ASurDestruction) override;
  TSurColonnesModifiees GetSurColonnesModifiees() override;
  void SetSurColonnesModifiees(TSurColonnesModifiees ASurColonnesModifiees) override;
  TRef<IDrawControlManager> GetDrawControlManager() override;
  void SetDrawControlManager(const TRef<IDrawControlManager>& AManager) override;
  void SetSelectionLignes(const std::vector<uint32_t>& ALignes) override;
  void AjouterLigneSelection(uint32_t ALigne) override;
  void RetirerLigneSelection(uint32_t ALigne) override;
  void RestaurerSelection() override;
  TRef<ISelectionManagerListe> GetSelectionManager() override;
  void SetSelectionManager(const TRef<ISelectionManagerListe>& AManager) override;
  bool AvecSelectionParReferences() override;
  String GetNomClasseTable() override;

  // The nodes' documents go with them.
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;
  void Vider() override;

  uint32_t AddChild(uint32_t AParent, int32_t AKind, const TypeTreeNode& ANode) override;
  uint32_t InsertNode(uint32_t AReference, int32_t AKind, const TypeTreeNode& ANode) override;
  uint32_t GetNodeAtRow(int32_t ARow) override;
  int32_t GetRowOfNode(uint32_t ANumero) override;
  void CustomSortNode(uint32_t ANumero, bool ARefresh) override;
  int32_t GetIndexInParent(uint32_t ANumero) override;
  int32_t GetChildCount(uint32_t ANumero) override;
  int32_t GetDepth(uint32_t ANumero) override;
  uint32_t GetFirstChild(uint32_t ANumero) override;
  uint32_t GetLastChild(uint32_t ANumero) override;
  uint32_t GetLastNode() override;
  uint32_t GetNextSibling(uint32_t ANumero) override;
  uint32_t GetPrevSibling(uint32_t ANumero) override;
  int32_t GetNodeCount() override;
  int32_t GetRowCount() override;
  uint32_t GetFirstNode() override;
  bool IsUpdating() override { return FMiseAJour; }
  std::vector<uint32_t> GetAllNumbers() override;
  uint32_t GetParent(uint32_t ANumero) override;
  void CollapseNode(uint32_t ANumero, bool ARecursive) override;
  void ExpandNode(uint32_t ANumero, bool ARecursive) override;
  void MakeVisible(uint32_t ANumero) override;
  void SetNodeEnabled(uint32_t ANumero, bool AEnabled) override;
  void DeleteNodes(const std::vector<uint32_t>& ANumeros) override;
  bool BeginUpdate() override;
  bool EndUpdate() override;
  void Clear() override { Vider(); }
  // A move into the node's own subtree is refused (False, nothing moved).
  bool MoveNodeTo(uint32_t ANumero, uint32_t ATarget, TypeDropKind AKind) override;
  bool MoveNode(uint32_t ANumero, int32_t ADirection) override;
  void GetMoveStates(uint32_t ANumero, bool& ACanDown, bool& ACanUp) override;
  bool AcceptExpandChange(uint32_t ANumero, const TypeTreeNode& ANode) override;
  void SetChecked(uint32_t ANumero, bool AChecked, TypeCheckContext AContext) override;
  bool ReadNode(uint32_t ANumero, TypeTreeNode& ANode) override;
  void WriteNode(uint32_t ANumero, const TypeTreeNode& ANode) override;
  TypeTreeNode GetRoot() override { return FRacine; }
  void SetRoot(const TypeTreeNode& ANode) override { FRacine = ANode; }

  // cRenumeroter, cVisibilite, cContraintesCoches; nothing while updating.
  void Refresh(uint8_t AFlags);

  // The sender of every event is the table.
  TProcAcceptNodeEvent OnExpanding;
  TProcAcceptNodeEvent OnCollapsing;
  TProcCheckNodeEvent OnChecked;
  // Whether a deployed node that lost its last child collapses.
  TProcAcceptNodeEvent OnChildlessCollapsing;
  // With every number about to go, subtrees included.
  TProcDeletingEvent OnDeleting;
  // At the end of every refresh.
  std::function<void()> OnRefresh;
  // Computed by the renumbering.
  int32_t MaxLeftImages = 0;
  int32_t MaxLevel = 1;

private:
  bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud);
  // The root stays in the table; a node goes through the record table.
  void EcrireNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud);
  bool EstVisibleNoeud(uint32_t ANumero, const void* AContenu);
  // Depth first below the node (the root for 0), each children list in
  // its order, each existing node once, with its depth below the node.
  void Parcourir(uint32_t ANumero, const std::function<void(uint32_t ANumero, int32_t ANiveau)>& AVisiter);
  // The existing nodes in depth-first order from the root.
  std::vector<uint32_t> NumerosEnProfondeur();
  // The node (unless the root) then its descendants.
  void AjouterSousArbre(uint32_t ANumero, std::vector<uint32_t>& AResultat);
  bool EstDansSousArbre(uint32_t ANumero, uint32_t ARacine);
  // A deployed node left without children collapses unless the event
  // refuses; the caller writes it.
  void RegleDernierFils(uint32_t ANumero, TypeTreeNode& ANoeud);
  void CascadeActivation(uint32_t ANumero, bool AValeur);
  // The children too, each whose own change was made, when ARecursive.
  void DeployerRecursivement(uint32_t ANumero, bool ADeployer, bool ARecursive);
  void EcrireCoche(uint32_t ANumero, TypeTreeNode& ANoeud, bool ACoche, TypeCheckContext AContexte);
  void LibererDocuments(const std::vector<uint32_t>& ANumeros);

  bool FMiseAJour = false;
  TRef<IMajChampBool> FCalculVisibiliteArbre;
  TIndexType<TypeTreeNode> FIndexNoeuds;
  TIndexType<TypeTreeNode> FIndexVisibles;
  TypeTreeNode FRacine;
};

} // namespace Quorlin
