// The selection list's selection model: check states, the two sets, the
// outer list's row selection kept in step, and the mouse.
#include "ui/listframework/QLListeSelec.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>

namespace Quorlin {

namespace {

using OS = TypeOptionListeSelec;
using EC = TypeEtatCoche;

// Mixed and pseudo states count as checked here too. Code that needs a full check compares with
// cEtatCoche directly instead.
bool EstCocheLike(EC A) { return A != EC::cEtatDecoche; }

// The UI base's highlight (RGB 01 74 E4).
constexpr TColor cCouleurCochesPresentes = TColor(0xE47401);

} // namespace

// ---------------------------------------------------------------------------
// States

TypeEtatCoche TListeSelec::GetEtatCoche(int32_t AElement) {
  // A negative element stands for a title line and gets the general state from the content. For
  // real elements the two sets are overrides laid over the content's own state: FSelectionnes is
  // consulted first, then FDeselectionnes, and the content answers when neither holds the element.
  if (AElement < 0) return FContenu->GetEtatCocheGenerale(this);
  if (FSelectionnes.Contient(AElement)) return EC::cEtatCoche;
  if (FDeselectionnes.Contient(AElement)) return EC::cEtatDecoche;
  return FContenu->GetEtatCoche(this, AElement);
}

// Stricter than GetEtatCoche: a mixed or pseudo state from the content does not count as selected.
// Without check boxes the content is not asked at all, and FSelectionnes alone decides.
bool TListeSelec::EstSelectionne(int32_t AElement) {
  if (FSelectionnes.Contient(AElement)) return true;
  if (!AvecCheck() || FDeselectionnes.Contient(AElement)) return false;
  return FContenu->GetEtatCoche(this, AElement) == EC::cEtatCoche;
}

// Three outcomes: nothing selected gives unchecked, a visible checkable row that is not selected
// gives mixed, and otherwise the result is checked. Since EstSelectionne refuses mixed rows, one
// partly checked row is enough to make the whole mixed. While a search runs, rows it hides have no
// say.
TypeEtatCoche TListeSelec::GetEtatCocheGenerale() {
  if (GetElementsSelectionnes().empty()) return EC::cEtatDecoche;
  for (int32_t e : FiltrerElementsVisibles(GetLignesAvecCoche()))
    if (!EstSelectionne(e)) return EC::cEtatMixte;
  return EC::cEtatCoche;
}

// AEtat 0 unchecks, 1 checks, and any other value drops both overrides so that the content's own
// state shows again. An override is stored only where it differs from the content's state d.
// Unchecking a row the content reports as checked puts it in FDeselectionnes, while unchecking one
// it reports as unchecked merely removes it from FSelectionnes. AMode 2 skips the notification,
// for callers that send their own.
void TListeSelec::SetEtatElement(int32_t AElement, int32_t AEtat, int32_t AMode, bool APropager) {
  const EC d = FContenu->GetEtatCoche(this, AElement);
  switch (AEtat) {
  case 0:
    FSelectionnes.Retirer(AElement);
    if (d == EC::cEtatCoche || d == EC::cEtatMixte) FDeselectionnes.Ajouter(AElement);
    break;
  case 1:
    FDeselectionnes.Retirer(AElement);
    if (d != EC::cEtatCoche) FSelectionnes.Ajouter(AElement);
    if (APropager) DecocherAutres(AElement);
    break;
  default:
    FSelectionnes.Retirer(AElement);
    FDeselectionnes.Retirer(AElement);
    if (APropager) DecocherAutres(AElement);
    break;
  }
  if (AMode != 2) MettreAJourApresSelection(AElement, AEtat == 1);
}

// Moves an element to its next state, together with its associated elements. AMode 0 also unchecks
// incompatible rows and notifies for each associated element. AMode 1 does neither, which lets
// SetElementsSelectionnes make many changes and notify once.
void TListeSelec::BasculerElement(int32_t AElement, int32_t AMode) {
  if (!FContenu->EstCocheModifiable(AElement)) return;
  const std::vector<int32_t> associes = FContenu->GetElementsAssocies(AElement);
  const EC d = FContenu->GetEtatCoche(this, AElement);
  const bool exclusif = AMode != 1 && AvecCheck();
  // p becomes the state before the click, while d is the content's own state without overrides.
  // The blocks below first remove the old override, then add a new one if the content's state is
  // not the one wanted. For a row the content reports as mixed, successive clicks give:
  // FSelectionnes (checked), then FDeselectionnes (unchecked), then no override, so mixed again.
  EC p;
  if (FSelectionnes.Contient(AElement)) {
    FSelectionnes.Retirer(AElement);
    for (int32_t e : associes) FSelectionnes.Retirer(e);
    p = EC::cEtatCoche;
  } else if (FDeselectionnes.Contient(AElement)) {
    FDeselectionnes.Retirer(AElement);
    for (int32_t e : associes) FDeselectionnes.Retirer(e);
    if (exclusif) DecocherAutres(AElement);
    p = EC::cEtatDecoche;
  } else {
    p = d;
  }
  if (p == EC::cEtatCoche) {
    // If the content's own state is unchecked, removing the element from FSelectionnes was enough.
    // Otherwise an explicit entry in FDeselectionnes is needed, or the content's state would show
    // through again.
    if (d != EC::cEtatDecoche)
      for (int32_t e : associes) FDeselectionnes.Ajouter(e);
  } else if ((p == EC::cEtatMixte && d != EC::cEtatCoche) || (p == EC::cEtatDecoche && d == EC::cEtatDecoche)) {
    // Additions go through the associated list alone, so the clicked element is added only if
    // GetElementsAssocies includes it.
    for (int32_t e : associes) {
      FSelectionnes.Ajouter(e);
      if (exclusif) DecocherAutres(e);
    }
  }
  // Pseudo states do not toggle.
  if (AMode == 0)
    for (int32_t e : associes) MettreAJourApresSelection(e, p == EC::cEtatDecoche || p == EC::cEtatMixte);
}

// Pseudo states are included because they can conflict with the reference row as well. The list of
// rows is built in full before the loop, so the state changes made inside it do not disturb the
// iteration.
void TListeSelec::DecocherAutres(int32_t AElement) {
  for (int32_t e : GetLignesDEtatsCoches({EC::cEtatCoche, EC::cEtatMixte, EC::cEtatPseudoCoche, EC::cEtatPseudoMixte}))
    if (e != AElement) DecocherSiIncompatible(e, AElement);
}

void TListeSelec::DecocherSiIncompatible(int32_t AElement, int32_t AReference) {
  if (FContenu->SelectionsCompatibles(this, AElement, AReference)) return;
  // The content is told before the sets change, so during this call it still sees the row in its
  // old state.
  FContenu->SurDeselection(this, AElement);
  // State 0 never reaches DecocherAutres, so the propagation flag has no effect here and the two
  // methods cannot recurse endlessly. Mode 2 leaves the notification to the operation that started
  // this.
  SetEtatElement(AElement, 0, 2, true);
}

// ---------------------------------------------------------------------------
// The sets

void TListeSelec::AjouterASelection(const std::vector<int32_t>& ASelectionnes,
                                    const std::vector<int32_t>& ADeselectionnes) {
  // Purely additive: nothing is removed from either set, and an element present in both reads as
  // checked because FSelectionnes is looked up first.
  for (int32_t e : ASelectionnes) FSelectionnes.Ajouter(e);
  for (int32_t e : ADeselectionnes) FDeselectionnes.Ajouter(e);
}

// Adds to the present selection and does not replace it. SetElementsSelectionnes is the method
// that aims for an exact result.
void TListeSelec::SetSelection(const std::vector<int32_t>& ASelectionnes, const std::vector<int32_t>& ADeselectionnes) {
  AjouterASelection(ASelectionnes, ADeselectionnes);
  SignalerChangementSelection(true, true);
}

void TListeSelec::GetSelectionCourante(std::vector<int32_t>& ASelectionnes,
                                       std::vector<int32_t>& ADeselectionnes) const {
  ASelectionnes.assign(FSelectionnes.begin(), FSelectionnes.end());
  ADeselectionnes.assign(FDeselectionnes.begin(), FDeselectionnes.end());
}

// The selected cells are held twice, in content coordinates here and in grid coordinates in the
// grid, so both lists are emptied together.
void TListeSelec::ViderCellulesSelectionnees() {
  FCellulesSelectionnees.clear();
  FGrille->CellulesSelectionnees.clear();
}

// ---------------------------------------------------------------------------
// Queries

std::vector<int32_t> TListeSelec::GetElementsSelectionnes() {
  // The result is in ascending order. With check boxes it also holds rows that are checked by the
  // content alone and appear in neither set; mixed rows are left out unless FSelectionnes holds
  // them.
  std::vector<int32_t> r;
  for (int32_t e = 0; e < FNbElements; ++e)
    if (FSelectionnes.Contient(e) || (AvecCheck() && !FDeselectionnes.Contient(e) &&
                                      FContenu->GetEtatCoche(this, e) == EC::cEtatCoche))
      r.push_back(e);
  return r;
}

// Wider than testing GetElementsSelectionnes for emptiness: with check boxes, a row the content
// reports as mixed or pseudo already counts. The cheap test on the set comes first to avoid
// walking all the elements.
bool TListeSelec::AUneSelection() {
  if (!FSelectionnes.EstVide()) return true;
  if (!AvecCheck()) return false;
  for (int32_t e = 0; e < FNbElements; ++e)
    if (!FDeselectionnes.Contient(e) && EstCocheLike(FContenu->GetEtatCoche(this, e))) return true;
  return false;
}

std::vector<int32_t> TListeSelec::GetElementsAction() {
  return FAvecSelectionLignes ? GetElementsLignesSelectionnees() : GetElementsSelectionnes();
}

std::vector<int32_t> TListeSelec::GetElementsLignesSelectionnees() const {
  std::vector<int32_t> r;
  // Grid row 0 is not an element, so row 1 is element 0. SelectionnerLignesSansRequete applies the
  // reverse shift.
  for (uint32_t ligne : FListeChoix->GetSelection()) r.push_back(int32_t(ligne) - 1);
  return r;
}

// Selectability is asked for the column recorded by the last selection request. A negative column
// wraps round to the end: with 4 visible columns, -1 becomes rank 3. With no visible column or a
// rank out of range, the content receives -1.
std::vector<int32_t> TListeSelec::GetElementsSelectionnables() {
  const int32_t n = FColonnes.RangsColonnesVisibles.Nombre();
  int32_t c = -1;
  if (n > 0) {
    int32_t rang = FColonneSurvolee;
    if (rang < 0) rang += n;
    if (rang >= 0 && rang < n) c = FColonnes.RangsColonnesVisibles.GetElement(rang);
  }
  std::vector<int32_t> r;
  for (int32_t e = 0; e < FNbElements; ++e)
    if (FContenu->EstSelectionnable(this, e, c)) r.push_back(e);
  return FiltrerElementsVisibles(r);
}

std::vector<int32_t> TListeSelec::FiltrerElementsVisibles(const std::vector<int32_t>& AElements) const {
  // Outside a search the list is returned as it is. During one, a grid row of height 0 is taken as
  // filtered out.
  if (!FListeChoix->RechercheEnCours()) return AElements;
  std::vector<int32_t> r;
  for (int32_t e : AElements)
    if (FListeChoix->GetRowHeights(GetLigneGrille(e)) > 0) r.push_back(e);
  return r;
}

void TListeSelec::SelectionnerLignesGrille(const std::vector<int32_t>& AElements) {
  // With check boxes the grid's rows do not mirror the selection, unless row selection is kept as
  // a separate feature.
  if (AvecCheck() && !FAvecSelectionLignes) return;
  SelectionnerLignesSansRequete(AElements, false);
}

// Selects grid rows from code without the grid asking permission for each one. The request handler
// is taken off for the duration, and elements outside 0 to FNbElements - 1 are ignored.
void TListeSelec::SelectionnerLignesSansRequete(const std::vector<int32_t>& AElements, bool AViderAvant) {
  TQLSkinListe& l = *FListeChoix;
  TRequeteEvent requete = std::move(l.SurRequeteSelection);
  // Set to null explicitly, since a moved-from object is not guaranteed to be empty.
  l.SurRequeteSelection = nullptr;
  // Puts the handler back when the scope ends, even if an exception leaves it early. It refers to
  // the local requete, which is declared before it and therefore outlives it.
  struct TRetour {
    TQLSkinListe& L;
    TRequeteEvent& R;
    ~TRetour() { L.SurRequeteSelection = std::move(R); }
  } retour{l, requete};
  if (AViderAvant) l.ViderSelection();
  std::vector<int32_t> elements = AElements;
  std::sort(elements.begin(), elements.end());
  for (int32_t e : elements)
    if (e >= 0 && e < FNbElements) l.SelectionnerLigne(uint32_t(e + 1));
}

// Brings the selection to the wanted set by toggling just the rows that differ. With check boxes,
// the content can refuse a row, which then keeps its state.
void TListeSelec::SetElementsSelectionnes(const std::vector<int32_t>& AElements) {
  TypeEnsemble<int32_t> voulus, actuels;
  voulus.AjouterTableau(AElements);
  actuels.AjouterTableau(GetElementsSelectionnes());
  TypeEnsemble<int32_t> faits;
  for (int32_t i = 0; i < FNbElements; ++i) {
    const bool voulu = voulus.Contient(i);
    // faits holds the rows already handled through an associated one. If 2 and 3 are associated,
    // with 2 to be selected and 3 to be deselected, toggling 2 settles both; without this test, 3
    // would toggle the pair back.
    if (voulu == actuels.Contient(i) || faits.Contient(i)) continue;
    if (AvecCheck()) {
      bool autorise = FContenu->EstSelectionnable(this, i, -1);
      FContenu->AutoriserSelection(this, i, -1, autorise);
      if (!autorise) continue;
    }
    // The state is read again because actuels was taken before the loop and an earlier toggle may
    // have changed this row.
    if (EstSelectionne(i) != voulu) BasculerElement(i, 1);
    for (int32_t e : FContenu->GetElementsAssocies(i)) faits.Ajouter(e);
  }
  // Mode 1 toggles are silent, so this single notification covers the whole batch.
  SignalerChangementSelection(true, true);
  FListeChoix->AfficherInfos();
  InvaliderListe();
}

// This sets the exact selection and does not merely add to it. During a search the wanted list
// holds visible rows only.
void TListeSelec::ToutSelectionner() { SetElementsSelectionnes(GetElementsSelectionnables()); }

int32_t TListeSelec::GetNbChoix() { return int32_t(GetLignesCochesEditables().size()); }

namespace {
template <class F> std::vector<int32_t> FiltrerLignes(int32_t ANombre, F APredicat) {
  std::vector<int32_t> r;
  for (int32_t e = 0; e < ANombre; ++e)
    if (APredicat(e)) r.push_back(e);
  return r;
}
} // namespace

std::vector<int32_t> TListeSelec::GetLignesAvecCoche() {
  return FiltrerLignes(FNbElements, [this](int32_t e) { return FContenu->AvecCoche(e); });
}
std::vector<int32_t> TListeSelec::GetLignesCochesEditables() {
  return FiltrerLignes(FNbElements, [this](int32_t e) { return FContenu->EstCocheModifiable(e); });
}
// Tests the initial state, not the current one: a row unchecked since then is still listed if its
// box cannot be edited.
std::vector<int32_t> TListeSelec::GetLignesCocheesNonEditables() {
  return FiltrerLignes(FNbElements, [this](int32_t e) {
    auto i = FEtatsCochesInitiaux.find(e);
    return FContenu->AvecCoche(e) && i != FEtatsCochesInitiaux.end() && i->second == EC::cEtatCoche &&
           !FContenu->EstCocheModifiable(e);
  });
}
std::vector<int32_t> TListeSelec::GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial) {
  return FiltrerLignes(FNbElements, [this, AEtatInitial](int32_t e) {
    auto i = FEtatsCochesInitiaux.find(e);
    // A row with no recorded initial state counts as unchecked.
    const EC initial = i == FEtatsCochesInitiaux.end() ? EC::cEtatDecoche : i->second;
    return FContenu->AvecCoche(e) && initial == AEtatInitial;
  });
}
// Uses the effective state, with both sets applied, unlike the initial-state queries above.
std::vector<int32_t> TListeSelec::GetLignesDEtatsCoches(TypeEtatsCoche AEtats) {
  return FiltrerLignes(FNbElements,
                       [this, AEtats](int32_t e) { return FContenu->AvecCoche(e) && AEtats.Contient(GetEtatCoche(e)); });
}

