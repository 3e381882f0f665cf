// What a tree exchanges with the screens that fill it: the node record,
// where a node may be dropped and how its check acts on its relatives, the
// events of a tree, and the tree's operations (ITreeTabAffList), served by
// the tree display table.  A screen starts every node from DefaultTreeNode
// or DefaultHtmlTreeNode, sets what it needs and hands it to the tree.
//
// Node numbers are article numbers of the tree's table; 0 is the root,
// which is no article, wherever an operation takes a node number.
#pragma once

#include "foundation/GenericsListe.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

class THtmlDocument;

QL_ENUMERATION(TypeNodeCheck, ncNone, ncRadio, ncCheck, ncToggle)
// ccDisableCascade: the node's check enables or disables its subtree;
// ccCheckedLink: a user's check is carried down, and the node follows
// whether any of its checked children remain.
QL_ENUMERATION(TypeChildCheckCtrl, ccDisableCascade, ccCheckedLink)
using TypeChildCheckCtrls = TEnsemble<TypeChildCheckCtrl>;
// A dragged node may be dropped inside this one; may be placed before or
// after it.
QL_ENUMERATION(TypeElementActionDrop, adDropIn, adMovePos)
using TypeActionDrop = TEnsemble<TypeElementActionDrop>;
// Where a node dropped inside goes: last or first child.
QL_ENUMERATION(TypeIndexDropIn, idiAppendLast, idiInsertFirst)
QL_ENUMERATION(TypeDropKind, dkUp, dkBottom, dkInside)
// Written by the user, or by the rules that propagate checks.
QL_ENUMERATION(TypeCheckContext, ccUserAction, ccConstraints)

// Where AddChild and InsertNode link a new node.
inline constexpr int32_t cTreeAvant = 0;    // before the reference
inline constexpr int32_t cTreeApres = 1;    // after the reference
inline constexpr int32_t cTreePremier = 2;  // first child
inline constexpr int32_t cTreeDernier = 3;  // last child

struct TypeTreeNode {
  int32_t ChampTri = 0;      // display rank, written by the tree's renumbering
  bool Visible = false;      // computed: top-level, or under a visible deployed parent
  uint32_t NumeroPere = 0;   // 0 for a top-level node
  bool EstDeploye = false;
  int32_t Level = 0;         // 1 for a top-level node
  TypeListe<uint32_t> NumerosFils;  // in display order
  int32_t NombreLignes = 1;  // text lines of the node's row, when rows vary
  TFontStyles FontStyles;
  TColor FontColor = 0;      // 0: the skin's text colour
  String IdString;
  String ClassInfo;
  String ExtendedInfo;
  TObjet* Data = nullptr;    // the owner's; not owned
  int32_t Tag = 0;
  uint32_t NumeroData = 0;
  TypeListe<uint32_t> Numeros;
  int32_t CustomIdInteger = 0;
  int32_t CustomSortIndex = -1;  // key of CustomSortNode
  // When set, shown instead of Caption.  Shared by copies of the record;
  // the tree that stores the node frees it with the node.
  THtmlDocument* HtmlDocument = nullptr;
  String Caption;
  bool Checked = false;
  bool Enabled = true;
  // The check cannot change and the enabled cascade leaves the node
  // disabled; enabling the node clears it.
  bool LockEnableCheck = false;
  TypeNodeCheck CheckType = TypeNodeCheck::ncNone;
  TypeChildCheckCtrls CheckCtrls;
  // With no check of its own, the place of this kind of check is left
  // empty, so that the caption lines up with checked siblings.
  TypeNodeCheck AlignAsCheckType = TypeNodeCheck::ncNone;
  // Siblings of one group of check boxes or toggles keep one checked; -1
  // for none.
  int32_t GroupIndex = -1;
  TypeListe<int32_t> LeftImageIndex;
  TypeListe<int32_t> LeftImageIndexExpanded;  // while deployed, when not empty
  TypeListe<int32_t> RightImageIndex;
  bool HasChildren = false;  // children not loaded yet
  TypeActionDrop ActionDrop{TypeElementActionDrop::adMovePos};
  TypeIndexDropIn IndexDropIn = TypeIndexDropIn::idiAppendLast;
};
// The fields the tree finds by name; lists and objects are not looked up.
QL_CHAMPS(TypeTreeNode, ChampTri, Visible, NumeroPere, EstDeploye, Level, NombreLignes, FontColor, IdString, ClassInfo,
          ExtendedInfo, Tag, NumeroData, CustomIdInteger, CustomSortIndex, Caption, Checked, Enabled, LockEnableCheck,
          CheckType, CheckCtrls, AlignAsCheckType, GroupIndex, HasChildren, ActionDrop, IndexDropIn)

