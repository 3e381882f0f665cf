// One cell of the grid painted from its layout: the titles and the
// creation row through their columns, total rows through their own look
// (tree button, total buttons, indentation, repetition cells), and every
// cell description (pictures, widgets, text, hatching, split parts)
// through the named paint procedures.  A column that raises shows the
// error look in its cell; any other failure paints the cell red and goes
// on to the paint.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "mail/settings/CourrierHtml.h"
#include "platform/ihm/GPGraphics.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ErrorLong, u" Erreur ")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ErrorShort, u" X ")

using namespace PeintureListe;

namespace {

// These three kinds treat a total as a row across the grid; the other kinds paint it cell by cell.
// DessinerMetaCellule uses this as its first choice between the two layouts.
bool EnLigne(const TypeInfoCumul& ACumul) {
  return ACumul.DessinCumul == TypeDessinCumul::dcLigne || ACumul.DessinCumul == TypeDessinCumul::dcLigneCustom ||
         ACumul.DessinCumul == TypeDessinCumul::dcTitre;
}

// Unlike EnLigne, this leaves out dcLigneCustom. A plain row or title is painted in one go over
// the full width, while a custom row is still painted by each of its cells.
bool LigneOuTitre(const TypeInfoCumul& ACumul) {
  return ACumul.DessinCumul == TypeDessinCumul::dcLigne || ACumul.DessinCumul == TypeDessinCumul::dcTitre;
}

// The deepest level stands for the detail rows. With FLevelMax 3, level 3 is a detail and levels 1
// and 2 are groups.
bool EstDetail(const TypeInfoCumul& ACumul) { return ACumul.FLevel == ACumul.FLevelMax; }

// True for a numeric kind that shows zero as blank and holds zero. DessinerInfosCell then
// registers no hint, since the cell looks empty.
bool ZeroMasque(const TypeInfosCell& ACell) {
  return (ACell.FDrawCell == TypeDrawCell::dwNombre || ACell.FDrawCell == TypeDrawCell::dwDuree ||
          ACell.FDrawCell == TypeDrawCell::dwValTexte) &&
         ACell.FAffZero == TypeAffichageZero::azVide && ACell.FValue == 0;
}

const char16_t* NomPoliceCellule(TypeFontName ANom) {
  switch (ANom) {
    case TypeFontName::fontSmall: return u"Small Fonts";
    case TypeFontName::fontChasseFixe: return u"Courier New";
    default: return u"Arial";
  }
}

} // namespace

// ---------------------------------------------------------------------------
// One layout

