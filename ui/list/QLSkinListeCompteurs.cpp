// The list's side of the grid's selection: what follows every change of it
// (the counters, the arrow, deploy and search buttons), the keys the list
// handles itself, the copy commands, and the operations through which
// screens read and change the selection and the grid's geometry.
#include "ui/list/QLSkinListeExterne.h"

#include "database/tables/IndexComparaison.h"
#include "foundation/OptionsLibrairies.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLLabel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <set>

namespace Quorlin {

namespace {

constexpr uint16_t ToucheCtrl = 17;
constexpr uint16_t ToucheEchap = 27;

// The selection counter of a cell block: its cells, or "rows x columns"
// once the block is at least two by two.
String TexteCellulesSelectionnees(const std::vector<TListCoord>& ACellules) {
  std::set<int32_t> colonnes, lignes;
  for (const TListCoord& c : ACellules) {
    colonnes.insert(c.X);
    lignes.insert(c.Y);
  }
  if (colonnes.size() < 2 || lignes.size() < 2) return FormaterEntierMilliers(int64_t(ACellules.size()));
  return Format(u"%dx%d", {int32_t(lignes.size()), int32_t(colonnes.size())});
}

// Every paint ends here: the bar is laid out again only for a new text.
void EcrireCompteur(TInfosLibelle& ALibelle, const String& ATexte) {
  if (ALibelle.Caption() != ATexte) ALibelle.SetCaption(ATexte);
}

QL_RESSOURCE(QLSkinListeCompteurs, RS_LigneSelectionneeSur_SS, u"%s ligne sélectionnée sur %s")
QL_RESSOURCE(QLSkinListeCompteurs, RS_LignesSelectionneesSur_SS, u"%s lignes sélectionnées sur %s")
QL_RESSOURCE(QLSkinListeCompteurs, RS_CelluleSelectionnee_S, u"%s cellule sélectionnée")
QL_RESSOURCE(QLSkinListeCompteurs, RS_CellulesSelectionnees_S, u"%s cellules sélectionnées")
QL_RESSOURCE(QLSkinListeCompteurs, RS_BlocSelectionne_DD, u"Bloc de %d lignes sur %d colonnes sélectionné")
QL_RESSOURCE(QLSkinListeCompteurs, RS_LigneDansLaListe_S, u"%s ligne dans la liste")
QL_RESSOURCE(QLSkinListeCompteurs, RS_LignesDansLaListe_S, u"%s lignes dans la liste")

// The two bare numbers of the bar, in words: the selected rows out of the
// rows listed (on both, in the order they are drawn), or, while cells are
// selected, what each number counts.
void EcrireBulle(TInfosLibelle& ALibelle, const String& ATexte) {
  if (ALibelle.Hint() != ATexte) ALibelle.SetHint(ATexte);
}

String BulleCellulesSelectionnees(const std::vector<TListCoord>& ACellules) {
  std::set<int32_t> colonnes, lignes;
  for (const TListCoord& c : ACellules) {
    colonnes.insert(c.X);
    lignes.insert(c.Y);
  }
  if (colonnes.size() >= 2 && lignes.size() >= 2)
    return Format(Res(RS_BlocSelectionne_DD), {int32_t(lignes.size()), int32_t(colonnes.size())});
  return Format(Res(ACellules.size() > 1 ? RS_CellulesSelectionnees_S : RS_CelluleSelectionnee_S),
                {FormaterEntierMilliers(int64_t(ACellules.size()))});
}

} // namespace

// ---------------------------------------------------------------------------
// After a change of the selection

void TQLCustomSkinListe::DoSelection() {
  // Its paint ends with the counters.
  FListe->Repaint();
  if (SurAfficherInfos) SurAfficherInfos(this);
  if (ModeTableur) {
    // A drag of the headers updates them once, when it ends.
    if (FListe->EtatGrille != 5) FListe->MettreAJourStatistiques();
  } else {
    if (SurSelection) SurSelection(this);
    FListe->Invalidate();
  }
  SuivreSelectionVisualisation();
  UpdateEtatBoutonsFleches();
}

void TQLCustomSkinListe::AfficherInfos() {
  if (!FListe || !FLibelleExtraction || !FLibelleSelection) return;
  TInfosLibelle& extraction = *FLibelleExtraction;
  // The rows a search shows, not those it hides.
  int64_t listees = int64_t(FListe->RowCount()) - FListe->FixedRows();
  if (RechercheEnCours())
    for (int32_t r : FLignesMasquees)
      if (r >= FListe->FixedRows() && r < FListe->RowCount()) --listees;
  if (extraction.Visible()) {
    TQLLabel& l = *extraction.Label();
    if (extraction.Automatique) EcrireCompteur(extraction, FormaterEntierMilliers(listees));
    if (extraction.CustomColor() == clNone)
      l.SetParentColor(true);
    else
      l.SetColor(extraction.CustomColor());
    l.Font()->SetColor(extraction.FontColor() != clNone ? extraction.FontColor()
                                                        : GetCouleurTexteContrastee(l.Color()));
  }
  TInfosLibelle& selection = *FLibelleSelection;
  if (selection.Visible()) {
    TQLLabel& l = *selection.Label();
    const bool cellules = FListe->Options().Contient(TListOption::goCellSelect);
    const bool quelqueChose =
        cellules ? !FListe->CellulesSelectionnees.empty() : FListe->NombreLignesSelectionnees() > 0;
    if (selection.CustomColor() != clNone) {
      l.SetColor(selection.CustomColor());
      l.Font()->SetColor(GetCouleurTexteContrastee(selection.CustomColor()));
    } else if (quelqueChose) {
      l.SetColor(FListe->CouleurSelection());
      l.Font()->SetColor(clHighlightText);
    } else {
      l.SetColor(clGray);
      l.Font()->SetColor(clBlack);
    }
    if (selection.Automatique)
      EcrireCompteur(selection, cellules ? TexteCellulesSelectionnees(FListe->CellulesSelectionnees)
                                         : FormaterEntierMilliers(FListe->NombreLignesSelectionnees()));
  }
  // The counters the list writes itself say in their hints what they count;
  // those a content writes are its own to explain.
  const bool cellules = FListe->Options().Contient(TListOption::goCellSelect);
  const int32_t selectionnees = FListe->NombreLignesSelectionnees();
  const String surListees =
      Format(Res(selectionnees > 1 ? RS_LignesSelectionneesSur_SS : RS_LigneSelectionneeSur_SS),
             {FormaterEntierMilliers(selectionnees), FormaterEntierMilliers(listees)});
  // Beside a selection counter the content writes (its checked rows), the
  // rows listed alone.
  if (extraction.Visible() && extraction.Automatique)
    EcrireBulle(extraction, cellules || !selection.Automatique
                                ? Format(Res(listees > 1 ? RS_LignesDansLaListe_S : RS_LigneDansLaListe_S),
                                         {FormaterEntierMilliers(listees)})
                                : surListees);
  if (selection.Visible() && selection.Automatique)
    EcrireBulle(selection, cellules ? BulleCellulesSelectionnees(FListe->CellulesSelectionnees) : surListees);
  if (SurAfficherInfos) SurAfficherInfos(this);
}

void TQLCustomSkinListe::UpdateEtatBoutonsFleches() {
  if (!FListe || !FAscenseurV) return;
  const TRef<IInterfaceurListe>& interfaceur = FListe->InterfaceurListe();
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexTri() : nullptr;
  const int32_t donnees = FListe->RowCount() - FListe->FixedRows();
  const bool avecLignes = index ? index->Count() > 0 : donnees > 0;

  bool bas = false, haut = false;
  if (GetAvecBouton(TypeBoutonInterne::bFlecheHaut) && !DoUpdateEtatBoutonsFleches(bas, haut)) {
    const bool une = FListe->NombreLignesSelectionnees() == 1;
    const int32_t b = une ? int32_t(FListe->GetLigneSelectionnee(1)) : 0;
    const int32_t c = FListe->OrvikOptions().Contient(TOrvikOption::AvecCreation) ? 1 : 0;
    haut = avecLignes && une && std::max(1, FListe->FixedRows()) < b + c;
    bas = une && b < donnees;
  }
  if (ModeTableur) haut = bas = false;
  if (FAscenseurV->BoutonExiste(TypeBoutonInterne::bFlecheHaut))
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheHaut)->SetEnabled(haut);
  if (FAscenseurV->BoutonExiste(TypeBoutonInterne::bFlecheBas))
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bFlecheBas)->SetEnabled(bas);

  if (GetAvecBouton(TypeBoutonInterne::bDeploiement) && index)
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bDeploiement)->SetDownSilencieux(interfaceur->ToutEstDeploye());
  if (GetAvecBouton(TypeBoutonInterne::bRecherche))
    FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bRecherche)->SetEnabled(avecLignes);
}

