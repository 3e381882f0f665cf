// What the engine's tests share: the node tree of a parsed document as text.
#pragma once

#include "ui/html/QLDrawHTML.h"

namespace QuorlinTest {

// One line per node in tree order, indented by two spaces per depth: the
// node's kind and its debug line.  Nothing is laid out here, so every node
// counts as fitted (the debug line would flag it otherwise).
inline Quorlin::String ArbreHtml(Quorlin::THtmlContent* ARacine, int32_t AProfondeur = 0) {
  Quorlin::String r;
  for (Quorlin::THtmlContent* n : ARacine->FChildNodes) {
    n->FFullyVisible = true;
    if (!r.empty()) r += u"\n";
    r += Quorlin::String(static_cast<size_t>(2 * AProfondeur), u' ') + n->TypeToString() + n->DebugLine(false);
    const Quorlin::String enfants = ArbreHtml(n, AProfondeur + 1);
    if (!enfants.empty()) r += u"\n" + enfants;
  }
  return r;
}

// The tree of an HTML text once parsed.
inline Quorlin::String ArbreDe(Quorlin::THtmlDocument& ADocument, const Quorlin::String& AHtml) {
  ADocument.SetHTMLString(AHtml);
  ADocument.PrepareDocument();
  return ArbreHtml(&ADocument);
}

} // namespace QuorlinTest
