/*
 * Shows article numbers as the rows of a selection list, below optional special lines, and turns
 * row positions back into numbers. Remplir rebuilds FNumerosAffiches, and EstArticle,
 * GetNumeroDElement and Repartir read it, so a position has meaning only until the next fill. What
 * must outlive a fill is therefore held as article numbers and line positions. SetSelection stores
 * a wanted selection for the next fill, and Valider replaces it with the list's final one. The
 * cell methods find the article of a row and hand over to the article hooks.
 */
#include "ui/listframework/QLSelecXi.h"

#include "database/tables/CustomXi.h"
#include "database/tables/IndexComparaison.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/XiTableAffListe.h"

#include <algorithm>

namespace Quorlin {

TContenuSelecXi::TContenuSelecXi(TCustomXi* AXi, TIndexComparaison_* AIndex, const std::vector<uint32_t>& ANumeros,
                                 const std::vector<uint32_t>& ACoches)
    : FXi(AXi), FNumeros(ANumeros) {
  // An index of another table is ignored; FIndex then stays null and the articles keep the order
  // of ANumeros.
  if (AIndex && AIndex->Table() == AXi) FIndex = AIndex;
  auto* interfaceur = Nouveau<TInterfaceurListe>(AXi);
  // No total rows.
  interfaceur->SetGetInfoCumul([](uint32_t, TypeInfoCumul& AInfo) {
    AInfo = TypeInfoCumul();
    return false;
  });
  FInterfaceur = TRef<IInterfaceurListe>(interfaceur);
  // The initial checks are also the starting selection, so GetArticlesSelectionnes already answers
  // them before a validation.
  for (uint32_t n : ACoches) {
    FCochesArticles.Ajouter(n);
    FSelectionArticles.Ajouter(n);
  }
}

TContenuSelecXi::TContenuSelecXi(TIndexComparaison_* AIndex, const std::vector<uint32_t>& ANumeros,
                                 const std::vector<uint32_t>& ACoches)
    : TContenuSelecXi(AIndex->Table(), AIndex, ANumeros, ACoches) {}

// AIndex must not be null here, since its table and numbers are read at once. FOrdreIndex then
// makes GetNumerosArticles ask the index again at each fill instead of using the numbers copied
// here.
TContenuSelecXi::TContenuSelecXi(TIndexComparaison_* AIndex, const std::vector<uint32_t>& ACoches)
    : TContenuSelecXi(AIndex, AIndex->GetNumeros(), ACoches) {
  FOrdreIndex = true;
}

void TContenuSelecXi::SetLignesSpeciales(const std::vector<String>& ATextes, const std::vector<int32_t>& ACoches,
                                         bool ACochables) {
  FLignesSpeciales = ATextes;
  FCochesLignes.Vider();
  for (int32_t l : ACoches) FCochesLignes.Ajouter(l);
  FLignesCochablesEnsemble = ACochables;
  // The checked lines replace the wanted line selection, so a SetSelection meant to last has to
  // come after this call. The list itself is not refilled here.
  FSelectionLignes = FCochesLignes;
}

void TContenuSelecXi::SetSelection(TListeSelec* AListe, const std::vector<uint32_t>& AArticles,
                                   const std::vector<int32_t>& ALignes) {
  // Emptied, the displayed numbers make the next fill a first one.
  FNumerosAffiches.clear();
  FSelectionArticles.Vider();
  for (uint32_t n : AArticles) FSelectionArticles.Ajouter(n);
  FSelectionLignes.Vider();
  for (int32_t l : ALignes) FSelectionLignes.Ajouter(l);
  // Deselections left from an earlier ActualiserEnConservant must not reach a fill that applies a
  // new selection.
  FDeselectionArticlesVoulue.Vider();
  FDeselectionLignesVoulue.Vider();
  if (AListe) AListe->Actualiser(false);
}

// The order of steps matters. Positions are translated first, while FNumerosAffiches still
// describes the old rows; SetSelection then empties it. With two special lines and articles 40, 70
// shown, a selected element 3 is kept as article 70; if the new order is 70, 40, it comes back as
// element 2.
void TContenuSelecXi::ActualiserEnConservant(TListeSelec* AListe) {
  // The list's sets name elements of the old order: they go through the
  // articles they showed.
  TypeEnsemble<uint32_t> articles, deselArticles;
  TypeEnsemble<int32_t> lignes, deselLignes;
  Repartir(AListe->GetEnsembleSelectionnes().VersTableau(), articles, lignes);
  Repartir(AListe->GetEnsembleDeselectionnes().VersTableau(), deselArticles, deselLignes);
  const std::vector<uint32_t> a = articles.VersTableau();
  // The null list holds back the refill until the wanted deselections are in place; SetSelection
  // empties those sets, so they can only be filled after it.
  SetSelection(nullptr, a, lignes.VersTableau());
  // The initial checks come back through GetEtatCoche: only the rest is wanted.
  FDeselectionArticlesVoulue = deselArticles;
  FDeselectionLignesVoulue = deselLignes;
  AListe->Actualiser(false);
}

// The table of the offered index is answered even when that index is refused, so a result
// different from GetXi means that FIndex did not change. A null index leaves the current one in
// place.
TCustomXi* TContenuSelecXi::SetIndex(TIndexComparaison_* AIndex) {
  if (AIndex && AIndex->Table() == FXi) FIndex = AIndex;
  return AIndex ? AIndex->Table() : nullptr;
}

std::vector<uint32_t> TContenuSelecXi::GetArticlesSelectionnes() const {
  std::vector<uint32_t> r;
  for (uint32_t n : FSelectionArticles)
    if (FXi && FXi->ArticleExiste(n)) r.push_back(n);
  return r;
}

// With two special lines and three articles shown, elements 2 to 4 are articles. While
// FNumerosAffiches is empty, no element is one.
bool TContenuSelecXi::EstArticle(int32_t AElement) const {
  const int32_t s = NombreLignesSpeciales();
  return AElement >= s && AElement < s + int32_t(FNumerosAffiches.size());
}

// Elements out of range also give 0, so callers take 0 as "no article".
uint32_t TContenuSelecXi::GetNumeroDElement(int32_t AElement) const {
  return EstArticle(AElement) ? FNumerosAffiches[size_t(AElement - NombreLignesSpeciales())] : 0;
}

// Adds to both sets without emptying them, so callers pass fresh or emptied ones. Whatever is not
// a shown article goes to ALignes, even a position past the end.
void TContenuSelecXi::Repartir(const std::vector<int32_t>& AElements, TypeEnsemble<uint32_t>& AArticles,
                               TypeEnsemble<int32_t>& ALignes) const {
  for (int32_t e : AElements) {
    if (EstArticle(e)) AArticles.Ajouter(GetNumeroDElement(e));
    else ALignes.Ajouter(e);
  }
}

// AElements are positions of the last fill, so this must run before the next one. Only FNumeros
// shrinks, with every duplicate of the number; FNumerosAffiches stays as it is and keeps the
// remaining positions valid during the loop.
void TContenuSelecXi::SurElementsSupprimes(TListeSelec*, const std::vector<int32_t>& AElements) {
  for (int32_t e : AElements) {
    const uint32_t n = GetNumeroDElement(e);
    if (n != 0 && !FXi->ArticleExiste(n)) FNumeros.erase(std::remove(FNumeros.begin(), FNumeros.end(), n), FNumeros.end());
  }
}

// ---------------------------------------------------------------------------
// Filling

std::vector<uint32_t> TContenuSelecXi::GetNumerosArticles() {
  // Without an index the given order is kept, duplicates included.
  if (!FIndex) {
    // A deleted article has nothing left to show.
    std::vector<uint32_t> r;
    for (uint32_t n : FNumeros)
      if (FXi->ArticleExiste(n)) r.push_back(n);
    return r;
  }
  if (FOrdreIndex) return FIndex->TrierNumeros(FIndex->GetNumeros(), false);
  return FIndex->TrierNumeros(FNumeros, false);
}

// On entry the two vectors hold positions of the previous fill, on return those of the new one.
// Between the two, the selection lives in sets of article numbers and line positions.
bool TContenuSelecXi::Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes,
                              std::vector<int32_t>& ADeselectionnes, int32_t& ANombre, bool AConserverSelection) {
  TypeEnsemble<uint32_t> selArticles, deselArticles;
  TypeEnsemble<int32_t> selLignes, deselLignes;
  // This translation needs the old FNumerosAffiches, so it has to come before the numbers are
  // cleared below.
  if (AConserverSelection) {
    Repartir(ASelectionnes, selArticles, selLignes);
    Repartir(ADeselectionnes, deselArticles, deselLignes);
  } else if (FNumerosAffiches.empty()) {
    // The stored selection serves only a first fill, when no numbers are displayed. A later fill
    // that does not keep the selection starts from empty sets.
    selArticles = FSelectionArticles;
    selLignes = FSelectionLignes;
    deselArticles = FDeselectionArticlesVoulue;
    deselLignes = FDeselectionLignesVoulue;
  }
  // The wanted deselections serve for one fill at most.
  FDeselectionArticlesVoulue.Vider();
  FDeselectionLignesVoulue.Vider();
  if (AListe && AListe->AvecCheck()) {
    // Initially checked articles show checked through GetEtatCoche.
    for (uint32_t n : FCochesArticles) selArticles.Retirer(n);
    for (int32_t l : FCochesLignes) selLignes.Ajouter(l);
  }
  ASelectionnes.clear();
  ADeselectionnes.clear();
  const int32_t s = NombreLignesSpeciales();
  int32_t nombre = 0;
  for (int32_t i = 0; i < s; ++i, ++nombre) {
    if (selLignes.Contient(i)) ASelectionnes.push_back(nombre);
    if (deselLignes.Contient(i)) ADeselectionnes.push_back(nombre);
  }
  std::vector<uint32_t> numeros = GetNumerosArticles();
  // The numbers are sorted with the same argument in both directions, and a first-level direction
  // of -1 turns the result round. Special lines are not part of this vector and stay on top.
  if (FInterfaceur && FInterfaceur->GetSensDeTri().Niveau1 == -1) std::reverse(numeros.begin(), numeros.end());
  FNumerosAffiches.clear();
  FNumerosAffiches.reserve(numeros.size());
  for (uint32_t n : numeros) {
    // A refused article takes no position, so the elements stay contiguous. With one special line,
    // articles 12, 30, 45 and a filter refusing 30, elements 1 and 2 show 12 and 45, and ANombre
    // is 3.
    if (FFiltre && !FFiltre(n)) continue;
    if (selArticles.Contient(n)) ASelectionnes.push_back(nombre);
    if (deselArticles.Contient(n)) ADeselectionnes.push_back(nombre);
    FNumerosAffiches.push_back(n);
    ++nombre;
  }
  ANombre = nombre;
  return false;
}

