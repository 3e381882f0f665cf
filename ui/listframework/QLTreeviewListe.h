// The console's tree view: an outer list configured with one column that
// shows every displayed node of a tree display table as a total row of the
// grid (indentation by level, deploy button, check, icons, caption,
// counters), dotted lines joining the nodes, the path of the selected node
// in an optional title row.  The grid's row selection is the node
// selection; the side buttons add, edit and delete nodes and move a node
// among its siblings; nodes are dragged onto other nodes to move them or
// to put them inside.
//
// Node numbers are the table's (0 is the root); a row is the 1-based row
// among the displayed nodes, a grid row counts the title row from 0.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/I_TreeTabAffList.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TQLPngImage;
class TQLTreeviewListe;
class TTableAffTreeList;
struct TypeInfoChar;

QL_RESSOURCE(QLTreeviewListe, QLTreeviewListe_RS_ParentError, u"Cette action n'est pas possible")

// A node as the arrow and drag events see it.
struct TypeNodeInfo {
  uint32_t Numero = 0;
  TypeTreeNode Node;
  int32_t Index = 0;          // among the parent's children
  int32_t AbsoluteIndex = 0;  // displayed row, from 0
};

// What a drop target outside the tree reads of the dragged node, from the
// drag object's extensions.
struct ITreeviewDragInfo : IInterface {
  QL_INTERFACE(ITreeviewDragInfo, IInterface, "{0E1BC676-25DB-4DD0-9DC4-970FA468E1E6}")
  virtual TypeNodeInfo GetInfoNoeudOrigine() = 0;
};

class TTreeViewDragInfo : public TImplemente<TObjetInterfacable, ITreeviewDragInfo> {
  QL_CLASSE(TTreeViewDragInfo, TObjetInterfacable)
public:
  explicit TTreeViewDragInfo(const TypeNodeInfo& AOrigine) : FOriginNodeInfo(AOrigine) {}
  TypeNodeInfo GetInfoNoeudOrigine() override { return FOriginNodeInfo; }

private:
  TypeNodeInfo FOriginNodeInfo;
};

// The sender of every tree view event is the tree view (the grid's sender
// for the drag events).
using TTVUpDownEvent =
    std::function<void(TObjet* ASender, const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination, bool& AAccept)>;
using TTVNodeCountEvent = std::function<TypeInfosCell(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
using TTVDragCreateEvent =
    std::function<bool(TObjet* ASender, const TypeNodeInfo& AOrigine, TDragControlQuorlin* ADrag)>;
using TTVDragInfosEvent = std::function<void(TObjet* ASender, TDragControlQuorlin* ADrag, TDragState AState,
                                             const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination)>;
using TTVDropInfosEvent = std::function<void(TObjet* ASender, TDragControlQuorlin* ADrag, TDropTargetInfo ATarget,
                                             const TypeNodeInfo& AOrigine, TypeNodeInfo& ADestination,
                                             TypeDropKind& AKind, bool& AAccept)>;

// The tree view's only column: what a node adds to its total row, the
// node drawn after the grid's button, the path title, the caption edited
// in place.
class TInfoColonneTreeList : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneTreeList, TQLInfoColonneClientGraphique)
public:
  explicit TInfoColonneTreeList(TQLTreeviewListe* ATreeview);
  static TInfoColonneTreeList* CreateColTreeList(TQLTreeviewListe* ATreeview);

  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;
  void DessinerCumulPersonnalise(uint32_t ANumero, TRect& ACellRect, TRect& ALineRect, TListOrvikDrawState AState,
                                 TypeInfoCumul& AInfosCumul) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  // The continue flag always comes back False; the key is tvAucune when the
  // input was cancelled or refused.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  // The path of the selected node ("A\B\C"), its ancestors' texts longer
  // than 12 characters cut to 9 and "..." when AAbreger.
  String CheminNoeud(uint32_t ANumero, bool AAbreger) const;

private:
  // Glyphs, then pictures, from AIndices; x moves on.
  void DessinerGlyphes(const TypeListe<int32_t>& AIndices, int32_t& X, const TRect& ALigne, TListOrvikDrawState AEtat);
  void DessinerImages(const TypeListe<int32_t>& AIndices, int32_t& X, const TRect& ALigne, TListOrvikDrawState AEtat);
  TQLTreeviewListe* FTreeview;  // not owned
};