// Counts effective states, so rows checked by the content and mixed or pseudo rows are included,
// not just the entries of FSelectionnes.
String TListeSelec::GetLibelleSelectionAvecCheck() {
  int32_t n = 0;
  for (int32_t e = 0; e < FNbElements; ++e)
    if (FSelectionnes.Contient(e) ||
        (!FDeselectionnes.Contient(e) && EstCocheLike(FContenu->GetEtatCoche(this, e))))
      ++n;
  return IntToStr(n);
}

// ---------------------------------------------------------------------------
// Notification

bool TListeSelec::SignalerChangementSelection(bool AAjout, bool ADirect) {
  // The content works on copies of the two sets. If either call returns true, the copies are
  // merged back by addition, so an entry removed from a copy stays in the real set.
  std::vector<int32_t> s, u;
  GetSelectionCourante(s, u);
  const bool r1 = FContenu->SurChangementSelection(this, AAjout, ADirect, s, u);
  // Both results are stored before they are tested, so a true first answer cannot short-circuit
  // the second call.
  const bool r2 = FContenu->CompleterSelection(this, s, u);
  if (r1 || r2) AjouterASelection(s, u);
  // Without check boxes the grid rows are realigned with the sets. This is skipped while cells are
  // selected in cell mode, because realigning starts by clearing the grid's selection.
  if (!AvecCheck() && !(AOption(OS::cSelecSelectionCellule) && !FCellulesSelectionnees.empty()))
    SelectionnerLignesSansRequete(GetElementsSelectionnes(), true);
  if (!AOption(OS::cSelecEditionPure) && FContainer) FContainer->SurChangementSelection(this);
  MettreAJourBoutons();
  // True means that the content completed the selection; callers that use the result then refresh
  // with Actualiser(true) instead of only repainting.
  return r2;
}

