// What the inner grid of a skinned list asks of the outer list that owns
// it: the fixed rows at the bottom and columns at the right it lays out
// beside its own cells, the rows its search hides, the state of its bars
// and internal buttons, the requests it answers and the events it fires.
// The outer list creates its grid with itself (TQuorlinListe::CreateListe)
// and outlives it.  Every operation has a neutral answer here, so that an
// owner overrides only what it has: a grid made without one behaves as if
// its owner had nothing to say.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Chaine.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TAbstractInfoColonne;
class TCanvas;
class TQuorlinListe;
class TWinControl;
struct IActionCmd;
class TDrawControl;
class THtmlBlock;
class THtmlInLine;
enum TypeToucheDeValidation : uint8_t;

// What an export does with the text its OnIndexationLigne gives a cell:
// adds it before the cell's own, puts it in the cell's place, or ends the
// line with it.
QL_ENUMERATION(TypeIndexation, idxAjouter, idxRemplacerCellule, idxRemplacerLigne)

// A fixed column at the right of the list; without a description it takes
// no room.
struct TypeFixedRightCol {
  int32_t ColWidth = 0;
  TAbstractInfoColonne* InfoColonne = nullptr;  // not owned
};

// A fixed row at the bottom of the list (totals).
struct TypeFixedBottomRow {
  int32_t RowHeight = 0;
};

class IListeExterne {
public:
  virtual ~IListeExterne() = default;

  // --- What it is ---------------------------------------------------------------
  // The outer list's own control; nil for an owner without one.
  virtual TWinControl* ControleListe() { return nullptr; }
  virtual TQuorlinListe* GrilleListe() { return nullptr; }

  // --- Fixed areas it holds -----------------------------------------------------
  virtual int32_t NombreColonnesFixesDroite() { return 0; }
  virtual TypeFixedRightCol ColonneFixeDroite(int32_t) { return {}; }
  virtual int32_t NombreLignesFixesBas() { return 0; }
  virtual TypeFixedBottomRow LigneFixeBas(int32_t) { return {}; }

  // --- Its search ---------------------------------------------------------------
  // The search panel is shown.
  virtual bool RechercheAffichee() { return false; }
  // A grid row the search hides (asked only while the panel is shown).
  virtual bool LigneMasqueeParRecherche(int32_t) { return false; }
  // Changes whenever the set of hidden rows or the panel's state changes:
  // the grid keeps row positions until it does.
  virtual uint32_t GenerationRecherche() { return 0; }
  // Closes the panel; the search's selection is put back on request.
  virtual void FermerRecherche(bool) {}

  // --- Its titles, sorting and levels -------------------------------------------
  // The screen sizes the title rows itself.
  virtual bool HauteursTitresLibres() { return false; }
  virtual int32_t NombreTris() { return 0; }
  virtual void ReappliquerCurseursTri() {}
  virtual void ReconstruireMenuTri() {}
  // The alternate-row state (an ordinal of TOrvikDrawState; anything else:
  // none).
  virtual uint8_t EtatAlterne() { return 0xFF; }

  // --- Its bars and buttons -----------------------------------------------------
  virtual bool BarreVerticaleVisible() { return false; }
  // The vertical bar shows its scroll area (not only its buttons).
  virtual bool BarreVerticaleDefilante() { return false; }
  virtual bool AvecExportMultiListes() { return false; }
  // An internal button by name ("ZoomPlus", "ZoomMoins"); nil when none.
  virtual IActionCmd* BoutonInterne(const String&) { return nullptr; }
  virtual void RealignerApresZoom() {}

  // --- Its modes -----------------------------------------------------------------
  virtual bool ModeTableur() { return false; }
  virtual bool ModeSelectionRectangulaire() { return false; }
  virtual bool EspionStructureActif() { return false; }
  // The structure spy receives the selected cells' descriptions (ARow -1:
  // the whole list), then refreshes its window.
  virtual void EnvoyerInfosCellsEspion(const std::vector<TypeInfosCell>&, int32_t) {}
  virtual void RafraichirEspion() {}
  virtual bool ImpressionOuExportEnCours() { return false; }

  // --- Requests (unassigned events answer as here) --------------------------------
  virtual bool SurCreation() { return false; }
  virtual void SurModification() {}
  // Then the list updates its arrow buttons.
  virtual void SurSuppression() {}
  virtual bool SurRequeteSelection(TListCoord) { return true; }
  virtual TypeCellSelectKind SelectKind(TListCoord) { return TypeCellSelectKind::ctkCell; }
  // AAccepte comes in with the grid's default.
  virtual void SurAutoriserChangerTailleColonne(int32_t, bool&) {}
  virtual void DebutMiseAJour() {}
  virtual void FinMiseAJour() {}

