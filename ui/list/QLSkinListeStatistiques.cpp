// The grid's side of the spreadsheet mode's statistics: the descriptions
// of its selected cells and of whole columns, handed to the outer list's
// statistics source, and that source's answers about the grid.
#include "ui/list/QLSkinListeStatistiques.h"

#include "platform/rtl/Format.h"
#include "ui/list/QLSkinListe.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(QLSkinListeStatistiques, RS_ColonneHorsListe_D, u"Index de colonne hors limites (%d)")

// ---------------------------------------------------------------------------
// The grid

void TQuorlinListe::ViderInfosCellsColonnes() {
  for (int32_t i = 0; i < ColonnesOrdreCreation.Count(); ++i)
    if (TAbstractInfoColonne* c = ColonnesOrdreCreation[i]; c && c->FStatInfosCell) c->FStatInfosCell->clear();
}

bool TQuorlinListe::PreparerStatsColonne(TAbstractInfoColonneBase* AColonne) {
  int32_t col = -1;
  for (int32_t i = 0; i < Colonnes.Count(); ++i)
    if (Colonnes[i] == AColonne) {
      col = i;
      break;
    }
  if (!AColonne || col < 0) return false;
  if (!AColonne->FStatInfosCell) AColonne->FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
  if (!AColonne->FStatInfosCell->empty()) return true;
  CollecterInfosCellsColonne(col, TypeInfoCellExport::iceStat);
  *AColonne->FStatInfosCell = InfosCellsColonne;
  // The kind the data rows share; a column of mixed kinds counts as text.
  TypeDrawCell genre = TypeDrawCell::dwDefault;
  for (size_t r = size_t(std::max(0, FFixedRows)); r < InfosCellsColonne.size(); ++r) {
    const TypeDrawCell g = InfosCellsColonne[r].FDrawCell;
    if (g == TypeDrawCell::dwDefault) continue;
    if (genre == TypeDrawCell::dwDefault) genre = g;
    else if (genre != g) genre = TypeDrawCell::dwTexte;
  }
  AColonne->FStatTypeCell = genre;
  return true;
}

std::vector<TypeInfosCell> TQuorlinListe::DescriptionsCellulesSelectionnees() {
  std::vector<TypeInfosCell> cellules;
  cellules.reserve(CellulesSelectionnees.size());
  for (const TListCoord& c : CellulesSelectionnees) {
    if (c.X < 0 || c.X >= FColCount || c.Y < 0 || c.Y >= FRowCount) continue;
    TypeInfosCell infos;
    GetInfosCell(infos, c);
    cellules.push_back(std::move(infos));
  }
  return cellules;
}

void TQuorlinListe::MettreAJourStatistiques() {
  IListeExterne& e = Externe();
  if (!e.ModeTableur()) return;
  e.StatistiquesCellules(DescriptionsCellulesSelectionnees());
}

void TQuorlinListe::TerminerToucheTableur() {
  // A mouse selection under way ends at the release of the button.
  if (EditionEnCours || EtatGrille != 5 || PointClicConnu()) return;
  EtatGrille = 0;
  MettreAJourStatistiques();
}

String TQuorlinListe::NomColonneTri(int32_t AIndice) const {
  const int32_t n = Externe().ColonneCurseurTri(AIndice);
  return n > 0 ? GetNomColonne(n) : String();
}

void TQuorlinListe::MontrerCellulesStatistiques(const std::vector<TPoint>& ACellules) {
  // The cells become the selection without a selection change: the
  // statistics they came from stay.
  std::vector<TListCoord> cellules;
  for (const TPoint& p : ACellules)
    if (p.X >= 0 && p.X < FColCount && p.Y >= FFixedRows && p.Y < FRowCount) cellules.push_back({p.X, p.Y});
  if (!cellules.empty()) {
    ViderLignesSelectionnees();
    CellulesSelectionnees = cellules;
    MontrerCellule(cellules.front());
  }
  Repaint();
  TCanvas* c = GetCanvasDessin();
  if (c)
    for (const TListCoord& p : cellules) EncadrerZone(*c, CellRect(p.X, p.Y));
  AfficherBitmap();
}

// ---------------------------------------------------------------------------
// The statistics source

TGenStatsObjectListe::TGenStatsObjectListe(TQuorlinListe* AListe) : Liste(AListe) {}

bool TGenStatsObjectListe::ChargerValeursColonne(TAbstractInfoColonneBase* AColonne) {
  return Liste && Liste->PreparerStatsColonne(AColonne);
}

void TGenStatsObjectListe::GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1,
                                       String& ANomTri2) {
  AColonnes.clear();
  ANomTri1.clear();
  ANomTri2.clear();
  if (!Liste) return;
  for (int32_t i = 0; i < Liste->Colonnes.Count(); ++i)
    if (TAbstractInfoColonne* c = Liste->Colonnes[i]) AColonnes.push_back(c);
  ANomTri1 = Liste->NomColonneTri(1);
  ANomTri2 = Liste->NomColonneTri(2);
}

String TGenStatsObjectListe::GetNomCellule(TPoint APos) {
  return Liste ? Liste->ReferenceCellule({APos.X, APos.Y}) : String();
}

TAbstractInfoColonneBase* TGenStatsObjectListe::GetColonne(int32_t AIndex) {
  if (!Liste || AIndex < 0 || AIndex >= Liste->Colonnes.Count())
    throw EListError(Format(Res(RS_ColonneHorsListe_D), {AIndex}));
  return Liste->Colonnes[AIndex];
}

std::vector<String> TGenStatsObjectListe::GetNomsNiveaux() {
  // The level buttons of the bar show a glyph and a digit, which names a
  // level no better than its number.
  std::vector<String> noms;
  noms.reserve(NombreNomsNiveaux);
  for (int32_t n = 1; n <= NombreNomsNiveaux; ++n) noms.push_back(Format(Res(RS_NomNiveau_D), {n}));
  return noms;
}

void TGenStatsObjectListe::SurlignerColonnes(TAbstractInfoColonneBase* AColonne,
                                             TAbstractInfoColonneBase* AColonneLibelle) {
  if (!Liste) return;
  int32_t indice = -1;
  for (int32_t i = 0; i < Liste->Colonnes.Count(); ++i) {
    TAbstractInfoColonne* c = Liste->Colonnes[i];
    if (!c) continue;
    c->Highlighted = c == AColonneLibelle;
    if (c == AColonne) indice = i;
  }
  // Selected quietly: the statistics that ask for it stay as they are.
  if (AColonne && indice >= 0 && !AColonne->Selected) {
    Liste->CellulesSelectionnees.clear();
    Liste->ViderLignesSelectionnees();
    Liste->EffacerSelectionColonnes();
    Liste->SelectionnerColonne(indice, true);
  }
  Liste->Invalidate();
}

void TGenStatsObjectListe::SelectionnerCellules(const std::vector<TPoint>& ACellules) {
  if (Liste) Liste->MontrerCellulesStatistiques(ACellules);
}

} // namespace Quorlin