void TQuorlinListe::DessinerMetaCellule(const TListOrvikDrawInfo& AInfo, TMetaInfosCell& AMeta) {
  // Chooses how a cell is painted in this order: creation row, column title, ordinary cell, total
  // laid out as a row, total laid out by cells. The outer list then draws over the result.
  // AMeta.FCellRect is left as it is, while r and etat are working copies that the branches narrow
  // and change.
  if (DebugProcsPeinture) {
    // The trace restarts for each cell, so the count read at the end belongs to this cell alone.
    ProcsPeinture.clear();
    ProfondeurProcs = 0;
  }
  TListOrvikDrawState etat = AMeta.FState;
  TRect r = AMeta.FCellRect;
  const int32_t col = AMeta.FPositionCell.X, row = AMeta.FPositionCell.Y;
  TCanvas& c = *GetCanvasDessin();
  try {
    if (AMeta.FInfoCol) {
      TAbstractInfoColonne* colonne = AMeta.FInfoCol;
      TypeInfoCumul& cumul = AMeta.FInfosCumul;
      TypeInfosCell& cell = AMeta.FInfosCell;
      auto contenu = [&](const TRect& ARect) { DessinerContenuMeta(AMeta, ARect, etat); };
      // The total background uses the colours of its level when the total has colours, and the
      // standard fill otherwise. No text is drawn here, so buttons and text can be laid over it.
      auto fondCumul = [&](const TRect& ARect) {
        if (cumul.AvecCouleurs) {
          TRect o;
          DrawStdCumul(o, ARect, String(), etat, cumul.FLevel, cumul.FLevelMax, taLeftJustify, {fsBold}, 0);
        } else {
          FillStdCell(ARect, etat);
        }
      };
      // The creation row is the last fixed row: with 2 fixed rows it is row 1. It has to be tested
      // before the titles, because the next condition would take it as a title row.
      if (row == FFixedRows - 1 && FOrvikOptions.Contient(TOrvikOption::AvecCreation)) {
        AppliquerPoliceDessin();
        colonne->DessinerCelluleCreation(col, row, r, etat);
      } else if (row < FFixedRows && !cell.Initialized()) {
        AppliquerPoliceTitre();
        DessinerTitreColonne(colonne, col, row, r, etat);
        // Only the last column shown gets this closing line, and only when columns can be resized.
        // The outer list may overturn the default, which refuses fixed columns.
        if (col == AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle) &&
            FOptions.Contient(TListOption::goColSizing)) {
          bool accepte = col >= FFixedCols;
          Externe().SurAutoriserChangerTailleColonne(col, accepte);
          if (accepte && !EstEnExport()) {
            // The line stays inside the visible width. With a list 500 wide and a column ending at
            // 520, it is drawn at 499.
            const int32_t x = std::min(AInfo.ListWidth, r.Right) - 1;
            c.Pen()->SetColor(FCouleurLignes);
            c.Pen()->SetWidth(1);
            c.MoveTo(x, r.Top);
            c.LineTo(x, r.Bottom);
          }
        }
      } else {
        AppliquerPoliceDessin();
        if (!cumul.Initialized) {
          contenu(r);
        } else {
          cell.DefaultsProps(AMeta.FCellRect, {col, row});
          // In a capture, the editable state is worked out again from the data: a detail row asks
          // its cell, a group row asks its total options. The fixed state is removed, so the
          // captured cell does not carry the look of a fixed one.
          if (EstEnExport()) {
            const bool nonEditable = EstDetail(cumul) ? cell.NonEditable
                                                      : !cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
            if (nonEditable)
              etat.Inclure(TOrvikDrawState::gdNotEditable);
            else
              etat.Exclure(TOrvikDrawState::gdNotEditable);
            etat.Exclure(TOrvikDrawState::gdFixed);
          }
          const int32_t derniere = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
          // The check box column is handled before any total layout, so its box is drawn in its
          // own cell and is not covered by the row's band.
          if (AvecColonneCoche && col == 0 && cell.FDrawCell == TypeDrawCell::dwCoche) {
            DessinerTexteCumul(r, cumul, cell, etat);
          } else if (EnLigne(cumul)) {
            if (EstDetail(cumul)) {
              // A custom row without a named column indents its detail cells. Taking the larger
              // value moves only cells that start before the indentation: with an indentation of
              // 30, a cell starting at 0 moves to 30 and one starting at 120 stays.
              if (cumul.DessinCumul == TypeDessinCumul::dcLigneCustom && cumul.CustomColIndex == -1)
                r.Left = std::max(r.Left, GetIndentationCumul(cumul));
              contenu(r);
            } else {
              // The band of a total row covers the whole list width, but starts after the check
              // box column when there is one.
              TRect t = Rect(AvecColonneCoche ? LargeurColonneCoche() : 0, r.Top, AInfo.ListWidth, r.Bottom);
              if (LigneOuTitre(cumul)) {
                // Column 0 of the grid carries the row's text in a capture
                // (a fixed right column's index 0 is not it).
                if (EstEnExport() && col == 0 && AMeta.FCadran == TypeCadran::cCentral) {
                  t.Left = 0;
                  DessinerTexteCumul(t, cumul, cell, etat);
                } else if (col == derniere && !EstEnExport()) {
                  // The state received is that of the last cell only. When whole rows are
                  // selected, any selected cell on this row must therefore mark the band as
                  // selected.
                  if (Externe().SelectionLigneEntiere() &&
                      std::any_of(CellulesSelectionnees.begin(), CellulesSelectionnees.end(),
                                  [row](const TListCoord& ACell) { return ACell.Y == row; }))
                    etat.Inclure(TOrvikDrawState::gdSelected);
                  fondCumul(t);
                  // The buttons come first because they return where the text may start.
                  t.Left = DessinerBoutonsCumul(AMeta, t, etat);
                  if (cumul.DessinCumul == TypeDessinCumul::dcTitre) cell.FTxtHAlign = taCenter;
                  DessinerTexteCumul(t, cumul, cell, etat);
                }
              } else {
                // Here each cell fills its own part of the row. Column 0 is skipped when it holds
                // the check boxes.
                if (col > 0 || !AvecColonneCoche) fondCumul(r);
                // One cell carries the buttons: the column named by CustomColIndex, or column 0
                // when the index is -1. The other cells only need to know where the indentation
                // ends.
                const bool porteur = (cumul.CustomColIndex >= 0 && col == cumul.CustomColIndex) ||
                                     (col == 0 && cumul.CustomColIndex == -1);
                const int32_t x = porteur ? DessinerBoutonsCumul(AMeta, r, etat) : FinIndentationCumul(cumul);
                // A cell narrower than the indentation keeps its left edge, since moving it would
                // turn the rectangle inside out. For a cell from 0 to 40, x = 25 moves the left
                // edge to 25, while x = 55 changes nothing.
                if (x < r.Right) r.Left = std::max(r.Left, x);
                DessinerTexteCumul(r, cumul, cell, etat);
                // A label the column draws starts past the arrow and the
                // buttons drawn here, which it would cover otherwise.
                TRect l = t;
                if (porteur && (FlecheCumulDessinee(cumul) || !cumul.BoutonsCumul.empty()))
                  l.Left = std::max(l.Left, x);
                colonne->DessinerCumulPersonnalise(cumul.NumeroArticle, r, l, etat, cumul);
              }
            }
          } else {
            const TRect ligneCumul =
                Rect(FinIndentationCumul(cumul), AMeta.FCellRect.Top, AInfo.ListWidth, AMeta.FCellRect.Bottom);
            if (EstDetail(cumul)) {
              // A true result means the shaded repetition look has been painted and r now holds
              // the place of the text. On false, r is untouched and the cell is painted as
              // ordinary content.
              if (DessinerRepetitionCumul(AMeta, r)) {
                if (cell.Initialized()) {
                  if (FOptions.Contient(TListOption::goCellSelect) && etat.Contient(TOrvikDrawState::gdSelected))
                    FillStdCell(r, etat);
                  // The selection has just been painted if it was wanted, so the state is cleared
                  // and the text that follows is drawn as in an unselected cell.
                  etat.Exclure(TOrvikDrawState::gdSelected);
                  DessinerTexteCumul(r, cumul, cell, etat);
                } else {
                  TRect o;
                  if (cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable))
                    DrawStdCell(o, r, cumul.Texte, etat, taLeftJustify, {}, clNone, bsSolid, taVerticalCenter, 0);
                  else
                    DrawShadeCell(o, r, cumul.Texte, etat, taLeftJustify, {fsBold}, 0);
                }
                if (cumul.DessinCumul == TypeDessinCumul::dcCustom) {
                  // The column receives copies, so nothing it does to these rectangles reaches the
                  // layout, which is still needed at the end for the outer list and the trace.
                  TRect cellule = AMeta.FCellRect, l = ligneCumul;
                  colonne->DessinerCumulPersonnalise(cumul.NumeroArticle, cellule, l, etat, cumul);
                }
              } else {
                // The strip left free by the indentation is filled first, because contenu paints
                // only the narrowed rectangle. With an indent of 2, a step of 16 and a margin of
                // 4, the content starts 36 further right.
                if (cumul.CustomLastLevelOrRepetitionIndent > 0) {
                  FillStdCell(r, etat);
                  r.Left += cumul.CustomLastLevelOrRepetitionIndent * (PasIndentationCumul(true)) + Marge4();
                }
                contenu(r);
              }
            } else {
              if (!DessinerRepetitionCumul(AMeta, r)) fondCumul(r);
              // The group's button and text go in its own column: the one
              // named, else the column of its level.
              bool porteur;
              if (cumul.CustomColIndex >= 0) {
                porteur = col == cumul.CustomColIndex;
              } else {
                // Levels count from 1 and columns from 0. A level whose own column is scrolled out
                // moves to the scrolled part. With 1 fixed column and LeftCol() at 4, level 2
                // gives niveau 1, and column 4 carries it, since 4 - 3 = 1. Level 1 stays in
                // column 0, and level 6 is in its own column 5.
                const int32_t niveau = cumul.FLevel - 1;
                const int32_t indice = niveau < FFixedCols || niveau >= LeftCol() ? col : col - (LeftCol() - FFixedCols);
                porteur = niveau == indice;
              }
              if (porteur) r.Left = DessinerBoutonsCumul(AMeta, r, etat);
              DessinerTexteCumul(r, cumul, cell, etat);
              if (cumul.DessinCumul == TypeDessinCumul::dcCustom) {
                TRect cellule = AMeta.FCellRect, l = ligneCumul;
                colonne->DessinerCumulPersonnalise(cumul.NumeroArticle, cellule, l, etat, cumul);
              }
            }
          }
        }
      }
    }
    // The outer list draws last, over what the grid has painted, and is called even for a cell
    // without a column. It gets a copy of the full cell, not the rectangle narrowed above.
    TRect rect = AMeta.FCellRect;
    Externe().DessinerCellule(col, row, rect, etat);
    // The count is read after the outer list's turn, so procedures it called through the grid are
    // included. Up to 1 is green, 2 and 3 are orange, 4 or more is red.
    if (DebugProcsPeinture) {
      const int32_t n = int32_t(ProcsPeinture.size());
      if (!EstEnExport()) {
        c.Brush()->SetStyle(bsSolid);
        c.Brush()->SetColor(n < 2 ? GetCouleurVerte(false) : n <= 3 ? GetCouleurOrange(false) : GetCouleurRouge(false));
        c.Font()->SetColor(clWhite);
        DessinerTexteAjuste(c, AMeta.FCellRect, u" " + IntToStr(n) + u" ", taCenter, {}, clNone);
      }
      // The highest count is kept in a capture too, which is how MontrerPireCellule finds its
      // cell. The comparison is strict, so the first of several equal cells wins: for counts 3, 5,
      // 5 it is the second cell.
      if (n > MaxProcs) {
        MaxProcs = n;
        CelluleMaxProcs = {col, row};
      }
    }
  } catch (...) {
    // The red fill marks the failing cell on screen, then the exception goes on to the caller. A
    // capture gets no fill, as nobody looks at its canvas.
    if (!EstEnExport()) Remplir(c, AMeta.FCellRect, clRed);
    throw;
  }
}

