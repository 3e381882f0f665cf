// The selection list's edition: cells edited in place, the pencil, the
// creation row, deletion, the arrow buttons, the keys and the typed-text
// search.  The list decides when and in which order; the content does the
// work and may refuse.
#include "ui/listframework/QLListeSelec.h"

#include "platform/ihm/Actions.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/controls/QLComboBox.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/MenuContextuel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLControleParesseux.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLSelectionListeEdition.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Both column lists hold the content's column numbers, so ACol must be one too. A grid column goes
// through GetColonneContenu before it is tested here.
bool ContientColonne(const TypeListe<int32_t>& AListe, int32_t ACol) { return AListe.IndiceDe(ACol) >= 0; }

} // namespace

// The container is optional: with none attached the notification is dropped and the edition
// carries on.
void TListeSelec::SignalerModification(int32_t AGenre, int32_t AElement) {
  if (FContainer) FContainer->SurModification(this, AGenre, AElement);
}

// True opens an edition for the container and false closes it. A method that opens one must also
// close it when an exception passes through, unless its caller asked, by ATerminer, to do the
// closing.
void TListeSelec::SignalerEdition(bool AEnCours) {
  if (FContainer) FContainer->SurEdition(this, AEnCours);
}

// Translates the content's columns into grid columns and turns their editable flag on. A column
// the grid does not show gives a number outside 0 to ColCount - 1 and is passed over. A column
// present in both lists is marked twice, which changes nothing.
void TListeSelec::MarquerColonnesEditables() {
  auto marquer = [this](const TypeListe<int32_t>& AColonnes) {
    for (int32_t i = 0; i < AColonnes.Nombre(); ++i) {
      const int32_t col = GetColonneGrille(AColonnes[i]);
      if (col >= 0 && col < FGrille->ColCount()) FGrille->Colonnes[col]->SetEditable(true);
    }
  };
  marquer(FColonnesEditables);
  marquer(FSaisieEnchainee);
}

// Replaces both lists whole; nothing of the earlier ones is kept. The input sequence goes to the
// outer list at once if the set-up is done. Before that it is just held in FSaisieEnchainee.
void TListeSelec::DefinirColonnesEditables(const std::vector<int32_t>& AEditables,
                                           const std::vector<int32_t>& ASaisieEnchainee) {
  FColonnesEditables.Vider();
  for (int32_t c : AEditables) FColonnesEditables.Ajouter(c);
  FSaisieEnchainee.Vider();
  for (int32_t c : ASaisieEnchainee) FSaisieEnchainee.Ajouter(c);
  MarquerColonnesEditables();
  if (FMiseEnPlaceFaite) AppliquerSequenceSaisie();
}

void TListeSelec::AppliquerSequenceSaisie() {
  if (FSaisieEnchainee.EstVide()) return;
  // The grid walks its columns by their creation numbers, which moving or
  // hiding a column leaves as they are; a column the list does not show
  // is left out.
  TQLSkinListe& l = *FListeChoix;
  // The position advances when a column is found, so the sequence has no holes. With columns 4, 7
  // and 9 where 7 has no number in the list, 4 gets position 1, 9 gets 2, and the last call passes
  // column 0 with position 3.
  int32_t position = 1;
  for (int32_t i = 0; i < FSaisieEnchainee.Nombre(); ++i)
    if (const int32_t numero = l.GetNumeroColonneNommee(GetNomInterneColonne(FSaisieEnchainee[i])); numero > 0)
      l.SetSequenceSaisie(numero, position++);
  l.SetSequenceSaisie(0, position);
}

// The tests go from the general to the particular: list enabled, content present, not read-only,
// an edition option on (double click or pencil), column declared editable. The content is asked
// last, once the rest agrees, so its answer can refuse a cell but cannot open one that the options
// close.
bool TListeSelec::EstCelluleEditable(int32_t ACol, int32_t AElement) {
  if (!Enabled() || !FContenu || AOption(TypeOptionListeSelec::cSelecLectureSeule)) return false;
  if (!AOption(TypeOptionListeSelec::cSelecEditableDoubleClic) && !AOption(TypeOptionListeSelec::cSelecEditableCrayon))
    return false;
  if (!ContientColonne(FColonnesEditables, ACol)) return false;
  return !FContenu->EstCelluleEnLectureSeule(this, ACol, AElement);
}

// While the grid has an edition open its current cell is left where it is, so that the open input
// is not moved to another cell. The pending flag is raised in all cases, even for a column not
// shown, and AppliquerCelluleCourante turns it into one repaint.
void TListeSelec::SetCelluleCourante(int32_t ACol, int32_t AElement) {
  if (!FGrille->EditionEnCours) {
    const int32_t col = GetColonneGrille(ACol);
    if (col >= 0) FGrille->SetCourante(col, GetLigneGrille(AElement));
  }
  FMiseAJourGrillePendante = true;
}

// The other half of SetCelluleCourante. The flag is lowered before the repaint is asked for, so a
// second call with nothing new pending does nothing.
void TListeSelec::AppliquerCelluleCourante() {
  if (!FMiseAJourGrillePendante) return;
  FMiseAJourGrillePendante = false;
  FGrille->Invalidate();
}

// Keeps the order of GetElementsAction and drops the elements whose cell in ACol may not be
// edited. The result can be empty.
std::vector<int32_t> TListeSelec::GetElementsEditables(int32_t ACol) {
  std::vector<int32_t> r;
  for (int32_t e : GetElementsAction())
    if (EstCelluleEditable(ACol, e)) r.push_back(e);
  return r;
}

// AElement is a copy here, so an index changed by the content during the edition does not reach
// the caller. AParSouris is passed on as ATerminer: when true, the end of the edition is signalled
// before the return; when false, that is left for later.
bool TListeSelec::EditerCellule(int32_t AElement, int32_t ACol, const TRect& ARect, bool AParSouris) {
  return EditerCelluleElement(AElement, ACol, ARect, AParSouris);
}

