/*
 * Moves elements between two lists, an origin kept as a set and a destination kept in order, by
 * buttons, double clicks and drag and drop. The element at index i stands on row i + 1, and
 * selections are read and set by row. In a transfer, Demander splits the elements into accepted
 * and refused ones, TransfertAccorde can still stop the whole, then the accepted ones change side
 * and the selections are rebuilt from elements, since rows have shifted. CalculerEtatBoutons
 * enables the buttons, and drags between the lists rely on that state, so it must follow each
 * change of selection or content.
 */
#include "ui/listframework/QLSkinTransfert.h"

#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The selected rows (from 1), ascending.
TypeEnsemble<uint32_t> LignesSelectionnees(const TQLCustomSkinListe& AListe) {
  // Builds a set of its own, so a caller can change the list's selection while it walks the
  // result.
  TypeEnsemble<uint32_t> lignes;
  for (uint32_t l : AListe.GetSelection()) lignes.Ajouter(l);
  return lignes;
}

using TDragLook = TDragControlQuorlin::TDropLinePosition;

void Refuser(TDragControlQuorlin& ADrag, TDragAction ALook, const String& AHint) {
  // The look still shows which action was refused; dlaAucun stands for no action.
  ADrag.SetLookDragAction(ALook);
  ADrag.SetAcceptDrag(false);
  ADrag.Hint = AHint;
}

} // namespace

TQLSkinTransfert::TQLSkinTransfert(TComponent* AOwner) : THerite(AOwner) {
  SetCaption(String());
  SetBounds(Left(), Top(), 314, 174);
  SetBevelOuter(bvNone);
  FPanneauBoutons = Nouveau<TQLSkinPanel>(this);
  FPanneauBoutons->SetParent(this);
  FPanneauBoutons->SetBevelOuter(bvNone);
  SkinListeOrigine = Nouveau<TQLSkinListe>(this);
  ConstruireListe(SkinListeOrigine, u"SkinListeOrigine", false);
  SkinListeDestination = Nouveau<TQLSkinListe>(this);
  ConstruireListe(SkinListeDestination, u"SkinListeDestination", true);
  FBoutonAjouter = CreerBouton(u">>", &TQLSkinTransfert::TransfererSelectionVersDestination);
  FBoutonRetirer = CreerBouton(u"<<", &TQLSkinTransfert::TransfererSelectionVersOrigine);
  FBoutonTous = CreerBouton(Res(QLSkinTransfert_RS_Tous), &TQLSkinTransfert::TransfererToutVersDestination);
  FBoutonAucun = CreerBouton(Res(QLSkinTransfert_RS_Aucun), &TQLSkinTransfert::TransfererToutVersOrigine);
  SkinListeDestination->SetAvecBouton(TypeBoutonInterne::bFlecheHaut, true);
  SkinListeDestination->SetAvecBouton(TypeBoutonInterne::bFlecheBas, true);
  // The tag of the arrow button is the offset in rows that DeplacerSelection applies.
  SkinListeDestination->OnBoutonFlecheClick = [this](TObjet*, intptr_t ATag) { DeplacerSelection(int32_t(ATag)); };
  SkinListeDestination->SurUpdateEtatBoutonsFleches = [this](TObjet*, bool& ABas, bool& AHaut) {
    EtatBoutonsFleches(ABas, AHaut);
  };
  // These two read both lists and the four buttons, so they come once everything exists.
  CalculerEtatBoutons();
  Disposer();
}

TQLSkinTransfert::~TQLSkinTransfert() {
  // The lists outlive this body (they go with the component's children):
  // nothing they tell may reach the control any more.
  for (TQLSkinListe* l : {SkinListeOrigine, SkinListeDestination}) {
    // A handler added in ConstruireListe or in the constructor that captures this has to be
    // cleared here as well.
    l->SurAccederAuPremier = nullptr;
    l->SurAvancer = nullptr;
    l->SurSauverPointeurs = nullptr;
    l->SurRestaurerPointeurs = nullptr;
    l->SurSuppression = nullptr;
    l->SurSelection = nullptr;
    l->OnDragTitle = nullptr;
    l->OnDragInfos = nullptr;
    l->OnDropInfos = nullptr;
    l->SurForcerHint = nullptr;
    l->SurAccederHint = nullptr;
    l->OnMouseDown = nullptr;
    l->OnMouseUp = nullptr;
    l->OnBoutonFlecheClick = nullptr;
    l->SurUpdateEtatBoutonsFleches = nullptr;
  }
}