void TListeSelec::MettreAJourApresSelection(int32_t, bool AAjout) {
  if (SignalerChangementSelection(AAjout, true))
    Actualiser(true);
  else
    InvaliderListe();
  // The caption is written here only when it is not automatic, and it counts the entries of
  // FSelectionnes alone.
  TInfosLibelle& libelle = FListeChoix->LibelleSelection();
  if (AvecCheck() && libelle.Visible() && !libelle.Automatique)
    libelle.SetCaption(FormaterEntierMilliers(FSelectionnes.Nombre()));
  MettreAJourBoutons();
}

void TListeSelec::SignalerLignesSelectionnees() {
  // The rows are read into a list before the grid is cleared, then selected again. Rows that match
  // no element, such as row 0, drop out on the way.
  SelectionnerLignesSansRequete(GetElementsLignesSelectionnees(), true);
  MettreAJourBoutons();
  if (FContainer) FContainer->SurChangementSelection(this);
}

// ---------------------------------------------------------------------------
// Handlers of the outer list

bool TListeSelec::ListeChoixSurRequeteSelection(TObjet*, TListCoord ACoord) {
  // The request is accepted here, and ListeChoixSurSelection then clears the selection so that no
  // row stays coloured.
  if (AOption(OS::cSelecSansColorierSelection)) return true;
  FElementSurvole = GetElement(ACoord.Y);
  // With check boxes, grid column 0 holds the boxes and becomes -1, which shifts the content
  // columns down by one.
  FColonneSurvolee = AvecCheck() ? ACoord.X - 1 : ACoord.X;
  const int32_t n = FColonnes.RangsColonnesVisibles.Nombre();
  if (FColonneSurvolee >= n) return false;
  // The check column borrows the last visible column: with 4 visible columns, X = 0 gives -1 and
  // then rank 3.
  int32_t rang = FColonneSurvolee < 0 ? FColonneSurvolee + n : FColonneSurvolee;
  if (rang < 0) return false;
  const int32_t c = FColonnes.RangsColonnesVisibles.GetElement(rang);
  bool reponse = FContenu->EstSelectionnable(this, FElementSurvole, c);
  const bool shiftMulti = FEtatTouches.Contient(ssShift) && AOption(OS::cSelecAvecMultiSelection) && !AvecCheck();
  if (!shiftMulti) FContenu->AutoriserSelection(this, FElementSurvole, c, reponse);
  return reponse;
}

