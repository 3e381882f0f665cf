// The selected rows (data rows, from 1 below the fixed rows) and cells: what
// may be selected, the operations the outer list, the table and the screens
// call, and the selection kept by record across a change of size.  An
// interfaceur that selects by references hears of every change.
#include "ui/list/QLSkinListe.h"

#include "database/tables/IndexComparaison.h"

#include <algorithm>

namespace Quorlin {

// Gives an empty reference unless the interfaceur selects by references, so callers test and
// forward in one condition.
TRef<IInterfaceurListe> TQuorlinListe::InterfaceurSiSelectionParReferences() const {
  return FInterfaceurListe && FInterfaceurListe->AvecSelectionParReferences() ? FInterfaceurListe : nullptr;
}

// ---------------------------------------------------------------------------
// What may be selected

// 0: refused; 1: accepted; 2: accepted unless the outer list refuses.
uint8_t TQuorlinListe::Selectionnabilite(TListCoord ACellule, bool ATestFixe) {
  const bool ligneValide = ACellule.Y >= 0 && ACellule.Y < FRowCount;
  // The spreadsheet mode takes every row that shows.
  if (Externe().ModeTableur() && ligneValide && GetRowHeight(ACellule.Y) > 0) return 1;
  // Comes after the spreadsheet test, so in that mode neither SansSelection nor the fixed rows
  // refuse a row that shows.
  if (FOrvikOptions.Contient(TOrvikOption::SansSelection) || !ligneValide || ACellule.Y < FFixedRows ||
      GetRowHeight(ACellule.Y) == 0)
    return 0;
  // Callers that mean a whole row and pass column 0, such as AjouterLigneSelection, turn ATestFixe
  // off so that a fixed first column does not refuse the row.
  if (ATestFixe && ACellule.X < FFixedCols && !FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol)) return 0;
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  // A total row decides by its own option, and the outer list is not asked. A negative column is
  // read as column 0.
  if (GetInfoCumulCellule(std::max(ACellule.X, 0), ACellule.Y, cumul, infos))
    return cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable) ? 1 : 0;
  return 2;
}

// Takes 2 as a yes without asking the outer list; PeutSelectionner is the one that asks.
bool TQuorlinListe::EstSelectionnable(TListCoord ACellule, bool ATestFixe) {
  return Selectionnabilite(ACellule, ATestFixe) != 0;
}