// Sets up either side in the same way. ADestination picks the events of the control that the
// relays read, and the direction in which a double click transfers.
void TQLSkinTransfert::ConstruireListe(TQLSkinListe* AListe, const String& ANom, bool ADestination) {
  TQLSkinListe& l = *AListe;
  l.SetParent(this);
  l.SetName(ANom);
  l.SetOrvikOptions({TOrvikOption::AvecMultiSelec, TOrvikOption::AvecDragMulti, TOrvikOption::AvecDragDrop});
  l.SetRowCount(1);
  l.SetShowHint(true);
  l.SetColCount(1);
  l.SetFixedCols(0);
  l.SetFixedRows(1);
  l.LibelleExtraction().SetVisible(false);
  l.LibelleSelection().SetVisible(false);
  l.SetAvecBouton(TypeBoutonInterne::bExport, false);
  l.SetScrollBars(ssVertical);
  l.SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  l.HauteursTitresLibres = true;
  l.AppliquerTailleLignes(0);

  // The relays keep a pointer to the member and read the event at each call, so an event assigned
  // or cleared after construction takes effect. The control replaces the list as sender, and a
  // request with no event set answers false.
  auto relaisRequete = [this](TRequeteEvent TQLSkinTransfert::*AEvent) {
    return [this, AEvent](TObjet*, TListCoord ACellule) { return (this->*AEvent) && (this->*AEvent)(this, ACellule); };
  };
  auto relaisNotification = [this](TNotifyEvent TQLSkinTransfert::*AEvent) {
    return [this, AEvent](TObjet*) {
      if (this->*AEvent) (this->*AEvent)(this);
    };
  };
  using T = TQLSkinTransfert;
  l.SurAccederAuPremier =
      relaisRequete(ADestination ? &T::SurAccederAuPremierDestination : &T::SurAccederAuPremierOrigine);
  l.SurAvancer = relaisRequete(ADestination ? &T::SurAvancerDestination : &T::SurAvancerOrigine);
  l.SurSauverPointeurs = relaisNotification(ADestination ? &T::SurSauverDestination : &T::SurSauverOrigine);
  l.SurRestaurerPointeurs = relaisNotification(ADestination ? &T::SurRestaurerDestination : &T::SurRestaurerOrigine);
  l.SurSuppression = relaisNotification(ADestination ? &T::SurSuppressionDestination : &T::SurSuppressionOrigine);
  // Selecting in one list clears the other, through SelectionChangee.
  l.SurSelection = [this, ADestination](TObjet*) { SelectionChangee(ADestination); };
  // The drag title relays keep the list as sender; the row becomes the
  // element's index.
  l.OnDragTitle = [this, ADestination, AListe](TObjet* Sender, int32_t ACol, int32_t ARow) {
    const TChaineEvent& e = ADestination ? SurInfoDragDestination : SurInfoDragOrigine;
    return e ? e(Sender, ACol, ARow - AListe->FixedRows()) : String();
  };
  l.OnDragInfos = [this, ADestination](TObjet*, TDragControlQuorlin* ADrag, TDragState AEtat, TListCoord AOrigine,
                                       TListCoord ACible) { DragInfos(ADestination, ADrag, AEtat, AOrigine, ACible); };
  l.OnDropInfos = [this, ADestination](TObjet*, TDragControlQuorlin* ADrag, TDropTargetInfo ACible,
                                       TListCoord AOrigine, TListCoord ADest) {
    DropInfos(ADestination, ADrag, ACible, AOrigine, ADest);
  };
  l.SurForcerHint = [](TObjet*, int32_t, const String&) { return true; };
  l.SurAccederHint = [this, ADestination](TObjet*, int32_t, int32_t ALigne, const String&, int32_t&) {
    // A destination with a creation row shows its elements one row lower.
    int32_t i = ALigne - 1;
    if (ADestination && SkinListeDestination->OrvikOptions().Contient(TOrvikOption::AvecCreation)) ++i;
    if (i < 0) return String();
    if (ADestination) return i < FDestination.Nombre() ? HintElement(FDestination[i]) : String();
    return i < FOrigine.Nombre() ? HintElement(FOrigine[i]) : String();
  };
  l.OnMouseDown = [this, ADestination](TObjet*, TMouseButton, TShiftState AShift, int32_t, int32_t) {
    // Set before the transfer starts, because SelectionChangee returns at once while it is true.
    // Otherwise a selection event raised by the transfer would clear the other list, where the
    // moved elements are being selected.
    FDoubleClic = AShift.Contient(ssDouble);
    if (!FDoubleClic) return;
    if (ADestination)
      TransfererSelectionVersOrigine();
    else
      TransfererSelectionVersDestination();
  };
  // The press has already done the transfer; the release clears what the double click left
  // selected in the clicked list.
  l.OnMouseUp = [this, AListe](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
    if (FDoubleClic) AListe->ViderSelection();
  };
}