// Carries the grid's selection over to the sets, the opposite direction to
// SignalerChangementSelection. With FAvecSelectionLignes the rows are a selection of their own, so
// the sets are left alone.
void TListeSelec::ListeChoixSurSelection(TObjet*) {
  FContenu->SurSelectionLignes(this);
  if (AOption(OS::cSelecSansColorierSelection)) {
    FListeChoix->ViderSelection();
    return;
  }
  if (FAvecSelectionLignes) {
    MettreAJourBoutons();
    if (FContainer) FContainer->SurChangementSelection(this);
    return;
  }
  const bool cellules = AOption(OS::cSelecSelectionCellule);
  if (cellules) {
    FCellulesSelectionnees.clear();
    // Stored in content coordinates, while the grid's list uses its own columns and rows.
    for (const TListCoord& c : FGrille->CellulesSelectionnees)
      FCellulesSelectionnees.push_back(TypeCoordListeSelec::Create(GetColonneContenu(c.X), GetElement(c.Y)));
  }
  // Copied before the sets are emptied, because the comparison below needs the previous selection.
  const TypeEnsemble<int32_t> ancien = FSelectionnes;
  FSelectionnes.Vider();
  FDeselectionnes.Vider();
  if (!cellules)
    for (uint32_t r : FListeChoix->GetSelection())
      if (int32_t(r) <= FNbElements) FSelectionnes.Ajouter(int32_t(r) - 1);
  const bool ajout = FSelectionnes.Nombre() == 1 ? ancien.Contient(FSelectionnes.GetElement(0))
                                                 : FSelectionnes.Nombre() >= ancien.Nombre();
  if (SignalerChangementSelection(ajout, false)) Actualiser(true);
}

