// What a cell holds, asked of its column and of the table behind the grid:
// its description, the total-row information of its row, the columns a
// merged cell covers, the text it shows and the hint under a point.
#include "ui/list/QLSkinListe.h"

#include "ui/listvalues/CanvasExportCSV.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Answers what a cell is by asking the table for its row's total information and the column for
// the rest, in that order. GetInfosCellColonne serves ordinary cells and CompleterCumul those of
// total rows; the merge searches read the column spans these produce, and GetInfosCell combines
// them into one description. Where no column describes a cell, its text is obtained by drawing it
// onto a CSV canvas held in CanvasExport, a member that has to be cleared on every way out.
bool DessinParCellules(const TypeInfoCumul& AInfos) {
  return AInfos.DessinCumul == TypeDessinCumul::dcCellule || AInfos.DessinCumul == TypeDessinCumul::dcCustom;
}

bool DessinEnLigne(const TypeInfoCumul& AInfos) {
  return AInfos.DessinCumul == TypeDessinCumul::dcLigne || AInfos.DessinCumul == TypeDessinCumul::dcLigneCustom ||
         AInfos.DessinCumul == TypeDessinCumul::dcTitre;
}

// A total row above the deepest level, or a repetition cell: its cells
// come from the total-row path.
bool CelluleDeCumul(const TypeInfoCumul& AInfos) {
  // Level 1 of 3 takes the total-row path; level 3 of 3 takes it just for a repetition cell.
  return AInfos.FLevel < AInfos.FLevelMax || AInfos.FCelluleCumul == TypeCelluleCumul::ccRepetition;
}

} // namespace

// Fills AInfos from the column alone, without looking at totals. False means that the row has no
// number, the column is missing or the column declined; in the last case AInfos is not emptied
// again.
bool TQuorlinListe::GetInfosCellColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos) {
  AInfos.Initialize();
  AInfos.DefaultsProps(ARect, {ACol, ARow});
  uint32_t numero = 0;
  TAbstractInfoColonne* colonne = Colonnes[ACol];
  if (!NumeroDeLigne(ARow, numero) || !colonne) return false;
  TListOrvikDrawState etat;
  bool rempli = false;
  // Raised just around the column's call and lowered on both ways out; an exception that left it
  // set would make the grid look as if it were still reading.
  FLectureInfosEnCours = true;
  try {
    rempli = colonne->GetInfosCell(numero, etat, AInfos);
  } catch (...) {
    FLectureInfosEnCours = false;
    // Whatever the column wrote before failing is discarded, so the caller never sees half a
    // description.
    AInfos.Initialize();
    throw;
  }
  FLectureInfosEnCours = false;
  if (rempli) {
    AInfos.DefaultsProps(ARect, {ACol, ARow});
    // The state can add the restriction but not lift it: a description the column already marked
    // non-editable stays so.
    if (!AInfos.NonEditable) AInfos.NonEditable = etat.Contient(TOrvikDrawState::gdNotEditable);
  }
  return rempli;
}

// Describes the whole row, with no particular column in mind. True means that the table knows the
// row as a total, even if no column completes the information.
bool TQuorlinListe::GetInfoCumulLigne(int32_t ARow, TypeInfoCumul& AInfoCumul) {
  AInfoCumul = TypeInfoCumul();
  uint32_t numero = 0;
  if (!NumeroDeLigne(ARow, numero) || !FInterfaceurListe) return false;
  AInfoCumul.NumeroArticle = numero;
  if (!FInterfaceurListe->GetInfoCumul(numero, AInfoCumul)) return false;
  // Written again because the table received the whole structure and may have changed the number;
  // the columns below must see the row's own.
  AInfoCumul.NumeroArticle = numero;
  for (TAbstractInfoColonne* c : Colonnes) {
    TypeInfosCell cellule;
    // Columns are asked from the left and the first to complete the information ends the search;
    // the cell description it fills is thrown away.
    if (c->CompleterInfosCumul(numero, AInfoCumul, cellule)) break;
  }
  return true;
}

bool TQuorlinListe::GetInfoCumulCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos,
                                        uint32_t ANumero) {
  AInfoCumul = TypeInfoCumul();
  AInfos.Initialize();
  uint32_t numero = ANumero;
  // An ANumero of 0 means "take it from the row". If the row gives none, the number stays 0 and
  // the next test returns false with both outputs still empty.
  if (numero == 0) NumeroDeLigne(ARow, numero);
  if (numero == 0 || !Colonnes[ACol] || !FInterfaceurListe) return false;
  AInfoCumul.NumeroArticle = numero;
  if (!FInterfaceurListe->GetInfoCumul(numero, AInfoCumul)) return false;
  AInfoCumul.NumeroArticle = numero;
  return CompleterInfoCumul(ACol, AInfoCumul, AInfos);
}

