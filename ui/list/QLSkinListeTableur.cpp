// The outer list's spreadsheet mode: the selection options widened to
// ranges of cells, the row numbers and column letters around the grid and
// their mouse handling, and the statistics window the selected cells feed;
// the record viewer of the vertical bar, its sibling window.
#include "ui/list/QLSkinListeExterne.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/list/I_VisualisateurTableAffXi.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeStatistiques.h"
#include "ui/controls/QLForm.h"

#include <algorithm>

namespace Quorlin {

namespace {


// The headers' tint, as the grid's hover.
constexpr uint8_t KOpaciteEnTete = 30;
// The header of the corner while it is hovered.
constexpr TListCoord KCoinSurvole{-2, -2};

// The viewer's requests to select the rows of an article.
class THandlerEventFicheVisuTableAff : public TImplemente<TObjetInterfacable, IHandlerEventFicheVisuTableAff> {
public:
  // The list is held weakly: the viewer may keep this handler longer than the list lives, and a
  // request then returns false.
  explicit THandlerEventFicheVisuTableAff(TQLCustomSkinListe* AListe) : FListe(AListe) {}
  bool SelectionnerDansListe(uint32_t ANumeroArticle) override {
    TQLCustomSkinListe* l = FListe.Get();
    if (!l || !l->Liste()) return false;
    TQuorlinListe& g = *l->Liste();
    g.RestaurerSelection({ANumeroArticle});
    // The article may have no selectable row in the grid. The count after the restore tells, and
    // the viewer gets false.
    if (g.NombreLignesSelectionnees() == 0) return false;
    g.MontrerSelection();
    return true;
  }

private:
  TPointeurFaible<TQLCustomSkinListe> FListe;
};

} // namespace

// ---------------------------------------------------------------------------
// The mode and its window

TRef<IDataSourceListe> TQLCustomSkinListe::CreerSourceStatistiques() {
  return TRef<IDataSourceListe>(Nouveau<TGenStatsObjectListe>(FListe));
}

// Access to the window's interface goes through here, because the form can be freed by its owner.
// A non-null result means FFormeStatistiques is alive too, which FermerFenetreStatistiques relies
// on.
IFicheStats* TQLCustomSkinListe::FicheStatistiques() {
  if (FFicheStatistiques && !FFormeStatistiques) {
    // Freed with its owner: its interface points at nothing any more.
    FFicheStatistiques.Detacher();
  }
  return FFicheStatistiques.Get();
}

bool TQLCustomSkinListe::FenetreStatistiquesOuverte() { return FicheStatistiques() != nullptr; }

// Saves the current options, widens them to ranges of cells and lays the controls out again. A
// second call does nothing, which keeps the saved options from being overwritten by the widened
// ones.
void TQLCustomSkinListe::EntrerModeTableur() {
  if (ModeTableur || !FListe) return;
  FSourceStatistiques = CreerSourceStatistiques();
  ModeTableur = true;
  FListe->DebutMiseAJour();
  FOptionsAvantTableur = Options();
  FOrvikOptionsAvantTableur = OrvikOptions();
  TListOptions options = FOptionsAvantTableur;
  options.Inclure(TListOption::goRangeSelect);
  options.Inclure(TListOption::goCellSelect);
  TOrvikOptions orvik = FOrvikOptionsAvantTableur;
  // A list normally without selection must allow it here, since the statistics are fed by the
  // selected cells.
  orvik.Exclure(TOrvikOption::SansSelection);
  orvik.Inclure(TOrvikOption::AvecMultiSelec);
  orvik.Inclure(TOrvikOption::AvecSelectionFixedCol);
  SetOptions(options);
  SetOrvikOptions(orvik);
  FListe->FinMiseAJour();
  // Done once ModeTableur is set: the headers are drawn outside the grid, to the left of it and
  // above it.
  ArrangerControles();
  DoPostResize();
}

// Undoes EntrerModeTableur, but refuses while the statistics window is open. The way out with a
// window is FermerFenetreStatistiques, which drops it first and then calls this.
void TQLCustomSkinListe::QuitterModeTableur() {
  if (!ModeTableur || FenetreStatistiquesOuverte()) return;
  ModeTableur = false;
  // The window may outlive the list with the source: it no longer reaches
  // the grid.
  if (auto* s = dynamic_cast<TGenStatsObjectListe*>(FSourceStatistiques.Get())) s->Liste = nullptr;
  FSourceStatistiques = nullptr;
  ViderStatistiquesColonnes();
  // The source is already released at this point; what follows needs a live grid and is skipped
  // during destruction.
  if (EnDestruction() || !FListe) return;
  FListe->SetRectsClignotants({});
  // The options return to their state at entry, so changes made to them during the mode are lost.
  SetOptions(FOptionsAvantTableur);
  SetOrvikOptions(FOrvikOptionsAvantTableur);
  ArrangerControles();
  DoPostResize();
}

// Enters the mode and opens the statistics window beside the list. Without a window factory, or if
// it gives no form, the mode stays on without a window.
void TQLCustomSkinListe::OuvrirModeTableur() {
  if (FenetreStatistiquesOuverte()) return;
  EntrerModeTableur();
  if (TMenuItem* e = EntreeModeTableur.Get()) e->SetCaption(Res(RS_QuitterModeTableur));
  if (!InstanciateurStatistiquesListe || !FSourceStatistiques) return;
  TRef<IFicheStats> fiche = InstanciateurStatistiquesListe->CreerFicheStats(this, FSourceStatistiques);
  TCustomForm* forme = fiche ? fiche->GetFiche() : nullptr;
  if (!forme) return;
  FFicheStatistiques = fiche;
  FFormeStatistiques = forme;
  // The top right corner of the list, in screen coordinates, becomes the window's position.
  const TPoint point = ClientToScreen({Width(), 0});
  if (auto* f = dynamic_cast<TQLCustomForm*>(forme))
    f->SetPositionEcran(point);
  else
    forme->SetBounds(point.X, point.Y, forme->Width(), forme->Height());
  // The form can outlive the list, so its close handler holds a weak pointer and does nothing once
  // the list is gone.
  TPointeurFaible<TQLCustomSkinListe> vivante(this);
  forme->OnClose = [vivante](TObjet*, TCloseAction&) {
    if (TQLCustomSkinListe* l = vivante.Get()) l->FermerFenetreStatistiques();
  };
  forme->Show();
}

// Closes the window if there is one, then leaves the mode. It also serves to leave a mode that was
// entered without a window.
void TQLCustomSkinListe::FermerFenetreStatistiques() {
  if (FicheStatistiques()) {
    TCustomForm* forme = FFormeStatistiques.Get();
    // The handler is removed so that the release cannot come back here. Both references are
    // cleared before QuitterModeTableur, which would otherwise see an open window and refuse.
    forme->OnClose = nullptr;
    FFicheStatistiques = nullptr;
    FFormeStatistiques = nullptr;
    forme->Release();
    if (TMenuItem* e = EntreeModeTableur.Get()) e->SetCaption(Res(RS_ActiverModeTableur));
  }
  QuitterModeTableur();
}

// ---------------------------------------------------------------------------
// The statistics

void TQLCustomSkinListe::ViderStatistiquesColonnes() {
  // Clears the values gathered by the columns together with their Selected and Highlighted marks,
  // so it also drops a selection of whole columns. Columns are taken in creation order, and empty
  // slots are skipped.
  if (EnDestruction() || !FListe) return;
  for (int32_t i = 0; i < FListe->ColonnesOrdreCreation.Count(); ++i) {
    TAbstractInfoColonne* c = FListe->ColonnesOrdreCreation[i];
    if (!c) continue;
    if (c->FStatInfosCell) c->FStatInfosCell->clear();
    c->Selected = false;
    c->Highlighted = false;
  }
}

// Outside the mode this stops after the columns; inside it, the window and the source are emptied
// as well.
void TQLCustomSkinListe::ReinitialiserStatistiques() {
  ViderStatistiquesColonnes();
  if (!ModeTableur) return;
  if (IFicheStats* f = FicheStatistiques()) f->Vider();
  if (FSourceStatistiques) FSourceStatistiques->ViderStatistiques();
}

// Called while a selection is being dragged: the old figures are emptied and the window is
// notified, without computing anything. The totals follow on release, through
// TerminerSelectionTableur.
void TQLCustomSkinListe::SignalerSelectionEnCours() {
  ReinitialiserStatistiques();
  if (!ModeTableur) return;
  if (IFicheStats* f = FicheStatistiques()) f->Notifier();
}

void TQLCustomSkinListe::DefinirCellulesStatistiques(const std::vector<TypeInfosCell>& ACellules) {
  if (!ModeTableur || !FSourceStatistiques) return;
  // The window may close the mode while it refreshes.
  TRef<IDataSourceListe> source = FSourceStatistiques;
  source->CalculerStatistiques(-1, &ACellules);
  // The window is looked up after the calculation, as it may have closed during it.
  if (IFicheStats* f = FicheStatistiques()) f->Actualiser();
}

void TQLCustomSkinListe::TerminerSelectionTableur(TMouseButton AButton) {
  if (!ModeTableur || AButton != mbLeft || !FListe) return;
  // State 5 is set by SuivreEnTetesTableur for a drag over the headers. The statistics are
  // computed once here, not at each step of the drag.
  if (FListe->EtatGrille == 5) FListe->MettreAJourStatistiques();
  if (FListe) FListe->EtatGrille = 0;
}

// ---------------------------------------------------------------------------
// The headers

void TQLCustomSkinListe::DessinerEnTetesTableur() {
  // Everything is drawn on this control's canvas, not the grid's, so grid coordinates are shifted
  // by the grid's Left and Top.
  if (!ModeTableur || !FListe) return;
  TQuorlinListe& g = *FListe;
  TCanvas& c = *Canvas();
  const int32_t lw = g.ListLineWidth();
  const int32_t bw = BorderWidth();
  const int32_t gauche = g.Left(), haut = g.Top();
  const TColor fond = g.CouleurFondEtat({TOrvikDrawState::gdFixed});
  const TColor texte = g.CouleurTexteTitre();
  const TColor marque = g.CouleurFondEtat({TOrvikDrawState::gdSelected});
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(g.CouleurLignes());
  c.Font()->Assign(*g.GetCanvasDessin()->Font());
  c.Font()->SetColor(texte);
  auto caseEnTete = [&](const TRect& R, const String& ATexte) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(fond);
    c.Rectangle(R);
    // The brush is cleared so that the text does not paint over the box just filled.
    c.Brush()->SetStyle(bsClear);
    TRect t = R;
    c.DrawText(ATexte, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  auto barre = [&](const TRect& R) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(marque);
    c.FillRect(R);
  };

  // First pixel below the title rows and their line. The corner ends at y0 - lw: with haut at 20,
  // a title bottom at 18 and lines of 1, y0 is 39 and the corner stops at 38.
  const int32_t y0 = haut + g.CellRect(g.LeftCol(), g.FixedRows() - 1).Bottom + lw;
  // The corner.
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(fond);
  c.Rectangle(Rect(bw, 0, gauche - bw, y0 - lw));

  // The rows and columns touched by the selection are collected once, so that the headers below
  // test membership instead of scanning the cells.
  TypeEnsemble<int32_t> lignes, colonnes;
  for (const TListCoord& s : g.CellulesSelectionnees) {
    lignes.Ajouter(s.Y);
    colonnes.Ajouter(s.X);
  }
  const TListOrvikDrawInfo& info = g.DrawInfo();
  const int32_t basGrille = haut + g.Height();
  // Goes one row past the last partly visible one, within the row count; the clipping below stops
  // the loop if that row is out of sight.
  const int32_t derniereLigne =
      std::min(g.RowCount() - 1, info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle) + 1);
  for (int32_t r = g.TopRow(); r <= derniereLigne; ++r) {
    const int32_t h = g.GetRowHeight(r);
    // A row without height gets no header, but its number is still used up, so the numbers shown
    // can skip.
    if (h <= 0) continue;
    const TRect cellule = g.CellRect(g.LeftCol(), r);
    TRect R = Rect(bw, haut + cellule.Top, gauche - bw, std::min(haut + cellule.Top + h, basGrille));
    if (R.Bottom <= R.Top) break;
    // Numbers start at 1 on the first data row: with 2 fixed rows, row 2 shows 1 and row 5 shows
    // 4.
    caseEnTete(R, IntToStr(r - g.FixedRows() + 1));
    // A two-pixel strip along the grid's edge marks a row with at least one selected cell.
    if (lignes.Contient(r)) barre(Rect(gauche - 2, R.Top, gauche, R.Bottom));
  }
  const int32_t droiteGrille = gauche + g.Width();
  const int32_t derniereColonne =
      std::min(g.ColCount() - 1, info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle) + 1);
  // Draws the letter of one column, clipped to the grid's right edge. AMarque is false for fixed
  // columns, which therefore show no selection strip.
  auto lettre = [&](int32_t ACol, bool AMarque) {
    const int32_t w = g.GetColWidth(ACol);
    if (w <= 0) return;
    const TRect cellule = g.CellRect(ACol, 0);
    const TRect R = Rect(gauche + cellule.Left, bw, std::min(gauche + cellule.Left + w, droiteGrille), haut);
    if (R.Right <= R.Left) return;
    caseEnTete(R, TQuorlinListe::LettresColonne(ACol));
    if (AMarque && colonnes.Contient(ACol)) barre(Rect(R.Left, haut - 2, R.Right, haut));
  };
  for (int32_t col = 0; col < g.FixedCols(); ++col) lettre(col, false);
  // Starts after the fixed columns, already drawn above, even if LeftCol is lower.
  for (int32_t col = std::max(g.LeftCol(), g.FixedCols()); col <= derniereColonne; ++col) lettre(col, true);
}