void TQuorlinListe::DessinerContenuMeta(TMetaInfosCell& AMeta, const TRect& ARect, TListOrvikDrawState AEtat) {
  TypeInfosCell& cell = AMeta.FInfosCell;
  // The first flag says that a description will be painted, the second that the standard
  // background must be laid under it. A description already filled in needs no such background,
  // since DessinerInfosCell fills its own.
  bool a = cell.Initialized(), b = false;
  if (!a) {
    if (AMeta.FNumeroArticle != 0) {
      a = b = AMeta.FResultatGetInfosCell;
    } else if (AMeta.FCadran == TypeCadran::cBottom || AMeta.FCadran == TypeCadran::cFooter) {
      a = b = AMeta.FResultatGetInfosCell;
      // A total at the bottom that was answered without a description gets only a background: its
      // own one if DessinerFondTotal paints it, else the standard fill.
      if (a) {
        if (!DessinerFondTotal(cell, ARect, AEtat)) FillStdCell(ARect, AEtat);
        return;
      }
    }
  }
  if (b) FillStdCell(ARect, AEtat);
  if (a) {
    // DessinerInfosCell takes its place from the description and not from a parameter, so the
    // description must be given ARect before the call.
    cell.DefaultsProps(ARect, cell.FCellPos);
    DessinerInfosCell(cell, AEtat, false);
    return;
  }
  // Only the column's own painting is guarded here. A failure while a description is painted goes
  // up to DessinerMetaCellule, which fills the cell red and rethrows.
  try {
    if (AMeta.FCadran != TypeCadran::cCentral) {
      TRect r = ARect;
      AMeta.FInfoCol->DessinerFixedBottomRow(cell.FCellPos.X, cell.FCellPos.Y, r, AEtat);
    } else {
      AMeta.FInfoCol->DessinerCellule(AMeta.FPositionCell.X, AMeta.FPositionCell.Y, ARect, AEtat);
    }
  } catch (const Exception& e) {
    DessinerCelluleErreur(ARect, e.Message());
  }
}