// Edits one cell through the content and returns whether it accepted. AElement may come back
// changed. The creation row is refused, since ValiderCreation handles it. The options and the
// content's read-only answer are not looked at here; EstCelluleEditable is the test for those.
// With ATerminer false the edition stays open for the container on return.
bool TListeSelec::EditerCelluleElement(int32_t& AElement, int32_t ACol, const TRect& ARect, bool ATerminer) {
  (void)ARect;
  if (!FContenu || EstLigneCreation(AElement) || !ContientColonne(FColonnesEditables, ACol)) return false;
  bool r = false;
  SignalerEdition(true);
  try {
    FTickDebutEdition = Ticks();
    // Kept because Editer receives AElement by reference and may change it. The container is told
    // about the element as it was numbered before the edition.
    const int32_t ancien = AElement;
    SetCelluleCourante(ACol, AElement);
    r = FContenu->Editer(this, TypeModeEditionSelec::cEditSelecCellule, ACol, AElement);
    if (r) {
      SignalerModification(cModifSelecEdition, ancien);
      // An index that comes back more than one above the old one joins the selected set. From
      // element 4, a return of 6 is added, while 4 or 5 is not. This comes before the refresh so
      // that the refresh already finds it in the set.
      if (AElement > ancien + 1) FSelectionnes.Ajouter(AElement);
      if (Showing()) Actualiser(true);
    }
    AppliquerCelluleCourante();
  } catch (const std::exception& E) {
    r = false;
    // A true answer means the content has dealt with the exception: the method then returns false
    // and goes on to the normal end. Otherwise the end has to be signalled before the rethrow,
    // because the line after the catch is not reached.
    if (!FContenu->TraiterException(0, E)) {
      if (ATerminer) SignalerEdition(false);
      throw;
    }
  }
  if (ATerminer) SignalerEdition(false);
  return r;
}

// Edits the given columns of one element in turn and returns the closing step for EditerElement: 3
// when at least one column was accepted and none refused, 2 otherwise. With columns 1, 2 and 3, if
// 1 is accepted and 2 refused, 3 is not offered and the result is 2, though the modification of 1
// has already been signalled. FContenu must not be null.
int32_t TListeSelec::EditerColonnes(TypeModeEditionSelec AMode, int32_t AElement, const TypeListe<int32_t>& AColonnes) {
  int32_t r = 2;
  for (int32_t i = 0; i < AColonnes.Nombre(); ++i) {
    const int32_t c = AColonnes[i];
    if (GetColonneGrille(c) < 0) continue;
    // The creation row skips these tests. For an existing element the content is asked twice: with
    // -1 in place of the column, which can rule the element out whatever the column, then for the
    // column itself through EstCelluleEditable.
    if (!EstLigneCreation(AElement) &&
        (AOption(TypeOptionListeSelec::cSelecLectureSeule) || FContenu->EstCelluleEnLectureSeule(this, -1, AElement) ||
         !EstCelluleEditable(c, AElement)))
      continue;
    SetCelluleCourante(c, AElement);
    // A fresh copy for each column, so that an index changed by the content in one column does not
    // shift the columns that follow to another element.
    int32_t e = AElement;
    const bool entre = FContenu->Editer(this, AMode, c, e);
    AppliquerCelluleCourante();
    FGrille->Invalidate();
    if (!entre) return 2;
    r = 3;
    SignalerModification(cModifSelecEdition, AElement);
  }
  return r;
}

// The content hears a first step, 0, in which it may refuse, then a closing step, 2 or 3, given by
// EditerColonnes. A refusal at step 0 comes before the start is signalled, so there is nothing to
// close. The closing step receives AElement itself, and the caller sees any change made to it
// there.
bool TListeSelec::EditerElement(int32_t& AElement) {
  int32_t e = AElement;
  if (!FContenu || !FContenu->EditerElement(this, 0, e)) return false;
  SignalerEdition(true);
  // Starting at 2 matters when EditerColonnes raises: the assignment does not take place, and the
  // content hears 2, the step of an edition not carried through, instead of 3.
  int32_t etape = 2;
  bool r = false;
  // The content hears the end of the edition and the container its end even
  // when the edition raises.
  auto finir = [&] {
    r = FContenu->EditerElement(this, etape, AElement);
    if (r && etape == 3) SignalerModification(cModifSelecEdition, e);
    SignalerEdition(false);
  };
  try {
    etape = EditerColonnes(TypeModeEditionSelec::cEditSelecLigne, AElement, FColonnesEditables);
  } catch (...) {
    finir();
    throw;
  }
  finir();
  return r;
}

// Ignored while the grid has a cell open. The elements are listed once, before the first edition,
// and EnchainerEditionsCrayon receives the means to edit one, to ask whether the list is still
// showing and to refresh it.
void TListeSelec::BoutonCrayonClick(TObjet* Sender) {
  (void)Sender;
  if (!FContenu || FGrille->EditionEnCours) return;
  const std::vector<int32_t> elements = GetElementsAction();
  EnchainerEditionsCrayon(
      elements, AvecCheck(), [this](int32_t& e) { return EditerElement(e); }, [this] { return Showing(); },
      [this] { Actualiser(true); });
}

