/*
 * Fills a table of statistics from a list's selected cells and links its results back to that
 * list. Actualiser first creates the columns, one per kind and source column, then walks those
 * same columns to compute each level's results, so the columns must exist before the rows. The
 * results of a level are stored under the number of its level row, and the function rows reach
 * them through FNumeroPere. Drawing (GetInfosCell) and selection (ListeFuncSurSelection) both
 * follow that path, then look up the pair of kind and source column. A rebuild replaces columns,
 * rows and results together, since each refers to the others.
 */
#include "ui/listframework/FicheCP_FonctionsStats.h"

#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

// One row is added per entry for each level. Actualiser counts these five rows plus the level row
// as 6, so a function added here changes that count too, and needs a label in LibelleFonction.
constexpr TFuncType KFonctions[] = {TFuncType::ftMin, TFuncType::ftMax, TFuncType::ftSum, TFuncType::ftAvg,
                                    TFuncType::ftCnt};

String TitreDuGenre(TypeDrawCell AType) {
  switch (AType) {
    case TypeDrawCell::dwDefault: return Res(RS_Fonctions);
    case TypeDrawCell::dwNombre: return Res(RS_TitreNombre);
    case TypeDrawCell::dwDate: return Res(RS_TitreDate);
    case TypeDrawCell::dwTime: return Res(RS_TitreHeures);
    case TypeDrawCell::dwDuree: return Res(RS_TitreVolumeHoraire);
    case TypeDrawCell::dwValTexte: return Res(RS_TitreValeur);
    default: return String();
  }
}

} // namespace

// ---------------------------------------------------------------------------
// The rows

TXiLignesAffichage::TXiLignesAffichage() {
  // The fields are named by text, so renaming one in TLigneAffichage has to be repeated here by
  // hand.
  DeclarerChamps(u"FNumeroPere", String(), String(), u"FEstDeploye", u"FChampTri", u"FVisible");
}

// Called in this destructor's body, while FResultats and the overrides of this class still exist;
// in a base destructor virtual calls would no longer reach them.
TXiLignesAffichage::~TXiLignesAffichage() { AnnoncerDestruction(); }

// Results are keyed by row number: left behind, they could be found by a later row that gets the
// same number.
void TXiLignesAffichage::Vider() {
  FResultats.clear();
  TXiTableAffListe::Vider();
}

// False for a function row as well as for an unknown number; AInfo is then left untouched.
bool TXiLignesAffichage::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  const TLigneAffichage* l = DonneesSiExiste(ANumero);
  if (!l || !l->FCumul) return false;
  AInfo = TypeInfoCumul::CreateLigneSeule(l->FEstDeploye, TypeDessinCumul::dcLigne);
  AInfo.Texte = l->FLevelString;
  return true;
}

// The rank comes first, so the functions of one level stay together. A level row keeps the default
// ftMin and therefore compares equal to the Min row of its own level: both are (2, ftMin) for rank
// 2.
int32_t TXiLignesAffichage::ComparerContenus(const TLigneAffichage& A, const TLigneAffichage& B) {
  if (A.FRangAffiche != B.FRangAffiche) return A.FRangAffiche < B.FRangAffiche ? -1 : 1;
  if (A.FFuncType != B.FFuncType) return A.FFuncType < B.FFuncType ? -1 : 1;
  return 0;
}

bool TXiLignesAffichage::GetLigne(uint32_t ANumero, TLigneAffichage& ALigne) const {
  const TLigneAffichage* l = DonneesSiExiste(ANumero);
  if (!l) return false;
  ALigne = *l;
  return true;
}