void TListeSelec::ListeChoixSurRequeteSelectionBloc(TObjet*) { FZoneHtmlActive = nullptr; }

void TListeSelec::ListeChoixSurAfficherInfos(TObjet*) {
  TInfosLibelle& extraction = FListeChoix->LibelleExtraction();
  TInfosLibelle& selection = FListeChoix->LibelleSelection();
  // The content's text function is fetched once: clearing Automatique keeps later calls from
  // fetching it again, and the stored function supplies the caption from then on. If the content
  // has none, the label stays automatic.
  if (extraction.Visible() && extraction.Automatique && FContenu) {
    FTexteExtraction = FContenu->FLibelleExtraction;
    if (FTexteExtraction) extraction.Automatique = false;
  }
  if (selection.Visible() && selection.Automatique && FContenu) {
    FTexteSelection = FContenu->FLibelleSelection;
    if (!FTexteSelection && AvecCheck()) FTexteSelection = [this] { return GetLibelleSelectionAvecCheck(); };
    if (FTexteSelection) selection.Automatique = false;
  }
  if (FTexteExtraction) extraction.SetCaption(FTexteExtraction());
  if (FHintExtraction) extraction.SetHint(FHintExtraction());
  if (FTexteSelection) selection.SetCaption(FTexteSelection());
  if (AvecCheck() && FContenu) {
    bool coche = false;
    // Stops at the first row that is not unchecked, mixed and pseudo rows included.
    for (int32_t e = 0; e < FNbElements && !coche; ++e) coche = EstCocheLike(GetEtatCoche(e));
    selection.SetCustomColor(coche ? cCouleurCochesPresentes : clGray);
  }
}