TQLButton* TQLSkinTransfert::CreerBouton(const String& ACaption, void (TQLSkinTransfert::*AAction)()) {
  TQLButton* b = Nouveau<TQLButton>(this);
  b->SetParent(FPanneauBoutons);
  // The automatic size gives the button the width and height of its caption, which Disposer then
  // measures.
  b->SetAutoSize(true);
  b->SetCaption(ACaption);
  // The button calls the same transfer methods as the double click and the drop, so the events
  // fire alike for the three.
  b->OnClick = [this, AAction](TObjet*) { (this->*AAction)(); };
  return b;
}

// ---------------------------------------------------------------------------
// Layout

void TQLSkinTransfert::Resize() {
  THerite::Resize();
  Disposer();
}

void TQLSkinTransfert::Disposer() {
  // A resize can arrive during construction. FBoutonAucun is the last button the constructor
  // creates, so testing it covers the other three.
  if (!FPanneauBoutons || !SkinListeDestination || !FBoutonAucun) return;
  const TQLButton* boutons[] = {FBoutonAjouter, FBoutonRetirer, FBoutonTous, FBoutonAucun};
  // a is the width of the widest button, given to the four of them, and s the height of the stack
  // with 2 pixels after each button.
  int32_t a = 0, s = 0;
  for (const TQLButton* b : boutons) {
    a = std::max(a, b->Width());
    s += b->Height() + 2;
  }
  const int32_t l = ClientWidth(), h = ClientHeight();
  // Both lists share what the buttons leave. A client width of 315 with buttons of 50 gives 132 to
  // each, and the odd pixel goes to the destination, which gets 133. The lists shrink to 0 when
  // the buttons alone fill the width.
  const int32_t w = std::max(0, (l - a) / 2);
  SkinListeOrigine->SetBounds(0, 0, w, h);
  FPanneauBoutons->SetBounds(w, 0, a, h);
  SkinListeDestination->SetBounds(w + a, 0, w + std::max(0, l - a) % 2, h);
  // Centres the stack of buttons vertically in its panel.
  int32_t y = (FPanneauBoutons->Height() - s) / 2;
  for (const TQLButton* b : boutons) {
    const_cast<TQLButton*>(b)->SetBounds(0, y, a, b->Height());
    y += b->Height() + 2;
  }
  // The column widths depend on the bounds just set.
  AjusterLargeursColonnes(*SkinListeOrigine);
  AjusterLargeursColonnes(*SkinListeDestination);
}

void TQLSkinTransfert::AjusterLargeursColonnes(TQLSkinListe& AListe) {
  AListe.SetScrollBars(ssVertical);
  const int32_t n = AListe.NombreColonnes();
  // Also keeps the division below from dividing by zero.
  if (n <= 0) return;
  const int32_t largeur = std::max(0, AListe.Width() - AListe.GetLargeurHorsColonnes());
  // The columns share the width equally and the last one takes the remainder: 100 pixels for three
  // columns give 33, 33 and 34.
  for (int32_t i = 0; i < n; ++i) AListe.SetColWidths(i, largeur / n + (i == n - 1 ? largeur % n : 0));
}

// ---------------------------------------------------------------------------
// The two sides

TypeEnsemble<uint32_t> TQLSkinTransfert::GetSelectionDestination() {
  return LignesSelectionnees(*SkinListeDestination);
}

void TQLSkinTransfert::DeplacerElementDestination(int32_t ADe, int32_t AVers) {
  const int32_t n = FDestination.Nombre();
  // Both positions are indexes from 0 and are checked before anything changes.
  if (ADe < 0 || ADe >= n || AVers < 0 || AVers >= n) ErreurEtendue();
  std::vector<uint32_t> t = FDestination.VersTableau();
  const uint32_t e = t[size_t(ADe)];
  t.erase(t.begin() + ADe);
  // AVers is the index in the finished order, since the element has already been taken out. Moving
  // index 0 to 2 in A, B, C, D leaves B, C, D, and the insertion gives B, C, A, D.
  t.insert(t.begin() + AVers, e);
  FDestination.AffecterTableau(std::move(t));
}

void TQLSkinTransfert::TrierDestination(const TypeListe<uint32_t>::TypeComparateurTri& AComparateur) {
  if (FDestination.Nombre() < 2) return;
  // Without a comparator the elements are sorted by ascending value. That default compares instead
  // of subtracting, because an unsigned difference does not reliably carry a sign.
  if (AComparateur)
    FDestination.Trier(AComparateur);
  else
    FDestination.Trier([](const uint32_t& A, const uint32_t& B) { return A < B ? -1 : A > B ? 1 : 0; });
}