// FSelectionArticles and FSelectionLignes take the list's whole selection, the explicit sets only
// the two arguments. Each set is emptied first because Repartir adds to what it finds.
bool TContenuSelecXi::Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                              const std::vector<int32_t>& ADeselectionnes) {
  FSelectionArticles.Vider();
  FSelectionLignes.Vider();
  Repartir(AListe->GetElementsSelectionnes(), FSelectionArticles, FSelectionLignes);
  FSelectionExpliciteArticles.Vider();
  FSelectionExpliciteLignes.Vider();
  FDeselectionExpliciteArticles.Vider();
  FDeselectionExpliciteLignes.Vider();
  Repartir(ASelectionnes, FSelectionExpliciteArticles, FSelectionExpliciteLignes);
  Repartir(ADeselectionnes, FDeselectionExpliciteArticles, FDeselectionExpliciteLignes);
  return true;
}

// ---------------------------------------------------------------------------
// Answers to the list

void TContenuSelecXi::GetInterfaceurListe(TRef<IInterfaceurListe>& AInterfaceur) { AInterfaceur = FInterfaceur; }

bool TContenuSelecXi::GetLigneTableAff(int32_t AElement, uint32_t& ALigne) {
  ALigne = GetNumeroDElement(AElement);
  return ALigne != 0;
}