// Paints the shading of a repetition cell and moves ARect to where its content goes. It returns
// false, with nothing painted or changed, for other cells. It also writes into the layout: the
// option that allows picking is removed, and unset text colours are filled in.
bool TQuorlinListe::DessinerRepetitionCumul(TMetaInfosCell& AMeta, TRect& ARect) {
  TypeInfoCumul& cumul = AMeta.FInfosCumul;
  if (cumul.FCelluleCumul != TypeCelluleCumul::ccRepetition) return false;
  TypeInfosCell& cell = AMeta.FInfosCell;
  const bool editable = cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
  if (!editable) {
    // A repetition cell is never picked.
    cumul.OptionsCumul.Exclure(TypeOptionCumul::ocSelectionnable);
    TRect o;
    DrawShadeCell(o, ARect, String(), AMeta.FState, taLeftJustify, {fsBold});
  }
  if (cell.Initialized()) {
    // A font colour of 0 stands for "not set" here, whereas a glyph uses clNone for that, hence
    // the two different tests.
    if (cell.FFontColor == 0) cell.FFontColor = FCouleurTexteRepetition;
    if (cell.FDrawCell == TypeDrawCell::dwQuorFont && cell.FSingleElementInfo.FInfoChar.Initialized() &&
        cell.FSingleElementInfo.FInfoChar.FontColor == clNone)
      cell.FSingleElementInfo.FInfoChar.FontColor = FCouleurTexteRepetition;
  }
  ARect = RectTexteCumul(AMeta.FInfoCol, ARect, cumul);
  // When a custom indent is set, this takes back the margin RectTexteCumul has just added. With an
  // indent of 2 and a step of 16, the content then starts exactly 32 further right.
  if (cell.Initialized() && !editable) ARect.Left -= Marge4();
  return true;
}

TRect TQuorlinListe::RectTexteCumul(TAbstractInfoColonne* AColonne, const TRect& ARect, const TypeInfoCumul& ACumul) {
  TRect r = ARect;
  if (ACumul.CustomLastLevelOrRepetitionIndent == 0) {
    // A column that is not among those shown is treated as the first one. The position gives the
    // level to indent for: index 0 takes the indentation of level 1, index 2 that of level 3.
    const int32_t position = std::max(0, Colonnes.IndexOf(AColonne));
    // This replaces the left edge by the computed indentation, while the other branch adds to the
    // edge it was given.
    r.Left = GetIndentationCumul(
        TypeInfoCumul::CreateLevel(ACumul.FEstDeploye, 1 + position, ACumul.FLevelMax, TypeDessinCumul::dcCellule));
  } else {
    r.Left += ACumul.CustomLastLevelOrRepetitionIndent * PasIndentationCumul(true) + Marge4();
  }
  return r;
}

// Draws the tree button, then the total's own buttons from its right edge on, and returns the x
// where the text starts. Callers must use that value as their left edge, or the text would run
// over the buttons.
int32_t TQuorlinListe::DessinerBoutonsCumul(TMetaInfosCell& AMeta, const TRect& ARect, TListOrvikDrawState AEtat) {
  const TypeInfoCumul& cumul = AMeta.FInfosCumul;
  TRect r = DessinerBoutonArbre(AMeta.FNumeroArticle, ARect, cumul, AEtat);
  int32_t x = r.Right;
  if (!cumul.BoutonsCumul.empty()) x = DessinerBoutonsTotal(Rect(x, ARect.Top, ARect.Right, ARect.Bottom), cumul, AEtat).Right;
  if (AMeta.FInfosCell.Initialized() && !cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable)) x -= Marge4();
  return x;
}

