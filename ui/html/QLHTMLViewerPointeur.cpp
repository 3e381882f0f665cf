/*
 * Answers what the viewer needs to know about its document when the pointer acts or an editor
 * opens. The handler search climbs the FParent chain from a node, while the hint and the
 * unchecking walk the flat node list. The two editor functions turn an input's font and rectangles
 * into what the editor control needs. Nothing is kept between calls, and redrawing is left to the
 * caller.
 */
#include "ui/html/QLHTMLViewerPointeur.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

const String& TexteEvenementNoeud(THtmlContent* ANoeud, TypeEvenementNoeud AGenre) {
  switch (AGenre) {
  case TypeEvenementNoeud::enClic:
    return ANoeud->OnClick();
  case TypeEvenementNoeud::enSurvol:
    return ANoeud->OnMouseOver();
  case TypeEvenementNoeud::enSortie:
    // Leaves the switch for the common return below, which gives the onmouseout text.
    break;
  }
  return ANoeud->OnMouseOut();
}

THtmlContent* ChercherNoeudAvecEvenement(THtmlContent* ANoeud, TypeEvenementNoeud AGenre) {
  for (THtmlContent* n = ANoeud; n; n = n->FParent)
    if (!TexteEvenementNoeud(n, AGenre).empty()) return n;
  return nullptr;
}

String HintSousPoint(THtmlDocument& ADoc, TPoint APoint, std::vector<THtmlContent*>& ANoeuds) {
  ANoeuds.clear();
  String hint;
  bool trouve = false;
  const auto& noeuds = ADoc.FlatChildNodes().Vecteur();
  for (auto it = noeuds.rbegin(); it != noeuds.rend(); ++it) {
    THtmlContent* n = *it;
    if (!n->ZoneRect().Contains(APoint)) continue;
    ANoeuds.push_back(n);
    // Only the first title found is kept, but the walk goes on, since ANoeuds must receive every
    // node under the point.
    if (!trouve) {
      const String titre = n->Title();
      if (!titre.empty()) {
        hint = titre;
        trouve = true;
      }
    }
  }
  return hint;
}

void DecocherMemeNom(THtmlDocument& ADoc, const String& ANom, std::vector<THtmlInLine*>& AModifies) {
  for (THtmlContent* n : ADoc.FlatChildNodes()) {
    THtmlInLine* hi = n->AsInLine();
    if (!hi || hi->Name() != ANom) continue;
    if (hi->Checked()) AModifies.push_back(hi);
    hi->SetChecked(false);
  }
}

TPoliceEditeur PoliceEditeur(THtmlInLine* AInput, const TFont& APoliceViewer, double AZoom) {
  TPoliceEditeur p;
  p.Nom = AInput->FontName().empty() ? APoliceViewer.Name() : AInput->FontName();
  const int32_t taille = AInput->FontSize() == 0 ? APoliceViewer.Size() : AInput->FontSize();
  p.Taille = EntierTronque(taille * AZoom);
  p.Style = AInput->FontStyles().EstVide() ? APoliceViewer.Style() : AInput->FontStyles();
  return p;
}

bool RectEditeur(TypeEditeurEnPlace AGenre, THtmlInLine* AInput, int32_t APosition, TSize ATailleListe,
                 int32_t ALargeurClient, int32_t AUnite, TRect& ARect) {
  const auto& rects = AInput->Rects();
  if (rects.empty()) return false;
  // An input drawn without its inner box falls back on its only rectangle.
  TRect r = AGenre == TypeEditeurEnPlace::eeLigne && rects.size() > 1 ? rects[1] : rects[0];
  r.Offset(0, -APosition);
  if (AGenre == TypeEditeurEnPlace::eeListe) {
    r.Top = rects[0].Bottom - APosition;
    r.SetHeight(ATailleListe.cy);
    // With a client width of 300, a unit of 1, a list 80 wide and a caption 100 wide at left 250,
    // the width is 100. The right edge would be 350, so the next line brings it back to 298 and
    // the list gets narrower without moving left.
    r.SetWidth(std::min(std::max(ATailleListe.cx, rects[0].Width()), ALargeurClient - 4 * AUnite));
    if (r.Right + 2 * AUnite > ALargeurClient) r.Right = ALargeurClient - 2 * AUnite;
  }
  ARect = r;
  return true;
}

} // namespace Quorlin