// Runs one column of the creation row and keeps the progress in FEtatValidation between calls.
// With the sequence 3, 5, 8, accepting 3 and then 5 leaves the state at cValidationEnAttente, and
// accepting 8 gives cValidationOk, then the refresh and the creation notice. A refusal gives
// cValidationAbort. Returns true when the column was accepted.
bool TListeSelec::ValiderCreation(int32_t ACol, const TRect& ARect, bool ATerminer) {
  (void)ARect;
  // The grid's own input of the creation row runs this with the row's cell
  // open; only the input of another cell refuses it.
  if (!FContenu || (FGrille->EditionEnCours && !EstLigneCreation(GetElement(FGrille->CelluleEdition.Y)))) return false;
  if (AvecCheck() && !FAvecSelectionLignes) SignalerLignesSelectionnees();
  SignalerEdition(true);
  bool r = false;
  // A waiting state is kept because it means that earlier columns of the same new row were
  // accepted. From another state, an abort included, the row starts again at cValidationDebut.
  if (FEtatValidation != TypeEtatValidation::cValidationEnAttente) FEtatValidation = TypeEtatValidation::cValidationDebut;
  FContenu->SurEtatValidation(this, FEtatValidation);
  if (ContientColonne(FSaisieEnchainee, ACol)) {
    try {
      // The new row has no element index yet, hence -1. What the content writes into e is not
      // used; the refresh below brings the new element in.
      int32_t e = -1;
      // The last column of the sequence completes the row and the others leave it waiting. This
      // compares column numbers, so a column listed twice in the sequence and also last would
      // complete the row at its first passage.
      if (FContenu->Editer(this, TypeModeEditionSelec::cEditSelecNouveau, ACol, e))
        FEtatValidation = FSaisieEnchainee[FSaisieEnchainee.Nombre() - 1] == ACol
                              ? TypeEtatValidation::cValidationOk
                              : TypeEtatValidation::cValidationEnAttente;
      else
        FEtatValidation = TypeEtatValidation::cValidationAbort;
      r = FEtatValidation != TypeEtatValidation::cValidationAbort;
      FContenu->SurEtatValidation(this, FEtatValidation);
      // The content has heard cValidationOk just above, before the refresh. The state then returns
      // to cValidationDebut without a further call: the content hears that one when the next row
      // begins.
      if (FEtatValidation == TypeEtatValidation::cValidationOk) {
        Actualiser(true);
        SignalerModification(cModifSelecCreation, -1);
        FEtatValidation = TypeEtatValidation::cValidationDebut;
      }
    } catch (const std::exception& E) {
      if (!FContenu->TraiterException(2, E)) {
        if (ATerminer) SignalerEdition(false);
        throw;
      }
    }
  } else {
    // A column outside the input sequence cannot create anything. The content hears the abort, the
    // method returns false, and the container has still had a matching start and end.
    FEtatValidation = TypeEtatValidation::cValidationAbort;
    FContenu->SurEtatValidation(this, FEtatValidation);
  }
  if (ATerminer) SignalerEdition(false);
  return r;
}

// Authorisation, confirmation, deletion, then refresh, in that order. Authorisation is asked even
// when there is no element, and a refusal is reported by the content. An empty list that is
// authorised ends without a confirmation. The read-only option is not tested here: the trash
// button and the Delete key test it before calling.
void TListeSelec::SupprimerSelection() {
  if (!FContenu) return;
  try {
    const std::vector<int32_t> elements = GetElementsAction();
    String message;
    if (!FContenu->AutoriserSuppression(this, elements, message)) {
      FContenu->SignalerSuppressionImpossible(this, elements);
    } else if (!elements.empty() && FContenu->ConfirmerSuppression(this, elements)) {
      FContenu->SupprimerElements(this, elements);
      // Several elements may have gone at once, so the notice names no particular one.
      SignalerModification(cModifSelecSuppression, cElementSelecIndetermine);
      // Lines selected in the outer list could now stand for other elements than those the user
      // chose, so the selection is emptied and announced before the refresh.
      if (AvecCheck() && FAvecSelectionLignes && FListeChoix->GetNombreLignesSelectionnees() > 0) {
        FListeChoix->ViderSelection();
        SignalerLignesSelectionnees();
      }
      Actualiser(true);
    }
  } catch (const std::exception& E) {
    // Signalled before the content is given the exception, so that the container hears the end
    // whether the exception is dealt with or raised again.
    SignalerEdition(false);
    if (!FContenu->TraiterException(3, E)) throw;
    return;
  }
  SignalerEdition(false);
}

void TListeSelec::BoutonPoubelleClick(TObjet* Sender) {
  (void)Sender;
  if (!AOption(TypeOptionListeSelec::cSelecLectureSeule)) SupprimerSelection();
}

void TListeSelec::ListeChoixSurSuppression(TObjet* Sender) { BoutonPoubelleClick(Sender); }

bool TListeSelec::ListeChoixSurRequeteSuppression(TObjet* Sender, TListCoord ACellule) {
  (void)Sender;
  (void)ACellule;
  if (!FContenu || AOption(TypeOptionListeSelec::cSelecLectureSeule)) return false;
  // Emptied first so that a message from an earlier refusal does not remain. ListeChoixDragTitle
  // shows what the content writes here when it has no title of its own to give.
  FMessageSuppression.clear();
  return FContenu->AutoriserSuppression(this, GetElementsAction(), FMessageSuppression);
}

bool TListeSelec::ListeChoixSurRequeteCreation(TObjet* Sender, TListCoord ACellule) {
  if (!FContenu || AOption(TypeOptionListeSelec::cSelecLectureSeule)) return false;
  return FContenu->AutoriserCreation(this, Sender, ACellule.X);
}

// Arrives in grid coordinates and is translated for EstCelluleEditable. A column that belongs to
// no content column is not restricted here, hence the true.
bool TListeSelec::ListeChoixSurRequeteModification(TObjet* Sender, TListCoord ACellule) {
  (void)Sender;
  const int32_t c = GetColonneContenu(ACellule.X);
  if (c < 0) return true;
  return EstCelluleEditable(c, GetElement(ACellule.Y));
}