void TQuorlinListe::DessinerTexteCumul(const TRect& ARect, TypeInfoCumul& ACumul, TypeInfosCell& ACell,
                                       TListOrvikDrawState AEtat) {
  TRect o;
  const bool repetition = ACumul.FCelluleCumul == TypeCelluleCumul::ccRepetition;
  // An editable, coloured total gets the edit look first, with an empty text when a description
  // follows, so that the description drawn on top is the only text. Repetition cells are kept out
  // because DessinerRepetitionCumul has already given them their look.
  if (ACumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable) && ACumul.AvecCouleurs && !repetition) {
    if (ACell.Initialized()) {
      DrawEditableCumul(o, ARect, String(), AEtat, ACell.FTxtHAlign, ACumul.FLevel, ACumul.FLevelMax, {fsBold});
      ACell.DefaultsProps(ARect, ACell.FCellPos);
      DessinerInfosCell(ACell, AEtat, true);
    } else {
      DrawEditableCumul(o, ARect, ACumul.Texte, AEtat, ACell.FTxtHAlign, ACumul.FLevel, ACumul.FLevelMax, {fsBold});
    }
  } else if (ACell.Initialized()) {
    ACell.DefaultsProps(ARect, ACell.FCellPos);
    // With total colours, the description is painted as transparent, so that it does not cover the
    // background its caller has laid.
    DessinerInfosCell(ACell, AEtat, ACumul.AvecCouleurs);
  } else {
    TCanvas& c = *GetCanvasDessin();
    if (EstEnExport()) {
      // A capture records the text with its style at the cell's corner and draws nothing. Black on
      // white is used in place of the screen's colours.
      CaptureTexteXY(ARect.Left, ARect.Top, ACumul.Texte, c.Font()->Style(), clBlack, clWhite);
    } else {
      c.Brush()->SetStyle(bsClear);
      DessinerTexte(o, ARect, ACumul.Texte, AEtat, 0, ACell.FTxtHAlign, taVerticalCenter, c.Font()->Style(), 1);
    }
  }
}

void TQuorlinListe::DessinerTitreColonne(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                                         const TRect& ARect, TListOrvikDrawState AEtat) {
  try {
    AColonne->DessinerCelluleTitre(ACol, ARow, ARect, AEtat);
  } catch (const Exception& e) {
    DessinerCelluleErreur(ARect, e.Message());
  }
}

void TQuorlinListe::DessinerCelluleErreur(const TRect& ARect, const String&) {
  // A capture leaves a failing cell blank; the hatching and the error word are for the screen
  // only.
  if (EstEnExport()) return;
  TCanvas& c = *GetCanvasDessin();
  Remplir(c, ARect, FCouleurFond);
  c.Pen()->SetColor(GetCouleurRouge(false));
  c.Pen()->SetWidth(1);
  c.Brush()->SetColor(FCouleurFond);
  {
    auto g = CreerGPGraphics(c);
    const TPoint coins[] = {Point(ARect.Left, ARect.Top), Point(ARect.Right, ARect.Top),
                            Point(ARect.Right, ARect.Bottom), Point(ARect.Left, ARect.Bottom)};
    FillPolygonGDIPlus(*g, c, coins, 3, 150, HatchStyleDiagonalCross);
  }
  // With a clear brush, Rectangle draws only the red frame and leaves the hatching visible inside
  // it.
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(ARect);
  c.Font()->SetColor(GetCouleurRouge(false));
  const String longue = Res(QLSkinListe_RS_ErrorLong);
  // The short form is used when the long one is wider than the cell: a long text of 45 in a cell
  // of 30 gives the short one.
  const String texte = c.TextWidth(longue) > ARect.Width() ? Res(QLSkinListe_RS_ErrorShort) : longue;
  DessinerTexteAjuste(c, ARect, texte, taCenter, {}, clNone);
}

// ---------------------------------------------------------------------------
// A cell description

