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

// The three in-place editors: text input, drop-down list, text area.
enum class TypeEditeurEnPlace : uint8_t { eeLigne, eeListe, eeMemo };

// Where an editor goes over the input it edits, in the viewer's client
// coordinates (the document scrolled by APosition): the inner text box of a
// text input, the box of a text area, under the caption of a drop-down list
// (at the list's height, at least as wide as the caption, within the client
// width less 2 units each side).  False, and ARect unchanged, for an input
// with no rectangles.
bool RectEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput, int32_t APosition, TSize ATailleListe,
                 int32_t ALargeurClient, int32_t AUnite, TRect& ARect);

} // namespace Quorlin