// Closes for the container an edition that was left open with ATerminer false, then brings the
// selection back into view.
void TListeSelec::ListeChoixSurTerminerEdition(TQuorlinListe* Sender) {
  (void)Sender;
  SignalerEdition(false);
  FListeChoix->RendreSelectionVisible();
}

// Delete acts when its option is on and the list is not read-only. F2 does the same as the pencil,
// whose own tests pass over the cells that may not be edited. The content hears the key last,
// after the deletion or the edition has run, and hears Delete and F2 as well.
void TListeSelec::ListeChoixKeyDown(TObjet* Sender, uint16_t& Key, TShiftState Shift) {
  (void)Sender;
  if (Key == VK_DELETE && AOption(TypeOptionListeSelec::cSelecSupprSansInfoFantome) &&
      !AOption(TypeOptionListeSelec::cSelecLectureSeule))
    SupprimerSelection();
  else if (Key == VK_F2 && AOption(TypeOptionListeSelec::cSelecEditableCrayon))
    BoutonCrayonClick(this);
  if (FContenu) FContenu->SurToucheEnfoncee(this, Key, Shift);
}

// Moves the first selected line by one neighbour: a tag of 0 or less goes to the previous element,
// a positive one to the next. The neighbours start as e - 1 and e + 1 and the content may replace
// them. For element 5 with tag -1 and no replacement, the call is Deplacer(5, 4).
void TListeSelec::BoutonFlecheClick(TObjet* Sender, intptr_t ATag) {
  (void)Sender;
  if (!FContenu || GetNombreColonnesVisibles() == 0) return;
  const std::vector<int32_t> lignes = GetElementsLignesSelectionnees();
  if (lignes.empty()) return;
  const int32_t e = lignes.front();
  int32_t precedent = e - 1, suivant = e + 1;
  FContenu->GetVoisins(this, e, precedent, suivant);
  const int32_t destination = ATag <= 0 ? precedent : suivant;
  const int32_t n = FContenu->Deplacer(this, e, destination);
  // n is the element's index after the move, and a negative one leaves the sets and the selection
  // alone. Both sets hold indexes, so they are adjusted before the refresh; otherwise the marks
  // would stay on the old position and pass to the neighbour.
  if (n >= 0) {
    EchangerDansEnsemble(FSelectionnes, e, n);
    EchangerDansEnsemble(FDeselectionnes, e, n);
    SelectionnerLignesSansRequete({n}, true);
  }
  Actualiser(true);
  SignalerModification(cModifSelecDeplacement, cElementSelecIndetermine);
}

// Both buttons start disabled and need exactly one selected line and no search displayed. With 3
// elements, element 2 cannot go down (2 < 2 is false) and element 0 cannot go up. A neighbour set
// to -1 by the content also blocks its direction. The content's permission is asked last, when the
// bounds allow the move.
void TListeSelec::UpdateEtatBoutonsFleches(TObjet* Sender, bool& ABas, bool& AHaut) {
  (void)Sender;
  ABas = AHaut = false;
  if (!FContenu || GetNombreColonnesVisibles() == 0 || !AOption(TypeOptionListeSelec::cSelecAvecBoutonsFleches))
    return;
  const std::vector<int32_t> lignes = GetElementsLignesSelectionnees();
  if (lignes.size() != 1) return;
  const int32_t e = lignes.front();
  int32_t precedent = e - 1, suivant = e + 1;
  FContenu->GetVoisins(this, e, precedent, suivant);
  const bool recherche = FListeChoix->RechercheAffichee();
  ABas = !recherche && e < FNbElements - 1 && suivant != -1 && FContenu->AutoriserDeplacement(this, e, suivant, true);
  AHaut = !recherche && e > 0 && precedent != -1 && FContenu->AutoriserDeplacement(this, e, precedent, true);
}

// The text of an element comes from the content, called for column ACol, so FContenu must not be
// null. ListeChoixSurParseur tests it before coming here.
int32_t TListeSelec::RechercherTexte(const String& ATexte, bool ATriee, int32_t ADepart, int32_t ACol,
                                     const std::function<bool(int32_t)>& AFiltre) {
  return RechercherTexteSelec(
      ATexte, ATriee, ADepart, FNbElements, [&](int32_t e) { return FContenu->GetTexteRecherche(this, ACol, e); },
      AFiltre);
}

// Returns the row of the element found, counted from 1, or a negative value when there is none:
// element 0 gives 1. An empty list or an empty text gives -1 without asking the content.
int32_t TListeSelec::ListeChoixSurParseur(TObjet* Sender, const String& ATexte) {
  (void)Sender;
  if (!FContenu || AOption(TypeOptionListeSelec::cSelecSansParseur) || FNbElements == 0 || ATexte.empty()) return -1;
  int32_t r = FContenu->RechercherElement(this, ATexte);
  // The value -2 is how the content leaves the search to the list. Another negative value is its
  // final answer and is returned unchanged.
  if (r == -2) {
    int32_t c = FColonneRecherche;
    // Without a search column set, the first sort column is taken, then the first visible column,
    // then column 0 when none is visible.
    if (c < 0) c = FColonneTri1 >= 0 ? FColonneTri1 : (GetNombreColonnesVisibles() > 0 ? GetRangsColonnesVisibles()[0] : 0);
    r = RechercherTexte(ATexte, FRechercheTriee, FRechercheDepart, c,
                        [this](int32_t e) { return FContenu->EstElementRecherchable(this, e); });
  }
  if (r < 0) return r;
  if (AvecCheck()) FContenu->SurElementTrouve(this, r);
  return r + 1;
}

} // namespace Quorlin