  // --- Keyboard, mouse and cell input (unassigned events answer as here) ---------
  virtual bool SurRequeteModification(TListCoord) { return true; }
  virtual bool SurRequeteCreation(TListCoord) { return true; }
  virtual bool SurRequeteSuppression(TListCoord) { return true; }
  virtual bool SurRequeteDeplacement(TListCoord) { return true; }
  // A block of cells or a range of rows was selected.
  virtual void SurRequeteSelectionBloc() {}
  // It repaints the grid, then fires SurAfficherInfos.
  virtual void AfficherInfosSelection() {}
  // Its SurParseur: the grid row the typed text designates, -1 for none;
  // AAvecParseur False when it has no parser.
  virtual int32_t LigneParseur(const String&, bool& AAvecParseur) {
    AAvecParseur = false;
    return -1;
  }
  // The type-ahead among the sorted column is forbidden.
  virtual bool TypeAheadInterdit() { return false; }
  // Its mouse events for the grid (client coordinates of the grid).
  virtual void AvantAppuiSouris(TMouseButton, TShiftState, int32_t, int32_t) {}
  virtual void AppuiSouris(TMouseButton, TShiftState, int32_t, int32_t) {}
  virtual void DeplacementSouris(TShiftState, int32_t, int32_t) {}
  virtual void RelacheSouris(TMouseButton, TShiftState, int32_t, int32_t) {}
  virtual void EntreeSouris() {}
  virtual void SortieSouris() {}
  virtual void ClicGrille() {}
  virtual void DoubleClicGrille() {}
  // The column highlights and the statistics follow a selection change.
  virtual void ReinitialiserSurlignages() {}
  // Its hover tracking forgets the hovered cell.
  virtual void ReinitialiserSurvol() {}
  // A column may be moved from ACol to ADest with the mouse.
  virtual bool DeplacementColonneAutorise(int32_t /*ACol*/, int32_t /*ADest*/) { return true; }
  // Closes the in-place input it has open.
  virtual void FermerSaisies() {}
  // Its OnEditCustomRect: the rectangle a cell is edited in.
  virtual void RectEditionPersonnalise(int32_t, int32_t, TRect&) {}
  // Its SurContinuerEdition: where the input goes after an editor ended
  // with this key (ADecalage comes in as (0, 0)).
  virtual void ContinuerEdition(TListCoord, TypeToucheDeValidation, TListCoord& /*ADecalage*/) {}
  // The input chain ended (SurTerminerEdition).
  virtual void TerminerEdition() {}
  // After a pass over the creation row: another row is typed in.
  virtual bool TerminerCreation() { return false; }
  // Its OnBoutonCumulClick, when it has one: a button of a total row was
  // clicked (the square it is drawn in).
  virtual bool AvecClicBoutonCumul() { return false; }
  virtual void BoutonCumulClique(uint32_t /*ANumero*/, TypeBoutonCumul, const TRect&) {}
  // Its OnHtmlBeforeBrowse: a link of an HTML cell is about to open
  // (AContinuer comes in True).
  virtual void AvantNavigationHtml(int32_t, int32_t, THtmlInLine*, bool& /*AContinuer*/) {}
  // Its OnHtmlNodeMouseMove (ARelache False) or OnHtmlNodeMouseUp: the HTML
  // contents under the pointer in a cell; False when it has no handler.
  virtual bool NoeudHtmlSouris(bool /*ARelache*/, int32_t, int32_t, TAbstractInfoColonne*,
                               const std::vector<THtmlBlock*>&, const std::vector<THtmlInLine*>&) {
    return false;
  }
  // A widget drawn in a cell was clicked (OnDrawControlClick).
  virtual void ControleDessineClique(TDrawControl*, uint32_t, TAbstractInfoColonne*) {}