// The corner reaches down beside the title rows, not just above the grid. It has to be tested
// before EnTeteSousPoint, which would take those points for row numbers.
bool TQLCustomSkinListe::EstDansCoinTableur(int32_t X, int32_t Y) {
  if (!FListe) return false;
  return X < FListe->Left() && Y < FListe->Top() + FListe->CellRect(FListe->LeftCol(), FListe->FixedRows()).Top;
}

// Above the grid the result is {column, 0}, to its left {0, row}, inside it the cell itself, and
// {-1, -1} for nothing. As {0, 0} can be a letter or a number, callers tell them apart by the
// pointer's position.
TListCoord TQLCustomSkinListe::EnTeteSousPoint(int32_t X, int32_t Y) {
  if (!FListe) return {-1, -1};
  TQuorlinListe& g = *FListe;
  // A visible row serves as reference, one pixel inside which the grid's own hit test is made. The
  // clamp keeps the index valid: with no rows it falls to 0.
  const TRect premiere = g.CellRect(g.LeftCol(), std::min(g.TopRow(), std::max(0, g.RowCount() - 1)));
  if (Y < g.Top()) {
    const TListCoord c = g.MouseCoord(X - g.Left(), premiere.Top + 1);
    return c.X < 0 ? TListCoord{-1, -1} : TListCoord{c.X, 0};
  }
  if (X < g.Left()) {
    const TListCoord c = g.MouseCoord(premiere.Left + 1, Y - g.Top());
    return c.Y < 0 ? TListCoord{-1, -1} : TListCoord{0, c.Y};
  }
  return g.MouseCoord(X - g.Left(), Y - g.Top());
}