// Takes the columns away as well, so they have to be added again with AjouterColonne before
// elements can show.
void TQLSkinTransfert::Vider() {
  FOrigine.Vider();
  FDestination.Vider();
  SkinListeOrigine->ViderSelection();
  SkinListeDestination->ViderSelection();
  ViderColonnes();
}

void TQLSkinTransfert::ActualiserNombresLignes() {
  SkinListeOrigine->SetNombreLignes(FOrigine.Nombre(), 2, 0);
  SkinListeDestination->SetNombreLignes(FDestination.Nombre(), 2, 0);
}

void TQLSkinTransfert::Actualiser() {
  // To be called after a change of either side, including changes made with AActualiser false:
  // buttons, row counts and column widths then match the contents again.
  CalculerEtatBoutons();
  ActualiserNombresLignes();
  AjusterLargeursColonnes(*SkinListeOrigine);
  AjusterLargeursColonnes(*SkinListeDestination);
}

bool TQLSkinTransfert::AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) {
  bool ajoute = false;
  if (AVersDestination) {
    // The destination is a list, so a duplicate is looked for before adding; the set on the origin
    // side tells by itself whether the element was new. The other side is not consulted, so it is
    // for the caller to keep an element on one side.
    ajoute = !FDestination.Contient(AElement);
    if (ajoute) FDestination.Ajouter(AElement);
  } else {
    ajoute = FOrigine.Ajouter(AElement);
  }
  // A caller that adds many elements can pass false and call Actualiser once at the end.
  if (ajoute && AActualiser) Actualiser();
  return ajoute;
}

void TQLSkinTransfert::RetirerElement(uint32_t AElement) {
  const bool destination = FDestination.Contient(AElement);
  int32_t position = 0;
  // The destination is looked at first; an element found there is taken from there alone.
  if (destination)
    position = FDestination.IndiceDe(AElement);
  else if (!FOrigine.Rechercher(AElement, position))
    return;  // on neither side: nothing to take out, no selection to move
  TQLSkinListe& l = destination ? *SkinListeDestination : *SkinListeOrigine;
  // The position counts from 0 and the rows from 1.
  const uint32_t p = uint32_t(position + 1);
  // Every selected row below it moves up with its element, whether its own
  // row was selected or not.
  l.DeselectionnerLigne(p);
  // Goes upwards through a copy of the selection, so that a row is freed before the next one moves
  // onto it. If rows 4 and 5 are selected and the element of row 2 goes, 4 becomes 3 and then 5
  // becomes 4; in the other order, the 4 just selected would be cleared again. The row counts are
  // not refreshed here, so the caller follows with Actualiser.
  for (uint32_t r : LignesSelectionnees(l))
    if (r > p) {
      l.DeselectionnerLigne(r);
      l.SelectionnerLigne(r - 1);
    }
  if (destination)
    FDestination.Supprimer(AElement);
  else
    FOrigine.Retirer(AElement);
}

void TQLSkinTransfert::SetOnMoveItem(const TTriEvent& AEvent) {
  FOnMoveItem = AEvent;
  // The arrow buttons need a handler to do the moves, so an empty event takes them away.
  SkinListeDestination->SetAvecBouton(TypeBoutonInterne::bFlecheHaut, bool(AEvent));
  SkinListeDestination->SetAvecBouton(TypeBoutonInterne::bFlecheBas, bool(AEvent));
}

void TQLSkinTransfert::SetLibellesBoutonsTout(const String& ATous, const String& AAucun) {
  FBoutonTous->SetCaption(ATous);
  FBoutonAucun->SetCaption(AAucun);
}

void TQLSkinTransfert::AjouterColonne(bool AVersDestination, TObjet* AColonne) {
  // An object that is not a column description is ignored.
  if (!Est<TAbstractInfoColonne>(AColonne)) return;
  TQLSkinListe* l = AVersDestination ? SkinListeDestination : SkinListeOrigine;
  l->AjouterColonne(static_cast<TAbstractInfoColonne*>(AColonne));
}

void TQLSkinTransfert::ViderColonnes() {
  SkinListeDestination->ViderColonnes();
  SkinListeOrigine->ViderColonnes();
}