void TQuorlinListe::DessinerInfosCell(TypeInfosCell& ACell, TListOrvikDrawState AEtat, bool ATransparent) {
  TCanvas& c = *GetCanvasDessin();
  TRect r = ACell.FCellRect;
  // A split cell paints nothing itself. Its parts must be given their rectangles by
  // DecouperCellule before DessinerSousCellules paints them, and a split cell without parts stays
  // as it is.
  if (ACell.FDrawCell == TypeDrawCell::dwSplittedCell) {
    if (!ACell.FSplittedCells.empty()) {
      DecouperCellule(r, ACell);
      DessinerSousCellules(ACell, AEtat, ATransparent);
    }
    return;
  }
  if (EstEnExport() && CanvasExport && CanvasExport->ModeExport() == TModeExport::meCSV &&
      !ACell.CustomExportCSV.empty()) {
    CaptureTexteXY(r.Left, r.Top, ACell.CustomExportCSV, ACell.FFontStyle, ACell.FFontColor, clWhite);
    return;
  }
  if (AEtat.Contient(TOrvikDrawState::gdDeactivate)) {
    DrawDeactivatedCell(r);
    return;
  }
  TFontStyles style;
  TColor fond;
  // The cell's own background is published in a member of the grid while the cell is painted. The
  // destructor puts it back to clNone on every way out from here, early returns and exceptions
  // included, so the next cell cannot inherit it.
  struct TFondPropre {
    TColor& Fond;
    ~TFondPropre() { Fond = clNone; }
  } fondPropre{FFondPropreCellule};
  // In transparent mode the caller has already painted the background, and its colour is read back
  // from the brush. The caller must therefore leave that colour in the brush. Text is forced to
  // bold, and a colour of 0 is replaced by one that contrasts with the background.
  if (ATransparent) {
    style = ACell.FFontStyle;
    style.Inclure(fsBold);
    fond = c.Brush()->Color();
    if (ACell.FFontColor == 0) ACell.FFontColor = GetCouleurTexteContrastee(fond);
  } else {
    style = ACell.FFontStyle;
    // A black background is no background of its own.
    fond = ACell.FCustomBkgColor != 0 ? ACell.FCustomBkgColor : CouleurFondEtat(AEtat);
    if (ACell.FCustomBkgColor != 0) fondPropre.Fond = fond;
    if (!EstEnExport()) Remplir(c, r, fond);
    if (AEtat.Contient(TOrvikDrawState::gdFixed) && !AEtat.Contient(TOrvikDrawState::gdNotEditable)) {
      TRect o;
      DessinerAspectEditable(o, r, String(), AEtat, fond, ACell.FTxtHAlign, ACell.FFontColor, style);
    }
  }
  // The total look comes after the normal background and replaces it. A custom background still
  // wins over the colour of the total style, and a font colour already set is kept.
  if (ACell.FLookCell == TypeLookCell::lcTotal) {
    TColor fondTotal = clNone, texteTotal = clNone;
    CouleursTotal(AEtat, ACell.FTotalStyle, fondTotal, texteTotal);
    if (ACell.FFontColor == 0) ACell.FFontColor = texteTotal;
    fond = ACell.FCustomBkgColor != 0 ? ACell.FCustomBkgColor : fondTotal;
    fondPropre.Fond = fond;
    if (!EstEnExport()) Remplir(c, r, fond);
  }
  if (ACell.BrushHatch != TypeBrushHatch::cbhNot && !EstEnExport()) {
    c.Brush()->SetStyle(ACell.BrushHatch == TypeBrushHatch::cbhBDiagonal ? bsBDiagonal : bsDiagCross);
    c.Brush()->SetColor(ACell.HatchColor);
    // The pen is cleared so that the hatching gets no border. Pen and brush are set back
    // afterwards, or what is drawn next would be hatched too.
    c.Pen()->SetStyle(psClear);
    c.Rectangle(r);
    c.Pen()->SetStyle(psSolid);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(fond);
  }
  // The pictures beside the text.
  const size_t n = ACell.FLeftElementInfos.size() + ACell.FRightElementInfos.size() +
                   ACell.FCenterElementInfos.size();
  // A lone widget counts as one element even though the three lists are empty. Without this, the
  // margin and picture width passed for dwDrawCtrl further down would stay at 0.
  const size_t elements = n == 0 && ACell.FDrawCell == TypeDrawCell::dwDrawCtrl ? 1 : n;
  TRect w = r;
  int32_t marge = 0, largeurPicto = 0, largeurMax = 0;
  if (elements > 0) {
    marge = Marge2();
    largeurPicto = RectPicto(r, 1).Width();
    // The width is shared equally after one margin on each side of every element. For 3 elements
    // in a cell of 100 with a margin of 2, it is (100 - 8) / 3, so 30.
    largeurMax = int32_t((r.Width() - int32_t(elements + 1) * marge) / int32_t(elements));
    if (!ACell.FLeftElementInfos.empty()) {
      w.Left += marge;
      // Each call moves the edge of w past the pictures it draws, so what is left of w is the room
      // for the text.
      DessinerElements(w, ACell.FLeftElementInfos, 0, true, marge, largeurPicto, largeurMax, fond);
    }
    if (!ACell.FRightElementInfos.empty()) {
      w.Right -= marge;
      DessinerElements(w, ACell.FRightElementInfos, 1, true, marge, largeurPicto, largeurMax, fond);
    }
    if (!ACell.FCenterElementInfos.empty()) {
      // The centre elements stand alone: no text, no hint.
      const int32_t nc = int32_t(ACell.FCenterElementInfos.size());
      // The group is centred using the standard picture width. With 3 elements of 16 and a margin
      // of 2 in a width of 100, it starts 24 to the right, since (100 - 48 - 4) / 2 = 24.
      w.Left += (w.Width() - nc * largeurPicto - (nc - 1) * marge) / 2;
      DessinerElements(w, ACell.FCenterElementInfos, 0, true, marge, largeurPicto, largeurMax, fond);
      return;
    }
  }
  // A cell of this kind has only a background and side pictures. It leaves before the font is
  // changed and before the cell hint is registered.
  if (ACell.FDrawCell == TypeDrawCell::dwDefault) return;
  TFont* police = c.Font();
  police->SetName(NomPoliceCellule(ACell.FontName));
  // Zoom level 1 adds nothing to the base size; each level above it adds one.
  police->SetSize(::Quorlin::GetTaillePolice(GetNiveauTaillePolice(), ACell.FontName) + NiveauZoom() - 1);
  const TAlignment h = ACell.FTxtHAlign;
  const TVerticalAlignment v = ACell.FVAlign;
  const TElementInfo& unique = ACell.FSingleElementInfo;
  TRect o;
  TypeRectsImageTexte res;
  switch (ACell.FDrawCell) {
    case TypeDrawCell::dwMail:
      // An address text that is not well formed is shown in red. The colour is written into the
      // description, so it replaces whatever colour the cell had asked for.
      if (!TOutilsAdresseMail::SontCorrectementFormees(ACell.ToString(TypeInfoCellExport::iceDefault)))
        ACell.FFontColor = GetCouleurRouge(AEtat.Contient(TOrvikDrawState::gdSelected));
      DrawStdCell(o, w, ACell.ToString(TypeInfoCellExport::iceDefault), AEtat, h, style, ACell.FFontColor, bsClear, v);
      break;
    case TypeDrawCell::dwTexte:
    case TypeDrawCell::dwNombre:
    case TypeDrawCell::dwCurrency:
    case TypeDrawCell::dwDate:
    case TypeDrawCell::dwTime:
    case TypeDrawCell::dwDuree:
    case TypeDrawCell::dwValTexte:
    case TypeDrawCell::dwTel:
    case TypeDrawCell::dwLink:
    case TypeDrawCell::dwNote:
    case TypeDrawCell::dwNoteBareme:
    case TypeDrawCell::dwCoeff:
    case TypeDrawCell::dwBareme:
    case TypeDrawCell::dwBonus:
      DrawStdCell(o, w, ACell.ToString(TypeInfoCellExport::iceDefault), AEtat, h, style, ACell.FFontColor, bsClear, v);
      break;
    case TypeDrawCell::dwImage:
      DrawPicCell(res, w, ImageDuCache(ACell.FNomRes), AEtat, ACell.FSinglePicHAlign, unique.FVAlign, ACell.FTexte, h,
                  style, ACell.FFontColor, bsClear);
      // The picture's hint covers only the rectangle the picture was really given, which is known
      // only after it has been drawn.
      if (!unique.FHintPng.empty()) EnregistrerHint(unique.FHintPng, res.RectImage, true);
      break;
    case TypeDrawCell::dwShapeTxt:
      DrawShapeCell(res, w, unique.FInfoShape, AEtat, ACell.FSinglePicHAlign, unique.FVAlign, ACell.FTexte, h, style,
                    ACell.FFontColor, bsClear);
      break;
    case TypeDrawCell::dwQuorFont:
      DrawQuorFontCell(res, w, unique.FInfoChar, AEtat, ACell.FSinglePicHAlign, unique.FVAlign, ACell.FTexte, h, style,
                       ACell.FFontColor, bsClear);
      break;
    case TypeDrawCell::dwHtml:
      if (ACell.FHtmlDoc)
        DrawStdHTMLCache(o, w, ACell.FHtmlDoc, AEtat, nullptr, true);
      else
        DrawStdHTML(o, w, ACell.FTexte, AEtat, true);
      break;
    case TypeDrawCell::dwCoche: DrawStdCoche(w, ACell.FTypeCoche, ACell.FCocheFille); break;
    case TypeDrawCell::dwDrawCtrl: {
      // DessinerElements works on a list it may modify, so the single element is put in a
      // temporary one. No width limit is passed: a widget alone in its cell keeps its preferred
      // width.
      std::vector<TElementInfo> seul{unique};
      DessinerElements(w, seul, ACell.FSinglePicHAlign == taRightJustify ? 1 : 0, false, marge, largeurPicto, 0, fond);
      break;
    }
    default: break;
  }
  // The font name goes back to Arial, so that a fixed-width or small font does not carry over to
  // what is drawn next.
  police->SetName(u"Arial");
  if (!ACell.FHint.empty() && !ZeroMasque(ACell)) EnregistrerHint(ACell.FHint, ACell.FCellRect, false);
}

