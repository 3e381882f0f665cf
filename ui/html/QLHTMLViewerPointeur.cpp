#include "ui/html/QLHTMLViewerPointeur.h"

#include <cmath>

namespace Quorlin {

const String& TexteEvenementNoeud(THtmlContent* ANoeud, TypeEvenementNoeud AGenre) {
  switch (AGenre) {
  case TypeEvenementNoeud::enClic:
    return ANoeud->OnClick();
  case TypeEvenementNoeud::enSurvol:
    return ANoeud->OnMouseOver();
  case TypeEvenementNoeud::enSortie:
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

} // namespace Quorlin
