// The list's properties, most of them the grid's read and written through
// with the list's follow-up (layout, bars, buttons), and the events the
// list raises itself with their answers when the screen has no handler.
#include "ui/list/QLSkinListeExterne.h"

#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Counts and extents

int32_t TQLCustomSkinListe::ColCount() const { return FListe->ColCount(); }

void TQLCustomSkinListe::SetColCount(int32_t A) {
  FListe->SetColCount(A);
  TListOrvikDrawInfo info;
  FListe->CalculerDrawInfo(info);
  FAscenseurH->MettreAJourDefilement(info);
}

int32_t TQLCustomSkinListe::RowCount() const { return FListe->RowCount(); }

void TQLCustomSkinListe::SetRowCount(int32_t A) { FListe->SetRowCount(A); }

int32_t TQLCustomSkinListe::FixedCols() const { return FListe->FixedCols(); }

void TQLCustomSkinListe::SetFixedCols(int32_t A) {
  FListe->SetFixedCols(A);
  ArrangerControles();
}

int32_t TQLCustomSkinListe::FixedRows() const { return FListe->FixedRows(); }

void TQLCustomSkinListe::SetFixedRows(int32_t A) {
  FListe->SetFixedRows(A);
  UpdateEtatBoutonsFleches();
}

int32_t TQLCustomSkinListe::DefaultColWidth() const { return FListe->DefaultColWidth(); }
void TQLCustomSkinListe::SetDefaultColWidth(int32_t A) { FListe->SetDefaultColWidth(A); }
int32_t TQLCustomSkinListe::DefaultMinColWidth() const { return FListe->DefaultMinColWidth(); }
void TQLCustomSkinListe::SetDefaultMinColWidth(int32_t A) { FListe->SetDefaultMinColWidth(A); }
int32_t TQLCustomSkinListe::DefaultRowHeight() const { return FListe->DefaultRowHeight(); }
void TQLCustomSkinListe::SetDefaultRowHeight(int32_t A) { FListe->SetDefaultRowHeight(A); }
int32_t TQLCustomSkinListe::ListLineWidth() const { return FListe->ListLineWidth(); }

void TQLCustomSkinListe::SetListLineWidth(int32_t A) {
  FListe->SetListLineWidth(A);
  FListe->Invalidate();
}

TListOptions TQLCustomSkinListe::Options() const { return FListe->Options(); }
void TQLCustomSkinListe::SetOptions(TListOptions A) { FListe->SetOptions(A); }
TOrvikOptions TQLCustomSkinListe::OrvikOptions() const { return FListe->OrvikOptions(); }
void TQLCustomSkinListe::SetOrvikOptions(TOrvikOptions A) { FListe->SetOrvikOptions(A); }
bool TQLCustomSkinListe::Editable() const { return FListe->Editable; }
void TQLCustomSkinListe::SetEditable(bool A) { FListe->Editable = A; }

// ---------------------------------------------------------------------------
// State and cursors

bool TQLCustomSkinListe::GetEnabled() const {
  return HandleAllocated() && FListe ? FListe->Enabled() : true;
}

void TQLCustomSkinListe::SetEnabled(bool A) {
  if (FListe) FListe->SetEnabled(A);
}

TCursor TQLCustomSkinListe::GetCursor() const { return FListe->Cursor(); }

void TQLCustomSkinListe::SetCursor(TCursor A) {
  if (FListe) FListe->SetCursor(A);
}

TCursor TQLCustomSkinListe::NormalCursor() const { return FListe->NormalCursor; }
void TQLCustomSkinListe::SetNormalCursor(TCursor A) { FListe->NormalCursor = A; }
TCursor TQLCustomSkinListe::HintCursor() const { return FListe->HintCursor; }
void TQLCustomSkinListe::SetHintCursor(TCursor A) { FListe->HintCursor = A; }

// ---------------------------------------------------------------------------
// Bars and their buttons

