// The grid's colours: one table derived from a colour set and the grey
// scale, light or dark, and the lookups that turn a cell state, a total
// style or a level into a colour.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/Form.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

namespace {

// The index is not checked against the scale; the calls here use 0 to 8.
TColor Gris(size_t AIndice) { return EchelleGris[AIndice]; }

// Slots of the state table.
constexpr size_t KEtatNonEditableAlterne1 = 0, KEtatNonEditableAlterne2 = 1, KEtatNonEditableFixe = 2,
                 KEtatNonEditable = 3, KEtatAlterne1 = 4, KEtatAlterne2 = 5, KEtatFixe = 6, KEtatNormal = 7,
                 KEtatDesactive = 8;

// Rank of the style's row of four colours in FCouleursTotaux. The order must match the rows filled
// by AppliquerJeuCouleurs; a value outside the enumeration falls back on the dark total.
size_t IndiceStyleTotal(TypeTotalStyle AStyle) {
  switch (AStyle) {
    case TypeTotalStyle::tsDarkTotal: return 0;
    case TypeTotalStyle::tsAverage: return 1;
    case TypeTotalStyle::tsLightTotal: return 2;
  }
  return 0;
}

} // namespace

// Refills the whole table at once. FCouleurFond must be set before FCouleurFondTitre, which reuses
// it in light mode.
void TQuorlinListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  FJeuCouleurs = AJeu;
  const bool sombre = EstModeSombre();
  FCouleurFond = GetCouleurFond();
  FCouleurLignes = GetCouleurBordure();
  FCouleurLignesFixes = GetCouleurBordure();
  FCouleurCadreTitre = GetCouleurBordure();
  FCouleurRepere = sombre ? Gris(1) : Gris(7);
  FCouleurFondRepetition = sombre ? Gris(5) : Gris(2);
  FCouleurTexteRepetition = sombre ? Gris(2) : Gris(5);
  FCouleurFondTitre = sombre ? AJeu.CouleurSombre : FCouleurFond;
  FCouleurTexteTitre = sombre ? clWhite : AJeu.CouleurFoncee;
  FCouleurAccentTitre = sombre ? AJeu.CouleurClaire : AJeu.CouleurFoncee;

  // Three groups by the number of levels: up to 2 (one colour), 3 to 5
  // (four), more (five).
  FCouleursNiveaux = {AJeu.CouleurClaire,
                      AJeu.CouleurMoyen, AJeu.CouleurClaire, Gris(4), Gris(3),
                      AJeu.CouleurFoncee, AJeu.CouleurMoyen, AJeu.CouleurClaire, Gris(4), Gris(3)};
  // Slots are read by number elsewhere: 0 is the halo and the sign on a selected row, 2 the normal
  // sign or arrow, 6 the hovered one, 8 and 9 the fill and the pen of an inactive arrow.
  // Reordering the list changes those drawings.
  FCouleursBoutons = {clWhite, Gris(7), Gris(8), Gris(7), Gris(7), clWhite, AJeu.CouleurFoncee,
                      clWhite, Gris(4), Gris(5)};
  // Each row holds the background, its two alternates, then the text: CouleursTotal counts on
  // these four columns.
  FCouleursTotaux = {Gris(7), Gris(8), Gris(7), clWhite,    // tsDarkTotal
                     Gris(3), Gris(3), Gris(2), clBlack,    // tsAverage
                     Gris(3), Gris(3), Gris(2), clBlack};   // tsLightTotal
  // The nine values follow the order of the KEtat slots.
  if (sombre)
    FCouleursEtats = {Gris(8), Gris(7), Gris(8), Gris(7), RGB(0x9C, 0x9C, 0x9C), clBlack, Gris(8), clBlack, Gris(5)};
  else
    FCouleursEtats = {Gris(3), Gris(2), Gris(3), Gris(2), Gris(0), clWhite, Gris(3), clWhite, Gris(6)};
}

// The first state that applies wins: selected, disabled, then alternate 1, alternate 2 and fixed.
// A cell that is not editable, alternate 2 and fixed takes slot 1, so alternation hides the fixed
// colour.
TColor TQuorlinListe::CouleurFondEtat(TListOrvikDrawState AEtat) const {
  if (AEtat.Contient(TOrvikDrawState::gdSelected)) return FCouleurSelection;
  if (AEtat.Contient(TOrvikDrawState::gdDeactivate)) return FCouleursEtats[KEtatDesactive];
  const bool alt1 = AEtat.Contient(TOrvikDrawState::gdAlternate1), alt2 = AEtat.Contient(TOrvikDrawState::gdAlternate2),
             fixe = AEtat.Contient(TOrvikDrawState::gdFixed);
  if (AEtat.Contient(TOrvikDrawState::gdNotEditable))
    return FCouleursEtats[alt1 ? KEtatNonEditableAlterne1
                          : alt2 ? KEtatNonEditableAlterne2
                          : fixe ? KEtatNonEditableFixe
                                 : KEtatNonEditable];
  return FCouleursEtats[alt1 ? KEtatAlterne1 : alt2 ? KEtatAlterne2 : fixe ? KEtatFixe : KEtatNormal];
}