// The visible data cells in grid coordinates, without titles or the empty space past the last row
// and column. The grid must exist; the callers check it.
TRect TQLCustomSkinListe::ZoneDonneesGrille() {
  TQuorlinListe& g = *FListe;
  TRect r = g.ClientRect();
  r.Top = g.CellRect(g.LeftCol(), std::max(g.TopRow(), g.FixedRows())).Top;
  r.Right = std::min(r.Right, g.DrawInfo().ListBoundaryX);
  r.Bottom = std::min(r.Bottom, g.DrawInfo().ListBoundaryY);
  return r;
}

// Replaces the grid's hover by a tint over AZone. An empty zone just erases.
void TQLCustomSkinListe::TeinterZoneGrille(const TRect& AZone) {
  TQuorlinListe& g = *FListe;
  g.MasquerSurvol();
  // Also stops the follow-up timer, which is deliberately not started again for this tint.
  g.ReinitialiserSurvol();
  if (AZone.IsEmpty()) return;
  const TColor couleur = g.CouleurSelection();
  RemplirRectTransparent(*g.GetCanvasControle(), KOpaciteEnTete, AZone, couleur, couleur);
  // Erased by the grid's next erase; its follow-up timer would erase it as
  // soon as the pointer is off the grid.
  g.SurvolDessine = true;
}