bool TQuorlinListe::CompleterInfoCumul(int32_t ACol, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos) {
  return CompleterCumul(Colonnes[ACol], ACol, AInfoCumul, AInfos, false);
}

bool TQuorlinListe::CompleterInfoCumulColonne(TAbstractInfoColonne* AColonne, TypeInfoCumul& AInfoCumul,
                                              TypeInfosCell& AInfos, int32_t ACol) {
  return CompleterCumul(AColonne, ACol, AInfoCumul, AInfos, true);
}

// Shared by the cell queries and by the layout, which passes true for AGarderPremiere.
// NumeroArticle must already be set in AInfoCumul, since it is the row number handed to the
// column.
bool TQuorlinListe::CompleterCumul(TAbstractInfoColonne* AColonne, int32_t ACol, TypeInfoCumul& AInfoCumul,
                                   TypeInfosCell& AInfos, bool AGarderPremiere) {
  if (!AColonne) return false;
  const uint32_t n = AInfoCumul.NumeroArticle;
  // The cell type is declared before the column completes the information, so that the column can
  // rely on it. The title test comes first: a column that is both title and indent counts as the
  // first cell of its level.
  if (DessinParCellules(AInfoCumul)) {
    if (AColonne->ColonneTitreCumul(n, ACol, AInfoCumul))
      AInfoCumul.DeclarerTypeCellule(TypeCelluleCumul::ccPremiereCelluleDeNiveau);
    else if (AColonne->ColonneDansRetraitCumul(n, ACol, AInfoCumul))
      AInfoCumul.DeclarerTypeCellule(TypeCelluleCumul::ccRepetition);
  }
  const bool complete = AColonne->CompleterInfosCumul(n, AInfoCumul, AInfos);
  // Total rows can be picked for inspection while the spy is on.
  if (Externe().EspionStructureActif()) AInfoCumul.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  // Only the cell description is emptied on failure; AInfoCumul keeps the type and options set so
  // far.
  if (!complete) {
    AInfos.Initialize();
    return false;
  }
  if (AvecColonneCoche) {
    if (DessinEnLigne(AInfoCumul)) {
      // Column 0 stays the check column.
      AInfoCumul.CustomColIndex = std::max(AInfoCumul.CustomColIndex, 1);
    } else {
      // A negative index or indent counts as unset and takes the level: -1 at level 2 becomes 2,
      // while 0 is kept.
      if (AInfoCumul.CustomColIndex < 0) AInfoCumul.CustomColIndex = AInfoCumul.FLevel;
      if (AInfoCumul.CustomIndentNegatif < 0) AInfoCumul.CustomIndentNegatif = AInfoCumul.FLevel;
    }
  }
  if (DessinParCellules(AInfoCumul)) {
    // The layout keeps the first cell of a level as such.
    if (!AGarderPremiere || AInfoCumul.FCelluleCumul != TypeCelluleCumul::ccPremiereCelluleDeNiveau)
      AInfoCumul.DeclarerTypeCellule(TypeCelluleCumul::ccNonDefinie);
    // Asked a second time, because the column and the check column's adjustment may have changed
    // the values the answer depends on. It therefore has to stay after both.
    if (AColonne->ColonneDansRetraitCumul(n, ACol, AInfoCumul))
      AInfoCumul.DeclarerTypeCellule(TypeCelluleCumul::ccRepetition);
  }
  return true;
}

TListOrvikDrawState TQuorlinListe::EtatsDessinInfos(const TypeInfosCell& AInfos, uint8_t AAlterne) {
  TListOrvikDrawState r;
  // AAlterne is cast to a state, so a value at or past the number of states is left out rather
  // than turned into one that does not exist.
  if (AInfos.Alterne && AAlterne < QlNombreValeurs(TOrvikDrawState{})) r.Inclure(TOrvikDrawState(AAlterne));
  if (AInfos.NonEditable) r.Inclure(TOrvikDrawState::gdNotEditable);
  return r;
}

void TQuorlinListe::EtatsDessinCellule(const TypeInfosCell& AInfos, TListOrvikDrawState& AEtat) {
  AEtat = AEtat + EtatsDessinInfos(AInfos, Externe().EtatAlterne());
}