// Read back from what the bars show: a bar whose counters still show
// stays with its scroll bar hidden.
TScrollStyle TQLCustomSkinListe::ScrollBars() const {
  const bool v = FAscenseurV->ScrollBar()->Visible(), h = FAscenseurH->ScrollBar()->Visible();
  if (v && h) return ssBoth;
  if (v) return ssVertical;
  if (h) return ssHorizontal;
  return ssNone;
}

void TQLCustomSkinListe::SetScrollBars(TScrollStyle A) {
  FAscenseurV->ScrollBar()->SetVisible(A == ssVertical || A == ssBoth);
  FAscenseurH->ScrollBar()->SetVisible(A == ssHorizontal || A == ssBoth);
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  ArrangerControles();
}

void TQLCustomSkinListe::SetNombreTris(int32_t A) { FNombreTris = std::clamp(A, 0, 2); }

void TQLCustomSkinListe::SetGestionExportCSVMultiListes(const TRef<IGestionExportCSVMultiListes>& A) {
  FGestionExportCSVMultiListes = A;
  ArrangerControles();
}

TQLSkinListeBoutonImage* TQLCustomSkinListe::GetBoutonInterne(TypeBoutonInterne AGenre) {
  return FAscenseurV->GetBoutonInterne(AGenre);
}

// A button asked for but never shown reads False.
bool TQLCustomSkinListe::GetAvecBouton(TypeBoutonInterne AGenre) const {
  if (AGenre == TypeBoutonInterne::bFlecheBas) AGenre = TypeBoutonInterne::bFlecheHaut;
  return FAscenseurV->BoutonExiste(AGenre) && FAscenseurV->GetBoutonInterne(AGenre)->Visible();
}

void TQLCustomSkinListe::SetAvecBouton(TypeBoutonInterne AGenre, bool AValeur) {
  if (AGenre == TypeBoutonInterne::bFlecheHaut || AGenre == TypeBoutonInterne::bFlecheBas) {
    GetBoutonInterne(TypeBoutonInterne::bFlecheBas)->SetVisible(AValeur);
    GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->SetVisible(AValeur);
  } else {
    GetBoutonInterne(AGenre)->SetVisible(AValeur);
  }
  FAscenseurV->MettreAJourVisibilite();
}

bool TQLCustomSkinListe::AvecBoutonSansCumul() const { return FAscenseurV->AvecBoutonSansCumul(); }

void TQLCustomSkinListe::SetAvecBoutonSansCumul(bool A) { FAscenseurV->SetAvecBoutonSansCumul(A); }

int32_t TQLCustomSkinListe::NombreNiveaux() const { return FListe->NombreNiveaux; }

void TQLCustomSkinListe::SetNombreNiveaux(int32_t A) {
  if (A < 0 || A > 9 || A == FListe->NombreNiveaux) return;
  FListe->NombreNiveaux = A;
  FAscenseurV->ReconstruireBoutonsNiveaux();
  if (A == 0) {
    SetAvecBoutonSansCumul(false);
    // Without levels the only level there is is 0, whatever the button.
    FNiveauCourant = 0;
  }
  FAscenseurV->MettreAJourVisibilite();
  SetNiveauCourant(std::min(1, A));
}

void TQLCustomSkinListe::SetNiveauCourant(int32_t A) {
  if (A < 0 || A > NombreNiveaux() || A == FNiveauCourant) return;
  if (A == 0 && !AvecBoutonSansCumul()) return;
  FNiveauCourant = A;
}

// ---------------------------------------------------------------------------
// Events the list raises

bool TQLCustomSkinListe::RequeteSelection(TListCoord ACellule) {
  return SurRequeteSelection ? SurRequeteSelection(this, ACellule) : true;
}

bool TQLCustomSkinListe::RequeteModification(TListCoord ACellule) {
  return SurRequeteModification ? SurRequeteModification(this, ACellule) : true;
}

bool TQLCustomSkinListe::RequeteDeplacement(TListCoord ACellule) {
  return SurRequeteDeplacement ? SurRequeteDeplacement(this, ACellule) : true;
}