// Uses find and not operator[], so that asking about a row does not create an empty entry. The
// pointer holds until Vider, as adding to a std::map does not move its elements.
const TResultatsNiveau* TXiLignesAffichage::Resultats(uint32_t ANumeroNiveau) const {
  const auto it = FResultats.find(ANumeroNiveau);
  return it == FResultats.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// The columns

TInfoColStat::TInfoColStat(TypeDrawCell AType, TFormFonctionsStats* AForm, int32_t AIndexOrigine)
    : TInfoColonne(IntToStr(AForm->ListeFunc->ColCount()), 150, String()),
      FType(AType),
      FForm(AForm),
      FIndexColOrigine(AIndexOrigine) {
  // The name passed to the base is the list's column count at this moment: "0" for the first
  // column, "1" for the next. Each column must be added to the list before another is created, or
  // two would share a name and the grouping by name would confuse them.
  Autorisee = true;
  if (String titre = TitreDuGenre(AType); !titre.empty() || AType == TypeDrawCell::dwDefault) TitreLong = titre;
  NombreMinChar = 12;
  NombreMaxChar = 20;
}

// False means there is no such row; a row without a result for this column returns true and leaves
// the cell as it was.
bool TInfoColStat::GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfosCell) {
  TXiLignesAffichage* lignes = FForm->Lignes();
  TLigneAffichage ligne;
  if (!lignes || !lignes->GetLigne(ANumero, ligne)) return false;
  if (FType == TypeDrawCell::dwDefault) {
    AInfosCell.CreateStd(TFormFonctionsStats::LibelleFonction(ligne.FFuncType));
    if (ligne.FCumul) {
      // Replaces the function label just set: a level row shows its rank, spread over the whole
      // width of the table.
      AInfosCell.CreateStd(IntToStr(ligne.FRangAffiche));
      AInfosCell.ColSpan = FForm->ListeFunc->ColCount();
    }
    return true;
  }
  if (ligne.FCumul) {
    AInfosCell.CreateStd(IntToStr(ligne.FRangAffiche));
    AInfosCell.ColSpan = FForm->ListeFunc->ColCount();
    return true;
  }
  // Function rows hold no results themselves; those of the whole level are filed under its level
  // row.
  const TResultatsNiveau* resultats = lignes->Resultats(ligne.FNumeroPere);
  if (!resultats) return true;
  const auto it = resultats->find({FType, FIndexColOrigine});
  if (it == resultats->end()) return true;
  // The function's own value is the index into the results. This is a copy, so restyling the cell
  // below leaves the stored result, and the FCellPos that the selection uses, intact.
  AInfosCell = it->second[size_t(ligne.FFuncType)];
  if (FIndexColOrigine == -1) {
    // Cells of several columns: plain text in the look of an average.
    const String texte = AInfosCell.ToString(TypeInfoCellExport::iceStat);
    AInfosCell.CreateStd(texte);
    AInfosCell.AppliquerLookTotal(TypeTotalStyle::tsAverage);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The window

String TFormFonctionsStats::LibelleFonction(TFuncType AFonction) {
  switch (AFonction) {
    case TFuncType::ftMin: return Res(RS_Min);
    case TFuncType::ftMax: return Res(RS_Max);
    case TFuncType::ftSum: return Res(RS_Somme);
    case TFuncType::ftAvg: return Res(RS_Moyenne);
    case TFuncType::ftCnt: return Res(RS_Occurence);
  }
  return String();
}

TFormFonctionsStats::TFormFonctionsStats(TComponent* AOwner, const TRef<IDataSourceListe>& ASource)
    : TImplemente(AOwner, 1), FSource(ASource) {
  SetCaption(u"Graphique");
  SetSansBordure(true);
  SetMaximiser(false);
  SetPosition(poDesigned);
  SetKeyPreview(true);
  SetShowHint(true);
  SetClientWidth(ValeurAuDPI(929));
  SetClientHeight(ValeurAuDPI(512));

  // A source without data access leaves FDonneesStats null; Actualiser then creates the label
  // column alone, adds no rows and hides the list.
  if (TRef<IDataAccess> acces = Supports<IDataAccess>(FSource)) {
    FDonneesStats = acces->GetStatsData();
    FCellules = acces->GetCellules();
  }
  PanelTitre = Nouveau<TQLPanelTitre>(this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetAlignWithMargins(true);
  PanelTitre->SetHeight(ValeurAuDPI(26));
  PanelTitre->SetBoutonAide(true);
  CBSepLvl = Nouveau<TQLCheckBox>(PanelTitre);
  CBSepLvl->SetCaption(Res(RS_DetaillerParNiveau));
  CBSepLvl->SetAutoSize(true);
  CBSepLvl->OnClick = [this](TObjet*) { Actualiser(); };
  PanelTitre->AjouterControle(CBSepLvl, 0, 5);
  PanelTitre->SetVisible(false);

  FLignes = Nouveau<TXiLignesAffichage>();
  ListeFunc = Nouveau<TQLSkinListe>(this);
  ListeFunc->SetParent(this);
  ListeFunc->SetAlign(alClient);
  ListeFunc->SetOptions({TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                         TListOption::goHorzLine, TListOption::goCellSelect, TListOption::goThumbTracking});
  ListeFunc->SetOrvikOptions({TOrvikOption::AvecSelectionFixedCol, TOrvikOption::AvecMultiSelec});
  ListeFunc->SetDefaultMinColWidth(5);
  ListeFunc->ShowHintTitre = true;
  ListeFunc->SurSelection = [this](TObjet*) { ListeFuncSurSelection(); };
  ListeFunc->SetInterfaceurListe(FLignes->GetInterfaceurListe());
}

TFormFonctionsStats::~TFormFonctionsStats() {
  // The list is a component of this window and outlives this destructor body, so it must let go of
  // the rows before they are freed.
  if (ListeFunc) ListeFunc->SetInterfaceurListe(nullptr);
  if (FLignes) {
    FLignes->Vider();
    FLignes->Liberer();
    FLignes = nullptr;
  }
}

// Reflects the last Actualiser: before the first one it is false.
bool TFormFonctionsStats::AvecDonnees() { return FNombreLignes > 0; }

void TFormFonctionsStats::Actualiser() {
  if (!FSource) return;
  FLibellesNiveaux = FSource->GetNomsNiveaux();
  ListeFunc->DebutMiseAJour();
  try {
    ListeFunc->ViderColonnes();
    ListeFunc->AjouterColonne(Nouveau<TInfoColStat>(TypeDrawCell::dwDefault, this, 0));
    TQuorlinListe& grille = *ListeFunc->Liste();
    std::set<int32_t> niveaux;
    if (FDonneesStats) {
      for (size_t k = 0; k < NombreTypesDrawCell; ++k) {
        const TypeDrawCell genre = TypeDrawCell(k);
        if (FDonneesStats->NbParType(genre) <= 0) continue;
        std::set<int32_t> colonnes;
        for (const TLigneData& l : FDonneesStats->Lignes()) {
          if (l.FValue.FDrawCell == genre) colonnes.insert(l.FValue.FCellPos.X);
          // Levels are gathered from lines of every kind, on each pass that gets this far; the set
          // drops the repeats.
          niveaux.insert(l.FValue.Level);
        }
        // Numbers in source columns 3 and 5 give three table columns, for 3, 5 and -1, under one
        // group title. Numbers in column 3 alone give a single column without a group.
        const bool groupe = colonnes.size() > 1;
        for (int32_t c : colonnes) {
          auto* col = Nouveau<TInfoColStat>(genre, this, c);
          ListeFunc->AjouterColonne(col);
          // The order matters: the group takes the title of the kind, still in TitreLong here,
          // before the next line replaces it with the source column's own title.
          if (groupe) grille.AjouterColonneAuGroupe(col->Nom, int32_t(k), 0, col->TitreLong);
          if (TAbstractInfoColonneBase* source = FSource->GetColonne(c)) col->TitreLong = source->TitreLong;
        }
        if (groupe) {
          auto* col = Nouveau<TInfoColStat>(genre, this, -1);
          ListeFunc->AjouterColonne(col);
          grille.AjouterColonneAuGroupe(col->Nom, int32_t(k), 0, String());
          col->TitreLong = Res(RS_CalculsGroupes);
        }
      }
    }
    const bool plusieurs = niveaux.size() > 1;
    if (plusieurs) PanelTitre->SetVisible(true);
    CBSepLvl->SetEnabled(plusieurs);
    const bool detail = CBSepLvl->GetChecked();
    ListeFunc->SetAvecBouton(TypeBoutonInterne::bDeploiement, detail);
    // One entry, -1, takes the place of the levels, so a single block of rows is built.
    if (!detail) niveaux = {-1};

    FLignes->Vider();
    FNombreLignes = 0;
    // More than the label column means that some kind has cells, which also guarantees that
    // FDonneesStats, dereferenced below, is not null.
    if (ListeFunc->ColCount() > 1) {
      // Level 0 (rows outside any group) comes last.
      std::vector<int32_t> ordre(niveaux.begin(), niveaux.end());
      // The set is in ascending order: levels 0, 1, 2 become 1, 2, 0.
      if (const auto zero = std::find(ordre.begin(), ordre.end(), 0); zero != ordre.end()) {
        ordre.erase(zero);
        ordre.push_back(0);
      }
      for (size_t j = 0; j < ordre.size(); ++j) {
        const int32_t niveau = ordre[j];
        TLigneAffichage r;
        r.FRangAffiche = int32_t(j) + 1;
        // The label goes by position in the order above. With two labels and three levels, the
        // third block is called "Niveau 3".
        r.FLevelString = j < FLibellesNiveaux.size() ? FLibellesNiveaux[j]
                                                      : Format(Res(RS_NiveauSansLibelle_D), {int32_t(j) + 1});
        r.FCumul = true;
        r.FEstDeploye = true;
        TResultatsNiveau resultats;
        for (int32_t i = 0; i < grille.Colonnes.Count(); ++i) {
          auto* col = dynamic_cast<TInfoColStat*>(grille.Colonnes[i]);
          if (!col || col->FType == TypeDrawCell::dwDefault) continue;
          const std::pair<TypeDrawCell, int32_t> cle{col->FType, col->FIndexColOrigine};
          if (resultats.count(cle)) continue;
          TFuncResult f;
          // A pair without a result is not stored, and GetInfosCell then finds nothing to show for
          // that column.
          if (CalculerFonctionsStats(*FDonneesStats, col->FType, col->FIndexColOrigine, niveau, f))
            resultats.emplace(cle, std::move(f));
        }
        // A level without results gets no rows, but its rank stays used: if the second of three is
        // empty, the ranks shown are 1 and 3.
        if (resultats.empty()) continue;
        // The level row goes in first because its number is the key of the results and the parent
        // of the function rows.
        const uint32_t numero = FLignes->Ajouter(r);
        FNombreLignes += 6;
        FLignes->NouveauxResultats(numero) = std::move(resultats);
        // The same record now serves as a model for the function rows; it keeps the rank, which
        // sorts them with their level.
        r.FNumeroPere = numero;
        r.FCumul = false;
        r.FEstDeploye = false;
        r.FLevelString.clear();
        for (TFuncType f : KFonctions) {
          r.FFuncType = f;
          FLignes->Ajouter(r);
        }
      }
      FLignes->SetHierarchique(true);
    }
    const int32_t lignes = FLignes->NbLignes();
    ListeFunc->SetVisible(lignes > 0);
    if (lignes > 0) {
      // Undoes the zero height a former build may have given this row, and must come before
      // SetFixedRows. When the title rows go from 1 to 2, the row hidden earlier becomes the
      // second title row and would otherwise stay hidden.
      ListeFunc->SetRowHeights(ListeFunc->FixedRows(), ListeFunc->DefaultRowHeight());
      ListeFunc->SetFixedRows(grille.AvecGroupesColonnes() ? 2 : 1);
      ListeFunc->SetNombreLignes(lignes, 0, 0);
      ListeFunc->AjusterLargeursColonnes();
      ListeFunc->SetFixedCols(1);
      // Without the breakdown the single level row is not shown.
      ListeFunc->SetRowHeights(ListeFunc->FixedRows(),
                               detail && niveaux.size() > 1 ? ListeFunc->DefaultRowHeight() : 0);
    }
    // The list shows at most ten rows' height, and the window changes by the difference. With rows
    // of 20 and lines of 1 the limit is 210; an ideal height of 150 for a list now 300 high makes
    // the window 150 shorter.
    const int32_t dix = 10 * (ListeFunc->DefaultRowHeight() + ListeFunc->ListLineWidth());
    const int32_t h = std::min(dix, ListeFunc->GetHauteurIdeale());
    SetClientHeight(ClientHeight() + h - ListeFunc->Height());
  } catch (...) {
    // Closes the update opened before the try, so that a failure does not leave the list in its
    // updating state.
    ListeFunc->FinMiseAJour();
    throw;
  }
  ListeFunc->FinMiseAJour();
}

void TFormFonctionsStats::ListeFuncSurSelection() {
  std::vector<TPoint> positions;
  TQuorlinListe& grille = *ListeFunc->Liste();
  for (const TListCoord& c : grille.CellulesSelectionnees) {
    auto* col = dynamic_cast<TInfoColStat*>(c.X >= 0 && c.X < grille.Colonnes.Count() ? grille.Colonnes[c.X] : nullptr);
    if (!col) continue;
    // Grid rows count from 0 with the titles included, table rows from 1: with two title rows,
    // grid row 2 is table row 1.
    const uint32_t numero = FLignes->NumeroDeLigne(c.Y - ListeFunc->FixedRows() + 1);
    TLigneAffichage ligne;
    if (numero == 0 || !FLignes->GetLigne(numero, ligne) || ligne.FCumul) continue;
    // A minimum or maximum is the value of one particular cell; a sum, average or count has no
    // single cell to point to.
    if (ligne.FFuncType != TFuncType::ftMin && ligne.FFuncType != TFuncType::ftMax) continue;
    const TResultatsNiveau* resultats = FLignes->Resultats(ligne.FNumeroPere != 0 ? ligne.FNumeroPere : numero);
    if (!resultats) continue;
    const auto it = resultats->find({col->FType, col->FIndexColOrigine});
    if (it == resultats->end()) continue;
    positions.push_back(it->second[size_t(ligne.FFuncType)].FCellPos);
  }
  // Also called with an empty list, when the selection holds no Min or Max result.
  if (FSource) FSource->SelectionnerCellules(positions);
}

} // namespace Quorlin