void TQLSkinTransfert::GrouperColonnes() {
  for (TQLSkinListe* l : {SkinListeDestination, SkinListeOrigine}) {
    TQuorlinListe& g = *l->Liste();
    // A single column needs no group title above it.
    if (g.Colonnes.Count() <= 1) continue;
    String titre;
    // The group takes the first long title that is not empty: with an empty title, Code and Nom,
    // it is called Code.
    for (TAbstractInfoColonne* c : g.Colonnes)
      if (titre.empty()) titre = c->TitreLong;
    // The names are gathered first, so that the grouping does not work on the column collection
    // while a loop is walking it.
    std::vector<String> noms;
    for (TAbstractInfoColonne* c : g.Colonnes) noms.push_back(c->Nom);
    for (const String& nom : noms) g.AjouterColonneAuGroupe(nom, 1, 0, titre);
  }
}

String TQLSkinTransfert::HintElement(uint32_t AElement) const {
  // Looked up with find, since operator[] would add an empty hint for each element asked about.
  const auto it = FHints.find(AElement);
  return it == FHints.end() ? String() : it->second;
}

// ---------------------------------------------------------------------------
// Transfers

bool TQLSkinTransfert::Passe(uint32_t AElement, TypeRequete ARequete) const {
  // Without an event every element passes. The cast is there because the event takes a sender that
  // is not const, while the question itself changes nothing here.
  return !SurRequetePassage || SurRequetePassage(const_cast<TQLSkinTransfert*>(this), AElement, ARequete);
}

bool TQLSkinTransfert::TransfertAccorde(size_t ADemandes, size_t AAccordes) const {
  // The handler gets the number asked for and the number accepted, so it can stop or confirm a
  // partial transfer, such as 3 elements out of 5. Without a handler the transfer goes ahead.
  return !SurRequeteTransfert ||
         SurRequeteTransfert(const_cast<TQLSkinTransfert*>(this), uint32_t(ADemandes), uint32_t(AAccordes));
}

// Works from elements, not rows, because a transfer changes the row numbers. Elements that are not
// on this side are skipped, and the existing selection is kept.
void TQLSkinTransfert::SelectionnerElementsOrigine(const std::vector<uint32_t>& AElements) {
  for (uint32_t e : AElements) {
    int32_t p = 0;
    if (FOrigine.Rechercher(e, p)) SkinListeOrigine->SelectionnerLigne(uint32_t(p + 1));
  }
}

void TQLSkinTransfert::SelectionnerElementsDestination(const std::vector<uint32_t>& AElements) {
  for (uint32_t e : AElements) {
    // The destination is not sorted by element, so the position is looked up in the list's own
    // order.
    const int32_t p = FDestination.IndiceDe(e);
    if (p >= 0) SkinListeDestination->SelectionnerLigne(uint32_t(p + 1));
  }
}

void TQLSkinTransfert::Demander(const std::vector<uint32_t>& AElements, TypeRequete ARequete,
                                std::vector<uint32_t>& AAcceptes, std::vector<uint32_t>& ARefuses) const {
  // Each element is asked about once, and both results keep the order of AElements.
  for (uint32_t e : AElements) (Passe(e, ARequete) ? AAcceptes : ARefuses).push_back(e);
}

std::vector<uint32_t> TQLSkinTransfert::ElementsDesLignes(bool ADestination) const {
  std::vector<uint32_t> elements;
  const int32_t n = ADestination ? FDestination.Nombre() : FOrigine.Nombre();
  // A selected row outside 1 to n has no element behind it and is left out. The elements come out
  // from the top row down.
  for (uint32_t r : LignesSelectionnees(ADestination ? *SkinListeDestination : *SkinListeOrigine))
    if (r >= 1 && int32_t(r) <= n)
      elements.push_back(ADestination ? FDestination[int32_t(r) - 1] : FOrigine[int32_t(r) - 1]);
  return elements;
}

void TQLSkinTransfert::PasserVersDestination(size_t ADemandes, const std::vector<uint32_t>& AAcceptes,
                                             const std::vector<uint32_t>& ARefuses, bool AViderSelectionDestination) {
  // Asked once, before anything moves; a refusal leaves both sides and their selections as they
  // were.
  const bool accorde = TransfertAccorde(ADemandes, AAcceptes.size());
  if (accorde) {
    if (AViderSelectionDestination) SkinListeDestination->ViderSelection();
    // The accepted elements are appended to the destination in the order of the request.
    for (uint32_t e : AAcceptes) {
      FOrigine.Retirer(e);
      FDestination.Ajouter(e);
    }
    // Both sides are already up to date when the handler runs, but the row counts and the
    // selections are not.
    if (SurPassageVersDestination) SurPassageVersDestination(this, AAcceptes);
    SkinListeOrigine->ViderSelection();
    // The refused elements stay selected, on their new rows: if rows 1 to 3 were selected and only
    // the third element was refused, it ends up selected on row 1.
    SelectionnerElementsOrigine(ARefuses);
  }
  // The rows must exist before they are selected.
  ActualiserNombresLignes();
  // Raised even when the transfer was refused.
  if (OnListeChange) OnListeChange(this);
  if (accorde) SelectionnerElementsDestination(AAcceptes);
  // Comes after the selection, since the buttons depend on it.
  Actualiser();
}