class TQLTreeviewListe : public TQLCustomSkinListe {
  using THerite = TQLCustomSkinListe;
  QL_CLASSE(TQLTreeviewListe, TQLCustomSkinListe)
public:
  explicit TQLTreeviewListe(TComponent* AOwner);
  ~TQLTreeviewListe() override;
  void AfterConstruction() override;

  TTableAffTreeList& Arbre() const { return *FArbre; }
  TInfoColonneTreeList* Colonne() const { return FColonne; }

  // --- Nodes --------------------------------------------------------------------------
  // AMode: cTreePremier or cTreeDernier.  0 when the table refused.
  uint32_t AjouterNoeud(uint32_t APere, uint8_t AMode, const TypeTreeNode& ANoeud);
  uint32_t AjouterNoeudFin(uint32_t APere, const TypeTreeNode& ANoeud) { return AjouterNoeud(APere, 3, ANoeud); }
  // What a screen may change of a stored node (the shape, the deployment
  // and the check stay; a change of check goes through the check rules).
  void ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud);
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros);
  void Vider();
  bool GetNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) const;
  // Raises the record table's missing-article error.
  TypeTreeNode LireNoeud(uint32_t ANumero) const;
  // 0 over the title row or off the nodes.
  uint32_t GetNoeudA(int32_t X, int32_t Y, TypeTreeNode& ANoeud);
  bool GetInfoNoeud(int32_t ALigne, TypeNodeInfo& AInfo);
  bool GetInfoNoeudLigne(int32_t ALigneGrille, TypeNodeInfo& AInfo);
  uint32_t GetNumeroPere(uint32_t ANumero) const;
  int32_t GetNombreFils(uint32_t ANumero) const;
  uint32_t GetNoeudSuivant(uint32_t ANumero) const;
  uint32_t GetNoeudPrecedent(uint32_t ANumero) const;
  std::vector<uint32_t> GetNumerosFils(uint32_t ANumero) const;
  uint32_t GetPremierNoeud() const;
  int32_t GetNombreNoeuds() const;
  std::vector<uint32_t> GetNumeros() const;
  int32_t GetNombreNiveaux() const;
  uint32_t GetNumeroDeData(const TObjet* AData) const;
  // Up the parents from ANumero (excluded): a loop of parents ends the
  // walk, a parent that is no node counts as the root.
  bool EstDescendant(uint32_t ANumero, uint32_t AAncetre) const;
  void DeployerNoeud(uint32_t ANumero, bool ARecursif);
  void BasculerCoche(uint32_t ANumero);
  // Nothing while the table is inside an update.
  void Rafraichir();
  int32_t TailleCoche() const { return DefaultRowHeight(); }
  // The rows from the table, their heights from the nodes when they vary.
  void MettreAJourLignes();
  // The node's total row as the column completes it.
  bool GetInfoCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfo);

  // --- Selection ------------------------------------------------------------------------
  std::vector<uint32_t> GetNumerosSelectionnes() const;
  uint32_t GetDernierNoeudSelectionne() const;
  void SelectionnerNoeud(uint32_t ANumero);
  // Deploys what hides them.
  void SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros);
  void ChangerNoeudSelectionne(uint32_t ANumero);
  bool EditerNoeudSelectionne();
  // The plus button: a new node, first at the top or first child of the
  // selected node, whose caption is typed at once; gone again when the
  // input is cancelled.
  void CreerNoeud();

  // --- Switches ---------------------------------------------------------------------------
  bool ActiverCreation() const;
  void SetActiverCreation(bool A);
  bool ActiverDragDrop() const;
  void SetActiverDragDrop(bool A);
  bool ActiverEdition() const;
  void SetActiverEdition(bool A);
  bool ActiverMultiSelection() const;
  void SetActiverMultiSelection(bool A);
  bool ActiverSuppression() const;
  void SetActiverSuppression(bool A);
  bool ShowChildCount() const { return FShowChildCount; }
  void SetShowChildCount(bool A);
  bool ShowCheckCount() const { return FShowCheckCount; }
  void SetShowCheckCount(bool A);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool A);
  bool ShowNodePath() const { return FShowNodePath; }
  void SetShowNodePath(bool A);
  bool LockButtons() const { return FLockButtons; }
  void SetLockButtons(bool A);
  bool VariableRowHeight() const { return FVariableRowHeight; }
  void SetVariableRowHeight(bool A);
  bool VariableIconSpacing() const { return FVariableIconSpacing; }
  void SetVariableIconSpacing(bool A);

  // The images the nodes' indexes address.  Owned.
  std::vector<TypeInfoChar>& Glyphes() { return *FGlyphes; }
  std::vector<std::unique_ptr<TQLPngImage>>& Images() { return FImages; }

  // --- Events -----------------------------------------------------------------------------
  TProcNodeEvent OnNodeChange;
  TProcAcceptNodeEvent OnNodeChanging;
  TProcAcceptNodeEvent OnNodeExpanding;
  TProcAcceptNodeEvent OnNodeCollapsing;
  TProcNodeEvent OnNodeExpanded;
  TProcNodeEvent OnNodeCollapsed;
  TProcAcceptNodeEvent OnNodeChecking;
  TProcCheckNodeEvent OnNodeChecked;
  TProcAcceptEditingEvent OnNodeEditing;
  TProcNodeEvent OnNodeEdited;
  TProcDeletingEvent OnNodeDeleting;
  TTVUpDownEvent OnNodeUpDown;
  TProcEtatFlecheEvent OnNodeAcceptUpDown;
  TTVNodeCountEvent OnNodeCountInfos;
  TTVDragCreateEvent OnDragCreate;
  TTVDragInfosEvent OnDragInfos;
  TTVDropInfosEvent OnDropInfos;
  // Assigning them installs the list's hint hooks.
  void SetOnNodeAccederHint(TProcNodeStringEvent A);
  void SetOnNodeForcerHint(TProcAcceptNodeEvent A);

  // --- What it changes of the list ----------------------------------------------------------
  void DoBoutonFlecheClick(intptr_t ATag) override;
  bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) override;
  void DoDeploiement(bool ADeployer) override;
  void UpdateEtatBoutonsFleches() override;
  void AdapterCouleurs(TQuorlinListe& AListe) override;
  void DoBeforeMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void DoMouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  bool DoDragCreate(TListCoord AOrigin, TDragControlQuorlin*& ADrag) override;
  void DoDragInfos(TDragControlQuorlin* ADrag, TDragState AState, TListCoord AOrigin, TListCoord ADestination) override;
  void DoDropInfos(TDragControlQuorlin* ADrag, TDropTargetInfo ATarget, TListCoord AOrigin,
                   TListCoord ADestination) override;
  // The table's updates too; the selection follows its nodes across.
  bool DebutMiseAJour() override;
  void FinMiseAJour() override;
  void ChangeScale(int32_t M, int32_t D) override;

  // The paint-stage hook: the dotted lines, then the tree buttons over them.
  void DoPaint(int32_t AEtape);
  // The centre of the tree button of a level's rows.
  int32_t XLigneNiveau(int32_t ANiveau);