namespace Quorlin {

// The outer list's edition buttons and events follow the options; bound
// again only when the options changed since the last binding.
void TListeSelec::LierEvenementsEdition() {
  // The separate flag is needed for the first call: the options could equal the initial value of
  // FOptionsEditionLiees, and nothing would then be bound.
  if (FEditionLiee && FOptionsEditionLiees == FOptions) return;
  FEditionLiee = true;
  FOptionsEditionLiees = FOptions;
  using O = TypeOptionListeSelec;
  TQLSkinListe& l = *FListeChoix;
  // These handlers capture this, so they must not be called once the list object is gone. Those
  // set without a condition read the options when they run, where they depend on them.
  l.OnKeyDown = [this](TObjet* S, uint16_t& K, TShiftState Sh) { ListeChoixKeyDown(S, K, Sh); };
  l.SurParseur = [this](TObjet* S, const String& T) { return ListeChoixSurParseur(S, T); };
  l.SurRequeteModification = [this](TObjet* S, TListCoord C) { return ListeChoixSurRequeteModification(S, C); };
  l.SurRequeteCreation = [this](TObjet* S, TListCoord C) { return ListeChoixSurRequeteCreation(S, C); };
  l.SurRequeteSuppression = [this](TObjet* S, TListCoord C) { return ListeChoixSurRequeteSuppression(S, C); };
  l.SurSuppression = [this](TObjet* S) { ListeChoixSurSuppression(S); };
  l.SurTerminerEdition = [this](TQuorlinListe* S) { ListeChoixSurTerminerEdition(S); };
  l.OnDragCreate = [this](TControl* S, TListCoord C, TDragControlQuorlin*& D) { return ListeChoixDragCreate(S, C, D); };
  l.OnDragInfos = [this](TObjet* S, TDragControlQuorlin* D, TDragState E, TListCoord O, TListCoord A) {
    ListeChoixDragInfos(S, D, E, O, A);
  };
  l.OnDropInfos = [this](TObjet* S, TDragControlQuorlin* D, TDropTargetInfo C, TListCoord O, TListCoord A) {
    ListeChoixOnDropInfos(S, D, C, O, A);
  };
  l.OnDragTitle = [this](TObjet* S, int32_t C, int32_t R) { return ListeChoixDragTitle(S, C, R); };
  l.OnHintTitre = [this](TObjet* S, int32_t C, int32_t R) { return ListeChoixHintTitre(S, C, R); };
  l.SurAccederHint = [this](TObjet* S, int32_t C, int32_t R, const String& N, int32_t& L) {
    return ListeChoixSurAccederHint(S, C, R, N, L);
  };
  l.SurForcerHint = [this](TObjet* S, int32_t R, const String& N) { return ListeChoixSurForcerHint(S, R, N); };
  l.OnPreTopLeftChanged = [this](TObjet*, TListCoord, TListCoord) { DebutDefilement(50); };
  l.SurAutoriserTri = [this](TObjet* S, int32_t X, int32_t Y, const String& N, bool& A) {
    ListeChoixSurAutoriserTri(S, X, Y, N, A);
  };
  l.SurTrierColonnes = [this](TObjet* S, const TypeTrisChanges& N) { SurTrierColonnes(S, N); };
  FComboBoxTri->OnChange = [this](TObjet* S) { ComboBoxTriChange(S); };

  // The buttons that depend on an option have their handlers emptied when it is off. This method
  // runs again after a change of options, and the handlers of the earlier binding would otherwise
  // remain.
  const bool fleches = AOption(O::cSelecAvecBoutonsFleches);
  l.SetAvecBouton(TypeBoutonInterne::bFlecheHaut, fleches);
  l.SetAvecBouton(TypeBoutonInterne::bFlecheBas, fleches);
  if (fleches) {
    l.OnBoutonFlecheClick = [this](TObjet* S, intptr_t T) { BoutonFlecheClick(S, T); };
    l.SurUpdateEtatBoutonsFleches = [this](TObjet* S, bool& B, bool& H) { UpdateEtatBoutonsFleches(S, B, H); };
  } else {
    l.OnBoutonFlecheClick = nullptr;
    l.SurUpdateEtatBoutonsFleches = nullptr;
  }
  const bool crayon = AOption(O::cSelecEditableCrayon);
  l.SetAvecBouton(TypeBoutonInterne::bCrayon, crayon);
  l.OnBoutonCrayonClick = crayon ? TNotifyEvent([this](TObjet* S) { BoutonCrayonClick(S); }) : nullptr;
  const bool poubelle = AOption(O::cSelecSupprPoubelle);
  l.SetAvecBouton(TypeBoutonInterne::bPoubelle, poubelle);
  l.OnBoutonPoubelleClick = poubelle ? TNotifyEvent([this](TObjet* S) { BoutonPoubelleClick(S); }) : nullptr;

  if (AOption(O::cSelecAvecColonnesManuelles)) {
    TListOptions options = l.Options();
    // Moving columns is bound if the key button is there at this moment, so SetBoutonCle has to
    // come before this binding. Changing widths does not depend on that button.
    if (l.GetAvecBouton(TypeBoutonInterne::bCle)) {
      l.SurAutoriserDeplacementColonne = [this](TObjet* S, int32_t F, int32_t T) {
        return ListeChoixSurAutoriserDeplacementColonne(S, F, T);
      };
      l.OnColumnMoved = [this](TObjet* S, int32_t F, int32_t T) { SurColonneDeplacee(S, F, T); };
      options.Inclure(TListOption::goColMoving);
    }
    l.SurAutoriserChangerTailleColonne = [this](TObjet* S, int32_t C, bool& A) {
      SurAutoriserChangerTailleColonne(S, C, A);
    };
    l.OnColWidthsChanged = [this](TObjet* S) { SurLargeursColonnesChangees(S); };
    options.Inclure(TListOption::goColSizing);
    // The options were read into a local copy, so the inclusions above take effect with this call.
    l.SetOptions(options);
  }
}

} // namespace Quorlin