// Places the elements one after the other from one side and shrinks ARect as it goes. From the
// left, a picture of 16 in 0..100 with a margin of 2 leaves 18..100; from the right it leaves
// 0..82. The first element of a right-hand list is thus the rightmost.
void TQuorlinListe::DessinerElements(TRect& ARect, std::vector<TElementInfo>& AElements, int32_t ACote, bool ALimite,
                                     int32_t AMarge, int32_t ALargeurPicto, int32_t ALargeurMax, TColor AFond) {
  const TAlignment cote = ACote == 0 ? taLeftJustify : taRightJustify;
  for (TElementInfo& e : AElements) {
    TRect p;
    switch (e.FKind) {
      case TElementInfoKind::pkQuor: DrawQuorFontType(p, ARect, e.FInfoChar, {}, cote, e.FVAlign, clNone); break;
      case TElementInfoKind::pkShapeEF:
        DrawShapeQuorFont(p, ARect, e.FInfoChar, e.FInfoShape, cote, e.FVAlign);
        break;
      case TElementInfoKind::pkShapeTxt:
        DrawShapeText(p, ARect, e.FInfoShape.FText, e.FInfoShape.FShape, e.FInfoShape.Colors, e.FInfoShape.FPerimetre,
                      cote, e.FVAlign);
        break;
      case TElementInfoKind::pkPng: {
        TypeRectsImageTexte res;
        DessinerImageEtTexte(res, ARect, ImageDuCache(e.FText), nullptr, nullptr, cote, e.FVAlign, {}, String(),
                             taLeftJustify, {}, clNone, bsClear, false);
        p = res.RectImage;
        break;
      }
      case TElementInfoKind::pkDrawCtrl: {
        TDrawControl* w = e.FDrawCtrl;
        if (!w) {
          p = VideAGauche(ARect);
          break;
        }
        int32_t largeur = w->LargeurPreferee();
        // Only a widget that fits its content and has no fixed width is narrowed to its share: a
        // preferred 80 with a share of 30 becomes 30. Others keep the width they ask for.
        if (w->AjusterAuContenu && w->LargeurFixe <= 0 && ALimite && ALargeurMax > 0)
          largeur = std::min(largeur, ALargeurMax);
        // A widget without a height takes that of the cell, and a taller one is cut down to it.
        const int32_t hauteur = std::min<int32_t>(int32_t(w->GetHeight()) > 0 ? int32_t(w->GetHeight()) : ARect.Height(),
                                                  ARect.Height());
        p = RectAligne(largeur, hauteur, ARect, cote, e.FVAlign);
        // In a capture the real widget is neither moved nor shown, but its rectangle is still
        // worked out, so the elements after it keep their places.
        if (!EstEnExport()) {
          w->SetBoundsRect(p);
          // The widget takes the cell's background, so that it does not stand out as a block of
          // another colour.
          w->Couleurs.FClientColor = AFond;
          w->Couleurs.FBackgroundColor = AFond;
          w->SetVisible(true);
        }
        break;
      }
      case TElementInfoKind::pkEmpty: p = Rect(ARect.Left, ARect.Top, ARect.Left + ALargeurPicto, ARect.Bottom); break;
    }
    if (e.FKind != TElementInfoKind::pkEmpty && !e.FHintPng.empty()) EnregistrerHint(e.FHintPng, p, true);
    if (ACote == 0)
      ARect.Left = p.Right + AMarge;
    else
      ARect.Right = p.Left - AMarge;
  }
}