bool TQLCustomSkinListe::RequeteSuppression(TListCoord ACellule) {
  return SurRequeteSuppression ? SurRequeteSuppression(this, ACellule) : true;
}

bool TQLCustomSkinListe::RequeteCreation(TListCoord ACellule) {
  if (FRechercheAffichee) return false;
  return SurRequeteCreation ? SurRequeteCreation(this, ACellule) : true;
}

bool TQLCustomSkinListe::AutoriserDeplacementColonne(int32_t ACol, int32_t APosColDest) {
  if (!FListe->Options().Contient(TListOption::goColMoving)) return false;
  if (FListe->AvecColonneCoche && (ACol <= 0 || APosColDest <= 0)) return false;
  return SurAutoriserDeplacementColonne ? SurAutoriserDeplacementColonne(this, ACol, APosColDest) : true;
}

int32_t TQLCustomSkinListe::LigneParseur(const String& AChaine) {
  if (!SurParseur) return -1;
  const int32_t n = SurParseur(this, AChaine);
  return n < 0 ? -1 : n + FListe->FixedRows() - 1;
}

void TQLCustomSkinListe::IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& ATypeIndexation,
                                         String& AText) {
  if (OnIndexationLigne)
    OnIndexationLigne(this, ACol, ARow, ATypeIndexation, AText);
  else
    AText.clear();
}

void TQLCustomSkinListe::TerminerEdition() {
  if (SurTerminerEdition) SurTerminerEdition(FListe);
  UpdateEtatBoutonsFleches();
}

bool TQLCustomSkinListe::TerminerCreation() {
  const bool reponse = SurTerminerCreation ? SurTerminerCreation(FListe) : true;
  UpdateEtatBoutonsFleches();
  return reponse;
}

TypeCellSelectKind TQLCustomSkinListe::TypeSelection(TListCoord ACellule) {
  TypeCellSelectKind genre = FListe && FListe->Options().Contient(TListOption::goCellSelect)
                                 ? TypeCellSelectKind::ctkCell
                                 : TypeCellSelectKind::ctkRow;
  if (OnSelectKind) OnSelectKind(this, ACellule.X, ACellule.Y, genre);
  return genre;
}

void TQLCustomSkinListe::DoBoutonFlecheClick(intptr_t ATag) {
  if (OnBoutonFlecheClick) OnBoutonFlecheClick(this, ATag);
}

void TQLCustomSkinListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  if (SurUpdateEtatBoutonsFleches) SurUpdateEtatBoutonsFleches(this, ABasEnabled, AHautEnabled);
}

void TQLCustomSkinListe::DoDeploiement(bool ADeployer) {
  if (SurDeploiement) SurDeploiement(this, ADeployer);
  UpdateEtatBoutonsFleches();
}

void TQLCustomSkinListe::DoBeforeMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (OnBeforeMouseDown) OnBeforeMouseDown(this, AButton, AShift, X, Y);
}

void TQLCustomSkinListe::DoMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
}

void TQLCustomSkinListe::DoMouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, AShift, X, Y);
}

void TQLCustomSkinListe::DoMouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, X, Y);
}

bool TQLCustomSkinListe::DoDragCreate(TListCoord AOrigin, TDragControlQuorlin*& ADrag) {
  return OnDragCreate ? OnDragCreate(this, AOrigin, ADrag) : true;
}

void TQLCustomSkinListe::DoDragInfos(TDragControlQuorlin* ADrag, TDragState AState, TListCoord AOrigin,
                                     TListCoord ADestination) {
  if (OnDragInfos) OnDragInfos(this, ADrag, AState, AOrigin, ADestination);
}

void TQLCustomSkinListe::DoDropInfos(TDragControlQuorlin* ADrag, TDropTargetInfo ATarget, TListCoord AOrigin,
                                     TListCoord ADestination) {
  if (!OnDropInfos) return;
  OnDropInfos(this, ADrag, ATarget, AOrigin, ADestination);
  UpdateEtatBoutonsFleches();
}

} // namespace Quorlin