// ---------------------------------------------------------------------------
// Moves by drag and drop, the drag's title and the titles' hints

namespace Quorlin {

// The pair (-1, -1) becomes column 0 and the index just past the last element: with 12 elements,
// numbered 0 to 11, it gives (0, 12). Other cells are translated from grid to content numbering.
TListCoord TListeSelec::GetCoordContenu(TListCoord ACellule) const {
  if (ACellule.X == -1 && ACellule.Y == -1) return {0, FNbElements};
  return {GetColonneContenu(ACellule.X), GetElement(ACellule.Y)};
}

// When rows are moved by dragging, the edition is opened for the container as soon as the drag
// starts, and ListeChoixOnDropInfos closes it after the move. In the other case the content
// decides, and without a content there is no drag.
bool TListeSelec::ListeChoixDragCreate(TControl* Sender, TListCoord ACoord, TDragControlQuorlin*& ADrag) {
  (void)Sender;
  (void)ADrag;
  if (AOption(TypeOptionListeSelec::cSelecDropAvecInfoFantome) && AOption(TypeOptionListeSelec::cSelecAvecBoutonsFleches)) {
    SignalerEdition(true);
    return true;
  }
  return FContenu && FContenu->AutoriserDragCreation(this, 0, GetCoordContenu(ACoord));
}

void TListeSelec::ListeChoixDragInfos(TObjet* Sender, TDragControlQuorlin* ADragInfos, TDragState AEtat,
                                      TListCoord AOrigine, TListCoord ADestination) {
  (void)Sender;
  if (!FContenu || !ADragInfos) return;
  const TListCoord o = GetCoordContenu(AOrigine), d = GetCoordContenu(ADestination);
  ADragInfos->SetAcceptDrag(FContenu->AutoriserDeplacement(this, o.Y, d.Y, true));
  if (AOption(TypeOptionListeSelec::cSelecDropAvecInfoFantome) && AOption(TypeOptionListeSelec::cSelecAvecBoutonsFleches)) {
    // Rows moved by dragging: the insertion line below the target when the
    // dragged row comes from above it, above it otherwise.
    ADragInfos->SetLookDragAction(TDragAction::dlaChangerPosition);
    ADragInfos->OverlayLine = AOrigine.Y < ADestination.Y ? TDragControlQuorlin::TDropLinePosition::dlpBottom
                                                          : TDragControlQuorlin::TDropLinePosition::dlpTop;
  }
  // The content comes last, so it can change the acceptance, the look or the insertion line set
  // above. It receives both cells in its own numbering.
  FContenu->SurDragInfos(this, ADragInfos, AEtat, o, d);
}

void TListeSelec::ListeChoixOnDropInfos(TObjet* Sender, TDragControlQuorlin* ADragInfos, TDropTargetInfo ACible,
                                        TListCoord AOrigine, TListCoord ADestination) {
  (void)Sender;
  if (!FContenu) return;
  const TListCoord o = GetCoordContenu(AOrigine), d = GetCoordContenu(ADestination);
  // The permission is asked again at the drop, with the cells of the drop itself. A refusal skips
  // the move, but the content still hears SurDrop.
  if (ACible == TDropTargetInfo::dtiExchangePos && FContenu->AutoriserDeplacement(this, o.Y, d.Y, true)) {
    // As with the arrow buttons, the index returned by the content, and not the target of the
    // drop, is the one the sets and the selection follow.
    const int32_t n = FContenu->Deplacer(this, o.Y, d.Y);
    if (n >= 0) {
      EchangerDansEnsemble(FSelectionnes, o.Y, n);
      EchangerDansEnsemble(FDeselectionnes, o.Y, n);
      SelectionnerLignesSansRequete({n}, true);
    }
    SignalerEdition(false);
    Actualiser(true);
    SignalerModification(cModifSelecDeplacement, cElementSelecIndetermine);
  }
  // Called after a move as well. The cells o and d were computed before it, so their indexes are
  // those from before the elements changed places.
  FContenu->SurDrop(this, ADragInfos, ACible, o, d);
}

// Three sources in order: the content's title, the message kept by the last deletion request, then
// the general label. The result is therefore blank just when that label is.
String TListeSelec::ListeChoixDragTitle(TObjet* Sender, int32_t ACol, int32_t ARow) {
  (void)Sender;
  String r = FContenu ? FContenu->GetTitreDrag(this, GetCoordContenu({ACol, ARow})) : String();
  if (r.empty()) r = FMessageSuppression;
  if (r.empty()) r = Res(QLListeSelec_RS_Selection);
  return r;
}

String TListeSelec::ListeChoixHintTitre(TObjet* Sender, int32_t ACol, int32_t ARow) {
  (void)Sender;
  const int32_t c = GetColonneContenu(ACol);
  if (!FContenu || c < 0) return String();
  // With a creation row the number given to the content is one above what GetElement returns: 3
  // becomes 4.
  const int32_t ligne = GetElement(ARow) + (AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0);
  return FContenu->GetHintTitre(this, c, ligne);
}

} // namespace Quorlin

// ---------------------------------------------------------------------------
// The buttons the screen sets, and the end of scrolling

namespace Quorlin {

// The parameter AOption hides the method of the same name, so an option of the list cannot be
// tested with AOption(...) in this body.
void TListeSelec::SetBoutonCle(const std::function<void(TListeSelec*, TObjet*, intptr_t)>& AAction, const String& ATitre,
                               intptr_t AOption) {
  TQLSkinListe& l = *FListeChoix;
  l.SetAvecBouton(TypeBoutonInterne::bCle, true);
  // Without an action of the screen's the key button opens the column
  // chooser (nothing while the console has none).
  FActionBoutonCle = AAction ? AAction : [](TListeSelec* AListe, TObjet*, intptr_t) { AListe->ChoisirColonnes(); };
  FOptionChoixColonnes = AOption;
  // The action is read from the field at the moment of the click, so a later change of
  // FActionBoutonCle or FOptionChoixColonnes is followed without binding again.
  l.OnBoutonCleClick = [this](TObjet* S) {
    if (FActionBoutonCle) FActionBoutonCle(this, S, FOptionChoixColonnes);
  };
  if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bCle)) b->SetHint(ATitre);
}

