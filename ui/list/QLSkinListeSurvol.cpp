// The feedback that follows the mouse without touching the data: drawn on
// the window over its copy of the off-screen picture, and erased by
// copying the picture back, so that a move never repaints a cell.
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLLabel.h"
#include "ui/html/QLDrawHTML.h"

#include <cmath>

namespace Quorlin {

namespace {

// The highlight of the overlay: the selection colour blended at 30/255.
constexpr uint8_t KOpaciteSurvol = 30;

} // namespace

// Finds the widget at a point of one region of the grid, or null. ListeControlesRegion gives the
// candidate list and the kinds wanted from it. The first widget in list order that contains the
// point wins. Hidden widgets are skipped unless AAvecCaches is set.
TDrawControl* TQuorlinListe::ControleSousPoint(int32_t X, int32_t Y, uint8_t AModeRegion, bool AAvecCaches) const {
  TEnsemble<TypeDrawCtrlKind> genres;
  TListeDrawControls* liste = ListeControlesRegion(TypeCadran(AModeRegion), 1, genres);
  if (!liste) return nullptr;
  const int32_t indice = IndiceListeControles(genres.Contient(TypeDrawCtrlKind::dckInnerCells)        ? TypeDrawCtrlKind::dckInnerCells
                                              : genres.Contient(TypeDrawCtrlKind::dckFixedBottomCells) ? TypeDrawCtrlKind::dckFixedBottomCells
                                                                                                       : TypeDrawCtrlKind::dckFixedRightCells);
  for (TDrawControl* w : *liste) {
    // The list can hold kinds the region did not ask for. The kind of a widget depends on the
    // list's index and on whether it is among ControlesSuperposes.
    if (!genres.Contient(GenreControle(indice, ControlesSuperposes.contains(w)))) continue;
    if (!AAvecCaches && !w->GetVisible()) continue;
    const TRect r = w->GetBoundsRect();
    if (r.Contains({X, Y})) return w;
  }
  return nullptr;
}

// Draws again the visible, enabled widgets that overlap ARect, in all three lists. The hovered
// look is derived from ControleSurvole, so a repaint under the pointer keeps it.
void TQuorlinListe::RedessinerControlesSous(const TRect& ARect) {
  const TRect client = ClientRect();
  for (int32_t i = 0; i < 3; ++i)
    for (TDrawControl* w : ControlesDessines(i)) {
      if (!w->GetVisible() || !w->GetEnabled()) continue;
      const TRect r = w->GetBoundsRect();
      TRect commun;
      // A widget whose top left corner lies outside the client area is left out, even if part of
      // it overlaps ARect.
      if (!client.Contains(r.TopLeft()) || !IntersectRect(commun, r, ARect)) continue;
      w->SetSurvol(w == ControleSurvole, w->TailleCar);
    }
}

// Erases whatever overlay is on the window and forgets the hovered widget and link. EtatSurvol and
// CelluleSurvol are left as they are, so callers that need a fresh start reset them themselves.
void TQuorlinListe::MasquerSurvol() {
  if (!SurvolDessine) return;
  // Lowered before the copy, so that a call coming back here meanwhile returns at once.
  SurvolDessine = false;
  RectSurvol = TRect();
  AfficherBitmap();
  // The cursor a widget gave goes with it (a sizing cursor stays).
  if (ControleSurvole) {
    ControleSurvole->SetSurvol(false, ControleSurvole->TailleCar);
    SetCursor(NormalCursor);
  }
  ControleSurvole = nullptr;
  ZoneHtmlSurvolee = nullptr;
}

void TQuorlinListe::KeyUp(uint16_t& AKey, TShiftState AShift) {
  THerite::KeyUp(AKey, AShift);
  // State 8 is the row and column frame of SurlignerCadreEdition, and the release of any key ends
  // it. The state is zeroed here because MasquerSurvol does not do it, and ReevaluerSurvol does
  // nothing while it is 8.
  if (EtatSurvol == 8) {
    EtatSurvol = 0;
    MasquerSurvol();
  }
  if (Externe().ModeTableur()) TerminerToucheTableur();
}

// Forgets the hover state and stops the follow-up timer, but erases nothing: a caller that also
// wants the window clean calls MasquerSurvol.
void TQuorlinListe::ReinitialiserSurvol() {
  EtatSurvol = 0;
  CelluleSurvol = {-1, -1};
  KillTimer(cTimerSuiviSouris);
}

// Frames the hovered cell's column from the top down to it, and its row from the left edge up to
// it. Column 0, title rows and the {-1, -1} of "no cell" are refused before anything is erased.
void TQuorlinListe::SurlignerCadreEdition() {
  if (CelluleSurvol.X <= 0 || CelluleSurvol.Y < FFixedRows) return;
  MasquerSurvol();
  TCanvas& fenetre = *GetCanvasControle();
  TRect r = CellRect(CelluleSurvol.X, CelluleSurvol.Y);
  r.Inflate(1, 1);
  // For a cell at (100, 40)-(160, 60), r becomes (99, 39)-(161, 61), the column frame (99,
  // 0)-(161, 61) and the row frame (0, 39)-(161, 61). The white pair then lies one pixel further
  // out.
  TRect colonne = Rect(r.Left, 0, r.Right, r.Bottom), ligne = Rect(0, r.Top, r.Right, r.Bottom);
  // With a clear brush Rectangle draws its outline alone, and the cells inside stay readable.
  fenetre.Brush()->SetStyle(bsClear);
  fenetre.Pen()->SetWidth(1);
  fenetre.Pen()->SetColor(FCouleurAccentTitre);
  fenetre.Rectangle(colonne);
  fenetre.Rectangle(ligne);
  colonne.Inflate(1, 1);
  ligne.Inflate(1, 1);
  fenetre.Pen()->SetColor(clWhite);
  fenetre.Rectangle(colonne);
  fenetre.Rectangle(ligne);
  EtatSurvol = 8;
  SurvolDessine = true;
  DemarrerSuiviSouris();
}

// Draws the frame from the current cursor position, for use when no mouse move supplies one. A
// frame already shown is kept, and a cursor outside the cells changes nothing.
void TQuorlinListe::ReevaluerSurvol() {
  if (EtatSurvol == 8) return;
  const TPoint p = ScreenToClient(GetCursorPos());
  const TListCoord c = MouseCoord(p.X, p.Y);
  if (c.X < 0 || c.Y < 0) return;
  CelluleSurvol = c;
  SurlignerCadreEdition();
}

void TQuorlinListe::TailleFlecheTri(const TRect& ARect, int32_t& ATaille, int32_t& AHaut) {
  const int32_t h = GetCanvasDessin()->TextHeight(u"0");
  // Three quarters of the text height, rounded before the parity adjustment: a height of 15 gives
  // 11.25, hence 11 passed to AjusterParite.
  ATaille = AjusterParite(int32_t(std::lround(h * 3.0 / 4.0)), true);
  // The top leaves three quarters of the size above the bottom edge, in integer arithmetic: for a
  // size of 12 and a bottom of 30, 30 - 9 + 1 = 22.
  AHaut = ARect.Bottom - ATaille * 3 / 4 + 1;
}

// Returns true when the pointer is on the arrow or a button of a group row, with the overlay drawn
// and the cursor set. On false nothing was erased, and SuivreSurvol clears a button left
// highlighted from an earlier move.
bool TQuorlinListe::SurvolerBoutonCumul(int32_t X, int32_t Y, TListCoord ACellule, uint8_t AMode) {
  if (ACellule.X < 0 || ACellule.Y < FFixedRows) return false;
  TMetaInfosCell* m = MetaCelluleAuPoint({X, Y}, TypeCadran(AMode));
  // Rows at the deepest level have no such hover, nor do cells without initialised group data.
  if (!m || !m->FInfosCumul.Initialized || m->FInfosCumul.FLevel >= m->FInfosCumul.FLevelMax) return false;
  // The arrow and buttons where a click finds them.
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  if (!GetInfoCumulCellule(ACellule.X, ACellule.Y, cumul, infos)) return false;
  const TRect cellule = m->FCellRect;
  TCanvas& fenetre = *GetCanvasControle();
  TRect r;
  TypeBoutonCumul bouton{};
  const int32_t indice = cumul.BoutonsCumulInactifs ? -1 : BoutonCumulSousX(cumul, X, bouton);
  const bool fleche = SurFlecheCumul(cumul, X) && (cumul.EstDeployable() ||
                                                   cumul.GestionFlecheSansFils == TypeGestionFlecheSansFils::gfssACalculer);
  // The arrow is tested before the buttons, so it wins where both would match.
  if (fleche)
    r = Rect(IndentationNiveau(cumul, true), cellule.Top, GetIndentationCumul(cumul), cellule.Bottom);
  else if (indice >= 0)
    r = Rect(PositionBouton(cumul, indice), cellule.Top, FinBouton(cumul, indice), cellule.Bottom);
  else
    return false;
  // Moving within the same button redraws nothing. The comparison uses the whole hit zone, while
  // the button itself is drawn TailleBouton wide.
  if (!(EtatSurvol == 32 && r == RectSurvol)) {
    MasquerSurvol();
    if (fleche) {
      TRect sortie;
      DessinerFlecheCumul(sortie, fenetre, m->FNumeroArticle, cellule, cumul, m->FState, true);
    } else {
      DessinerBoutonCumul(fenetre, Rect(r.Left, cellule.Top, r.Left + TailleBouton(), cellule.Bottom), cumul,
                          m->FState, bouton, true);
    }
    RectSurvol = r;
    EtatSurvol = 32;
    SurvolDessine = true;
    DemarrerSuiviSouris();
  }
  CelluleSurvol = ACellule;
  SetCursor(crCurseurClic);
  return true;
}

// Shows what a title offers: a tint if the column can be sorted or moved, plus an arrow if it can
// be sorted. The tint covers the full height of the titles, not just the cell under the pointer.
void TQuorlinListe::SurvolerTitre(int32_t X, int32_t Y, TListCoord ACellule) {
  IListeExterne& e = Externe();
  TAbstractInfoColonne* colonne = ACellule.X < Colonnes.Count() ? Colonnes[ACellule.X] : nullptr;
  // A sortable title previews its sort; the check column never sorts.
  bool apercu = colonne && e.NombreTris() > 0 && !(AvecColonneCoche && ACellule.X == 0);
  if (apercu) {
    bool accepte = true;
    // The handler can veto the sort through accepte; without an answer it stays allowed.
    e.SurAutoriserTri(X, Y, colonne->Nom, accepte);
    apercu = accepte;
  }
  // Without a table behind, one level sorts only the sorted column.
  if (apercu && !FInterfaceurListe && e.NombreTris() == 1) apercu = e.ColonneCurseurTri(1) == colonne->Numero;
  // The column is passed as both arguments, since a hover has no destination yet.
  const bool mobile = colonne && FOptions.Contient(TListOption::goColMoving) &&
                      e.DeplacementColonneAutorise(ACellule.X, ACellule.X);
  // Erased before the test below, so that a title with nothing to offer also removes the previous
  // overlay.
  MasquerSurvol();
  EtatSurvol = 0;
  if (!apercu && !mobile) {
    CelluleSurvol = {-1, -1};
    return;
  }
  const TRect cellule = CellRect(ACellule.X, ACellule.Y);
  const TRect titre = Rect(cellule.Left, 0, cellule.Right, LimiteTitres(StructPaint.FDrawInfo));
  RemplirRectTransparent(*GetCanvasControle(), KOpaciteSurvol, titre, mobile ? CouleurSelection() : clNone,
                         CouleurSelection());
  if (apercu) {
    // Where a click would take it: down only for a column sorted up.
    bool descendant = false;
    // Both sort levels are searched. A direction of -1 turns the arrow down; a column found at
    // neither level keeps the arrow up.
    for (int32_t niveau = 1; niveau <= 2; ++niveau)
      if (e.ColonneCurseurTri(niveau) == colonne->Numero) descendant = e.SensCurseurTri(niveau) == -1;
    int32_t taille = 0, haut = 0;
    TailleFlecheTri(titre, taille, haut);
    DessinerFlecheDansRect(*GetCanvasControle(), Rect(titre.Left, haut, titre.Right, haut + taille), taille,
                           descendant ? FlecheBas : FlecheHaut, 2, 2, FCouleurAccentTitre, clWhite);
  }
  RectSurvol = titre;
  EtatSurvol = 16;
  SurvolDessine = true;
  DemarrerSuiviSouris();
}

// Tries the targets in order of priority: widget, link, group button, Ctrl frame, title, then
// cell. EtatSurvol records what was drawn: 1 a widget, 2 a column's own overlay, 4 a highlight, 8
// the frame, 16 a title, 32 a group button. 2 and 4 can combine into 6.
void TQuorlinListe::SuivreSurvol(TShiftState AShift, int32_t X, int32_t Y, uint8_t AMode) {
  if (EditionEnCours || AvecControleEnfant) return;
  const bool geste = EtatGrille >= 1 && EtatGrille <= 4;
  // While a button is held no new hover is started. The existing one is erased, except during a
  // grid gesture (states 1 to 4).
  if (AShift.Contient(ssLeft) || AShift.Contient(ssRight) || AShift.Contient(ssMiddle)) {
    if (!geste) MasquerSurvol();
    return;
  }
  if (EtatCurseur != 0 && !geste) {
    MasquerSurvol();
    return;
  }
  // Widgets: the one under the pointer shows hovered.
  if (Enabled()) {
    if (TDrawControl* w = ControleSousPoint(X, Y, AMode)) {
      if (w != ControleSurvole) {
        // MouseLeave must come first, because MasquerSurvol sets ControleSurvole to null. The new
        // widget is drawn after the erase, which would otherwise wipe it.
        if (ControleSurvole) ControleSurvole->MouseLeave();
        MasquerSurvol();
        ControleSurvole = w;
        w->MouseEnter();
        w->SetSurvol(true, w->TailleCar);
        SurvolDessine = true;
        EtatSurvol = 1;
        // With no cell remembered, the cell under the pointer is drawn afresh once the pointer
        // leaves the widget.
        CelluleSurvol = {-1, -1};
        DemarrerSuiviSouris();
      }
      // Asked again on each move over the widget, as the cursor can depend on the point, and after
      // MasquerSurvol, which may have restored NormalCursor.
      SetCursor(w->GetCursorAt(X, Y, NormalCursor));
      return;
    }
    if (ControleSurvole) MasquerSurvol();
  }
  // A link of an HTML cell: its zone framed.
  THtmlContent* zone = nullptr;
  for (THtmlDocument* d : DocumentsHtml()) {
    THtmlContent* noeud = nullptr;
    // A node without an address does not end the search; the next document may still have a link
    // there.
    if (!d->HitTest(X, Y, noeud) || !noeud || noeud->URL().empty()) continue;
    // The enclosing link is preferred, so that the whole link is tinted and not just the fragment
    // hit. The node itself serves when it has no such parent.
    zone = THtmlDocument::GetAHrefParent(noeud);
    if (!zone) zone = noeud;
    break;
  }
  if (zone) {
    if (zone != ZoneHtmlSurvolee) {
      MasquerSurvol();
      ZoneHtmlSurvolee = zone;
      RemplirRectTransparent(*GetCanvasControle(), KOpaciteSurvol, zone->ZoneRect(), CouleurSelection(),
                             CouleurSelection());
      SurvolDessine = true;
      CelluleSurvol = {-1, -1};
      DemarrerSuiviSouris();
    }
    // The pointer's hand is the link handling's.
    return;
  }
  if (ZoneHtmlSurvolee) MasquerSurvol();
  const TListCoord c = CoordDepuisPoint(X, Y, StructPaint.FDrawInfo);
  if (SurvolerBoutonCumul(X, Y, c, AMode)) return;
  if (EtatSurvol == 32) {
    // Off the button, the cell is highlighted afresh.
    MasquerSurvol();
    EtatSurvol = 0;
    CelluleSurvol = {-1, -1};
  }
  // Both tests are needed: after an erase the same cell has to be drawn again.
  if (c == CelluleSurvol && SurvolDessine) return;
  CelluleSurvol = c;
  if (AShift.Contient(ssCtrl)) {
    if (!geste) SurlignerCadreEdition();
    return;
  }
  if (geste) {
    ReinitialiserSurvol();
    return;
  }
  // The creation row is the last fixed row: with FFixedRows at 2 it is row 1. It is highlighted
  // like a data row instead of being treated as a title.
  const bool creation = FOrvikOptions.Contient(TOrvikOption::AvecCreation) && FFixedRows > 0 && c.Y == FFixedRows - 1;
  if (c.X < 0 || c.Y < 0) {
    MasquerSurvol();
    EtatSurvol = 0;
    return;
  }
  if (c.Y < FFixedRows && !creation) {
    SurvolerTitre(X, Y, c);
    return;
  }
  IListeExterne& e = Externe();
  TypeCellSelectKind genre = FOptions.Contient(TListOption::goCellSelect) ? TypeCellSelectKind::ctkCell
                                                                          : TypeCellSelectKind::ctkRow;
  // The outer list can refuse the highlight here; any other answer leaves the unit chosen from the
  // options.
  const TypeCellSelectKind demande = e.SelectKindSurvol(c);
  if (demande == TypeCellSelectKind::ctkNoSelection) genre = demande;
  uint8_t bits = 0;
  if (genre != TypeCellSelectKind::ctkNoSelection && (creation || PeutSelectionner(c, false))) bits |= 4;
  // A group row is highlighted only when it may be selected (or is of the
  // deepest level).
  if (TMetaInfosCell* m = MetaCelluleAuPoint({X, Y}, TypeCadran(AMode))) {
    const TypeInfoCumul& cumul = m->FInfosCumul;
    if (cumul.Initialized && cumul.FLevel != cumul.FLevelMax &&
        !cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable))
      bits &= uint8_t(~4);
  }
  // The decisions are made, and the old overlay goes before the new layers are blended over the
  // cells.
  MasquerSurvol();
  // The column's own overlay of the hovered cell, drawn first.
  if (TAbstractInfoColonne* colonne = c.X < Colonnes.Count() ? Colonnes[c.X] : nullptr) {
    TRect r = CellRect(c.X, c.Y);
    // Starts true, so a column's overlay counts as drawn unless the column lowers the flag.
    bool rafraichir = true;
    colonne->DessinerCelluleOverlay(c.X, c.Y, r, GetCanvasControle(), creation, rafraichir);
    if (rafraichir) bits |= 2;
  }
  if (bits & 4) {
    const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
    TRect r = CellRect(c.X, c.Y);
    r.Inflate(info.EffectiveHorzLineWidth, info.EffectiveHorzLineWidth);
    IntersectRect(r, r, ClientRect());
    TRect h = r;
    // A row highlight runs from the left edge to the end of the columns or of the window: with a
    // client width of 800 and a boundary at 620, it stops at 620.
    if (creation || genre == TypeCellSelectKind::ctkRow) {
      h.Left = 0;
      h.Right = std::min(ClientWidth(), info.ListBoundaryX);
    } else if (genre == TypeCellSelectKind::ctkCol) {
      h.Top = 0;
      h.Bottom = std::min(ClientHeight(), info.ListBoundaryY);
    }
    // The outer list may reshape the rectangle; emptying it cancels the highlight.
    e.RectSelectionPersonnalise(c, genre, TypeSelectRectDrawing::srdCellOverlay, h);
    if (h.IsEmpty()) {
      bits &= uint8_t(~4);
    } else {
      RemplirRectTransparent(*GetCanvasControle(), KOpaciteSurvol, h, clNone, CouleurSelection());
      RectSurvol = h;
      // A highlight that leaves the left edge tints the row's leading cell
      // too (a total row drawn by cells starts where it says).
      const TMetaInfosCell* m = MetaCelluleDeCellule(c);
      const bool totalParCellules =
          m && m->FInfosCumul.Initialized &&
          (m->FInfosCumul.DessinCumul == TypeDessinCumul::dcCellule || m->FInfosCumul.DessinCumul == TypeDessinCumul::dcCustom);
      if (h.Left > 0 && genre != TypeCellSelectKind::ctkCol && !totalParCellules) {
        const TRect tete = RectCelluleTete(c.Y);
        if (!tete.IsEmpty()) RemplirRectTransparent(*GetCanvasControle(), KOpaciteSurvol, tete, clNone, CouleurSelection());
      }
    }
  }
  // The creation row that also edits: framed in its own colour.
  if (creation && FOrvikOptions.Contient(TOrvikOption::AvecModification)) {
    TCanvas& fenetre = *GetCanvasControle();
    TRect r = CellRect(c.X, c.Y);
    r.Left = 0;
    r.Right = std::min(ClientWidth(), StructPaint.FDrawInfo.ListBoundaryX);
    fenetre.Brush()->SetStyle(bsClear);
    fenetre.Pen()->SetWidth(1);
    fenetre.Pen()->SetColor(FCouleurLigneCreation);
    fenetre.Rectangle(r);
    // Counts the frame as drawn even where the highlight was refused, so that SurvolDessine is
    // raised and the frame gets erased later.
    bits |= 4;
  }
  // With no bit set, SurvolDessine stays false after the erase, and the next move over this cell
  // evaluates it again.
  EtatSurvol = bits;
  if (bits != 0) {
    SurvolDessine = true;
    DemarrerSuiviSouris();
  }
}

} // namespace Quorlin