void TQLCustomSkinListe::AdapterTypeSelection(TListCoord ACellule) {
  const TListOptions options = FListe->Options();
  switch (GetTypeSelection(ACellule)) {
    case TypeCellSelectKind::ctkCell:
      if (!options.Contient(TListOption::goCellSelect)) FListe->SetOptions(options + TListOptions{TListOption::goCellSelect});
      break;
    case TypeCellSelectKind::ctkRow:
      if (options.Contient(TListOption::goCellSelect)) FListe->SetOptions(options - TListOptions{TListOption::goCellSelect});
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Keys

void TQLCustomSkinListe::TraiterToucheEnfoncee(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
  switch (AKey) {
    case 0: return;
    case ToucheCtrl:
      // The Ctrl frame under the pointer comes with the hover overlay.
      break;
    case ToucheEchap: FermerRecherche(true); break;
    default: break;
  }
}

void TQLCustomSkinListe::TraiterRaccourci(uint16_t& AKey, TShiftState AShift) {
  if (!AShift.Contient(ssCtrl)) return;
  switch (AKey) {
    case u'A':
      if (ModeTableur) SelectionnerTout();
      break;
    case u'C': CopierListe(!AShift.Contient(ssShift)); break;
    case u'P': ImprimerListe(); break;
    case u'F':
      if (GetAvecBouton(TypeBoutonInterne::bRecherche) &&
          FAscenseurV->GetBoutonInterne(TypeBoutonInterne::bRecherche)->Enabled() && !RechercheEnCours()) {
        OuvrirRecherche();
        // The key is the search's: the grid does nothing more with it.
        if (RechercheEnCours()) AKey = 0;
      }
      break;
    default: break;
  }
  if (FListe->EditionEnCours) return;
  switch (AKey) {
    case u'0':
    case VK_NUMPAD0: FListe->ReinitialiserZoom(true); break;
    case VK_ADD: FListe->ChangerZoom(+1); break;
    case VK_SUBTRACT: FListe->ChangerZoom(-1); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Copy

void TQLCustomSkinListe::CopierListe(bool ASelection) {
  if (GetAvecBouton(TypeBoutonInterne::bExport) && GetBoutonInterne(TypeBoutonInterne::bExport)->Enabled())
    CopierParClavier(ASelection);
  else if (FGestionExportCSVMultiListes)
    CopierLignes(-1);
}

void TQLCustomSkinListe::CopierNiveau(int32_t ANiveau, int32_t, TComponent*) {
  if (FListe->ColCount() == 0 || FListe->RowCount() == 0) return;
  // The lists' manager gives the text of every list, whatever the level.
  CopierLignes(FGestionExportCSVMultiListes ? -1 : ANiveau);
}

// ---------------------------------------------------------------------------
// The selection and the geometry, for the screens

void TQLCustomSkinListe::SetInterfaceurListe(const TRef<IInterfaceurListe>& AInterfaceur) {
  if (AInterfaceur)
    FListe->LierInterfaceur(AInterfaceur);
  else
    FListe->DelierInterfaceur();
  // The developer's viewer of the table behind the list.
  if (AInterfaceur)
    GetBoutonInterne(TypeBoutonInterne::bVisuTableAff)->SetVisible(OptionsLibrairies.EspionStructureQuorlin);
  ConstruireMenuTri();
}

TRef<IInterfaceurListe> TQLCustomSkinListe::GetInterfaceurListe() const { return FListe->InterfaceurListe(); }

std::vector<uint32_t> TQLCustomSkinListe::GetSelection() const { return FListe->GetLignesSelectionnees(); }

uint32_t TQLCustomSkinListe::GetLigneSelectionnee(int32_t AIndice) const {
  return FListe->GetLigneSelectionnee(AIndice);
}

int32_t TQLCustomSkinListe::GetNombreLignesSelectionnees() const { return FListe->NombreLignesSelectionnees(); }

bool TQLCustomSkinListe::SelectionnerLigne(uint32_t ALigne) { return FListe->AjouterLigneSelection(ALigne); }

bool TQLCustomSkinListe::DeselectionnerLigne(uint32_t ALigne) { return FListe->RetirerLigneSelection(ALigne); }

void TQLCustomSkinListe::ViderSelection() {
  FListe->ViderLignesSelectionnees();
  UpdateEtatBoutonsFleches();
}

void TQLCustomSkinListe::SelectionnerTout() { FListe->ToutSelectionner(); }

void TQLCustomSkinListe::RendreSelectionVisible() { FListe->MontrerSelection(); }

void TQLCustomSkinListe::SetNombreLignes(int32_t ANombre, uint8_t AMode, int32_t ALigneCourante) {
  FListe->ActualiserNombreLignes(ANombre, AMode, ALigneCourante);
  UpdateEtatBoutonsFleches();
}

void TQLCustomSkinListe::SetNombreLignesDonnees(int32_t ANombre, bool AConserverSelection) {
  FListe->ActualiserNombreLignesEtMontrer(ANombre, AConserverSelection);
  UpdateEtatBoutonsFleches();
}

int32_t TQLCustomSkinListe::GetRow() const { return FListe->TopRow(); }
void TQLCustomSkinListe::SetRow(int32_t A) { FListe->SetTopRow(A); }
int32_t TQLCustomSkinListe::GetCol() const { return FListe->LeftCol(); }
void TQLCustomSkinListe::SetCol(int32_t A) { FListe->SetLeftCol(A); }
int32_t TQLCustomSkinListe::GetColWidths(int32_t ACol) const { return FListe->GetColWidth(ACol); }
void TQLCustomSkinListe::SetColWidths(int32_t ACol, int32_t ALargeur) { FListe->SetColWidths(ACol, ALargeur); }
int32_t TQLCustomSkinListe::GetRowHeights(int32_t ARow) { return FListe->GetRowHeight(ARow); }
void TQLCustomSkinListe::SetRowHeights(int32_t ARow, int32_t AHauteur) { FListe->SetRowHeights(ARow, AHauteur); }
TColor TQLCustomSkinListe::GetCouleurSelection() const { return FListe->CouleurSelection(); }

} // namespace Quorlin