void TQLSkinTransfert::TransfererSelectionVersDestination() {
  std::vector<uint32_t> acceptes, refuses;
  Demander(ElementsDesLignes(false), SelecVersDest, acceptes, refuses);
  // The number asked for counts the selected rows, while the accepted elements come from the rows
  // that hold one.
  PasserVersDestination(size_t(SkinListeOrigine->GetNombreLignesSelectionnees()), acceptes, refuses, true);
}

void TQLSkinTransfert::TransfererSelectionVersOrigine() {
  std::vector<uint32_t> acceptes, refuses;
  Demander(ElementsDesLignes(true), SelecVersOrig, acceptes, refuses);
  const bool accorde =
      TransfertAccorde(size_t(SkinListeDestination->GetNombreLignesSelectionnees()), acceptes.size());
  if (accorde) {
    // Both selections are cleared before the elements move, as their row numbers lose their
    // meaning with the first removal.
    SkinListeOrigine->ViderSelection();
    SkinListeDestination->ViderSelection();
    for (uint32_t e : acceptes) {
      FDestination.Supprimer(e);
      FOrigine.Ajouter(e);
    }
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, acceptes);
    // The refused elements are found again at their new positions in the destination.
    SelectionnerElementsDestination(refuses);
  }
  if (OnListeChange) OnListeChange(this);
  Actualiser();
  // Comes after Actualiser, which creates the rows the accepted elements need in the origin.
  if (accorde) SelectionnerElementsOrigine(acceptes);
  // Actualiser computed the buttons before the selection above was made, so they are computed
  // again.
  CalculerEtatBoutons();
}

void TQLSkinTransfert::TransfererToutVersDestination() {
  if (FOrigine.EstVide()) return;
  // This changes what the user sees selected; the elements asked about are those of the whole side
  // either way.
  if (ToutSelectionnerSurToutTransferer) SkinListeOrigine->SelectionnerTout();
  std::vector<uint32_t> acceptes, refuses;
  Demander(FOrigine.VersTableau(), ToutVersDest, acceptes, refuses);
  // The last argument leaves the destination's selection in place, and the elements that arrive
  // are added to it.
  PasserVersDestination(size_t(FOrigine.Nombre()), acceptes, refuses, false);
}

void TQLSkinTransfert::TransfererToutVersOrigine() {
  // The same condition disables the button in CalculerEtatBoutons; it is tested here too because
  // the method can be called without the button.
  if (SkinListeDestination->RechercheEnCours()) return;
  if (ToutSelectionnerSurToutTransferer) SkinListeDestination->SelectionnerTout();
  std::vector<uint32_t> acceptes, refuses;
  // VersTableau gives a separate array, so the removals below do not disturb the elements being
  // walked.
  Demander(FDestination.VersTableau(), ToutVersOrig, acceptes, refuses);
  if (TransfertAccorde(size_t(FDestination.Nombre()), acceptes.size())) {
    for (uint32_t e : acceptes) {
      FDestination.Supprimer(e);
      FOrigine.Ajouter(e);
    }
    // The origin needs its new rows before they can be selected.
    ActualiserNombresLignes();
    SelectionnerElementsOrigine(acceptes);
    if (SurPassageVersOrigine) SurPassageVersOrigine(this, acceptes);
    SkinListeDestination->ViderSelection();
    // What was refused is what remains, so it is left selected in the destination.
    SelectionnerElementsDestination(refuses);
  }
  Actualiser();
  if (OnListeChange) OnListeChange(this);
}

// ---------------------------------------------------------------------------
// Button states and moves

bool TQLSkinTransfert::UneLignePasse(TQLSkinListe& AListe, const TypeEnsemble<uint32_t>& ALignes,
                                     TypeRequete ARequete) const {
  const bool destination = &AListe == SkinListeDestination;
  const int32_t n = destination ? FDestination.Nombre() : FOrigine.Nombre();
  for (uint32_t r : ALignes) {
    // The rows come in ascending order, so once one lies past the last element, the following ones
    // do too and the search can end.
    if (r < 1 || int32_t(r) > n) return false;
    // One element that may pass is enough to enable a button, since a transfer simply leaves the
    // refused ones behind.
    if (Passe(destination ? FDestination[int32_t(r) - 1] : FOrigine[int32_t(r) - 1], ARequete)) return true;
  }
  return false;
}