bool TQuorlinListe::PeutSelectionner(TListCoord ACellule, bool ATestFixe) {
  switch (Selectionnabilite(ACellule, ATestFixe)) {
    case 1: return true;
    case 2: return Externe().SurRequeteSelection(ACellule);
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Reading

std::vector<uint32_t> TQuorlinListe::GetLignesSelectionnees() const {
  return std::vector<uint32_t>(LignesSelectionnees.begin(), LignesSelectionnees.end());
}

// AIndice counts from 1, and 0 means no such row, since data rows start at 1. With rows 3 and 7
// held in that order, 2 gives 7 and 3 gives 0.
uint32_t TQuorlinListe::GetLigneSelectionnee(int32_t AIndice) const {
  if (AIndice <= 0 || AIndice > LignesSelectionnees.Nombre()) return 0;
  return LignesSelectionnees[AIndice - 1];
}

// ---------------------------------------------------------------------------
// Changes

void TQuorlinListe::SetSelectionLignes(const TypeEnsemble<uint32_t>& ALignes) {
  // Hidden rows are dropped, but PeutSelectionner is not called: callers check that beforehand.
  // With 2 fixed rows, data row 3 is tested as grid row 4.
  TypeEnsemble<uint32_t> lignes;
  for (uint32_t l : ALignes)
    if (GetRowHeight(int32_t(l) + FFixedRows - 1) > 0) lignes.Ajouter(l);
  // The interfaceur hears of a real change only, while the outer list is told on every call,
  // because columns and cells are cleared as well.
  if (!std::equal(lignes.begin(), lignes.end(), LignesSelectionnees.begin(), LignesSelectionnees.end())) {
    LignesSelectionnees = lignes;
    if (TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences())
      i->SetSelectionLignes(GetLignesSelectionnees());
  }
  EffacerSelectionColonnes();
  CellulesSelectionnees.clear();
  Externe().SelectionChangee();
}

// Replaces the set as given: no filter on hidden rows, and neither the interfaceur nor the outer
// list is told.
void TQuorlinListe::SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) {
  LignesSelectionnees.Vider();
  LignesSelectionnees.AjouterTableau(ALignes);
}

void TQuorlinListe::EffacerSelectionColonnes() {
  bool selectionnee = false;
  for (TAbstractInfoColonne* c : Colonnes)
    if (c->Selected) {
      c->Selected = false;
      selectionnee = true;
    }
  // The cells go only when a column was really deselected; a selection made of cells alone
  // survives the call.
  if (selectionnee) CellulesSelectionnees.clear();
}

// True means newly added. A row already selected gives false yet still becomes the current one; a
// refused row changes nothing.
bool TQuorlinListe::AjouterLigneSelection(uint32_t ALigne) {
  const int32_t ligne = int32_t(ALigne) + FFixedRows - 1;
  if (!PeutSelectionner({0, ligne}, false)) return false;
  const bool ajoutee = LignesSelectionnees.Ajouter(ALigne);
  if (ajoutee)
    if (TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences()) i->AjouterLigneSelection(ALigne);
  SetCourante(FCol, ligne);
  return ajoutee;
}

bool TQuorlinListe::RetirerLigneSelection(uint32_t ALigne) {
  const bool retiree = LignesSelectionnees.Retirer(ALigne);
  if (retiree)
    if (TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences()) i->RetirerLigneSelection(ALigne);
  return retiree;
}

// The current row moves to the last fixed row, so no data row stays current.
void TQuorlinListe::ViderSelectionLignes() {
  SetSelectionLignes({});
  SetCourante(FCol, FFixedRows - 1);
}

// Tells the interfaceur but not the outer list, and leaves the current cell, the columns and the
// selected cells alone.
void TQuorlinListe::ViderLignesSelectionnees() {
  if (TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences()) i->SetSelectionLignes({});
  LignesSelectionnees.Vider();
}

// Numbers of 0 or less are dropped before the cast, which would turn -1 into 4294967295. Each
// accepted row becomes current in turn, so the last one stays so. The interfaceur is emptied first
// and gets the complete set at the end.
void TQuorlinListe::SetSelection(const std::vector<int32_t>& ALignes) {
  LignesSelectionnees.Vider();
  TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences();
  if (i) i->SetSelectionLignes({});
  for (int32_t l : ALignes)
    if (l > 0) AjouterLigneSelection(uint32_t(l));
  if (i) i->SetSelectionLignes(GetLignesSelectionnees());
  Invalidate();
}

void TQuorlinListe::ToutSelectionner() {
  if (FOrvikOptions.Contient(TOrvikOption::SansSelection) || !FOrvikOptions.Contient(TOrvikOption::AvecMultiSelec))
    return;
  IListeExterne& e = Externe();
  LignesSelectionnees.Vider();
  CellulesSelectionnees.clear();
  if (FOptions.Contient(TListOption::goCellSelect)) {
    // Fixed columns take part only where their selection is allowed.
    const int32_t premiere = FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol) ? 0 : FFixedCols;
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      for (int32_t c = premiere; c < FColCount; ++c) {
        const TypeCellSelectKind genre = e.SelectKind({c, r});
        if (genre == TypeCellSelectKind::ctkCol || genre == TypeCellSelectKind::ctkCell)
          CellulesSelectionnees.push_back({c, r});
      }
  } else {
    // In row mode PeutSelectionner is asked row by row, which may reach the outer list each time;
    // the change itself is announced once, at the end.
    for (int32_t r = FFixedRows; r < FRowCount; ++r)
      if (PeutSelectionner({FFixedCols, r}, true)) LignesSelectionnees.Ajouter(uint32_t(r - FFixedRows + 1));
  }
  if (TRef<IInterfaceurListe> i = InterfaceurSiSelectionParReferences())
    i->SetSelectionLignes(GetLignesSelectionnees());
  e.SelectionChangee();
}

// Scrolls only when no selected row shows, even partly; it then brings the first one into view and
// keeps the left column.
void TQuorlinListe::MontrerSelection() {
  if (LignesSelectionnees.EstVide()) return;
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  const int32_t derniere = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
  for (uint32_t l : LignesSelectionnees) {
    const int32_t r = int32_t(l) + FFixedRows - 1;
    if (r >= FTopLeft.Y && r <= derniere) return;
  }
  MontrerCellule({FTopLeft.X, int32_t(LignesSelectionnees[0]) + FFixedRows - 1});
}