TypeTreeNode DefaultTreeNode(const String& ACaption, TObjet* AData);
// No caption: what it shows is a new document of the text.
TypeTreeNode DefaultHtmlTreeNode(const String& AHtml, TObjet* AData);

// The sender is the tree's table.
using TProcNodeEvent = std::function<void(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
using TProcCheckNodeEvent =
    std::function<void(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContext)>;
using TProcAcceptNodeEvent =
    std::function<void(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
using TProcAcceptEditingEvent = std::function<void(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                                   String& AText, bool& AAccept)>;
using TProcNodeStringEvent =
    std::function<void(TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText)>;
using TProcDeletingEvent =
    std::function<void(TObjet* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
using TProcEtatFlecheEvent = std::function<void(TObjet* ASender, const std::vector<uint32_t>& ANumeros,
                                                bool& EtatFlecheBas, bool& EtatFlecheHaut)>;

struct ITreeTabAffList : IInterfaceurListe {
  QL_INTERFACE(ITreeTabAffList, IInterfaceurListe, "{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}")
  // AKind: cTreePremier or cTreeDernier, or nothing linked.  0 when the
  // parent is no node or the table refused.
  virtual uint32_t AddChild(uint32_t AParent, int32_t AKind, const TypeTreeNode& ANode) = 0;
  // Beside the reference (cTreeAvant, cTreeApres) or under its parent
  // (cTreePremier, cTreeDernier).
  virtual uint32_t InsertNode(uint32_t AReference, int32_t AKind, const TypeTreeNode& ANode) = 0;
  virtual uint32_t GetNodeAtRow(int32_t ARow) = 0;
  virtual int32_t GetRowOfNode(uint32_t ANumero) = 0;
  // The children by CustomSortIndex.
  virtual void CustomSortNode(uint32_t ANumero, bool ARefresh) = 0;
  // -1 under the root.
  virtual int32_t GetIndexInParent(uint32_t ANumero) = 0;
  // 0 for the root: walk it with GetFirstChild and the siblings.
  virtual int32_t GetChildCount(uint32_t ANumero) = 0;
  // 1 for the root, 2 for a top-level node.
  virtual int32_t GetDepth(uint32_t ANumero) = 0;
  virtual uint32_t GetFirstChild(uint32_t ANumero) = 0;
  virtual uint32_t GetLastChild(uint32_t ANumero) = 0;
  virtual uint32_t GetLastNode() = 0;
  // The node must exist.
  virtual uint32_t GetNextSibling(uint32_t ANumero) = 0;
  virtual uint32_t GetPrevSibling(uint32_t ANumero) = 0;
  virtual int32_t GetNodeCount() = 0;
  // The visible nodes.
  virtual int32_t GetRowCount() = 0;
  virtual uint32_t GetFirstNode() = 0;
  virtual bool IsUpdating() = 0;
  virtual std::vector<uint32_t> GetAllNumbers() = 0;
  virtual uint32_t GetParent(uint32_t ANumero) = 0;
  virtual void CollapseNode(uint32_t ANumero, bool ARecursive) = 0;
  virtual void ExpandNode(uint32_t ANumero, bool ARecursive) = 0;
  // Deploys the ancestors of a node not shown.
  virtual void MakeVisible(uint32_t ANumero) = 0;
  virtual void SetNodeEnabled(uint32_t ANumero, bool AEnabled) = 0;
  // With their subtrees.
  virtual void DeleteNodes(const std::vector<uint32_t>& ANumeros) = 0;
  // True when it was not updating; refreshes wait until EndUpdate.
  virtual bool BeginUpdate() = 0;
  virtual bool EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual bool MoveNodeTo(uint32_t ANumero, uint32_t ATarget, TypeDropKind AKind) = 0;
  // +1 down, -1 up among the siblings.
  virtual bool MoveNode(uint32_t ANumero, int32_t ADirection) = 0;
  virtual void GetMoveStates(uint32_t ANumero, bool& ACanDown, bool& ACanUp) = 0;
  // Asks the deploy or collapse event, after the node's current state.
  virtual bool AcceptExpandChange(uint32_t ANumero, const TypeTreeNode& ANode) = 0;
  virtual void SetChecked(uint32_t ANumero, bool AChecked, TypeCheckContext AContext) = 0;
  virtual bool ReadNode(uint32_t ANumero, TypeTreeNode& ANode) = 0;
  virtual void WriteNode(uint32_t ANumero, const TypeTreeNode& ANode) = 0;
  virtual TypeTreeNode GetRoot() = 0;
  virtual void SetRoot(const TypeTreeNode& ANode) = 0;
};

} // namespace Quorlin
