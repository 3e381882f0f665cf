// The HTML layout debugger: the node tree of the document an HTML viewer
// shows, each node's description with the rectangles its layout computed
// beside those it was drawn in, and a check that marks in red the nodes
// drawn elsewhere than computed.  The viewer opens it from its debug menu,
// through the factory the console puts in the viewer's slot.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/I_HTMLDebug.h"

#include <vector>

namespace Quorlin {

class TCustomMemo;
class THtmlContent;
class TQLCustomHTMLViewer;
class TQLTreeviewListe;
struct TypeTreeNode;

// Whether a node was drawn elsewhere than its layout computed in a way that
// matters: moved, or resized, except a table cell that only changed width.
bool DessinDiffereDuCalcul(THtmlContent* ANoeud);

class TQLHtmlDebugger : public TImplemente<TQLSkinForm, IHtmlTVDebugger> {
  using THerite = TImplemente<TQLSkinForm, IHtmlTVDebugger>;
  QL_CLASSE(TQLHtmlDebugger, TQLSkinForm)
public:
  // Raises EInvalidCast when AViewer is no HTML viewer.
  TQLHtmlDebugger(TComponent* AOwner, TControl* AViewer);
  ~TQLHtmlDebugger() override;

  // The tree again from the viewer's document.
  void ChargerDocument();
  // Selects the node of that content without describing it nor scrolling
  // the viewer; nothing when no node holds it.
  void SelectionnerContenu(THtmlContent* AContenu);
  // Marks every node drawn elsewhere than computed (checked, red) and
  // clears the others' marks; how many were marked.
  int32_t VerifierRectangles();

  // IHtmlTVDebugger
  void Naviguer(THtmlContent* ANoeud) override { SelectionnerContenu(ANoeud); }
  void Remplir() override { ChargerDocument(); }
  TCustomForm* GetFiche() override { return this; }

  TQLTreeviewListe* TVDebug() const { return FTVDebug; }
  TCustomMemo* Memo() const { return FMemo; }
  // The content a tree node stands for; nil for none.
  THtmlContent* ContenuDeNoeud(const TypeTreeNode& ANoeud) const;
  // What a node adds to its hint: its content's title.
  String HintNoeud(const TypeTreeNode& ANoeud) const;

private:
  void AjouterBranche(THtmlContent* AContenu, uint32_t APere);
  void TVDebugChange(uint32_t ANumero, const TypeTreeNode& ANoeud);
  TQLCustomHTMLViewer* FViewer;  // not owned
  TQLTreeviewListe* FTVDebug;
  TCustomMemo* FMemo;
  // The contents by node: a node's NumeroData is its place here plus one
  // (the tree holds objects, the document's nodes are not).
  std::vector<THtmlContent*> FContenus;
};

// The factory the console puts in the viewer's slot.
class TInstanciateurTVDebugger : public TImplemente<TObjetInterfacable, IInstanciateurTVDebugger> {
public:
  // Owned by the viewer's form, else by the main form.
  TRef<IHtmlTVDebugger> Creer(TControl* AControle) override;
};

} // namespace Quorlin