int32_t TQuorlinListe::NombreColonnesCellule(TListCoord ACellule) {
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  // On a row at its deepest level the total information does not count, and the column's own
  // description refills infos below.
  if (GetInfoCumulCellule(ACellule.X, ACellule.Y, cumul, infos) && CelluleDeCumul(cumul)) return infos.ColSpan;
  if (!GetInfosCellColonne(ACellule.X, ACellule.Y, TRect(), infos)) return 0;
  return infos.ColSpan;
}

// Finds the cell whose span covers ACellule. With 2 fixed columns and ACellule.X at 5, the search
// starts at column 2; if that spans 1 and column 3 spans 4, the merge runs from 3 to 6. Without
// ADepuisDebut only the cell itself is asked, so a merge begun further left is not found. A cell
// spanning just itself also returns true.
bool TQuorlinListe::ChercherFusion(TListCoord ACellule, TypeFusionCellule& AFusion, bool ADepuisDebut) {
  AFusion = TypeFusionCellule();
  AFusion.PremiereColonne = AFusion.DerniereColonne = ACellule.X;
  if (Externe().ImpressionOuExportEnCours() || !FInterfaceurListe) return false;
  const bool fixe = ACellule.X < FFixedCols;
  const int32_t debut = fixe ? (ADepuisDebut ? 0 : ACellule.X) : (ADepuisDebut ? FFixedCols : ACellule.X);
  const int32_t fin = fixe ? std::min(ACellule.X, FFixedCols - 1) : ACellule.X;
  for (int32_t c = debut; c <= fin;) {
    const int32_t e = NombreColonnesCellule({c, ACellule.Y});
    if (e > 0 && c + e - 1 >= ACellule.X) {
      int32_t derniere = c + e - 1;
      // A span can exceed the grid: with 10 columns, one of 4 from column 8 would end at 11 and is
      // cut to 9. NombreColonnes still receives 4, and Tronquee tells that the two differ.
      if (derniere > FColCount - 1) {
        derniere = FColCount - 1;
        AFusion.Tronquee = true;
      }
      // Fixed columns do not scroll, so a merge begun among them stops at the last one.
      if (fixe && derniere > FFixedCols - 1) {
        derniere = FFixedCols - 1;
        AFusion.Tronquee = true;
      }
      AFusion.PremiereColonne = c;
      AFusion.DerniereColonne = derniere;
      AFusion.Gauche = CellRect(c, ACellule.Y).Left;
      AFusion.Droite = CellRect(derniere, ACellule.Y).Right;
      AFusion.NombreColonnes = e;
      return true;
    }
    // Jumps over the columns a merge covers. The minimum of 1 matters: an undescribed cell gives 0
    // and the loop would never advance.
    c += std::max(1, e);
  }
  return false;
}

TListCoord TQuorlinListe::PremiereColonneFusion(TListCoord ACellule) {
  TypeFusionCellule f;
  if (ChercherFusion(ACellule, f, true)) ACellule.X = f.PremiereColonne;
  return ACellule;
}

// Same search as ChercherFusion, but on the title cells of row ARow. When no title covers ACol, it
// returns false with ALargeur at 0 and AFusion reduced to ACol.
bool TQuorlinListe::FusionTitre(TypeFusionCellule& AFusion, int32_t ACol, int32_t ARow, int32_t& ALargeur,
                                int32_t AMax) {
  AFusion = TypeFusionCellule();
  AFusion.PremiereColonne = AFusion.DerniereColonne = ACol;
  ALargeur = 0;
  // The titles come from the columns themselves: a list without a table
  // merges them too.
  if (Externe().ImpressionOuExportEnCours()) return false;
  const bool fixe = ACol < FFixedCols;
  // From the first column of its area when ACol is the first one scrolled
  // in, so that a title spanning from a hidden column is found.
  const int32_t debut = ACol == FTopLeft.X ? (fixe ? 0 : FFixedCols) : ACol;
  for (int32_t c = debut; c <= ACol;) {
    TAbstractInfoColonne* colonne = Colonnes[c];
    TypeInfosCell titre;
    TListOrvikDrawState etat{TOrvikDrawState::gdFixed};
    const int32_t g = colonne && colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedRow, ARow, etat, titre)
                          ? titre.ColSpan
                          : 0;
    if (g >= 1 && c + g - 1 >= ACol) {
      int32_t derniere = c + g - 1;
      if (derniere > FColCount - 1) {
        derniere = FColCount - 1;
        AFusion.Tronquee = true;
      }
      if (fixe && derniere > FFixedCols - 1) {
        derniere = FFixedCols - 1;
        AFusion.Tronquee = true;
      } else if (!fixe && c < FFixedCols && derniere < FTopLeft.X && derniere > FFixedCols - 1) {
        derniere = FFixedCols - 1;
        AFusion.Tronquee = true;
      }
      AFusion.PremiereColonne = c;
      AFusion.DerniereColonne = derniere;
      AFusion.Gauche = CellRect(c, ARow).Left;
      AFusion.Droite = CellRect(derniere, ARow).Right;
      AFusion.NombreColonnes = g;
      // The width of the last covered column, not of the whole merge, and taken after the cut
      // above: 120 with an AMax of 100 gives 100.
      ALargeur = std::min(AMax, GetColWidth(derniere));
      return true;
    }
    c += std::max(1, g);
  }
  return false;
}