bool TQLSkinTransfert::UnElementPasse(bool ADestination, TypeRequete ARequete) const {
  const std::vector<uint32_t> elements = ADestination ? FDestination.VersTableau() : FOrigine.VersTableau();
  // Stops at the first element accepted, so the event may not be raised for the others.
  return std::any_of(elements.begin(), elements.end(), [&](uint32_t e) { return Passe(e, ARequete); });
}

void TQLSkinTransfert::CalculerEtatBoutons() {
  const TypeEnsemble<uint32_t> origine = LignesSelectionnees(*SkinListeOrigine);
  const TypeEnsemble<uint32_t> destination = LignesSelectionnees(*SkinListeDestination);
  // With an event set, a button is enabled if at least one element would pass; without it, having
  // something to move is enough. The first two buttons look at the selected rows, the last two at
  // the whole side.
  FBoutonAjouter->SetEnabled(SurRequetePassage ? UneLignePasse(*SkinListeOrigine, origine, SelecVersDest)
                                               : !origine.EstVide());
  FBoutonRetirer->SetEnabled(SurRequetePassage ? UneLignePasse(*SkinListeDestination, destination, SelecVersOrig)
                                               : !destination.EstVide());
  FBoutonTous->SetEnabled(SurRequetePassage ? UnElementPasse(false, ToutVersDest) : !FOrigine.EstVide());
  // Disabled during a search in the destination, when TransfererToutVersOrigine would return at
  // once.
  FBoutonAucun->SetEnabled(!SkinListeDestination->RechercheEnCours() &&
                           (SurRequetePassage ? UnElementPasse(true, ToutVersOrig) : !FDestination.EstVide()));
}

void TQLSkinTransfert::EtatBoutonsFleches(bool& ABas, bool& AHaut) {
  const TypeEnsemble<uint32_t> lignes = LignesSelectionnees(*SkinListeDestination);
  // Going up needs a topmost selected row other than 1, going down a lowest one above the last
  // element. The test for an empty set comes first, since there would be no row to read.
  AHaut = !lignes.EstVide() && lignes[0] != 1;
  ABas = !lignes.EstVide() && int32_t(lignes[-1]) < FDestination.Nombre();
  // The events can only withdraw a permission: they are not asked when the move is already
  // impossible.
  if (AHaut && SurAutoriserBoutonHaut) AHaut = SurAutoriserBoutonHaut(this);
  if (ABas && SurAutoriserBoutonBas) ABas = SurAutoriserBoutonBas(this);
}

void TQLSkinTransfert::DeplacerSelection(int32_t ADecalage) {
  // Moves the selected rows together by ADecalage, negative for upwards.
  std::vector<uint32_t> lignes = LignesSelectionnees(*SkinListeDestination).VersTableau();
  const int32_t n = FDestination.Nombre();
  // One row that would leave the list cancels the whole move before anything has changed, so a
  // block keeps its shape at the edges.
  for (uint32_t r : lignes)
    if (int32_t(r) < 1 || int32_t(r) > n || int32_t(r) + ADecalage < 1 || int32_t(r) + ADecalage > n) return;
  SkinListeDestination->ViderSelection();
  // Downwards, the lowest row goes first, so that a row does not land on one still waiting to
  // move. For rows 2 and 3 moved by 1, row 3 is handled against row 4, then row 2 against row 3.
  if (ADecalage > 0) std::reverse(lignes.begin(), lignes.end());
  // The handler is given the element and the one at the target row. FDestination is read again for
  // each row, so a change the handler makes there counts for the next one.
  if (FOnMoveItem)
    for (uint32_t r : lignes)
      FOnMoveItem(this, FDestination[int32_t(r) - 1], FDestination[int32_t(r) + ADecalage - 1]);
  // The selection follows the rows by the same offset.
  for (uint32_t r : lignes) SkinListeDestination->SelectionnerLigne(uint32_t(int32_t(r) + ADecalage));
  Actualiser();
  if (OnListeChange) OnListeChange(this);
}

void TQLSkinTransfert::SelectionChangee(bool ADestination) {
  // During a double click the transfer sets the selections itself.
  if (FDoubleClic) return;
  TQLSkinListe* autre = ADestination ? SkinListeOrigine : SkinListeDestination;
  // A selection lives on one side at a time, so that the add and remove buttons do not both apply.
  autre->ViderSelection();
  // Computed before the event, so its handler finds the buttons up to date.
  CalculerEtatBoutons();
  const TNotifyEvent& e = ADestination ? SurSelectionDestination : SurSelectionOrigine;
  if (e) e(this);
  autre->Repaint();
}