  // --- Its part in the painting -----------------------------------------------------
  // Every paint of the cells ends with its counters refreshed; then it
  // draws its own parts over the grid's picture.
  virtual void AfficherInfos() {}
  virtual void DessinerApresGrille(TCanvas&) {}
  // Its OnDrawCell, after each cell (the rectangle may be changed).
  virtual void DessinerCellule(int32_t, int32_t, TRect&, TListOrvikDrawState) {}
  // The record walk while the data rows are drawn: saved, the first row,
  // each following row, restored (each only when it has the event).
  virtual void SauverPointeurs() {}
  virtual void AccederAuPremier(TListCoord) {}
  virtual void Avancer(TListCoord) {}
  virtual void RestaurerPointeurs() {}
  // The text of its smart search while one runs, else empty.
  virtual String TexteRechercheIntelligente() { return String(); }
  // The column number (from 1) of its sort cursor AIndice, 0 for none; its
  // mark drawn in a title cell.
  virtual int32_t ColonneCurseurTri(int32_t) { return 0; }
  virtual void DessinerMarqueTri(int32_t, TCanvas&, const TRect&) {}
  // The check column's line drawn one pixel further left.
  virtual bool LigneCocheDecalee() { return false; }
  // How many leading columns the title cell of each fixed bottom row spans
  // (0: none); how many bottom rows carry a footer for a fixed right column.
  virtual int32_t ColonnesTitreLignesBas() { return 0; }
  virtual int32_t LignesPiedColonneDroite(int32_t) { return 0; }
  // A cell it never shows as selected.
  virtual bool CelluleJamaisSelectionnee(TListCoord) { return false; }
  // A total row drawn as a line shows selected over its whole width.
  virtual bool SelectionLigneEntiere() { return false; }
  // The captions of the creation row.
  virtual String LibelleCreationLong() { return String(); }
  virtual String LibelleCreationCourt() { return String(); }

  // --- What the grid tells it -------------------------------------------------------
  // After a scroll: its bars follow, then its OnTopLeftChanged.
  virtual void TopLeftChange() {}
  virtual void AvantTopLeftChange(TListCoord, TListCoord) {}
  virtual void NombreLignesVaChanger() {}
  // Arrows and bars follow, then its OnRowCountChanged.
  virtual void NombreLignesChange() {}
  // It lays itself out again, then fires OnRowHeightsChanged.
  virtual void HauteursLignesChangees() {}
  virtual void TailleColonneChangee(int32_t) {}
  // Its horizontal bar follows, then its OnColWidthsChanged.
  virtual void LargeursColonnesChangees() {}
  // Old columns, old rows, new columns, new rows.
  virtual void DimensionsChangees(int32_t, int32_t, int32_t, int32_t) {}
  // What it shows from the rows (counters) is out of date.
  virtual void ActualiserDepuisLignes() {}
  // It refreshes itself, then fires OnColumnMoved / OnRowMoved.
  virtual void ColonneDeplacee(int32_t, int32_t) {}
  virtual void LigneDeplacee(int32_t, int32_t) {}
  virtual void SelectionChangee() {}
  // The bound table changed (its kind of change, cModificationAjout...).
  virtual void Rafraichir(uint8_t) {}
  virtual void FermerFenetreTableur() {}
  // A capture of what cells draw begins, ends, draws this cell.
  virtual void DebutCapture() {}
  virtual void FinCapture() {}
  virtual void CelluleCapturee(TListCoord) {}
  // The text its export event gives a cell (1-based column, data row).
  virtual bool TexteExportCellule(int32_t, int32_t, String&) { return false; }
  // The pointer left the grid while the grid followed it.
  virtual void SourisQuitteGrille(TPoint) {}

  // --- Measuring columns -----------------------------------------------------------------
  // OnCalcColWidth: the width a column's content needs (AColWidth comes in
  // as 0), or a refusal.
  virtual void CalcColWidth(int32_t /*ACol*/, int32_t& /*AColWidth*/, bool& /*AAccept*/) {}
  // The outer list's width that is not its columns' (borders, lines,
  // vertical bar, fixed right columns).
  virtual int32_t LargeurHorsColonnes() { return 0; }
  // The grid column (from 1; 0 none) the fixed bottom rows' cells start
  // at.
  virtual int32_t ColonneFixeTotal() { return 0; }

  // --- Sorting from a title click ------------------------------------------------------
  // AAccept comes in True.
  virtual void SurAutoriserTri(int32_t /*AX*/, int32_t /*AY*/, const String& /*ANomColonne*/, bool& /*AAccept*/) {}
  // The column (by number) the sort menu acts on.
  virtual void SetColonneMenuTri(int32_t) {}
  // Sort cursor 1 or 2's direction (1 ascending, -1 descending); its
  // column is ColonneCurseurTri.
  virtual int32_t SensCurseurTri(int32_t) { return 1; }
  virtual void TrierColonne(int32_t /*ANumero*/, int32_t /*ASens*/) {}
  // Both cursors forget that the sort menu swapped their columns.
  virtual void EffacerInversionsTri() {}
  // At a screen point.
  virtual void OuvrirMenuTri(TPoint) {}

  // --- Its popup menu, notice and layout ---------------------------------------------------
  // Its popup menu is detached while a column's edit procedure runs, then
  // attached again.
  virtual void DetacherMenuContextuel() {}
  virtual void RattacherMenuContextuel() {}
  // Hides its notice when one shows.
  virtual void MasquerNotice() {}
  // Arranges its pieces again (ArrangerControles).
  virtual void ArrangerControles() {}