// Returns true when the headers took the move, and MouseMove then skips the inherited handling. No
// target, or the same one as last time, gives false.
bool TQLCustomSkinListe::SuivreEnTetesTableur(TShiftState AShift, int32_t X, int32_t Y) {
  if (!ModeTableur || !FListe) return false;
  TQuorlinListe& g = *FListe;
  const bool gauche = AShift.Contient(ssLeft);
  // With the left button held the corner is ignored, so that a drag passing over it keeps
  // extending the selection.
  if (!gauche && EstDansCoinTableur(X, Y)) {
    if (FEnTeteSurvole != KCoinSurvole) TeinterZoneGrille(ZoneDonneesGrille());
    FEnTeteSurvole = KCoinSurvole;
    return true;
  }
  const TListCoord c = EnTeteSousPoint(X, Y);
  if (c.X < 0 || c.Y < 0 || c == FEnTeteSurvole) return false;
  const bool enLettres = Y < g.Top(), enNumeros = !enLettres && X < g.Left();
  if (gauche) {
    g.EtatGrille = 5;
    SignalerSelectionEnCours();
    const TCursor avant = Screen ? Screen->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    // An anchor of {0, 3} with the pointer on row 6 selects rows 3 to 6 over all columns; {2, 0}
    // with the pointer on column 4 selects columns 2 to 4. {0, 0} counts as a column, and {-1, -1}
    // selects nothing.
    if (FAncreEnTete.X == 0 && FAncreEnTete.Y > 0) {
      g.SelectionnerBloc({0, FAncreEnTete.Y}, {g.ColCount() - 1, c.Y});
    } else if (FAncreEnTete.Y == 0 && FAncreEnTete.X >= 0) {
      g.SelectionnerColonnes(FAncreEnTete.X, c.X);
    }
    if (Screen) Screen->SetCursor(avant);
  } else {
    g.EtatGrille = 0;
    const TRect donnees = ZoneDonneesGrille();
    if (enLettres) {
      const TRect cellule = g.CellRect(c.X, g.FixedRows());
      TeinterZoneGrille(Rect(cellule.Left, donnees.Top, cellule.Right, donnees.Bottom));
    } else if (enNumeros) {
      const TRect cellule = g.CellRect(g.LeftCol(), c.Y);
      TeinterZoneGrille(Rect(donnees.Left, cellule.Top, donnees.Right, cellule.Bottom));
    } else {
      // Over the cells themselves no header is concerned, so the tint is removed.
      g.MasquerSurvol();
      g.ReinitialiserSurvol();
    }
  }
  FEnTeteSurvole = c;
  return true;
}

