// What the HTML viewer asks of its document when the pointer acts: the
// element that answers an event, the hint under a point, the radio buttons
// sharing a name, the font of an in-place editor.
#pragma once

#include "ui/html/QLDrawHTML.h"

#include <vector>

namespace Quorlin {

// The handlers an element may carry: onclick, onmouseover, onmouseout.
enum class TypeEvenementNoeud : uint8_t { enClic, enSurvol, enSortie };

// The handler's text of that kind on the node (empty when none).
const String& TexteEvenementNoeud(THtmlContent* ANoeud, TypeEvenementNoeud AGenre);

// The node itself or its nearest ancestor with a handler of that kind; nil
// when none (nor for nil).
THtmlContent* ChercherNoeudAvecEvenement(THtmlContent* ANoeud, TypeEvenementNoeud AGenre);

// The hint at a point: the nodes whose zone holds it, from the last of the
// document to the first, into ANoeuds; the title of the first of them that
// has one.
String HintSousPoint(THtmlDocument& ADoc, TPoint APoint, std::vector<THtmlContent*>& ANoeuds);

// Unchecks every inline of the document with exactly that name; the ones
// that were checked go to AModifies, to be redrawn.
void DecocherMemeNom(THtmlDocument& ADoc, const String& ANom, std::vector<THtmlInLine*>& AModifies);

// The font of an in-place editor: the input's own name, size and style, the
// viewer's where the input has none; the size at the document's zoom.
struct TPoliceEditeur {
  String Nom;
  int32_t Taille = 0;
  TFontStyles Style;
};
TPoliceEditeur PoliceEditeur(THtmlInLine* AInput, const TFont& APoliceViewer, double AZoom);

} // namespace Quorlin