// Sets the button's visibility, state and hint without running its action. An empty hint leaves
// the present one in place.
void TListeSelec::SetBoutonDeploiement(bool AVisible, bool AEnfonce, const String& AHint) {
  TQLSkinListe& l = *FListeChoix;
  l.SetAvecBouton(TypeBoutonInterne::bDeploiement, AVisible);
  l.OnBoutonDeploiementClick = [this](TObjet*) {
    // The button is looked up at each click and not captured, since it may no longer be there. Its
    // state at that moment is what the content receives.
    auto* b = FListeChoix->GetBoutonInterne(TypeBoutonInterne::bDeploiement);
    if (FContenu && b) FContenu->SurBoutonDeploiement(this, b->Down());
  };
  if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bDeploiement)) {
    b->SetDownSilencieux(AEnfonce);
    if (!AHint.empty()) b->SetHint(AHint);
  }
}

// The button is pressed or released silently, then its handler is called by hand so that the
// content hears the change. If SetBoutonDeploiement has not bound the handler, the level changes
// alone.
void TListeSelec::SetDeploye(bool ADeploye) {
  FNiveauDeploiement = ADeploye ? 1 : 0;
  TQLSkinListe& l = *FListeChoix;
  if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bDeploiement)) b->SetDownSilencieux(ADeploye);
  if (l.OnBoutonDeploiementClick) l.OnBoutonDeploiementClick(&l);
}

void TListeSelec::SetAvecExport(bool AVisible) { FListeChoix->SetAvecBouton(TypeBoutonInterne::bExport, AVisible); }

// An empty label falls back on the general one. Both are kept in the fields even without a
// creation row, and reach the outer list here when that option is on.
void TListeSelec::SetLibellesCreation(const String& ACourt, const String& ALong) {
  FLibelleCreationCourt = ACourt.empty() ? Res(QLListeSelec_RS_Nouveau) : ACourt;
  FLibelleCreationLong = ALong.empty() ? Res(QLListeSelec_RS_Nouveau) : ALong;
  if (!AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau)) return;
  FListeChoix->LibelleCreationCourt = FLibelleCreationCourt;
  FListeChoix->LibelleCreationLong = FLibelleCreationLong;
  FListeChoix->Invalidate();
}

// Calls made while scrolling is under way return at once, so they neither repeat the update nor
// set the timer again. The lazy controls are updated while the flag is still down. The flag is not
// lowered here.
void TListeSelec::DebutDefilement(uint32_t AIntervalle) {
  if (FDefilementEnCours) return;
  MettreAJourControlesParesseux();
  FDefilementEnCours = true;
  if (FTimerDefilement) {
    FTimerDefilement->SetInterval(AIntervalle);
    FTimerDefilement->SetEnabled(true);
  }
}

} // namespace Quorlin

// ---------------------------------------------------------------------------
// Hints of the cells

namespace Quorlin {

String TListeSelec::ListeChoixSurAccederHint(TObjet* Sender, int32_t ACol, int32_t ARow, const String& ANomColonne,
                                             int32_t& ALargeurSup) {
  (void)Sender;
  (void)ANomColonne;
  ALargeurSup = 0;
  if (!FContenu) return String();
  // ACol and ARow count the data cells from 1.
  const int32_t e = ARow - 1;
  // The check column, when there is one, takes the first place. With it, ACol 1 gives -1 and ACol
  // 2 gives the first visible column, 0; without it, ACol 1 gives 0.
  const int32_t p = ACol - 1 - (AvecColonneCheck() ? 1 : 0);
  bool forcer = false;
  if (p == -1) return FContenu->GetHintForce(this, -1, e, forcer);
  if (p < -1 || p >= GetNombreColonnesVisibles()) return String();
  const int32_t c = GetRangsColonnesVisibles()[p];
  String hint = FContenu->GetHintForce(this, c, e, forcer);
  // A forced hint is returned whatever the width of the cell. The tests below concern the hints
  // that merely repeat a text.
  if (forcer || hint.empty()) return hint;
  auto options = TypeOptionsAffichageCellule::Create(FGrille, e, false);
  if (!FContenu->GetOptionsCellule(this, c, e, options)) return hint;
  // A text that fits its cell needs no hint.
  const int32_t largeur = FGrille->GetColWidth(GetColonneGrille(c));
  if (options.FAfficherEnHtml) return String();
  // The comparison is strict: a text of 79 in a column of 80 gives no hint, while one of exactly
  // 80 still shows it.
  if (FGrille->GetCanvasDessin()->TextWidth(hint) < largeur + ALargeurSup) return String();
  return hint;
}

bool TListeSelec::ListeChoixSurForcerHint(TObjet* Sender, int32_t ARow, const String& ANomColonne) {
  (void)Sender;
  if (!FContenu) return false;
  // The name "Check" stands for the check column, passed as -1 as in ListeChoixSurAccederHint. The
  // text returned by the content is dropped, since its forcing flag alone is wanted here.
  const int32_t c = ANomColonne == u"Check" ? -1 : GetColonneParNom(ANomColonne);
  bool forcer = false;
  FContenu->GetHintForce(this, c, ARow - 1, forcer);
  return forcer;
}

// ---------------------------------------------------------------------------
// The families button and the context menu

void TListeSelec::SetBoutonFamilles(bool AEnfonce, bool AActif, const std::function<void(TListeSelec*, bool)>& AAction) {
  TQLSkinListe& l = *FListeChoix;
  FActionBoutonFamilles = AAction;
  // An empty action removes the button, and the lookup below then has to allow for its absence.
  l.SetAvecBouton(TypeBoutonInterne::bCumulEnListe, bool(AAction));
  l.OnBoutonFamillesClick = [this](TObjet* S) { BoutonFamillesClick(S); };
  if (auto* b = l.GetBoutonInterne(TypeBoutonInterne::bCumulEnListe)) {
    // Enabled first: a change of the enabled state releases the button.
    b->SetEnabled(AActif);
    // The action runs when the requested state differs from the present one. The state is set
    // silently and the click handler called by hand, because BoutonFamillesClick reads Down() as
    // the state already changed.
    if (b->Down() != AEnfonce) {
      b->SetDownSilencieux(AEnfonce);
      BoutonFamillesClick(b);
    }
  }
}

void TListeSelec::SetBoutonFamillesActif(bool AActif) {
  if (auto* b = FListeChoix->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe)) {
    // Saved because the change of the enabled state releases the button. It is put back silently,
    // so the grouping action does not run again.
    const bool enfonce = b->Down();
    b->SetEnabled(AActif);
    b->SetDownSilencieux(enfonce);
  }
}