// ---------------------------------------------------------------------------
// The mouse over the headers

void TQLCustomSkinListe::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // The inherited press tells OnMouseDown.
  THerite::MouseDown(AButton, AShift, X, Y);
  TPointeurFaible<TQLCustomSkinListe> vivante(this);
  if (!vivante) return;
  // Forgotten at each press, so that a drag begun off the headers does not extend an older
  // selection.
  FAncreEnTete = {-1, -1};
  FEnTeteSurvole = {-1, -1};
  const TCursor avant = Screen ? Screen->Cursor() : crDefault;
  bool change = false;
  // Shows the hourglass at most once; change then tells the end of the method to restore the
  // cursor.
  auto sablier = [&] {
    if (Screen && !change) Screen->SetCursor(crHourGlass);
    change = true;
  };
  if (ModeTableur && FListe && AButton == mbLeft) {
    TQuorlinListe& g = *FListe;
    if (EstDansCoinTableur(X, Y)) {
      sablier();
      g.ToutSelectionner();
    } else if (Y < g.Top()) {
      const TListCoord c = EnTeteSousPoint(X, Y);
      if (c.X >= 0) {
        FAncreEnTete = {c.X, 0};
        sablier();
        // Ctrl toggles the column and keeps the others, while selected rows are dropped.
        if (AShift.Contient(ssCtrl)) {
          TAbstractInfoColonne* colonne = g.Colonnes[c.X];
          g.SelectionnerColonne(c.X, !(colonne && colonne->Selected));
          g.ViderLignesSelectionnees();
          DoSelection();
        } else if (AShift.Contient(ssShift)) {
          // Shift extends from the selected column of lowest index, not from the last one clicked:
          // with 2 and 5 selected, a click on 7 gives 2 to 7. With none selected, the clicked
          // column is taken alone.
          int32_t premiere = -1;
          for (int32_t i = 0; i < g.Colonnes.Count() && premiere < 0; ++i)
            if (g.Colonnes[i] && g.Colonnes[i]->Selected) premiere = i;
          if (premiere >= 0) g.SelectionnerColonnes(premiere, c.X);
          else g.SelectionnerSeulementColonne(c.X);
        } else {
          g.SelectionnerSeulementColonne(c.X);
        }
      }
    } else if (X < g.Left()) {
      const TListCoord c = EnTeteSousPoint(X, Y);
      if (c.Y >= 0) {
        const int32_t r = c.Y;
        FAncreEnTete = {0, r};
        sablier();
        std::vector<TListCoord>& s = g.CellulesSelectionnees;
        // Adds the row cell by cell, leaving out those that may not be selected. It does not look
        // for duplicates, so the row's cells are removed from the list beforehand.
        auto ligneEntiere = [&] {
          for (int32_t col = 0; col < g.ColCount(); ++col)
            if (g.PeutSelectionner({col, r}, true)) s.push_back({col, r});
        };
        if (AShift.Contient(ssCtrl)) {
          // The cell of column 0 stands for the whole row. It is looked up before the erase, which
          // removes partly selected cells too.
          const bool avait = std::find(s.begin(), s.end(), TListCoord{0, r}) != s.end();
          std::erase_if(s, [r](const TListCoord& p) { return p.Y == r; });
          if (!avait) ligneEntiere();
        } else if (AShift.Contient(ssShift) && !s.empty()) {
          g.SelectionnerBloc({0, s.front().Y}, {g.ColCount() - 1, r});
        } else {
          s.clear();
          g.ViderLignesSelectionnees();
          g.EffacerSelectionColonnes();
          ligneEntiere();
        }
        DoSelection();
      }
    }
  }
  // The selection handlers may have destroyed this control, in which case no member may be touched
  // any more.
  if (!vivante) return;
  if (change && Screen) Screen->SetCursor(avant);
  if (FListe) DonnerFocusSiPossible(FListe);
}

