// The grid and the mouse: presses, moves and releases over cells, sizing
// and moving columns and rows, selection by click and by dragging, clicks
// on total rows and on links, the title click that sorts.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "common/foundation/UtilitairesHote.h"
#include "platform/boucle/Boucle.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>
#include <cstdlib>

namespace Quorlin {

// Near means inside the system's double-click distance at the grid's resolution, on both axes and
// strictly: with a distance of 4, a move of 3 is near and one of 4 is not. Without a known press
// nothing is near.
bool TQuorlinListe::ProcheDuPointClic(int32_t X, int32_t Y) const {
  if (!PointClicConnu()) return false;
  const int32_t dpi = CurrentPPI();
  return std::abs(X - PointClic.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
         std::abs(Y - PointClic.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
}

// Starts a press afresh: the search, the last cell of a range and the press point are reset before
// the focus is asked for. False means the grid could take the focus and did not get it; MouseDown
// then stops.
bool TQuorlinListe::PrendreFocusSouris(int32_t X, int32_t Y) {
  ReinitialiserRecherche();
  DerniereCellulePlage = {-1, -1};
  PointClic = {X, Y};
  DonnerFocusSiPossible(this);
  return Focused() || !CanFocus();
}

// Tells whether this press opens the editor. The column chooses between click and double click;
// outside the columns a double click is needed.
bool TQuorlinListe::ClicDeclencheEdition(TListCoord ACellule, TShiftState AShift, TMouseButton AButton) {
  TAbstractInfoColonne* colonne = ACellule.X >= 0 && ACellule.X < Colonnes.Count() ? Colonnes[ACellule.X] : nullptr;
  if (!colonne) return AShift.Contient(ssDouble);
  // Stays 0 when NumeroDeLigne gives no number for the row.
  uint32_t numero = 0;
  NumeroDeLigne(ACellule.Y, numero);
  switch (colonne->GetActionEdition(numero, ACellule.Y - FFixedRows + 1)) {
    case TypeActionEdition::aeDblClick: return AShift.Contient(ssDouble);
    // The second press of a double click is left out, so it does not start the input again.
    case TypeActionEdition::aeClick: return AButton == mbLeft && !AShift.Contient(ssDouble);
    default: return false;
  }
}

// False means the press fell on a fixed row or an excluded fixed column, which lets MouseDown go
// on to creation and moving. True means the press was taken, even if the selection stays as it
// was.
bool TQuorlinListe::SelectionnerParClic(TListCoord ACellule, TShiftState AShift) {
  if ((ACellule.X < FFixedCols && !FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol)) ||
      ACellule.Y < FFixedRows)
    return false;
  SetCourante(ACellule.X, ACellule.Y);
  const bool multi = FOrvikOptions.Contient(TOrvikOption::AvecMultiSelec);
  const bool dragMulti = FOrvikOptions.Contient(TOrvikOption::AvecDragMulti);
  if (!FOptions.Contient(TListOption::goCellSelect)) {
    const uint32_t ligne = uint32_t(ACellule.Y - FFixedRows + 1);
    const bool selectionnee = LignesSelectionnees.Contient(ligne);
    // Tested before Ctrl, so Shift and Ctrl together select a range.
    if (AShift.Contient(ssShift) && multi) {
      SelectionnerPlageLignes(ACellule);
    } else if (AShift.Contient(ssCtrl) && (multi || selectionnee)) {
      // Ctrl takes a selected row out even where only one row is selected.
      TypeEnsemble<uint32_t> lignes = LignesSelectionnees;
      // The change is made on a copy because SetSelectionLignes compares it with the current set
      // to know whether the interfaceur must hear of it.
      if (selectionnee) {
        lignes.Retirer(ligne);
        SetSelectionLignes(lignes);
      } else if (PeutSelectionner(ACellule, true)) {
        lignes.Ajouter(ligne);
        SetSelectionLignes(lignes);
        // An added row becomes the anchor of the selection; a row taken out leaves the anchor
        // where it was.
        AncreSelection = int32_t(ligne);
      }
      ModeEdition = 0;
    } else if (!(dragMulti && selectionnee)) {
      // Not reached when rows can be dragged together and this one is already selected: the set
      // must survive the press to be dragged. MouseUp narrows it if no drag followed.
      SelectionnerLigne(ACellule);
    }
    return true;
  }
  // A merged cell is represented by its first column, so a press anywhere over it finds the same
  // entry.
  const TListCoord c = PremiereColonneFusion(ACellule);
  const bool contenue = std::find(CellulesSelectionnees.begin(), CellulesSelectionnees.end(), c) !=
                        CellulesSelectionnees.end();
  if (multi) {
    if (AShift.Contient(ssShift)) {
      // The block runs from the first selected cell to this one; with no cell selected, the press
      // selects just this one.
      if (!CellulesSelectionnees.empty()) SelectionnerBloc(CellulesSelectionnees.front(), c);
      else SelectionnerCellule(c);
    } else if (AShift.Contient(ssCtrl)) {
      if (contenue) std::erase(CellulesSelectionnees, c);
      else if (PeutSelectionner(c, true)) CellulesSelectionnees.push_back(c);
    } else if (!(dragMulti && contenue)) {
      SelectionnerCellule(c);
    }
  } else if (AShift.Contient(ssCtrl)) {
    // Where one cell at most may be selected, Ctrl empties the selection.
    CellulesSelectionnees.clear();
  } else {
    SelectionnerCellule(c);
  }
  Externe().SelectionChangee();
  return true;
}

void TQuorlinListe::ClicControleDessine(TDrawControl* AWidget, int32_t X, int32_t Y) {
  (void)X;
  (void)Y;
  if (!Enabled() || !AWidget) return;
  // The widget reacts first, then the outer list hears of it with the record number and the
  // column. The number is 0 when no record is found, and the column null outside the columns.
  AWidget->Click();
  const TListCoord c = MouseCoord(X, Y);
  uint32_t numero = 0;
  if (c.Y >= 0) NumeroDeLigne(c.Y, numero);
  Externe().ControleDessineClique(AWidget, numero,
                                  c.X >= 0 && c.X < Colonnes.Count() ? Colonnes[c.X] : nullptr);
}

void TQuorlinListe::ReinitialiserControlesDessines() {
  for (const auto& groupe : FControlesDessines)
    if (groupe)
      for (TDrawControl* w : *groupe) w->ReinitialiserSouris();
}

// False lets the caller go on to the next document: no document, nothing under the point, or the
// outer list did not take the node.
bool TQuorlinListe::SignalerNoeudHtml(THtmlDocument* ADocument, int32_t X, int32_t Y, bool ARelache) {
  if (!ADocument) return false;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  ADocument->GetContentsAt({X, Y}, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  const TListCoord c = CoordDepuisPoint(X, Y, StructPaint.FDrawInfo);
  TAbstractInfoColonne* colonne = c.X >= 0 && c.X < Colonnes.Count() ? Colonnes[c.X] : nullptr;
  return Externe().NoeudHtmlSouris(ARelache, c.X, c.Y, colonne, blocs, inlines);
}

void TQuorlinListe::AjusterColonneRedimensionnee() {
  // Tested again because the call is posted: the columns may have changed between the press and
  // its execution.
  if (IndiceRedimension >= 0 && IndiceRedimension < FColCount) CalculerLargeurColonne(IndiceRedimension, true);
}

namespace {

// Where an index goes when the one at ADe moves to AVers: the moved one
// takes AVers, those between shift by one.
int32_t SuivreDeplacement(int32_t AIndice, int32_t ADe, int32_t AVers) {
  // Moving 2 to 5 sends 2 to 5, turns 3, 4 and 5 into 2, 3 and 4, and leaves 6 alone. Moving 5 to
  // 2 turns 2, 3 and 4 into 3, 4 and 5.
  if (AIndice == ADe) return AVers;
  if (ADe < AVers && AIndice > ADe && AIndice <= AVers) return AIndice - 1;
  if (AVers < ADe && AIndice >= AVers && AIndice < ADe) return AIndice + 1;
  return AIndice;
}

// Zone 0 gives group 0, odd zones group 1 and the other even zones group 2.
int32_t GroupeDeZone(uint8_t AZone) { return AZone == 0 ? 0 : (AZone & 1) != 0 ? 1 : 2; }

} // namespace

// The press is offered in a fixed order: widgets, an empty search, the right button, borders, the
// check column, total rows, in-place input, selection, then creation and moving. Whoever takes it
// returns, so an earlier test wins over the later ones. Calls that may run outside code are
// followed by a check that the grid still stands.
void TQuorlinListe::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseDown(AButton, AShift, X, Y);
  IListeExterne& e = Externe();
  TPointeurFaible<TQuorlinListe> vivante(this);
  BoutonDebugHtml = nullptr;
  // Open input is ended before anything is located, since closing it may change the layout or even
  // destroy the grid.
  e.FermerSaisies();
  if (!vivante) return;
  if (FocusFlecheClavier) {
    FocusFlecheClavier = false;
    Invalidate();
  }
  CalculerDisposition();
  const TPoint point{X, Y};
  // Over a border that can be sized the widgets are passed over, so sizing wins there.
  if (!(EtatCurseur >= 1 && EtatCurseur <= 4) && !e.EspionStructureActif()) {
    if (TDrawControl* w = WidgetSousPoint(point, GroupeDeZone(ZoneDuPoint(point)))) {
      if (w->GetEnabled()) {
        // Needed for a widget too: it records the press point, which MouseUp compares with the
        // release before it sends the click.
        PrendreFocusSouris(X, Y);
        if (AButton == mbLeft) {
          w->MouseDown(AShift, X, Y);
          // The widget that captured the mouse is kept here; MouseMove and MouseUp send it what
          // follows.
          if (w->CaptureLaSouris()) BoutonDebugHtml = w;
        }
        return;
      }
    }
  }
  // With the search open but empty, the press closes it and does nothing more.
  if (e.RechercheAffichee() && e.TexteRechercheIntelligente().empty()) {
    e.FermerRecherche(false);
    return;
  }
  e.AvantAppuiSouris(AButton, AShift, X, Y);
  if (!vivante) return;
  if (!PrendreFocusSouris(X, Y)) return;
  ModeEdition = 0;
  // Common end of a press: the focus is asked for again, as the steps before may have moved it,
  // then the outer list is told.
  auto terminer = [&] {
    DonnerFocusSiPossible(this);
    e.AppuiSouris(AButton, AShift, X, Y);
  };
  if (AButton == mbRight) {
    if (SelectionClicDroit) {
      const TListCoord c = CoordDepuisPoint(X, Y, StructPaint.FDrawInfo);
      if (c.Y >= FFixedRows && c.X >= 0) {
        if (!FOptions.Contient(TListOption::goCellSelect)) {
          // A row already selected keeps the whole selection, so a menu can act on several rows;
          // another row replaces it. Cells follow the same rule.
          if (!LignesSelectionnees.Contient(uint32_t(c.Y - FFixedRows + 1))) SelectionnerLigne(c);
        } else if (std::find(CellulesSelectionnees.begin(), CellulesSelectionnees.end(), PremiereColonneFusion(c)) ==
                   CellulesSelectionnees.end()) {
          SelectionnerCellule(c);
        }
      }
    }
    terminer();
    return;
  }
  if (AButton != mbLeft) {
    terminer();
    return;
  }
  // A border: the release ends the sizing.
  uint8_t etat = 0;
  // State 1 is a row border and 2 a column border, as MouseUp reads them. The index and position
  // are kept in members for the moves and the release.
  DetecterBordTaille(X, Y, etat, IndiceRedimension, PositionRedimension);
  if (etat != 0) {
    EtatGrille = etat;
    RedimensionEnCours = false;
    if (etat == 2 && AShift.Contient(ssDouble)) {
      // The second release fires nothing; the column fits once the
      // press is over.
      IgnorerMouseUp = true;
      // The posted call may run after the grid is gone, so it holds a weak pointer and tests it.
      TPointeurFaible<TQuorlinListe> grille(this);
      TBoucle::DuThread().Poster([grille] {
        if (TQuorlinListe* g = grille.Get()) g->AjusterColonneRedimensionnee();
      });
    }
    return;
  }
  const TListCoord c = CoordDepuisPoint(X, Y, StructPaint.FDrawInfo);
  // Outside the cells nothing is selected; the outer list still hears the press.
  if (c.Y < 0 || c.X < 0) {
    e.AppuiSouris(AButton, AShift, X, Y);
    return;
  }
  // The check column: its input instead of a selection.
  if (AvecColonneCoche && c.X == 0 && !EstLigneCreation(c)) {
    // When the input is refused or ends without validation, the press goes on as an ordinary one,
    // provided the grid is still there.
    if (EditerCelluleDepuis(c, 1, X, Y)) return;
    if (!vivante) return;
  }
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  if (c.Y >= FFixedRows && GetInfoCumulCellule(c.X, c.Y, cumul, infos)) {
    TypeBoutonCumul bouton;
    // A button acts on release, in MouseUp; the press must neither select nor edit the row.
    if (BoutonCumulSousX(cumul, X, bouton) >= 0) {
      e.AppuiSouris(AButton, AShift, X, Y);
      return;
    }
    const bool editable = cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
    const bool surFleche = cumul.EstDeployable() && SurFlecheCumul(cumul, X);
    // The arrow is left out because its release already deploys or folds the row, and a double
    // click on it would do so once too often.
    if (AShift.Contient(ssDouble) && cumul.EstDeployable() && !surFleche && !editable) {
      DeployerCumul(cumul, !cumul.FEstDeploye);
      if (vivante) e.AppuiSouris(AButton, AShift, X, Y);
      return;
    }
    if (!surFleche && ClicDeclencheEdition(c, AShift, AButton)) {
      // A total row takes input only at the deepest level or when it says it is editable.
      // Otherwise the press is used up here without effect.
      if (cumul.FLevel >= cumul.FLevelMax || editable) {
        EditerCelluleDepuis(c, 1, X, Y);
        if (vivante) terminer();
      }
      return;
    }
    // A press on the arrow, or on a total row that cannot be selected, leaves the selection
    // unchanged.
    if (!cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable) || surFleche) {
      e.AppuiSouris(AButton, AShift, X, Y);
      return;
    }
  }
  // Shift, Ctrl and Alt are kept for selecting, so a press with one of them opens no editor on a
  // data row.
  const bool modificateurs = AShift.Contient(ssShift) || AShift.Contient(ssCtrl) || AShift.Contient(ssAlt);
  if (FOrvikOptions.Contient(TOrvikOption::AvecModification) && Editable && !modificateurs && c.Y >= FFixedRows &&
      ClicDeclencheEdition(c, AShift, AButton)) {
    // The row is selected before its editor opens, but a larger selection that already contains it
    // is kept.
    if (FOptions.Contient(TListOption::goCellSelect)) SelectionnerCellule(c);
    else if (!LignesSelectionnees.Contient(uint32_t(c.Y - FFixedRows + 1))) SelectionnerLigne(c);
    EditerCelluleDepuis(c, 1, X, Y);
    return;
  }
  if (c.Y >= FFixedRows) e.AdapterTypeSelection(c);
  if (SelectionnerParClic(c, AShift)) {
    if (!ComponentState().Contient(csDesigning)) {
      // Dragging takes precedence: with both options on, the mode is 64 and not 8.
      if (FOrvikOptions.Contient(TOrvikOption::AvecDragDrop)) ModeEdition = 64;
      else if (Editable && FOrvikOptions.Contient(TOrvikOption::AvecSuppression)) ModeEdition = 8;
    }
  } else if (FOrvikOptions.Contient(TOrvikOption::AvecCreation) && c.Y == FFixedRows - 1 && Editable) {
    // The creation row is selectable by no click, so it gets here when SelectionnerParClic refuses
    // it. Columns before PremiereColonneCreation start no input.
    if (c.X >= PremiereColonneCreation) SaisirLigneCreation(c.X);
    if (!vivante) return;
  } else if (FOptions.Contient(TListOption::goRowMoving) && c.X < FFixedCols && c.Y >= FFixedRows) {
    // State 3 only prepares the move of a row; DeplacementEnCours rises in MouseMove once the
    // pointer has left the click area, so a simple click moves nothing.
    EtatGrille = 3;
    IndiceDeplacement = PositionDeplacement = c.Y;
    DeplacementEnCours = false;
    const int32_t l = StructPaint.FDrawInfo.EffectiveVertLineWidth;
    const TRect r = CellRect(0, c.Y);
    // The image takes in the lines around the row: Top 40, Bottom 60 and a line of 1 give 39 to
    // 61, over the whole width of the list.
    RectImageDeplacement = Rect(0, r.Top - l, StructPaint.FDrawInfo.ListWidth, r.Bottom + l);
  } else if (FOptions.Contient(TListOption::goColMoving) && c.Y < FFixedRows && c.X >= FFixedCols &&
             e.DeplacementColonneAutorise(c.X, c.X)) {
    // State 4 does the same for a column. The test above passes the column as both source and
    // target, asking whether it may be moved at all.
    EtatGrille = 4;
    IndiceDeplacement = PositionDeplacement = c.X;
    DeplacementEnCours = false;
    const int32_t l = StructPaint.FDrawInfo.EffectiveHorzLineWidth;
    const TRect r = CellRect(c.X, 0);
    RectImageDeplacement = Rect(r.Left - l, 0, r.Right + l, StructPaint.FDrawInfo.ListHeight);
  }
  terminer();
  e.ReinitialiserSurvol();
}

void TQuorlinListe::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseMove(AShift, X, Y);
  // While a drag is being followed, it takes the moves and nothing below runs.
  if (SuivreGlisser(AShift, X, Y)) return;
  IListeExterne& e = Externe();
  // The cursor over a border says it may be sized.
  if (EtatGrille == 0) {
    // Locals, so that hovering leaves the index and position of a sizing alone. EtatCurseur is a
    // member because MouseDown reads it to let borders win over widgets.
    int32_t indice = 0, position = 0;
    DetecterBordTaille(X, Y, EtatCurseur, indice, position);
    SetCursor(EtatCurseur == 1 ? crVSplit : EtatCurseur == 2 ? crHSplit : NormalCursor);
  }
  const bool gauche = AShift.Contient(ssLeft);
  // False as well when no press is known, so a move without a press starts no range or
  // displacement.
  const bool loin = PointClicConnu() && !ProcheDuPointClic(X, Y);
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  // A widget that kept the mouse follows it while it stays over it.
  if (gauche && BoutonDebugHtml) {
    if (BoutonDebugHtml->ContientPoint({X, Y})) {
      BoutonDebugHtml->MouseMove(AShift, X, Y);
      DemarrerSuiviSouris();
      AfficherBitmap();
    }
    return;
  }
  // A range by dragging needs a multiple selection, no open edit and a press that neither sizes
  // nor moves anything.
  if (gauche && FOptions.Contient(TListOption::goRangeSelect) && !EditionEnCours &&
      FOrvikOptions.Contient(TOrvikOption::AvecMultiSelec) && loin && !(EtatGrille >= 1 && EtatGrille <= 4)) {
    const TListCoord c = CoordDepuisPoint(X, Y, info);
    if (c.Y >= FFixedRows && c.X >= 0) {
      if (FOptions.Contient(TListOption::goCellSelect)) {
        // The block is rebuilt only when the pointer enters another cell, from the first selected
        // cell as its fixed corner.
        if (c != DerniereCellulePlage && !CellulesSelectionnees.empty()) {
          SelectionnerBloc(CellulesSelectionnees.front(), c);
          // State 5 marks a range made by dragging; MouseUp has no case for it, so the release
          // does not act on the cell as a click would.
          EtatGrille = 5;
          e.ReinitialiserSurlignages();
        }
      } else if (!FOrvikOptions.Contient(TOrvikOption::AvecSuppression) &&
                 !FOrvikOptions.Contient(TOrvikOption::AvecDragDrop) && c.Y != DerniereCellulePlage.Y) {
        // Rows are extended this way only without the deletion and drag-and-drop options.
        if (!LignesSelectionnees.EstVide()) SelectionnerPlageLignes(c);
        EtatGrille = 5;
        e.ReinitialiserSurlignages();
      }
      DerniereCellulePlage = c;
    }
  }
  if (EtatGrille == 1 || EtatGrille == 2) {
    // Sizing starts once the pointer has moved far enough along its own axis, Y for a row and X
    // for a column. RedimensionEnCours then keeps it going even if the pointer comes back near the
    // press.
    const bool parti = PointClicConnu() && (EtatGrille == 1 ? std::abs(Y - PointClic.Y) : std::abs(X - PointClic.X)) >=
                                               GetSystemMetricsForDpi(EtatGrille == 1 ? SM_CYDOUBLECLK : SM_CXDOUBLECLK,
                                                                      CurrentPPI());
    if (parti || RedimensionEnCours) {
      RedimensionEnCours = true;
      PositionRedimension = EtatGrille == 1 ? Y : X;
      DessinerLigneTaille(info, IndiceRedimension, PositionRedimension);
    }
  } else if ((EtatGrille == 3 || EtatGrille == 4) && (loin || DeplacementEnCours)) {
    // Kept inside the grid, so a pointer dragged outside still targets the cell at the edge: in a
    // width of 300, X = 350 becomes 299.
    const int32_t cx = std::clamp(X, 0, std::max(0, Width() - 1)), cy = std::clamp(Y, 0, std::max(0, Height() - 1));
    const TListCoord c = CoordDepuisPoint(cx, cy, info);
    const int32_t cible = EtatGrille == 3 ? c.Y : c.X;
    const int32_t minimum = EtatGrille == 3 ? FFixedRows : FFixedCols;
    const bool permis = EtatGrille == 3 || e.DeplacementColonneAutorise(IndiceDeplacement, cible);
    // The image is drawn again only for a new target, or for the first one. Fixed rows and columns
    // are no target, and a column also needs the outer list's consent.
    if (cible >= minimum && permis && (cible != PositionDeplacement || !DeplacementEnCours)) {
      // Selected cells are held by coordinates, which would point at other data once rows or
      // columns have moved.
      if (!CellulesSelectionnees.empty()) {
        CellulesSelectionnees.clear();
        e.SelectionChangee();
      }
      DeplacementEnCours = true;
      PositionDeplacement = cible;
      DessinerImageDeplacement(RectImageDeplacement, IndiceDeplacement, PositionDeplacement);
    }
  }
  SuivreSurvol(AShift, X, Y, uint8_t(ZoneDuPoint({X, Y})));
  // Links: the hand over a mail or link cell and over a link of an HTML
  // cell, where the outer list hears no move.
  if (EtatGrille == 0 && EtatCurseur == 0) {
    const TListCoord c = CoordDepuisPoint(X, Y, info);
    if (c.X >= 0 && c.Y >= FFixedRows) {
      TypeInfosCell infos;
      GetInfosCell(infos, c);
      if (infos.FDrawCell == TypeDrawCell::dwMail || infos.FDrawCell == TypeDrawCell::dwLink) SetCursor(crHandPoint);
    }
    for (THtmlDocument* d : DocumentsHtml()) {
      THtmlContent* noeud = nullptr;
      if (!d->HitTest(X, Y, noeud) || !noeud) continue;
      if (!noeud->URL().empty()) {
        // The enclosing link is preferred to the node under the pointer, which serves when there
        // is none. MouseUp opens what is kept here.
        LienSurvole = THtmlDocument::GetAHrefParent(noeud);
        if (!LienSurvole) LienSurvole = noeud;
        SetCursor(crHandPoint);
        return;
      }
      // Stops at the first document whose node the outer list takes.
      if (SignalerNoeudHtml(d, X, Y, false)) break;
    }
    // Forgotten once the pointer is over no link, so that a later click does not open the one left
    // behind.
    if (LienSurvole) LienSurvole = nullptr;
  }
  e.DeplacementSouris(AShift, X, Y);
}