  // --- Drag and drop of rows ---------------------------------------------------------------
  // A drag moves over the grid: its OnDragInfos fills the drag object.
  virtual void GlisserAuDessus(TDragControlQuorlin& /*ADrag*/, TDragState /*AState*/, TListCoord /*AOrigine*/,
                               TListCoord /*ADestination*/) {}
  // A drag of rows starts from AOrigine: its OnDragCreate may change the
  // drag object; False stops the drag.
  virtual bool CreerGlisser(TListCoord /*AOrigine*/, TDragControlQuorlin*& /*ADrag*/) { return true; }
  // The drag over, dropped on or ended on one of its controls (ASur),
  // AAutre the other party, APoint in ASur's coordinates: its OnDragOver,
  // OnDragDrop and OnEndDrag, as if the list itself were concerned.
  virtual void RelaisDragOver(TControl* /*ASur*/, TObjet* /*AAutre*/, TPoint /*APoint*/, TDragState /*AState*/,
                              bool& /*AAccept*/) {}
  virtual void RelaisDragDrop(TControl* /*ASur*/, TObjet* /*AAutre*/, TPoint /*APoint*/) {}
  virtual void RelaisEndDrag(TControl* /*ASur*/, TObjet* /*AAutre*/, TPoint /*APoint*/) {}
  // Rows dropped: its OnDropInfos.
  virtual void DeposerLignes(TDragControlQuorlin& /*ADrag*/, TDropTargetInfo /*AMode*/, TListCoord /*AOrigine*/,
                             TListCoord /*ADestination*/) {}

  // --- Its keys and the kind of selection of a cell -----------------------------------------
  // A key pressed in the grid: the screen's OnKeyDown first, then what the
  // list does with the key the handler left (Escape closes its search).
  virtual void TraiterToucheEnfoncee(uint16_t& /*AKey*/, TShiftState /*AShift*/) {}
  // A key pressed with Ctrl: copy, search, zoom.
  virtual void TraiterRaccourci(uint16_t& /*AKey*/, TShiftState /*AShift*/) {}
  // Before a click or a key moves the selection to a cell: goCellSelect
  // follows what the list says of that cell.
  virtual void AdapterTypeSelection(TListCoord) {}

  // --- The progress of its long operations (outer list) ----------------------------------
  // An operation begins; how far it has gone (shown once it has run half a
  // second); it is over.
  virtual void DebutProgression() {}
  virtual void AfficherProgression(double /*AMin*/, double /*AMax*/, double /*APosition*/) {}
  virtual void MasquerProgression() {}

  // --- Total rows, notices and exports ---------------------------------------------------
  // A total row (ANumero, 0 for all of them) was deployed or folded: its
  // rows are shown again, then its SurDeploiement.
  virtual void Deploiement(bool /*ADeployer*/, uint32_t /*ANumero*/) {}
  // A transient notice over the list, closing after ADureeMs.
  virtual void AfficherNotice(const String& /*AMessage*/, uint32_t /*ADureeMs*/) {}
  // Its OnIndexationLigne, for every cell an export reads (ARow from 0 at
  // the first data row).
  virtual void IndexationLigne(int32_t /*ACol*/, int32_t /*ARow*/, TypeIndexation& /*AType*/, String& /*ATexte*/) {}

  // --- Hints and hover (its cell and title hints, its total rows' buttons) ---------------
  // Fills AInfo.HintStr with the hint of the cell under AInfo.CursorPos
  // (grid client coordinates); left empty: no hint.
  virtual void RenseignerHint(THintInfo& /*AInfo*/) {}
  // Its OnBoutonCumulHint: False when it has none.
  virtual bool HintBoutonCumul(uint32_t /*ANumero*/, TypeBoutonCumul, String& /*AHint*/) { return false; }
  // Its OnSelectKind and OnSelectCustomRect for the hover highlight (an
  // empty rectangle: no highlight).
  virtual TypeCellSelectKind SelectKindSurvol(TListCoord ACellule) { return SelectKind(ACellule); }
  // Its OnSelectCustomRect at a stage of the highlight (an empty rectangle:
  // no highlight).
  virtual void RectSelectionPersonnalise(TListCoord, TypeCellSelectKind, TypeSelectRectDrawing, TRect&) {}

  // --- Spreadsheet mode and statistics ----------------------------------------------------
  // The descriptions of the selected cells for its statistics.
  virtual void StatistiquesCellules(const std::vector<TypeInfosCell>& /*ACellules*/) {}
};

} // namespace Quorlin