void TListeSelec::BoutonFamillesClick(TObjet* Sender) {
  (void)Sender;
  auto* b = FListeChoix->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  if (!b) return;
  // An input that does not let go keeps the grouping as it was.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) {
    // The button has already changed state when this runs, so it is turned back: pressed by the
    // click, it is released again and the action is not called.
    b->SetDownSilencieux(!b->Down());
    return;
  }
  // The two calls to the content frame the action, so that it can prepare for the change of order
  // and finish it afterwards.
  if (FContenu) FContenu->AvantChangementTri(this);
  if (FActionBoutonFamilles) FActionBoutonFamilles(this, b->Down());
  if (FContenu) FContenu->ApresChangementTri(this);
}

void TListeSelec::SetMenuContextuel(
    const std::function<void(TQLPopupMenu*, TListeSelec*, const std::vector<int32_t>&)>& AMenuProc) {
  FMenuContextuel = AMenuProc;
  FListeChoix->GetMenuContextuel()->SurApresConstruction = [this](TObjet* S) { OuvrirMenuContextuel(S); };
}

// The elements are read when the menu is built, so the screen's procedure receives the selection
// of that moment and not the one at the time it was set.
void TListeSelec::OuvrirMenuContextuel(TObjet* Sender) {
  (void)Sender;
  if (FMenuContextuel) FMenuContextuel(FListeChoix->GetMenuPopup(), this, GetElementsAction());
}

// ---------------------------------------------------------------------------
// Lazy controls, HTML cells, the pointer

void TListeSelec::RecevoirControleParesseux(TControleParesseuxBase* AControle, uintptr_t AParametre) {
  if (!AControle) return;
  // A control received during scrolling learns of it from the start, before it joins the list of
  // controls to follow.
  AControle->Initialiser(FGrille, AParametre, FDefilementEnCours);
  FControlesParesseux.push_back(AControle);
}

void TListeSelec::SignalerEtatDefilement(TControleParesseuxBase* AControle) {
  if (AControle) AControle->SetEnDefilement(FDefilementEnCours);
}

// AExecuter keeps the value it came with when there is no content, no link or no content column;
// otherwise the content may change it.
void TListeSelec::ListeChoixHtmlBeforeBrowse(TObjet* Sender, int32_t ACol, int32_t ARow, THtmlInLine* ALien,
                                             bool& AExecuter) {
  (void)Sender;
  const int32_t c = GetColonneContenu(ACol);
  if (!FContenu || !ALien || c < 0) return;
  bool cocher = false;
  FContenu->SurHtmlBeforeBrowse(this, c, GetElement(ARow), ALien->URL(), AExecuter, cocher);
}

bool TListeSelec::ListeChoixHtmlNodeMouseUp(TObjet* Sender, int32_t ACol, int32_t ARow,
                                            const std::vector<THtmlBlock*>& ABlocs,
                                            const std::vector<THtmlInLine*>& AInlines) {
  (void)Sender;
  const int32_t c = GetColonneContenu(ACol);
  if (!FContenu || c < 0) return false;
  return FContenu->SurHtmlNodeMouseUp(this, c, GetElement(ARow), FEtatTouches, ABlocs, AInlines);
}

// The filter starts from the grid's cursor and may replace it, and the result is set on the outer
// list. When hors is true, c or e may be -1, so the filter has to test it before using them as
// indexes.
void TListeSelec::ListeChoixMouseMove(TObjet* Sender, TShiftState Shift, int32_t X, int32_t Y) {
  (void)Sender;
  (void)Shift;
  if (!FFiltreSurvolCellule) return;
  int32_t c = -1, e = -1, t = 0;
  const bool dedans = GetCelluleSouris(X, Y, c, e, t);
  const bool hors = !dedans || e < 0 || c < 0;
  TCursor curseur = FGrille->Cursor();
  FFiltreSurvolCellule(this, c, e, hors, curseur);
  FListeChoix->SetCursor(curseur);
}

void TListeSelec::ListeChoixMouseLeave(TObjet* Sender) {
  (void)Sender;
  if (FFiltreQuitteListe) FFiltreQuitteListe(this, this);
}

// The object of the click ends with the release of the button, whichever button it is and wherever
// the pointer stands.
void TListeSelec::ListeChoixMouseUp(TObjet* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  (void)Sender;
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  FObjetClic.reset();
}

} // namespace Quorlin