void TQuorlinListe::ClotureRelache(TMouseButton AButton, int32_t X, int32_t Y, bool AClicSimple, bool AProche,
                                   bool AAvecMouseUp) {
  (void)AAvecMouseUp;
  // Puts the grid back at rest before the title click, so that ClicTitre finds no sizing, move or
  // press still pending.
  IgnorerMouseUp = false;
  EtatGrille = 0;
  OublierPointClic();
  ReinitialiserControlesDessines();
  Externe().ReinitialiserSurvol();
  // A title sorts on a simple left click released near its press, provided the outer list has
  // sorts. AProche comes from the caller because the press point has just been forgotten.
  if (AClicSimple && AButton == mbLeft && AProche && Externe().NombreTris() > 0 &&
      Y < LimiteTitres(StructPaint.FDrawInfo)) {
    if (TAbstractInfoColonne* colonne = ColonneEnX(X)) ClicTitre(colonne->Nom, X, Y);
  }
}

void TQuorlinListe::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseUp(AButton, AShift, X, Y);
  // The end of a drag closes the release at once, and the drop is not taken for a click.
  if (AButton == mbLeft && TerminerGlisserSouris(X, Y)) {
    ClotureRelache(AButton, X, Y, false, false, false);
    return;
  }
  IListeExterne& e = Externe();
  TPointeurFaible<TQuorlinListe> vivante(this);
  // Sizing and a move under way are no click. A title pressed for a move that did not start still
  // is one, so movable columns can also be sorted.
  bool clicSimple = !(EtatGrille == 1 || EtatGrille == 2) && !((EtatGrille == 3 || EtatGrille == 4) && DeplacementEnCours);
  // Worked out before the rest, since ClotureRelache forgets the press point.
  const bool proche = ProcheDuPointClic(X, Y);
  auto cloturer = [&](bool AAvecMouseUp) {
    // IgnorerMouseUp silences the outer list for the release that follows a double click on a
    // column border. The handler may destroy the grid, hence the check before closing.
    if (AAvecMouseUp && !IgnorerMouseUp) e.RelacheSouris(AButton, AShift, X, Y);
    if (vivante) ClotureRelache(AButton, X, Y, clicSimple, proche, AAvecMouseUp);
  };
  const TPoint point{X, Y};
  // The structure spy takes the releases (what it is sent is its own).
  if (e.EspionStructureActif()) {
    EnvoyerSelectionEspion();
    return cloturer(false);
  }
  if (proche) {
    if (TDrawControl* w = WidgetSousPoint(point, GroupeDeZone(ZoneDuPoint(point)))) {
      BoutonDebugHtml = nullptr;
      ClicControleDessine(w, X, Y);
      clicSimple = false;
      cloturer(false);
      return;
    }
  } else if (AButton == mbLeft && BoutonDebugHtml) {
    // Copied and cleared before the call, so nothing run by the widget's MouseUp finds it still
    // held. It gets its release even when the pointer is no longer over it.
    TDrawControl* w = BoutonDebugHtml;
    BoutonDebugHtml = nullptr;
    w->MouseUp(AShift, X, Y);
    if (!vivante) return;
    AfficherBitmap();
    clicSimple = false;
    cloturer(false);
    return;
  }
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  switch (EtatGrille) {
    case 2: {
      // A border pressed without being dragged changes no size.
      if (!PointClicConnu() || !RedimensionEnCours) return cloturer(false);
      // The new width runs from the column's left edge to the last position of the line: 180 - 100
      // = 80.
      const int32_t largeur = PositionRedimension - PositionColonne(IndiceRedimension, info, false);
      // A width of one pixel or less is no width: it stays as it was.
      if (largeur > 1) SetColWidths(IndiceRedimension, largeur);
      break;
    }
    case 1: {
      if (!PointClicConnu() || !RedimensionEnCours) return cloturer(false);
      const int32_t hauteur = PositionRedimension - PositionLigne(IndiceRedimension, info, false);
      if (hauteur > 1) SetRowHeights(IndiceRedimension, hauteur);
      break;
    }
    case 4:
      if (DeplacementEnCours && IndiceDeplacement != PositionDeplacement) {
        // An empty array holds no widths to reorder. FCol is then adjusted so that the current
        // column stays the same one after the move.
        if (!FColWidths.empty()) DeplacerExtent(FColWidths, IndiceDeplacement, PositionDeplacement);
        FCol = SuivreDeplacement(FCol, IndiceDeplacement, PositionDeplacement);
        ColonneDeplacee(IndiceDeplacement, PositionDeplacement);
        Repaint();
      }
      break;
    case 3:
      if (DeplacementEnCours && IndiceDeplacement != PositionDeplacement) {
        if (!FRowHeights.empty()) {
          DeplacerExtent(FRowHeights, IndiceDeplacement, PositionDeplacement);
          RowHeightsChanged();
        }
        // The current row follows its content in the same way as the current column does.
        FRow = SuivreDeplacement(FRow, IndiceDeplacement, PositionDeplacement);
        LigneDeplacee(IndiceDeplacement, PositionDeplacement);
        Repaint();
      }
      break;
    case 0: {
      const TListCoord c = CoordDepuisPoint(X, Y, info);
      if (ZoneDuPoint(point) == 2) return cloturer(false);
      // A click on a total row: its arrow deploys or folds it, its buttons
      // go to the outer list.
      TypeInfoCumul cumul;
      TypeInfosCell infos;
      if (proche && AButton == mbLeft && c.X >= 0 && c.Y >= FFixedRows && GetInfoCumulCellule(c.X, c.Y, cumul, infos)) {
        TypeBoutonCumul bouton;
        int32_t indice = -1;
        // The arrow is tested before the buttons, so it wins if both are found under X.
        if (cumul.EstDeployable() && SurFlecheCumul(cumul, X)) {
          DeployerCumul(cumul, !cumul.FEstDeploye);
          break;
        }
        if (e.AvecClicBoutonCumul() && (indice = BoutonCumulSousX(cumul, X, bouton)) >= 0) {
          // A greyed button does nothing: its hint said why.
          if (cumul.BoutonsCumulInactifs) break;
          // The outer list gets the button's square in client coordinates, centred in the row: Top
          // 100, a height of 24 and a side of 16 put its top at 104.
          const TRect ligne = CellRect(c.X, c.Y);
          const int32_t cote = HauteurCaractere, gauche = PositionBouton(cumul, indice);
          const int32_t haut = ligne.Top + (ligne.Height() - cote) / 2;
          uint32_t numero = 0;
          NumeroDeLigne(c.Y, numero);
          e.BoutonCumulClique(numero, bouton, Rect(gauche, haut, gauche + cote, haut + cote));
          if (!vivante) return;
          FermerEditionEtInvalider();
          break;
        }
      }
      const bool multiDrag = FOrvikOptions.Contient(TOrvikOption::AvecMultiSelec) &&
                             FOrvikOptions.Contient(TOrvikOption::AvecDragMulti);
      if (multiDrag && !AShift.Contient(ssShift) && !AShift.Contient(ssCtrl) &&
          !FOptions.Contient(TListOption::goRangeSelect) && proche && AButton == mbLeft && c.X >= 0 &&
          c.Y >= FFixedRows) {
        // The press that kept the selection for a drag narrows it now.
        if (FOptions.Contient(TListOption::goCellSelect)) {
          const TListCoord p = PremiereColonneFusion(c);
          // Skipped when this cell is already the whole selection, so a plain click does not
          // select it a second time.
          if (CellulesSelectionnees.size() != 1 || CellulesSelectionnees.front() != p) SelectionnerCellule(p);
        } else if (LignesSelectionnees.Nombre() != 1 ||
                   LignesSelectionnees[0] != uint32_t(c.Y - FFixedRows + 1)) {
          SelectionnerLigne(c);
        }
      }
      // What follows concerns a click on a data cell: a release far from the press, or on a fixed
      // row, opens nothing.
      if (!proche || c.X < 0 || c.Y < FFixedRows) break;
      if (AButton != mbLeft) {
        // Buttons other than the left reach the nodes of HTML cells but open no link.
        for (THtmlDocument* d : DocumentsHtml())
          if (SignalerNoeudHtml(d, X, Y, true)) break;
        break;
      }
      if (LienSurvole) {
        bool continuer = true;
        // The outer list hears of the link before it opens and can refuse it by lowering
        // continuer.
        e.AvantNavigationHtml(c.X, c.Y, LienSurvole->AsInLine(), continuer);
        if (!vivante) return;
        // The one opener, which takes web and mail links only.
        if (continuer) OuvrirUrl(LienSurvole->URL());
        break;
      }
      bool signale = false;
      for (THtmlDocument* d : DocumentsHtml())
        if ((signale = SignalerNoeudHtml(d, X, Y, true))) break;
      // A node the outer list took ends the click, so the mail or link of the cell is not opened
      // on top of it.
      if (signale || !vivante) break;
      TypeInfosCell cellule;
      GetInfosCell(cellule, c);
      // Trimmed before use; a cell of blanks opens nothing.
      const String texte = Trim(cellule.FTexte);
      if (texte.empty()) break;
      if (cellule.FDrawCell == TypeDrawCell::dwMail) {
        OuvrirUrl(u"mailto:" + texte);
      } else if (cellule.FDrawCell == TypeDrawCell::dwLink) {
        // The cell's own procedure takes the place of opening its text as an address.
        if (cellule.FLinkProc) cellule.FLinkProc();
        else OuvrirUrl(texte);
      }
      break;
    }
    default: break;
  }
  if (!vivante) return;
  // The one ending that lets the outer list hear the release; the earlier ones close without it.
  cloturer(true);
}

void TQuorlinListe::MouseEnter() {
  THerite::MouseEnter();
  Externe().EntreeSouris();
}

void TQuorlinListe::MouseLeave() {
  THerite::MouseLeave();
  Externe().SortieSouris();
}

// The inherited click comes first, so its handlers have run by the time the outer list hears of
// it. MouseEnter, MouseLeave and DblClick keep the same order.
void TQuorlinListe::Click() {
  THerite::Click();
  Externe().ClicGrille();
}

void TQuorlinListe::DblClick() {
  THerite::DblClick();
  Externe().DoubleClicGrille();
}

} // namespace Quorlin