void TQuorlinListe::DessinerSousCellules(TypeInfosCell& ACell, TListOrvikDrawState AEtat, bool ATransparent) {
  // The parts are painted through DessinerInfosCell, and a part that is itself split comes
  // straight back here. Nested parts are not divided again at this point, so their rectangles must
  // be ready before the first call.
  for (TypeInfosCell& sous : ACell.FSplittedCells) {
    // The parent's hint, over the whole cell, is registered before the part is painted, so a
    // part's own hints are registered after it.
    if (!ACell.FHint.empty()) EnregistrerHint(ACell.FHint, ACell.FCellRect, false);
    if (sous.FDrawCell == TypeDrawCell::dwSplittedCell) {
      DessinerSousCellules(sous, AEtat, ATransparent);
    } else {
      DessinerInfosCell(sous, AEtat, ATransparent);
    }
  }
}

// ---------------------------------------------------------------------------
// The standard column title

void TAbstractInfoColonne::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  TQuorlinListe* grille = ORVIKStringList;
  if (!grille) return;
  TRect r = ARect;
  TRect o;
  // A result other than 0 means that this column belongs to a group on this title row, and r then
  // serves as the group's rectangle. The column's own title is not drawn on that row.
  const int32_t groupe = grille->RectGroupe(Nom, ACol + 1, r, ARow, true, false, this);
  if (groupe != 0) {
    // The header is drawn once, by the last member shown (the cells drawn
    // after the first ones would cover it).
    TGroupeColonne g, apres;
    const int32_t suivante = ACol + 1;
    // Fixed and scrolled columns each have their own last column, because a group header is left
    // to a neighbour only within the same part of the grid.
    const int32_t derniere =
        ACol < grille->FixedCols()
            ? grille->FixedCols() - 1
            : grille->DrawInfo().GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
    // A column leaves the header to its right neighbour when that one is shown and in the same
    // group. With members 2, 3 and 4 and column 3 the last one visible, column 2 returns here and
    // column 3 draws the header.
    if (!Fixed() && suivante <= derniere && grille->Colonnes[suivante] &&
        grille->TrouverGroupeDeColonne(grille->Colonnes[suivante]->Nom, apres, ARow) && apres.ID == groupe)
      return;
    if (grille->TrouverGroupe(groupe, g, ARow))
      grille->DrawTitle(o, r, g.Titre, String(), false, clNone, clNone, clNone, {fsBold});
    return;
  }
  // A title that spans the title rows is drawn by the lowest of them.
  if (r.Bottom > ARect.Bottom) return;
  TQuorlinListe::TypeRectsImageTexte res;
  // The long title falls back on the short one, so the calls below have a text whenever either is
  // set.
  const String longue = TitreLong.empty() ? TitreCourt : TitreLong;
  // Only one kind of title is drawn, and the first one found wins: image, then glyph, then shape,
  // then plain text.
  if (FImage)
    grille->DrawPicTitle(res, r, FImage, FTitrePicTxtPosition, longue, TitreCourt);
  else if (FQuorFontTitre.Initialized())
    grille->DrawQuorFontTitle(res, r, FQuorFontTitre, FTitrePicTxtPosition, longue, TitreCourt);
  else if (FShapeInfosTitre.Initialized())
    grille->DrawShapeTitle(res, r, FShapeInfosTitre, FTitrePicTxtPosition, longue, TitreCourt);
  else
    grille->DrawTitle(o, r, longue, TitreCourt, false, clNone, clNone, clNone, StylePolice);
}

} // namespace Quorlin