protected:
  void DoPostResize() override;

private:
  void ConfigureTreeview();
  // A display switch: stored, then the tree repainted.
  void ChangerAffichage(bool& AChamp, bool AValeur);
  void DeclencherNodeChange();
  void TraiterTouche(uint16_t& AKey, TShiftState AShift);
  // Inside the list's own update bracket, not the table's.
  void MettreAJourLignesSeules();
  void AjusterLargeurColonne();
  // The grid row of a node, -1 when it shows on none.
  int32_t LigneGrilleNoeud(uint32_t ANumero);
  uint32_t NoeudLigneGrille(int32_t ALigneGrille);
  // The node's place before or after D, by the drag's direction.
  void PlacerAutour(TDragControlQuorlin& ADrag, int32_t ALigneOrigine, int32_t ALigneDestination);
  void RefuserDepot(TDragControlQuorlin& ADrag);
  void DessinerLigneVerticale(TCanvas& ACanvas, int32_t ANiveau, int32_t A, int32_t B, int32_t T, int32_t V);

  TTableAffTreeList* FArbre = nullptr;  // owned
  TInfoColonneTreeList* FColonne = nullptr;  // the grid's
  bool FSecondClic = false;
  // The node the table last asked to deploy or collapse.
  uint32_t FNoeudDeploye = 0;
  TypeEnsemble<uint32_t> FSelectionSauvee;
  bool FShowChildCount = false;
  bool FShowCheckCount = false;
  bool FShowLines = true;
  bool FShowNodePath = false;
  bool FLockButtons = false;
  bool FVariableRowHeight = false;
  bool FVariableIconSpacing = false;
  std::unique_ptr<std::vector<TypeInfoChar>> FGlyphes;
  std::vector<std::unique_ptr<TQLPngImage>> FImages;
  TProcNodeStringEvent FOnNodeAccederHint;
  TProcAcceptNodeEvent FOnNodeForcerHint;
};

} // namespace Quorlin