void TQLCustomSkinListe::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  // A move the headers took is not the screen's (the inherited one tells
  // OnMouseMove).
  if (ModeTableur && SuivreEnTetesTableur(AShift, X, Y)) return;
  THerite::MouseMove(AShift, X, Y);
}

void TQLCustomSkinListe::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // Finishing the selection refreshes the statistics and can run outside handlers, so the control
  // is checked before the inherited release.
  TPointeurFaible<TQLCustomSkinListe> vivante(this);
  TerminerSelectionTableur(AButton);
  if (vivante) THerite::MouseUp(AButton, AShift, X, Y);
}

void TQLCustomSkinListe::MouseEnter() {
  THerite::MouseEnter();
  OublierSurvolEnTete();
}

void TQLCustomSkinListe::MouseLeave() {
  THerite::MouseLeave();
  OublierSurvolEnTete();
  // Without an anchor, a drag that comes back with the button held selects nothing until the next
  // press.
  if (ModeTableur) FAncreEnTete = {-1, -1};
}

// ---------------------------------------------------------------------------
// The record viewer

void TQLCustomSkinListe::BasculerFenetreVisualisation() {
  if (FFicheVisualisation && !FFormeVisualisation) FFicheVisualisation.Detacher();
  if (FFicheVisualisation) {
    FFormeVisualisation->Hide();
    return;
  }
  if (!InstanciateurVisuTableAff || !FListe) return;
  // The window opens past the vertical bar when there is one: with a grid 600 wide and a bar
  // ending at 617, x is 617.
  const int32_t x = std::max(FListe->Width(), FAscenseurV ? FAscenseurV->BoundsRect().Right : 0);
  const TPoint point = ClientToScreen({x, 0});
  TRef<IHandlerEventFicheVisuTableAff> handler(Nouveau<THandlerEventFicheVisuTableAff>(this));
  TRef<IFicheVisuTableAff> fiche;
  InstanciateurVisuTableAff->CreerFiche(fiche, this, point, TRef<IInterface>(GetInterfaceurListe()), handler,
                                        GetQLSkinData(), AvecVisualisation);
  TCustomForm* forme = fiche ? fiche->GetFiche() : nullptr;
  if (!forme) return;
  FFicheVisualisation = fiche;
  FFormeVisualisation = forme;
  // Held weakly, as for the statistics window, since the viewer's form may close after the list is
  // gone.
  TPointeurFaible<TQLCustomSkinListe> vivante(this);
  forme->OnClose = [vivante](TObjet*, TCloseAction&) {
    if (TQLCustomSkinListe* l = vivante.Get()) l->FermerFenetreVisualisation();
  };
}