// Highlight colour while editing or when the focus is in the grid or its owner's list, grey
// otherwise, including without a parent form.
TColor TQuorlinListe::CouleurSelection() const {
  if (EditionEnCours) return GetCouleurSurlignage();
  TCustomForm* forme = FormeParente();
  if (!forme) return Gris(7);
  const TWinControl* liste = FProprietaire ? FProprietaire->ControleListe() : nullptr;
  // Climbs from the focused control through its parents, so the focus in a child, such as an
  // editor, counts as the grid's.
  for (const TWinControl* c = forme->ActiveControl(); c; c = c->Parent())
    if (c == this || (liste && c == liste)) return GetCouleurSurlignage();
  return Gris(7);
}

// In light mode the caller's colour is kept unless the cell is selected. In dark mode only the
// default colours and three exact ones are replaced; any other is returned as it is, even on a
// selected cell.
TColor TQuorlinListe::CouleurTexteAdaptee(TListOrvikDrawState AEtat, TColor ACouleur) const {
  const bool selection = AEtat.Contient(TOrvikDrawState::gdSelected);
  if (!EstModeSombre()) {
    if (selection) return clHighlightText;
    return ACouleur == clNone ? GetCouleurTexte(true) : ACouleur;
  }
  if (ACouleur == clBlack || ACouleur == clWindowText || ACouleur == clNone) {
    if (selection) return clHighlightText;
    // Turned light, a black text would not read on a light background.
    return FFondPropreCellule != clNone ? GetCouleurTexteContrastee(FFondPropreCellule) : GetCouleurTexte(true);
  }
  // Exact comparison: a red of 0xFE would pass through unchanged.
  if (ACouleur == RGB(0xFF, 0, 0)) return GetCouleurRouge(selection);
  if (ACouleur == RGB(0, 0x80, 0)) return GetCouleurVerte(selection);
  if (ACouleur == RGB(0, 0, 0xFF)) return GetCouleurBleue(selection);
  return ACouleur;
}

void TQuorlinListe::CouleursTotal(TListOrvikDrawState AEtat, TypeTotalStyle AStyle, TColor& AFond,
                                  TColor& ATexte) const {
  if (AEtat.Contient(TOrvikDrawState::gdSelected)) {
    AFond = FCouleurSelection;
    ATexte = clHighlightText;
    return;
  }
  // For tsAverage on an alternate 2 row, base is 4 and colonne is 2: the background is entry 6 and
  // the text entry 7.
  const size_t base = IndiceStyleTotal(AStyle) * 4;
  const size_t colonne = AEtat.Contient(TOrvikDrawState::gdAlternate1)   ? 1
                         : AEtat.Contient(TOrvikDrawState::gdAlternate2) ? 2
                                                                           : 0;
  AFond = FCouleursTotaux[base + colonne];
  ATexte = FCouleursTotaux[base + 3];
}

// The deepest level is not coloured: with 3 levels, 1 and 2 are and 3 is not. A count of zero or
// less colours them all.
bool TQuorlinListe::NiveauColore(int32_t ANiveau, int32_t ANombreNiveaux) {
  return ANiveau < ANombreNiveaux || ANombreNiveaux <= 0;
}

TColor TQuorlinListe::CouleurNiveau(TListOrvikDrawState AEtat, int32_t ANiveau, int32_t ANombreNiveaux) const {
  if (AEtat.Contient(TOrvikDrawState::gdSelected)) return CouleurSelection();
  // -1 asks for the grid's own number of levels.
  if (ANombreNiveaux == -1) ANombreNiveaux = NombreNiveaux;
  if (!NiveauColore(ANiveau, ANombreNiveaux)) {
    // A level without a colour looks like a cell that is not editable, and keeps its alternation.
    TListOrvikDrawState e = AEtat;
    e.Inclure(TOrvikDrawState::gdNotEditable);
    return CouleurFondEtat(e);
  }
  if (ANombreNiveaux <= 2) return FCouleursNiveaux[0];
  // The levels the group does not name share its last colour.
  if (ANombreNiveaux <= 5) return FCouleursNiveaux[ANiveau >= 1 && ANiveau <= 3 ? size_t(ANiveau) : 4];
  // The third group starts at entry 5: with 7 levels, level 2 takes entry 6 and level 5 takes
  // entry 9, the last.
  return FCouleursNiveaux[4 + (ANiveau >= 1 && ANiveau <= 4 ? size_t(ANiveau) : 5)];
}

TColor TQuorlinListe::CouleurTexteNiveau(TListOrvikDrawState AEtat, int32_t ANiveau, int32_t ANombreNiveaux) const {
  if (AEtat.Contient(TOrvikDrawState::gdSelected)) return clHighlightText;
  // Computed from the background really used, so the text stays readable when the level colours
  // change.
  return GetCouleurTexteContrastee(CouleurNiveau(AEtat, ANiveau, ANombreNiveaux));
}

} // namespace Quorlin