void TListeSelec::ListeChoixMouseDown(TObjet*, TMouseButton, TShiftState Shift, int32_t X, int32_t Y) {
  // t tells where the click fell: 0 is an element row and a negative value is a title line.
  int32_t c = -1, e = 0, t = 0;
  if (!FContenu || !GetCelluleSouris(X, Y, c, e, t)) return;
  const TPoint point{X, Y};
  if (Shift.Contient(ssRight) && FSurClicDroit && t == 0) {
    FSurClicDroit(this, e, c, point);
    return;
  }
  const bool shift = Shift.Contient(ssShift);
  bool premierShift = false;
  // A plain click always moves the anchor. A first shift click with no anchor sets it and is
  // remembered in premierShift, so that it acts as an ordinary click and not as a range of one.
  if (!shift || (FElementAncre < 0 && t == 0)) {
    FElementAncre = e;
    premierShift = shift;
  }
  if (t < 0)
    FContenu->SurClicTitre(this, t, c, point);
  else
    FContenu->SurClicCellule(this, e, c, Shift, point);
  if (!AvecCheck() && !AOption(OS::cSelecSansColorierSelection)) return;
  if (!AvecCheck()) {
    // The result is not used: the content is consulted, but the row selection itself goes through
    // the grid's selection handlers.
    if (e >= 0) {
      bool autorise = true;
      FContenu->AutoriserSelection(this, e, c, autorise);
    }
    return;
  }
  if (EstLigneCreation(e) && t == 0) return;
  const bool editableDoubleClic = AOption(OS::cSelecEditableDoubleClic) && FColonnesEditables.Contient(c);
  // The check column always toggles. Another column toggles only when no option gives its clicks a
  // different use, such as editing, deleting, dropping or arrow buttons.
  const bool clicsBasculent =
      c == -1 || (!editableDoubleClic && !AOption(OS::cSelecEditableCrayon) && !AOption(OS::cSelecSupprPoubelle) &&
                  !AOption(OS::cSelecDropAvecInfoFantome) && !AOption(OS::cSelecAvecBoutonsFleches));
  const uint32_t tick = Ticks();
  // The first press has already toggled the row and recorded its tick. The second press therefore
  // never toggles: it opens the editor or, if it comes soon enough and validation was armed,
  // validates the list. An FDureeDoubleClic of 0 means the system's double-click time.
  if (Shift.Contient(ssDouble) && t == 0) {
    if (editableDoubleClic) {
      EditerCellule(e, c, RectCelluleElement(e, c), true);
    } else if (FTickDebutEdition != 0 && FValidationDoubleClicArmee && FContenu->ValiderSurDoubleClic(this) &&
               (FDureeDoubleClic ? FDureeDoubleClic : GetDoubleClickTime()) >= tick - FTickDebutEdition && EstValidable()) {
      Valider();
    }
    FTickDebutEdition = 0;
    return;
  }
  if (t == 0 && c != -1 && FContenu->IgnorerClicLigne(this, e)) {
    FTickDebutEdition = 0;
    FValidationDoubleClicArmee = false;
    return;
  }
  if (!clicsBasculent && !FColonnesEditablesClic.Contient(c)) {
    FTickDebutEdition = 0;
    FValidationDoubleClicArmee = false;
    return;
  }
  // From here a title click carries a negative element, so GetEtatCoche returns the general state.
  if (t < 0) e = t;
  if (shift) {
    if (t < 0) return;
    if (FElementAncre >= 0 && !premierShift) {
      FValidationDoubleClicArmee = false;
      // The range takes the anchor's state. With a checked anchor at 2 and a shift click on 5,
      // rows 3, 4 and 5 are checked. If the anchor is mixed, the range is checked and row 2 joins
      // it, since it must change too.
      EC a = GetEtatCoche(FElementAncre);
      const bool avecAncre = a == EC::cEtatMixte || a == EC::cEtatPseudoMixte;
      std::vector<int32_t> plage;
      const int32_t debut = std::min(FElementAncre, e), fin = std::max(FElementAncre, e);
      for (int32_t i = debut; i <= fin; ++i)
        if (i != FElementAncre || avecAncre) plage.push_back(i);
      if (a == EC::cEtatMixte || a == EC::cEtatPseudoMixte) a = EC::cEtatCoche;
      FContenu->CocherElements(this, a, plage);
      SignalerChangementSelection(true, true);
      return;
    }
  }
  // Read before the content is asked for permission, so that the end of the method can tell
  // whether that call changed the row's state.
  const EC p = GetEtatCoche(e);
  bool autorise = FContenu->EstSelectionnable(this, e, c);
  FContenu->AutoriserSelection(this, e, c, autorise);
  if (autorise) {
    if (t < 0) {
      if (c == -1 && !AOption(OS::cSelecSansCocheGenerale)) {
        std::vector<int32_t> elements = GetElementsSelectionnes();
        // The content receives the general state and the current selection, and the list is
        // applied only if it returns true.
        const EC g = FContenu->GetEtatCocheGenerale(this);
        if (FContenu->GetElementsCocheGenerale(this, g, elements)) SetElementsSelectionnes(elements);
      }
      return;
    }
    FTickDebutEdition = tick;
    if (clicsBasculent) {
      // Must be read before the toggle below, which changes the selection. Double-click validation
      // is armed only when nothing was selected beforehand.
      FValidationDoubleClicArmee = SelectionVide() && !AOption(OS::cSelecEditionPure);
      BasculerElement(e, 0);
    } else if (FColonnesEditablesClic.Contient(c)) {
      EditerCellule(e, c, RectCelluleElement(e, c), true);
      FTickDebutEdition = 0;
    }
    return;
  }
  // The click was refused, but the content may have given the row a pseudo state during the call.
  // Going from unchecked to pseudo still has to uncheck the incompatible rows, which no toggle has
  // done here.
  if (p == EC::cEtatDecoche && t == 0) {
    const EC maintenant = GetEtatCoche(e);
    if (maintenant == EC::cEtatPseudoCoche || maintenant == EC::cEtatPseudoMixte) DecocherAutres(e);
  }
}

void TListeSelec::ListeChoixDblClick(TObjet*) {
  // A non-zero tick means that a press handled by ListeChoixMouseDown is still pending. It is
  // consumed here without validating.
  if (FTickDebutEdition != 0) {
    FTickDebutEdition = 0;
    return;
  }
  // This event carries no coordinates, so the cell is found from the current cursor position.
  const TPoint p = FGrille->ScreenToClient(GetCursorPos());
  int32_t c = -1, e = -1, t = 0;
  if (!FContenu || !GetCelluleSouris(p.X, p.Y, c, e, t) || e < 0 || t != 0) return;
  const bool editable = AOption(OS::cSelecEditableDoubleClic) && FColonnesEditables.Contient(c);
  // Validation by double-click for lists without check boxes: the row must be selected, Shift and
  // Ctrl must be up, and the column must not be one that a double-click edits.
  if (FSelectionnes.Contient(e) && !FDeselectionnes.Contient(e) && !AvecCheck() && EstValidable() &&
      FValidationDoubleClicAutorisee && !FEtatTouches.Contient(ssShift) && !FEtatTouches.Contient(ssCtrl) && !editable)
    Valider();
}

} // namespace Quorlin