// This answers the initial state from the construction or SetLignesSpeciales, not what the user
// has checked since.
TypeEtatCoche TContenuSelecXi::GetEtatCoche(TListeSelec*, int32_t AElement) {
  const bool coche = EstArticle(AElement) ? FCochesArticles.Contient(GetNumeroDElement(AElement))
                                          : FCochesLignes.Contient(AElement);
  return coche ? TypeEtatCoche::cEtatCoche : TypeEtatCoche::cEtatDecoche;
}

TypeEtatCoche TContenuSelecXi::GetEtatCocheGenerale(TListeSelec* AListe) {
  const TypeEtatCoche base = TContenuSelec::GetEtatCocheGenerale(AListe);
  // Every row with a check box and every special line: all checked.
  std::vector<int32_t> attendus;
  const int32_t s = NombreLignesSpeciales();
  // The vectors are compared element by element, in order. With two special lines and three
  // articles that all have a check box, the selection must be 0, 1, 2, 3, 4. A list with nothing
  // to check keeps the inherited answer.
  for (int32_t e = 0; e < AListe->NombreElements(); ++e)
    if (e < s || AvecCoche(e)) attendus.push_back(e);
  if (!attendus.empty() && AListe->GetElementsSelectionnes() == attendus) return TypeEtatCoche::cEtatCoche;
  return base;
}