void TQuorlinListe::TexteAfficheCellule(TListCoord ACellule, String& ATexte, int32_t& ALargeur) {
  ATexte.clear();
  ALargeur = 0;
  IListeExterne& e = Externe();
  // Created before DebutCapture, so a failure here leaves no capture open.
  CanvasExport =
      std::make_unique<TCanvasExportCSV>(*Canvas(), MargeCellule(), MargeCellule(), TModeExport::meCalcInfoCell);
  e.DebutCapture();
  try {
    e.CelluleCapturee(ACellule);
    CanvasExport->PrepareNextCellExportCSV(CellRect(ACellule.X, ACellule.Y));
    // If the cell is not redrawn, the text stays empty and the width 0.
    if (RedessinerCelluleDisposee(ACellule)) {
      ATexte = CanvasExport->GetTexte();
      ALargeur = CanvasExport->GetWidth();
    }
  } catch (...) {
    // Mirrors the normal exit: without it, later painting would still find the export canvas and
    // the capture would never end.
    CanvasExport.reset();
    e.FinCapture();
    throw;
  }
  CanvasExport.reset();
  e.FinCapture();
}

void TQuorlinListe::HintSousPoint(String& ATexte, TPoint APoint) const {
  ATexte.clear();
  const TypeDrawHint* texte = nullptr;
  // Goes from the last registered hint to the first, so the latest wins where several overlap. A
  // pictogram still beats any text: with a text, a pictogram and another text under the point, the
  // last text is remembered but the pictogram answers, even if its own text is empty.
  for (size_t i = HintsDessines.size(); i-- > 0;) {
    const TypeDrawHint& h = HintsDessines[i];
    TRect r = h.FRect;
    // A text may be registered wider than the grid; the part past the right edge does not count.
    r.Right = std::min(r.Right, Width());
    if (!r.Contains(APoint)) continue;
    if (h.FPicto != 0) {
      ATexte = h.FTexte;
      return;
    }
    if (!texte) texte = &h;
  }
  if (texte) ATexte = texte->FTexte;
}

void TQuorlinListe::GetInfosCell(TypeInfosCell& AInfos, TListCoord ACellule) {
  AInfos.Initialize();
  TypeInfoCumul cumul;
  const bool total = GetInfoCumulLigne(ACellule.Y, cumul);
  const TRect rect = CellRect(ACellule.X, ACellule.Y);
  bool decrite = false;
  // Rows that are no total, and totals at the deepest level, are described by the column; higher
  // totals go straight to the drawn text.
  if (!total || cumul.FLevel >= cumul.FLevelMax) {
    decrite = GetInfosCellColonne(ACellule.X, ACellule.Y, rect, AInfos);
    // A cell hidden under a merge begun further left is reported empty, and marked as described so
    // that the drawing below is not tried for it.
    if (PremiereColonneFusion(ACellule).X != ACellule.X) {
      AInfos.Initialize();
      decrite = true;
    }
  }
  if (!decrite) {
    // What painting the cell writes, or the export event's text.
    String texte;
    CanvasExport =
        std::make_unique<TCanvasExportCSV>(*Canvas(), MargeCellule(), MargeCellule(), TModeExport::meInfosCell);
    try {
      CanvasExport->PrepareNextCellExportCSV(rect);
      DessinerCelluleHorsDisposition(ACellule);
      texte = CanvasExport->GetTexte();
    } catch (...) {
      CanvasExport.reset();
      throw;
    }
    CanvasExport.reset();
    // The event counts from 1 and without the fixed rows: with 1 fixed row, cell (2, 3) is passed
    // as column 3, row 3.
    if (texte.empty()) Externe().TexteExportCellule(ACellule.X + 1, ACellule.Y - FFixedRows + 1, texte);
    if (!texte.empty()) AInfos.CreateStd(texte);
  }
  // Done last for all paths, since several of them have emptied AInfos along the way.
  AInfos.DefaultsProps(rect, {ACellule.X, ACellule.Y});
  AInfos.Level = cumul.FLevel;
}

} // namespace Quorlin