void TQuorlinListe::MontrerCellulesSelectionnees() {
  if (CellulesSelectionnees.empty()) return;
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
  const int32_t derniereColonne = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  for (const TListCoord& c : CellulesSelectionnees) {
    // Fixed columns count as visible wherever the list is scrolled.
    const bool colonneVisible = c.X < FFixedCols || (c.X >= FTopLeft.X && c.X <= derniereColonne);
    if (colonneVisible && c.Y >= FTopLeft.Y && c.Y <= derniereLigne) return;
  }
  MontrerCellule(CellulesSelectionnees.front());
}

// ANombre and ALigneHaut are in data rows: 10 rows below 2 fixed ones make a grid of 12. A top row
// of 0 leaves the scrolling as it is.
void TQuorlinListe::ActualiserNombreLignes(int32_t ANombre, uint8_t AMode, int32_t ALigneHaut) {
  ModifierTaille(FColCount, ANombre + FFixedRows, true);
  if (ALigneHaut > 0) SetTopRow(ALigneHaut + FFixedRows - 1);
  if (AMode == 2 && !ComponentState().Contient(csLoading) && !ComponentState().Contient(csDesigning))
    MontrerSelection();
}

void TQuorlinListe::ActualiserNombreLignesEtMontrer(int32_t ANombre, bool AMontrer) {
  ModifierTaille(FColCount, ANombre + FFixedRows, AMontrer);
  if (AMontrer) MontrerSelection();
}

// ---------------------------------------------------------------------------
// Selection kept by record

void TQuorlinListe::MemoriserSelection() {
  // Without a sort index no record could be found again. A selection by references is held by the
  // interfaceur, which puts it back in NombreLignesChange.
  if (!FInterfaceurListe || !FInterfaceurListe->GetIndexTri()) return;
  NumerosParLigne.clear();
  if (FInterfaceurListe->AvecSelectionParReferences()) return;
  // Notes one number per grid row, so several selected cells of a row cost a single lookup.
  auto noter = [&](int32_t ARow) {
    uint32_t n = 0;
    if (!NumerosParLigne.contains(ARow) && NumeroDeLigne(ARow, n)) NumerosParLigne[ARow] = n;
  };
  for (uint32_t l : LignesSelectionnees) noter(int32_t(l) + FFixedRows - 1);
  for (const TListCoord& c : CellulesSelectionnees) noter(c.Y);
}

void TQuorlinListe::RestaurerSelection(const std::vector<uint32_t>& ANumeros) {
  TIndexComparaison_* index = FInterfaceurListe ? FInterfaceurListe->GetIndexTri() : nullptr;
  if (ANumeros.empty() || !index || FInterfaceurListe->AvecSelectionParReferences()) {
    NumerosParLigne.clear();
    return;
  }
  // Ranks count from 1: with 2 fixed rows, rank 3 is grid row 4. A record without a rank gives -1,
  // which the callers' test against FFixedRows drops.
  auto ligneDe = [&](uint32_t ANumero) {
    const int32_t rang = index->RangDeNumero(ANumero);
    return rang > 0 ? rang + FFixedRows - 1 : -1;
  };
  if (!FOptions.Contient(TListOption::goCellSelect)) {
    // Row mode rebuilds the set from the numbers alone; the rows noted earlier serve the cells
    // only.
    LignesSelectionnees.Vider();
    for (uint32_t n : ANumeros) {
      const int32_t r = ligneDe(n);
      if (r >= FFixedRows && PeutSelectionner({FFixedCols, r}, false))
        LignesSelectionnees.Ajouter(uint32_t(r - FFixedRows + 1));
    }
  } else if (!NumerosParLigne.empty()) {
    // Goes backwards because erase shifts the cells behind the index; those still to visit keep
    // their place.
    for (size_t i = CellulesSelectionnees.size(); i-- > 0;) {
      TListCoord& c = CellulesSelectionnees[i];
      const auto it = NumerosParLigne.find(c.Y);
      bool garde = false;
      // A cell stays if its old row was noted and that record is among ANumeros; it then moves to
      // the record's new row in the same column.
      if (it != NumerosParLigne.end() && std::find(ANumeros.begin(), ANumeros.end(), it->second) != ANumeros.end()) {
        const int32_t r = ligneDe(it->second);
        if (r >= FFixedRows && PeutSelectionner({c.X, r}, false)) {
          c.Y = r;
          garde = true;
        }
      }
      if (!garde) CellulesSelectionnees.erase(CellulesSelectionnees.begin() + ptrdiff_t(i));
    }
  }
  // The map is keyed by the old rows, so it serves one restoration only.
  NumerosParLigne.clear();
}

} // namespace Quorlin