bool TContenuSelecXi::GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                               std::vector<int32_t>& AElements) {
  const bool r = TContenuSelec::GetElementsCocheGenerale(AListe, AEtatGeneral, AElements);
  const int32_t s = NombreLignesSpeciales();
  // Special lines outside the common check are taken out of the elements for a mixed state, and
  // for an unchecked state when there were no initial checks. The inherited result is returned
  // unchanged either way.
  if (!FLignesCochablesEnsemble && s > 0 &&
      (AEtatGeneral == TypeEtatCoche::cEtatMixte ||
       (AEtatGeneral == TypeEtatCoche::cEtatDecoche && FCochesLignes.EstVide() && FCochesArticles.EstVide())))
    AElements.erase(std::remove_if(AElements.begin(), AElements.end(), [s](int32_t e) { return e < s; }),
                    AElements.end());
  return r;
}

int32_t TContenuSelecXi::Deplacer(TListeSelec* AListe, int32_t AOrigine, int32_t ADestination) {
  // The article number is read before the hook runs, as the hook may change what the list shows.
  if (EstArticle(AOrigine)) DeplacerArticle(AListe, GetNumeroDElement(AOrigine), AOrigine, ADestination);
  AListe->SetElementsSelectionnes({ADestination});
  return -1;
}

bool TContenuSelecXi::SelectionsCompatibles(TListeSelec*, int32_t AElement, int32_t AReference) {
  // Unless the lines go with the articles, a special line is compatible only with non-articles,
  // and an article only with articles.
  return FLignesCochablesEnsemble || EstArticle(AElement) == EstArticle(AReference);
}

String TContenuSelecXi::GetTexteCellule(TListeSelec*, int32_t ACol, int32_t AElement) {
  if (EstArticle(AElement)) return GetTexteArticle(GetNumeroDElement(AElement), ACol);
  // The column plays no part: a special line has one text, and GetOptionsCellule merges its row.
  if (AElement >= 0 && AElement < NombreLignesSpeciales()) return FLignesSpeciales[size_t(AElement)];
  return String();
}

bool TContenuSelecXi::GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                        TypeOptionsAffichageCellule& AOptions) {
  // A special line spans the whole row.
  if (!EstArticle(AElement)) AOptions.FusionLigneEntiere = true;
  // The hook is also called for special lines, with number 0, so an override must accept 0.
  return GetOptionsAffichageArticle(AListe, GetNumeroDElement(AElement), ACol, AOptions);
}

TQLPngImage* TContenuSelecXi::GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                              TypeOptionsAffichageImageCellule& AOptionsImage) {
  return EstArticle(AElement) ? GetImageArticle(AListe, GetNumeroDElement(AElement), ACol, AOptionsImage) : nullptr;
}

TypeInfoChar TContenuSelecXi::GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                                 TypeOptionsAffichageImageCellule& AOptionsImage) {
  return EstArticle(AElement) ? GetInfoCharArticle(AListe, GetNumeroDElement(AElement), ACol, AOptionsImage)
                              : TypeInfoChar();
}

void TContenuSelecXi::ApresDessinCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                         const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas,
                                         const TRect& ARect) {
  // Special lines get no extra drawing, so SurDessinArticle can count on a displayed article.
  if (EstArticle(AElement))
    SurDessinArticle(AListe, ACol, AElement, AOptions, ACanvas, ARect, GetNumeroDElement(AElement));
}

// ---------------------------------------------------------------------------
// Article hooks

bool TContenuSelecXi::GetOptionsAffichageArticle(TListeSelec*, uint32_t, int32_t, TypeOptionsAffichageCellule&) {
  return true;
}

TQLPngImage* TContenuSelecXi::GetImageArticle(TListeSelec*, uint32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return nullptr;
}

TypeInfoChar TContenuSelecXi::GetInfoCharArticle(TListeSelec*, uint32_t, int32_t, TypeOptionsAffichageImageCellule&) {
  return TypeInfoChar();
}

void TContenuSelecXi::SurDessinArticle(TListeSelec*, int32_t, int32_t, const TypeOptionsAffichageCellule&, TCanvas*,
                                       const TRect&, uint32_t) {}

// By default a move stores no new order, and Deplacer only sets the selection; a subclass that
// allows reordering overrides this.
void TContenuSelecXi::DeplacerArticle(TListeSelec*, uint32_t, int32_t, int32_t) {}

} // namespace Quorlin