// ---------------------------------------------------------------------------
// Drag and drop

void TQLSkinTransfert::DragInfos(bool ADestination, TDragControlQuorlin* ADrag, TDragState AEtat,
                                 TListCoord AOrigine, TListCoord ACible) {
  if (!ADrag) return;
  TDragControlQuorlin& d = *ADrag;
  // The list the drag started from, which tells a transfer from a reordering.
  TQLCustomSkinListe* source = TQLCustomSkinListe::ListeDe(d.Control());
  auto entreListes = [&](bool AAccepte, const String& AOui, const String& ANon) {
    d.SetLookDragAction(TDragAction::dlaDeplacement);
    d.SetAcceptDrag(AAccepte);
    d.Hint = AAccepte ? AOui : ANon;
  };
  if (!ADestination) {
    // A drag between the lists is accepted exactly when the matching button is enabled, so both
    // ways obey the same rules.
    if (source == SkinListeDestination)
      entreListes(FBoutonRetirer->Enabled(), Res(QLSkinTransfert_RS_RetirerSelection),
                  Res(QLSkinTransfert_RS_ImpossibleRetirerSelection));
    else
      Refuser(d, TDragAction::dlaAucun, String());
    // The origin takes elements from the destination but cannot be reordered, being a set.
    return;
  }
  if (source == SkinListeOrigine) {
    entreListes(FBoutonAjouter->Enabled(), Res(QLSkinTransfert_RS_AjouterSelection),
                Res(QLSkinTransfert_RS_ImpossibleAjouterSelection));
    return;
  }
  // A reordering of the destination.
  if (AEtat == dsDragLeave) return;
  d.SetLookDragAction(TDragAction::dlaChangerPosition);
  const int32_t fixes = SkinListeDestination->FixedRows();
  // From here on o and t are element indexes: with one title row, grid row 3 is index 2.
  const int32_t o = AOrigine.Y - fixes, t = ACible.Y - fixes;
  // A row of -1 is no cell at all, and a row past the last element has nothing to trade places
  // with.
  if (AOrigine.Y == -1 || ACible.Y == -1 || o >= FDestination.Nombre() || t >= FDestination.Nombre()) {
    Refuser(d, TDragAction::dlaAucun, String());
    return;
  }
  // Asked with the same index twice, this finds out whether the row may move at all, so that a
  // fixed row gets its own hint before the target is considered.
  if (OnAcceptMove && !OnAcceptMove(this, o, o)) {
    Refuser(d, TDragAction::dlaChangerPosition, Res(QLSkinTransfert_RS_LigneFixe));
    return;
  }
  if (OnAcceptMove && !OnAcceptMove(this, o, t)) {
    // The hint depends on whether one row or several are being dragged.
    Refuser(d, TDragAction::dlaChangerPosition,
            Res(SkinListeDestination->GetNombreLignesSelectionnees() == 1 ? QLSkinTransfert_RS_DepotMonoRefuse
                                                                          : QLSkinTransfert_RS_DepotMultiRefuse));
    return;
  }
  d.SetAcceptDrag(true);
  // The line shows the side on which the element will land: above the target when going up, below
  // it when going down.
  d.OverlayLine = t < o ? TDragLook::dlpTop : TDragLook::dlpBottom;
  d.HintParDefaut();
}

void TQLSkinTransfert::DropInfos(bool ADestination, TDragControlQuorlin*, TDropTargetInfo ACible, TListCoord AOrigine,
                                 TListCoord ADestinationCellule) {
  if (!ADestination) {
    // The origin's handler deals with both directions: a drop it receives brings elements back,
    // and a drop of its own rows elsewhere sends them over. The buttons are tested again here, as
    // in DragInfos.
    if (ACible == TDropTargetInfo::dtiReceiveDrop && FBoutonRetirer->Enabled()) TransfererSelectionVersOrigine();
    else if (ACible == TDropTargetInfo::dtiOuterDrop && FBoutonAjouter->Enabled())
      TransfererSelectionVersDestination();
    return;
  }
  // The destination's handler takes care of reordering alone. Row 0 is the title and cannot be a
  // target, and a drop on the starting row changes nothing. Dragging row 5 onto row 3 moves the
  // selection by -2.
  if (ACible == TDropTargetInfo::dtiExchangePos && ADestinationCellule.Y > 0 && ADestinationCellule.Y != AOrigine.Y)
    DeplacerSelection(ADestinationCellule.Y - AOrigine.Y);
}

} // namespace Quorlin