// Shows in the viewer the article of the first selected row or, failing that, of the first
// selected cell. Without either, or for a row that has no article number, the viewer keeps what it
// shows.
void TQLCustomSkinListe::SuivreSelectionVisualisation() {
  if (FFicheVisualisation && !FFormeVisualisation) FFicheVisualisation.Detacher();
  if (!FFicheVisualisation || !FListe) return;
  int32_t ligne = -1;
  if (FListe->NombreLignesSelectionnees() > 0)
    ligne = int32_t(FListe->GetLigneSelectionnee(1)) + FListe->FixedRows() - 1;
  else if (!FListe->CellulesSelectionnees.empty())
    ligne = FListe->CellulesSelectionnees.front().Y;
  uint32_t numero = 0;
  if (ligne >= 0 && FListe->NumeroDeLigne(ligne, numero)) FFicheVisualisation->SelectionnerArticle(numero);
}

void TQLCustomSkinListe::FermerFenetreVisualisation() {
  // A form already freed leaves nothing to close. Past these two tests the form pointer is valid
  // and can be used directly.
  if (FFicheVisualisation && !FFormeVisualisation) FFicheVisualisation.Detacher();
  if (!FFicheVisualisation) return;
  TCustomForm* forme = FFormeVisualisation.Get();
  // Removed first, so that releasing the form does not call this method again.
  forme->OnClose = nullptr;
  FFicheVisualisation = nullptr;
  FFormeVisualisation = nullptr;
  forme->Release();
}

} // namespace Quorlin
